#pragma once
// The engine's core (platform/core): objects and weak handles, the scene graph, components, tasks,
// time, the frame's input state, scenes, resources, splines, lookups and the frame loop.
//
// The engine: owns the scene, the template library, the clock, the task scheduler and the
// systems (physics, renderer, audio …) and runs the frame:
//   input → Start → fixed steps (FixedUpdate, then each system's fixed step with its contacts)
//   → Start → Update → timed tasks → LateUpdate → systems' late frame (render) → scene load
//   → deferred frees.
// Game code reaches the running engine through the free functions of scene.h and Time.
// Whatever a facility or kit keeps per engine lives in the engine's state store, so a new engine
// starts fresh and nothing outlives it.

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/random.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace fw::platform {

class Engine;
class SceneManager;
class Input;
class Application;

/// A subsystem driven by the frame loop. Lower `Order` runs first.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }
    /// Before the frame's input is read: feed input events here to have them seen this frame.
    virtual void BeforeInput(Engine&) {}
    virtual void BeginFrame(Engine&) {}
    virtual void FixedStep(Engine&, float /*dt*/) {}
    virtual void BeforeUpdate(Engine&) {}
    virtual void LateFrame(Engine&) {}
    virtual void SceneUnloading(Engine&) {}
    virtual void SceneLoaded(Engine&) {}
};

struct EngineOptions {
    bool headless = true;
    std::uint32_t randomSeed = 12345;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// The running engine; programmer error when there is none.
    static Engine& Current();
    static Engine* CurrentOrNull();

    World& scene() { return *scene_; }
    World& templates() { return *templates_; }
    TimeState& time() { return time_; }
    TaskScheduler& tasks() { return tasks_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    Application& app() { return *app_; }
    const EngineOptions& options() const { return options_; }

    /// Runs one frame of `realSeconds`.
    void Step(float realSeconds);
    /// Quits through the normal handlers: OnApplicationQuit, then the scene is torn down. Called
    /// from inside a frame, it happens when that frame ends.
    void Quit();
    bool hasQuit() const { return shutDown_; }

    /// Adds a system; one added during a frame joins the loop when that frame ends.
    void AddSystem(std::unique_ptr<EngineSystem> system);
    template <typename T>
    T* GetSystem() const {
        for (const auto* list : {&systems_, &addedDuringStep_})
            for (const auto& s : *list)
                if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    /// This engine's one T (default-made on first use); it goes when the engine does, after the
    /// scene and the systems, the last made first.
    template <typename T>
    T& State() {
        if (void* found = FindState(typeid(T))) return *static_cast<T*>(found);
        auto made = std::make_shared<T>();
        T& ref = *made;
        states_.emplace_back(std::type_index(typeid(T)), std::move(made));
        return ref;
    }
    /// This engine's T, or null when none was made.
    template <typename T>
    T* FindState() const {
        return static_cast<T*>(FindState(typeid(T)));
    }
    /// The random numbers the game draws from while this engine runs (GlobalRandom); they start
    /// from Random::kDefaultSeed.
    Random& random() { return random_; }

  private:
    friend class EngineInternals;
    void NotifySceneUnloading();
    void NotifySceneLoaded();
    void* FindState(const std::type_info& type) const;
    void ClearStates();

    EngineOptions options_;
    TimeState time_;
    TaskScheduler tasks_;
    std::unique_ptr<World> templates_;
    std::unique_ptr<World> scene_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Application> app_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::unique_ptr<EngineSystem>> addedDuringStep_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> states_;
    Random random_;
    Random* previousRandom_ = nullptr;
    double fixedAccumulator_ = 0;
    bool shutDown_ = false;
    bool inStep_ = false;
    bool quitAfterStep_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace fw::platform
