#pragma once
// What the two halves of the job board share: labels below a parent, the language a text is
// written in and the player's level.

#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui_widgets.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"

namespace fw::job_detail {

using platform::Child;
using platform::ChildComponent;
using platform::SetActive;

inline void SetText(platform::GameObject* parent, std::string_view relative, std::string text) {
    if (auto* label = ChildComponent<platform::Text>(parent, relative))
        label->text = std::move(text);
}

enum class Lang { Zh, En, Other };

/// The language texts built in code are written in; any other stored value leaves them.
inline Lang Language() {
    const std::string lang = platform::PlainPrefs::GetString(Prefs::kLang);
    return lang == "zh" ? Lang::Zh : lang == "en" ? Lang::En : Lang::Other;
}

/// The player's level for every rule that depends on it; a stored level below 1 counts as 1.
inline int PlayerLevel() {
    return TsTools::PlayingLevel(Prefs::Level());
}

inline constexpr const char* kBoardPath = paths::kNavigationPage;
inline constexpr const char* kMenuMap = paths::kMenuNavigation;
inline constexpr const char* kJobLine = paths::kDashboardCurrentJob;

}  // namespace fw::job_detail
