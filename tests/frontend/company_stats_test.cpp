// The company page and the player's card on the current-job page, opened as a player opens them:
// the pause button, then the page's tab. Values come from the profile each time a page is shown.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "frontend/company_stats.h"
#include "platform/base/number_format.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"

namespace fw {
namespace {

using platform::GameObject;

constexpr const char* kCompany = "UI/SettingsPanel/Navigation/Company/Content/";
constexpr const char* kCard = "UI/SettingsPanel/Navigation/Panel/";

class CompanyPageTest : public test::GameSceneTest {
  protected:
    // Separators as in an English-speaking locale, so money texts read "€ 48,250".
    platform::ScopedNumberLocale locale_{platform::NumberLocale::FromName("en_US.UTF-8")};

    void SetLanguage(std::string_view lang) {
        platform::PlainPrefs::SetString(Prefs::kLang, lang);
        LocalizationManager::Release();
    }
    GameObject& Get(std::string_view path) { return engine.scene().Require(path); }
    void Tap(std::string_view path) {
        Touch(1, path, true);
        Frames(1);
        Touch(1, path, false);
        Frames(1);
    }
    // Into the scene as a player: close the first-run help, start the engine, wait for the
    // dashboard, pause. The panel opens on the current job.
    void OpenPausePanel() {
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        Seconds(0.5f);
        if (engine.scene().Find("UI/Tutorial(Clone)/Start/Close"))
            Tap("UI/Tutorial(Clone)/Start/Close");
        Tap("UI/StartEngine");
        Seconds(8);
        Tap("UI/Pause");
        ASSERT_TRUE(Get("UI/SettingsPanel/Navigation/Panel").activeInHierarchy());
    }
    void OpenCompanyPage() {
        OpenPausePanel();
        Tap("UI/SettingsPanel/Navigation/CompanyTab");
        ASSERT_TRUE(Get("UI/SettingsPanel/Navigation/Company").activeInHierarchy());
    }
    // From the company page: the current job's page, then the company page, so both are filled
    // again.
    void ShowBothPagesAgain() {
        Tap("UI/SettingsPanel/Navigation/CurrentJobTab");
        Tap("UI/SettingsPanel/Navigation/CompanyTab");
    }
    platform::Text& Label(std::string_view path) {
        auto* text = Get(path).GetComponent<platform::Text>();
        EXPECT_NE(text, nullptr) << path;
        return *text;
    }
    std::string Company(std::string_view child) {
        return Label(kCompany + std::string(child)).text;
    }
};

TEST_F(CompanyPageTest, ANewProfileShowsOneTruckAndOneTrailerOwnedInBothLanguages) {
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        SetLanguage(lang);
        OpenCompanyPage();
        EXPECT_EQ(Company("Name"), "Guest");
        EXPECT_EQ(Company("Vals/TrucksVal"), "1/7");
        EXPECT_EQ(Company("Vals/TrailersVal"), "1/12");
        EXPECT_EQ(Company("Vals/JobsVal"), "0");
        EXPECT_EQ(Company("Vals/MoneyEarnedVal"), "€ 0,00");
        EXPECT_EQ(Company("Vals/MoneySpentVal"), "€ 0,00");
        // No distance yet: the zero form of the number text.
        EXPECT_EQ(Company("Vals/DistanceDrivenVal"), "0,00 KM");
        EXPECT_EQ(Company("Xp"), "0 / 1000 XP");
        EXPECT_EQ(Company("Lvl"), "Lvl 1");
    }
}

TEST_F(CompanyPageTest, ACareerShowsItsFigures) {
    SetLanguage("en");
    Prefs::SetPlayer("Ada");
    Prefs::SetLevel(3);
    Prefs::SetXp(450);
    Prefs::SetCompetedJobs(12);
    Prefs::SetMoneyEarnt(48250.f);
    Prefs::SetMoneySpent(12500.f);
    Prefs::SetDistanceDriven(5400);
    for (const char* bought : {"Daf", "Container", "Woods"}) Prefs::SetTruckBought(bought);
    OpenCompanyPage();
    EXPECT_EQ(Company("Name"), "Ada");
    EXPECT_EQ(Company("Vals/TrucksVal"), "2/7");
    EXPECT_EQ(Company("Vals/TrailersVal"), "3/12");
    EXPECT_EQ(Company("Vals/JobsVal"), "12");
    EXPECT_EQ(Company("Vals/MoneyEarnedVal"), "€ 48,250");
    EXPECT_EQ(Company("Vals/MoneySpentVal"), "€ 12,500");
    EXPECT_EQ(Company("Vals/DistanceDrivenVal"), "5,400 KM");
    EXPECT_EQ(Company("Xp"), "450 / 1400 XP");
    EXPECT_EQ(Company("Lvl"), "Lvl 3");
}

TEST_F(CompanyPageTest, ATrailerBoughtShowsWhenThePageIsShownAgain) {
    SetLanguage("zh");
    OpenCompanyPage();
    ASSERT_EQ(Company("Vals/TrailersVal"), "1/12");
    Prefs::SetTruckBought("Refrigerated ");
    ShowBothPagesAgain();
    EXPECT_EQ(Company("Vals/TrailersVal"), "2/12");
    EXPECT_EQ(Company("Vals/TrucksVal"), "1/7");
}

TEST_F(CompanyPageTest, AnotherLanguageLeavesTheFleetCountsAsTheyWere) {
    SetLanguage("de");
    OpenCompanyPage();
    EXPECT_EQ(Company("Vals/TrucksVal"), "");
    EXPECT_EQ(Company("Vals/TrailersVal"), "");
    EXPECT_EQ(Company("Vals/JobsVal"), "0");
    EXPECT_EQ(Company("Lvl"), "Lvl 1");
}

TEST_F(CompanyPageTest, TheCurrentJobPageShowsBalanceLevelNameAndExperienceRing) {
    SetLanguage("en");
    Prefs::SetPlayer("Ada");
    Prefs::SetMoney(12345.f);
    Prefs::SetLevel(4);
    Prefs::SetXp(800);  // of 1600 at level 4
    OpenPausePanel();
    EXPECT_EQ(Label(std::string(kCard) + "Profile/Panel/Balance").text, "€ 12,345");
    EXPECT_EQ(Label(std::string(kCard) + "Profile/Panel/Experience").text, "4");
    EXPECT_EQ(Label(std::string(kCard) + "Header/Name").text, "Ada");
    auto* ring =
        Get(std::string(kCard) + "Profile/Panel/Logo/Ring").GetComponent<platform::Image>();
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.5f);

    // Money changed elsewhere shows when the page is shown again.
    Prefs::SetMoney(500.f);
    Tap("UI/SettingsPanel/Navigation/CompanyTab");
    Tap("UI/SettingsPanel/Navigation/CurrentJobTab");
    EXPECT_EQ(Label(std::string(kCard) + "Profile/Panel/Balance").text, "€ 500");
}

// A stored level below 1 would make the experience needed 0 or negative (a division by zero for
// the ring at level −4): both pages count it as level 1.
TEST_F(CompanyPageTest, ALevelBelowOneCountsAsLevelOne) {
    SetLanguage("en");
    OpenCompanyPage();
    for (int stored : {0, -4, -9}) {
        SCOPED_TRACE(stored);
        Prefs::SetLevel(stored);
        Prefs::SetXp(250);
        ShowBothPagesAgain();
        EXPECT_EQ(Company("Xp"), "250 / 1000 XP");
        EXPECT_EQ(Company("Lvl"), "Lvl 1");
        EXPECT_EQ(Label(std::string(kCard) + "Profile/Panel/Experience").text, "1");
        EXPECT_FLOAT_EQ(Get(std::string(kCard) + "Profile/Panel/Logo/Ring")
                            .GetComponent<platform::Image>()
                            ->fillAmount(),
                        0.25f);
        EXPECT_EQ(Prefs::Level(), stored) << "the stored value is left as it is";
    }
}

struct NameCase {
    const char* stored;
    const char* shown;
};

// Names are typed by the player: markup stays literal, and the label keeps to one short line.
TEST_F(CompanyPageTest, ThePlayersNameIsShownAsTypedOnOneShortLine) {
    SetLanguage("en");
    const NameCase cases[] = {
        {"<size=300>Boss</size>", "<size=300>Boss</size>"},
        {"<color=#f00>Red</color>", "<color=#f00>Red</color>"},
        {"   ", "Guest"},
        {"", "Guest"},
        {"  Ada  ", "Ada"},
        {"Ada\nLovelace", "Ada Lovelace"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWX"},
        // Chinese characters are twice as wide as letters.
        {"长途卡车司机长途卡车司机长途卡车司机", "长途卡车司机长途卡车司机"},
    };
    OpenCompanyPage();
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::SetPlayer(c.stored);
        ShowBothPagesAgain();
        for (const std::string& path :
             {std::string(kCompany) + "Name", std::string(kCard) + "Header/Name"}) {
            const platform::Text& label = Label(path);
            EXPECT_EQ(label.text, c.shown) << path;
            EXPECT_FALSE(label.richText) << path;
            EXPECT_EQ(label.PlainText(), c.shown) << path;
        }
    }
}

TEST(CompanyStatsName, CutsLongNamesBetweenCharactersByWidth) {
    struct Case {
        std::string stored, shown;
    };
    const Case cases[] = {
        // 22 letters and two columns left: one Chinese character fits, whole.
        {std::string(22, 'a') + "车车", std::string(22, 'a') + "车"},
        // 23 letters and one column left: the Chinese character does not fit.
        {std::string(23, 'a') + "车", std::string(23, 'a')},
        {"Zoë Łukasz-Ørsted Ünal Ça", "Zoë Łukasz-Ørsted Ünal Ç"},
        // A blank at the cut is not left at the end.
        {std::string(23, 'b') + " cdef", std::string(23, 'b')},
        {"\t\r\n", "Guest"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompanyStats::ShownName(c.stored), c.shown) << c.stored;
}

}  // namespace
}  // namespace fw
