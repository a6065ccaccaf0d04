#pragma once
// Interstitial pacing. This game shows no interstitial advert: what remains is the count of map
// loads, the target of the map streaming's calls while ads are enabled.

#include <string>

#include "platform/core/component.h"

namespace fw {

class InterstitialAdManager final : public platform::ComponentOf<InterstitialAdManager> {
  public:
    std::string AndroidAdUnitID;
    std::string IosAdUnitID;
    /// Counted map loads; alternates 0, 1, 0 … from its start value 1.
    int loadMapTime = 1;
    /// Set when the component starts inside the editor.
    bool isEditor = false;
    /// A map load may be counted now (false for 3 s after a counted one).
    bool increaseLoad = true;

    /// A map piece was loaded: count it unless another was counted less than 3 s ago.
    void MapLoaded();

    void Start() override;

  private:
    platform::Task LastLoad();
};

}  // namespace fw
