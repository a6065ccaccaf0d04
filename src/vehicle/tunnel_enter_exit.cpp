/*
 * Switches the rain effect and the tunnel's lamps by whether a list of the truck's colliders is
 * empty. Trigger enter and exit both bring that list up to date and drop destroyed colliders.
 * Apply then sets both states afresh from it.
 */
#include "vehicle/tunnel_enter_exit.h"

#include <algorithm>

#include "catalogue/scene_paths.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/render/rendering.h"

namespace fw {

void TunnelEnterExit::Start() {
    platform::SetActive(platform::Child(&gameObject(), "Lamps"), false);
}

void TunnelEnterExit::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    std::erase_if(inside_, [](const auto& c) { return !c; });
    if (std::find(inside_.begin(), inside_.end(), platform::Ref<platform::Collider>(&other)) ==
        inside_.end())
        inside_.push_back(&other);
    Apply();
}

void TunnelEnterExit::OnTriggerExit(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Colliders destroyed inside (a truck changed in the tunnel) never leave: drop them too.
    std::erase_if(inside_, [&other](const auto& c) { return !c || c.get() == &other; });
    // With two colliders inside, the first exit leaves one entry, so the lamps stay lit until the
    // second leaves.
    Apply();
}

void TunnelEnterExit::Apply() {
    const bool in = inside();
    if (auto* rain = platform::FindOptionalComponent<platform::RainEffect>(paths::kRain))
        rain->SetEnabled(!in);
    platform::SetActive(platform::Child(&gameObject(), "Lamps"), in);
}

}  // namespace fw
