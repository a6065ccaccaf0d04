#pragma once
// A city's delivery area "Areas/DeliverAreas/<city>", named after its city: arriving with the
// coupled trailer at the running job's destination offers automatic parking on the parking panel;
// leaving the job's start without the trailer shows the guide arrow pointing back to it.

#include "platform/core/component.h"

namespace fw::platform {
class Collider;
}

namespace fw {

class DeliverArea final : public platform::ComponentOf<DeliverArea> {
  public:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace fw
