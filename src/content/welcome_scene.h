#pragma once
// The welcome scene "Welcome", between the launch splash and the drive: the showroom truck and
// trailer on the moving road ("Bg", drawn by "Bg/RenderCam" into the picture behind the menus),
// the profile header, the leaderboard, Play and the other commands, the name, quality, rating and
// loading screens, the channel buttons and the sound switch.

namespace fw {

inline constexpr const char* kWelcomeScene = "Welcome";

/// Adds "Welcome" to the running engine's scenes (replacing any registered "Welcome").
void RegisterWelcomeScene();

}  // namespace fw
