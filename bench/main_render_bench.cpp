// Whole drawn frames of the game's own main scene at 1280x720, offscreen through EGL (on a machine
// without a GPU that is Mesa's software renderer, llvmpipe), with the quality the game picks for a
// fresh profile: what `fifthwheel --headless --scene Main` draws. The budget is 60 frames per
// second. Besides the rate, each case reports the draw calls and the CPU time of a frame summed
// over all threads (cpu_ms), which is what a machine with fewer cores pays: run it with
// LP_NUM_THREADS=2 to see a two-core machine.
//
//   yard        the first launch: the truck in Berlin's yard, the tutorial dialog over it
//   driving     the first minute's demo: tutorial closed, engine on, pulling away
//   night_rain  the same at half past ten at night, raining, headlights on

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "content/game.h"
#include "content/main_scene.h"
#include "offscreen_frames.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/openal_audio.h"
#include "platform/input/input_script.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/store/prefs_store.h"

namespace {

namespace fp = fw::platform;

enum Scenario { kYard, kDriving, kNightRain };

constexpr const char* kFirstMinute = R"(
0.5  click "UI/Tutorial(Clone)/Start/Close"
1.0  click UI/StartEngine
2.0  key L press
4.0  hold  UI/Controls/Gas
)";

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void MainSceneDrawn(benchmark::State& state) {
    auto profile = fp::ProfileDatabase::OpenInMemory();
    fp::ProfileDatabase::SetCurrent(profile.get());
    {
        fp::Engine engine(fp::EngineOptions{.headless = true});
        fw::InstallGame(engine);
        fp::desktop::InstallAudio(engine, false);
        const auto scenario = static_cast<Scenario>(state.range(0));
        if (scenario != kYard)
            engine.AddSystem(fp::MakeScriptPlayer(fp::ParseScript(kFirstMinute).script));
        if (auto host = fw::bench::OffscreenHost(state)) {
            engine.scenes().LoadSceneNow(fw::kMainScene);
            if (scenario == kNightRain) {
                if (auto* sky = fp::FindComponent<fp::SkyController>()) sky->SetHour(22.5f);
                if (fp::GameObject* rain = fp::Find("Assets/Rain")) {
                    rain->SetActive(true);
                    if (auto* effect = rain->GetComponent<fp::RainEffect>())
                        effect->intensity = 0.8f;
                }
            }
            // Shaders compiled and caches warm; the drives are five seconds into the throttle.
            for (int i = 0; i < (scenario == kYard ? 60 : 540); ++i)
                fw::bench::DrawFrame(*host, engine);
            double renderMs = 0;
            const double cpu0 = CpuMs();
            for (auto _ : state) {
                fw::bench::DrawFrame(*host, engine);
                renderMs += host->LastDrawStats().renderMs;
            }
            const double frames = static_cast<double>(state.iterations());
            fw::bench::ReportDrawFigures(state, *host);
            state.counters["cpu_ms"] = (CpuMs() - cpu0) / frames;
            state.counters["render_ms"] = renderMs / frames;
        }
        engine.Quit();
    }
    fp::ProfileDatabase::SetCurrent(nullptr);
}

BENCHMARK(MainSceneDrawn)
    ->ArgName("scenario")
    ->Arg(kYard)
    ->Arg(kDriving)
    ->Arg(kNightRain)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
