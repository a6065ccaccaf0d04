#pragma once
// Lookups the two halves of the job board share: objects below a parent, labels and the language
// a text is written in.

#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui_widgets.h"
#include "profile/prefs.h"

namespace fw::job_detail {

inline platform::GameObject* Child(platform::GameObject* parent, std::string_view relative) {
    if (!parent) return nullptr;
    platform::Transform* t = parent->transform().Find(relative);
    return t ? &t->gameObject() : nullptr;
}

template <typename T>
T* ChildComponent(platform::GameObject* parent, std::string_view relative) {
    platform::GameObject* o = Child(parent, relative);
    return o ? o->GetComponent<T>() : nullptr;
}

inline void SetActive(platform::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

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
    const int level = Prefs::Level();
    return level < 1 ? 1 : level;
}

inline constexpr const char* kBoardPath = "UI/SettingsPanel/Navigation";
inline constexpr const char* kMenuMap = "Assets/MenuNavigation";
inline constexpr const char* kJobLine = "UI/DashBoard/BottomBg/CurrentJob";

}  // namespace fw::job_detail
