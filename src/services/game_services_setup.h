#pragma once
// The game services a run starts with: the local ones (the profile keeps the scores and
// achievements), with the player's name from the profile and the screens' texts in the current
// language. A platform build with an online service installs that one instead.

#include "platform/core/engine.h"

namespace fw {

/// Gives `engine` the local game services, unless it already has services.
void InstallLocalGameServices(platform::Engine& engine);

}  // namespace fw
