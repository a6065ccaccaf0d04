#pragma once
// A tunnel's volume: while the truck is inside, the rain effect is off (no rain falls and the road
// is dry in there) and the tunnel's own lamps ("Lamps" below the volume) light it. The weather
// itself goes on.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace fw::platform {
class Collider;
}

namespace fw {

class TunnelEnterExit final : public platform::ComponentOf<TunnelEnterExit> {
  public:
    /// The truck is inside.
    bool inside() const { return !inside_.empty(); }

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    void Apply();
    /// The truck's "Player" colliders now inside: it is out when the last has left.
    std::vector<platform::Ref<platform::Collider>> inside_;
};

}  // namespace fw
