#pragma once
// The content (content), rank 4: the world, vehicles, UI trees, sounds and scenes built in code,
// and the hooks that join the game's components to them.
//
// Everything the game adds to a bare engine: its systems, scenes and templates. The executable,
// the tests' headless fixture and the benchmarks all start the game through here.

namespace fw::platform {
class Engine;
}

namespace fw {

/// Registers the game's scenes, templates and hooks into `engine` (the running one; once per
/// engine) and installs its systems (UI events, physics, traffic, sound …) there.
void InstallGame(platform::Engine& engine);

}  // namespace fw
