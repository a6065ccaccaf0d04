/*
 * Runs the traffic system through small scenes built in code and checks where vehicles end up, how
 * fast they go and how close they come to one another. A test lays roads first, then adds vehicles
 * either through a spawner component or directly with SpawnAt, and steps frames so that the system
 * moves them; 60 frames count as one second. Tests that place vehicles directly know their order
 * in the lane, so they can measure gaps between neighbours. Distances along a road are counted in
 * the vehicle's own direction of travel, and a vehicle's progress marks its front end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/spline.h"
#include "platform/engine_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/traffic/traffic.h"
#include "platform/traffic_scene.h"

namespace fw::platform {
namespace {

class TrafficTest : public test::EngineTest {
  protected:
    // The system is installed before a test body runs, since traffic() and the road builders are
    // used from its first lines.
    TrafficTest() { InstallTraffic(engine); }
    TrafficSystem& traffic() { return TrafficSystem::Get(); }

    // The limits are set right after the component is added and before the caller steps a frame.
    // The reference lets a test go on to change other settings or move the spawner's object.
    TrafficSpawner& Spawner(const Vec3& at, int maxCars, float minDistance, float radius,
                            float despawn) {
        GameObject& o = NewObject("TrafficSpawner");
        o.transform().SetPosition(at);
        auto& s = o.AddComponent<TrafficSpawner>();
        s.maxCars = maxCars;
        s.minSpawnDistance = minDistance;
        s.spawnRadius = radius;
        s.despawnRadius = despawn;
        return s;
    }
    /// A truck-sized obstacle tagged as the player's traffic collider.
    GameObject& PlayerTruck(const Vec3& at, float heading = 0) {
        GameObject& p = NewObject("PlayerTraffic");
        // The tag is how vehicles recognise the player; nothing else links this object to the
        // traffic.
        p.SetTag("PlayerTraffic");
        // The heading is in degrees about the vertical axis: 0 faces +z and 90 faces +x, which is
        // east in these tests.
        p.transform().SetPositionAndRotation(at, Euler(0, heading, 0));
        p.AddComponent<BoxCollider>().SetSize({2.5f, 3.5f, 7.f});
        return p;
    }
    /// Metres from `car`'s root to its lane's centre line, and whether it faces along the lane.
    static void LaneError(const TrafficCar& car, float& sideways, float& facing) {
        // The car must be on a road, because its road, lane and direction are all read here.
        const Spline& s = *car.road()->spline();
        const Vec3 at = car.transform().position();
        const Spline::Nearest n = s.FindNearest(at);
        const Vec3 t = s.TangentAtDistance(n.distance);
        const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), t));
        // The offset is signed, positive to the right of the spline's own direction. On a road
        // running east, right is -z, so with lanes 3.5 m wide a forward car in lane 0 belongs at
        // +1.75 (z = -1.75) and an oncoming one at -1.75 (z = +1.75).
        const float lane = car.direction() * (car.laneIndex() + 0.5f) * car.road()->laneWidth;
        sideways = std::fabs(glm::dot(at - n.point, right) - lane);
        // The tangent is flipped for oncoming cars, so 1 means facing along the lane whichever way
        // the lane runs.
        facing = glm::dot(car.transform().forward(), t * static_cast<float>(car.direction()));
    }
};

TEST_F(TrafficTest, CarsSpawnAroundTheSpawnerOnTheRoad) {
    test::MakeTrafficRoad({{0, 0, 0}, {2000, 0, 0}}, "Highway");
    const Vec3 centre(1000, 0, 0);
    Spawner(centre, 8, 60, 250, 300);
    Frames(10);
    const auto driving = traffic().DrivingVehicles();
    ASSERT_EQ(driving.size(), 8u);
    GameObject* container = Find("/TrafficCarsContainer");
    ASSERT_NE(container, nullptr);
    for (TrafficCar* car : driving) {
        const float d = glm::length(car->transform().position() - centre);
        // The spawner works between 60 and 250 m; the bounds are 10 m wider on both sides because
        // the cars have been driving during the ten frames.
        EXPECT_GE(d, 50.f);
        EXPECT_LE(d, 260.f);
        EXPECT_EQ(car->transform().parent(), &container->transform());
        EXPECT_NE(car->chassis(), nullptr);
        Transform* sensor = car->transform().Find("Player Sensor");
        ASSERT_NE(sensor, nullptr);
        auto* box = sensor->gameObject().GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_EQ(car->gameObject().layer(), layer::Traffic);
        EXPECT_GT(car->speedKmh(), 50.f);
    }
    // The count stays put while nothing leaves.
    Frames(60);
    EXPECT_EQ(traffic().DrivingVehicles().size(), 8u);
}

TEST_F(TrafficTest, ASpawnerFarOutsideTheWorldFindsNoRoadAndDoesNotHang) {
    test::MakeTrafficRoad({{0, 0, 0}, {2000, 0, 0}}, "Highway");
    // The positions cover a large finite value, one whose square overflows a float, an infinity
    // and a NaN. A search that turns such a position into grid cells has to end for each of them.
    const float inf = std::numeric_limits<float>::infinity();
    for (const Vec3& far : {Vec3(1e11f, 0, 1e11f), Vec3(-3e38f, 0, 3e38f), Vec3(inf, 0, 0),
                            Vec3(std::nanf(""), 0, 5)}) {
        SCOPED_TRACE(far.x);
        GameObject& o = Spawner(far, 8, 0, 250, 300).gameObject();
        Frames(3);
        EXPECT_TRUE(traffic().DrivingVehicles().empty());
        // Each spawner goes before the next is tried, so the last check counts only the cars of
        // the final spawner.
        Destroy(&o);
        Frames(1);
    }
    // A spawner whose reach covers the whole grid still finds the road.
    Spawner(Vec3(1000, 0, 0), 4, 0, 3e7f, 3e7f);
    // A reach of 3e7 m takes in the whole 2 km road, so maxCars is what limits the result to four.
    Frames(5);
    EXPECT_EQ(traffic().DrivingVehicles().size(), 4u);
}

TEST_F(TrafficTest, VehiclesKeepTheirLaneThroughBendsAndTrailersFollow) {
    // An S-bend, two lanes each way.
    TrafficRoad* road = &test::MakeTrafficRoad(
        {{0, 0, 0}, {200, 0, 0}, {300, 0, 100}, {300, 0, 250}, {400, 0, 350}, {700, 0, 350}},
        "Bends", 2, 2);
    // No frame has run yet, so the road must be known to the system as soon as it is built.
    ASSERT_EQ(traffic().RoadsNear({0, 0, 0}, 5), std::vector<TrafficRoad*>{road});
    std::vector<TrafficCar*> cars;
    for (int dir : {1, -1})
        for (int lane = 0; lane < 2; ++lane) {
            cars.push_back(traffic().SpawnAt(*road, dir, lane, 30.f, TrafficVehicleKind::Other));
            // Placed 90 m ahead of the car in the same lane, which gives eight vehicles over the
            // four lanes.
            cars.push_back(traffic().SpawnAt(*road, dir, lane, 120.f, TrafficVehicleKind::Truck));
        }
    for (TrafficCar* c : cars) ASSERT_NE(c, nullptr);
    float slowest = 1.f;  // speed over desired speed
    for (int second = 0; second < 20; ++second) {
        Frames(60);
        for (TrafficCar* car : cars) {
            // A vehicle that has stopped driving has no lane to be measured against.
            if (!car->isDriving()) continue;
            // The lowest ratio over all vehicles and samples is kept. Dividing by each one's
            // desired speed puts cars and trucks on the same scale.
            slowest = std::min(slowest, car->speed() / car->desiredSpeed());
            float sideways, facing;
            LaneError(*car, sideways, facing);
            EXPECT_LT(sideways, 0.05f)
                << "lane " << car->laneIndex() << " dir " << car->direction();
            EXPECT_GT(facing, 0.99f);
            if (GameObject* trailer = car->trailer()) {
                // The trailer hangs from the kingpin and trails along the lane behind it.
                const Vec3 pin = car->transform().TransformPoint(
                    {0, 0, car->bodyLength / 2 - car->kingpinFromFront});
                EXPECT_LT(glm::length(trailer->transform().position() - pin), 0.3f);
                // The trailer's origin is at the kingpin, so its axle lies one wheelbase behind
                // that. Checking the axle shows that the trailer's tail tracks the lane, which the
                // hitch position alone would not.
                const Vec3 axle =
                    trailer->transform().TransformPoint({0, 0, -car->trailerWheelbase});
                // The gap is a plain distance without a side, so one expected value serves both
                // directions: half a lane width for lane 0 and one and a half for lane 1.
                const Spline::Nearest n = road->spline()->FindNearest(axle);
                EXPECT_NEAR(n.gap, (car->laneIndex() + 0.5f) * road->laneWidth, 0.1f);
            }
        }
    }
    // They slowed down for the bends.
    EXPECT_LT(slowest, 0.8f);
}

TEST_F(TrafficTest, AQueueBehindAStopNeverOverlaps) {
    // A dead end: the lane stops at the end of the road, so the first car stops there and the
    // others queue up behind it, each at least its standstill gap from the one ahead.
    TrafficRoad& road = test::MakeTrafficRoad({{0, 0, 0}, {600, 0, 0}}, "DeadEnd", 1, 0);
    std::vector<TrafficCar*> cars;
    // The starting points run 300, 265, 230 and so on down to 125, with a truck in third place so
    // that the queue also forms behind a long vehicle.
    for (int i = 0; i < 6; ++i)
        cars.push_back(
            traffic().SpawnAt(road, 1, 0, 300.f - 35.f * static_cast<float>(i),
                              i == 2 ? TrafficVehicleKind::Truck : TrafficVehicleKind::Other));
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        engine.Step(test::kFrame);
        for (std::size_t i = 1; i < cars.size(); ++i) {
            // The rear of the vehicle ahead is its progress less its length. If the leader at 300
            // were 5 m long, its rear would be at 295 and the follower at 265 would have a gap of
            // 30 m.
            const float gap = (cars[i - 1]->progress() - cars[i - 1]->length) - cars[i]->progress();
            closest = std::min(closest, gap);
        }
    }
    // This covers every frame of the approach, while the loop below looks only at the final queue.
    EXPECT_GE(closest, 2.f);
    EXPECT_NEAR(cars[0]->progress(), 600.f - cars[0]->standstillGap, 0.5f);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_LT(cars[i]->speed(), 0.05f) << i;
        if (i == 0) continue;
        const float gap = (cars[i - 1]->progress() - cars[i - 1]->length) - cars[i]->progress();
        EXPECT_GE(gap, 2.f) << i;
        EXPECT_LE(gap, 4.f) << i;
    }
}

TEST_F(TrafficTest, CarsBrakeForThePlayersTruckAndGoOnWhenItLeaves) {
    TrafficRoad& road = test::MakeTrafficRoad({{0, 0, 0}, {1500, 0, 0}}, "Road", 1, 1);
    // The truck stands in the forward lane at x = 700 (driving east, the right-hand lane is south).
    GameObject& truck = PlayerTruck({700, 1.75f, -1.75f}, 90);
    TrafficCar* first = traffic().SpawnAt(road, 1, 0, 300.f);
    TrafficCar* second = traffic().SpawnAt(road, 1, 0, 200.f);
    // Counted from the far end, 100 m is x = 1400. The truck at x = 700 is at 800 m for this car,
    // so a progress above 1000 means it is well past.
    TrafficCar* oncoming = traffic().SpawnAt(road, -1, 0, 100.f);
    ASSERT_TRUE(first && second && oncoming);
    // The player is already found at spawning, before any frame has run.
    EXPECT_EQ(first->player(), &truck);
    Frames(60 * 40);
    EXPECT_LT(first->speed(), 0.05f);
    // The collider is 7 m long and centred on x = 700, so the rear is at 696.5; the car must stop
    // with its front between 690.5 and there.
    const float truckRear = 700.f - 3.5f;
    EXPECT_LT(first->progress(), truckRear);
    EXPECT_GT(first->progress(), truckRear - 6.f);
    EXPECT_LT(second->progress(), first->progress() - first->length);
    // The oncoming lane is not blocked: that car went on past the truck.
    EXPECT_GT(oncoming->progress(), 1000.f);
    // The truck drives off the road: the queue moves again.
    truck.transform().SetPosition({700, 1.75f, -40});
    Frames(60 * 5);
    EXPECT_GT(first->speed(), 5.f);
    EXPECT_GT(first->progress(), truckRear + 10.f);
}

TEST_F(TrafficTest, FarVehiclesGoBackToThePoolAndComeBackNearTheSpawner) {
    test::MakeTrafficRoad({{0, 0, 0}, {6000, 0, 0}}, "Long");
    TrafficSpawner& spawner = Spawner({1000, 0, 0}, 6, 60, 250, 300);
    // Without trucks both batches are of one kind, so the count of copies does not depend on a
    // random mix.
    spawner.truckShare = 0;
    Frames(10);
    const auto before = traffic().DrivingVehicles();
    ASSERT_EQ(before.size(), 6u);
    GameObject& container = Require("/TrafficCarsContainer");
    const std::size_t copies = container.transform().childCount();
    // The old cars are now about 3 km away, far beyond the 300 m despawn radius.
    spawner.transform().SetPosition({4000, 0, 0});  // the truck was rescued far away
    Frames(10);
    const auto after = traffic().DrivingVehicles();
    ASSERT_EQ(after.size(), 6u);
    for (TrafficCar* car : after)
        EXPECT_LT(glm::length(car->transform().position() - Vec3(4000, 0, 0)), 260.f);
    // The old ones were hidden and reused, not left behind or copied anew.
    EXPECT_EQ(container.transform().childCount(), copies);
    // Vehicles() counts the pooled ones as well as those driving, so it must match the container's
    // children.
    EXPECT_EQ(traffic().Vehicles().size(), copies);
    // Hiding a vehicle (as the rescue does to clear a spot) takes it off the road too.
    TrafficCar* hidden = after.front();
    hidden->gameObject().SetActive(false);
    EXPECT_FALSE(hidden->isDriving());
    // The spawner makes up for the hidden car, bringing the number back to maxCars.
    Frames(5);
    EXPECT_EQ(traffic().DrivingVehicles().size(), 6u);
}

TEST_F(TrafficTest, CarsTakeTheNextRoadAtAJunction) {
    // A one-way road splits in two at x = 300; each branch runs on for 2 km.
    TrafficRoad& in = test::MakeTrafficRoad({{0, 0, 0}, {300, 0, 0}}, "In", 1, 0);
    // Both branches start exactly where the first road ends; the shared point is all that joins
    // them here.
    test::MakeTrafficRoad({{300, 0, 0}, {2300, 0, 0}}, "Straight", 1, 0);
    test::MakeTrafficRoad({{300, 0, 0}, {300, 0, -50}, {300, 0, -2000}}, "Right", 1, 0);
    std::vector<TrafficCar*> cars;
    for (int i = 0; i < 6; ++i)
        cars.push_back(traffic().SpawnAt(in, 1, 0, 250.f - 40.f * static_cast<float>(i)));
    Frames(60 * 30);
    int straight = 0, right = 0;
    for (TrafficCar* car : cars) {
        ASSERT_TRUE(car->isDriving());
        ASSERT_NE(car->road(), &in);
        EXPECT_GT(car->speed(), 10.f);
        (car->road()->gameObject().name() == "Straight" ? straight : right)++;
    }
    EXPECT_EQ(straight + right, 6);
    // Six cars must not all choose the same branch, so each has to receive at least one.
    EXPECT_GT(straight, 0);
    EXPECT_GT(right, 0);
}

TEST_F(TrafficTest, MergingTrafficTakesTurnsWithoutOverlapping) {
    // Two one-way roads meet at (400, 0, 0) and carry on as one.
    TrafficRoad& west = test::MakeTrafficRoad({{0, 0, 0}, {400, 0, 0}}, "West", 1, 0);
    TrafficRoad& south =
        test::MakeTrafficRoad({{400, 0, -400}, {400, 0, -100}, {400, 0, 0}}, "South", 1, 0);
    TrafficRoad& on =
        test::MakeTrafficRoad({{400, 0, 0}, {400, 0, 100}, {400, 0, 3000}}, "On", 1, 0);
    std::vector<TrafficCar*> cars;
    // Both roads are 400 m long, so the pairs start 50 and 55 m from the junction and would reach
    // it almost together. That forces the vehicles to give way to each other.
    for (int i = 0; i < 5; ++i) {
        cars.push_back(
            traffic().SpawnAt(west, 1, 0, 350.f - 45.f * static_cast<float>(i),
                              i == 1 ? TrafficVehicleKind::Truck : TrafficVehicleKind::Other));
        cars.push_back(traffic().SpawnAt(south, 1, 0, 345.f - 45.f * static_cast<float>(i)));
    }
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        engine.Step(test::kFrame);
        std::vector<TrafficCar*> merged;
        for (TrafficCar* c : cars)
            if (c->road() == &on) merged.push_back(c);
        // The order after the merge is not known beforehand, so it is rebuilt every frame with the
        // foremost first; neighbours in the list are then neighbours on the road.
        std::sort(merged.begin(), merged.end(),
                  [](auto* a, auto* b) { return a->progress() > b->progress(); });
        for (std::size_t i = 1; i < merged.size(); ++i)
            closest = std::min(
                closest, merged[i - 1]->progress() - merged[i - 1]->length - merged[i]->progress());
    }
    for (TrafficCar* c : cars) EXPECT_EQ(c->road(), &on);
    EXPECT_GE(closest, 2.f);
}

TEST_F(TrafficTest, ARingKeepsItsTrafficAndVehiclesAreEnumerated) {
    test::TrafficRing ring = test::MakeTrafficRing(12);
    ASSERT_EQ(ring.vehicles.size(), 12u);
    Frames(60 * 60);
    EXPECT_EQ(traffic().DrivingVehicles().size(), 12u);
    int trucks = 0;
    for (TrafficCar* car : traffic().Vehicles()) {
        EXPECT_TRUE(car->isDriving());
        EXPECT_GT(car->speedKmh(), 40.f);
        if (car->kind == TrafficVehicleKind::Truck) {
            ++trucks;
            ASSERT_NE(car->trailer(), nullptr);
            EXPECT_NE(car->trailer()->transform().Find("Chassis"), nullptr);
        } else {
            EXPECT_EQ(car->trailer(), nullptr);
        }
    }
    // The ring makes every fourth vehicle a truck, those with index 3, 7 and 11 out of twelve.
    EXPECT_EQ(trucks, 3);
}

TEST_F(TrafficTest, RefreshPlayerFindsTheNewTruck) {
    TrafficRoad& road = test::MakeTrafficRoad({{0, 0, 0}, {1000, 0, 0}});
    GameObject& oldTruck = PlayerTruck({500, 0, 30});
    TrafficCar* car = traffic().SpawnAt(road, 1, 0, 100.f);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->player(), &oldTruck);
    Destroy(&oldTruck);
    // The reference must clear at once, with no frame in between, so that the car never hands out
    // a destroyed object.
    EXPECT_EQ(car->player(), nullptr);
    GameObject& newTruck = PlayerTruck({500, 0, 30});
    car->RefreshPlayer();
    EXPECT_EQ(car->player(), &newTruck);
}

TEST_F(TrafficTest, TheRescueClearsASpotThroughThePlayerSensors) {
    // The sphere query below needs the physics installed, which the fixture does not do by itself.
    InstallPhysics(engine);
    TrafficRoad& road = test::MakeTrafficRoad({{0, 0, 0}, {1000, 0, 0}});
    TrafficCar* near = traffic().SpawnAt(road, 1, 0, 505.f, TrafficVehicleKind::Truck);
    TrafficCar* far = traffic().SpawnAt(road, 1, 0, 800.f);
    ASSERT_TRUE(near && far);
    Frames(1);
    int hidden = 0;
    for (Collider* c :
         Physics()->OverlapSphere(near->transform().position() + Vec3(3, 0, 0), 15.f)) {
        // A vehicle can have other colliders in the sphere; counting only the sensor gives one hit
        // per vehicle. The sensor's parent is the vehicle's root, so switching that off takes the
        // whole vehicle out of the traffic.
        if (c->gameObject().name() != "Player Sensor") continue;
        c->transform().parent()->gameObject().SetActive(false);
        ++hidden;
    }
    // The other car is about 300 m further on, well outside the 15 m sphere.
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(near->isDriving());
    EXPECT_TRUE(far->isDriving());
}

TEST_F(TrafficTest, ASceneReloadStartsTheTrafficAfresh) {
    // The function builds the scene anew on each load, so both loads start with the same road and
    // spawner.
    SceneManager::Register("TrafficTestScene", [] {
        test::MakeTrafficRoad({{0, 0, 0}, {3000, 0, 0}});
        GameObject& o = NewObject("TrafficSpawner");
        o.transform().SetPosition({1500, 0, 0});
        auto& s = o.AddComponent<TrafficSpawner>();
        s.maxCars = 5;
        s.minSpawnDistance = 50;
    });
    ASSERT_TRUE(Scenes().LoadSceneNow("TrafficTestScene"));
    Frames(10);
    ASSERT_EQ(traffic().DrivingVehicles().size(), 5u);
    ASSERT_TRUE(Scenes().LoadSceneNow("TrafficTestScene"));
    // Checked before any frame runs: vehicles of the old scene must be forgotten during the load
    // itself, not at the next update.
    EXPECT_TRUE(traffic().Vehicles().empty());
    Frames(10);
    EXPECT_EQ(traffic().DrivingVehicles().size(), 5u);
    EXPECT_EQ(traffic().Vehicles().size(), 5u);
    // Searching the scene gives the same number as the system's own list, so no vehicle exists
    // that the system does not know of.
    EXPECT_EQ(FindAllComponents<TrafficCar>().size(), 5u);
}

TEST_F(TrafficTest, BadRequestsAreRefusedAndSaidOnce) {
    TrafficRoad& road = test::MakeTrafficRoad({{0, 0, 0}, {1000, 0, 0}}, "Road", 1, 0);
    // The road has no backward lanes and a single forward one, so both the direction here and lane
    // 3 below are refused, each with its own message.
    EXPECT_EQ(traffic().SpawnAt(road, -1, 0, 10.f), nullptr);
    EXPECT_EQ(traffic().SpawnAt(road, 1, 3, 10.f), nullptr);
    EXPECT_EQ(LoggedWith({"no lane"}), 2);
    // A road with a single control point drives nothing, and says so once.
    TrafficRoad& stub = test::MakeTrafficRoad({{5, 0, 5}}, "Stub");
    // Several frames and then a spawn request give the message repeated chances to appear again;
    // it must still be logged a single time.
    Frames(5);
    EXPECT_EQ(traffic().SpawnAt(stub, 1, 0, 0.f), nullptr);
    EXPECT_EQ(LoggedWith({"traffic road", "Stub"}), 1);
}

}  // namespace
}  // namespace fw::platform
