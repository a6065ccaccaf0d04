// What a spline query costs: the nearest point to the truck (route progress every 3 s, and the
// traffic's obstacle lookups every frame), a point and direction at a distance (every traffic
// vehicle, every frame), and building the table when a road piece is copied.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/spline.h"

namespace fw::platform {
namespace {

/// A winding road of `points` control points about 40 m apart.
Spline& WindingRoad(int points) {
    GameObject& road = NewObject("Road");
    Vec3 at(0, 0, 0);
    float heading = 0;
    Random rng(7);
    for (int i = 0; i < points; ++i) {
        NewObject("P" + std::to_string(i), &road.transform()).transform().SetLocalPosition(at);
        heading += rng.Range(-25.f, 25.f);
        at += Vec3(std::sin(glm::radians(heading)), rng.Range(-0.05f, 0.05f),
                   std::cos(glm::radians(heading))) *
              40.f;
    }
    return road.AddComponent<Spline>();
}

std::vector<Vec3> QueriesNear(const Spline& s, int count) {
    Random rng(11);
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i)
        out.push_back(s.PointAt(rng.Value()) + Vec3(rng.Range(-8.f, 8.f), 0, rng.Range(-8.f, 8.f)));
    return out;
}

void BM_SplineNearestPoint(benchmark::State& state) {
    Engine engine;
    Spline& s = WindingRoad(static_cast<int>(state.range(0)));
    const std::vector<Vec3> queries = QueriesNear(s, 1024);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.NearestRelativePosition(queries[i++ & 1023]));
    }
    state.counters["metres"] = s.Length();
}
BENCHMARK(BM_SplineNearestPoint)->Arg(8)->Arg(32)->Arg(128)->Arg(512);

void BM_SplinePoseAtDistance(benchmark::State& state) {
    Engine engine;
    Spline& s = WindingRoad(static_cast<int>(state.range(0)));
    const float length = s.Length();
    float d = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.PoseAtDistance(d));
        d += 37.3f;
        if (d > length) d -= length;
    }
}
BENCHMARK(BM_SplinePoseAtDistance)->Arg(8)->Arg(32)->Arg(128)->Arg(512);

void BM_SplineRebuild(benchmark::State& state) {
    Engine engine;
    Spline& s = WindingRoad(static_cast<int>(state.range(0)));
    Transform& last = *s.ControlPoint(s.ControlPointCount() - 1);
    float nudge = 0;
    for (auto _ : state) {
        nudge = nudge > 0 ? 0.f : 0.5f;
        last.SetLocalPosition(last.localPosition() + Vec3(nudge - 0.25f, 0, 0));
        benchmark::DoNotOptimize(s.Length());
    }
}
BENCHMARK(BM_SplineRebuild)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
}  // namespace fw::platform
