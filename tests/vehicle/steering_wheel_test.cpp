// The on-screen steering wheel: its full lock from the sensitivity setting, turning it by dragging
// around its centre, and its return to the centre.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "catalogue/scene_paths.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "scene/main_scene_fixture.h"
#include "vehicle/steering_wheel.h"

namespace fw::test {
namespace {

using platform::Vec2;

class SteeringWheelTest : public MainSceneTest {
  protected:
    SteeringWheel& Wheel() {
        return *engine()
                    .scene()
                    .Require(paths::kControlsSteeringWheel)
                    .GetComponent<SteeringWheel>();
    }
    Vec2 Centre() { return platform::ScreenCenterOf(Wheel().gameObject()); }
};

TEST_F(SteeringWheelTest, TheSensitivitySetsTheFullLock) {
    Launch();
    Frames(1);
    const struct {
        float sensitivity, lock;
    } cases[] = {{0, 200},
                 {0.5f, 100},
                 {-0.5f, 350},
                 {0.95f, 20},
                 {std::numeric_limits<float>::quiet_NaN(), 200}};
    for (const auto& c : cases) {
        Prefs::SetSensitivity(c.sensitivity);
        Wheel().SetChanges();
        EXPECT_FLOAT_EQ(Wheel().maximumAngle, c.lock) << c.sensitivity;
    }
    Prefs::SetResolution(2);
    Wheel().SetChanges();
    EXPECT_FLOAT_EQ(Wheel().screenScale, 2);
}

TEST_F(SteeringWheelTest, DraggingClockwiseTurnsRightAndLettingGoReturnsToTheCentre) {
    Launch();
    Frames(200);  // the black panel of the fade-in is gone
    platform::Input& input = engine().input();
    const Vec2 centre = Centre();
    input.TouchDown(3, centre + Vec2(100, 0));
    Frames(1);
    input.TouchMove(3, centre + Vec2(0, -100));
    Frames(1);
    EXPECT_NEAR(Wheel().angle(), 90, 0.01f);
    EXPECT_NEAR(Wheel().transform().localEulerAngles().z, 270, 0.01f);
    // Round past the full lock: the wheel stops there.
    input.TouchMove(3, centre + Vec2(-100, 0));
    Frames(1);
    input.TouchMove(3, centre + Vec2(0, 100));
    Frames(1);
    EXPECT_FLOAT_EQ(Wheel().angle(), Wheel().maximumAngle);
    input.TouchUp(3);
    Frames(1);
    EXPECT_FALSE(Wheel().held());
    Frames(30);
    EXPECT_FLOAT_EQ(Wheel().angle(), 0);
}

}  // namespace
}  // namespace fw::test
