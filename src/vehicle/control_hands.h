#pragma once
// The desktop devices' hands on the driving screen. The keyboard and the gamepad work the same
// on-screen controls a finger does, each through pointers of its own, so every rule of the touch
// controls applies to them unchanged and two devices on one control hold it like two fingers.

#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/ui_controls.h"

namespace fw {

class SteeringWheel;

/// A hand on one held control (a pedal, the horn, a steering button).
class HeldControl {
  public:
    explicit HeldControl(int pointerId) : pointer_(pointerId) {}
    /// Holds `control` while `held`; switching to another control lets go of the old one. Pressed
    /// again every frame it is held, so a control hidden and shown again (the horn of another
    /// steering method) is held again, as a finger still on it would be.
    void Hold(platform::HoldButton* control, bool held);
    void Release() { Hold(nullptr, false); }

  private:
    platform::Ref<platform::HoldButton> pressed_;
    int pointer_;
};

/// A hand on the rim of the on-screen wheel.
class WheelGrip {
  public:
    explicit WheelGrip(int pointerId) : pointer_(pointerId) {}
    /// Takes hold of the wheel where it stands (when not holding it yet) and turns it to `angle`
    /// degrees, positive to the right; the wheel keeps its own full lock.
    void TurnTo(SteeringWheel& wheel, float angle);
    /// Lets go; the wheel then turns back by itself.
    void Release(SteeringWheel* wheel);
    bool holding() const { return holding_; }

  private:
    int pointer_;
    bool holding_ = false;
    float at_ = 0;
};

/// Sideways tilt standing in for the device's (desktops have no tilt to speak of).
class TiltHand {
  public:
    /// Sideways acceleration `x` in g.
    void Tilt(float x);
    /// Back to level, once, when this hand tilted.
    void Release();

  private:
    bool tilted_ = false;
};

/// Presses the button on `controlPath` when it is shown (a button that takes no presses now takes
/// none from here either), else sends `command` to the dashboard; an empty path or command skips
/// that way.
void PressControl(std::string_view controlPath, std::string_view command, int pointerId);

/// The pause key: closes the topmost dialog: the tutorial while it is up, else the pause panel
/// when it is open; with neither it opens the pause panel.
void PressPauseOrResume(int pointerId);

}  // namespace fw
