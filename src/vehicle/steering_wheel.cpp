#include "vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/base/mathf.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_layout.h"
#include "profile/prefs.h"

namespace fw {

namespace {
// A high sensitivity must still leave the wheel some travel: the steering input is the angle
// divided by the full lock.
constexpr float kLeastMaximumAngle = 20;
}  // namespace

void SteeringWheel::SetChanges() {
    const float s = Prefs::Sensitivity();
    const float lock = s > 0 ? baseMaximumAngle - s * 200 : baseMaximumAngle - s * 300;
    maximumAngle = std::isfinite(lock) ? std::max(lock, kLeastMaximumAngle) : baseMaximumAngle;
    const float scale = Prefs::Resolution();
    screenScale = std::isfinite(scale) && scale > 0 ? scale : 1;
}

void SteeringWheel::Awake() {
    SetChanges();
}

float SteeringWheel::PointerAngle(platform::Vec2 screen) const {
    // Pointer and centre are both taken into the scaled space, so the angle between them is
    // measured in one frame.
    const platform::Vec2 d =
        screen * screenScale - platform::ScreenCenterOf(gameObject()) * screenScale;
    return glm::degrees(std::atan2(d.y, d.x));
}

void SteeringWheel::Turn(float angle) {
    angle_ = platform::Clamp(angle, -maximumAngle, maximumAngle);
    transform().SetLocalEulerAngles({0, 0, -angle_});
}

void SteeringWheel::OnPointerDown(const platform::PointerEvent& event) {
    if (held_) return;
    held_ = true;
    pointer_ = event.pointerId;
    grabAngle_ = PointerAngle(event.position);
}

void SteeringWheel::OnDrag(const platform::PointerEvent& event) {
    if (!held_ || event.pointerId != pointer_) return;
    const float now = PointerAngle(event.position);
    // Counter-clockwise on screen is a turn to the left.
    Turn(angle_ - platform::DeltaAngle(grabAngle_, now));
    grabAngle_ = now;
}

void SteeringWheel::OnPointerUp(const platform::PointerEvent& event) {
    if (event.pointerId == pointer_) held_ = false;
}

void SteeringWheel::OnDisable() {
    held_ = false;
    Turn(0);
}

void SteeringWheel::Update() {
    if (held_ || angle_ == 0) return;
    Turn(platform::MoveTowards(angle_, 0, returnSpeed * platform::Time::deltaTime()));
}

}  // namespace fw
