#pragma once
// What core's own parts call on the engine and nobody else may: the scene manager's frame phases.

#include "platform/core/engine.h"

namespace fw::platform {

class EngineInternals {
  public:
    /// Tells every system the scene is about to go (before its objects are destroyed).
    static void NotifySceneUnloading(Engine& engine) { engine.NotifySceneUnloading(); }
    /// Tells every system a new scene has been built and woken.
    static void NotifySceneLoaded(Engine& engine) { engine.NotifySceneLoaded(); }
};

}  // namespace fw::platform
