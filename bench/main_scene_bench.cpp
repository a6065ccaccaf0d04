// The game's own main scene as `fifthwheel --headless --scene Main` plays it: the truck and its
// trailer on Berlin's yard, the traffic, the weather and the dashboard, with the map pieces
// streaming in and out as the truck moves. Budgets: a 60 Hz frame simulates in 1 ms on one core,
// with no frame after the first over a frame's time (16 ms); the scene is ready in under 1 s.
//
// MainSceneFrame/0 stands in the yard; /1 drives off with the first minute's demo script (engine
// started, throttle held from 4 s); each reports its worst frame. MainSceneStart loads the scene
// and plays the demo's first 16 s, reporting the load, the first frame and the worst frame after
// it. Run alone it starts cold; after other benchmarks the land's layout and the game's pictures
// and sounds (made once per process) are already there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "content/game.h"
#include "content/main_scene.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/desktop/openal_audio.h"
#include "platform/input/input_script.h"
#include "platform/store/prefs_store.h"

namespace {

namespace fp = fw::platform;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.f / 60;

// scripts/demo/first_minute.txt
constexpr const char* kFirstMinute = R"(
0.5  click "UI/Tutorial(Clone)/Start/Close"
1.0  click UI/StartEngine
4.0  hold  UI/Controls/Gas
10.0 release UI/Controls/Gas
10.0 hold UI/Controls/Brake
13.0 release UI/Controls/Brake
14.0 click UI/Warn/Ok
)";

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The headless game as the executable sets it up, with a fresh profile.
class MainSceneRun {
  public:
    explicit MainSceneRun(bool drive) : profile_(fp::ProfileDatabase::OpenInMemory()) {
        fp::ProfileDatabase::SetCurrent(profile_.get());
        engine_ = std::make_unique<fp::Engine>(fp::EngineOptions{.headless = true});
        fw::InstallGame(*engine_);
        fp::desktop::InstallAudio(*engine_, false);
        if (drive) engine_->AddSystem(fp::MakeScriptPlayer(fp::ParseScript(kFirstMinute).script));
    }
    ~MainSceneRun() {
        engine_->Quit();
        engine_.reset();
        fp::ProfileDatabase::SetCurrent(nullptr);
    }
    void Load() { engine_->scenes().LoadSceneNow(fw::kMainScene); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Step(kFrame);
    }
    double TimedFrame() {
        const auto t0 = Clock::now();
        engine_->Step(kFrame);
        return MsSince(t0);
    }

  private:
    std::unique_ptr<fp::ProfileDatabase> profile_;
    std::unique_ptr<fp::Engine> engine_;
};

void MainSceneFrame(benchmark::State& state) {
    const bool drive = state.range(0) != 0;
    MainSceneRun run(drive);
    run.Load();
    // Standing: two seconds settle the opening; driving: half a second into the throttle.
    run.Frames(drive ? 270 : 120);
    double worst = 0;
    for (auto _ : state) worst = std::max(worst, run.TimedFrame());
    state.counters["worst_ms"] = worst;
}
BENCHMARK(MainSceneFrame)
    ->ArgName("driving")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void MainSceneStart(benchmark::State& state) {
    double loadMs = 0, firstMs = 0, worst = 0, worstAt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            MainSceneRun run(true);
            state.ResumeTiming();
            const auto t0 = Clock::now();
            run.Load();
            loadMs = MsSince(t0);
            firstMs = run.TimedFrame();
            state.PauseTiming();
            worst = 0;
            for (int frame = 1; frame < 16 * 60; ++frame) {
                const double ms = run.TimedFrame();
                if (ms > worst) {
                    worst = ms;
                    worstAt = frame * kFrame;
                }
            }
        }
        state.ResumeTiming();
    }
    state.counters["load_ms"] = loadMs;
    state.counters["first_frame_ms"] = firstMs;
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_at_s"] = worstAt;
}
BENCHMARK(MainSceneStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
