#pragma once
// Lamps that shine at night: every light below the object is on while the sky says it is night
// and off by day, checked once a second.

#include "platform/core/component.h"
#include "platform/core/task.h"

namespace fw {

class NightLights final : public platform::ComponentOf<NightLights> {
  public:
    /// The lamps are lit.
    bool lit() const { return lit_; }

    void Start() override;

  private:
    platform::Task Watch();
    void Switch(bool on);
    bool lit_ = true;
};

}  // namespace fw
