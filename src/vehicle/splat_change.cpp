/*
 * Puts the piece back to its single away material when it is disabled, if one was recorded.
 */
#include "vehicle/splat_change.h"

#include "platform/core/game_object.h"
#include "platform/render/rendering.h"

namespace fw {

void SplatChange::OnDisable() {
    if (!away) return;
    if (auto* renderer = gameObject().GetComponent<platform::MeshRenderer>())
        renderer->SetSharedMaterials({away});
}

}  // namespace fw
