// The handling figures of the test tractor with its loaded trailer, each from a fresh scene:
// 0–60 km/h, top speed, 60–0 km/h braking distance, lane holding at top speed, the trailer in a
// 50 m bend, reversing. Reported as counters and printed once as a table.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/test_trucks.h"

namespace fw::platform::test {
namespace {

Handling Measure() {
    Handling h;
    {
        Engine engine;
        Rig rig = MakeRig(engine);
        RunAcceleration(engine, rig, h);
    }
    {
        Engine engine;
        Rig rig = MakeRig(engine);
        RunBraking(engine, rig, h);
    }
    {
        Engine engine;
        Rig rig = MakeRig(engine);
        RunLaneHold(engine, rig, h);
    }
    {
        Engine engine;
        Rig rig = MakeRig(engine);
        RunBend(engine, rig, h);
    }
    {
        Engine engine;
        Rig rig = MakeRig(engine);
        RunReverse(engine, rig, h);
    }
    return h;
}

void BM_HandlingFigures(benchmark::State& state) {
    Handling h;
    for (auto _ : state) h = Measure();
    state.counters["zero_to_60_s"] = h.zeroTo60;
    state.counters["top_speed_kmh"] = h.topSpeed;
    state.counters["brake_60_0_m"] = h.brake60To0;
    state.counters["lane_drift_m"] = h.laneDrift;
    state.counters["lane_swings"] = h.laneSwings;
    state.counters["bend_offset_m"] = h.bendOffset;
    state.counters["bend_kingpin_gap_m"] = h.bendGap;
    state.counters["reverse_kmh"] = h.reverseKmh;
    state.counters["reverse_ok"] = h.reverseOk ? 1 : 0;
    fmt::print(
        "\nHandling, 7.8 t tractor + 12 t trailer:\n"
        "  0-60 km/h            {:6.1f} s   (target 10-25)\n"
        "  top speed            {:6.1f} km/h (target 90-110)\n"
        "  60-0 km/h            {:6.1f} m   (target < 60)\n"
        "  lane drift, 20 s     {:6.2f} m   hands off at top speed\n"
        "  swings after a pulse {:6d}\n"
        "  50 m bend at 40 km/h {:6.2f} m   trailer axles inside the tractor's path, kingpin gap "
        "{:.3f} m\n"
        "  reverse              {:6.1f} km/h, hitch {:.1f} deg after 15 m: {}\n\n",
        h.zeroTo60, h.topSpeed, h.brake60To0, h.laneDrift, h.laneSwings, h.bendOffset, h.bendGap,
        h.reverseKmh, h.reverseHitch, h.reverseOk ? "ok" : "FAILED");
}
BENCHMARK(BM_HandlingFigures)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace fw::platform::test
