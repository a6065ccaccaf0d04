#pragma once
// The desktop gamepad on the driving screen, beside MobileButtons on "UI/Controls". Like the
// keyboard it works the on-screen controls themselves: the triggers hold the pedals, the buttons
// hold the handbrake and the horn or press the dashboard's buttons, and the left stick steers by
// the chosen steering method: it turns the on-screen wheel as far as the stick is pushed, tilts
// the device as far as it is pushed, or, with the two steering buttons, holds one of them.
//
// The touch pedals are only held or not, and ease in and out at their own rates; so a trigger
// holds its pedal once pulled about a third of the way and lets go near its rest, and the pedal
// eases as it does under a finger. The wheel and the tilt take an amount, so through them the
// stick steers by how far it is pushed.

#include <array>

#include "platform/core/component.h"
#include "vehicle/control_hands.h"

namespace fw {

class MobileButtons;

class GamepadControls final : public platform::ComponentOf<GamepadControls> {
  public:
    /// Sideways tilt (g) the stick pushed fully sideways stands for in the tilt method.
    float stickTilt = 0.25f;
    /// A trigger or stick holds its control from this far (0 … 1 past the dead zone) …
    float holdFrom = 0.3f;
    /// … and lets go below this, so a hand resting at the edge does not flutter the control.
    float letGoBelow = 0.15f;

    /// Before MobileButtons, so the pad of this frame is read this frame.
    int ExecutionOrder() const override { return -10; }
    void Update() override;
    void OnDisable() override;

  private:
    enum Slot { kGas, kBrake, kHandbrake, kRetarder, kHorn, kLeft, kRight, kSlotCount };
    // The pad's pointers, apart from fingers (0 and up), the mouse (-1) and the keyboard.
    static constexpr int kFirstPointer = -200;
    bool Past(Slot slot, float amount);
    void Steer(MobileButtons& controls, float stick);
    void PressButtons();
    void ReleaseAll();

    std::array<HeldControl, kSlotCount> held_{
        HeldControl(kFirstPointer - 1), HeldControl(kFirstPointer - 2),
        HeldControl(kFirstPointer - 3), HeldControl(kFirstPointer - 4),
        HeldControl(kFirstPointer - 5), HeldControl(kFirstPointer - 6),
        HeldControl(kFirstPointer - 7)};
    std::array<bool, kSlotCount> past_{};
    WheelGrip wheel_{kFirstPointer - 50};
    TiltHand tilt_;
};

}  // namespace fw
