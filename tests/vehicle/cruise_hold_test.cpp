// Cruise control on the real truck in the game's main scene: the truck is left on a motorway, a
// driver on the gamepad starts the engine, drives up to a speed, engages cruise control with the
// right stick's click and from then on only steers along the lane. The speed must stay with the
// set one for a minute, on the level and over a ridge.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "content/world/road_network.h"
#include "platform/base/math.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"

namespace fw {
namespace {

using platform::PadAxis;
using platform::PadButton;
using platform::Vec3;

struct Hold {
    const char* road;
    /// Where along the road the drive starts, as a share of its length.
    float from;
    /// The speed cruise control is set at, km/h, and how far it may stray from it.
    float kmh;
    float tolerance;
};

class CruiseHoldTest : public test::GameSceneTest, public testing::WithParamInterface<Hold> {
  protected:
    /// The truck left in the right-hand lane of `road`, `from` of the way along, facing on.
    void StartOn(const Hold& hold) {
        const RoadNetwork& net = Network();
        for (const RoadGeometry& r : net.roads)
            if (r.Def().name == std::string_view(hold.road)) road_ = &r;
        ASSERT_NE(road_, nullptr) << hold.road;
        s_ = hold.from * road_->length;
        const RoadSample at = road_->At(s_);
        Prefs::SetFirstRun(false);
        Prefs::SetLastPosition(at.point + RightOf(at.tangent) * kLaneOffset + Vec3(0, 0.3f, 0));
        Prefs::SetLastRotation(platform::LookRotation(at.tangent));
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        truck_ = engine.scene().FindComponent<platform::VehicleController>();
        ASSERT_NE(truck_, nullptr);
        // An empty road: a car ahead in the lane would set the speed, not the cruise control.
        if (platform::GameObject* traffic = engine.scene().Find(paths::kTrafficSpawner))
            traffic->SetActive(false);
        for (const RoadDef& def : WorldRoads())
            if (platform::GameObject* lanes =
                    engine.scene().Find("/Map/" + std::string(def.name) + "/Traffic"))
                lanes->SetActive(false);
        engine.input().SetPadConnected(true);
        // The opening's engine start.
        RunUntil(2);
        Button(PadButton::A);
        RunUntil(6);
        ASSERT_TRUE(truck_->engineRunning);
    }

    void Button(PadButton b) {
        engine.input().SetPadButton(b, true);
        Frame();
        engine.input().SetPadButton(b, false);
        Frame();
    }

    /// One frame, steering towards a point of the lane ahead (the stick's dead zone skipped).
    void Frame() {
        const Vec3 p = truck_->transform().position();
        for (int i = 0; i < 40; ++i) {
            const float ahead = glm::distance(road_->At(s_ + 1).point, p);
            if (ahead >= glm::distance(road_->At(s_).point, p)) break;
            s_ += 1;
        }
        const float look = std::max(20.f, truck_->speed() / 3.6f * 1.2f);
        const RoadSample target = road_->At(s_ + look);
        const Vec3 aim = target.point + RightOf(target.tangent) * kLaneOffset - p;
        const Vec3 forward = truck_->transform().forward();
        const float angle =
            std::atan2(glm::dot(glm::cross(forward, aim), Vec3(0, 1, 0)), glm::dot(forward, aim));
        const float steer = std::clamp(angle * 6.f, -1.f, 1.f);
        const float raw = steer == 0 ? 0 : std::copysign(0.21f + 0.79f * std::abs(steer), steer);
        engine.input().SetPadAxis(PadAxis::LeftX, raw);
        engine.Step(kFrame);
    }
    void Drive(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) Frame();
    }

    const RoadGeometry* road_ = nullptr;
    float s_ = 0;
    platform::VehicleController* truck_ = nullptr;
};

TEST_P(CruiseHoldTest, HoldsTheSetSpeedForAMinute) {
    const Hold& hold = GetParam();
    StartOn(hold);
    engine.input().SetPadAxis(PadAxis::RightTrigger, 1);
    for (int i = 0; i < 60 * 60 && truck_->speed() < hold.kmh; ++i) Frame();
    engine.input().SetPadAxis(PadAxis::RightTrigger, 0);
    ASSERT_GE(truck_->speed(), hold.kmh);
    Button(PadButton::RightStick);
    ASSERT_TRUE(truck_->cruiseControlOn);
    const float set = engine.scene().FindComponent<DashboardButtons>()->ccSpeed;
    float worst = 0, low = 1e9f, high = 0;
    float bottom = 1e9f, top = -1e9f;
    int crossings = 0, side = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        Frame();
        const float v = truck_->speed();
        const float y = truck_->transform().position().y;
        bottom = std::min(bottom, y);
        top = std::max(top, y);
        // Crossings of the set speed, counted past half a km/h either side.
        const int now = v > set + 0.5f ? 1 : v < set - 0.5f ? -1 : side;
        if (side != 0 && now != side) ++crossings;
        side = now;
        worst = std::max(worst, std::abs(v - set));
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_TRUE(truck_->cruiseControlOn);
    std::printf("%s %.1f: worst %.2f (%.1f … %.1f) climb %.1f m, %d crossings\n", hold.road, set,
                worst, low, high, top - bottom, crossings);
    EXPECT_LE(worst, hold.tolerance);
    EXPECT_LE(crossings, 2) << "the speed settles instead of swinging about the set one";
}

INSTANTIATE_TEST_SUITE_P(LevelAndRidge, CruiseHoldTest,
                         testing::Values(Hold{"A2", 0.3f, 61, 3}, Hold{"A2", 0.3f, 80, 3},
                                         Hold{"A2", 0.3f, 95, 3}, Hold{"A7", 0.45f, 80, 6},
                                         Hold{"E45", 0.3f, 85, 6}, Hold{"E55", 0.42f, 70, 6}),
                         [](const testing::TestParamInfo<Hold>& info) {
                             return fmt::format("{}_at_{}", info.param.road,
                                                static_cast<int>(info.param.kmh));
                         });

}  // namespace
}  // namespace fw
