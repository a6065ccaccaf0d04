// The menu road: pieces that pass their layer's limit come round to the front, a car overtakes
// now and then and waits again once past, and a road without cars goes on without one.

#include <gtest/gtest.h>

#include <string>

#include "content/game_scene_fixture.h"
#include "frontend/move_road.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace fw {
namespace {

using platform::GameObject;
using platform::Vec3;

// Builds a small road scene in code, runs frames and compares local positions with distances
// worked out from speed and time. Build() registers and loads the scene, whose builder leaves the
// component in road_; the tests then place pieces or wait for a car through its public fields. Car
// templates start inactive, and the tests follow the entries of trafficSpawned instead.
class MoveRoadTest : public test::GameSceneTest {
  protected:
    // A road of one piece per layer and `cars` car templates.
    MoveRoad& Build(int cars) {
        // The builder runs when the scene is loaded, so road_ is set only after LoadSceneNow.
        platform::SceneManager::Register("MoveRoadTest", [this, cars] {
            GameObject& holder = platform::NewObject("Road");
            platform::NewObject("Traffic", &holder.transform());
            auto& road = holder.AddComponent<MoveRoad>();
            road.roadSpeed = 6;
            road.mountainSpeed = 6;
            road.treeSpeed = 6;
            road.roads.emplace_back(&platform::NewObject("Road1", &holder.transform()));
            road.mountains.emplace_back(&platform::NewObject("Mountain1", &holder.transform()));
            road.trees.emplace_back(&platform::NewObject("Tree1", &holder.transform()));
            for (int i = 0; i < cars; ++i) {
                GameObject& car = platform::NewObject("Car" + std::to_string(i));
                platform::NewObject("FL",
                                    &platform::NewObject("Wheels", &car.transform()).transform());
                car.SetActive(false);
                road.traffic.emplace_back(&car);
            }
            road_ = &road;
        });
        EXPECT_TRUE(engine.scenes().LoadSceneNow("MoveRoadTest"));
        return *road_.get();
    }
    static Vec3 Local(const platform::Ref<GameObject>& o) {
        return o.get()->transform().localPosition();
    }

    platform::Ref<MoveRoad> road_;
};

TEST_F(MoveRoadTest, APiecePastItsLimitComesRoundToTheFrontAndMovesOn) {
    MoveRoad& road = Build(0);
    road.roads[0]->transform().SetLocalPosition({0, 0, -166.5f});
    road.mountains[0]->transform().SetLocalPosition({0, 0, -1799});
    road.trees[0]->transform().SetLocalPosition({0, 0, -380});
    Frames(1);
    const float step = 6 * kFrame;
    // The piece is put at the front and still moves in the same frame, so it ends one step short
    // of 83.
    EXPECT_NEAR(Local(road.roads[0]).z, 83 - step, 1e-4f);
    EXPECT_EQ(Local(road.roads[0]).x, 0);
    // Near 1800 neighbouring floats lie about 0.00012 apart, so the tolerance is wider here than
    // for the other layers.
    EXPECT_NEAR(Local(road.mountains[0]).z, -1799 - step, 1e-3f) << "not yet at its limit";
    EXPECT_NEAR(Local(road.trees[0]).z, 380 - step, 1e-4f);
}

TEST_F(MoveRoadTest, ACarOvertakesNowAndThenAndWaitsAgainOncePast) {
    MoveRoad& road = Build(2);
    Frames(1);
    ASSERT_EQ(road.trafficSpawned.size(), 2u);
    for (const auto& car : road.trafficSpawned) {
        EXPECT_FALSE(car->activeSelf());
        EXPECT_EQ(car->transform().parent()->gameObject().name(), "Traffic");
        EXPECT_EQ(Local(car), MoveRoad::kTrafficStart);
    }
    int frames = 0;
    // The start is random, so the wait has a bound. Going one frame at a time ends the loop just
    // as the car sets off, which the timing below relies on.
    while (!road.isTrafficRunning && frames < 60000) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(road.isTrafficRunning) << "one chance in a thousand a step";
    GameObject* car = road.selectedTraffic.get();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->activeSelf());

    // From z -60 to z 20 at 15 a second: about 5.3 s, then it waits hidden at the start.
    Seconds(5.2f);
    EXPECT_TRUE(road.isTrafficRunning);
    // After 5.2 s the car has covered 78 of its 80 units; these 0.4 s bring it to 84, past the
    // end.
    Seconds(0.4f);
    EXPECT_FALSE(road.isTrafficRunning);
    EXPECT_FALSE(car->activeSelf());
    // Once back at the start the car still gets one step of 15 * kFrame.
    EXPECT_NEAR(Local(road.selectedTraffic).z, MoveRoad::kTrafficStart.z + 15 * kFrame, 1e-3f);
}

TEST_F(MoveRoadTest, ARoadWithoutCarsScrollsOnWithoutOne) {
    MoveRoad& road = Build(0);
    road.roads[0]->transform().SetLocalPosition({0, 0, 80});
    Seconds(30);
    EXPECT_FALSE(road.isTrafficRunning);
    // 180 units from 80 end at -100, before the piece would come round; the tolerance takes up
    // rounding summed over 30 s.
    EXPECT_NEAR(Local(road.roads[0]).z, 80 - 6 * 30, 0.1f);
    int said = 0;
    for (const std::string& w : warnings) said += w.find("no traffic cars") != std::string::npos;
    EXPECT_LE(said, 1) << "said once, not every step";
}

}  // namespace
}  // namespace fw
