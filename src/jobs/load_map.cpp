/*
 * Shows a piece of the world when the player enters this volume and hides it when the player
 * leaves. The piece is found through the volume's own name at each change. Two flags remember
 * which change came last, so a repeated enter or exit does not repeat the work.
 */
#include "jobs/load_map.h"

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "profile/prefs.h"
#include "services/interstitial_ad_manager.h"

namespace fw {

platform::GameObject* LoadMap::Piece() {
    const std::string piece = platform::ReplaceAll(gameObject().name(), "Load", "");
    // Cities lie deeper in the map than roads, so a city name is turned into its longer path,
    // while another name is used as it stands.
    const std::string path = Custom::CityFromName(piece) ? paths::CityBelowMap(piece) : piece;
    platform::GameObject* map = platform::FindOptional(paths::kMap);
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
    // A second collider with the tag, entering before one has left, finds the flag set and skips
    // the lookup and the asset unload.
    if (!isins) {
        if (platform::GameObject* piece = Piece()) {
            piece->SetActive(true);
            if (Custom::CityFromName(piece->name()))
                if (platform::Transform* station =
                        piece->transform().Find(paths::CityJobsBelowCity(piece->name())))
                    station->gameObject().SetActive(Prefs::Job::JobID() == 0);
        }
        // Only what nothing uses any more: assets of the live scene stay loaded.
        platform::Resources::UnloadUnusedAssets();
        if (Prefs::member())
            if (auto* interstitial =
                    platform::FindOptionalComponent<InterstitialAdManager>(paths::kInterstitialAds))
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
