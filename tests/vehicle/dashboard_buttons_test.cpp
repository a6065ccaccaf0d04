/*
 * Drives the truck's on-screen controls in a small built scene and checks what they do to the
 * truck, its lamps, the trailer, the wipers and the screen itself. The tests launch the scene
 * before they use truck() or buttons(), because both are looked up in it. A press arrives either
 * as a touch through Click, which lands on the button's place on the screen, or as a command word
 * given straight to OnClick, which needs no visible button. Results are read back by scene path,
 * after enough frames for a gear shift, a blink or an engine start to finish.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/scene_paths.h"
#include "platform/audio/audio.h"
#include "platform/base/mathf.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/driving_fixture.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/wiper_switch.h"

namespace fw::test {
namespace {

using platform::Color;

// These colours are compared exactly with what the buttons set, so a change of tint in the
// dashboard has to be repeated here.
constexpr Color kIconOn = Color::FromBytes(102, 255, 41, 200);
constexpr Color kIconOff = Color::FromBytes(255, 255, 255, 200);
constexpr Color kSignalIdle = Color::FromBytes(60, 130, 40, 220);
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

class DashboardButtonsTest : public DrivingTest {
  protected:
    // Looks at the whole chain of parents, so a lamp that is itself on still counts as dark when
    // its group is switched off.
    bool Shown(std::string_view path) { return Object(path).activeInHierarchy(); }
    Color ColorOf(std::string_view path) { return At<platform::Image>(path).color; }
    /// Counts how often the truck's left lamp comes on over `seconds`.
    int Flashes(std::string_view lamp, float seconds) {
        // Only the change from dark to lit is counted. A lamp already lit at the start adds
        // nothing until it has gone out and come on again, and a lamp that stays lit counts as no
        // flash.
        int flashes = 0;
        bool was = Shown(lamp);
        for (int i = 0, n = platform::RoundToInt(seconds * 60); i < n; ++i) {
            Frames(1);
            const bool now = Shown(lamp);
            flashes += now && !was;
            was = now;
        }
        return flashes;
    }
};

TEST_F(DashboardButtonsTest, HeadlightsCycleOffLowHighOff) {
    Launch();
    const char* button = paths::kDashboardHeadlightsButton;
    // Both references are taken while the headlight group is still hidden, and stay good through
    // the three presses because the presses only switch objects on and off and change their
    // values.
    auto& beam = At<platform::Projector>("Truck/Chassis/Lights/HeadLight/Projector");
    auto& glow =
        *At<platform::MeshRenderer>("Truck/Chassis/Lights/HeadLight/Head").sharedMaterial();

    Click(button);
    EXPECT_TRUE(truck().lowBeamHeadlightsOn);
    EXPECT_FALSE(truck().highBeamHeadlightsOn);
    EXPECT_TRUE(Shown("Truck/Chassis/Lights/HeadLight"));
    // The brake lamp group doubles as the tail light, so it comes on with the headlights although
    // no one is braking.
    EXPECT_TRUE(Shown("Truck/Chassis/Lights/Brake"));
    EXPECT_TRUE(Shown("Truck/Chassis/Head/Upgrade/Top/RoofBar/Light"));
    EXPECT_EQ(beam.farClipPlane, 50);
    EXPECT_EQ(beam.fieldOfView, 70);
    EXPECT_FLOAT_EQ(glow.color.a, 0.3f);
    EXPECT_EQ(ColorOf(button), kGreen);

    Click(button);
    // High beam is added to low beam and does not replace it: both flags are set in this step, and
    // the third press has to clear both.
    EXPECT_TRUE(truck().lowBeamHeadlightsOn);
    EXPECT_TRUE(truck().highBeamHeadlightsOn);
    EXPECT_EQ(beam.farClipPlane, 90);
    EXPECT_EQ(beam.fieldOfView, 80);
    EXPECT_FLOAT_EQ(glow.color.a, 1);
    EXPECT_EQ(ColorOf(button), Color(0, 1, 1, 1));

    Click(button);
    EXPECT_FALSE(truck().lowBeamHeadlightsOn);
    EXPECT_FALSE(truck().highBeamHeadlightsOn);
    for (const char* lamp : {"Truck/Chassis/Lights/HeadLight", "Truck/Chassis/Lights/Brake",
                             "Truck/Chassis/Head/Upgrade/Top/RoofBar/Light"})
        EXPECT_FALSE(Shown(lamp)) << lamp;
    EXPECT_EQ(ColorOf(button), kWhite);
}

TEST_F(DashboardButtonsTest, HeadlightsStayAsTheyAreForAnAiDriver) {
    Launch();
    // With the flag set, the same press that turns on the low beam in the test above must leave
    // the lights alone.
    truck().isAIDriven = true;
    Click(paths::kDashboardHeadlightsButton);
    EXPECT_FALSE(truck().lowBeamHeadlightsOn);
}

TEST_F(DashboardButtonsTest, LeftIndicatorBlinksTenTicksAndStops) {
    Launch();
    Click(paths::kControlsButtonSignalLeft);
    EXPECT_EQ(buttons().signal, "left");
    EXPECT_EQ(ColorOf(paths::kControlsButtonSignalLeft), kIconOn);
    // The button beside the wheel blinks with the lamp, so an indicator that is on shows it.
    Frames(45);
    // A tick comes every half second. Frame 45 is 0.75 s in, after the second tick, so the lamp is
    // dark; 30 frames later, at 1.25 s, the third tick has lit it again.
    EXPECT_FALSE(Shown("Truck/Chassis/Lights/IndicatorLeft"));
    EXPECT_EQ(ColorOf(paths::kControlsButtonSignalLeft), kSignalIdle);
    Frames(30);
    EXPECT_TRUE(Shown("Truck/Chassis/Lights/IndicatorLeft"));
    EXPECT_EQ(ColorOf(paths::kControlsButtonSignalLeft), kIconOn);
    // Lamp on at ticks 1, 3, 5, 7, 9 (the first at once); the 10th tick, 4.5 s on, ends it.
    const int flashes = 2 + Flashes("Truck/Chassis/Lights/IndicatorLeft", 4.6f - 75 / 60.f);
    // The 2 stands for the flashes of ticks 1 and 3, which came before counting began. The lamp is
    // lit when Flashes starts, so it adds only ticks 5, 7 and 9, which makes 5.
    EXPECT_EQ(flashes, 5);
    EXPECT_EQ(buttons().signalTime, 0);
    EXPECT_TRUE(buttons().signal.empty());
    EXPECT_FALSE(buttons().blinking);
    EXPECT_FALSE(Shown("Truck/Chassis/Lights/IndicatorLeft"));
    EXPECT_EQ(ColorOf(paths::kDashboardIndicatorLeft), kWhite);
    EXPECT_EQ(ColorOf(paths::kControlsButtonSignalLeft), kSignalIdle);
    EXPECT_EQ(Flashes("Truck/Chassis/Lights/IndicatorLeft", 3), 0);
}

TEST_F(DashboardButtonsTest, HazardBlinksBothSidesUntilPressedAgain) {
    Launch();
    buttons().OnClick("HazardLights");
    // At one flash a second, 12 s give about 12, and 11 leaves room for one cut off at the edge. A
    // turn signal would have stopped after 5, so this also shows that the hazard lights have no
    // tick limit.
    EXPECT_GE(Flashes("Truck/Chassis/Lights/IndicatorRight", 12), 11);
    EXPECT_TRUE(buttons().blinking);
    EXPECT_EQ(ColorOf(paths::kOtherButtonsHazard), kIconOn);
    buttons().OnClick("HazardLights");
    EXPECT_TRUE(buttons().signal.empty());
    EXPECT_EQ(Flashes("Truck/Chassis/Lights/IndicatorLeft", 3), 0);
    EXPECT_EQ(Flashes("Truck/Chassis/Lights/IndicatorRight", 3), 0);
}

TEST_F(DashboardButtonsTest, SwitchingSidesWhileBlinkingRestartsTheCount) {
    Launch();
    buttons().OnClick("LeftIndicator");
    Seconds(3);
    buttons().OnClick("RightIndicator");
    EXPECT_FALSE(Shown("Truck/Chassis/Lights/IndicatorLeft"));
    EXPECT_EQ(buttons().signal, "right");
    // Ten more ticks for the right side, none for the left.
    EXPECT_EQ(Flashes("Truck/Chassis/Lights/IndicatorLeft", 4), 0);
    // The left side had used about 7 of its 10 ticks after 3 s. Had the count carried on, the
    // signal would have ended some 1.5 s after the switch; it is still on after 4 s, and the fresh
    // count of ten runs out at 4.5 s, before the check at 5.5 s.
    EXPECT_EQ(buttons().signal, "right");
    Seconds(1.5f);
    EXPECT_TRUE(buttons().signal.empty());
}

TEST_F(DashboardButtonsTest, WipersStepSlowFastOff) {
    Launch();
    auto& wipers = At<WiperSwitch>(paths::kWeather);
    // The fourth press shows that the cycle starts again at slow after off.
    const int steps[] = {1, 2, 0, 1};
    for (int step : steps) {
        buttons().OnClick("Wiper");
        EXPECT_EQ(wipers.wiperSpeed, step);
        EXPECT_EQ(ColorOf(paths::kOtherButtonsWiper), step ? kIconOn : kIconOff);
    }
}

TEST_F(DashboardButtonsTest, FoldOutGroupOpensAndCloses) {
    Launch();
    // The buttons in the group are hidden until this press, so the touch on the wiper button below
    // also proves that it can be reached once the group is open.
    Click(paths::kOtherButtons);
    for (const char* b :
         {paths::kOtherButtonsWiper, paths::kOtherButtonsHazard, paths::kOtherButtonsStartEngine})
        EXPECT_TRUE(Shown(b)) << b;
    Click(paths::kOtherButtonsWiper);
    EXPECT_EQ(At<WiperSwitch>(paths::kWeather).wiperSpeed, 1);
    Click(paths::kOtherButtons);
    EXPECT_FALSE(Shown(paths::kOtherButtonsHazard));
}

TEST_F(DashboardButtonsTest, GearLeverSelectsReverseAndDrive) {
    Launch();
    Click(paths::kControlsGear);
    // The shift takes time, so direction, letter, lamp and beeper are read only after a second has
    // passed.
    Seconds(1);
    EXPECT_TRUE(buttons().gearReverse);
    EXPECT_TRUE(truck().semiAutomaticGear);
    EXPECT_EQ(truck().direction(), -1);
    EXPECT_EQ(At<platform::Text>(paths::kControlsGearLetter).text, "R");
    EXPECT_EQ(At<platform::RectTransform>(paths::kControlsGearKnob).anchoredPosition,
              platform::Vec2(-1.2f, -10.45f));
    // The knob is turned half round for reverse. The angle is computed from a rotation, so it is
    // compared with a small tolerance and not exactly.
    EXPECT_NEAR(Object(paths::kControlsGearKnob).transform().localEulerAngles().z, 180, 1e-3f);
    EXPECT_TRUE(Shown("Truck/Chassis/Lights/Reverse"));
    EXPECT_TRUE(At<platform::AudioSource>("Truck/Sounds/Reverse").isPlaying());
    Click(paths::kControlsGear);
    Seconds(1);
    EXPECT_EQ(truck().direction(), 1);
    EXPECT_EQ(At<platform::Text>(paths::kControlsGearLetter).text, "D");
    EXPECT_EQ(At<platform::RectTransform>(paths::kControlsGearLetter).anchoredPosition,
              platform::Vec2(1.4f, 13.9f));
    EXPECT_FALSE(Shown("Truck/Chassis/Lights/Reverse"));
    // The sound's object itself is switched off, not just stopped, which is how the scene starts
    // out as well.
    EXPECT_FALSE(Shown("Truck/Sounds/Reverse"));
}

TEST_F(DashboardButtonsTest, ManualGearsStopAtTheEnds) {
    Launch();
    platform::VehicleController& vc = truck();
    // The manual buttons are tested with the automatic gearbox off, so that it cannot shift by
    // itself between the presses.
    vc.automaticGear = false;
    buttons().OnClick("GearDown");
    Seconds(1);
    EXPECT_EQ(vc.direction(), -1) << "down from first gear is reverse";
    EXPECT_TRUE(Shown("Truck/Chassis/Lights/Reverse"));
    buttons().OnClick("GearDown");
    // A refused shift shows at once as no change in progress, so no waiting is needed here.
    EXPECT_FALSE(vc.changingGear()) << "nothing below reverse";
    buttons().OnClick("GearUp");
    Seconds(1);
    EXPECT_EQ(vc.direction(), 1);
    EXPECT_FALSE(Shown("Truck/Chassis/Lights/Reverse"));
    // Gears count from 0, so the top one is totalGears() - 1. Jumping there saves stepping up
    // through each gear.
    vc.RestartGearChange(vc.totalGears() - 1);
    Seconds(1);
    buttons().OnClick("GearUp");
    EXPECT_FALSE(vc.changingGear()) << "nothing above the top gear";
    buttons().OnClick("GearDown");
    EXPECT_TRUE(vc.changingGear());
    buttons().OnClick("GearDown");
    Seconds(1);
    // Two presses came in a row, but the second fell into the shift begun by the first and was
    // dropped. The truck ends one gear below the top; had both counted, it would be at
    // totalGears() - 3.
    EXPECT_EQ(vc.currentGear(), vc.totalGears() - 2) << "no shift while one is in progress";
}

TEST_F(DashboardButtonsTest, CameraLabelCountsTheCabinAsThird) {
    // Stored 0 is the cabin and reads as the third camera, while 1 and 2 read as they are. Values
    // outside that range, such as 9 and -4, fall back to the first.
    const struct {
        int stored;
        const char* label;
    } modes[] = {{0, "3/3"}, {1, "1/3"}, {2, "2/3"}, {9, "1/3"}, {-4, "1/3"}};
    Launch();
    for (const auto& m : modes) {
        Prefs::SetCamera(m.stored);
        buttons().SetButtons();
        EXPECT_EQ(At<platform::Text>(paths::kDashboardCameraButtonText).text, m.label) << m.stored;
    }
}

TEST_F(DashboardButtonsTest, EngineStopsAndStartsUnlessTheTruckIsStranded) {
    Launch();
    buttons().OnClick("StartStop");
    EXPECT_FALSE(truck().engineRunning);
    buttons().OnClick("StartStop");
    Seconds(2);
    EXPECT_TRUE(truck().engineRunning);
    // Each round begins with a running engine. The first press stops it, then one of the two
    // blocks is set and the next press must not start it. Clearing both and pressing once more
    // brings the engine back, ready for the next round.
    for (bool fuel : {true, false}) {
        buttons().OnClick("StartStop");
        buttons().fuelRunOut = fuel;
        buttons().wrecked = !fuel;
        buttons().OnClick("StartStop");
        Seconds(2);
        EXPECT_FALSE(truck().engineRunning) << (fuel ? "dry tank" : "wreck");
        buttons().fuelRunOut = buttons().wrecked = false;
        buttons().OnClick("StartStop");
        Seconds(2);
        EXPECT_TRUE(truck().engineRunning);
    }
}

TEST_F(DashboardButtonsTest, CouplingJoinsTheTrailerAndKeepsTheTank) {
    // The stored level (0.9) and the live gauge (0.5, set below) differ on purpose. Coupling must
    // keep 0.5; a reload from the profile would show as 0.9.
    Prefs::SetFuel(0.9f);
    Launch({.trailer = true});
    Seconds(1);
    // The scene starts with this button hidden, so it is switched on by hand for the touch to find
    // it.
    Object(paths::kControlsConnectTrailer).SetActive(true);
    At<platform::Image>(paths::kFuelGauge).SetFillAmount(0.5f);
    // The lights go on before coupling, so the trailer has to pick up a state that was set while
    // it was still detached.
    Click(paths::kDashboardHeadlightsButton);
    Click(paths::kControlsConnectTrailer);
    auto& trailer = *engine().scene().FindComponent<platform::TrailerController>();
    EXPECT_TRUE(trailer.connected);
    EXPECT_TRUE(Prefs::IsTrailerContacted());
    EXPECT_FALSE(Shown(paths::kControlsConnectTrailer));
    EXPECT_FALSE(Shown("Truck/Static"));
    EXPECT_FALSE(Shown("Trailer/Static"));
    EXPECT_TRUE(Shown("Trailer/Chassis/Lights/Brake")) << "the tail lamps are on";
    EXPECT_FLOAT_EQ(At<platform::Image>(paths::kFuelGauge).fillAmount(), 0.5f);
    EXPECT_EQ(buttons().trailer.get(), &trailer.gameObject());
    EXPECT_EQ(controls().trailerBrakeLight.get(), &Object("Trailer/Chassis/Lights/Brake"));
    // The trailer's lamps blink with the truck's now.
    buttons().OnClick("RightIndicator");
    EXPECT_TRUE(Shown("Trailer/Chassis/Lights/IndicatorRight"));
    Seconds(2);
    // The limit is on the squared distance, so 0.1 allows the two coupling points to be about 0.32
    // apart after two seconds.
    EXPECT_LT(platform::SqrDistance(trailer.transform().Find(paths::kConnectPoint)->position(),
                                    truck().transform().Find(paths::kConnectPoint)->position()),
              0.1f);
}

TEST_F(DashboardButtonsTest, QuitGoesToTheWelcomeScene) {
    Launch();
    buttons().OnClick("Quit");
    // The scene change is checked a frame after the press, to give it time to take effect.
    Frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Welcome");
}

TEST_F(DashboardButtonsTest, UnknownWordsDoNothing) {
    Launch();
    // Words match by exact case: "headlight" does nothing here, while "Headlight" below works.
    for (const char* word : {"", "headlight", "Explode"}) buttons().OnClick(word);
    EXPECT_FALSE(truck().lowBeamHeadlightsOn);
    // This is the route a button in the scene takes, a message to the dashboard object, and true
    // means that some component accepted it.
    EXPECT_TRUE(Object(paths::kDashboard).SendMessage("OnClick", "Headlight"));
    EXPECT_TRUE(truck().lowBeamHeadlightsOn);
}

}  // namespace
}  // namespace fw::test
