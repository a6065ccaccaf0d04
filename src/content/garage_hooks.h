#pragma once
// The garage's behaviour joins the main scene's objects: the market with its catalogues and card
// templates, and the customisation page. What they need of the scene's controller is handed in
// here, where both are known.

#include <functional>
#include <string_view>

namespace fw {

/// Reports one achievement with its profile flag (the game services' entry point).
using AchievementReport = std::function<void(std::string_view achievement, std::string_view flag)>;

/// Adds the main-scene hooks of the garage (once, with the game's other hooks). `report` is how
/// a completed collection reaches the game services; empty while there are none.
void AddGarageHooks(AchievementReport report = {});

}  // namespace fw
