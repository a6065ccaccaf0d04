/*
 * Sends two leaderboard scores and the reached career achievements from the profile's totals. One
 * table drives the achievements: each row pairs a service name and a flag key with a goal test,
 * and SocialTs walks the rows in order.
 */
#include "jobs/social_ts.h"

#include <array>
#include <cassert>

#include "profile/prefs.h"
#include "services/gpgs_ids.h"
#include "services/social_report.h"

namespace fw {
namespace {

// The lambdas capture nothing, so they convert to plain function pointers and read the profile
// when called. Keep the size equal to the number of rows: a missing row would leave a null test
// that SocialTs calls.
constexpr std::array<CareerAchievement, 11> kCareer{{
    {GPGSIds::achievement_on_the_road, Prefs::kOnTheRoadDone,
     [] { return Prefs::CompetedJobs() >= 1; }},
    {GPGSIds::achievement_enthusiastic, Prefs::kEnthusiasticDone,
     [] { return Prefs::CompetedJobs() >= 20; }},
    {GPGSIds::achievement_workaholic, Prefs::kWorkaholicDone,
     [] { return Prefs::CompetedJobs() >= 50; }},
    {GPGSIds::achievement_newbie_driver, Prefs::kNewbieDriverDone,
     [] { return Prefs::DistanceDriven() >= 1000; }},
    {GPGSIds::achievement_traveler, Prefs::kTravelerDone,
     [] { return Prefs::DistanceDriven() >= 5000; }},
    {GPGSIds::achievement_king_of_the_roads, Prefs::kKingOfTheRoadsDone,
     [] { return Prefs::DistanceDriven() >= 10000; }},
    {GPGSIds::achievement_beginner, Prefs::kBeginnerDone, [] { return Prefs::Level() >= 3; }},
    {GPGSIds::achievement_trucker, Prefs::kTruckerDone, [] { return Prefs::Level() >= 7; }},
    {GPGSIds::achievement_expert, Prefs::kExpertDone, [] { return Prefs::Level() >= 12; }},
    {GPGSIds::achievement_businessman, Prefs::kBusinessmanDone,
     [] { return Prefs::MoneyEarnt() >= 200000.f; }},
    {GPGSIds::achievement_wealthy, Prefs::kWealthyDone,
     [] { return Prefs::MoneyEarnt() >= 500000.f; }},
}};

}  // namespace

std::span<const CareerAchievement> CareerAchievements() {
    // The span views static storage, so it stays valid after the return.
    return kCareer;
}

void SocialTs(platform::Engine& engine) {
    assert(&engine == platform::Engine::CurrentOrNull() && "reports go to the running engine");
    (void)engine;
    if (!SignedInToGameServices()) return;
    ReportLeaderboardScore(GPGSIds::leaderboard_completed_jobs, Prefs::CompetedJobs());
    ReportLeaderboardScore(GPGSIds::leaderboard_km_driven, Prefs::DistanceDriven());
    // Goals are tested afresh on each call, so a row reached earlier passes again; its flag key
    // goes along with the report.
    for (const CareerAchievement& a : kCareer)
        if (a.reached()) ReportAchievement(a.name, a.flagKey);
}

}  // namespace fw
