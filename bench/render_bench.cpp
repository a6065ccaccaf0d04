// Whole frames of the "Demo" scene at 1280x720, drawn offscreen through EGL surfaceless (on a
// machine without a GPU that is Mesa's software renderer, llvmpipe): frames per second and the
// draw calls, triangles and objects each frame costs. The budget is 60 frames per second.
//
//   afternoon  the default: sun with shadows, bloom and colour grading, dashboard
//   night_rain headlight beams, rain streaks, a wet road, stars
//   quality0 / quality6  the cheapest and the dearest quality levels

#include <benchmark/benchmark.h>

#include <memory>

#include "content/demo_scene.h"
#include "offscreen_frames.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/desktop/desktop_host.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"

namespace {

namespace fp = fw::platform;

enum Scenario { kAfternoon, kNightRain, kQuality0, kQuality6 };

void DemoFrame(benchmark::State& state) {
    fp::Engine engine;
    fw::RegisterDemoScene();
    auto host = fw::bench::OffscreenHost(state);
    if (!host) return;
    engine.scenes().LoadSceneNow("Demo");
    switch (state.range(0)) {
        case kNightRain:
            fp::FindComponent<fp::SkyController>()->SetHour(22.5f);
            fp::FindComponent<fp::RainEffect>()->intensity = 0.8f;
            break;
        case kQuality0:
            fp::QualitySettings::Current().SetQualityLevel(0);
            break;
        case kQuality6:
            fp::QualitySettings::Current().SetQualityLevel(6);
            break;
        default:
            break;
    }
    // Shaders compiled, batches built, caches warm.
    for (int i = 0; i < 30; ++i) fw::bench::DrawFrame(*host, engine);
    for (auto _ : state) fw::bench::DrawFrame(*host, engine);
    fw::bench::ReportDrawFigures(state, *host);
    state.counters["objects"] = host->LastDrawStats().instances;
}

BENCHMARK(DemoFrame)
    ->ArgName("scenario")
    ->Arg(kAfternoon)
    ->Arg(kNightRain)
    ->Arg(kQuality0)
    ->Arg(kQuality6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
