#pragma once
// Traffic scenes for tests and benchmarks: a ring road with a given number of vehicles on it.
// Used by tests/platform/traffic_test.cpp and bench/traffic_bench.cpp; a whole-frame benchmark
// adds its truck and trailer to the same scene.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/spline.h"
#include "platform/traffic/traffic.h"

namespace fw::platform::test {

/// A road piece through `points`, with traffic lanes.
inline TrafficRoad& MakeTrafficRoad(const std::vector<Vec3>& points, std::string name = "Road",
                                    int lanesForward = 1, int lanesBackward = 1,
                                    bool closed = false) {
    GameObject& road = NewObject(std::move(name));
    for (std::size_t i = 0; i < points.size(); ++i)
        NewObject("P" + std::to_string(i), &road.transform())
            .transform()
            .SetLocalPosition(points[i]);
    road.AddComponent<Spline>().closed = closed;
    auto& traffic = road.AddComponent<TrafficRoad>();
    traffic.lanesForward = lanesForward;
    traffic.lanesBackward = lanesBackward;
    return traffic;
}

/// A closed ring of `radius` metres about `centre`, one lane each way, 90 km/h.
inline TrafficRoad& MakeRingRoad(float radius = 400.f, const Vec3& centre = {0, 0, 0},
                                 int points = 32) {
    std::vector<Vec3> ring;
    for (int i = 0; i < points; ++i) {
        const float a =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        ring.push_back(centre + Vec3(radius * std::cos(a), 0, radius * std::sin(a)));
    }
    return MakeTrafficRoad(ring, "Ring", 1, 1, true);
}

struct TrafficRing {
    TrafficRoad* road = nullptr;
    TrafficSpawner* spawner = nullptr;
    std::vector<TrafficCar*> vehicles;
};

/// A ring road with exactly `count` vehicles spread evenly over both lanes (every fourth a
/// truck), and a spawner in the middle that keeps them all and adds none.
inline TrafficRing MakeTrafficRing(int count, float radius = 400.f) {
    TrafficRing out;
    out.road = &MakeRingRoad(radius);
    GameObject& spawnerObject = NewObject("TrafficSpawner");
    out.spawner = &spawnerObject.AddComponent<TrafficSpawner>();
    out.spawner->maxCars = count;
    out.spawner->minSpawnDistance = 0;
    out.spawner->spawnRadius = radius * 1.1f;
    out.spawner->despawnRadius = radius * 2.f;
    TrafficSystem& traffic = TrafficSystem::Get();
    const float length = out.road->spline()->Length();
    const int perLane = (count + 1) / 2;
    for (int i = 0; i < count; ++i) {
        const int dir = i % 2 == 0 ? 1 : -1;
        const float at = length * static_cast<float>(i / 2) / static_cast<float>(perLane) +
                         (dir > 0 ? 0.f : 7.f);
        const auto kind = i % 4 == 3 ? TrafficVehicleKind::Truck : TrafficVehicleKind::Other;
        if (TrafficCar* car = traffic.SpawnAt(*out.road, dir, 0, at, kind))
            out.vehicles.push_back(car);
    }
    return out;
}

}  // namespace fw::platform::test
