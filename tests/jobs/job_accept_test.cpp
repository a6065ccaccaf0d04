// Taking a job from the board: confirmation, the trailer at the start city and the route to the
// destination, the current-job panel and the dashboard; refusals and the video unlock; one job at
// a time; a job that cannot be set up is never recorded; cancelling for a fifth of the reward.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "jobs/job_board_fixture.h"
#include "profile/ts_tools.h"

namespace fw::test {
namespace {

using JobAcceptTest = JobBoardTest;
using Trailer = JobList::Trailer;

// Drives the board by touch on the loaded main scene and compares the profile, the scene's objects
// and the panel's labels after the taps. A test puts its own trailer catalogue in place before it
// opens the list, so that the offers come from a known trailer and level. A job id of 0 in the
// profile stands for no job, and the refusal and failure tests rely on it. Accepting is checked as
// one whole: record, trailer, parking spot, route and panel appear together, and cancelling
// removes them together.
const std::string kPage = kBoard;

// Counts by tag, so a second trailer laid by mistake shows up as 2, which a search for one object
// would hide.
int TrailerCount() {
    return static_cast<int>(platform::FindAllWithTag("Trailer").size());
}

TEST_F(JobAcceptTest, AcceptingLaysTheTrailerAndTheRouteAndShowsTheJob) {
    Load();
    // A level 1 trailer that the fresh profile owns, so neither reason for a refusal applies.
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}});
    OpenPanel();
    OpenList();
    EXPECT_FALSE(Shown("UI/DashBoard/Nav"));
    // Copied before the job is taken, so the later checks compare against the offer as it was
    // listed.
    const JobList::Job job = Board().jobs.front();

    Tap(Entry(1));
    EXPECT_TRUE(Get(Entry(1)).GetComponent<platform::Image>()->enabled());
    Tap(kPage + "/Jobs/GetJob/Button");
    EXPECT_TRUE(Shown(kPage + "/Jobs/Warn/Sure"));
    EXPECT_FALSE(Shown(kPage + "/Jobs/Warn/NotOk"));
    // Nothing is taken before the confirmation.
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    Tap(kPage + "/Jobs/Warn/Sure/Yes");

    EXPECT_EQ(Prefs::Job::JobID(), 1);
    EXPECT_EQ(Prefs::Job::Name(), "CurtainSide");
    EXPECT_EQ(Prefs::Job::From(), "Berlin");
    EXPECT_EQ(Prefs::Job::To(), job.To);
    EXPECT_EQ(Prefs::Job::Km(), job.Km);
    EXPECT_FLOAT_EQ(Prefs::Job::Reward(), job.Reward);
    EXPECT_NE(Prefs::Job::Time(), 0);
    EXPECT_FALSE(Prefs::IsTrailerContacted());

    ASSERT_EQ(TrailerCount(), 1);
    // The trailer may lie up to one unit from the spawn point.
    const platform::Vec3 spawn =
        Get("Areas/SpawnPoints/Berlin/TrailerSpawn").transform().position();
    EXPECT_LT(glm::distance(platform::FindWithTag("Trailer")->transform().position(), spawn), 1.f);
    ASSERT_NE(Find("Areas/DeliverAreas/" + job.To + "/ParkSpot(Clone)"), nullptr);
    ASSERT_NE(Find("NavigationPath"), nullptr);
    // The route exists from the moment the job is taken but stays hidden while the trailer is
    // uncoupled.
    EXPECT_FALSE(Get("NavigationPath").activeSelf());
    // The start city's job station is hidden while a job runs and comes back when it is cancelled.
    EXPECT_FALSE(Get("Map/Cities/Berlin/BerlinRepair/Jobs").activeSelf());

    EXPECT_FALSE(Shown(kPage + "/Jobs"));
    EXPECT_TRUE(Shown(kPage + "/Panel/CurrentJob"));
    EXPECT_FALSE(Shown(kPage + "/Panel/NoJob"));
    EXPECT_EQ(TextOf(kPage + "/Panel/CurrentJob/Path"), "Berlin to " + job.To);
    EXPECT_EQ(TextOf(kPage + "/Panel/CurrentJob/Reward/Value"), TsTools::MoneyStr(job.Reward));
    EXPECT_EQ(TextOf(kPage + "/Panel/CurrentJob/Km/Value"), fmt::format("{} KM", job.Km));
    EXPECT_EQ(TextOf(kPage + "/Panel/CurrentJob/CargoDamage/Value"), "% 0");
    // The pay per kilometre is cut to whole dollars: 3100 for 250 km is 12.4 and shows as "$ 12".
    EXPECT_EQ(TextOf(kPage + "/Panel/CurrentJob/KMP/Value"),
              fmt::format("$ {}", static_cast<int>(job.Reward / static_cast<float>(job.Km))));
    EXPECT_EQ(TextOf("UI/DashBoard/BottomBg/CurrentJob"),
              "To: " + job.To + ", " + TsTools::MoneyStr(job.Reward));
    EXPECT_TRUE(Shown("UI/DashBoard/Nav"));
    // The route on the menu map is the one between the two cities.
    for (platform::Transform* route : Get("Assets/MenuNavigation/Navs").transform().children()) {
        const std::string& name = route->gameObject().name();
        // The two names are looked for separately, so their order in the route's name does not
        // matter.
        const bool ours =
            name.find("Berlin") != std::string::npos && name.find(job.To) != std::string::npos;
        EXPECT_EQ(route->gameObject().activeSelf(), ours) << name;
    }
}

TEST_F(JobAcceptTest, CancellingCostsAFifthAndLeavesNoJobBehind) {
    Load();
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}});
    OpenPanel();
    OpenList();
    Accept(1);
    // Read before cancelling, since the penalty is worked out from the reward and the balance of
    // this moment.
    const float reward = Prefs::Job::Reward(), money = Prefs::Money();
    const std::string to = Prefs::Job::To();
    // A value other than 1, so that the reset to intact cargo after cancelling can be seen.
    Prefs::SetTrailerDamage(0.4f);

    Tap(kPage + "/Panel/CurrentJob/Cancel");
    EXPECT_EQ(
        TextOf(kPage + "/Panel/CurrentJob/Warn/Sure/Text"),
        "Do you want to Cancel Job \r\nfor a penalty of " + TsTools::MoneyStr(reward / 5) + "?");
    Tap(kPage + "/Panel/CurrentJob/Warn/Sure/Yes");

    EXPECT_EQ(Prefs::Job::JobID(), 0);
    // With a reward of 3000 the penalty is 600, so a balance of 10000 falls to 9400.
    EXPECT_FLOAT_EQ(Prefs::Money(), money - reward / 5);
    EXPECT_FLOAT_EQ(Prefs::TrailerDamage(), 1);
    EXPECT_EQ(TrailerCount(), 0);
    EXPECT_EQ(Find("Areas/DeliverAreas/" + to + "/ParkSpot(Clone)"), nullptr);
    EXPECT_EQ(Find("NavigationPath"), nullptr);
    EXPECT_FALSE(Get("Truck/Arrow").activeSelf());
    EXPECT_TRUE(Get("Map/Cities/Berlin/BerlinRepair/Jobs").activeSelf());
    EXPECT_TRUE(Shown(kPage + "/Panel/NoJob"));
    EXPECT_FALSE(Shown(kPage + "/Panel/CurrentJob"));
    EXPECT_EQ(TextOf("UI/DashBoard/BottomBg/CurrentJob"), "");
    EXPECT_FALSE(Shown("UI/DashBoard/Nav"));
    EXPECT_EQ(TextOf(kPage + "/Panel/Profile/Panel/Balance"), TsTools::MoneyStr(Prefs::Money()));
}

// Guards against a measuring that outlives its route. If cancelling did not stop it, it would wake
// once time runs again and write progress for a job that is gone.
TEST_F(JobAcceptTest, CancellingBehindThePausedPanelStopsTheRoutesMeasuring) {
    Load();
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}});
    OpenPanel();
    OpenList();
    Accept(1);
    // Coupled: the route is shown and its measuring waits its first second of game time, which
    // stands still behind the panel.
    engine.time().timeScale = 0;
    TheInit().SetNavigation(false, true);
    // Two frames let the measuring start and reach its wait before the job is cancelled.
    Frames(2);
    Tap(kPage + "/Panel/CurrentJob/Cancel");
    Tap(kPage + "/Panel/CurrentJob/Warn/Sure/Yes");
    engine.time().timeScale = 1;
    // Well past the first second of the wait, so a measuring still alive would have written its
    // label and progress by now.
    Seconds(6);
    EXPECT_FALSE(Get("UI/DashBoard/NavPercentage").activeSelf());
    EXPECT_EQ(TextOf("UI/DashBoard/Nav/Text/KmLeft"), "");
    EXPECT_EQ(Prefs::NavPercentage(), "");
}

TEST_F(JobAcceptTest, ProgressSavedForAnEarlierJobIsNotCarriedIntoANewOne) {
    // Stored before the scene loads, so the game starts with it. It holds one well-formed entry
    // and one broken one, and neither may survive taking a new job.
    Prefs::SetNavPercentage("BerlinExit(Clone):True:12.5|broken|");
    Load();
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}});
    OpenPanel();
    OpenList();
    Accept(1);
    EXPECT_EQ(Prefs::Job::JobID(), 1);
    EXPECT_EQ(Prefs::NavPercentage(), "");
}

// One reason for a refusal: the player's level against the trailer's, whether the trailer is
// owned, and the exact message expected.
struct RefusalCase {
    const char* name;
    int playerLevel;
    int trailerLevel;
    bool owned;
    const char* text;
};

class RefusalTest : public JobBoardTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ARefusedJobSaysWhyAndAVideoUnlocksIt) {
    const RefusalCase& c = GetParam();
    // Set before the scene loads, so the board sees this level from its start.
    Prefs::SetLevel(c.playerLevel);
    Load();
    // The fresh profile owns a CurtainSide but no Container, so the choice of trailer alone
    // decides ownership.
    const char* trailer = c.owned ? "CurtainSide" : "Container";
    Board().catalogue = Catalogue({{trailer, c.trailerLevel, nullptr}});
    OpenPanel();
    OpenList();
    Tap(Entry(1));
    Tap(kPage + "/Jobs/GetJob/Button");
    EXPECT_TRUE(Shown(kPage + "/Jobs/Warn/NotOk"));
    EXPECT_FALSE(Shown(kPage + "/Jobs/Warn/Sure"));
    EXPECT_EQ(TextOf(kPage + "/Jobs/Warn/NotOk/Text"), c.text);
    EXPECT_EQ(TextOf(kPage + "/Jobs/Warn/NotOk/Ad/Text"), "GetNow");
    EXPECT_EQ(Prefs::Job::JobID(), 0);

    // Off a device the video rewards at once.
    Tap(kPage + "/Jobs/Warn/NotOk/Ad");
    // The video closes the warning and opens a panel of its own, whose button then takes the job
    // despite the level or the missing trailer.
    EXPECT_FALSE(Shown(kPage + "/Jobs/Warn"));
    EXPECT_TRUE(Shown(kPage + "/Jobs/JobFromAd"));
    Tap(kPage + "/Jobs/JobFromAd/Button");
    EXPECT_EQ(Prefs::Job::JobID(), 1);
    EXPECT_EQ(Prefs::Job::Name(), trailer);
    EXPECT_EQ(TrailerCount(), 1);
}

// Level 3 against 5 fails on the level alone, level 3 against 2 without the trailer fails on
// ownership alone, and level 1 against 4 without it fails on both, which has a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusalTest,
    ::testing::Values(
        RefusalCase{"LevelTooLow", 3, 5, true, "You need to be Level 5 to get this job"},
        RefusalCase{"NotOwned", 3, 2, false,
                    "You don't own a trailer suitable for this job, you can buy this trailer "
                    "from garage>"},
        RefusalCase{"Both", 1, 4, false,
                    "You need to be Level 4 and a trailer suitable for this job"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobAcceptTest, ASecondJobIsNotTakenWhileOneRuns) {
    Load();
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}});
    OpenPanel();
    OpenList();
    Accept(1);
    const std::string to = Prefs::Job::To();
    // Accepting closed the list, so it has to be opened again before another entry can be tapped.
    OpenList();
    Tap(Entry(2));
    Tap(kPage + "/Jobs/GetJob/Button");
    // With a job running, the button opens no warning at all, neither a confirmation nor a
    // refusal.
    EXPECT_FALSE(Shown(kPage + "/Jobs/Warn"));
    // Neither the first job's stale confirmation nor a repeated video unlock takes a second one.
    Get(kPage + "/Jobs/Warn/Sure/Yes").GetComponent<platform::Button>()->onClick.Invoke();
    // Called directly, as the panel that leads here cannot be reached by touch while a job runs.
    Board().GetJobFromAd(true);
    EXPECT_EQ(Prefs::Job::JobID(), 1);
    EXPECT_EQ(Prefs::Job::To(), to);
    EXPECT_EQ(TrailerCount(), 1);
}

TEST_F(JobAcceptTest, AJobWhoseTrailerCannotBeSpawnedIsNeverRecorded) {
    Load();
    // Marks the made-up trailer as owned. Otherwise the board would refuse the job for ownership
    // and never get as far as spawning.
    Prefs::SetTruckBought("Hovercraft");
    Board().catalogue = Catalogue({{"Hovercraft", 1, nullptr}});
    OpenPanel();
    OpenList();
    // Without an offer the checks below would hold for the wrong reason.
    ASSERT_FALSE(Board().jobs.empty());
    Accept(1);
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_EQ(TrailerCount(), 0);
    EXPECT_EQ(Find("NavigationPath"), nullptr);
    // The list stays open after the failure, whereas a job that is taken closes it.
    EXPECT_TRUE(Shown(kPage + "/Jobs"));
    EXPECT_FALSE(Shown("UI/DashBoard/Nav"));
}

}  // namespace
}  // namespace fw::test
