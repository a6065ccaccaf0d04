/*
 * Presses keys on the simulated keyboard and checks that they work the on-screen controls, the
 * dashboard and the truck. Held keys keep a hold button pressed, so the touch controls' own easing
 * and priorities decide what the truck gets, while tapped keys act once, like a click. The last
 * test turns the touch controls off, after which the driving keys must leave the pedals alone and
 * the dashboard keys still work.
 */
#include <gtest/gtest.h>

#include "catalogue/scene_paths.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/driving_fixture.h"
#include "vehicle/keyboard_controls.h"
#include "vehicle/mobile_buttons.h"

namespace fw::test {
namespace {

using platform::Key;

class KeyboardControlsTest : public DrivingTest {
  protected:
    void Hold(Key k) { engine().input().SetKey(k, true); }
    void Let(Key k) { engine().input().SetKey(k, false); }
    // The key stays down for a whole frame, then is up for one, so that the press and the release
    // are both seen and two taps in a row don't merge.
    void Tap(Key k) {
        Hold(k);
        Frames(1);
        Let(k);
        Frames(1);
    }
};

// A held key is a finger on its control: the pedal rules apply as they are.
TEST_F(KeyboardControlsTest, HeldKeysHoldTheirControls) {
    const struct {
        Key key;
        const char* control;
    } holds[] = {{Key::W, paths::kControlsGas},
                 {Key::Up, paths::kControlsGas},
                 {Key::S, paths::kControlsBrake},
                 {Key::Space, paths::kControlsHandbrake},
                 {Key::LeftShift, paths::kControlsRetarder},
                 {Key::H, paths::kControlsButtonHorn}};
    Launch();
    for (const auto& h : holds) {
        SCOPED_TRACE(h.control);
        auto& control = At<platform::HoldButton>(h.control);
        Hold(h.key);
        Frames(1);
        EXPECT_TRUE(control.pressing());
        Let(h.key);
        Frames(1);
        EXPECT_FALSE(control.pressing());
    }
    Hold(Key::W);
    Seconds(1);
    EXPECT_NEAR(truck().throttleInput, 0.75f, 0.02f);
    // The gas key is still down here, and the brake is held for as long as it needs to reach 1 by
    // itself. The retarder's fixed 0.1 must win over both.
    Hold(Key::LeftShift);
    Hold(Key::S);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(truck().brakeInput, 0.1f);
}

TEST_F(KeyboardControlsTest, TappedKeysPressTheirButtons) {
    Launch();
    Tap(Key::L);
    EXPECT_TRUE(truck().lowBeamHeadlightsOn);
    Tap(Key::LeftBracket);
    EXPECT_EQ(buttons().signal, "left");
    Tap(Key::RightBracket);
    EXPECT_EQ(buttons().signal, "right");
    Tap(Key::F);
    EXPECT_EQ(buttons().signal, "hazard");
    Tap(Key::P);
    EXPECT_EQ(buttons().wipers, 1);
    Tap(Key::R);
    EXPECT_TRUE(buttons().gearReverse);
    Tap(Key::E);
    EXPECT_FALSE(truck().engineRunning);
    Tap(Key::E);
    Seconds(2);
    EXPECT_TRUE(truck().engineRunning);
    Roll(80, 0.1f);
    Tap(Key::C);
    EXPECT_TRUE(truck().cruiseControlOn);
}

TEST_F(KeyboardControlsTest, CouplingKeyWorksOnlyWhenCouplingIsOffered) {
    Launch({.trailer = true});
    Seconds(1);
    // The trailer is in reach, but the coupling button is still hidden, so the key must do
    // nothing. A key may not do what a finger couldn't.
    Tap(Key::T);
    EXPECT_FALSE(Prefs::IsTrailerContacted());
    Object(paths::kControlsConnectTrailer).SetActive(true);
    Tap(Key::T);
    EXPECT_TRUE(Prefs::IsTrailerContacted());
}

TEST_F(KeyboardControlsTest, SteeringKeysFollowTheSteeringMethod) {
    for (int method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        Prefs::SetController(method);
        Launch();
        Hold(Key::D);
        // The limits are loose so that one pair fits all three methods. Steering buttons, for
        // example, ramp at 0.455 a second and reach about 0.68 in this time.
        Seconds(1.5f);
        EXPECT_GT(truck().steerInput, 0.4f);
        Let(Key::D);
        Hold(Key::A);
        Seconds(3);
        EXPECT_LT(truck().steerInput, -0.4f);
        Let(Key::A);
        Seconds(3);
        EXPECT_NEAR(truck().steerInput, 0, 0.01f);
    }
}

TEST_F(KeyboardControlsTest, WithTheTruckReadingTheKeysItselfOnlyButtonsArePressed) {
    Launch();
    // Changing the setting after the launch does nothing to the controls until SetController
    // applies it. That call also hides the gas pedal and disables the touch controls, so a key
    // that still pressed the pedal would compete with the truck's own reading of it.
    platform::VehicleSettings::Get().controllerKind = platform::ControllerKind::Keyboard;
    controls().SetController();
    Hold(Key::W);
    Frames(2);
    EXPECT_FALSE(At<platform::HoldButton>(paths::kControlsGas).pressing());
    Let(Key::W);
    Tap(Key::L);
    EXPECT_TRUE(truck().lowBeamHeadlightsOn);
}

}  // namespace
}  // namespace fw::test
