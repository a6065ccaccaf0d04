// The after-job reports through scripted game services: nothing while signed out, a flag set only
// on a success answer and never reported again, a failure retried after the next job, and the
// goals of the eleven career achievements.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/game_scene_fixture.h"
#include "jobs/social_ts.h"
#include "platform/core/application.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/social/scripted_game_services.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"
#include "services/gpgs_ids.h"
#include "services/social_report.h"

namespace fw::test {
namespace {

using platform::PlainPrefs;
using platform::ScriptedGameServices;

// The flag keys of the career achievements, in their table order.
std::vector<std::string> CareerFlags() {
    // Read from the achievement table itself, so an entry added there is covered by the flag loops
    // at once; the totals of 11 and 10 expected further down would have to be changed by hand.
    std::vector<std::string> flags;
    for (const CareerAchievement& a : CareerAchievements()) flags.emplace_back(a.flagKey);
    return flags;
}

// Gives each test a scripted service inside the engine and a pointer to steer it: sign-in state
// and answers are set before a job, the recorded reports are read after it.
class SocialTsTest : public GameSceneTest {
  protected:
    SocialTsTest() {
        auto scripted = std::make_unique<ScriptedGameServices>();
        // Taken before the move, because afterwards the unique_ptr is null and the engine's side
        // holds the object.
        services = scripted.get();
        platform::InstallGameServices(engine, std::move(scripted));
    }

    /// A job is completed: the reports go out and their answers come back a frame later.
    void CompleteJob() {
        SocialTs(engine);
        // The answers arrive in this frame. Tests that call SocialTs without it see the state
        // between sending a report and hearing back.
        Frames(1);
    }
    /// A profile past every goal.
    static void Veteran() {
        // Each figure lies above its highest goal: 60 jobs over 50, 12000 km over 10000, level 15
        // over 12, 600000 earned over 500000. That makes 3 + 3 + 3 + 2 = 11 achievements due.
        Prefs::SetCompetedJobs(60);
        Prefs::SetDistanceDriven(12000);
        Prefs::SetLevel(15);
        Prefs::SetMoneyEarnt(600000);
    }
    std::vector<std::string> Reported() const {
        // Kept in sending order and with repeats, so a test can see a retry as a second entry.
        std::vector<std::string> ids;
        for (const auto& r : services->progressReports()) ids.push_back(r.achievementId);
        return ids;
    }

    // Not owned: it points at the object handed over to InstallGameServices and must not be
    // deleted here.
    ScriptedGameServices* services;
};

TEST_F(SocialTsTest, SignedOutReportsNothingAndTheNextJobSignedInDoes) {
    Veteran();
    services->SetSignedIn(false);
    CompleteJob();
    EXPECT_TRUE(services->scoreReports().empty());
    EXPECT_TRUE(services->progressReports().empty());
    for (const std::string& flag : CareerFlags()) EXPECT_EQ(PlainPrefs::GetInt(flag), 0) << flag;

    services->SetSignedIn(true);
    CompleteJob();
    // The list has grown since the start of the test, so exactly eleven also shows that the
    // signed-out job left nothing behind to be sent late.
    EXPECT_EQ(services->progressReports().size(), 11u);
    for (const std::string& flag : CareerFlags()) EXPECT_EQ(PlainPrefs::GetInt(flag), 1) << flag;
}

TEST_F(SocialTsTest, BothLeaderboardsGetTheCareerFiguresAfterEveryJob) {
    Prefs::SetCompetedJobs(4);
    Prefs::SetDistanceDriven(830);
    services->SetReportAnswer(false);  // their answers do not matter
    CompleteJob();
    CompleteJob();
    // Two jobs times two boards. Each job sends completed jobs first and kilometres second, so
    // entries 0 and 2 open a job and the one after each is its distance. A refused score is simply
    // sent again with the next job, as scores have no done flag.
    ASSERT_EQ(services->scoreReports().size(), 4u);
    for (int i : {0, 2}) {
        EXPECT_EQ(services->scoreReports()[i].leaderboardId, "leaderboard_completed_jobs");
        EXPECT_EQ(services->scoreReports()[i].score, 4);
        EXPECT_EQ(services->scoreReports()[i + 1].leaderboardId, "leaderboard_km_driven");
        EXPECT_EQ(services->scoreReports()[i + 1].score, 830);
    }
}

TEST_F(SocialTsTest, AFailedReportLeavesItsFlagAndIsMadeAgainAfterTheNextJob) {
    // One job meets the goal of "ontheroad" alone, so the counts below concern a single
    // achievement.
    Prefs::SetCompetedJobs(1);
    services->SetReportAnswer("ontheroad", false);
    CompleteJob();
    EXPECT_EQ(services->ProgressCount("ontheroad"), 1);
    // The flag staying 0 is what makes the report due again; were it set on sending, the failed
    // achievement would be lost to the player.
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kOnTheRoadDone), 0);

    services->SetReportAnswer("ontheroad", true);
    CompleteJob();
    EXPECT_EQ(services->ProgressCount("ontheroad"), 2);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kOnTheRoadDone), 1);
}

TEST_F(SocialTsTest, ASuccessSetsTheFlagAndIsNotReportedAgain) {
    Prefs::SetCompetedJobs(1);
    CompleteJob();
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kOnTheRoadDone), 1);
    CompleteJob();
    CompleteJob();
    // Still one after three jobs: the flag set by the first answer holds back the other two.
    EXPECT_EQ(services->ProgressCount("ontheroad"), 1);
    EXPECT_EQ(services->progressReports()[0].percent, 100);
}

TEST_F(SocialTsTest, AReportWaitingForItsAnswerIsNotSentTwice) {
    Prefs::SetCompetedJobs(1);
    // No frame passes between the two calls, so the first report is unanswered and its flag is
    // still 0. The flag alone could not stop the second report; one under way has to be remembered
    // as well.
    SocialTs(engine);
    SocialTs(engine);
    EXPECT_EQ(services->ProgressCount("ontheroad"), 1);
    Frames(1);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kOnTheRoadDone), 1);
}

TEST_F(SocialTsTest, AFlagAlreadySetInTheProfileIsNotReported) {
    Veteran();
    // Set straight in the profile, as if earned in an earlier session, without any report from
    // this service.
    PlainPrefs::SetInt(Prefs::kWorkaholicDone, 1);
    CompleteJob();
    EXPECT_EQ(services->ProgressCount("workaholic"), 0);
    EXPECT_EQ(services->progressReports().size(), 10u);
}

TEST_F(SocialTsTest, AVeteranReportsTheElevenInTableOrder) {
    Veteran();
    CompleteJob();
    // Compared as a vector, so order and repeats count: jobs first, then distance, level and
    // money, each from the lowest goal to the highest.
    EXPECT_EQ(Reported(),
              (std::vector<std::string>{"ontheroad", "enthusiastic", "workaholic", "newbiedriver",
                                        "traveler2", "kingoftheroads", "beginner", "trucker2",
                                        "expert", "businessman", "wealthy"}));
}

// One row of the threshold table: set changes a single career figure from its starting value, and
// reported is the complete set expected from the next job, lower goals included.
struct Goal {
    const char* what;
    std::function<void()> set;
    std::set<std::string> reported;
};

TEST_F(SocialTsTest, EachGoalUnlocksItsAchievementsAtItsThreshold) {
    // Most goals are tried just below and exactly at their value, such as 19 and 20 jobs, which
    // pins the comparison as "at least". A row starts from cleared flags, so 50 jobs reports all
    // three job achievements and not just the newest.
    const std::vector<Goal> goals = {
        {"no job yet", [] {}, {}},
        {"1 job", [] { Prefs::SetCompetedJobs(1); }, {"ontheroad"}},
        {"19 jobs", [] { Prefs::SetCompetedJobs(19); }, {"ontheroad"}},
        {"20 jobs", [] { Prefs::SetCompetedJobs(20); }, {"ontheroad", "enthusiastic"}},
        {"49 jobs", [] { Prefs::SetCompetedJobs(49); }, {"ontheroad", "enthusiastic"}},
        {"50 jobs",
         [] { Prefs::SetCompetedJobs(50); },
         {"ontheroad", "enthusiastic", "workaholic"}},
        {"999 km", [] { Prefs::SetDistanceDriven(999); }, {}},
        {"1000 km", [] { Prefs::SetDistanceDriven(1000); }, {"newbiedriver"}},
        {"5000 km", [] { Prefs::SetDistanceDriven(5000); }, {"newbiedriver", "traveler2"}},
        {"9999 km", [] { Prefs::SetDistanceDriven(9999); }, {"newbiedriver", "traveler2"}},
        {"10000 km",
         [] { Prefs::SetDistanceDriven(10000); },
         {"newbiedriver", "traveler2", "kingoftheroads"}},
        {"level 2", [] { Prefs::SetLevel(2); }, {}},
        {"level 3", [] { Prefs::SetLevel(3); }, {"beginner"}},
        {"level 7", [] { Prefs::SetLevel(7); }, {"beginner", "trucker2"}},
        {"level 11", [] { Prefs::SetLevel(11); }, {"beginner", "trucker2"}},
        {"level 12", [] { Prefs::SetLevel(12); }, {"beginner", "trucker2", "expert"}},
        {"199999 earned", [] { Prefs::SetMoneyEarnt(199999); }, {}},
        {"200000 earned", [] { Prefs::SetMoneyEarnt(200000); }, {"businessman"}},
        {"500000 earned", [] { Prefs::SetMoneyEarnt(500000); }, {"businessman", "wealthy"}},
    };
    for (const Goal& goal : goals) {
        SCOPED_TRACE(goal.what);
        // Everything goes back below the lowest goals, with level 1 as the start. The flags and
        // the report list must be cleared too: with the flag from "1 job" left set, the "20 jobs"
        // row would report "enthusiastic" alone and fail.
        Prefs::SetCompetedJobs(0);
        Prefs::SetDistanceDriven(0);
        Prefs::SetLevel(1);
        Prefs::SetMoneyEarnt(0);
        for (const std::string& flag : CareerFlags()) PlainPrefs::SetInt(flag, 0);
        services->ClearReports();
        goal.set();
        CompleteJob();
        const std::vector<std::string> ids = Reported();
        // Sets, because a row asks which achievements go out; their order is checked by the
        // veteran test.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), goal.reported);
    }
}

TEST_F(SocialTsTest, TheGarageAndDamageReportsKeepTheSameFlagRules) {
    services->SetReportAnswer(false);
    // Called directly with an identifier and its flag key, without SocialTs and its goals, so the
    // flag rules are seen to belong to ReportAchievement itself.
    ReportAchievement(GPGSIds::achievement_truck_stacker, Prefs::kTruckStackerDone);
    Frames(1);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kTruckStackerDone), 0);

    services->SetReportAnswer(true);
    ReportAchievement(GPGSIds::achievement_truck_stacker, Prefs::kTruckStackerDone);
    ReportAchievement(GPGSIds::achievement_careless_driver, Prefs::kCarelessDriverDone);
    Frames(1);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kTruckStackerDone), 1);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kCarelessDriverDone), 1);
    // Dropped, as the flag is now 1. The two "truckstacker" entries below are the failed report
    // and its successful retry.
    ReportAchievement(GPGSIds::achievement_truck_stacker, Prefs::kTruckStackerDone);
    EXPECT_EQ(Reported(),
              (std::vector<std::string>{"truckstacker", "truckstacker", "carelessdriver"}));
}

TEST_F(SocialTsTest, OnAndroidTheIdentifiersComeFromTheServiceSettings) {
    // Switches the identifier lookup to the registered settings; the other tests send the short
    // names. Only two names are given here, so the rest show what happens to a missing one.
    engine.app().platform = platform::PlatformKind::Android;
    platform::Resources::RegisterText("gpgs/ids",
                                      "achievement_on_the_road=CgkIontheroad\n"
                                      "leaderboard_km_driven=CgkIkm\n");
    Prefs::SetCompetedJobs(1);
    CompleteJob();
    EXPECT_EQ(Reported(), (std::vector<std::string>{"CgkIontheroad"}));
    // Entry 1 is the distance and entry 0 the completed jobs, in the order each job sends them.
    EXPECT_EQ(services->scoreReports()[1].leaderboardId, "CgkIkm");
    // A name the settings lack goes out as it is, said once in the log.
    EXPECT_EQ(services->scoreReports()[0].leaderboardId, "leaderboard_completed_jobs");
    EXPECT_EQ(GPGSIds::Id(GPGSIds::achievement_expert), "achievement_expert");
    int said = 0;
    // Adds 1 for each warning that mentions the name.
    for (const std::string& w : warnings) said += w.find("leaderboard_completed_jobs") != w.npos;
    EXPECT_EQ(said, 1);
}

TEST_F(SocialTsTest, ThePlayersPictureGoesIntoALogoOnceTheServiceHasIt) {
    platform::GameObject& logo = engine.scene().Create("Logo");
    auto& image = logo.AddComponent<platform::Image>();
    // Three steps: no picture, a picture while signed out, then both in place. Only the last may
    // succeed, and the ASSERT there guards the sprite that is dereferenced after it.
    EXPECT_FALSE(ShowPlayerPicture(image)) << "no picture yet";
    auto picture = std::make_shared<platform::Texture>("player", 4, 4);
    services->SetPlayer({"p1", "Anna", picture});
    services->SetSignedIn(false);
    EXPECT_FALSE(ShowPlayerPicture(image));
    services->SetSignedIn(true);
    ASSERT_TRUE(ShowPlayerPicture(image));
    // The same texture object, as the shared pointers are compared and not the pixels.
    EXPECT_EQ(image.sprite->texture, picture);
}

// A plain TEST, since the fixture's constructor would install the services this case has to do
// without.
TEST(SocialTsWithoutServices, ReportsNothingAndSaysSoOnce) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local list, so it is replaced at the end of the test
    // before the list goes away.
    platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
        if (level >= platform::LogLevel::Warning) warnings.emplace_back(text);
    });
    auto profile = platform::ProfileDatabase::OpenInMemory();
    platform::ProfileDatabase::SetCurrent(profile.get());
    platform::Engine engine;
    Prefs::SetCompetedJobs(1);
    SocialTs(engine);
    SocialTs(engine);
    // Gives an answer the frame it would need to arrive, so the flag staying 0 means that none
    // came.
    engine.Step(1.f / 60);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kOnTheRoadDone), 0);
    EXPECT_EQ(warnings.size(), 1u);
    platform::SetLogSink({});
}

}  // namespace
}  // namespace fw::test
