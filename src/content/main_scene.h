#pragma once
// The main driving scene "Main": the main camera (tag "MainCamera"), the navigation camera, the
// world, the "Truck" holder with the traffic spawner and the guide arrow, the driving screen "UI"
// and "Assets" (ads, weather, sky and light, rain and lightning, the menu map, the garage's
// preview stage).
//
// The game's components of later subsystems join the built objects through the hooks below, which
// run once every object exists and before any component wakes: the scene's central controller on
// the main camera, the others by path ("UI/Controls" gets the control component, and so on).

#include <functional>
#include <memory>
#include <string>

namespace fw::platform {
class GameObject;
}

namespace fw {

inline constexpr const char* kMainScene = "Main";
/// The main camera's object name; it carries the tag "MainCamera".
inline constexpr const char* kMainCameraName = "Main Camera";

/// Adds "Main" to the running engine's scenes, with the templates its asynchronous load builds
/// ahead.
void RegisterMainScene();

using MainSceneHook = std::function<void(platform::GameObject&)>;

/// The central controller (and the camera controller) join here, with the main camera.
void SetSceneLogicHook(MainSceneHook hook);
/// Adds a hook for the object at `path`; hooks run in the order added, after the scene logic.
/// A path the scene lacks is logged and skipped. Hooks, like scenes, are the running engine's.
void AddMainSceneHook(std::string path, MainSceneHook hook);
struct BuiltWorld;
/// What the world builder handed over when "Main" was last built: the road materials the rain
/// wets and the ground's grass material (empty before the first build).
const BuiltWorld& MainSceneWorld();

struct MainSceneHookSet;
/// Puts every hook aside for its lifetime and gives them back after, so a test builds the scene
/// as the content makes it, or with hooks of its own. Make it once the game is installed
/// (InstallGame registers the game's own hooks into the engine): hooks added while it lives are
/// dropped with it.
class ScopedMainSceneHooks {
  public:
    ScopedMainSceneHooks();
    ~ScopedMainSceneHooks();
    ScopedMainSceneHooks(const ScopedMainSceneHooks&) = delete;
    ScopedMainSceneHooks& operator=(const ScopedMainSceneHooks&) = delete;

  private:
    std::unique_ptr<MainSceneHookSet> saved_;
};

}  // namespace fw
