// The company page of the pause panel opens the game services' own screens: on the local service
// the leaderboard screen lists the player's own rows and the achievement screen every achievement,
// in the current language, over the panel, which is still there when the screen is closed.

#include <gtest/gtest.h>

#include <string>

#include "catalogue/scene_paths.h"
#include "frontend/pause_panel_fixture.h"
#include "platform/social/game_services.h"
#include "platform/social/game_services_screen.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"

namespace fw::test {
namespace {

// Reports a score or progress to the current game services, goes through the pause panel to the
// company tab, presses a service button and reads the texts of the screen that opens. Each test
// sets the language before driving starts and reports before the button is pressed, so the rows
// have a known state to show. The screen is left by its own close button.
class GameServicesButtonsTest : public PausePanelTest {
  protected:
    // The path is relative to the screen's root object, so "Panel/Title" is looked up below the
    // screen's name.
    std::string Screen(const std::string& path) {
        return At<platform::Text>(std::string(platform::GameServicesScreen::kName) + "/" + path)
            .text;
    }
    bool ScreenOpen() { return platform::GameServicesScreen::Find(engine.scene()) != nullptr; }
    void CloseScreen() { Click(std::string(platform::GameServicesScreen::kName) + "/Panel/Close"); }
};

TEST_F(GameServicesButtonsTest, TheLeaderboardButtonShowsThePlayersOwnRows) {
    Prefs::SetPlayer("Anna");
    LocalizationManager::GetInstance().setLang("en");
    StartDriving();
    // The plain number 5630 has to appear as "5,630 KM". Nothing is reported for completed jobs,
    // so that row must show the text for a missing score.
    platform::CurrentGameServices()->ReportScore("leaderboard_km_driven", 5630, nullptr);
    OpenPanel();
    OpenPage("Navigation");
    Click("UI/SettingsPanel/Navigation/CompanyTab");
    Click(paths::kNavigationLeaderBoard);
    ASSERT_TRUE(ScreenOpen());
    EXPECT_EQ(Screen("Panel/Title"), "Leaderboard");
    EXPECT_EQ(Screen("Panel/Subtitle"), "Anna");
    EXPECT_EQ(Screen("Panel/Rows/leaderboard_km_driven/Title"), "Distance driven");
    EXPECT_EQ(Screen("Panel/Rows/leaderboard_km_driven/Status"), "5,630 KM");
    EXPECT_EQ(Screen("Panel/Rows/leaderboard_km_driven/Detail"), "#1  Anna");
    EXPECT_EQ(Screen("Panel/Rows/leaderboard_completed_jobs/Status"), "No score yet");

    CloseScreen();
    EXPECT_FALSE(ScreenOpen());
    EXPECT_TRUE(Shown(kPanel));
}

TEST_F(GameServicesButtonsTest, TheAchievementButtonListsEveryAchievementInChinese) {
    LocalizationManager::GetInstance().setLang("zh");
    StartDriving();
    // Progress of 100 unlocks the achievement, which gives the 1 in "1 / 16"; clumsydriver gets no
    // report and stays locked.
    platform::CurrentGameServices()->ReportProgress("ontheroad", 100, nullptr);
    OpenPanel();
    OpenPage("Navigation");
    Click("UI/SettingsPanel/Navigation/CompanyTab");
    Click(paths::kNavigationAchievements);
    ASSERT_TRUE(ScreenOpen());
    EXPECT_EQ(Screen("Panel/Title"), "成就");
    EXPECT_EQ(Screen("Panel/Subtitle"), "1 / 16");
    EXPECT_EQ(Screen("Panel/Rows/ontheroad/Title"), "上路了");
    EXPECT_EQ(Screen("Panel/Rows/ontheroad/Status"), "已解锁");
    EXPECT_EQ(Screen("Panel/Rows/clumsydriver/Status"), "未解锁");
    // One row for each achievement, the same total as in the subtitle.
    EXPECT_EQ(engine.scene().Require("GameServicesScreen/Panel/Rows").transform().childCount(),
              16u);
    EXPECT_EQ(Logged("text for key"), 0) << "every title and text is in the dictionary";

    CloseScreen();
    EXPECT_FALSE(ScreenOpen());
}

}  // namespace
}  // namespace fw::test
