/*
 * Sends achievements and scores to the signed-in game services and fetches the player's picture
 * from them. The functions obtain the services through SignedInServices and do nothing useful when
 * it returns null. Achievements also pass two filters, the stored flag and the per-engine list of
 * pending reports.
 */
#include "services/social_report.h"

#include <map>
#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/social/game_services.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "services/gpgs_ids.h"

namespace fw {
namespace {

// The achievements whose report still waits for its answer from the services that were asked, so
// a second call meanwhile does not send it again (services replaced meanwhile never answer).
struct PendingAchievements {
    // The pointer is only compared, not followed, so it may outlast the services it names.
    std::map<std::string, const platform::GameServices*, std::less<>> names;
    bool reportedMissing = false;
};

// Gives null without an engine, without services or while signed out. The missing-services warning
// is logged once per engine state, however often callers try.
platform::GameServices* SignedInServices() {
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    platform::GameServices* services = platform::GameServicesOf(*engine);
    if (!services) {
        PendingAchievements& pending = engine->State<PendingAchievements>();
        if (!pending.reportedMissing)
            platform::LogWarning("Game services: none installed; nothing is reported");
        pending.reportedMissing = true;
        return nullptr;
    }
    return services->IsSignedIn() ? services : nullptr;
}

}  // namespace

bool SignedInToGameServices() {
    return SignedInServices() != nullptr;
}

void ReportAchievement(std::string_view name, std::string_view flagKey) {
    if (platform::PlainPrefs::GetInt(flagKey) == 1) return;
    platform::GameServices* services = SignedInServices();
    if (!services) return;
    PendingAchievements& pending = platform::Engine::Current().State<PendingAchievements>();
    // An entry left by other services does not block: it is overwritten below and the report goes
    // to the current ones.
    if (auto it = pending.names.find(name); it != pending.names.end() && it->second == services)
        return;
    // Recorded before the call, because an answer arriving inside ReportProgress must find the
    // entry to erase; recorded afterwards, it would block later reports.
    pending.names[std::string(name)] = services;
    services->ReportProgress(
        GPGSIds::Id(name), 100,
        [&pending, name = std::string(name), flag = std::string(flagKey)](bool success) {
            // Erased on failure too, which is what lets a later call try again.
            pending.names.erase(name);
            if (success)
                platform::PlainPrefs::SetInt(flag, 1);
            else
                platform::LogInfo("Game services: {} was not accepted; it is tried again later",
                                  name);
        });
}

void ReportLeaderboardScore(std::string_view name, std::int64_t score) {
    if (platform::GameServices* services = SignedInServices())
        services->ReportScore(GPGSIds::Id(name), score, nullptr);
}

bool ShowPlayerPicture(platform::Image& logo) {
    platform::GameServices* services = SignedInServices();
    const std::shared_ptr<platform::Texture> picture =
        services ? services->PlayerPicture() : nullptr;
    if (!picture) return false;
    // A new sprite is built instead of changing the one in logo, which may be shared.
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->name = picture->name;
    sprite->shape = platform::SpriteShape::Texture;
    sprite->texture = picture;
    logo.sprite = std::move(sprite);
    return true;
}

}  // namespace fw
