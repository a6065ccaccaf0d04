#pragma once
// An interim "Welcome" scene, until the front end builds the real one: the player's name, a Play
// button that loads "Main", the channel buttons and the sound switch.

namespace fw {

inline constexpr const char* kInterimWelcome = "Welcome";

/// Adds the interim "Welcome" scene (replacing any registered "Welcome").
void RegisterInterimWelcomeScene();

}  // namespace fw
