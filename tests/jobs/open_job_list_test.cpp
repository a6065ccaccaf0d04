// Job stations: driving into a city's job station offers the job list; taking the offer opens the
// pause panel's job board on the list with the first job selected, never held up by the list's
// refresh block, and a city without destinations opens an empty list rather than failing.

#include <gtest/gtest.h>

#include "jobs/delivery_fixture.h"
#include "jobs/set_city.h"
#include "platform/ui/ui_widgets.h"

namespace fw::test {
namespace {

constexpr const char* kStation = "Map/Cities/Berlin/BerlinRepair/Jobs";
constexpr const char* kPrompt = "UI/ShowJobList";
constexpr const char* kYes = "UI/ShowJobList/Bg/Yes";

class JobStationTest : public DeliveryTest {
  protected:
    void SetUp() override {
        Load();
        Tap(kTutorialClose);
    }
    bool Highlighted(int id) {
        const auto* highlight = Get(Entry(id)).GetComponent<platform::Image>();
        return highlight && highlight->enabled();
    }
};

TEST_F(JobStationTest, TheStationOpensTheListOnItsFirstJobEveryTime) {
    EXPECT_FALSE(Shown(kPrompt));
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Warp(kStation);
        ASSERT_TRUE(Shown(kPrompt));
        Tap(kYes);
        EXPECT_FALSE(Shown(kPrompt));
        EXPECT_TRUE(Shown("UI/SettingsPanel/Navigation/Jobs"));
        EXPECT_FALSE(Shown("UI/SettingsPanel/Settings"));
        EXPECT_FALSE(Shown("UI/SettingsPanel/Garage"));
        EXPECT_FALSE(Shown("UI/SettingsPanel/Navigation/Jobs/Header/Block"));
        ASSERT_NE(Find(Entry(1)), nullptr);
        EXPECT_TRUE(Highlighted(1));
        EXPECT_EQ(Board().lastJobID, 0);
        ClosePanel();
        Warp("Areas/SpawnPoints/Berlin/TruckSpawn");
        EXPECT_FALSE(Shown(kPrompt));
    }
}

TEST_F(JobStationTest, ACityWithoutDestinationsOpensAnEmptyList) {
    Get("Areas/Cities/Berlin").GetComponent<SetCity>()->jobs.clear();
    Warp(kStation);
    Tap(kYes);
    EXPECT_TRUE(Shown("UI/SettingsPanel/Navigation/Jobs"));
    EXPECT_EQ(Find(Entry(1)), nullptr);
    EXPECT_FALSE(Shown(kPrompt));
}

TEST_F(JobStationTest, NoStationIsOfferedDuringAJob) {
    Tap("UI/StartEngine");
    Seconds(4);
    ReopenPanel();
    OpenList();
    Accept(2);
    ClosePanel();
    Warp(kStation);
    EXPECT_FALSE(Shown(kStation));
    EXPECT_FALSE(Shown(kPrompt));
}

}  // namespace
}  // namespace fw::test
