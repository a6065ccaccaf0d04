#pragma once
// The on-screen steering wheel: the player turns it by dragging around its centre; let go, it
// returns to the centre. It reports a signed angle (positive to the right) and its maximum angle,
// which the steering sensitivity sets. Put an Image on the same object so fingers hit it.

#include "platform/core/component.h"
#include "platform/ui/event_system.h"

namespace fw {

class SteeringWheel final : public platform::ComponentOf<SteeringWheel>,
                            public platform::IPointerDownHandler,
                            public platform::IDragHandler,
                            public platform::IPointerUpHandler {
  public:
    /// Full lock at zero sensitivity, degrees of wheel turn.
    float baseMaximumAngle = 200;
    /// Full lock now (SetChanges), degrees.
    float maximumAngle = 200;
    /// Degrees per second the wheel turns back to the centre once released.
    float returnSpeed = 540;
    /// Pointer positions are multiplied by this before angles are measured (the resolution
    /// divisor).
    float screenScale = 1;

    /// Signed wheel angle, degrees; positive turns right.
    float angle() const { return angle_; }
    bool held() const { return held_; }

    /// Recomputes the full lock from the profile's sensitivity and the screen scale from its
    /// resolution divisor.
    void SetChanges();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const platform::PointerEvent& event) override;
    void OnDrag(const platform::PointerEvent& event) override;
    void OnPointerUp(const platform::PointerEvent& event) override;

  private:
    /// The pointer's direction from the wheel's centre, degrees counter-clockwise.
    float PointerAngle(platform::Vec2 screen) const;
    void Turn(float angle);
    float angle_ = 0;
    float grabAngle_ = 0;
    bool held_ = false;
    int pointer_ = 0;
};

}  // namespace fw
