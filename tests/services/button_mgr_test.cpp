// Channel buttons: which ones each channel shows, the age-rating picture, the language toggle and
// the test button's video.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "profile/localization_manager.h"
#include "services/button_mgr.h"
#include "services/constant.h"
#include "services_fixture.h"

namespace fw {
namespace {

using BTN = ButtonMgr::BTN;

// Builds single channel buttons in an otherwise bare scene. Host answers and test mode have to be
// set before MakeButton, because a button decides on waking what it shows.
class ButtonMgrTest : public test::ServicesTest {
  protected:
    // Made as a scene builder makes it: the fields are set before the component wakes.
    platform::GameObject& MakeButton(BTN kind, const char* name) {
        // Between BeginLoad and EndLoad new components don't wake. This gives the button its kind
        // and both children first; if it woke inside AddComponent, it would decide with the
        // default kind.
        engine.scene().BeginLoad();
        platform::GameObject& o = platform::NewObject(name);
        platform::NewObject("Text", &o.transform()).AddComponent<platform::Text>().text = "8+";
        platform::NewObject("img", &o.transform()).AddComponent<platform::Image>();
        // This name is the component's button kind; the object's own name is the one passed to
        // NewObject.
        o.AddComponent<ButtonMgr>().name = kind;
        engine.scene().EndLoad();
        return o;
    }
    // The button's own switch is read, not its parents'. Find must return switched-off objects
    // too, since the tests ask about hidden buttons and dereference the result.
    static bool Shown(const char* path) { return platform::Find(path)->activeSelf(); }
};

// What the host answers for channel and reward, and the buttons that should then be visible. The
// order of shown doesn't matter, as the test sorts it.
struct VisibilityCase {
    const char* channel;
    bool reward;
    std::vector<const char*> shown;
};

class ButtonVisibilityTest : public ButtonMgrTest,
                             public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(ButtonVisibilityTest, EachChannelShowsItsButtons) {
    host->SetAnswer("getChannel", std::string(GetParam().channel));
    host->SetAnswer("getReward", GetParam().reward);
    host->SetAnswer("getAge", 18);
    // The map walks its keys in alphabetical order, so the visible names are collected already
    // sorted.
    const std::map<std::string, BTN> all{{"REWARD", BTN::REWARD}, {"MOREGAME", BTN::MOREGAME},
                                         {"YINSI", BTN::YINSI},   {"KEFU", BTN::KEFU},
                                         {"EXIT", BTN::EXIT},     {"AGE", BTN::AGE},
                                         {"LANG", BTN::LANG}};
    for (const auto& [name, kind] : all) MakeButton(kind, name.c_str());
    std::vector<std::string> shown;
    for (const auto& [name, kind] : all)
        if (Shown(name.c_str())) shown.push_back(name);
    // Copied into strings so that the comparison is by text; comparing const char* would compare
    // addresses.
    std::vector<std::string> expected(GetParam().shown.begin(), GetParam().shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

// EXIT is in every row and REWARD follows the reward flag. The others depend on the channel: going
// from "oppo" with a reward to "vivo" without one loses both REWARD and MOREGAME, and LANG appears
// for "hw" alone. The channel also becomes the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Channels, ButtonVisibilityTest,
    ::testing::Values(VisibilityCase{"none", true, {"EXIT", "REWARD"}},
                      VisibilityCase{"overseas", false, {"EXIT"}},
                      VisibilityCase{
                          "oppo", true, {"AGE", "EXIT", "KEFU", "MOREGAME", "REWARD", "YINSI"}},
                      VisibilityCase{"vivo", false, {"AGE", "EXIT", "KEFU", "YINSI"}},
                      VisibilityCase{"hw", false, {"EXIT", "LANG", "YINSI"}},
                      VisibilityCase{"hwedu", false, {"EXIT", "KEFU", "YINSI"}},
                      VisibilityCase{"meizu", false, {"EXIT", "YINSI"}}),
    [](const auto& info) { return std::string(info.param.channel); });

struct AgeCase {
    const char* name;
    const char* channel;
    int age;
    bool testMode;
    bool picture;  // the picture shows instead of the label
};

class AgeRatingTest : public ButtonMgrTest, public ::testing::WithParamInterface<AgeCase> {
  protected:
    // Registers a picture for 12 and no other age, so age 8 has none to load and must keep its
    // label. The key has to match the path the button asks for, letter by letter.
    void SetUp() override {
        platform::Resources::RegisterAsset<platform::Sprite>("My/Textrues/12", [] {
            return std::make_shared<platform::Sprite>(platform::Sprite{.name = "12+"});
        });
    }
};

TEST_P(AgeRatingTest, TheAgeRatingShowsThePictureOnlyForAMinorWithAPicture) {
    SetTestMode(GetParam().testMode);
    host->SetAnswer("getChannel", std::string(GetParam().channel));
    host->SetAnswer("getAge", GetParam().age);
    platform::GameObject& age = MakeButton(BTN::AGE, "Age");
    // The test-mode row has the host answer "oppo" and 12, yet the bridge reports "none" and 18.
    // The button is therefore hidden and no picture is picked.
    EXPECT_EQ(age.activeSelf(), !GetParam().testMode) << "test mode reports channel \"none\"";
    // Picture and label are alternatives, so exactly one of the two is switched on. Their own
    // switches are read, which still works in the row where the button itself is hidden.
    EXPECT_EQ(Shown("Age/img"), GetParam().picture);
    EXPECT_EQ(Shown("Age/Text"), !GetParam().picture);
    auto& sprite = platform::Find("Age/img")->GetComponent<platform::Image>()->sprite;
    // The null check comes first because the rows without a picture may have no sprite. Both sides
    // are compared as booleans, so a sprite set by mistake fails as well.
    EXPECT_EQ(sprite != nullptr && sprite->name == "12+", GetParam().picture);
}

// The last two rows hold ages no real player has: -3 and two billion must leave the label in
// place.
INSTANTIATE_TEST_SUITE_P(Ages, AgeRatingTest,
                         ::testing::Values(AgeCase{"Vivo12", "vivo", 12, false, true},
                                           AgeCase{"Vivo18", "vivo", 18, false, false},
                                           AgeCase{"OppoTestMode", "oppo", 12, true, false},
                                           AgeCase{"Vivo8NoPicture", "vivo", 8, false, false},
                                           AgeCase{"NegativeAge", "vivo", -3, false, false},
                                           AgeCase{"HugeAge", "oppo", 2000000000, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ToggleCase {
    const char* name;
    const char* stored;  // nullptr: nothing stored
    const char* after;
};

class LanguageToggleTest : public ButtonMgrTest,
                           public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(LanguageToggleTest, TheLanguageButtonTogglesZhToEnAndEverythingElseToZh) {
    // A null pointer leaves the preference unset, which is a different case from storing an empty
    // text.
    if (GetParam().stored) platform::PlainPrefs::SetString("lang", GetParam().stored);
    host->SetAnswer("getChannel", std::string("hw"));
    MakeButton(BTN::LANG, "Lang").GetComponent<ButtonMgr>()->changeLang();
    // The toggle has to change the stored preference and the running language manager together, or
    // the language would differ after a restart.
    EXPECT_EQ(platform::PlainPrefs::GetString("lang"), GetParam().after);
    EXPECT_EQ(LocalizationManager::GetInstance().language(), GetParam().after);
}

// With nothing stored the result is "en", the same as for a stored "zh", so an unset language
// counts as Chinese here. An unknown "fr" goes to "zh" and not to "en".
INSTANTIATE_TEST_SUITE_P(Stored, LanguageToggleTest,
                         ::testing::Values(ToggleCase{"Zh", "zh", "en"},
                                           ToggleCase{"En", "en", "zh"},
                                           ToggleCase{"Other", "fr", "zh"},
                                           ToggleCase{"None", nullptr, "en"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonMgrTest, TheRewardButtonsVideoOnlyWritesItsLogLine) {
    // The video answers without delay, but its callback still arrives through the frame loop,
    // hence the two frames before the log is checked.
    ScriptVideo({.delayFrames = 0});
    MakeButton(BTN::REWARD, "Video").GetComponent<ButtonMgr>()->clickReward();
    EXPECT_EQ(host->CallCount("openVideo"), 1);
    Frames(2);
    EXPECT_EQ(LoggedWith({"激励回调成功"}), 1);
}

TEST_F(ButtonMgrTest, ExitPrivacyAndMoreGamesGoToTheHost) {
    // This channel shows all three buttons used below, so none of them is hidden when it is
    // clicked.
    host->SetAnswer("getChannel", std::string("oppo"));
    MakeButton(BTN::EXIT, "Exit").GetComponent<ButtonMgr>()->exit();
    MakeButton(BTN::YINSI, "Privacy").GetComponent<ButtonMgr>()->clickYS();
    MakeButton(BTN::MOREGAME, "More").GetComponent<ButtonMgr>()->more();
    EXPECT_EQ(host->CallCount("exit"), 1);
    EXPECT_EQ(host->CallCount("clickYS"), 1);
    EXPECT_EQ(host->CallCount("moreGame"), 1);
}

}  // namespace
}  // namespace fw
