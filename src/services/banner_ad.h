#pragma once
// Banner pacing. This game shows no banner, so the banner cycle has nothing to do and ends as soon
// as it starts; the component keeps its settings and the targets of the advertising answers, which
// restart the cycle only while it is not running. Nothing stops it, so no answer restarts it.

#include <string>

#include "platform/core/component.h"

namespace fw {

class BannerAd final : public platform::ComponentOf<BannerAd> {
  public:
    std::string AndroidAdUnitID;
    std::string IosAdUnitID;
    /// Use `width` × `height` instead of the standard banner size.
    bool SetCustomSize = false;
    int width = 320;
    int height = 50;
    /// Seconds before a banner is shown and seconds it stays.
    int showAfter = 30;
    int showTime = 45;
    /// Seconds counted by the banner cycle.
    int timer = 0;
    bool isShowing = false;
    bool isRequested = false;
    /// Step of the banner cycle, in seconds.
    float shortWait = 1.f;
    /// The banner cycle is running.
    bool isCorotineActive = true;

    /// An advert was loaded: restart the banner cycle unless it runs.
    void OnAdLoaded();
    /// An advert failed to load: as OnAdLoaded, ignoring any failure while restarting.
    void OnAdFailed();

  private:
    void RestartCycle();
};

}  // namespace fw
