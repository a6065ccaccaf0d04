#pragma once
// The game services' identifiers of the leaderboards and achievements. Each constant is an
// identifier's setting name; Id() gives what is sent to the service: off Android the fixed word of
// the table, on Android the identifier the service assigned, read from the settings resource
// "gpgs/ids" (one `name=identifier` line each).

#include <span>
#include <string>
#include <string_view>

namespace fw {

struct GPGSIds {
    static constexpr const char* leaderboard_completed_jobs = "leaderboard_completed_jobs";
    static constexpr const char* leaderboard_km_driven = "leaderboard_km_driven";
    static constexpr const char* achievement_on_the_road = "achievement_on_the_road";
    static constexpr const char* achievement_enthusiastic = "achievement_enthusiastic";
    static constexpr const char* achievement_workaholic = "achievement_workaholic";
    static constexpr const char* achievement_newbie_driver = "achievement_newbie_driver";
    static constexpr const char* achievement_traveler = "achievement_traveler";
    static constexpr const char* achievement_king_of_the_roads = "achievement_king_of_the_roads";
    static constexpr const char* achievement_beginner = "achievement_beginner";
    static constexpr const char* achievement_trucker = "achievement_trucker";
    static constexpr const char* achievement_expert = "achievement_expert";
    static constexpr const char* achievement_businessman = "achievement_businessman";
    static constexpr const char* achievement_wealthy = "achievement_wealthy";
    static constexpr const char* achievement_truck_stacker = "achievement_truck_stacker";
    static constexpr const char* achievement_trailer_stacker = "achievement_trailer_stacker";
    static constexpr const char* achievement_careless_driver = "achievement_careless_driver";
    static constexpr const char* achievement_reckless_driver = "achievement_reckless_driver";
    static constexpr const char* achievement_clumsy_driver = "achievement_clumsy_driver";

    struct Entry {
        const char* name;
        /// The identifier off Android (a leaderboard's is its name).
        const char* offAndroid;
    };
    /// The two leaderboards, then the achievements in their table order.
    static std::span<const Entry> All();

    /// The identifier to send for the setting `name` on the running engine's platform. On Android
    /// a name missing from the settings is sent as it is, with one log line.
    static std::string Id(std::string_view name);
};

}  // namespace fw
