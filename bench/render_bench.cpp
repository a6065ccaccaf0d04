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
#include "platform/desktop/desktop_host.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/sky_controller.h"

namespace {

namespace fp = fw::platform;

enum Scenario { kAfternoon, kNightRain, kQuality0, kQuality6 };

void DemoFrame(benchmark::State& state) {
    fp::Engine engine;
    fw::RegisterDemoScene();
    fp::HostOptions options;
    options.headless = true;
    options.render = true;
    options.width = 1280;
    options.height = 720;
    auto host = fp::desktop::CreateDesktopHost(options);
    if (!host) {
        state.SkipWithError("no EGL device for an offscreen GL context");
        return;
    }
    engine.scenes().LoadSceneNow("Demo");
    switch (state.range(0)) {
        case kNightRain:
            fp::FindComponent<fp::SkyController>()->SetHour(22.5f);
            fp::FindComponent<fp::RainEffect>()->intensity = 0.8f;
            break;
        case kQuality0: fp::QualitySettings::Current().SetQualityLevel(0); break;
        case kQuality6: fp::QualitySettings::Current().SetQualityLevel(6); break;
        default: break;
    }
    const auto frame = [&] {
        host->BeginFrame(engine);
        engine.Step(1.f / 60);
        host->EndFrame(engine);
    };
    for (int i = 0; i < 30; ++i) frame();  // shaders compiled, batches built, caches warm
    for (auto _ : state) frame();
    const fp::desktop::DrawStats s = host->LastDrawStats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["ui_draw_calls"] = s.uiDrawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["objects"] = s.instances;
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
