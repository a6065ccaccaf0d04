/*
 * Switches a ground piece between its own material list and the single grass material as it enters
 * and leaves the trigger.
 */
#include "vehicle/check_splat.h"

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/physics/collider.h"
#include "platform/render/rendering.h"
#include "vehicle/splat_change.h"

namespace fw {

void CheckSplat::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& piece = other.gameObject();
    if (piece.layer() != platform::layer::Ground) return;
    auto* splat = piece.GetComponent<SplatChange>();
    auto* renderer = piece.GetComponent<platform::MeshRenderer>();
    if (!splat || !renderer) return;
    // Gives the piece the same material that OnTriggerExit puts on it; without one, its away
    // material stays as it was.
    if (grass) splat->away = grass;
    renderer->SetSharedMaterials(splat->materials);
}

void CheckSplat::OnTriggerExit(platform::Collider& other) {
    platform::GameObject& piece = other.gameObject();
    if (piece.layer() != platform::layer::Ground || !piece.GetComponent<SplatChange>()) return;
    // Without a grass material the piece keeps what it wears.
    if (!grass) return;
    // The whole list is replaced by one entry, and re-entry restores it from SplatChange.
    if (auto* renderer = piece.GetComponent<platform::MeshRenderer>())
        renderer->SetSharedMaterials({grass});
}

}  // namespace fw
