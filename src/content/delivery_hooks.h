#pragma once
// The job loop after a job is taken joins the main scene's objects: the cities' job stations and
// delivery areas, and the completion panel. What the panel needs of the scene's controller, the
// cameras and the pause menu is handed in here, where all of them are known.

#include <functional>

namespace fw {

/// Adds the main-scene hooks of the delivery (once, with the game's other hooks).
/// `socialReports` runs when a job has been completed: the achievement and leaderboard reports.
void AddDeliveryHooks(std::function<void()> socialReports = {});

}  // namespace fw
