#include "jobs/load_map.h"

#include "platform/physics/collider.h"
#include "platform/base/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/base/strings.h"
#include "profile/prefs.h"
#include "catalogue/custom.h"
#include "services/interstitial_ad_manager.h"

namespace fw {

platform::GameObject* LoadMap::Piece() {
    const std::string piece = platform::ReplaceAll(gameObject().name(), "Load", "");
    const std::string path = Custom::CityFromName(piece) ? "Cities/" + piece : piece;
    platform::GameObject* map = platform::Find("Map");
    platform::Transform* found = map ? map->transform().Find(path) : nullptr;
    if (!found && !warned_) {
        warned_ = true;
        platform::LogWarning("loading volume \"{}\" has no map piece \"{}\"", gameObject().name(),
                             path);
    }
    return found ? &found->gameObject() : nullptr;
}

void LoadMap::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (!isins) {
        if (platform::GameObject* piece = Piece()) {
            piece->SetActive(true);
            if (Custom::CityFromName(piece->name()))
                if (platform::Transform* station =
                        piece->transform().Find(piece->name() + "Repair/Jobs"))
                    station->gameObject().SetActive(Prefs::Job::JobID() == 0);
        }
        // Only what nothing uses any more: assets of the live scene stay loaded.
        platform::Resources::UnloadUnusedAssets();
        if (Prefs::member())
            if (platform::GameObject* ads = platform::Find("Assets/Ads/Interstitial"))
                if (auto* interstitial = ads->GetComponent<InterstitialAdManager>())
                    interstitial->MapLoaded();
    }
    isins = true;
    isunl = false;
}

void LoadMap::OnTriggerExit(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (!isunl)
        if (platform::GameObject* piece = Piece()) piece->SetActive(false);
    isins = false;
    isunl = true;
}

}  // namespace fw
