#pragma once
// The launch: the splash scene "health" and the hook that opens it when the app starts.

namespace fw::platform {
class Engine;
}

namespace fw {

/// Adds the launch splash "health" to the game's scenes.
void RegisterHealthScene();

/// When the app starts, once its first scene is loaded, the scene "health" is loaded unless it is
/// already the active one. Call it before the first scene loads, and only when the player did not
/// choose the first scene (with `--scene Main` the game must stay in "Main"). Registers "health"
/// and "Welcome" where they are not registered; installs the desktop host activity (settings from
/// the environment) when the engine has none.
void InstallBootHook(platform::Engine& engine);

}  // namespace fw
