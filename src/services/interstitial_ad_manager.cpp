/*
 * Counts map loads through a gate: MapLoaded closes it with increaseLoad, and the LastLoad task
 * opens it again, so loads arriving in between are ignored.
 */
#include "services/interstitial_ad_manager.h"

#include "platform/core/application.h"
#include "platform/core/scene.h"

namespace fw {

void InterstitialAdManager::Start() {
    isEditor = platform::App().isEditor;
}

void InterstitialAdManager::MapLoaded() {
    if (!increaseLoad) return;
    loadMapTime = loadMapTime == 1 ? 0 : loadMapTime + 1;
    increaseLoad = false;
    StartTask(LastLoad(), "LastLoad");
}

platform::Task InterstitialAdManager::LastLoad() {
    co_await platform::WaitForSeconds{3.f};
    increaseLoad = true;
}

}  // namespace fw
