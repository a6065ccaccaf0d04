// Fixed texts in two languages: reading the dictionaries, labels and pictures following the
// language, and the launch splash that fixes the language from the channel.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/health_scene.h"
#include "content/welcome_scene.h"
#include "frontend/welcome_buttons.h"
#include "platform/core/resources.h"
#include "profile/localization_image.h"
#include "profile/localization_manager.h"
#include "profile/localization_text.h"
#include "profile/prefs.h"
#include "services/button_mgr.h"
#include "services/reward_node.h"
#include "services/services_fixture.h"

namespace fw {
namespace {

using Dictionary = LocalizationManager::Dictionary;

// Helpers shared by the language tests. The components under test do their own work while frames
// run; the tests then look at the texts and the saved choice.
class LocalizationTest : public test::ServicesTest {
  protected:
    // Puts the text and the localizing component on one object and returns the text, because the
    // result appears there. The key is set after the component exists, so callers run a frame
    // before reading.
    platform::Text& Label(const std::string& key, platform::Transform* parent = nullptr) {
        auto& o = platform::NewObject("Label " + key, parent);
        auto& text = o.AddComponent<platform::Text>();
        o.AddComponent<LocalizationText>().key = key;
        return text;
    }
    // Reads the raw preference instead of asking the manager, so a test can tell a saved choice
    // from one held in memory.
    std::string Stored() { return platform::PlainPrefs::GetString("lang"); }
};

// The first occurrence of a key wins, a key without text is kept with an empty value, and the
// final line needs no line end.
TEST_F(LocalizationTest, AMessyDictionaryLoadsCleanlyWithALogLineForEachBadLine) {
    // The three leading bytes are the UTF-8 byte order mark. They must be dropped, or the first
    // key would be the mark plus "Play" and the later "Play" would not count as a repeat.
    const std::string text =
        "\xEF\xBB\xBFPlay=Play\r\n"
        "\r\n"
        "   \r\n"
        "a line without an equals sign\r\n"
        "Exit=Exit\r\n"
        "Play=Second play\r\n"
        "Sum=1+1=2\r\n"
        "=no key\r\n"
        "Refrigerated =Reefer\r\n"
        "Empty=\r\n"
        "Last=no line end";
    const Dictionary d = LocalizationManager::Parse(text, "lang/test");
    // "Sum=1+1=2" yields "1+1": the value ends at the second equals sign. The blank before the
    // sign in "Refrigerated =Reefer" stays part of the key.
    EXPECT_EQ(d, (Dictionary{{"Play", "Play"},
                             {"Exit", "Exit"},
                             {"Sum", "1+1"},
                             {"Refrigerated ", "Reefer"},
                             {"Empty", ""},
                             {"Last", "no line end"}}));
    EXPECT_EQ(LoggedWith({"lang/test:4", "no \"=\""}), 1);
    EXPECT_EQ(LoggedWith({"lang/test:6", "\"Play\" repeated"}), 1);
    EXPECT_EQ(LoggedWith({"lang/test:8", "no key"}), 1);
    EXPECT_EQ(warnings.size(), 3u) << "blank lines and CRLF ends are not errors";
}

TEST_F(LocalizationTest, TheManagerReadsTheDictionaryResourcesAndAnswersByLanguage) {
    // The assets directory is shared beyond this test, so the old value is kept and put back at
    // the end.
    const auto saved = platform::Resources::AssetsDirectory();
    const auto dir = std::filesystem::temp_directory_path() / "fw_localization_test";
    std::filesystem::create_directories(dir / "lang");
    std::ofstream(dir / "lang/zh.txt", std::ios::binary)
        << "Play=开始\r\nbroken line\r\nPlay=again\r\n";
    std::ofstream(dir / "lang/en.txt", std::ios::binary) << "Play=Play\n\nOnlyEnglish=Yes\n";
    // Redirected before the manager is first asked for, so that it reads these two files and not
    // the game's own.
    platform::Resources::SetAssetsDirectory(dir);

    LocalizationManager& m = LocalizationManager::GetInstance();
    EXPECT_EQ(m.GetValue("Play"), "开始");
    EXPECT_EQ(m.GetValue("OnlyEnglish"), "")
        << "a key missing from the current dictionary has no text";
    m.setLang("en");
    EXPECT_EQ(m.GetValue("Play"), "Play");
    EXPECT_EQ(m.GetValue("OnlyEnglish"), "Yes");
    EXPECT_EQ(Stored(), "en");
    EXPECT_EQ(LoggedWith({"lang/zh:2"}), 1);
    EXPECT_EQ(LoggedWith({"lang/zh:3", "repeated"}), 1);

    platform::Resources::SetAssetsDirectory(saved);
    std::filesystem::remove_all(dir);
}

// A dictionary that is a device or a pipe is refused at once, not read until memory runs out, and
// the refusal is said once: the labels stay empty rather than the load being retried every frame.
TEST_F(LocalizationTest, ADictionaryThatIsNotAPlainFileIsRefusedOnceWithAClearLine) {
    const auto saved = platform::Resources::AssetsDirectory();
    const auto dir = std::filesystem::temp_directory_path() / "fw_localization_device_test";
    // A directory left by an interrupted run would make create_symlink and mkfifo fail, since both
    // refuse an existing name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "lang");
    // /dev/zero yields bytes without end, and opening a pipe for reading normally blocks until a
    // writer appears, so the kind of file has to be checked before it is opened or read.
    std::filesystem::create_symlink("/dev/zero", dir / "lang/zh.txt");
    ASSERT_EQ(mkfifo((dir / "lang/en.txt").c_str(), 0600), 0);
    platform::Resources::SetAssetsDirectory(dir);

    LocalizationManager& m = LocalizationManager::GetInstance();
    // Three lookups stand in for three frames; no frame is run. A load tried again on a later
    // lookup would show as a second log line below.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(m.GetValue("Play"), "");
    EXPECT_TRUE(m.dic1().empty());
    EXPECT_TRUE(m.dic2().empty());
    EXPECT_EQ(LoggedWith({"lang/zh.txt", "not a regular file"}), 1);
    EXPECT_EQ(LoggedWith({"lang/en.txt", "not a regular file"}), 1);

    platform::Resources::SetAssetsDirectory(saved);
    std::filesystem::remove_all(dir);
}

TEST_F(LocalizationTest, TheGamesDictionariesLoadWithoutComplaintAndHaveTheSameKeys) {
    LocalizationManager& m = LocalizationManager::GetInstance();
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_FALSE(m.dic1().empty());
    // Equal sizes, together with the lookup of each key in the loop, prove that the two key sets
    // are the same.
    ASSERT_EQ(m.dic1().size(), m.dic2().size());
    for (const auto& [key, text] : m.dic1()) {
        EXPECT_TRUE(m.dic2().contains(key)) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    for (const char* trailer :
         {"CurtainSide", "Container", "FoodTank", "CementTank", "Refrigerated ", "Woods", "FlatBed",
          "CarTransporter", "OpenTop", "Gooseneck", "Tipper", "Overweight"})
        EXPECT_TRUE(m.dic1().contains(trailer) && m.dic2().contains(trailer))
            << '"' << trailer << '"';
}

TEST_F(LocalizationTest, SwitchingTheLanguageUpdatesEveryDictionaryLabelAndPictureWithinOneFrame) {
    LocalizationManager& m = LocalizationManager::GetInstance();
    // The expectations before the toggle come from dic1, which holds the Chinese texts, so the
    // test has to start in that language.
    ASSERT_EQ(m.language(), "zh");
    platform::GameObject& panel = platform::NewObject("Panel");
    std::vector<std::pair<std::string, platform::Text*>> labels;
    for (const auto& [key, text] : m.dic1())
        labels.emplace_back(key, &Label(key, &panel.transform()));
    auto& pictureObject = platform::NewObject("Picture", &panel.transform());
    auto& image = pictureObject.AddComponent<platform::Image>();
    auto& picture = pictureObject.AddComponent<LocalizationImage>();
    picture.zh = std::make_shared<platform::Sprite>(platform::Sprite{.name = "zh"});
    picture.en = std::make_shared<platform::Sprite>(platform::Sprite{.name = "en"});
    Frames(1);
    for (const auto& [key, label] : labels) ASSERT_EQ(label->text, m.dic1().at(key)) << key;
    EXPECT_EQ(image.sprite, picture.zh);

    // The toggle changes the manager; the labels and the picture pick up the new language during
    // the next frame.
    m.ToggleLanguage();
    Frames(1);
    for (const auto& [key, label] : labels) EXPECT_EQ(label->text, m.dic2().at(key)) << key;
    EXPECT_EQ(image.sprite, picture.en);
    EXPECT_EQ(picture.key, "en");
}

TEST_F(LocalizationTest, APressOnTheLanguageButtonSwitchesTheLabelsOnScreen) {
    platform::SceneManager::Register("LocalizationTest.Panel", [] {
        platform::World& world = platform::Engine::Current().scene();
        auto& ui = platform::CreateUiObject(world, "UI", nullptr);
        ui.gameObject().AddComponent<platform::Canvas>();
        auto& button = platform::CreateUiObject(world, "Lang", &ui.transform());
        button.sizeDelta = {300, 100};
        button.gameObject().AddComponent<platform::Image>();
        auto& b = button.gameObject().AddComponent<platform::Button>();
        auto& mgr = button.gameObject().AddComponent<ButtonMgr>();
        mgr.name = ButtonMgr::BTN::LANG;
        b.onClick.AddListener([&mgr] { mgr.changeLang(); });
        auto& label = platform::CreateUiObject(world, "Text", &button.transform());
        label.gameObject().AddComponent<platform::Text>();
        label.gameObject().AddComponent<LocalizationText>().key = "Play";
    });
    // Answered before the scene loads, because the language is chosen on first use and may come
    // from the channel.
    host->SetAnswer("getChannel", std::string("hw"));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("LocalizationTest.Panel"));
    Frames(1);
    // The pointer is used again after the click, so the test relies on the language changing
    // without the scene being loaded anew.
    auto* label = platform::Find("UI/Lang/Text")->GetComponent<platform::Text>();
    EXPECT_EQ(label->text, "开始驾驶");
    Play("0 click UI/Lang");
    Frames(10);
    EXPECT_EQ(Stored(), "en");
    EXPECT_EQ(label->text, "Play");
}

TEST_F(LocalizationTest, AMissingKeyShowsAnEmptyLabelAndIsLoggedOnce) {
    platform::Text& label = Label("NoSuchKey");
    label.text = "placeholder";
    // Thirty frames and one log line: the failed lookup must not be reported again on later
    // frames.
    Frames(30);
    EXPECT_EQ(label.text, "");
    EXPECT_EQ(LoggedWith({"NoSuchKey"}), 1);
}

struct FirstUseCase {
    const char* channel;
    const char* stored;  // nullptr: nothing stored yet
    const char* language;
};

// WithParamInterface adds the cases to the existing fixture; TestWithParam would bring in a second
// testing::Test base.
class FirstUseTest : public LocalizationTest, public ::testing::WithParamInterface<FirstUseCase> {};

TEST_P(FirstUseTest, OnFirstUseTheStoredLanguageOrElseTheChannelsIsTaken) {
    host->SetAnswer("getChannel", std::string(GetParam().channel));
    if (GetParam().stored) platform::PlainPrefs::SetString("lang", GetParam().stored);
    EXPECT_EQ(LocalizationManager::GetInstance().language(), GetParam().language);
    EXPECT_EQ(Stored(), GetParam().language);
}

// A stored choice wins over the channel: "overseas" alone gives English, but with "zh" stored it
// gives Chinese.
INSTANTIATE_TEST_SUITE_P(Cases, FirstUseTest,
                         ::testing::Values(FirstUseCase{"none", nullptr, "zh"},
                                           FirstUseCase{"overseas", nullptr, "en"},
                                           FirstUseCase{"oppo", nullptr, "zh"},
                                           FirstUseCase{"none", "en", "en"},
                                           FirstUseCase{"overseas", "zh", "zh"}));

struct SplashCase {
    const char* channel;
    const char* lang;
    bool notice;  // shown for 3 s before "Welcome"
};

class HealthSplashTest : public LocalizationTest, public ::testing::WithParamInterface<SplashCase> {
  protected:
    HealthSplashTest() {
        RegisterHealthScene();
        RegisterWelcomeScene();
    }
};

TEST_P(HealthSplashTest, TheSplashFixesTheLanguageFromTheChannelAndEndsInWelcome) {
    const SplashCase& c = GetParam();
    host->SetAnswer("getChannel", std::string(c.channel));
    // Stores the opposite of the expected language, so a splash that kept the old choice would
    // fail. On plain first use the stored choice would have won.
    platform::PlainPrefs::SetString(
        "lang", std::string(c.lang) == "zh" ? "en" : "zh");  // last run's choice
    ASSERT_TRUE(engine.scenes().LoadSceneNow("health"));
    // Checked before a frame runs: loading the scene is enough to fix the language.
    EXPECT_EQ(Stored(), c.lang);
    EXPECT_EQ(LocalizationManager::GetInstance().language(), c.lang);

    Frames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), c.notice ? "health" : "Welcome");
    if (c.notice) {
        EXPECT_TRUE(platform::Find("UI/Notice")->activeInHierarchy());
        // With the frame above this makes 176 frames, still short of 3 s; the 5 after the check
        // bring it to 181, past the limit.
        Frames(175);  // 2.95 s
        EXPECT_EQ(engine.scenes().activeSceneName(), "health");
        Frames(5);
        EXPECT_EQ(engine.scenes().activeSceneName(), "Welcome");
    }
    EXPECT_EQ(Stored(), c.lang);
    EXPECT_NE(platform::Find(RewardNode::kObjectName), nullptr)
        << "the receiver stays for the host's messages";
}

// The last argument names the cases after their channels; gtest accepts letters, digits and
// underscores there and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Channels, HealthSplashTest,
                         ::testing::Values(SplashCase{"none", "zh", false},
                                           SplashCase{"overseas", "en", false},
                                           SplashCase{"hwedu", "zh", false},
                                           SplashCase{"oppo", "zh", true},
                                           SplashCase{"vivo", "zh", true}),
                         [](const auto& info) { return std::string(info.param.channel); });

TEST_F(LocalizationTest, TheNoticeSpeaksTheSplashsLanguage) {
    RegisterHealthScene();
    host->SetAnswer("getChannel", std::string("oppo"));
    // The stored English is overruled by the channel, so the header must be in Chinese. One frame
    // is within the notice's time, so the welcome scene is not needed.
    platform::PlainPrefs::SetString("lang", "en");
    ASSERT_TRUE(engine.scenes().LoadSceneNow("health"));
    Frames(1);
    EXPECT_EQ(platform::Find("UI/Notice/Header")->GetComponent<platform::Text>()->text,
              "健康游戏忠告");
}

TEST_F(LocalizationTest, TheBootHookOpensTheSplashAfterTheFirstSceneUnlessItIsTheSplash) {
    platform::SceneManager::Register("LocalizationTest.First", [] {});
    InstallBootHook(engine);
    std::vector<std::string> loads;
    engine.scenes().AddLoadedListener([&](const std::string& s) { loads.push_back(s); });
    ASSERT_TRUE(engine.scenes().LoadSceneNow("LocalizationTest.First"));
    // Enough frames for both follow-up loads: the splash shows no notice in this setup, so it
    // passes straight on to the welcome scene.
    Frames(3);
    EXPECT_EQ(loads, (std::vector<std::string>{"LocalizationTest.First", "health", "Welcome"}));
}

TEST_F(LocalizationTest, TheBootHookLeavesTheSplashAloneWhenItIsTheFirstScene) {
    InstallBootHook(engine);
    std::vector<std::string> loads;
    engine.scenes().AddLoadedListener([&](const std::string& s) { loads.push_back(s); });
    ASSERT_TRUE(engine.scenes().LoadSceneNow("health"));
    Frames(3);
    // A second opening by the hook would appear as another "health" in the list.
    EXPECT_EQ(loads, (std::vector<std::string>{"health", "Welcome"}));
}

TEST_F(LocalizationTest, TheWelcomeShowsThePlayersNameAsTyped) {
    RegisterWelcomeScene();
    // The name looks like rich text markup. It has to appear letter for letter, not colour the
    // label.
    Prefs::SetPlayer("<color=#f00f>Max</color>");
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Welcome"));
    Frames(1);
    auto* name = platform::Find("UI/Header/Profile/Name")->GetComponent<platform::Text>();
    EXPECT_EQ(name->PlainText(), "<color=#f00f>Max</color>");
    // Every button of the front end tells the host it is showing, and nothing else is said.
    const auto buttons = engine.scene().FindAllComponents<WelcomeButtons>();
    EXPECT_FALSE(buttons.empty());
    // One changeState call per button component found, so a button that reports twice or not at
    // all breaks the count.
    EXPECT_EQ(host->CallCount("changeState"), static_cast<int>(buttons.size()));
    for (const auto& call : host->calls()) {
        if (call.method == "changeState") {
            EXPECT_EQ(call.argument, platform::HostArgument(1));
        }
    }
    EXPECT_TRUE(platform::Find("UI/Channel/Exit")->activeSelf());
    EXPECT_FALSE(platform::Find("UI/Channel/Privacy")->activeSelf());
}

}  // namespace
}  // namespace fw
