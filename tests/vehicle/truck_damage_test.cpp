// Collision wear on the real truck and a job trailer in the game's main scene: a drive into the
// warehouse wall, and contacts of chosen speeds handed to the truck's and the trailer's wear as the
// physics hands them over.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/core/application.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "scene/main_scene_fixture.h"
#include "scene/truck_warp.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/truck_damage.h"

namespace fw {
namespace {

using platform::PlainPrefs;

// Drives contacts through the wear component of the loaded truck and reads the result back from
// the dashboard and the saved prefs. A test writes its prefs first, then calls Start, which loads
// the main scene and points truck_ and wear_ into it. Contact builds a collision that the test
// passes straight to OnCollisionEnter, so speed and layer are exact; the wall test instead lets
// the physics deliver the hit. Start may run several times in one test, and each run replaces both
// pointers.
class TruckDamageTest : public test::GameSceneTest {
  protected:
    /// The main scene on the current profile, past the opening's engine start.
    void Start() {
        Prefs::SetFirstRun(false);
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        truck_ = engine.scene().FindComponent<platform::VehicleController>();
        // Fatal assertions need a function returning void, so Start reports a missing truck
        // through the test result and not through a return value.
        ASSERT_NE(truck_, nullptr);
        wear_ = truck_->gameObject().GetComponent<TruckDamage>();
        ASSERT_NE(wear_, nullptr) << "every truck wears";
        Frames(2);
    }
    // The speed is given both as a number and as a vector along z, so the two agree whichever one
    // the wear reads.
    static platform::Collision Contact(float speed, int layer = platform::layer::Buildings) {
        platform::Collision c;
        c.layer = layer;
        c.relativeSpeed = speed;
        c.relativeVelocity = {0, 0, speed};
        return c;
    }
    // Looks the image up on each call, because Start loads the scene anew and a kept pointer would
    // go stale. 1 is an unworn truck, 0 a wreck.
    float Gauge() {
        return engine.scene()
            .Require(paths::kDamageGauge)
            .RequireComponent<platform::Image>()
            .fillAmount();
    }
    // False also when only a parent is hidden; the path itself has to exist in the scene.
    bool Shown(std::string_view path) { return engine.scene().Require(path).activeInHierarchy(); }

    platform::VehicleController* truck_ = nullptr;
    TruckDamage* wear_ = nullptr;
};

constexpr const char* kIntoTheWall = R"(# full throttle down Berlin's yard into the warehouse
1    click UI/StartEngine
4    hold  UI/Controls/Gas
8    click UI/Warn/Ok
)";

TEST_F(TruckDamageTest, DrivingIntoTheWarehouseWallWearsTheTruck) {
    const platform::ScriptParseResult script = platform::ParseScript(kIntoTheWall, "wall");
    // The message is evaluated only when the check fails, so errors[0] is not touched for a script
    // that parsed.
    ASSERT_TRUE(script.ok()) << script.errors[0];
    engine.AddSystem(platform::MakeScriptPlayer(script.script));
    Start();
    // The truck starts facing the gate; the depot's own spot faces the warehouse across the yard.
    ASSERT_EQ(TruckWarp::WarpTo("Areas/SpawnPoints/Berlin"), "");
    float fastest = 0;
    // The limit is time since the engine's startup, so whatever passed before the loop counts
    // towards the 26 seconds.
    while (engine.time().realtimeSinceStartup < 26) {
        engine.Step(kFrame);
        // Speed is sampled only while the gauge is still full, so fastest is the top speed before
        // the first wear.
        if (Gauge() == 1) fastest = std::max(fastest, truck_->speed());
    }
    EXPECT_GE(fastest, 40) << "km/h before the hit";
    // 40 km/h is about 11.1 m/s, and 11.1 / 800 takes only about 0.014 off the gauge, so any drop
    // at all is accepted.
    EXPECT_LT(Gauge(), 1);
    EXPECT_LT(Prefs::TruckDamage(), 1);
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), Gauge());
    engine.Quit();
    // At least one, since the truck may touch the wall more than once before the loop ends.
    EXPECT_GE(PlainPrefs::GetInt(Prefs::kAccidentCount), 1);
}

struct Wear {
    const char* what;
    float gauge;  // before
    float speed;  // m/s
    float after;
    bool wrecked;
};

// A contact costs speed / 800: 25 m/s takes 0.03125 and 40 m/s takes 0.05. A remainder of 0.05 or
// less becomes 0 and a wreck, so 0.1 - 0.05 wrecks while 0.2 - 0.05 stays at 0.15.
TEST_F(TruckDamageTest, AContactCostsItsSpeedOverEightHundredAndWrecksAtFivePercent) {
    const Wear cases[] = {
        {"a 25 m/s hit", 1, 25, 1 - 25.f / 800, false},
        {"at 0.08, 40 m/s would leave 0.03", 0.08f, 40, 0, true},
        {"at 0.1, 40 m/s would leave 0.05", 0.1f, 40, 0, true},
        {"at 0.2, 40 m/s leaves 0.15", 0.2f, 40, 0.15f, false},
    };
    for (const Wear& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::SetTruckDamage(c.gauge);
        // Loading after the pref is set starts the truck at the row's gauge, and a fresh scene
        // keeps the previous row's contact from holding this one off.
        Start();
        wear_->OnCollisionEnter(Contact(c.speed));
        EXPECT_NEAR(Gauge(), c.after, 1e-5f);
        EXPECT_NEAR(Prefs::TruckDamage(), c.after, 1e-5f);
        EXPECT_EQ(Shown(paths::kWreck), c.wrecked);
        auto& buttons =
            engine.scene().Require(paths::kDashboard).RequireComponent<DashboardButtons>();
        EXPECT_EQ(buttons.wrecked, c.wrecked);
        if (c.wrecked) {
            EXPECT_FALSE(truck_->engineRunning);
            buttons.OnClick("StartStop");
            Seconds(2);
            EXPECT_FALSE(truck_->engineRunning) << "a wrecked engine does not start";
            // The roadside repair mends it, and StartStop starts it again.
            buttons.OnClick("Wreck");
            // Invokes the pay button's handler directly, without a touch on the screen.
            engine.scene()
                .Require(paths::kRepairGasPay)
                .RequireComponent<platform::Button>()
                .onClick.Invoke();
            EXPECT_FLOAT_EQ(Prefs::TruckDamage(), 1);
            EXPECT_FALSE(Shown(paths::kWreck));
            Seconds(2);
            // Clicks only if the engine is still off, so the check below holds whether or not it
            // came back on by itself.
            if (!truck_->engineRunning) buttons.OnClick("StartStop");
            Seconds(2);
            EXPECT_TRUE(truck_->engineRunning);
        } else if (c.after < 0.3f) {
            // Only the 0.15 row gets here: the low-gauge message shows although the truck is not
            // wrecked.
            EXPECT_TRUE(Shown("UI/DashBoard/TruckDamage/Message"));
        }
    }
}

// Contacts come at 0, 1, 3.1 and 4.1 seconds. The third counts, 16 / 800 = 0.02, though it is only
// 2.1 seconds after the second: a contact that was held off does not restart the three seconds.
TEST_F(TruckDamageTest, OneContactCountsInThreeSecondsAndTheRoadWearsNothing) {
    Start();
    wear_->OnCollisionEnter(Contact(8, platform::layer::Road));
    EXPECT_FLOAT_EQ(Gauge(), 1) << "the road wears nothing";
    Seconds(1);
    wear_->OnCollisionEnter(Contact(16));
    EXPECT_FLOAT_EQ(Gauge(), 1) << "but the contact with it holds the next one off";
    Seconds(2.1f);
    wear_->OnCollisionEnter(Contact(16));
    EXPECT_NEAR(Gauge(), 0.98f, 1e-5f);
    Seconds(1);
    wear_->OnCollisionEnter(Contact(16));
    EXPECT_NEAR(Gauge(), 0.98f, 1e-5f) << "one second later";
}

struct Count {
    int before;
    const char* flag;  // reported now, or null
    const char* achievement;
};

TEST_F(TruckDamageTest, TheTenthFiftiethAndHundredthAccidentReportTheAchievements) {
    std::vector<std::string> reported;
    bool online = true;
    // The game services as they answer: online, a report succeeds and sets its flag.
    TruckDamage::SetAchievementReport(engine, [&](std::string_view name, std::string_view flag) {
        reported.push_back(std::string(name) + " " + std::string(flag));
        if (online) PlainPrefs::SetInt(flag, 1);
    });
    // The order of the rows matters. An unset flag is reported again at any later accident, so the
    // 50th gives exactly one report only because the row for the 10th has already set its flag.
    // The first row ends at 9 and reports nothing.
    const Count counts[] = {{8, nullptr, ""},
                            {9, Prefs::kCarelessDriverDone, "achievement_careless_driver"},
                            {49, Prefs::kRecklessDriverDone, "achievement_reckless_driver"},
                            {99, Prefs::kClumsyDriverDone, "achievement_clumsy_driver"}};
    for (const Count& c : counts) {
        SCOPED_TRACE(c.before);
        PlainPrefs::SetInt(Prefs::kAccidentCount, c.before);
        reported.clear();
        Start();
        wear_->OnCollisionEnter(Contact(2));
        if (c.flag) {
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0], std::string(c.achievement) + " " + c.flag);
            EXPECT_EQ(PlainPrefs::GetInt(c.flag), 1);
        } else {
            EXPECT_TRUE(reported.empty());
        }
        // The app goes to the background: the count is kept for the next drive.
        engine.app().SetPaused(true);
        Frames(1);
        engine.app().SetPaused(false);
        // The new count is read from the store after the pause, so this checks what was saved and
        // not just what the component holds.
        EXPECT_EQ(PlainPrefs::GetInt(Prefs::kAccidentCount), c.before + 1);
    }
    // Offline, the report is tried again at the next accident.
    PlainPrefs::SetInt(Prefs::kCarelessDriverDone, 0);
    online = false;
    reported.clear();
    Start();
    wear_->OnCollisionEnter(Contact(2));
    // Waits out the three seconds, or the second contact would not count and there would be one
    // report. The count is already past 100 and the other two flags are set, so both reports are
    // for the cleared flag.
    Seconds(3.1f);
    wear_->OnCollisionEnter(Contact(2));
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kCarelessDriverDone), 0);
}

TEST_F(TruckDamageTest, WithEveryAchievementReportedAccidentsAreNotCounted) {
    for (const char* flag :
         {Prefs::kCarelessDriverDone, Prefs::kRecklessDriverDone, Prefs::kClumsyDriverDone})
        PlainPrefs::SetInt(flag, 1);
    PlainPrefs::SetInt(Prefs::kAccidentCount, 7);
    Start();
    wear_->OnCollisionEnter(Contact(5));
    engine.Quit();
    // Quit is where a changed count would reach the store, so 7 after it means the contact added
    // nothing.
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kAccidentCount), 7);
}

// The trailer's wear: the cargo, from 3 m/s on, never below worthless; and the trailer's end
// leaves the truck's accident count alone.
TEST_F(TruckDamageTest, TheTrailerWearsTheCargoAndLeavesTheAccidentCountAlone) {
    test::GiveJob("CurtainSide", "Berlin", "Leipzig", true);
    Prefs::SetTrailerDamage(1);
    PlainPrefs::SetInt(Prefs::kAccidentCount, 3);
    Start();
    platform::GameObject* trailer = engine.scene().FindWithTag("Trailer");
    ASSERT_NE(trailer, nullptr);
    auto* cargo = trailer->GetComponent<TruckDamage>();
    ASSERT_NE(cargo, nullptr);
    EXPECT_TRUE(cargo->isTrailer);
    cargo->OnCollisionEnter(Contact(3));
    EXPECT_FLOAT_EQ(Prefs::TrailerDamage(), 1) << "3 m/s exactly leaves it";
    Seconds(3.1f);
    cargo->OnCollisionEnter(Contact(10));
    // 10 m/s costs the cargo 0.01, where the truck's speed / 800 would cost 0.0125; the cargo has
    // its own rate.
    EXPECT_NEAR(Prefs::TrailerDamage(), 0.99f, 1e-5f);
    // The cargo message takes the place of the current job on the dashboard and gives it back
    // within 3.1 seconds.
    EXPECT_TRUE(Shown("UI/DashBoard/BottomBg/CargoDamage"));
    EXPECT_FALSE(Shown(paths::kDashboardCurrentJob));
    Seconds(3.1f);
    EXPECT_FALSE(Shown("UI/DashBoard/BottomBg/CargoDamage"));
    EXPECT_TRUE(Shown(paths::kDashboardCurrentJob));
    cargo->OnCollisionEnter(Contact(2000));
    EXPECT_FLOAT_EQ(Prefs::TrailerDamage(), 0) << "worthless, not less";
    EXPECT_FLOAT_EQ(Gauge(), 1) << "the truck is untouched";

    // The truck counts one; the trailer goes (the job ends) and the app quits.
    wear_->OnCollisionEnter(Contact(2));
    platform::Destroy(trailer);
    Frames(2);
    engine.Quit();
    // 3 + 1: the trailer's three contacts added nothing, and neither its removal nor the quit put
    // the old count back over the truck's.
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kAccidentCount), 4);
}

}  // namespace
}  // namespace fw
