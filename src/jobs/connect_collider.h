#pragma once
// The truck's fifth wheel (its "Static/ConnectPoint"): while it meets the trailer's kingpin, the
// collider named "ConnectCollider", the coupling button "UI/Controls/ConnectTrailer" is offered.
// Pressing it couples (the dashboard's ConnectTrailer command), which also hides the button.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace fw::platform {
class Collider;
class GameObject;
}  // namespace fw::platform

namespace fw {

class ConnectCollider final : public platform::ComponentOf<ConnectCollider> {
  public:
    /// The coupling button, "UI/Controls/ConnectTrailer".
    platform::Ref<platform::GameObject> connectTrailerButton;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    void Offer(const platform::Collider& other, bool shown);
};

}  // namespace fw
