#pragma once
// Everything the game adds to a bare engine: its systems, scenes and templates. The executable,
// the tests' headless fixture and the benchmarks all start the game through here.

namespace fw::platform {
class Engine;
}

namespace fw {

/// Registers the scenes and templates (once per process) and installs the game's systems
/// (UI events, physics, traffic, sound …) into `engine`.
void InstallGame(platform::Engine& engine);

}  // namespace fw
