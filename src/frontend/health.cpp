/*
 * Decides at startup which language to use and how soon the welcome scene loads, both from the
 * host's channel name. The language is settled first, then the scene is loaded directly or by a
 * delayed task that leaves the notice on screen meanwhile.
 */
#include "frontend/health.h"

#include <string>

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"
#include "services/constant.h"

namespace fw {
namespace {
constexpr const char* kWelcome = "Welcome";

void ShowNotice(platform::GameObject* notice, bool show) {
    // A missing notice is worth a warning only when it should appear; hiding nothing is fine.
    if (notice)
        notice->SetActive(show);
    else if (show)
        platform::LogWarning("the splash has no notice object to show");
}
}  // namespace

void Health::Awake() {
    const std::string channel = Constant::instance().getChannel();
    // Every launch: the language of a previous run does not survive a restart.
    const char* lang =
        channel == "overseas" ? LocalizationManager::english : LocalizationManager::chinese;
    // The choice goes both into the stored preference, which other pages read, and into the
    // running manager.
    platform::PlainPrefs::SetString(Prefs::kLang, lang);
    LocalizationManager::GetInstance().setLang(lang);

    if (channel == "none" || channel == "overseas" || channel == "hwedu") {
        ShowNotice(notice.get(), false);
        platform::Scenes().LoadScene(kWelcome);
    } else {
        ShowNotice(notice.get(), true);
        StartTask(LoadWelcomeLater(), "LoadWelcomeLater");
    }
}

platform::Task Health::LoadWelcomeLater() {
    co_await platform::WaitForSeconds{kNoticeSeconds};
    platform::Scenes().LoadScene(kWelcome);
}

void Health::RemapReferences(const platform::CloneMap& map) {
    notice = map.Remap(notice);
}

}  // namespace fw
