// A gamepad drive in the game's own main scene, played as an input script: A starts the engine
// from the opening's button, the right trigger drives off, the left stick steers, the d-pad sets
// the left indicator blinking and the left trigger brakes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/base/log.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input_script.h"
#include "platform/store/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"

namespace fw {
namespace {

// Each line is a time in engine seconds and one pad action; text after # is a comment. An axis
// keeps its value until another line changes it, so the right trigger stays pulled from 6 to 18,
// through the turn. At 18 it is let go in the same moment as the left one is pulled.
constexpr const char* kDrive = R"(# a first drive with the pad
2     pad button a press          # the opening's engine start
6     pad axis righttrigger 1
14    pad axis leftx 0.8
16    pad axis leftx 0
16    pad button dpadleft press
18    pad axis righttrigger 0
18    pad axis lefttrigger 1
)";

using MainSceneGamepadTest = test::GameSceneTest;

// RunUntil takes engine times, not durations. The stops at 1.9, 5.9 and 13.9 fall just before the
// script's actions at 2, 6 and 14, so each check sees the full effect of the previous action and
// nothing of the next. Moving a script line means moving its stops too.
TEST_F(MainSceneGamepadTest, APadStartsDrivesSteersSignalsAndBrakes) {
    Prefs::SetFirstRun(false);
    const platform::ScriptParseResult script = platform::ParseScript(kDrive, "pad drive");
    // The message is built only when the assertion fails, so errors[0] isn't read from an empty
    // list.
    ASSERT_TRUE(script.ok()) << script.errors[0];
    engine.AddSystem(platform::MakeScriptPlayer(script.script));
    ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
    auto* vc = engine.scene().FindComponent<platform::VehicleController>();
    ASSERT_NE(vc, nullptr);

    RunUntil(1.9);
    ASSERT_TRUE(engine.scene().Require(paths::kStartEngine).activeInHierarchy())
        << "the opening offers the engine start";
    EXPECT_FALSE(vc->engineRunning);
    RunUntil(5.9);
    EXPECT_TRUE(vc->engineRunning) << "A pressed the opening's start button";
    const platform::Vec3 from = vc->transform().position();

    RunUntil(13.9);
    EXPECT_GT(glm::length(vc->transform().position() - from), 20) << "the right trigger drives";
    EXPECT_GT(vc->speed(), 15);
    EXPECT_FLOAT_EQ(vc->steerInput, 0);
    // Taken just before the stick moves, so that the later difference holds only the turn made by
    // steering.
    const float heading = vc->transform().eulerAngles().y;

    RunUntil(16);
    EXPECT_GT(vc->steerInput, 0.3f) << "the left stick steers right";
    // The remainder brings the difference into -180 to 180 degrees. A turn from 350 to 10 gives
    // -340 by plain subtraction and 20 here, so crossing north doesn't spoil the sign.
    const float turned = std::remainder(vc->transform().eulerAngles().y - heading, 360.f);
    EXPECT_GT(turned, 3) << "and the truck turns right";

    platform::Transform* leftLamp = vc->transform().Find(paths::kIndicatorLeft);
    platform::Transform* rightLamp = vc->transform().Find(paths::kIndicatorRight);
    ASSERT_TRUE(leftLamp && rightLamp);
    platform::GameObject& left = leftLamp->gameObject();
    platform::GameObject& right = rightLamp->gameObject();
    int litFrames = 0, rightLit = 0;
    // Stepping by hand lets the lamps be sampled on each frame, which a single RunUntil would skip
    // over.
    while (engine.time().realtimeSinceStartup < 18) {
        engine.Step(kFrame);
        litFrames += left.activeSelf() ? 1 : 0;
        rightLit += right.activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(engine.scene().Require(paths::kDashboard).RequireComponent<DashboardButtons>().signal,
              "left");
    // Half a second on, half off, over the two seconds after the press.
    EXPECT_GT(litFrames, 30);
    // Two seconds are about 120 frames, of which a half-on, half-off blinker lights about 60. A
    // lamp that stays on would give about 120 and one that never lights 0, and both fall outside
    // the limits.
    EXPECT_LT(litFrames, 90);
    // Any lit frame on the right would mean the hazard lights or the wrong side.
    EXPECT_EQ(rightLit, 0);

    // Read at 18 s, as the script swaps the throttle for the brake, to compare with the speed
    // three seconds later.
    const float speed = vc->speed();
    RunUntil(21);
    EXPECT_GT(vc->brakeInput, 0.9f) << "the left trigger brakes";
    EXPECT_LT(vc->speed(), speed - 10);

    const auto* player = engine.GetSystem<platform::ScriptPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->finished());
    EXPECT_TRUE(player->warnings().empty());
    for (const std::string& w : warnings)
        if (w.starts_with(paths::kControls) || w.starts_with(paths::kDashboard)) ADD_FAILURE() << w;
}

// The pause key of either device opens the pause panel and closes it again.
TEST_F(MainSceneGamepadTest, EscapeOrStartOpensThePausePanelAndClosesItAgain) {
    Prefs::SetFirstRun(false);
    ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
    Seconds(1);
    const platform::GameObject& panel = engine.scene().Require(paths::kSettingsPanel);
    platform::Input& in = engine.input();
    const std::function<void(bool)> presses[] = {
        [&](bool down) { in.SetKey(platform::Key::Escape, down); },
        [&](bool down) {
            in.SetPadConnected(true);
            in.SetPadButton(platform::PadButton::Start, down);
        },
    };
    // Each device opens and closes the panel, so the next one starts from a closed panel again.
    // The check comes after the release, so a toggle that acted on both the press and the release
    // would flip back and fail.
    for (const auto& press : presses) {
        for (bool open : {true, false}) {
            press(true);
            Frames(1);
            press(false);
            Frames(1);
            EXPECT_EQ(panel.activeSelf(), open);
        }
    }
}

}  // namespace
}  // namespace fw
