// The first minute of a new player in the game's own main scene: quick mouse clicks on the
// tutorial and the engine start, Esc and the pad's Start on whatever dialog is on top, and the
// clock that reads from the first frame.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"

namespace fw {
namespace {

using platform::Key;
using platform::PadButton;

constexpr const char* kPage1Next = "UI/Tutorial(Clone)/Start/Page1/Next";
constexpr const char* kPage2 = "UI/Tutorial(Clone)/Start/Page2";

class HudDialogsTest : public test::GameSceneTest {
  protected:
    bool Shown(std::string_view path) {
        const platform::GameObject* o = engine.scene().Find(path);
        return o && o->activeInHierarchy();
    }
    /// A click as a touchpad tap gives it: down and up before the next frame.
    void QuickClick(std::string_view path) {
        platform::Input& in = engine.input();
        in.SetMousePosition(platform::ScreenCenterOf(engine.scene().Require(path)));
        in.SetMouseButton(0, true);
        in.SetMouseButton(0, false);
        Frames(2);
    }
    void TapKey(Key key) {
        engine.input().SetKey(key, true);
        engine.input().SetKey(key, false);
        Frames(2);
    }
    void TapPadStart() {
        engine.input().SetPadConnected(true);
        engine.input().SetPadButton(PadButton::Start, true);
        engine.input().SetPadButton(PadButton::Start, false);
        Frames(2);
    }
    /// Into the drive on a first run, the tutorial over it.
    void StartOnAFreshProfile() {
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        Seconds(0.5f);
        ASSERT_TRUE(Shown(paths::kTutorial)) << "a new player is shown the tutorial";
    }
};

TEST_F(HudDialogsTest, QuickMouseClicksTurnTheTutorialPageAndStartTheEngine) {
    StartOnAFreshProfile();
    QuickClick(kPage1Next);
    EXPECT_TRUE(Shown(kPage2));
    QuickClick(paths::kTutorialCloseButton);
    EXPECT_FALSE(Shown(paths::kTutorial));

    QuickClick(paths::kStartEngine);
    auto* vc = engine.scene().FindComponent<platform::VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_TRUE(vc->engineStarting() || vc->engineRunning);
}

TEST_F(HudDialogsTest, EscAndThePadsStartCloseTheTutorialBeforeTheyPause) {
    const struct {
        const char* what;
        bool pad;
    } hands[] = {{"Esc", false}, {"the pad's Start", true}};
    for (const auto& hand : hands) {
        SCOPED_TRACE(hand.what);
        // The tutorial comes on a first run only.
        Prefs::SetFirstRun(true);
        StartOnAFreshProfile();
        const auto press = [&] { hand.pad ? TapPadStart() : TapKey(Key::Escape); };
        press();
        EXPECT_FALSE(Shown(paths::kTutorial));
        EXPECT_FALSE(Shown(paths::kSettingsPanel)) << "nothing opens beneath the tutorial";
        press();
        EXPECT_TRUE(Shown(paths::kSettingsPanel)) << "with the tutorial gone the key pauses";
        press();
        Seconds(1);
        EXPECT_FALSE(Shown(paths::kSettingsPanel));
    }
}

TEST_F(HudDialogsTest, TheClockReadsFromTheFirstFrame) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
    Frames(1);
    // A new profile's clock starts at noon.
    EXPECT_EQ(engine.scene().Require(paths::kDashboardHour).GetComponent<platform::Text>()->text,
              "12:00");
}

}  // namespace
}  // namespace fw
