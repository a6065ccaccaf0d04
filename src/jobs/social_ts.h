#pragma once
// The reports to the game services after a completed job: the two leaderboards, then each of the
// eleven career achievements whose goal the profile has reached and whose flag is still 0. A
// report that failed, or was not made while signed out, is made again after a later job.

#include <span>
#include <string_view>

#include "platform/core/engine.h"

namespace fw {

/// One career achievement: its GPGSIds name, its flag key and its goal.
struct CareerAchievement {
    const char* name;
    const char* flagKey;
    /// Whether the profile has reached the goal now.
    bool (*reached)();
};

/// The eleven, in the order they are reported.
std::span<const CareerAchievement> CareerAchievements();

/// Reports the completed jobs and the kilometres driven to their leaderboards and the reached
/// achievements, when the player is signed in to the game services of `engine` (the running
/// one); else does nothing.
void SocialTs(platform::Engine& engine);

}  // namespace fw
