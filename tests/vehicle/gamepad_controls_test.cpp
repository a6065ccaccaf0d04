/*
 * Sets raw button, trigger and stick states on a simulated pad and checks what reaches the touch
 * controls, the dashboard and the truck. The fixture launches the driving scene, adds
 * GamepadControls to the controls object and plugs the pad in. Each test then changes the input,
 * runs frames and reads the hold buttons, the dashboard state or the truck's inputs. A state stays
 * set until the test changes it, and it has an effect only once a frame has run.
 */
#include <gtest/gtest.h>

#include "catalogue/scene_paths.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/driving_fixture.h"
#include "vehicle/gamepad_controls.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/steering_wheel.h"

namespace fw::test {
namespace {

using platform::PadAxis;
using platform::PadButton;

class GamepadControlsTest : public DrivingTest {
  protected:
    // The pad is plugged in after the component is added, and the one frame lets the component
    // meet a connected pad before a test moves anything.
    void LaunchWithPad(DrivingScene scene = {}) {
        Launch(scene);
        Object(paths::kControls).AddComponent<GamepadControls>();
        pad().SetPadConnected(true);
        Frames(1);
    }
    platform::Input& pad() { return engine().input(); }
    void Axis(PadAxis a, float v) { pad().SetPadAxis(a, v); }
    void Hold(PadButton b, bool down) { pad().SetPadButton(b, down); }
    // A frame runs after each half. With both states set before the same frame, the release would
    // overwrite the press before anything could see it.
    void Tap(PadButton b) {
        Hold(b, true);
        Frames(1);
        Hold(b, false);
        Frames(1);
    }
};

// The triggers, B, the right stick pulled back and the left stick's click hold the controls a
// finger would.
TEST_F(GamepadControlsTest, TriggersAndButtonsHoldTheirControls) {
    const struct {
        const char* control;
        PadAxis axis;
        float pulled;
        PadButton button;
    } holds[] = {
        {paths::kControlsGas, PadAxis::RightTrigger, 1, PadButton::Count},
        {paths::kControlsBrake, PadAxis::LeftTrigger, 1, PadButton::Count},
        {paths::kControlsRetarder, PadAxis::RightY, -1, PadButton::Count},
        {paths::kControlsHandbrake, PadAxis::Count, 0, PadButton::B},
        {paths::kControlsButtonHorn, PadAxis::Count, 0, PadButton::LeftStick},
    };
    LaunchWithPad();
    // A row uses either an axis or a button, and Count marks the half it does without. Both
    // setters still run for each row, so the loop relies on the input ignoring Count.
    for (const auto& h : holds) {
        SCOPED_TRACE(h.control);
        auto& control = At<platform::HoldButton>(h.control);
        Axis(h.axis, h.pulled);
        Hold(h.button, true);
        Frames(1);
        EXPECT_TRUE(control.pressing());
        Axis(h.axis, 0);
        Hold(h.button, false);
        Frames(1);
        EXPECT_FALSE(control.pressing());
    }
    Axis(PadAxis::RightTrigger, 1);
    Seconds(1);
    EXPECT_NEAR(truck().throttleInput, 0.75f, 0.02f) << "the pedal eases in as under a finger";
    Axis(PadAxis::RightTrigger, 0);
    // Both are held long enough for the brake alone to reach 1. Exactly 0.1 therefore shows that
    // the retarder's amount replaces the brake's, neither adding to it nor losing to the larger
    // value.
    Axis(PadAxis::LeftTrigger, 1);
    Axis(PadAxis::RightY, -1);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(truck().brakeInput, 0.1f) << "the retarder overrides the brake";
}

TEST_F(GamepadControlsTest, ATriggerHoldsItsPedalPastAThirdAndLetsGoNearItsRest) {
    LaunchWithPad();
    auto& gas = At<platform::HoldButton>(paths::kControlsGas);
    // Raw pulls; the dead zone makes 0.25 read 0.185, 0.4 read 0.35 and 0.2 read 0.13.
    const struct {
        float pull;
        bool held;
    } steps[] = {{0.25f, false}, {0.4f, true}, {0.25f, true}, {0.2f, false}, {0.25f, false}};
    // The steps share one scene, so their order matters. 0.25 reads 0.185, too little to take the
    // pedal; 0.4 reads 0.35 and takes it; back at 0.25 it stays held; 0.2 reads 0.13 and lets go;
    // the last 0.25 is again too little. The gap between the two limits keeps a trembling finger
    // from flickering the pedal.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pull);
        Axis(PadAxis::RightTrigger, s.pull);
        Frames(1);
        EXPECT_EQ(gas.pressing(), s.held);
    }
}

TEST_F(GamepadControlsTest, ButtonsPressTheDashboard) {
    LaunchWithPad();
    Tap(PadButton::DpadUp);
    EXPECT_TRUE(truck().lowBeamHeadlightsOn);
    Tap(PadButton::DpadLeft);
    EXPECT_EQ(buttons().signal, "left");
    Tap(PadButton::DpadRight);
    EXPECT_EQ(buttons().signal, "right");
    Tap(PadButton::Back);
    EXPECT_EQ(buttons().signal, "hazard");
    Tap(PadButton::DpadDown);
    EXPECT_EQ(buttons().wipers, 1);
    // The engine runs from the launch, so the first A stops it and the second starts it again.
    // Starting takes time, hence the two seconds before the check.
    Tap(PadButton::A);
    EXPECT_FALSE(truck().engineRunning);
    Tap(PadButton::A);
    Seconds(2);
    EXPECT_TRUE(truck().engineRunning);
    Roll(80, 0.1f);
    Tap(PadButton::RightStick);
    EXPECT_TRUE(truck().cruiseControlOn);
}

TEST_F(GamepadControlsTest, ShouldersShiftTheLeverOrTheManualGears) {
    LaunchWithPad();
    Tap(PadButton::RightShoulder);
    EXPECT_FALSE(buttons().gearReverse) << "nothing above drive on the lever";
    Tap(PadButton::LeftShoulder);
    EXPECT_TRUE(buttons().gearReverse);
    Tap(PadButton::LeftShoulder);
    EXPECT_TRUE(buttons().gearReverse) << "nothing below reverse";
    Tap(PadButton::RightShoulder);
    EXPECT_FALSE(buttons().gearReverse);
    Seconds(1);

    // From here the manual gear panel is shown in place of the lever, and the same shoulders must
    // move real gears. The checks count from the gear found now, so they don't depend on which one
    // that is.
    truck().automaticGear = false;
    Object(paths::kControlsGear).SetActive(false);
    Object(paths::kControlsManualGear).SetActive(true);
    const int first = truck().currentGear();
    Tap(PadButton::RightShoulder);
    Seconds(1);
    EXPECT_EQ(truck().currentGear(), first + 1);
    Tap(PadButton::LeftShoulder);
    Seconds(1);
    EXPECT_EQ(truck().currentGear(), first);
}

TEST_F(GamepadControlsTest, CouplingButtonWorksOnlyWhenCouplingIsOffered) {
    LaunchWithPad({.trailer = true});
    Seconds(1);
    // The trailer already stands ready, so nothing but the hidden coupling button can stop this
    // press. Showing the button by hand then lets the same press couple.
    Tap(PadButton::X);
    EXPECT_FALSE(Prefs::IsTrailerContacted());
    Object(paths::kControlsConnectTrailer).SetActive(true);
    Tap(PadButton::X);
    EXPECT_TRUE(Prefs::IsTrailerContacted());
}

// The wheel and the tilt take an amount: half the stick is about half the lock. The steering
// buttons are held or not.
TEST_F(GamepadControlsTest, TheLeftStickSteersByTheSteeringMethod) {
    const struct {
        int method;
        float half, full;  // steering after 1.5 s of the stick pushed half (raw 0.6) / fully right
        float tolerance;
    } methods[] = {{2, 0.5f, 1, 0.01f}, {1, 0.35f, 1, 0.05f}, {0, 0.68f, 1, 0.03f}};
    for (const auto& m : methods) {
        SCOPED_TRACE(m.method);
        // The method is stored before the launch because the new engine takes it from the profile.
        Prefs::SetController(m.method);
        LaunchWithPad();
        Axis(PadAxis::LeftX, 0.6f);
        Seconds(1.5f);
        // With method 0 the stick only holds the steering button: 0.455 a second for 1.5 s gives
        // about 0.68 at half push, and the next 1.5 s would pass 1 and is capped there.
        EXPECT_NEAR(truck().steerInput, m.half, m.tolerance);
        Axis(PadAxis::LeftX, 1);
        Seconds(1.5f);
        EXPECT_NEAR(truck().steerInput, m.full, m.tolerance);
        Axis(PadAxis::LeftX, -1);
        Seconds(3);
        EXPECT_LT(truck().steerInput, -0.6f);
        Axis(PadAxis::LeftX, 0);
        Seconds(3);
        EXPECT_NEAR(truck().steerInput, 0, 0.01f);
    }
}

TEST_F(GamepadControlsTest, UnpluggingThePadLetsGoButAKeyStillHolds) {
    LaunchWithPad();
    auto& gas = At<platform::HoldButton>(paths::kControlsGas);
    Axis(PadAxis::RightTrigger, 1);
    pad().SetKey(platform::Key::W, true);
    Frames(1);
    pad().SetPadConnected(false);
    Frames(1);
    EXPECT_TRUE(gas.pressing()) << "the key holds it like a second finger";
    pad().SetKey(platform::Key::W, false);
    Frames(1);
    EXPECT_FALSE(gas.pressing());

    // This time no key is down and the trigger is never set back to 0, so the pedal can only be
    // let go by the unplugging.
    pad().SetPadConnected(true);
    Axis(PadAxis::RightTrigger, 1);
    Frames(1);
    ASSERT_TRUE(gas.pressing());
    pad().SetPadConnected(false);
    Frames(1);
    EXPECT_FALSE(gas.pressing());
}

}  // namespace
}  // namespace fw::test
