/*
 * Turns the game's names for leaderboards and achievements into the identifiers its services use.
 * On Android they come from the "gpgs/ids" resource, loaded on the first lookup and kept in the
 * engine's state; elsewhere they come from the fixed table. Both ways fall back to the name
 * itself, so a lookup always returns something.
 */
#include "services/gpgs_ids.h"

#include <array>
#include <set>

#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "profile/localization_manager.h"

namespace fw {
namespace {

// Each row pairs a name with its identifier off Android; the leaderboards use their own name for
// both. The size must be raised with each new row, and a size that is too large still compiles but
// leaves blank entries at the end. All() hands out the rows in this order.
constexpr std::array<GPGSIds::Entry, 18> kEntries{{
    {GPGSIds::leaderboard_completed_jobs, GPGSIds::leaderboard_completed_jobs},
    {GPGSIds::leaderboard_km_driven, GPGSIds::leaderboard_km_driven},
    {GPGSIds::achievement_on_the_road, "ontheroad"},
    {GPGSIds::achievement_enthusiastic, "enthusiastic"},
    {GPGSIds::achievement_workaholic, "workaholic"},
    {GPGSIds::achievement_newbie_driver, "newbiedriver"},
    {GPGSIds::achievement_traveler, "traveler2"},
    {GPGSIds::achievement_king_of_the_roads, "kingoftheroads"},
    {GPGSIds::achievement_beginner, "beginner"},
    {GPGSIds::achievement_trucker, "trucker2"},
    {GPGSIds::achievement_expert, "expert"},
    {GPGSIds::achievement_businessman, "businessman"},
    {GPGSIds::achievement_wealthy, "wealthy"},
    {GPGSIds::achievement_truck_stacker, "truckstacker"},
    {GPGSIds::achievement_trailer_stacker, "trailerstacker"},
    {GPGSIds::achievement_careless_driver, "carelessdriver"},
    {GPGSIds::achievement_reckless_driver, "recklessdriver"},
    {GPGSIds::achievement_clumsy_driver, "clumsydriver"},
}};

// The Android settings, read once per engine.
struct AndroidIds {
    // Set before the resource is read, so a missing one is reported once and not looked for again
    // on each lookup.
    bool loaded = false;
    LocalizationManager::Dictionary ids;
    // Names already warned about. The transparent comparison fits lookups by string view.
    std::set<std::string, std::less<>> reported;
};

// Without a current engine this is false, so Id then uses the table and never touches engine
// state.
bool OnAndroid() {
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    return engine && engine->app().isAndroid();
}

}  // namespace

std::span<const GPGSIds::Entry> GPGSIds::All() {
    return kEntries;
}

std::string GPGSIds::Id(std::string_view name) {
    if (OnAndroid()) {
        AndroidIds& android = platform::Engine::Current().State<AndroidIds>();
        if (!android.loaded) {
            android.loaded = true;
            if (auto text = platform::Resources::LoadText("gpgs/ids"))
                android.ids = LocalizationManager::Parse(*text, "gpgs/ids");
            else
                platform::LogWarning("Game services: no identifier settings \"gpgs/ids\"");
        }
        if (auto it = android.ids.find(name); it != android.ids.end()) return it->second;
        // insert reports true only for a name that is new to the set, which limits the warning to
        // one per name and engine.
        if (android.reported.insert(std::string(name)).second)
            platform::LogWarning("Game services: no identifier set for {}", name);
        return std::string(name);
    }
    // A short linear search: "achievement_traveler" gives "traveler2". A name that isn't in the
    // table comes back unchanged, without a warning.
    for (const Entry& e : kEntries)
        if (name == e.name) return e.offAndroid;
    return std::string(name);
}

}  // namespace fw
