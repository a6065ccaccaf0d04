// One 60 Hz simulation frame of a busy road: the tractor with its coupled trailer driving, plus
// 0, 10, 30 or 60 traffic vehicles around it (physics, vehicle controller and traffic together).

#include <benchmark/benchmark.h>

#include "../tests/platform/traffic_scene.h"
#include "platform/core/engine.h"
#include "platform/test_trucks.h"
#include "platform/traffic/traffic.h"

namespace fw::platform::test {
namespace {

void BM_SimulationFrameTruckTrailerTraffic(benchmark::State& state) {
    Engine engine;
    InstallPhysics(engine);
    InstallTraffic(engine);
    Rig rig = MakeRig(engine);
    // The ring lies around the truck's ground, so the traffic shares the physics world with it.
    MakeTrafficRing(static_cast<int>(state.range(0)), 300.f);
    rig.truck->throttleInput = 0.6f;
    rig.truck->steerInput = 0.3f;
    for (int i = 0; i < 120; ++i) engine.Step(kStep);
    for (auto _ : state) {
        engine.Step(kStep);
        rig.truck->throttleInput = ForwardKmh(rig) < 40 ? 0.6f : 0.f;
    }
    state.counters["vehicles"] = static_cast<double>(TrafficSystem::Get().DrivingVehicles().size());
}
BENCHMARK(BM_SimulationFrameTruckTrailerTraffic)
    ->Arg(0)
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fw::platform::test
