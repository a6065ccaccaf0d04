/*
 * Restarts the banner cycle when an advert loads or fails, but only while isCorotineActive is
 * false; each restart sets that flag again.
 */
#include "services/banner_ad.h"

#include <exception>

#include "platform/base/log.h"

namespace fw {

void BannerAd::OnAdLoaded() {
    if (isCorotineActive) return;
    RestartCycle();
}

void BannerAd::OnAdFailed() {
    if (isCorotineActive) return;
    try {
        RestartCycle();
    } catch (const std::exception& e) {
        platform::LogWarning("banner cycle restart failed: {}", e.what());
    }
}

void BannerAd::RestartCycle() {
    StopAllTasks();
    isCorotineActive = true;
}

}  // namespace fw
