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
    // Held, the truck gets the cruise throttle, not the pedal's.
    Roll(80, 0.5f);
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
    float change;  // NaN: reset to kmh ÷ maximum speed
};

TEST_F(CruiseControlTest, EveryThreeSecondsTheThrottleIsNudgedTowardsTheTarget) {
    const float reset = std::nanf("");
    const Check checks[] = {{84, -0.03f}, {91, reset}, {76.5f, reset}, {82, 0}, {78, 0}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.kmh);
        Launch();
        EngageAt(80);
        ASSERT_TRUE(truck().cruiseControlOn);
        const float target = buttons().ccSpeed;
        const float before = controls().ccInput;
        // Up to just past the next check, 3 s after the one at engagement.
        Roll(target + (c.kmh - 80), 3.0f);
        ASSERT_TRUE(truck().cruiseControlOn);
        if (std::isnan(c.change))
            EXPECT_NEAR(controls().ccInput, truck().speed() / truck().maxSpeed, 0.005f);
        else
            EXPECT_NEAR(controls().ccInput, before + c.change, 1e-4f);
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
    Roll(84.5f, 1);
    EXPECT_TRUE(truck().cruiseControlOn);
    EXPECT_EQ(icon(), kOn);
    Roll(84.5f, 2.5f);
    EXPECT_NEAR(controls().ccInput, before - 0.03f, 1e-4f) << "one check every three seconds";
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
