// Overtaking: a car held up by something slower moves over when the way is clear, signalling
// first, and waits behind when it is not; nothing ever touches anything else on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine_fixture.h"
#include "platform/physics/collider.h"
#include "platform/traffic/traffic.h"
#include "platform/traffic_scene.h"

namespace fw::platform {
namespace {

/// A vehicle's outline on the ground: centre, heading and half sizes.
struct Outline {
    Vec3 centre, forward;
    float halfWidth, halfLength;
};

/// The outlines of a vehicle: its body, and a truck's trailer.
std::vector<Outline> OutlinesOf(const TrafficCar& car) {
    std::vector<Outline> out;
    const Transform& t = car.transform();
    out.push_back({t.position(), t.forward(), car.width / 2, car.bodyLength / 2});
    if (GameObject* trailer = car.trailer()) {
        const Transform& tt = trailer->transform();
        // Its body runs from 1.2 m ahead of the kingpin to 12.4 m behind it.
        out.push_back({tt.position() - tt.forward() * 5.6f, tt.forward(), 1.25f, 6.8f});
    }
    return out;
}

/// Whether two outlines overlap, by separating axes.
bool Overlap(const Outline& a, const Outline& b) {
    const auto axes = [](const Outline& o) {
        const Vec3 f = glm::normalize(Vec3(o.forward.x, 0, o.forward.z));
        return std::array<Vec3, 2>{f, Vec3(f.z, 0, -f.x)};
    };
    const auto reach = [&](const Outline& o, const Vec3& axis) {
        const auto [f, r] = axes(o);
        return std::fabs(glm::dot(f, axis)) * o.halfLength +
               std::fabs(glm::dot(r, axis)) * o.halfWidth;
    };
    const Vec3 d(b.centre.x - a.centre.x, 0, b.centre.z - a.centre.z);
    for (const Outline* o : {&a, &b})
        for (const Vec3& axis : axes(*o))
            if (std::fabs(glm::dot(d, axis)) > reach(a, axis) + reach(b, axis)) return false;
    return true;
}

struct Case {
    const char* name;
    int lanesForward;
    bool passOnOncoming;
    /// What holds the car up: a traffic truck, or the player's truck standing in the lane.
    bool playerAhead;
    /// A stream of traffic on the lane it would overtake on.
    bool streamAlongside;
    bool overtakes;
};

/// Whether one of the car's lamps ("Lights/<name>") is lit.
bool Lamp(const TrafficCar& car, const std::string& name) {
    const Transform* t = car.transform().Find("Lights/" + name);
    return t && t->gameObject().activeSelf();
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class OvertakingTest : public test::EngineTest, public testing::WithParamInterface<Case> {
  protected:
    OvertakingTest() { InstallTraffic(engine); }
    TrafficSystem& traffic() { return TrafficSystem::Get(); }
};

TEST_P(OvertakingTest, PassesWhenClearAndWaitsWhenNot) {
    const Case& c = GetParam();
    TrafficRoad& road = test::MakeTrafficRoad({{0, 0, 0}, {6000, 0, 0}}, "Road", c.lanesForward, 1);
    road.speedLimitKmh = 130;
    road.passOnOncoming = c.passOnOncoming;
    const int lane = c.lanesForward - 1;  // the right-hand lane
    // Driving east, the lanes of its way lie south of the centre line.
    const float laneZ = -(static_cast<float>(lane) + 0.5f) * road.laneWidth;
    // The car starts well along the road, so that a stream beside it runs behind it as well as
    // ahead of it for the whole test.
    const float start = 1500;
    std::vector<Outline> player;
    TrafficCar* slow = nullptr;
    float slowAt = 0;
    if (c.playerAhead) {
        GameObject& p = NewObject("PlayerTraffic");
        p.SetTag("PlayerTraffic");
        slowAt = start + 450;
        p.transform().SetPositionAndRotation({slowAt, 1.75f, laneZ}, Euler(0, 90, 0));
        p.AddComponent<BoxCollider>().SetSize({2.5f, 3.5f, 7.f});
        player.push_back({p.transform().position(), p.transform().forward(), 1.25f, 3.5f});
    } else {
        slow = traffic().SpawnAt(road, 1, lane, start + 170, TrafficVehicleKind::Truck);
        ASSERT_NE(slow, nullptr);
    }
    TrafficCar* car = traffic().SpawnAt(road, 1, lane, start);
    ASSERT_NE(car, nullptr);
    std::vector<TrafficCar*> all{car};
    if (slow) all.push_back(slow);
    if (c.streamAlongside) {
        // Oncoming traffic every 150 m, or cars every 50 m on the lane to the left.
        const float spacing = c.lanesForward > 1 ? 50.f : 150.f;
        for (float at = 60; at < 5800; at += spacing) {
            TrafficCar* other = c.lanesForward > 1 ? traffic().SpawnAt(road, 1, 0, at)
                                                   : traffic().SpawnAt(road, -1, 0, at);
            ASSERT_NE(other, nullptr);
            all.push_back(other);
        }
    }

    float signalledBeforeMoving = 0, widest = 0;
    bool moved = false, blinked = false;
    for (int frame = 0; frame < 60 * 45; ++frame) {
        engine.Step(test::kFrame);
        if (!moved && car->signal() < 0 && std::fabs(car->lateral()) < 0.05f)
            signalledBeforeMoving += test::kFrame;
        if (std::fabs(car->lateral()) > 0.3f) moved = true;
        blinked = blinked || Lamp(*car, "IndicatorLeft");
        widest = std::max(widest, std::fabs(car->lateral()));
        std::vector<std::vector<Outline>> outlines;
        for (TrafficCar* v : all) outlines.push_back(OutlinesOf(*v));
        outlines.push_back(player);
        for (std::size_t i = 0; i < outlines.size(); ++i)
            for (std::size_t j = i + 1; j < outlines.size(); ++j)
                for (const Outline& a : outlines[i])
                    for (const Outline& b : outlines[j])
                        ASSERT_FALSE(Overlap(a, b)) << "vehicles " << i << " and " << j
                                                    << " touch at " << frame / 60.f << " s";
    }
    if (slow) slowAt = slow->progress();
    if (c.overtakes) {
        EXPECT_GE(traffic().overtakes(), 1);
        EXPECT_GT(car->progress(), slowAt + 30.f) << "it got past";
        EXPECT_GE(signalledBeforeMoving, 1.f) << "it signalled before it moved over";
        EXPECT_TRUE(blinked) << "its left indicator blinked";
        EXPECT_FALSE(Lamp(*car, "IndicatorLeft") || Lamp(*car, "IndicatorRight"));
        EXPECT_GT(widest, road.laneWidth * 0.9f) << "it went right out into the other lane";
        // Back in its own lane, at its own speed.
        EXPECT_EQ(car->laneIndex(), lane);
        EXPECT_FALSE(car->isPassing());
        EXPECT_LT(std::fabs(car->lateral()), 0.05f);
        EXPECT_GT(car->speed(), car->desiredSpeed() * 0.9f);
    } else {
        EXPECT_LT(widest, 0.05f) << "it stayed in its lane";
        EXPECT_LT(car->progress(), slowAt - 5.f) << "it waits behind";
        EXPECT_EQ(car->laneIndex(), lane);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OvertakingTest,
    testing::Values(
        Case{"SlowerTruckAheadOnTwoLanesIsPassedOnTheLeft", 2, false, false, false, true},
        Case{"LeftLaneBusyWaitsBehindTheTruck", 2, false, false, true, false},
        Case{"SlowerTruckAheadIsPassedOnTheOncomingLane", 1, true, false, false, true},
        Case{"OncomingTrafficWaitsBehindTheTruck", 1, true, false, true, false},
        Case{"NoPassingOnThisRoadWaitsBehindTheTruck", 1, false, false, false, false},
        Case{"PlayerStoppedInTheLaneIsPassed", 1, true, true, false, true},
        Case{"PlayerStoppedWithOncomingTrafficWaitsBehind", 1, true, true, true, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(OvertakingTest, APassGivenUpForSomethingComingTheOtherWayEndsBackInLane) {
    TrafficRoad& road = test::MakeTrafficRoad({{0, 0, 0}, {6000, 0, 0}}, "Road", 1, 1);
    road.speedLimitKmh = 130;
    road.passOnOncoming = true;
    TrafficCar* slow = traffic().SpawnAt(road, 1, 0, 1670, TrafficVehicleKind::Truck);
    TrafficCar* car = traffic().SpawnAt(road, 1, 0, 1500);
    ASSERT_TRUE(slow && car);
    std::vector<TrafficCar*> all{slow, car};
    // Once the car is out on the oncoming lane, a car turns up coming the other way (as one
    // from a side road would, unseen before).
    TrafficCar* oncoming = nullptr;
    float widest = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        engine.Step(test::kFrame);
        widest = std::max(widest, std::fabs(car->lateral()));
        if (!oncoming && car->lateral() < -2.f) {
            const float at = road.spline()->Length() - (car->progress() + 250.f);
            oncoming = traffic().SpawnAt(road, -1, 0, at);
            ASSERT_NE(oncoming, nullptr);
            all.push_back(oncoming);
        }
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                for (const Outline& a : OutlinesOf(*all[i]))
                    for (const Outline& b : OutlinesOf(*all[j]))
                        ASSERT_FALSE(Overlap(a, b)) << "vehicles " << i << " and " << j
                                                    << " touch at " << frame / 60.f << " s";
    }
    ASSERT_NE(oncoming, nullptr) << "the car went out to pass";
    EXPECT_FALSE(car->isPassing());
    EXPECT_LT(std::fabs(car->lateral()), 0.05f);
    EXPECT_EQ(car->laneIndex(), 0);
    // The oncoming car went on by at speed: it never had to stop.
    EXPECT_GT(oncoming->speed(), oncoming->desiredSpeed() * 0.9f);
}

}  // namespace
}  // namespace fw::platform
