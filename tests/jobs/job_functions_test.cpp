// Job completion: settling a delivered job pays the reward with the parking bonus and the cargo
// deduction, adds the experience (several levels at once), counts the statistics and saves it all
// at once; the panel shows it in slow motion with the ring filling on real time, doubles the pay
// for a video and hands the drive back at full speed with the game's sounds.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "jobs/delivery_fixture.h"
#include "platform/audio/audio.h"
#include "platform/base/strings.h"
#include "platform/ui/ui_controls.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/ts_tools.h"
#include "services/rewarded_ads_manager.h"

namespace fw::test {
namespace {

// Settles jobs by calling the completion panel directly, without driving or parking, on a scene
// loaded with a coupled job in the profile. AutoPark does the whole settlement before it returns,
// so the profile is checked at once, while the slow motion and the ring need real seconds to pass.
// The tests then cover the doubling, repeated settling, a damaged panel, counter limits and a
// failing report. The last ones press Continue and check that time, sounds and trailer are back in
// order for driving.
constexpr const char* kBerlinStation = "Map/Cities/Berlin/BerlinRepair/Jobs";

// One settlement of a 10000 reward. The cargo value is the share left intact, so 1 means no
// damage, and the expected figures are written out by hand and not computed as the game does.
struct Settling {
    const char* name;
    float cargo;
    bool automatic;
    int levelBefore, xpBefore;
    /// Money paid and the experience shown.
    float total, totalXp;
    int levelAfter, xpAfter;
};

class SettlingTest : public DeliveryTest, public ::testing::WithParamInterface<Settling> {};

TEST_P(SettlingTest, TheJobIsPaidCountedAndSavedAtOnce) {
    const Settling& c = GetParam();
    LoadWithJob("Milan", true, 250, 10000);
    // Set after loading, so the settlement must read the cargo, level and experience from the
    // profile at the moment it runs.
    Prefs::SetTrailerDamage(c.cargo);
    Prefs::SetLevel(c.levelBefore);
    Prefs::SetXp(c.xpBefore);
    // The balances before settling, so the checks do not depend on what a fresh profile starts
    // with.
    const float money = Prefs::Money(), earnt = Prefs::MoneyEarnt();
    const int jobs = Prefs::CompetedJobs(), driven = Prefs::DistanceDriven();
    EXPECT_FALSE(Shown(kBerlinStation));

    Panel().AutoPark(c.automatic);

    // Stored before the frame ends.
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FALSE(Prefs::IsTrailerContacted());
    EXPECT_FLOAT_EQ(Prefs::Money(), money + c.total);
    EXPECT_FLOAT_EQ(Prefs::MoneyEarnt(), earnt + c.total);
    EXPECT_EQ(Prefs::Level(), c.levelAfter);
    EXPECT_EQ(Prefs::Xp(), c.xpAfter);
    EXPECT_EQ(Prefs::CompetedJobs(), jobs + 1);
    // The distance counted varies by -10 to +9 around the job's 250 km.
    const int km = Prefs::DistanceDriven() - driven;
    EXPECT_GE(km, 240);
    EXPECT_LE(km, 259);
    // The next job starts with intact cargo.
    EXPECT_FLOAT_EQ(Prefs::TrailerDamage(), 1);
    EXPECT_LT(glm::distance(Prefs::LastPosition(), TheInit().truck()->transform().position()),
              0.01f);

    // Works back from the total to the deduction, which is negative: 9900 - 10000 - 100 = -200 for
    // the job parked by hand.
    const float damage = c.total - 10000 - (c.automatic ? 0 : 100);
    EXPECT_TRUE(Shown(kJobDone));
    EXPECT_EQ(PanelText("Panel/Content/Reward"), TsTools::MoneyStr(10000));
    EXPECT_EQ(PanelText("Panel/Content/Park"), c.automatic ? "-" : TsTools::MoneyStr(100));
    EXPECT_EQ(PanelText("Panel/Content/Damage"), TsTools::MoneyStr(damage));
    EXPECT_EQ(PanelText("Panel/Content/Total"), TsTools::MoneyStr(c.total));
    EXPECT_EQ(PanelText("Panel/Content/RewardXP"), TsTools::NumberStr(10000.f / 6) + " XP");
    EXPECT_EQ(PanelText("Panel/Content/ParkXP"),
              c.automatic ? "-" : TsTools::NumberStr(100) + " XP");
    // The deduction costs a third of its amount in experience: -200 takes off 66.67 points.
    EXPECT_EQ(PanelText("Panel/Content/DamageXP"), TsTools::NumberStr(damage / 3) + " XP");
    EXPECT_EQ(PanelText("Panel/Content/TotalXP"), TsTools::NumberStr(c.totalXp) + " XP");
    EXPECT_EQ(PanelText("Panel/Top/Dist/Text"), fmt::format("{} KM", km));
    // The panel opens on the level before the job, although the profile already holds the new one;
    // the ring catches up later.
    EXPECT_EQ(PanelText("Panel/Top/Lvl"),
              fmt::format("Lvl {}", TsTools::PlayingLevel(c.levelBefore)));
    EXPECT_EQ(PanelText("Panel/Double/Text"), "Double reward");
    EXPECT_EQ(TextOf("UI/DashBoard/BottomBg/CurrentJob"), "");
    EXPECT_EQ(Find(Area("Milan") + "/ParkSpot(Clone)"), nullptr);
    EXPECT_TRUE(Shown(kBerlinStation));
    EXPECT_TRUE(Panel().gameOver);
}

// First case: 10000 + 100 - 200 = 9900 paid, and 1666.67 + 100 - 66.67 = 1700 points. With the 900
// held that is 2600; two levels at 1000 each leave 600 at level 3. Cargo of -0.3 is deducted as 0,
// which costs 2000 and not more.
INSTANTIATE_TEST_SUITE_P(
    Jobs, SettlingTest,
    ::testing::Values(
        // 10 000 with a tenth of the cargo damaged, parked by hand: two levels at once, both
        // against level 1's requirement.
        Settling{"ByHandTwoLevelsUp", 0.9f, false, 1, 900, 9900, 1700, 3, 600},
        Settling{"AutomaticallyNoBonus", 0.9f, true, 5, 0, 9800, 1600, 5, 1600},
        Settling{"IntactCargoNoDeduction", 1, true, 1, 0, 10000, 10000.f / 6, 2, 666},
        // 1 666.67 − 666.67 is 999.99 in single precision: 999 whole points.
        Settling{"CargoBelowZeroCountsAsNone", -0.3f, true, 1, 0, 8000, 1000, 1, 999},
        // A stored level below 1 counts as 1: its requirement is 1 000, not 0 or less.
        Settling{"StoredLevelBelowOne", 1, true, -4, 0, 10000, 10000.f / 6, 2, 666}),
    [](const auto& info) { return std::string(info.param.name); });

using CompletionTest = DeliveryTest;

// The waits count real seconds, because at this time scale game time would barely move and the
// ring would seem to stand still.
TEST_F(CompletionTest, TheRingShowsEachLevelUpOnRealTimeWhileTheGameCrawls) {
    LoadWithJob("Milan", true, 250, 10000);
    Prefs::SetTrailerDamage(0.9f);
    Prefs::SetLevel(1);
    Prefs::SetXp(900);
    Panel().AutoPark(false);
    EXPECT_EQ(PanelText("Panel/Top/XP"), "900 / 1000");
    RealSeconds(0.5f);
    // Half a second is past the 0.35 s at which the slow motion sets in.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.02f);
    // The physics step shrinks with the time scale: 0.02 × 0.02 = 0.0004.
    EXPECT_FLOAT_EQ(platform::Time::fixedDeltaTime(), 0.0004f);
    auto* music = Get(kJobDone).GetComponent<platform::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    // The panel's own music must escape the muting that silences the game's other sounds behind
    // it.
    EXPECT_FALSE(music->menuMuted());

    RealSeconds(2);
    EXPECT_EQ(PanelText("Panel/Top/Lvl"), "Lvl 2");
    RealSeconds(10);
    EXPECT_EQ(PanelText("Panel/Top/Lvl"), "Lvl 3");
    // What is left after two levels, 600, against level 3's own requirement of 1400.
    EXPECT_EQ(PanelText("Panel/Top/XP"), "600 / 1400");
    // The ring fills to 600 / 1400, about 0.43, with a tolerance of about one hundredth.
    EXPECT_NEAR(Get("UI/JobDone/Panel/Top/Logo/Ring").GetComponent<platform::Image>()->fillAmount(),
                600.f / 1400, 0.011f);
    EXPECT_FALSE(Panel().startAnimate);
}

TEST_F(CompletionTest, AVideoDoublesThePayOnce) {
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        platform::PlainPrefs::SetString(Prefs::kLang, lang);
        // Loads again for each language, after it is set, with a new job to settle.
        LoadWithJob("Milan", true, 250, 10000);
        Prefs::SetTrailerDamage(0.9f);
        Panel().AutoPark(false);
        // Read after settling, so the differences below come from the doubling alone.
        const float money = Prefs::Money(), earnt = Prefs::MoneyEarnt();
        EXPECT_EQ(PanelText("Panel/Double/Text"),
                  lang == std::string("en") ? "Double reward" : "双倍奖励");
        Tap("UI/JobDone/Panel/Double");
        // The video pays the settled total once more, bonus and deduction included: 10000 + 100 -
        // 200 = 9900.
        EXPECT_FLOAT_EQ(Prefs::Money(), money + 9900);
        // The doubled part goes to the balance but is not counted as earned.
        EXPECT_FLOAT_EQ(Prefs::MoneyEarnt(), earnt);
        EXPECT_EQ(PanelText("Panel/Content/Total"), TsTools::MoneyStr(19800));
        EXPECT_EQ(PanelText("Panel/Double/Text"), lang == std::string("en") ? "Doubled" : "已领取");
        EXPECT_FALSE(
            Get("UI/JobDone/Panel/Double").GetComponent<platform::Button>()->interactable());

        // Another grant of the same kind finds the pay already doubled.
        Get(RewardedAdsManager::kObjectPath)
            .GetComponent<RewardedAdsManager>()
            ->RewardUser("Double");
        EXPECT_FLOAT_EQ(Prefs::Money(), money + 9900);
    }
}

// The first call clears the job id, so the later ones find no job, whichever way of parking they
// name.
TEST_F(CompletionTest, ASecondSettlingOfTheSameJobPaysNothing) {
    LoadWithJob("Milan", true, 250, 10000);
    const float money = Prefs::Money();
    Panel().AutoPark(true);
    Panel().AutoPark(true);
    Panel().AutoPark(false);
    EXPECT_FLOAT_EQ(Prefs::Money(), money + 10000);
    EXPECT_EQ(Prefs::CompetedJobs(), 1);
}

// The pay must not depend on the labels: with both groups of them gone, the profile still gets
// everything and the panel still opens.
TEST_F(CompletionTest, APanelMissingItsLabelsLosesNothingOfTheJob) {
    LoadWithJob("Milan", true, 250, 10000);
    for (const char* part : {"Panel/Content", "Panel/Top"})
        platform::Destroy(platform::Child(&Get(kJobDone), part));
    const float money = Prefs::Money();
    Panel().AutoPark(true);
    EXPECT_FLOAT_EQ(Prefs::Money(), money + 10000);
    EXPECT_EQ(Prefs::CompetedJobs(), 1);
    EXPECT_EQ(Prefs::Xp(), 666);
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_TRUE(Shown(kJobDone));
    // Gives the panel's animation time to run without its parts; the job must still be counted
    // once.
    RealSeconds(3);
    EXPECT_EQ(Prefs::CompetedJobs(), 1);
}

// With a job of 0 km the variation could make the distance negative, for example 0 - 10 = -10,
// which must neither lower the counter nor show a minus sign. Twelve rounds are played because the
// variation differs from one to the next.
TEST_F(CompletionTest, AShortJobNeverCountsItsDistanceBackwards) {
    LoadWithJob("Milan", true, 0, 100);
    for (int i = 0; i < 12; ++i) {
        // Makes the settled job current again; with id 0 the call would settle nothing and the
        // round would prove nothing.
        Prefs::Job::SetJobID(1);
        const int before = Prefs::DistanceDriven();
        Panel().AutoPark(true);
        EXPECT_GE(Prefs::DistanceDriven(), before);
        EXPECT_FALSE(platform::Contains(PanelText("Panel/Top/Dist/Text"), "-"));
    }
}

// At least 240 km are added to a counter 5 below the largest int, which would overflow; both
// counters must stop at the limit instead.
TEST_F(CompletionTest, CountersStoredAtTheirLimitStayThere) {
    LoadWithJob("Milan", true, 250, 10000);
    Prefs::SetCompetedJobs(std::numeric_limits<int>::max());
    Prefs::SetDistanceDriven(std::numeric_limits<int>::max() - 5);
    Panel().AutoPark(true);
    EXPECT_EQ(Prefs::CompetedJobs(), std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::DistanceDriven(), std::numeric_limits<int>::max());
}

TEST_F(CompletionTest, TheAchievementReportsRunAndTheirFailureIsIgnored) {
    LoadWithJob("Milan", true, 250, 10000);
    int reports = 0;
    // Starts from the actions in place and swaps a single one, so the rest of the settlement works
    // as in the game.
    JobFunctions::SceneActions actions = Panel().sceneActions();
    actions.socialReports = [&reports] {
        // Counted before the throw, which shows that the report was called and not skipped.
        ++reports;
        throw std::runtime_error("the game services are away");
    };
    Panel().SetSceneActions(std::move(actions));
    Panel().AutoPark(true);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(Panel().gameOver);
    EXPECT_TRUE(Shown(kJobDone));
    EXPECT_EQ(Prefs::CompetedJobs(), 1);
}

struct Closing {
    const char* name;
    /// Real seconds the panel is shown before Continue is pressed.
    float shown;
};

class ContinueTest : public DeliveryTest, public ::testing::WithParamInterface<Closing> {};

// Run on both sides of the 0.35 s at which the slow motion begins, since closing earlier has to
// cancel a start still pending.
TEST_P(ContinueTest, ContinuingHandsTheDriveBackAtFullSpeedWithItsSounds) {
    LoadWithJob("Milan", true, 250, 10000);
    // A source muted on purpose (as the rain is outside the cab) stays muted.
    auto* own = Get("Assets/Weather").GetComponent<platform::AudioSource>();
    ASSERT_NE(own, nullptr);
    // This flag is separate from the menu's muting, so lifting the latter must leave it alone.
    own->SetMute(true);

    Panel().AutoPark(true);
    RealSeconds(GetParam().shown);
    Tap("UI/JobDone/Panel/Continue");
    // Long enough for a slow motion that was not cancelled to set in and fail the checks below.
    RealSeconds(3);

    EXPECT_FALSE(Shown(kJobDone));
    EXPECT_EQ(platform::FindWithTag("Trailer"), nullptr);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    // Compared with the vehicle settings and not a fixed number, as the drive has to get that step
    // back.
    EXPECT_FLOAT_EQ(platform::Time::fixedDeltaTime(),
                    platform::VehicleSettings::Get().fixedTimeStep);
    // The panel's music source is removed and not merely stopped.
    EXPECT_EQ(Get(kJobDone).GetComponent<platform::AudioSource>(), nullptr);
    for (platform::AudioSource* s : platform::AllAudioSources(true))
        EXPECT_FALSE(s->menuMuted()) << s->gameObject().Path();
    EXPECT_TRUE(own->mute());
    EXPECT_FALSE(Panel().startAnimate);
}

INSTANTIATE_TEST_SUITE_P(Panel, ContinueTest,
                         ::testing::Values(Closing{"AfterTheSlowMotionBegan", 2},
                                           // Before the slow motion's 0.35 s: it never starts.
                                           Closing{"BeforeTheSlowMotionBegan", 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::test
