#pragma once
// A trigger volume that moves with the player's view: ground pieces (layer 10, with a SplatChange)
// that enter it get their full materials, and fall back to the single grass material when they
// leave, so the expensive blended materials are drawn near the view only.

#include <memory>

#include "platform/core/component.h"

namespace fw::platform {
class Collider;
class Material;
}  // namespace fw::platform

namespace fw {

class CheckSplat final : public platform::ComponentOf<CheckSplat> {
  public:
    /// The cheap material of pieces away from the volume (the scene sets it).
    std::shared_ptr<platform::Material> grass;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace fw
