/*
 * Finds the pill by its path and activates it when the stored job ID is non-zero.
 */
#include "jobs/route_strip.h"
#include "catalogue/scene_paths.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "profile/prefs.h"

namespace fw {

void RouteStrip::Apply() {
    if (platform::GameObject* pill = platform::Find(paths::kDashboardNav))
        pill->SetActive(Prefs::Job::JobID() != 0);
}

}  // namespace fw
