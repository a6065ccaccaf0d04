/*
 * Runs the frame loop and ties the lifetimes of worlds, tasks, systems and stored states together.
 * Step advances the clock first, then hands control to systems, input, scene callbacks and tasks
 * in a fixed order. Engines nest: a new one takes over g_current, the random numbers and the
 * scheduler, and its destructor gives them back. AddSystem and Quit, when called inside a frame,
 * are held over until that frame's work is done.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/task_internal.h"

namespace fw::platform {
namespace {
Engine* g_current = nullptr;

// Catches and logs a std::exception, so one failing system does not keep the others from their
// turn.
template <typename Fn>
void Guarded(const char* what, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogError("{} failed: {}", what, e.what());
    }
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(options),
      templates_(std::make_unique<World>(World::Kind::Templates)),
      scene_(std::make_unique<World>(World::Kind::Scene)),
      scenes_(std::make_unique<SceneManager>(*this)),
      input_(std::make_unique<Input>()),
      app_(std::make_unique<Application>()) {
    previous_ = g_current;
    g_current = this;
    previousRandom_ = SetGlobalRandom(&random_);
    SetCurrentScheduler(&tasks_);
    app_->headless = options_.headless;
    app_->pauseHandler = [this](bool paused) { scene_->BroadcastApplicationPause(paused); };
}

Engine::~Engine() {
    if (!shutDown_) {
        // Tear down without quit handlers: objects go, tasks stop, nothing is left half-alive.
        scene_->DestroyNonPersistent();
        // A copy, since destroying a root may change the list the scene holds.
        const auto roots = scene_->roots();
        for (Transform* r : roots) scene_->Destroy(r->gameObject());
        tasks_.Sweep();
        scene_->FreeDestroyed();
    }
    // Systems go while both worlds still stand; the states outlive the scene, so a component's
    // destructor can still reach them.
    systems_.clear();
    addedDuringStep_.clear();
    scene_.reset();
    ClearStates();
    templates_.reset();
    ClearStates();  // anything the templates' teardown asked for again
    assert(g_current == this && "engines end in the reverse order they were made");
    g_current = previous_;
    SetGlobalRandom(previousRandom_);
    // tasks_ is about to be destroyed with the other members, so the pointer has to leave it now.
    SetCurrentScheduler(previous_ ? &previous_->tasks_ : nullptr);
}

void* Engine::FindState(const std::type_info& type) const {
    const std::type_index key(type);
    for (const auto& [t, state] : states_)
        if (t == key) return state.get();
    return nullptr;
}

void Engine::ClearStates() {
    // The last made first: a state made later may hold on to an earlier one.
    while (!states_.empty()) {
        // Taken off the list before it is destroyed, so its destructor may call State; what that
        // adds is cleared by a later turn.
        auto last = std::move(states_.back().second);
        states_.pop_back();
        last.reset();
    }
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}
Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    assert(system && "a system to add");
    // Step may be walking systems_ now, and growing the vector would invalidate its iterators.
    if (inStep_) {
        addedDuringStep_.push_back(std::move(system));
        return;
    }
    systems_.push_back(std::move(system));
    // Stable, so systems of equal Order run as they were added: 0 and 5 with a new 0 become 0, new
    // 0, 5.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Engine::NotifySceneUnloading() {
    for (auto& s : systems_) Guarded("scene unload", [&] { s->SceneUnloading(*this); });
}
void Engine::NotifySceneLoaded() {
    for (auto& s : systems_) Guarded("scene load", [&] { s->SceneLoaded(*this); });
}

void Engine::Step(float realSeconds) {
    if (shutDown_) return;
    inStep_ = true;
    TimeState& t = time_;
    // NaN fails this comparison, so the negated test catches it; NaN, negative and infinite times
    // count as 0 seconds.
    if (!(realSeconds >= 0) || !std::isfinite(realSeconds)) realSeconds = 0;
    // With a maximum of 0.1 and scale 1, a hitch of 0.5 s moves time by 0.1 but
    // realtimeSinceStartup by 0.5.
    t.unscaledDeltaTime = std::min(realSeconds, t.maximumDeltaTime);
    const float scale = std::isfinite(t.timeScale) && t.timeScale > 0 ? t.timeScale : 0.f;
    t.deltaTime = t.unscaledDeltaTime * scale;
    t.time += t.deltaTime;
    t.timeSinceLevelLoad += t.deltaTime;
    t.realtimeSinceStartup += realSeconds;
    ++t.frameCount;
    TaskInternals::SetClocks(tasks_, t.time, t.realtimeSinceStartup, t.frameCount);

    for (auto& s : systems_) Guarded("input", [&] { s->BeforeInput(*this); });
    input_->BeginFrame();
    for (auto& s : systems_) Guarded("frame start", [&] { s->BeginFrame(*this); });
    scene_->RunStarts();

    // Fixed steps. A step of 0 (or less) means none at all: the accumulator never loops.
    const float step = t.fixedDeltaTime;
    if (step > 0 && std::isfinite(step)) {
        fixedAccumulator_ += t.deltaTime;
        int steps = 0;
        // The 1e-7 forgives rounding that leaves the sum just short. With a step of 0.02, an
        // accumulated 0.05 runs two steps and leaves 0.01.
        while (fixedAccumulator_ + 1e-7 >= step && steps < t.maxFixedStepsPerFrame) {
            fixedAccumulator_ -= step;
            t.fixedTime += step;
            t.inFixedStep = true;
            scene_->RunFixedUpdate();
            for (auto& s : systems_) Guarded("fixed step", [&] { s->FixedStep(*this, step); });
            t.inFixedStep = false;
            ++steps;
        }
        // At the cap, whole steps still owed are dropped and the fraction is kept, so slow frames
        // do not pile up work: 0.07 left becomes 0.01.
        if (steps == t.maxFixedStepsPerFrame)
            fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
        fixedAccumulator_ = std::max(0.0, fixedAccumulator_);
    } else {
        fixedAccumulator_ = 0;
    }

    scene_->RunStarts();
    for (auto& s : systems_) Guarded("before update", [&] { s->BeforeUpdate(*this); });
    scene_->RunUpdate();
    tasks_.ResumeDue(t.time, t.realtimeSinceStartup, t.frameCount);
    scene_->RunLateUpdate();
    for (auto& s : systems_) Guarded("late frame", [&] { s->LateFrame(*this); });

    scenes_->ProcessPending();
    tasks_.Sweep();
    scene_->FreeDestroyed();
    templates_->FreeDestroyed();
    // Cleared first, or AddSystem would put each system back into the list being walked.
    inStep_ = false;
    for (auto& added : addedDuringStep_) AddSystem(std::move(added));
    addedDuringStep_.clear();
    if (quitAfterStep_) Quit();
}

void Engine::Quit() {
    if (shutDown_) return;
    if (inStep_) {
        quitAfterStep_ = true;
        return;
    }
    scene_->BroadcastApplicationQuit();
    NotifySceneUnloading();
    const auto roots = scene_->roots();
    for (Transform* r : roots) scene_->Destroy(r->gameObject());
    tasks_.Sweep();
    scene_->FreeDestroyed();
    shutDown_ = true;
}

// --- Time ---
float Time::deltaTime() {
    return Engine::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Engine::Current().time().fixedDeltaTime;
}
// Step reads this once a frame, so a change made during the fixed steps counts from the next
// frame; 0 or less turns them off.
void Time::SetFixedDeltaTime(float s) {
    Engine::Current().time().fixedDeltaTime = s;
}
float Time::timeScale() {
    return Engine::Current().time().timeScale;
}
void Time::SetTimeScale(float s) {
    Engine::Current().time().timeScale = s;
}
double Time::time() {
    return Engine::Current().time().time;
}
double Time::realtimeSinceStartup() {
    return Engine::Current().time().realtimeSinceStartup;
}
double Time::timeSinceLevelLoad() {
    return Engine::Current().time().timeSinceLevelLoad;
}
std::uint64_t Time::frameCount() {
    return Engine::Current().time().frameCount;
}

}  // namespace fw::platform
