/*
 * Presses the touch controls with simulated fingers, tilt and wheel turns and follows the result
 * through MobileButtons to the truck's inputs, lamps and sounds. Pedals and steering ease in and
 * out at fixed rates in physics time, so many checks are a rate multiplied by a number of frames.
 * Other tests switch the steering method, by preference before a launch or by ChangeController
 * while running, and check which controls are shown and that nothing of the old method lingers. A
 * finger's press or lift is seen only from the next frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/scene_paths.h"
#include "platform/audio/audio.h"
#include "platform/base/mathf.h"
#include "platform/core/input.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/driving_fixture.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/steering_wheel.h"

namespace fw::test {
namespace {

using platform::GameObject;

class MobileButtonsTest : public DrivingTest {
  protected:
    // Returns the live shared material, so each call shows the current colour. A test that wants
    // to compare must copy the value out first.
    platform::Material& brakeMaterial() {
        return *At<platform::MeshRenderer>("Truck/Chassis/Lights/Brake/Brake").sharedMaterial();
    }
    // Also false when a parent is inactive, unlike activeSelf, which the layout test uses to check
    // each group by itself.
    bool Shown(std::string_view path) { return Object(path).activeInHierarchy(); }
};

TEST_F(MobileButtonsTest, ReleasedThrottleFallsToZeroInTwoThirdsOfASecond) {
    Launch();
    Press(paths::kControlsGas);
    Seconds(2);
    EXPECT_FLOAT_EQ(controls().gasInput, 1);
    EXPECT_FLOAT_EQ(truck().throttleInput, 1);
    Lift(paths::kControlsGas);
    Frames(1);
    // Each frame takes one physics step (1/60 s) of the release rate 1.5 off the pedal.
    Frames(38);
    // A step takes 1.5 / 60 = 0.025, so a full pedal needs 40 of them. The 39 frames since the
    // lift leave at least 0.025, and two more empty it.
    EXPECT_GT(controls().gasInput, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(controls().gasInput, 0);
    // Further frames must not carry the pedal below zero.
    Frames(10);
    EXPECT_FLOAT_EQ(controls().gasInput, 0);
}

TEST_F(MobileButtonsTest, SteeringButtonsRampAtTheSensitivityRate) {
    Launch();
    Press(paths::kControlsButtonRight);
    // This frame lets the press be seen, so that the following second is all ramp.
    Frames(1);
    Seconds(1);
    // Sensitivity 0: 0.455 a second of physics time.
    EXPECT_NEAR(controls().rightInput, 0.455f, 0.01f);
    EXPECT_NEAR(truck().steerInput, 0.455f, 0.01f);
    // A quarter of a second takes 0.855 * 0.25 = 0.214 off, from 0.455 to about 0.241. One frame
    // is worth about 0.014, so the tolerance allows for some two frames of delay.
    Lift(paths::kControlsButtonRight);
    Frames(1);
    Seconds(0.25f);
    // Back at 0.855 a second.
    EXPECT_NEAR(controls().rightInput, 0.455f - 0.855f * 0.25f, 0.03f);
}

TEST_F(MobileButtonsTest, RetarderGivesExactlyATenthOfBrakeEvenUnderFullBraking) {
    Launch();
    Press(paths::kControlsBrake);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(truck().brakeInput, 1);
    Press(paths::kControlsRetarder);
    Frames(2);
    EXPECT_FLOAT_EQ(truck().brakeInput, 0.1f);
    EXPECT_TRUE(At<platform::AudioSource>("Truck/Sounds/Retarder").isPlaying());
    Lift(paths::kControlsRetarder);
    Frames(2);
    // The brake finger never lifted. The retarder only covered the pedal's amount, so the full 1
    // is back within two frames instead of building up from 0.1.
    EXPECT_FLOAT_EQ(truck().brakeInput, 1);
    EXPECT_FALSE(Shown("Truck/Sounds/Retarder"));
}

TEST_F(MobileButtonsTest, BrakeLightsFollowThePedalWithTheLowBeamsOff) {
    Launch();
    EXPECT_FALSE(Shown("Truck/Chassis/Lights/Brake"));
    Press(paths::kControlsBrake);
    Frames(3);
    EXPECT_TRUE(Shown("Truck/Chassis/Lights/Brake"));
    EXPECT_GT(brakeMaterial().color.r, 0.7f);
    Seconds(1.5f);
    EXPECT_TRUE(controls().isBrakeSetOn);
    Lift(paths::kControlsBrake);
    Seconds(1.5f);
    EXPECT_TRUE(controls().isBrakeSetOff);
    EXPECT_FALSE(Shown("Truck/Chassis/Lights/Brake"));
    EXPECT_LT(brakeMaterial().color.r, 0.8f);
}

TEST_F(MobileButtonsTest, WithLowBeamsOnBrakingOnlyBrightensTheLamps) {
    Launch();
    Click(paths::kDashboardHeadlightsButton);
    ASSERT_TRUE(truck().lowBeamHeadlightsOn);
    ASSERT_TRUE(Shown("Truck/Chassis/Lights/Brake"));
    Roll(80, 0.1f);
    buttons().OnClick("CC");
    ASSERT_TRUE(truck().cruiseControlOn);
    // The low beams already light the brake lamps, so only their colour can tell braking apart.
    // The value is copied before the press because the material itself changes.
    const float dim = brakeMaterial().color.r;
    Press(paths::kControlsBrake);
    Frames(10);
    EXPECT_TRUE(truck().cruiseControlOn);
    EXPECT_TRUE(Shown("Truck/Chassis/Lights/Brake"));
    EXPECT_GT(brakeMaterial().color.r, dim);
    Lift(paths::kControlsBrake);
    Seconds(1.5f);
    EXPECT_TRUE(Shown("Truck/Chassis/Lights/Brake"));
}

// What one steering method must leave behind: the group that is shown, the horn in use, and
// whether the settings steer by tilt or by wheel.
struct Layout {
    int method;
    const char* shownGroup;
    const char* horn;
    bool tilt, wheel;
};

TEST_F(MobileButtonsTest, EachSteeringMethodShowsItsControls) {
    const Layout layouts[] = {
        {0, paths::kControlsButton, paths::kControlsButtonHorn, false, false},
        {1, paths::kControlsAccelerometer, "UI/Controls/Accelerometer/Horn", true, false},
        {2, paths::kControlsWheelSet, "UI/Controls/SteeeringWheel/Horn", false, true},
    };
    Launch();
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.method);
        // The methods are switched in one running scene, so each pass also checks that the
        // previous method's group, horn and flags are gone.
        controls().ChangeController(l.method);
        EXPECT_EQ(Prefs::Controller(), l.method);
        for (const char* group :
             {paths::kControlsButton, paths::kControlsAccelerometer, paths::kControlsWheelSet})
            EXPECT_EQ(Object(group).activeSelf(), std::string_view(group) == l.shownGroup) << group;
        EXPECT_EQ(controls().hornButton.get(), &At<platform::HoldButton>(l.horn));
        EXPECT_EQ(buttons().leftIndicatorButton.get(),
                  &At<platform::Image>(std::string(l.shownGroup) + "/SignalLeft"));
        EXPECT_EQ(platform::VehicleSettings::Get().steerByTilt, l.tilt);
        EXPECT_EQ(platform::VehicleSettings::Get().steerByWheel, l.wheel);
        // The button is narrower under tilt. As tilt comes second, the last pass also proves that
        // the width goes back from 148 to 160.
        const auto& down = At<platform::RectTransform>(paths::kControlsManualGearDown);
        EXPECT_EQ(down.sizeDelta.x, l.tilt ? 148 : 160);
    }
}

TEST_F(MobileButtonsTest, TiltMovesTheBrakeToTheLeftMirroredAndBack) {
    Launch();
    const platform::Vec2 brakeAt = platform::ScreenCenterOf(Object(paths::kControlsBrake));
    const platform::Vec2 retarderAt = platform::ScreenCenterOf(Object(paths::kControlsRetarder));
    controls().ChangeController(1);
    const platform::Vec2 leftAt = platform::ScreenCenterOf(Object(paths::kControlsButtonLeft));
    EXPECT_NEAR(platform::ScreenCenterOf(Object(paths::kControlsBrake)).x, leftAt.x, 0.01f);
    EXPECT_NEAR(platform::ScreenCenterOf(Object(paths::kControlsBrake)).y, leftAt.y, 0.01f);
    EXPECT_EQ(Object("UI/Controls/Brake/Icon").transform().localScale().x, -1);
    EXPECT_EQ(Object("UI/Controls/Retarder/Icon").transform().localScale().x, -1);
    EXPECT_NEAR(At<platform::RectTransform>(paths::kControlsRetarder).anchoredPosition.x,
                At<platform::RectTransform>(paths::kControlsBrake).anchoredPosition.x - 17.7f,
                1e-3f);
    // Going back must restore the exact positions, with no tolerance, or repeated switching could
    // let the pedals drift.
    controls().ChangeController(0);
    EXPECT_EQ(platform::ScreenCenterOf(Object(paths::kControlsBrake)), brakeAt);
    EXPECT_EQ(platform::ScreenCenterOf(Object(paths::kControlsRetarder)), retarderAt);
    EXPECT_EQ(Object("UI/Controls/Brake/Icon").transform().localScale().x, 1);
}

// A steering button still easing back when the method changes must not pull for good.
TEST_F(MobileButtonsTest, ChangingMethodDropsAStaleSteeringButton) {
    Launch();
    Press(paths::kControlsButtonLeft);
    Seconds(1);
    Lift(paths::kControlsButtonLeft);
    Frames(2);
    // Makes sure there is something left to drop: one second builds about 0.455 and two frames of
    // easing take off less than 0.03. If it were already 0, the checks below would prove nothing.
    ASSERT_GT(controls().leftInput, 0.2f);
    controls().ChangeController(1);
    Frames(30);
    EXPECT_EQ(controls().leftInput, 0);
    EXPECT_FLOAT_EQ(truck().steerInput, 0);
}

TEST_F(MobileButtonsTest, TiltBelowTheDeadZoneEasesBackToStraight) {
    Prefs::SetController(1);
    Launch();
    engine().input().SetAcceleration({0.3f, 0, 0});
    Seconds(1);
    EXPECT_GT(controls().gyroInput, 0.95f);
    EXPECT_GT(truck().steerInput, 0.95f);
    // A slight tilt the other way, inside the dead zone. The steering must neither stay at its old
    // lock nor settle a little to the left, but return to zero.
    engine().input().SetAcceleration({-0.019f, 0, 0});
    Seconds(2);
    EXPECT_NEAR(controls().gyroInput, 0, 1e-3f);
}

// However high the stored sensitivity, the wheel keeps some travel and full lock stays 1.
TEST_F(MobileButtonsTest, WheelSteersWithinFullLockAtAnySensitivity) {
    for (float sensitivity : {0.f, 5.f, 1e9f}) {
        SCOPED_TRACE(sensitivity);
        Prefs::SetSensitivity(sensitivity);
        Prefs::SetController(2);
        Launch();
        const SteeringWheel& wheel = At<SteeringWheel>(paths::kControlsSteeringWheel);
        EXPECT_GT(wheel.maximumAngle, 0);
        // A finger on the rim goes half way round, clockwise: a right turn past full lock.
        const platform::Vec2 c = platform::ScreenCenterOf(wheel.gameObject());
        platform::Input& in = engine().input();
        in.TouchDown(7, c + platform::Vec2(0, 50));
        Frames(1);
        // The angle runs from 80 degrees down to -90, from near the top of the rim over its right
        // side to the bottom. Small steps make the direction clear; a half turn in one jump could
        // be read either way.
        for (int deg = 10; deg <= 180; deg += 10) {
            const float a = glm::radians(90.f - static_cast<float>(deg));
            in.TouchMove(7, c + 50.f * platform::Vec2(std::cos(a), std::sin(a)));
            Frames(1);
        }
        Frames(1);
        EXPECT_GT(controls().steeringWheelInput, 0.5f);
        EXPECT_LE(controls().steeringWheelInput, 1.f);
        // An extreme sensitivity must not shrink the wheel's travel to nothing, where dividing by
        // it would give an infinite or undefined steering value.
        EXPECT_TRUE(std::isfinite(truck().steerInput));
        in.TouchUp(7);
        Seconds(2);
        EXPECT_FLOAT_EQ(controls().steeringWheelInput, 0);
    }
}

TEST_F(MobileButtonsTest, AirBrakeHissesOnTheFirstThrottleAfterEachBrake) {
    Launch();
    auto& hiss = At<platform::AudioSource>("Truck/Sounds/AirBrake");
    const auto pressGas = [&] {
        Press(paths::kControlsGas);
        Frames(2);
        // Read while the finger is still down, since the lambda reports the hiss of this press and
        // not what is left after the lift.
        const bool hissed = hiss.isPlaying();
        Lift(paths::kControlsGas);
        Frames(2);
        return hissed;
    };
    // The first press after a launch counts as one after braking. The second has no brake before
    // it and stays silent until the brake is clicked again.
    EXPECT_TRUE(pressGas());
    EXPECT_FALSE(pressGas());
    Click(paths::kControlsBrake);
    EXPECT_TRUE(pressGas());
}

TEST_F(MobileButtonsTest, NoHissToPickFromIsSkippedNotPickedFromNothing) {
    Launch();
    controls().airBrakes.clear();
    At<platform::AudioSource>("Truck/Sounds/AirBrake").SetClip(nullptr);
    // Each round ends with a brake click, so the second press is due a hiss as well. The single
    // warning expected below shows that the missing sound is reported once and not on each press.
    for (int i = 0; i < 2; ++i) {
        Press(paths::kControlsGas);
        Frames(2);
        Lift(paths::kControlsGas);
        Click(paths::kControlsBrake);
    }
    EXPECT_EQ(LoggedWith({"no air-brake sound"}), 1);
}

TEST_F(MobileButtonsTest, HornSoundsWhileHeld) {
    Launch();
    Press(paths::kControlsButtonHorn);
    Frames(2);
    EXPECT_TRUE(At<platform::AudioSource>("Truck/Sounds/Horn").isPlaying());
    Lift(paths::kControlsButtonHorn);
    Frames(2);
    EXPECT_FALSE(Shown("Truck/Sounds/Horn"));
}

TEST_F(MobileButtonsTest, WithoutTouchControlsItHidesThemAndStepsAside) {
    Launch();
    platform::VehicleSettings::Get().controllerKind = platform::ControllerKind::Keyboard;
    // The new kind takes effect only with this call. The component then disables itself, so it no
    // longer writes the truck's inputs.
    controls().SetController();
    EXPECT_FALSE(controls().enabled());
    EXPECT_FALSE(truck().semiAutomaticGear);
    for (const char* hidden : {paths::kControlsGas, paths::kControlsBrake, paths::kControlsRetarder,
                               paths::kControlsCruise, paths::kControlsGear})
        EXPECT_FALSE(Object(hidden).activeSelf()) << hidden;
}

TEST_F(MobileButtonsTest, TakesTheSensitivityAndTheMethodAsMessages) {
    Launch();
    EXPECT_TRUE(Object(paths::kControls).SendMessage("SetSensitivity", "0.75"));
    EXPECT_FLOAT_EQ(controls().sensitivity, 0.75f);
    // Text that isn't a number still counts as a handled message, but leaves the last good
    // sensitivity in place.
    EXPECT_TRUE(Object(paths::kControls).SendMessage("SetSensitivity", "loud"));
    EXPECT_FLOAT_EQ(controls().sensitivity, 0.75f);
    EXPECT_TRUE(Object(paths::kControls).SendMessage("ChangeController", "2"));
    EXPECT_EQ(controls().controllerType, 2);
}

TEST_F(MobileButtonsTest, AnUnknownStoredMethodStartsWithTheButtons) {
    // The methods are 0, 1 and 2. Any other stored number must still give the driver a way to
    // steer, so the launch falls back to 0.
    Prefs::SetController(7);
    Launch();
    EXPECT_EQ(controls().controllerType, 0);
    EXPECT_TRUE(Object(paths::kControlsButton).activeSelf());
}

}  // namespace
}  // namespace fw::test
