#pragma once
// The wiper step the driver has chosen, on the weather object "Assets/Weather": the dashboard's
// wiper button writes it and the weather controller runs the blades at that speed.

#include "catalogue/scene_paths.h"
#include "platform/core/component.h"

namespace fw {

class WiperSwitch final : public platform::ComponentOf<WiperSwitch> {
  public:
    static constexpr const char* kObjectPath = paths::kWeather;

    /// 0 off, 1 slow, 2 fast.
    int wiperSpeed = 0;
    void SetWiperSpeed(int speed) { wiperSpeed = speed; }
};

}  // namespace fw
