// The pause panel holds the game behind it: the clock, the truck and the fuel stand still while
// it is open, the game's sounds give way to the menu music and the menu map shows; closing it
// brings everything back and the game up to speed. Its tabs light the page shown.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "frontend/menu_enable.h"
#include "frontend/pause_panel_fixture.h"
#include "jobs/job_list.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw::test {
namespace {

using platform::GameObject;

// A snapshot of three values that move while the truck drives, so two moments of a drive can be
// compared. The pause test compares them with exact equality, because a stopped game leaves them
// unchanged to the last bit.
struct Drive {
    std::int64_t clock;
    platform::Vec3 truck;
    float fuel;
};

class PauseTest : public PausePanelTest {
  protected:
    // Looks its objects up afresh in the loaded scene, so it needs StartDriving to have run; the
    // vehicle pointer is dereferenced unchecked. The fuel is the fill of the dashboard gauge, not
    // a value of the vehicle itself.
    Drive Now() {
        return {At<platform::SkyController>("Assets/Sky Dome").dateTime().Ticks(),
                engine.scene().FindComponent<platform::VehicleController>()->transform().position(),
                At<platform::Image>("UI/DashBoard/Fuel/Radial").fillAmount()};
    }
    // Dereferences the null backend, so the tests that use it need audio to run on that backend.
    platform::NullAudioBackend& Sound() { return *platform::Audio()->nullBackend(); }
    // Searches anew on each call, because the source exists only between opening and closing the
    // panel. A null result is the expected answer after a close.
    platform::AudioSource* MenuMusic() {
        return Object("UI/Pause").GetComponent<platform::AudioSource>();
    }
};

TEST_F(PauseTest, TheGameStandsStillBehindTheOpenPanelAndGoesOnAfterResume) {
    StartDriving();
    // Finger 1 keeps the gas down to the end of the test, while the taps use another finger.
    // Without the held pedal, a truck that stands still behind the panel would prove little.
    Touch(1, "UI/Controls/Gas", true);
    const Drive before = Now();
    // Gives the truck time to cover the more than 10 units that the last check asks for between
    // `before` and `opened`.
    Seconds(6);
    OpenPanel();
    ASSERT_TRUE(Shown(kPanel));
    const Drive opened = Now();
    Seconds(10);
    const Drive held = Now();
    // Ten seconds of frames lie between the two snapshots, so even a slow creep of the clock, the
    // truck or the fuel would break the equality.
    EXPECT_EQ(held.clock, opened.clock);
    EXPECT_EQ(held.truck, opened.truck);
    EXPECT_EQ(held.fuel, opened.fuel);
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
    EXPECT_EQ(platform::Time::fixedDeltaTime(), 0.f);

    ClosePanel();
    // The closing tap ends one frame after the finger lifts, so the scale below is read early in
    // the climb, long before it reaches 1.
    EXPECT_FALSE(Shown(kPanel));
    // Back from 2 % speed in steps, then at full speed with the driving physics step.
    EXPECT_NEAR(platform::Time::timeScale(), 0.06f, 0.001f);
    // Long enough for the climb to end and for the truck to cover more than 20 units from where it
    // was held.
    Seconds(10);
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_EQ(platform::Time::fixedDeltaTime(), platform::VehicleSettings::Get().fixedTimeStep);
    const Drive resumed = Now();
    EXPECT_GT(resumed.clock, held.clock);
    EXPECT_GT(glm::length(resumed.truck - held.truck), 20.f) << "the truck drives on";
    EXPECT_LT(resumed.fuel, held.fuel);
    EXPECT_GT(glm::length(opened.truck - before.truck), 10.f) << "it was driving before";
}

TEST_F(PauseTest, TheMenuMusicAloneIsHeardWhileThePanelIsOpen) {
    StartDriving();
    // This source carries its own mute flag, apart from the one the menu sets. After the close
    // `menuMuted()` must be false for all sources, while `mute()` is still true here.
    auto& wiper = Object("Assets/Weather").AddComponent<platform::AudioSource>();
    // A sound muted on purpose (the rain outside the cab) stays muted after the menu.
    wiper.SetMute(true);
    GameObject& map = Object("Assets/MenuNavigation");
    auto& orbit = Object(kMainCameraName).RequireComponent<VehicleCameraController>().mouseOrbit;
    // The map has to start hidden, or finding it active after the opening would show nothing.
    ASSERT_FALSE(map.activeSelf());

    OpenPanel();
    // This pointer is good only until ClosePanel, which removes the source; the checks after it
    // ask MenuMusic() again.
    platform::AudioSource* music = MenuMusic();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip(),
              platform::Resources::LoadAsset<platform::AudioClip>("Sounds/MenuTune"));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.7f);
    Frames(1);
    for (const platform::VoiceState* voice : Sound().Audible())
        EXPECT_EQ(voice->id, music->voiceId()) << "only the menu music is heard";
    for (platform::AudioSource* s : platform::AllAudioSources(true))
        EXPECT_TRUE(s == music || s->menuMuted());
    EXPECT_TRUE(map.activeSelf());
    // The camera's orbit is switched off with the panel and must come back with the close, so both
    // sides are checked.
    EXPECT_FALSE(orbit.orbit);

    ClosePanel();
    EXPECT_EQ(MenuMusic(), nullptr);
    for (platform::AudioSource* s : platform::AllAudioSources(true)) EXPECT_FALSE(s->menuMuted());
    EXPECT_TRUE(wiper.mute());
    EXPECT_FALSE(map.activeSelf());
    EXPECT_TRUE(orbit.orbit);

    // Opened again, one music source, not two.
    OpenPanel();
    // A source left over from the first opening, or a second one added beside it, would make this
    // count 2.
    EXPECT_EQ(Object("UI/Pause").GetComponents<platform::AudioSource>().size(), 1u);
}

TEST_F(PauseTest, ReopeningDuringTheFadeHoldsTheGameUntilTheNextClose) {
    StartDriving();
    OpenPanel();
    ClosePanel();
    // Three frames leave the climb back to full speed unfinished, so the next opening meets a fade
    // that is still running.
    Frames(3);
    OpenPanel();
    // A fade that survived the reopening would have raised the scale above 0 within these three
    // seconds.
    Seconds(3);
    EXPECT_EQ(platform::Time::timeScale(), 0.f) << "the last fade does not run on";
    ClosePanel();
    Seconds(10);
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
}

TEST_F(PauseTest, EndingMenuModeWhileThePauseButtonIsHiddenDoesNothing) {
    StartDriving();
    OpenPanel();
    Object("UI/Pause").SetActive(false);
    // Calls the handler directly with the button already inactive. It has to leave the time scale
    // alone, so the game remains held at 0.
    Object("UI/Pause").RequireComponent<MenuEnable>().Disabled();
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
}

TEST_F(PauseTest, LeavingForTheWelcomeScreenFromThePanelLeavesNoPauseBehind) {
    StartDriving();
    OpenPanel();
    OpenPage("Settings");
    Click("UI/SettingsPanel/Settings/Quit");
    // Gives the scene change some frames to happen before the active scene is asked for.
    Frames(3);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Welcome");
    // Time scale and physics step are static and not part of a scene, so loading another scene
    // would not reset them by itself. The way out has to restore both.
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_EQ(platform::Time::fixedDeltaTime(), platform::VehicleSettings::Get().fixedTimeStep);
}

// A page whose part fails while the panel opens.
class Failing final : public platform::ComponentOf<Failing> {
  public:
    // Throws on the one message the job page gets at opening and answers false to the others. The
    // text of the exception is what the test searches for in the log.
    bool OnMessage(std::string_view method, std::string_view) override {
        if (method == "SetCurrentJobMenu") throw std::runtime_error("no board");
        return false;
    }
};

TEST_F(PauseTest, AFailingJobBoardNeitherLeavesTheGameRunningNorTheSettingsDead) {
    StartDriving();
    platform::GameObject& page = Object("UI/SettingsPanel/Navigation");
    platform::Destroy(page.GetComponent<JobList>());  // the failing one stands in for it
    page.AddComponent<Failing>();
    OpenPanel();
    // The exception must not get past the opening: the pause has to hold although one page failed.
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
    EXPECT_EQ(Logged("no board"), 1);
    OpenPage("Settings");
    // Pressing an option and reading the stored value shows that the options were made to answer
    // after the failure.
    Click("UI/SettingsPanel/Settings/Grass/Off");
    EXPECT_EQ(Prefs::Grass(), "Off");
    ClosePanel();
    OpenPanel();
    // The first opening logged the text once; reporting it again on the second would make the
    // count 2.
    EXPECT_EQ(Logged("no board"), 1) << "logged once";
}

TEST_F(PauseTest, OpeningReleasesOnlyWhatNothingUses) {
    StartDriving();
    const auto inUse = platform::RenderSettings::Current().reflection;
    ASSERT_NE(inUse, nullptr) << "the reflection cube map is in use";
    // A type local to this test, so no other code can hold an asset of it.
    struct Unused {};
    platform::Resources::RegisterAsset<Unused>("Test/Unused",
                                               [] { return std::make_shared<Unused>(); });
    // The weak pointer keeps the test from being a user itself: once this statement ends, the
    // cache alone holds the asset.
    std::weak_ptr<Unused> unused = platform::Resources::LoadAsset<Unused>("Test/Unused");
    ASSERT_FALSE(unused.expired()) << "kept by the resource cache";
    OpenPanel();
    EXPECT_TRUE(unused.expired());
    // The same pointer comes back, so the cube map was kept and not dropped and made anew.
    EXPECT_EQ(platform::Resources::LoadAsset<platform::RenderTexture>("Cubemap"), inUse);
}

// The parameter is the page to open. Navigation is not among the values, since the panel opens on
// it and the test body checks it at the start and at the end.
class TabTest : public PauseTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TabTest, ATabShowsItsPageAndIsTheOnlyOneLit) {
    StartDriving();
    OpenPanel();
    const std::string header = std::string(kPanel) + "/Header/";
    auto lit = [&](const char* tab) { return At<platform::Image>(header + tab).color.a == 1.f; };
    EXPECT_TRUE(lit("Navigation")) << "the panel opens on the job board";
    // Taken while Navigation is lit, as the reference for the two icon comparisons further down.
    const auto selected = At<platform::Image>(header + "Navigation/Image").sprite;

    OpenPage(GetParam());
    for (const char* tab : {"Settings", "Navigation", "Controls", "Garage"}) {
        // With the parameter "Controls", this is true for Controls and false for the other three,
        // so each round checks one lit tab and three dark ones.
        const bool mine = std::string(tab) == GetParam();
        EXPECT_EQ(lit(tab), mine) << tab;
        EXPECT_EQ(Shown(std::string(kPanel) + "/" + tab), mine) << tab;
    }
    // An unlit tab shows its own icon, the lit one its selected icon.
    const auto plain = At<platform::Image>(header + "Navigation/Image").sprite;
    EXPECT_NE(plain, selected);
    // A tab with no icon would also differ from the selected one, so null is ruled out separately.
    EXPECT_NE(plain, nullptr);
    OpenPage("Navigation");
    EXPECT_EQ(At<platform::Image>(header + "Navigation/Image").sprite, selected);
}

// The page name becomes the suffix of the test name, so a value has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tabs, TabTest, ::testing::Values("Settings", "Controls", "Garage"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(PauseTest, AnUnknownTabWordChangesNoTab) {
    StartDriving();
    OpenPanel();
    OpenPage("Controls");
    GameObject& header = Object("UI/SettingsPanel/Header");
    // Goes straight to the header, since no tab could send this word. A handler that darkened all
    // tabs before looking for a match would fail the next check.
    header.SendMessage("OnMenuChanged", "Radio");
    EXPECT_EQ(At<platform::Image>("UI/SettingsPanel/Header/Controls").color.a, 1.f);
    EXPECT_EQ(At<platform::Image>("UI/SettingsPanel/Header/Navigation").color.a, 0.f);
}

TEST_F(PauseTest, TheHostHearsOfThePauseAndTheReturnToDriving) {
    StartDriving();
    // Starting the drive may already have logged this state, so the count is taken here and the
    // close is measured as one more.
    const int driving = Logged("changeState 2");
    OpenPanel();
    EXPECT_EQ(Logged("changeState 4"), 1);
    ClosePanel();
    EXPECT_EQ(Logged("changeState 2"), driving + 1);
    // Nothing the panel sends goes unanswered but the pages of other subsystems.
    for (const std::string& w : warnings)
        EXPECT_TRUE(w.find("SetCurrentJobMenu") != std::string::npos ||
                    w.find("SetNavTruck") != std::string::npos)
            << w;
}

}  // namespace
}  // namespace fw::test
