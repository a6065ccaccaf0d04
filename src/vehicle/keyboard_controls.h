#pragma once
// The desktop keyboard on the driving screen, beside MobileButtons on "UI/Controls": a held key
// holds the on-screen control it stands for (throttle, brake, handbrake, retarder, horn, steering)
// and a tapped key presses its button (headlights, indicators, hazard, wipers, cruise control,
// camera, gear lever, engine, coupling, pause), so every rule of the touch controls applies as it
// does to a finger. The steering keys follow the chosen steering method: they hold the steering
// buttons, turn the on-screen wheel, or tilt the device.

#include <array>

#include "platform/component.h"
#include "platform/math.h"

namespace fw::platform {
class HoldButton;
}

namespace fw {

class MobileButtons;

class KeyboardControls final : public platform::ComponentOf<KeyboardControls> {
  public:
    /// Sideways tilt (g) a held steering key stands for in the tilt method.
    float keyTilt = 0.25f;
    /// Degrees per second a held steering key turns the on-screen wheel.
    float wheelTurnRate = 270;

    /// Before MobileButtons, so a key held this frame is read this frame.
    int ExecutionOrder() const override { return -10; }
    void Update() override;
    void OnDisable() override;

  private:
    enum Slot { kGas, kBrake, kHandbrake, kRetarder, kHorn, kLeft, kRight, kSlotCount };
    void Hold(Slot slot, platform::HoldButton* control, bool held);
    void Steer(MobileButtons& controls, float direction);
    void ReleaseWheel();
    void ReleaseAll();
    void PressKeys();

    std::array<platform::Ref<platform::HoldButton>, kSlotCount> held_{};
    bool wheelHeld_ = false;
    float wheelTurn_ = 0;
    bool tiltSet_ = false;
};

}  // namespace fw
