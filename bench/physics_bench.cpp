// What physics costs: one 60 Hz frame (physics and the vehicle controllers) with the tractor and
// its coupled trailer driving, on a bare ground and among thousands of static colliders (the map's
// roadside objects), and the sphere and ray queries the game makes.
//
// BM_FrameAmongMapPieces drives past the 250 props of the one map piece shown while N more stand
// in 19 hidden pieces, as the loading volumes keep the world: the hidden pieces' colliders are
// out of the simulation, so the frame costs the same whatever the world's size (`shown` counts
// the colliders simulated).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/test_trucks.h"

namespace fw::platform::test {
namespace {

// Static boxes scattered over 2 km × 2 km, none on the truck's road.
void Scatter(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>((i * 7919) % 2000) - 1000.f;
        const float z = static_cast<float>((i * 104729) % 2000) - 1000.f;
        if (std::abs(x) < 60 && std::abs(z) < 200) continue;
        MakeBox(world, "Prop" + std::to_string(i), {x, 1, z}, {2, 2, 2}, 0);
    }
}

void BM_FrameTruckAndTrailer(benchmark::State& state) {
    Engine engine;
    Rig rig = MakeRig(engine);
    Scatter(engine.scene(), static_cast<int>(state.range(0)));
    rig.truck->throttleInput = 0.6f;
    rig.truck->steerInput = 0.3f;
    for (int i = 0; i < 120; ++i) engine.Step(kStep);
    for (auto _ : state) {
        engine.Step(kStep);
        // Keep it circling at a steady pace so every frame does the same work.
        rig.truck->throttleInput = ForwardKmh(rig) < 40 ? 0.6f : 0.f;
    }
    state.counters["kmh"] = ForwardKmh(rig);
}
BENCHMARK(BM_FrameTruckAndTrailer)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_FrameAmongMapPieces(benchmark::State& state) {
    constexpr int kPieces = 20;
    Engine engine;
    Rig rig = MakeRig(engine);
    World& world = engine.scene();
    std::vector<GameObject*> pieces;
    for (int p = 0; p < kPieces; ++p) pieces.push_back(&world.Create("Piece" + std::to_string(p)));
    // The shown piece: 250 props around the truck's road; the hidden ones share the rest, each a
    // 2 km square of its own further along.
    const int count = 250 + static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const int p = i < 250 ? 0 : 1 + i % (kPieces - 1);
        const float x = static_cast<float>((i * 7919) % 2000) - 1000.f + 2500.f * p;
        const float z = static_cast<float>((i * 104729) % 2000) - 1000.f;
        if (std::abs(x) < 60 && std::abs(z) < 200) continue;
        MakeBox(world, "Prop" + std::to_string(i), {x, 1, z}, {2, 2, 2}, 0,
                &pieces[static_cast<std::size_t>(p)]->transform());
    }
    for (int p = 1; p < kPieces; ++p) pieces[static_cast<std::size_t>(p)]->SetActive(false);
    rig.truck->throttleInput = 0.6f;
    rig.truck->steerInput = 0.3f;
    for (int i = 0; i < 120; ++i) engine.Step(kStep);
    for (auto _ : state) {
        engine.Step(kStep);
        rig.truck->throttleInput = ForwardKmh(rig) < 40 ? 0.6f : 0.f;
    }
    state.counters["shown"] = static_cast<double>(Physics()->ColliderCount());
}
BENCHMARK(BM_FrameAmongMapPieces)->Arg(0)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Engine engine;
    MakeRig(engine);
    Scatter(engine.scene(), 5000);
    PhysicsSystem& physics = *Physics();
    std::size_t found = 0;
    for (auto _ : state) found += physics.OverlapSphere({0, 1, -5}, 15).size();
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Engine engine;
    MakeRig(engine);
    Scatter(engine.scene(), 5000);
    PhysicsSystem& physics = *Physics();
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) hits += physics.Raycast({0, 10, 30}, {0, -1, 0}, 50, hit);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fw::platform::test
