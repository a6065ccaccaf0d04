// The job board's list: offers made from the city's destinations and the trailers open to the
// player, priced by the fixed rule, kept while the truck stays in the city and rebuilt (behind the
// three-second block) in the next; the hint outside every city.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/world/world.h"
#include "jobs/job_board_fixture.h"
#include "jobs/set_city.h"
#include "profile/ts_tools.h"

namespace fw::test {
namespace {

using JobListTest = JobBoardTest;
using Trailer = JobList::Trailer;

// The reward's bounds for a distance and a trailer level: Km × r × (1 + level ÷ 50), r in
// [8, 12.1].
void ExpectReward(const JobList::Job& job, int level) {
    const float km = static_cast<float>(job.Km), factor = 1 + static_cast<float>(level) / 50;
    EXPECT_GE(job.Reward, km * 8 * factor * 0.9999f) << job.To;
    EXPECT_LE(job.Reward, km * 12.1f * factor * 1.0001f) << job.To;
}

TEST_F(JobListTest, BerlinOffersAJobToEachOfItsDestinations) {
    Load();
    OpenPanel();
    OpenList();
    const std::vector<JobList::Job>& jobs = Board().jobs;
    const auto& rows = DestinationsOf("Berlin");
    ASSERT_EQ(jobs.size(), rows.size());
    std::set<std::string> to;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const JobList::Job& job = jobs[i];
        EXPECT_EQ(job.JobID, static_cast<int>(i) + 1);
        EXPECT_EQ(job.From, "Berlin");
        to.insert(job.To);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const CityRoute& r) { return r.city == job.To; });
        ASSERT_NE(row, rows.end()) << job.To;
        EXPECT_EQ(job.Km, row->km);
        // A fresh profile is level 1: only the level-1 trailers are offered.
        EXPECT_EQ(job.RequiredLevel, 1);
        EXPECT_TRUE(job.Name == "CurtainSide" || job.Name == "Container") << job.Name;
        ExpectReward(job, 1);

        const std::string entry = Entry(job.JobID);
        EXPECT_TRUE(Shown(entry));
        EXPECT_EQ(TextOf(entry + "/Header/Text"), "To- " + job.To);
        EXPECT_EQ(TextOf(entry + "/Distance/Value"), fmt::format("{} KM", job.Km));
        EXPECT_EQ(TextOf(entry + "/Reward/Value"), TsTools::MoneyStr(job.Reward));
        EXPECT_EQ(TextOf(entry + "/Rating"),
                  TsTools::MoneyStr(job.Reward / static_cast<float>(job.Km), true) + " / KM");
        EXPECT_FALSE(Get(entry + "/Lvl").activeSelf());
        // Only the trailer the player owns is marked as ready to go.
        EXPECT_EQ(Get(entry + "/IsOk/Ok").activeSelf(), job.Name == "CurtainSide");
        EXPECT_EQ(Get(entry + "/IsOk/NotOk").activeSelf(), job.Name != "CurtainSide");
    }
    EXPECT_EQ(to.size(), rows.size());
    EXPECT_FALSE(Shown(std::string(kBoard) + "/Jobs/GoToCity"));
    // The first build after opening shows no block.
    EXPECT_FALSE(Shown(std::string(kBoard) + "/Jobs/Header/Block"));
}

struct TrailerCase {
    const char* name;
    std::vector<int> levels;
    int playerLevel;
    /// Indices of the catalogue the jobs may use.
    std::set<int> allowed;
    /// The trailer level the reward is priced with.
    int priceLevel;
};

class TrailerChoiceTest : public JobBoardTest, public ::testing::WithParamInterface<TrailerCase> {};

TEST_P(TrailerChoiceTest, JobsUseOnlyTheTrailersOpenToThePlayer) {
    const TrailerCase& c = GetParam();
    Prefs::SetLevel(c.playerLevel);
    Load();
    std::vector<Trailer> catalogue;
    for (std::size_t i = 0; i < c.levels.size(); ++i)
        catalogue.push_back({fmt::format("T{}", i), c.levels[i], nullptr});
    Board().catalogue = Catalogue(catalogue);
    OpenPanel();
    OpenList();
    ASSERT_FALSE(Board().jobs.empty());
    for (const JobList::Job& job : Board().jobs) {
        const int index = std::stoi(job.Name.substr(1));
        EXPECT_TRUE(c.allowed.count(index)) << job.Name;
        EXPECT_EQ(job.RequiredLevel, c.levels[static_cast<std::size_t>(index)]);
        ExpectReward(job, c.priceLevel);
        const bool locked = std::max(c.playerLevel, 1) < job.RequiredLevel;
        EXPECT_EQ(Get(Entry(job.JobID) + "/Lvl").activeSelf(), locked);
        if (locked) {
            EXPECT_EQ(TextOf(Entry(job.JobID) + "/Lvl/Text"),
                      fmt::format("Lvl {}", job.RequiredLevel));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, TrailerChoiceTest,
    ::testing::Values(
        TrailerCase{"TwoOfFourAtLevelOne", {1, 1, 5, 10}, 1, {0, 1}, 1},
        // An unsorted catalogue still offers only what the level allows.
        TrailerCase{"UnsortedCatalogue", {5, 1, 10, 1}, 1, {1, 3}, 1},
        // With none open, the first of the catalogue is used; level 50 doubles the pay.
        TrailerCase{"NoneOpenUsesTheFirst", {50, 60}, 1, {0}, 50},
        // A stored level below 1 counts as level 1.
        TrailerCase{"LevelBelowOne", {1, 2, 3}, -4, {0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobListTest, TheListStaysInTheCityAndIsRebuiltInTheNextBehindTheBlock) {
    Load();
    OpenPanel();
    OpenList();
    std::vector<std::string> first;
    for (const JobList::Job& job : Board().jobs) first.push_back(job.To + job.Name);
    const float firstReward = Board().jobs.front().Reward;

    Tap(std::string(kBoard) + "/CurrentJobTab");
    OpenList();
    std::vector<std::string> again;
    for (const JobList::Job& job : Board().jobs) again.push_back(job.To + job.Name);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Board().jobs.front().Reward, firstReward);

    // Outside every city: the hint and no entries. The truck moves while the game runs.
    ClosePanel();
    MoveTruck(kNowhere);
    ReopenPanel();
    Tap(std::string(kBoard) + "/CurrentJobTab");
    OpenList();
    EXPECT_TRUE(Shown(std::string(kBoard) + "/Jobs/GoToCity"));
    EXPECT_TRUE(Board().jobs.empty());
    EXPECT_EQ(
        Get(std::string(kBoard) + "/Jobs/ScrollView/Viewport/Content").transform().childCount(),
        0u);

    // In another city, with the game time stopped as behind the pause panel: a new list, and the
    // block counts down 3, 2, 1 in real time.
    ClosePanel();
    MoveTruck(CityVolume("Prague"));
    ReopenPanel();
    engine.time().timeScale = 0;
    Tap(std::string(kBoard) + "/CurrentJobTab");
    OpenList();
    for (const JobList::Job& job : Board().jobs) EXPECT_EQ(job.From, "Prague");
    EXPECT_EQ(Board().jobs.size(), DestinationsOf("Prague").size());
    const std::string block = std::string(kBoard) + "/Jobs/Header/Block";
    EXPECT_TRUE(Shown(block));
    EXPECT_EQ(TextOf(block + "/Text"), "3");
    Seconds(1.05f);
    EXPECT_EQ(TextOf(block + "/Text"), "2");
    Seconds(1);
    EXPECT_EQ(TextOf(block + "/Text"), "1");
    Seconds(1);
    EXPECT_FALSE(Shown(block));
    EXPECT_EQ(TextOf(block + "/Text"), "3");
}

TEST_F(JobListTest, RowsWithoutADistanceAndUnknownCitiesOfferNothing) {
    Load();
    auto& berlin = *Get("Areas/Cities/Berlin").GetComponent<SetCity>();
    berlin.jobs.push_back({Custom::Cities::Venice, 0});
    OpenPanel();
    OpenList();
    EXPECT_EQ(Board().jobs.size(), DestinationsOf("Berlin").size());
    for (const JobList::Job& job : Board().jobs) EXPECT_GT(job.Km, 0);

    // A stored city that is no city names no volume.
    for (const char* stale : {"Atlantis", "../Berlin"}) {
        Prefs::SetCurrentCity(stale);
        Tap(std::string(kBoard) + "/CurrentJobTab");
        OpenList();
        EXPECT_TRUE(Shown(std::string(kBoard) + "/Jobs/GoToCity")) << stale;
        EXPECT_TRUE(Board().jobs.empty()) << stale;
    }
}

TEST_F(JobListTest, TwoRunsFromTheSameSeedOfferTheSameJobs) {
    std::vector<std::string> runs[2];
    for (auto& run : runs) {
        platform::GlobalRandom().Seed(platform::Random::kDefaultSeed);
        Load();
        OpenPanel();
        OpenList();
        for (const JobList::Job& job : Board().jobs)
            run.push_back(fmt::format("{} {} {} {}", job.To, job.Name, job.Km, job.Reward));
        Prefs::SetFirstRun(true);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace fw::test
