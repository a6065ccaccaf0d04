// What traffic costs in one 60 Hz frame: the traffic update alone (0, 10, 30, 60 vehicles on a
// ring road), the same inside a whole engine frame with physics moving the vehicles' kinematic
// bodies, and 30 vehicles with a thousand more road pieces elsewhere in the world (the cost must
// not grow with the world), and a motorway whose cars overtake. The truck-and-trailer frame
// builds on the same scene through tests/platform/traffic_scene.h (MakeTrafficRing).

#include <benchmark/benchmark.h>

#include <string>

#include "../tests/platform/traffic_scene.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/traffic/traffic.h"

namespace fw::platform {
namespace {

constexpr float kFrame = 1.f / 60;

void BM_TrafficUpdate(benchmark::State& state) {
    Engine engine;
    TrafficSystem& traffic = InstallTraffic(engine);
    test::MakeTrafficRing(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);  // under way
    for (auto _ : state) traffic.Step(kFrame);
    state.counters["vehicles"] = static_cast<double>(traffic.DrivingVehicles().size());
}
BENCHMARK(BM_TrafficUpdate)->Arg(0)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_TrafficEngineFrameWithPhysics(benchmark::State& state) {
    Engine engine;
    InstallPhysics(engine);
    TrafficSystem& traffic = InstallTraffic(engine);
    test::MakeTrafficRing(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    state.counters["vehicles"] = static_cast<double>(traffic.DrivingVehicles().size());
}
BENCHMARK(BM_TrafficEngineFrameWithPhysics)
    ->Arg(0)
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);

void BM_TrafficUpdateInABigWorld(benchmark::State& state) {
    Engine engine;
    TrafficSystem& traffic = InstallTraffic(engine);
    // Road pieces 500 m long on a 2 km grid, far from the ring.
    for (int i = 0; i < state.range(0); ++i) {
        const Vec3 at(5000.f + 2000.f * static_cast<float>(i % 40), 0,
                      5000.f + 2000.f * static_cast<float>(i / 40));
        test::MakeTrafficRoad({at, at + Vec3(250, 0, 100), at + Vec3(500, 0, 0)},
                              "Piece" + std::to_string(i));
    }
    test::MakeTrafficRing(30);
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    for (auto _ : state) traffic.Step(kFrame);
    state.counters["vehicles"] = static_cast<double>(traffic.DrivingVehicles().size());
}
BENCHMARK(BM_TrafficUpdateInABigWorld)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A motorway with one lane each way where cars overtake on the oncoming lane: a spawner keeps
// the vehicles coming around the middle of a straight 3 km road, a quarter of them trucks.
void BM_TrafficUpdateOvertaking(benchmark::State& state) {
    Engine engine;
    TrafficSystem& traffic = InstallTraffic(engine);
    TrafficRoad& road = test::MakeTrafficRoad({{0, 0, 0}, {3000, 0, 0}}, "Motorway");
    road.speedLimitKmh = 130;
    road.passOnOncoming = true;
    auto& spawner = NewObject("TrafficSpawner").AddComponent<TrafficSpawner>();
    spawner.transform().SetPosition({1500, 0, 0});
    spawner.maxCars = static_cast<int>(state.range(0));
    spawner.minSpawnDistance = 0;
    for (int i = 0; i < 60 * 60; ++i) engine.Step(kFrame);  // a minute under way
    const int before = traffic.overtakes();
    for (auto _ : state) traffic.Step(kFrame);
    state.counters["vehicles"] = static_cast<double>(traffic.DrivingVehicles().size());
    state.counters["overtakes"] = static_cast<double>(traffic.overtakes() - before);
}
BENCHMARK(BM_TrafficUpdateOvertaking)->Arg(14)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fw::platform
