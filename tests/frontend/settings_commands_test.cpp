// The settings on the pause panel: opening shows the stored choices without applying them again;
// pressing an option applies it to the running game at once and stores it. Also the language
// switch, the video reward and the player's profile on the job board.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "frontend/on_settings_enable.h"
#include "frontend/pause_panel_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/render/post_processing.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/store/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/localization_manager.h"
#include "profile/ts_tools.h"
#include "vehicle/mobile_buttons.h"

namespace fw::test {
namespace {

using platform::GameObject;

// The checks in the command table are lambdas outside the class, so the two protected lookups are
// made public here for them to call.
class SettingsTest : public PausePanelTest {
  public:
    // For the checks of the command table.
    using PausePanelTest::At;
    using PausePanelTest::Object;
    platform::Application& App() { return engine.app(); }
    // Needs the main scene loaded: the search result is dereferenced without a check.
    platform::VehicleController& Truck() {
        return *engine.scene().FindComponent<platform::VehicleController>();
    }
    // Returns a copy, so a text read earlier can be compared with the label after it has changed.
    std::string Label(std::string_view path) { return At<platform::Text>(path).text; }
    // The first map piece that has a "Grass" child answers for the whole map. If no piece has one,
    // the test is marked failed, so that the false returned is not taken for hidden grass.
    bool GrassShown() {
        for (platform::Transform* piece : Object("Map").transform().children())
            if (platform::Transform* grass = piece->Find("Grass"))
                return grass->gameObject().activeSelf();
        ADD_FAILURE() << "no map piece with grass";
        return false;
    }
};

TEST_F(SettingsTest, OpeningShowsTheStoredSettingsAndAppliesNoneOfThem) {
    StartDriving();
    // Every page seen once, so each option listens to its changes.
    OpenPanel();
    // The two pages are opened in turn because their options start to listen once their page has
    // been shown. Unheard options could not apply anything, and the test would pass for the wrong
    // reason.
    OpenPage("Settings");
    OpenPage("Controls");
    ClosePanel();
    // Written to the preferences behind the closed panel, so the running game still has its old
    // settings. Any setting the opening applied would then show as a difference.
    Prefs::SetResolution(1.25f);
    Prefs::SetQuality("Medium");
    Prefs::SetShadows("Off");
    Prefs::SetGrass("Off");
    Prefs::SetColorGrading(true);
    Prefs::SetBloom(false);
    Prefs::SetAudio(0.4f);
    Prefs::SetController(1);
    Prefs::SetGear("Manual");
    Prefs::SetSensitivity(0.25f);
    // Taken after the preferences changed but before the panel opens, so a later difference can
    // come only from the opening.
    const int width = engine.app().screenWidth;
    const int level = platform::QualitySettings::Current().level;
    const bool automatic = Truck().automaticGear;
    const bool grass = GrassShown();
    OpenPanel();
    // The stored 1.25 is neither of the divisors that "100" and "50" store, which are 1 and 2, yet
    // the panel has to light an option for it: "50" and not "75".
    EXPECT_TRUE(IsOn("Settings/Resolution/50"));
    EXPECT_TRUE(IsOn("Settings/Graphics/Medium"));
    EXPECT_TRUE(IsOn("Settings/Shadows/Off"));
    EXPECT_TRUE(IsOn("Settings/Grass/Off"));
    EXPECT_TRUE(IsOn("Settings/ImageEffects/On"));
    EXPECT_TRUE(IsOn("Settings/Bloom/Off"));
    EXPECT_TRUE(IsOn("Controls/Controllers/Tilt"));
    EXPECT_TRUE(IsOn("Controls/Gear/Manual"));
    EXPECT_FALSE(IsOn("Settings/Resolution/75"));
    EXPECT_FALSE(IsOn("Controls/Gear/Auto"));
    EXPECT_FLOAT_EQ(At<platform::Slider>("UI/SettingsPanel/Settings/Sound/Slider").value(), 0.4f);
    EXPECT_FLOAT_EQ(At<platform::Slider>("UI/SettingsPanel/Controls/Sensitivity/Slider").value(),
                    0.25f);
    // Showing "50" did not switch to the divisor 2, nor anything else to its option.
    EXPECT_FLOAT_EQ(Prefs::Resolution(), 1.25f);
    // The stored value and the live game are checked separately, because an option that fires by
    // mistake could change either one.
    EXPECT_EQ(engine.app().screenWidth, width);
    EXPECT_EQ(platform::QualitySettings::Current().level, level);
    EXPECT_EQ(Prefs::Quality(), "Medium");
    EXPECT_EQ(Truck().automaticGear, automatic);
    EXPECT_EQ(GrassShown(), grass);
    // Once open, the options answer again.
    OpenPage("Settings");
    // Without this press, a panel that silenced its options while opening and never let them
    // answer again would pass the test.
    Click("UI/SettingsPanel/Settings/Resolution/100");
    EXPECT_FLOAT_EQ(Prefs::Resolution(), 1);
}

// One row of the option table. `name` is also the suffix of the test name, so it must be unique
// and hold no spaces or slashes. `stored` may be empty and is then skipped; `check` is called
// unconditionally, and an empty one would throw.
struct Command {
    const char* name;
    /// The option pressed, under "UI/SettingsPanel/".
    const char* option;
    /// Before the drive starts.
    std::function<void()> stored;
    /// What the running game and the profile show afterwards.
    std::function<void(SettingsTest&)> check;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name when a test fails,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

class CommandTest : public SettingsTest, public ::testing::WithParamInterface<Command> {};

TEST_P(CommandTest, PressingAnOptionAppliesItAtOnceAndStoresIt) {
    const Command& c = GetParam();
    // Has to come before the drive, so that the game starts with the stored value, mostly the
    // opposite of the option pressed, and the press has something to change.
    if (c.stored) c.stored();
    StartDriving();
    OpenPanel();
    const std::string option = std::string(kPanel) + "/" + c.option;
    // Cuts the page name out of the path. "UI/SettingsPanel" has 16 characters, so the page starts
    // at 17; in "UI/SettingsPanel/Settings/Graphics/Low" the next slash is at 25, which gives 8
    // characters, "Settings". The literal 17 has to follow any change of kPanel.
    OpenPage(option.substr(std::string(kPanel).size() + 1, option.find('/', 17) - 17));
    Click(option);
    EXPECT_TRUE(Object(option).RequireComponent<platform::Toggle>().isOn());
    c.check(*this);
    // Applying a setting must not set the clock going, though it reaches into the held game.
    EXPECT_EQ(platform::Time::timeScale(), 0.f) << "the game stays paused";
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandTest,
    ::testing::Values(
        Command{"QualityLow", "Settings/Graphics/Low", [] { Prefs::SetQuality("High"); },
                [](SettingsTest&) {
                    EXPECT_EQ(Prefs::Quality(), "Low");
                    // The stored word and the engine's level are separate: Low goes with level 0
                    // and High, in the next row, with level 6.
                    EXPECT_EQ(platform::QualitySettings::Current().level, 0);
                }},
        Command{"QualityHigh", "Settings/Graphics/High", [] { Prefs::SetQuality("Low"); },
                [](SettingsTest&) {
                    EXPECT_EQ(Prefs::Quality(), "High");
                    EXPECT_EQ(platform::QualitySettings::Current().level, 6);
                }},
        Command{"Res50", "Settings/Resolution/50", [] { Prefs::SetResolution(1); },
                [](SettingsTest& t) {
                    // The preference holds a divisor, not a percentage: 2 halves the 1920 pixels
                    // of full width to 960, and the height follows to 540.
                    EXPECT_FLOAT_EQ(Prefs::Resolution(), 2);
                    EXPECT_EQ(t.App().screenWidth, 960);
                    EXPECT_EQ(t.App().screenHeight, 540);
                }},
        Command{"Res100",
                "Settings/Resolution/100",
                {},
                [](SettingsTest& t) {
                    // This row stores nothing beforehand, so the drive starts with whatever
                    // resolution the profile holds by itself.
                    EXPECT_FLOAT_EQ(Prefs::Resolution(), 1);
                    EXPECT_EQ(t.App().screenWidth, 1920);
                }},
        Command{"ShadowOff", "Settings/Shadows/Off", [] { Prefs::SetShadows("On"); },
                [](SettingsTest& t) {
                    EXPECT_EQ(Prefs::Shadows(), "Off");
                    // Read from the light in the scene, so a choice that was stored but not passed
                    // on to the sky would fail.
                    EXPECT_EQ(t.At<platform::Light>("Assets/Sky Dome/Light").shadows,
                              platform::LightShadows::None);
                }},
        Command{"ShadowOn", "Settings/Shadows/On", [] { Prefs::SetShadows("Off"); },
                [](SettingsTest& t) {
                    EXPECT_EQ(Prefs::Shadows(), "On");
                    EXPECT_EQ(t.At<platform::Light>("Assets/Sky Dome/Light").shadows,
                              platform::LightShadows::Hard);
                }},
        Command{"ColorOn", "Settings/ImageEffects/On", [] { Prefs::SetColorGrading(false); },
                [](SettingsTest& t) {
                    EXPECT_TRUE(Prefs::ColorGrading());
                    // The effect is checked on the main camera's own component, next to the stored
                    // value.
                    EXPECT_TRUE(
                        t.At<platform::PostProcessing>(kMainCameraName).colorGrading.enabled);
                }},
        Command{"BloomOn", "Settings/Bloom/On", [] { Prefs::SetBloom(false); },
                [](SettingsTest& t) {
                    EXPECT_TRUE(Prefs::Bloom());
                    EXPECT_TRUE(t.At<platform::PostProcessing>(kMainCameraName).bloom.enabled);
                }},
        Command{"BloomOff", "Settings/Bloom/Off", [] { Prefs::SetBloom(true); },
                [](SettingsTest& t) {
                    EXPECT_FALSE(Prefs::Bloom());
                    EXPECT_FALSE(t.At<platform::PostProcessing>(kMainCameraName).bloom.enabled);
                }},
        Command{"GrassOff", "Settings/Grass/Off", [] { Prefs::SetGrass("On"); },
                [](SettingsTest& t) {
                    EXPECT_EQ(Prefs::Grass(), "Off");
                    EXPECT_FALSE(t.GrassShown());
                }},
        Command{"GrassOn", "Settings/Grass/On", [] { Prefs::SetGrass("Off"); },
                [](SettingsTest& t) {
                    EXPECT_EQ(Prefs::Grass(), "On");
                    EXPECT_TRUE(t.GrassShown());
                }},
        Command{"ControllerSteer", "Controls/Controllers/Steering", [] { Prefs::SetController(0); },
                [](SettingsTest& t) {
                    // The stored numbers are 0 for Button, 1 for Tilt and 2 for Steering, an order
                    // that other code reading the preference depends on.
                    EXPECT_EQ(Prefs::Controller(), 2);
                    // The path has to be spelled just as the scene spells the object, or the
                    // lookup fails.
                    EXPECT_TRUE(t.Object("UI/Controls/SteeeringWheel").activeSelf());
                }},
        Command{"ControllerButton", "Controls/Controllers/Button", [] { Prefs::SetController(2); },
                [](SettingsTest& t) {
                    EXPECT_EQ(Prefs::Controller(), 0);
                    EXPECT_TRUE(t.Object("UI/Controls/Button").activeSelf());
                }},
        // Two commands run, Auto's as it goes off and Manual's: only the option now on acts.
        Command{"GearManual", "Controls/Gear/Manual", [] { Prefs::SetGear("Auto"); },
                [](SettingsTest& t) {
                    EXPECT_EQ(Prefs::Gear(), "Manual");
                    EXPECT_FALSE(t.Truck().automaticGear);
                    // The two gear controls change places: with Manual on, ManualGear is active
                    // and Gear is not, and the Auto row expects the reverse.
                    EXPECT_TRUE(t.Object("UI/Controls/ManualGear").activeSelf());
                    EXPECT_FALSE(t.Object("UI/Controls/Gear").activeSelf());
                }},
        Command{"GearAutomatic", "Controls/Gear/Auto", [] { Prefs::SetGear("Manual"); },
                [](SettingsTest& t) {
                    EXPECT_EQ(Prefs::Gear(), "Auto");
                    EXPECT_TRUE(t.Truck().automaticGear);
                    EXPECT_FALSE(t.Object("UI/Controls/ManualGear").activeSelf());
                    EXPECT_TRUE(t.Object("UI/Controls/Gear").activeSelf());
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TheSlidersSetTheVolumeAndTheSteeringSensitivity) {
    StartDriving();
    OpenPanel();
    OpenPage("Settings");
    // Set by code and not by a finger, after the page is open, so that the slider already listens
    // when its value changes.
    At<platform::Slider>("UI/SettingsPanel/Settings/Sound/Slider").SetValue(0.3f);
    EXPECT_FLOAT_EQ(Prefs::Audio(), 0.3f);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.3f);
    OpenPage("Controls");
    // Negative values are valid here and must arrive unchanged, both in the profile and in the
    // controls of the running game.
    At<platform::Slider>("UI/SettingsPanel/Controls/Sensitivity/Slider").SetValue(-0.2f);
    EXPECT_FLOAT_EQ(Prefs::Sensitivity(), -0.2f);
    EXPECT_FLOAT_EQ(At<MobileButtons>("UI/Controls").sensitivity, -0.2f);
}

TEST_F(SettingsTest, TheClockButtonMovesTheTimeOfDayOnByAnHour) {
    StartDriving();
    OpenPanel();
    OpenPage("Settings");
    auto& sky = At<platform::SkyController>("Assets/Sky Dome");
    // The open panel holds the sky's clock, so nothing but the button can move the hour between
    // this reading and the next.
    const float hour = sky.hour();
    Click("UI/SettingsPanel/Settings/Time");
    // The remainder covers midnight: from 23.5 the button leads to 24.5, which has to read as 0.5.
    EXPECT_NEAR(sky.hour(), std::fmod(hour + 1, 24.f), 1e-3);
}

TEST_F(SettingsTest, TheLanguageButtonSwitchesTheLabelsAtOnce) {
    StartDriving();
    OpenPanel();
    OpenPage("Settings");
    const std::string caption = "UI/SettingsPanel/Settings/Graphics/Caption";
    // The rest of the test counts presses from Chinese, so another starting language would turn
    // every later expectation round.
    ASSERT_EQ(platform::PlainPrefs::GetString(Prefs::kLang), "zh");
    const std::string chinese = Label(caption);
    Click("UI/SettingsPanel/Settings/Reward/Language");
    EXPECT_EQ(platform::PlainPrefs::GetString(Prefs::kLang), "en");
    EXPECT_EQ(LocalizationManager::GetInstance().language(), "en");
    EXPECT_NE(Label(caption), chinese);
    // That the label changed is not enough: it must show the text the language table now gives for
    // its key.
    EXPECT_EQ(Label(caption), LocalizationManager::GetInstance().GetValue("Graphics"));
    Click("UI/SettingsPanel/Settings/Reward/Language");
    EXPECT_EQ(Label(caption), chinese);
    // Any other stored language goes to Chinese.
    platform::PlainPrefs::SetString(Prefs::kLang, "fr");
    // Only the stored word was altered; the labels are still Chinese from the last press. A switch
    // that went by the language on show would turn to English here, so the decision must come from
    // the preference.
    Click("UI/SettingsPanel/Settings/Reward/Language");
    EXPECT_EQ(platform::PlainPrefs::GetString(Prefs::kLang), "zh");
}

TEST_F(SettingsTest, AWatchedVideoAddsFiveThousandToTheBalance) {
    Prefs::SetMoney(1234.5f);
    StartDriving();
    OpenPanel();
    OpenPage("Settings");
    const std::string money = "UI/SettingsPanel/Settings/Reward/Money";
    // The fraction is shown, and the currency sign follows the number.
    EXPECT_EQ(Label(money), "1234.5$");
    // Off the device the video counts as watched at once.
    Click("UI/SettingsPanel/Settings/Reward/Video");
    // 1234.5 plus 5000 gives 6234.5, and the label must follow while the page is still open.
    EXPECT_FLOAT_EQ(Prefs::Money(), 6234.5f);
    EXPECT_EQ(Label(money), "6234.5$");
    // Changed behind the open panel, so the label can learn of it only by being filled again at
    // the next opening. The number is large enough that default stream formatting would print
    // 2e+07.
    Prefs::SetMoney(20000000);
    ClosePanel();
    OpenPanel();
    OpenPage("Settings");
    EXPECT_EQ(Label(money), "20000000$") << "plain digits, the balance of now";
}

TEST_F(SettingsTest, TheJobBoardShowsTheProfile) {
    Prefs::SetMoney(2500);
    Prefs::SetLevel(3);
    Prefs::SetXp(700);
    Prefs::SetPlayer("Ada");
    StartDriving();
    OpenPanel();
    const std::string board = "UI/SettingsPanel/Navigation/";
    EXPECT_EQ(Label(board + "Panel/Profile/Panel/Balance"), TsTools::MoneyStr(2500));
    // The label named Experience shows the level, 3; the 700 points appear only in the ring below.
    EXPECT_EQ(Label(board + "Panel/Profile/Panel/Experience"), "3");
    EXPECT_EQ(Label(board + "Panel/Header/Name"), "Ada");
    // Level 3 takes 1400 points to complete, so 700 fill half the ring.
    EXPECT_FLOAT_EQ(At<platform::Image>(board + "Panel/Profile/Panel/Logo/Ring").fillAmount(),
                    700.f / 1400.f);
}

TEST_F(SettingsTest, AStoredLevelBelowOneIsMeasuredAsLevelOne) {
    // A level that normal play should not produce, used to show that the ring's divisor is then
    // taken for level 1 and not computed from -4.
    Prefs::SetLevel(-4);
    Prefs::SetXp(250);
    StartDriving();
    OpenPanel();
    EXPECT_FLOAT_EQ(At<platform::Image>("UI/SettingsPanel/Navigation/Panel/Profile/Panel/Logo/Ring")
                        .fillAmount(),
                    250.f / static_cast<float>(TsTools::XpToLevelUp(1)));
}

TEST_F(SettingsTest, APlayerNameIsShownAsTypedNotAsMarkup) {
    Prefs::SetPlayer("  <size=300>Big</size>  ");
    StartDriving();
    OpenPanel();
    auto& name = At<platform::Text>("UI/SettingsPanel/Navigation/Panel/Header/Name");
    // With rich text off, the tags are drawn as characters, so a name cannot change the size of
    // its own label.
    EXPECT_FALSE(name.richText);
    // The spaces at both ends are gone but the tags remain. The 20 characters left are under the
    // limit of 24, so nothing is cut.
    EXPECT_EQ(name.text, "<size=300>Big</size>");
}

// Needs no scene, since ShownName is called on the class. Trimming comes before the blank check,
// so " \t " becomes "Guest" just as "" does, and of the 26 letters the first 24 remain, up to x.
TEST(ShownNameTest, NamesAreTrimmedCutAndNeverBlank) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"Ada", "Ada"},
        {"  Ada \t", "Ada"},
        {"", "Guest"},
        {" \t ", "Guest"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
        // Characters, not bytes: 25 Chinese characters keep 24.
        {"司机司机司机司机司机司机司机司机司机司机司机司机司",
         "司机司机司机司机司机司机司机司机司机司机司机司机"},
    };
    // The Chinese case tells the two ways of counting apart: its 25 characters take 75 bytes in
    // UTF-8, and a cut after 24 bytes would leave only 8 of them.
    for (const auto& c : cases)
        EXPECT_EQ(OnSettingsEnable::ShownName(c.stored), c.shown) << c.stored;
}

}  // namespace
}  // namespace fw::test
