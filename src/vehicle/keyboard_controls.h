#pragma once
// The desktop keyboard on the driving screen, beside MobileButtons on "UI/Controls": a held key
// holds the on-screen control it stands for (throttle, brake, handbrake, retarder, horn, steering)
// and a tapped key presses its button (headlights, indicators, hazard, wipers, cruise control,
// camera, gear lever, engine, coupling, pause), so every rule of the touch controls applies as it
// does to a finger. The steering keys follow the chosen steering method: they hold the steering
// buttons, turn the on-screen wheel, or tilt the device.

#include <array>

#include "platform/core/component.h"
#include "vehicle/control_hands.h"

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
    // Key presses are pointers of their own, apart from fingers (0 and up), the mouse (-1) and
    // the gamepad.
    static constexpr int kFirstPointer = -100;
    void Steer(MobileButtons& controls, float direction);
    void ReleaseAll();
    void PressKeys();

    std::array<HeldControl, kSlotCount> held_{
        HeldControl(kFirstPointer - 1), HeldControl(kFirstPointer - 2),
        HeldControl(kFirstPointer - 3), HeldControl(kFirstPointer - 4),
        HeldControl(kFirstPointer - 5), HeldControl(kFirstPointer - 6),
        HeldControl(kFirstPointer - 7)};
    WheelGrip wheel_{kFirstPointer - 50};
    TiltHand tilt_;
};

}  // namespace fw
