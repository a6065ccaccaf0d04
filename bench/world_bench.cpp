// What the world built in code costs: laying out the land (done once per process, the rest of a
// cold start), building "Map", "Areas" and "Landscape" into a fresh scene (the main scene's share
// of every start), the "Navigation" template, the first physics step with the pieces around
// Berlin's yard shown, and whole frames of the world seen from the road at 1280x720 on the
// software renderer (budget: 60 frames per second).

#include <benchmark/benchmark.h>

#include <memory>

#include "content/world/terrain.h"
#include "content/world/world.h"
#include "content/world/world_physics.h"
#include "content/world/world_preview.h"
#include "offscreen_frames.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/desktop/desktop_host.h"
#include "platform/physics/physics.h"

namespace {

namespace fp = fw::platform;

void LayOutTheLand(benchmark::State& state) {
    for (auto _ : state) {
        fw::WorldTerrain terrain(fw::Network());
        benchmark::DoNotOptimize(terrain.HeightAt(0, 0));
    }
}
BENCHMARK(LayOutTheLand)->Unit(benchmark::kMillisecond)->Iterations(5);

void BuildWorld(benchmark::State& state) {
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            fp::Engine engine;
            fp::InstallPhysics(engine);
            state.ResumeTiming();
            fw::BuildWorld(engine.scene());
            state.PauseTiming();
            objects = engine.scene().ObjectCount();
        }
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BuildWorld)->Unit(benchmark::kMillisecond)->Iterations(5);

void BuildNavigationTemplate(benchmark::State& state) {
    fw::RegisterNavigationTemplate();
    for (auto _ : state) {
        state.PauseTiming();
        {
            fp::Engine engine;
            state.ResumeTiming();
            benchmark::DoNotOptimize(fp::Resources::Load("Navigation"));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BuildNavigationTemplate)->Unit(benchmark::kMillisecond)->Iterations(10);

/// The first frame of a start in Berlin: the pieces around the yard shown, the rest hidden, one
/// step of physics (which builds the shown colliders).
void FirstStepInBerlin(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            fp::Engine engine;
            fp::InstallPhysics(engine);
            fw::BuildWorld(engine.scene());
            const fp::Vec3 yard = engine.scene().Require("Areas/SpawnPoint").transform().position();
            state.counters["pieces_shown"] = fw::ShowPiecesAround(engine.scene(), yard);
            state.ResumeTiming();
            engine.Step(1.f / 60);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(FirstStepInBerlin)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Frames of the preview flight at a few places along the way from Bremen to Venice:
/// 0 Bremen's plaza, 1 open country, 2 approaching Munich, 3 in the Alps.
void WorldFrame(benchmark::State& state) {
    constexpr float kPlaces[] = {0.f, 5400.f, 7000.f, 9300.f};
    fp::Engine engine;
    fp::InstallPhysics(engine);
    fw::RegisterWorldPreviewScene();
    auto host = fw::bench::OffscreenHost(state);
    if (!host) return;
    engine.scenes().LoadSceneNow("WorldPreview");
    auto* flight = engine.scene().Require("Main Camera").GetComponent<fw::PreviewFlight>();
    flight->distance = kPlaces[state.range(0)];
    flight->speed = 0;
    // Shaders compiled, batches built.
    for (int i = 0; i < 20; ++i) fw::bench::DrawFrame(*host, engine);
    for (auto _ : state) fw::bench::DrawFrame(*host, engine);
    fw::bench::ReportDrawFigures(state, *host);
    state.counters["objects"] = host->LastDrawStats().instances;
}
BENCHMARK(WorldFrame)
    ->ArgName("place")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
