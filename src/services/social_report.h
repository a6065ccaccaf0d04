#pragma once
// The game's reports to the game services: an achievement with its profile flag, a leaderboard
// score, the player's picture. Every caller (job completion, the garage, the damage count) goes
// through here, so the flag rules hold everywhere: nothing is reported while signed out, a flag
// is set only when the service answers success, and while it is 1 the report is not made again.

#include <cstdint>
#include <string_view>

namespace fw::platform {
class Image;
}

namespace fw {

/// Reports the achievement `name` (a GPGSIds constant) at 100 % unless the plain-store flag
/// `flagKey` (a Prefs::k…Done key) is 1 or a report for it is still waiting for its answer; a
/// success answer sets the flag to 1. Signed out or with no services, nothing happens: the next
/// call tries again.
void ReportAchievement(std::string_view name, std::string_view flagKey);

/// Sends `score` to the leaderboard `name` (a GPGSIds constant) while signed in; the answer is
/// not waited for.
void ReportLeaderboardScore(std::string_view name, std::int64_t score);

/// Whether the player is signed in to the running engine's game services.
bool SignedInToGameServices();

/// Puts the signed-in player's picture into `logo`; false while there is none.
bool ShowPlayerPicture(platform::Image& logo);

}  // namespace fw
