#include "frontend/profile_card.h"

#include <algorithm>
#include <string>

#include "frontend/company_stats.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"

namespace fw {
namespace {

// The widget at `path` under `card`; a missing one is logged the first time.
template <typename T>
T* Widget(platform::Component& card, std::string_view path, bool& reported) {
    platform::Transform* t = card.transform().Find(path);
    T* widget = t ? t->gameObject().GetComponent<T>() : nullptr;
    if (!widget && !reported)
        platform::LogWarning("profile card: nothing to fill at \"{}\" under \"{}\"", path,
                             card.gameObject().name());
    reported = reported || !widget;
    return widget;
}

}  // namespace

void ProfileCard::OnEnable() {
    using platform::Text;
    const int level = CompanyStats::ShownLevel();

    if (auto* balance = Widget<Text>(*this, "Profile/Panel/Balance", reportedMissing_))
        balance->text = TsTools::MoneyStr(Prefs::Money());
    // The experience line shows the level.
    if (auto* experience = Widget<Text>(*this, "Profile/Panel/Experience", reportedMissing_))
        experience->text = std::to_string(level);
    if (auto* name = Widget<Text>(*this, "Header/Name", reportedMissing_)) {
        // The player typed it: shown as typed, never read as markup.
        name->richText = false;
        name->text = CompanyStats::ShownName(Prefs::Player());
    }
    if (auto* ring = Widget<platform::Image>(*this, "Profile/Panel/Logo/Ring", reportedMissing_))
        ring->SetFillAmount(std::clamp(
            static_cast<float>(Prefs::Xp()) / static_cast<float>(TsTools::XpToLevelUp(level)), 0.f,
            1.f));
}

}  // namespace fw
