#include "vehicle/control_hands.h"

#include <cmath>

#include "catalogue/scene_paths.h"
#include "platform/base/mathf.h"
#include "platform/core/input.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/steering_wheel.h"

namespace fw {

namespace {

// Where on the rim the hand holds, screen pixels from the centre (only the angle around the
// centre counts).
constexpr float kWheelGrip = 100;
// The wheel measures each drag as the shorter way round, so a long turn goes in shorter moves.
constexpr float kLongestMove = 90;

platform::PointerEvent PointerOf(int id, platform::Vec2 at = {0, 0}) {
    platform::PointerEvent e;
    e.pointerId = id;
    e.position = e.pressPosition = at;
    return e;
}

// The point of the rim at wheel angle `turn`: clockwise from the top for a right turn.
platform::Vec2 OnRim(const SteeringWheel& wheel, float turn) {
    const float a = glm::radians(90 - turn);
    return platform::ScreenCenterOf(wheel.gameObject()) +
           kWheelGrip * platform::Vec2(std::cos(a), std::sin(a));
}

}  // namespace

void HeldControl::Hold(platform::HoldButton* control, bool held) {
    if (platform::HoldButton* old = pressed_.get(); old && (!held || old != control))
        old->OnPointerUp(PointerOf(pointer_));
    pressed_ = nullptr;
    if (!held || !control) return;
    control->OnPointerDown(PointerOf(pointer_));
    pressed_ = control;
}

void WheelGrip::TurnTo(SteeringWheel& wheel, float angle) {
    const float target = platform::Clamp(angle, -wheel.maximumAngle, wheel.maximumAngle);
    // A wheel that was hidden has let go of every hand.
    if (!holding_ || !wheel.held()) {
        at_ = wheel.angle();
        wheel.OnPointerDown(PointerOf(pointer_, OnRim(wheel, at_)));
        holding_ = true;
    }
    while (at_ != target) {
        at_ = platform::MoveTowards(at_, target, kLongestMove);
        wheel.OnDrag(PointerOf(pointer_, OnRim(wheel, at_)));
    }
}

void WheelGrip::Release(SteeringWheel* wheel) {
    if (!holding_) return;
    holding_ = false;
    if (wheel) wheel->OnPointerUp(PointerOf(pointer_));
}

void TiltHand::Tilt(float x) {
    platform::Input& input = platform::GetInput();
    platform::Vec3 a = input.acceleration();
    a.x = x;
    input.SetAcceleration(a);
    tilted_ = true;
}

void TiltHand::Release() {
    if (!tilted_) return;
    Tilt(0);
    tilted_ = false;
}

void PressControl(std::string_view controlPath, std::string_view command, int pointerId) {
    if (!controlPath.empty()) {
        if (platform::GameObject* o = platform::FindOptional(controlPath);
            o && o->activeInHierarchy()) {
            if (auto* button = o->GetComponent<platform::Button>())
                button->OnPointerClick(PointerOf(pointerId));
            return;
        }
    }
    if (command.empty()) return;
    if (auto* dashboard =
            platform::RequiredComponentOrNull<DashboardButtons>(DashboardButtons::kObjectPath))
        dashboard->OnClick(command);
}

void PressPauseOrResume(int pointerId) {
    // The tutorial lies over everything: it goes first, or the panel would open beneath it. It is
    // gone for good once dismissed, so its absence is no fault to log.
    if (const platform::GameObject* tutorial = platform::Find(paths::kTutorial);
        tutorial && tutorial->activeInHierarchy()) {
        PressControl(paths::kTutorialCloseButton, "", pointerId);
        return;
    }
    const platform::GameObject* panel = platform::FindOptional(paths::kSettingsPanel);
    if (panel && panel->activeInHierarchy())
        PressControl(paths::kSettingsResume, "", pointerId);
    else
        PressControl(paths::kPause, "", pointerId);
}

}  // namespace fw
