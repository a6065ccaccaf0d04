#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/scene_paths.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/driving_fixture.h"
#include "vehicle/mobile_buttons.h"

namespace fw::test {
namespace {

using platform::Color;

constexpr Color kOn = Color::FromBytes(102, 255, 41, 200);
constexpr Color kCancelled = Color::FromBytes(255, 0, 0, 200);
constexpr Color kIdle = Color::FromBytes(255, 255, 255, 200);

class CruiseControlTest : public DrivingTest {
  protected:
    Color icon() { return At<platform::Image>(paths::kControlsCruiseIcon).color; }
    /// Rolls at `kmh` and presses the cruise-control button.
    void EngageAt(float kmh) {
        Roll(kmh, 0.2f);
        Click(paths::kControlsCruise);
    }
};

TEST_F(CruiseControlTest, EngagesOnlyAboveSixty) {
    Launch();
    EngageAt(80);
    EXPECT_TRUE(truck().cruiseControlOn);
    EXPECT_NEAR(buttons().ccSpeed, 80, 0.5f);
    EXPECT_NEAR(controls().ccInput, buttons().ccSpeed / truck().maxSpeed, 1e-3f);
    EXPECT_EQ(icon(), kOn);
    // Held, the truck gets the cruise throttle, not the pedal's (between two checks).
    Roll(80, 0.4f);
    EXPECT_FLOAT_EQ(truck().throttleInput, controls().ccInput);

    Launch();
    EngageAt(55);
    EXPECT_FALSE(truck().cruiseControlOn);
    EXPECT_EQ(icon(), kCancelled);
    Roll(55, 0.6f);
    EXPECT_EQ(icon(), kIdle);
}

TEST_F(CruiseControlTest, PressedAgainItSwitchesOff) {
    Launch();
    EngageAt(80);
    Click(paths::kControlsCruise);
    EXPECT_FALSE(truck().cruiseControlOn);
    EXPECT_EQ(icon(), kCancelled);
}

struct Cancel {
    const char* what;
    bool lowBeams;
    const char* press;  // held control, or null
    float kmh;
    bool cancelled;
};

TEST_F(CruiseControlTest, CancelledByBrakeThrottleOrSlowingDown) {
    const Cancel cases[] = {
        {"brake, low beams off", false, paths::kControlsBrake, 80, true},
        {"brake, low beams on", true, paths::kControlsBrake, 80, false},
        {"retarder, low beams off", false, paths::kControlsRetarder, 80, true},
        {"throttle", true, paths::kControlsGas, 80, true},
        {"below 40", true, nullptr, 35, true},
        {"at 50", false, nullptr, 50, false},
    };
    for (const Cancel& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        if (c.lowBeams) Click(paths::kDashboardHeadlightsButton);
        EngageAt(80);
        ASSERT_TRUE(truck().cruiseControlOn);
        if (c.press) Press(c.press);
        Roll(c.kmh, 0.3f);
        EXPECT_EQ(!truck().cruiseControlOn, c.cancelled);
    }
}

struct Check {
    float kmh;
    int direction;  // how the throttle moves: −1 taken back, 0 kept, 1 opened
};

// Each check moves the throttle by the change of the speed error and by the error held since
// the one before, so a truck too fast is throttled back however far above it is.
TEST_F(CruiseControlTest, TheChecksMoveTheThrottleTowardsTheSetSpeed) {
    const Check checks[] = {{81, -1}, {91, -1}, {79, 1}, {70, 1}, {80, 0}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.kmh);
        Launch();
        EngageAt(80);
        ASSERT_TRUE(truck().cruiseControlOn);
        const float target = buttons().ccSpeed;
        const float before = controls().ccInput;
        Roll(target + (c.kmh - 80), 1.0f);
        ASSERT_TRUE(truck().cruiseControlOn);
        const float change = controls().ccInput - before;
        if (c.direction == 0) {
            EXPECT_NEAR(change, 0, 1e-4f);
            continue;
        }
        EXPECT_EQ(change > 0 ? 1 : -1, c.direction) << change;
        // A second of a steady error: the step of the error and four checks of holding it.
        const float error = std::abs(c.kmh - 80);
        const float held = buttons().ccIntegralGain * error * 4 * buttons().ccCheckWait;
        const float room = c.direction > 0 ? 1 - before : before;
        const float expected = std::min(buttons().ccGain * error + held, room);
        EXPECT_NEAR(std::abs(change), expected, 0.02f);
        EXPECT_GE(controls().ccInput, 0);
        EXPECT_LE(controls().ccInput, 1);
    }
}

// Engaged again within the half second of a cancellation's red flash: it stays on, green, with
// one check running.
TEST_F(CruiseControlTest, ReengagingDuringTheRedFlashStaysOn) {
    Launch();
    EngageAt(80);
    Click(paths::kControlsCruise);
    Click(paths::kControlsCruise);
    ASSERT_TRUE(truck().cruiseControlOn);
    const float before = controls().ccInput;
    const float target = buttons().ccSpeed;
    Roll(target + 1, 1);
    EXPECT_TRUE(truck().cruiseControlOn);
    EXPECT_EQ(icon(), kOn);
    const float drop = before - controls().ccInput;
    EXPECT_GT(drop, buttons().ccGain * 0.9f);
    EXPECT_LT(drop, buttons().ccGain * 1.5f) << "one check at a time";
}

// (The truck's controller itself takes a top speed that is not positive as 100 on its next step.)
TEST_F(CruiseControlTest, ATruckWithoutTopSpeedDoesNotEngage) {
    Launch();
    Roll(80, 0.2f);
    truck().maxSpeed = 0;
    buttons().OnClick("CC");
    EXPECT_FALSE(truck().cruiseControlOn);
    EXPECT_TRUE(std::isfinite(controls().ccInput));
    EXPECT_EQ(LoggedWith({"cruise control", "top speed"}), 1);
}

}  // namespace
}  // namespace fw::test
