// The driving components in the game's own main scene: the engine is started with the opening's
// button and the throttle held; the truck drives off through the gears and the fuel it used is
// what the consumption of the drive gives.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/health_scene.h"
#include "content/main_scene.h"
#include "jobs/load_map.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input_script.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/dashboard_inputs.h"
#include "vehicle/keyboard_controls.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/vehicle_camera_controller.h"
#include "vehicle/wiper_switch.h"

namespace fw {
namespace {

using platform::GameObject;

// Adds up the truck's fuel consumption over game time, and remembers the gear texts shown.
class DriveRecorder final : public platform::ComponentOf<DriveRecorder> {
  public:
    double integral = 0;
    std::set<std::string> gears;
    /// Frames seen in the middle of a gear change.
    int shifting = 0;
    void LateUpdate() override {
        if (auto* vc = platform::FindComponent<platform::VehicleController>()) {
            integral +=
                static_cast<double>(vc->currentFuelConsumption()) * platform::Time::deltaTime();
            shifting += vc->changingGear();
        }
        if (auto* gear = platform::Find(paths::kDashboardGear))
            if (auto* t = gear->GetComponent<platform::Text>()) gears.insert(t->text);
    }
};

using MainSceneDriveTest = test::GameSceneTest;

// A new driver starts in Berlin's yard facing the gate: an input script starts the engine and
// holds the throttle for half a minute, out through the gate, across the plaza between the
// motorways' traffic and down the avenue.
constexpr const char* kHalfMinuteDrive = R"(# start the engine, then full throttle for 30 s
2    click UI/StartEngine
4    hold  UI/Controls/Gas
34   release UI/Controls/Gas
)";

TEST_F(MainSceneDriveTest, HalfAMinuteOfThrottleDrivesOffThroughTheGears) {
    // A returning player: no first-run help over the screen.
    Prefs::SetFirstRun(false);
    const platform::ScriptParseResult script = platform::ParseScript(kHalfMinuteDrive, "drive");
    ASSERT_TRUE(script.ok()) << script.errors[0];
    engine.AddSystem(platform::MakeScriptPlayer(script.script));
    ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
    RunUntil(1.9);
    ASSERT_TRUE(engine.scene().Require(paths::kStartEngine).activeInHierarchy())
        << "the opening offers the engine start";
    // The controls slide back in 2.3 s after the start.
    RunUntil(4.9);
    auto* vc = engine.scene().FindComponent<platform::VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_TRUE(vc->engineRunning);
    const platform::Vec3 from = vc->transform().position();
    auto& recorder = platform::NewObject("Recorder").AddComponent<DriveRecorder>();
    auto& gauge = engine.scene().Require(paths::kFuelGauge).RequireComponent<platform::Image>();

    // From past the pull-away (where the consumption per km/h spikes and 0.07 s samples of it are
    // rough) until the truck is well on its way.
    RunUntil(8);
    const double fill = gauge.fillAmount(), integral = recorder.integral;
    RunUntil(17);
    const double used = fill - gauge.fillAmount();
    const double expected = 4.0 / 0.07 * (recorder.integral - integral);
    RunUntil(35);
    const float tank = gauge.fillAmount();
    const auto gears = recorder.gears;
    const int shifting = recorder.shifting;
    engine.Quit();

    EXPECT_GT(glm::length(Prefs::LastPosition() - from), 150);
    EXPECT_TRUE(gears.contains("D2"));
    EXPECT_TRUE(gears.contains("D5"));
    // Pulling away at full throttle the label keeps the gear it leaves through every shift.
    EXPECT_GT(shifting, 0);
    EXPECT_FALSE(gears.contains("N"));
    EXPECT_LT(Prefs::Fuel(), 1);
    EXPECT_FLOAT_EQ(Prefs::Fuel(), tank) << "the tank saved is the tank";
    ASSERT_GT(expected, 0);
    EXPECT_NEAR(used / expected, 1.0, 0.01);
    // The scene has everything the controls and the dashboard look for.
    for (const std::string& w : warnings)
        if (w.starts_with(paths::kControls) || w.starts_with(paths::kDashboard)) ADD_FAILURE() << w;
}

// A plain launch: the splash, then the welcome screen, which stays; its Play button loads the
// drive, and quitting the drive leads back to the welcome screen.
TEST_F(MainSceneDriveTest, ALaunchEndsInTheWelcomeScreenWhosePlayLeadsToDrivingAndBack) {
    // A returning player: no name to enter, no quality notice to close.
    Prefs::SetPlayer("Anna");
    platform::PlainPrefs::SetInt(Prefs::kIsQualitySet, 1);
    platform::PlainPrefs::SetInt(Prefs::kIsQualitySet1, 1);
    InstallBootHook(engine);
    std::vector<std::string> loads;
    engine.scenes().AddLoadedListener([&](const std::string& s) { loads.push_back(s); });
    ASSERT_TRUE(engine.scenes().LoadSceneNow("health"));
    Seconds(3);
    EXPECT_EQ(loads, (std::vector<std::string>{"health", "Welcome"}));

    Touch(0, "UI/Buttons/Play", true);
    Frames(1);
    Touch(0, "UI/Buttons/Play", false);
    Seconds(6);
    EXPECT_EQ(loads, (std::vector<std::string>{"health", "Welcome", kMainScene}));
    ASSERT_NE(engine.scene().FindComponent<platform::VehicleController>(), nullptr);

    engine.scene().Require(paths::kDashboard).SendMessage("OnClick", "Quit");
    Frames(3);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Welcome");
}

}  // namespace
}  // namespace fw
