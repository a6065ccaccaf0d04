#include "jobs/connect_collider.h"

#include "catalogue/scene_paths.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

namespace fw {
namespace {

constexpr const char* kCounterpart = "ConnectCollider";

}  // namespace

void ConnectCollider::Start() {
    // A truck in a scene without the driving screen (a showroom) has no button to offer.
    connectTrailerButton = platform::Find(paths::kControlsConnectTrailer);
}

void ConnectCollider::Offer(const platform::Collider& other, bool shown) {
    if (other.gameObject().name() != kCounterpart) return;
    // The kingpin may meet the fifth wheel in the step the truck appears, before its first frame.
    if (!connectTrailerButton) Start();
    platform::SetActive(connectTrailerButton.get(), shown);
}

void ConnectCollider::OnTriggerEnter(platform::Collider& other) {
    Offer(other, true);
}

void ConnectCollider::OnTriggerExit(platform::Collider& other) {
    Offer(other, false);
}

}  // namespace fw
