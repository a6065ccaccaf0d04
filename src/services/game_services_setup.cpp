/*
 * Gives an engine local game services when it has none yet. The services receive two functions,
 * one for the player's name and one for the catalogue, rather than finished values, so both can be
 * read when they are needed. The catalogue joins the identifiers from GPGSIds with titles from the
 * current language's dictionary.
 */
#include "services/game_services_setup.h"

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

#include "platform/social/local_game_services.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "services/gpgs_ids.h"

namespace fw {
namespace {

// "achievement_on_the_road" → "AchievementOnTheRoad": the dictionary key of its title.
std::string TitleKey(std::string_view name) {
    std::string key;
    // Starts true so that the first letter is raised as well.
    bool upper = true;
    for (char c : name) {
        if (c == '_') {
            upper = true;
            continue;
        }
        // The cast to unsigned char is required, as toupper is undefined for negative char values.
        key += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return key;
}

std::string Text(std::string_view key) {
    return LocalizationManager::GetInstance().GetValue(key);
}

// Builds a new catalogue on every call, so its texts follow the language set at that moment.
platform::LocalServicesCatalogue Catalogue() {
    platform::LocalServicesCatalogue c;
    c.leaderboards.push_back(
        {GPGSIds::Id(GPGSIds::leaderboard_completed_jobs), Text("CompletedJobs"),
         [](std::int64_t v) { return TsTools::NumberStr(static_cast<float>(v)); }});
    c.leaderboards.push_back(
        {GPGSIds::Id(GPGSIds::leaderboard_km_driven), Text("DistanceDriven"),
         [](std::int64_t v) { return TsTools::NumberStr(static_cast<float>(v)) + " KM"; }});
    for (const GPGSIds::Entry& e : GPGSIds::All()) {
        // The two leaderboards were added above with their own titles and number formats; without
        // this skip they would show up again as achievements.
        if (std::string_view(e.name).starts_with("leaderboard_")) continue;
        const std::string key = TitleKey(e.name);
        // "achievement_trucker" gives the title key "AchievementTrucker" and the description key
        // "AchievementTruckerInfo", so a new achievement needs both in the dictionary.
        c.achievements.push_back({GPGSIds::Id(e.name), Text(key), Text(key + "Info")});
    }
    c.achievementsTitle = Text("Achievements");
    c.leaderboardTitle = Text("LeaderBoard");
    c.close = Text("Close");
    c.unlocked = Text("AchievementUnlocked");
    c.locked = Text("AchievementLocked");
    c.noScore = Text("LeaderBoardNoScore");
    return c;
}

}  // namespace

void InstallLocalGameServices(platform::Engine& engine) {
    // Keeps services installed earlier, so a build that brings its own must install them before
    // this call.
    if (platform::GameServicesOf(engine)) return;
    platform::InstallGameServices(
        engine, std::make_unique<platform::LocalGameServices>(platform::LocalServicesSettings{
                    .playerId = "local",
                    .playerName = [] { return Prefs::Player(); },
                    .catalogue = &Catalogue,
                }));
}

}  // namespace fw
