#include "vehicle/keyboard_controls.h"

#include <cmath>
#include <string_view>

#include "platform/input.h"
#include "platform/mathf.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/driving_lookups.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/steering_wheel.h"

namespace fw {

using namespace driving_detail;
using platform::Key;

namespace {

// Key presses are pointers of their own, apart from fingers (0 and up) and the mouse (-1).
constexpr int kFirstKeyPointer = -100;
constexpr int kWheelPointer = kFirstKeyPointer - 50;
// Where on the wheel a steering key takes hold, screen pixels from the centre (only the angle
// around the centre counts).
constexpr float kWheelGrip = 100;

platform::PointerEvent PointerOf(int id, platform::Vec2 at = {0, 0}) {
    platform::PointerEvent e;
    e.pointerId = id;
    e.position = e.pressPosition = at;
    return e;
}

// A tapped key: the control it presses (shown and interactable), or the dashboard command it
// stands for when that control is folded away or absent.
struct Tap {
    Key key;
    const char* control;
    const char* command;
};
constexpr Tap kTaps[] = {
    {Key::L, "UI/DashBoard/Headlights Button", "Headlight"},
    {Key::LeftBracket, "", "LeftIndicator"},
    {Key::RightBracket, "", "RightIndicator"},
    {Key::F, "UI/OtherButtons/Hazard", "HazardLights"},
    {Key::P, "UI/OtherButtons/Wiper", "Wiper"},
    {Key::C, "UI/Controls/CC", "CC"},
    {Key::V, "UI/DashBoard/Change Camera Button", "Camera"},
    {Key::R, "UI/Controls/Gear", ""},
    // During the opening the engine starts from its own big button.
    {Key::E, "UI/StartEngine", "StartStop"},
    {Key::T, "UI/Controls/ConnectTrailer", ""},
    {Key::Escape, "UI/Pause", ""},
};

void Run(const Tap& tap) {
    if (*tap.control) {
        if (platform::GameObject* o = platform::Find(tap.control); o && o->activeInHierarchy()) {
            // A shown button that does not take presses now takes none from the keyboard either.
            if (auto* button = o->GetComponent<platform::Button>())
                button->OnPointerClick(PointerOf(kFirstKeyPointer));
            return;
        }
    }
    if (!*tap.command) return;
    if (auto* dashboard = FindComponentAt<DashboardButtons>(DashboardButtons::kObjectPath))
        dashboard->OnClick(tap.command);
}

}  // namespace

void KeyboardControls::Hold(Slot slot, platform::HoldButton* control, bool held) {
    platform::Ref<platform::HoldButton>& pressed = held_[slot];
    const int id = kFirstKeyPointer - 1 - slot;
    if (platform::HoldButton* old = pressed.get(); old && (!held || old != control))
        old->OnPointerUp(PointerOf(id));
    pressed = nullptr;
    if (!held || !control) return;
    // Pressed again every frame it is held: a control that was hidden and shown again (the horn of
    // another steering method) is held again, as a finger still on it would be.
    control->OnPointerDown(PointerOf(id));
    pressed = control;
}

void KeyboardControls::ReleaseWheel() {
    if (!wheelHeld_) return;
    wheelHeld_ = false;
    if (MobileButtons* controls = gameObject().GetComponent<MobileButtons>())
        if (SteeringWheel* w = controls->steeringWheel.get())
            w->OnPointerUp(PointerOf(kWheelPointer));
}

void KeyboardControls::Steer(MobileButtons& controls, float direction) {
    const bool buttons = controls.controllerType == 0;
    Hold(kLeft, controls.leftButton.get(), buttons && direction < 0);
    Hold(kRight, controls.rightButton.get(), buttons && direction > 0);

    SteeringWheel* wheel = controls.steeringWheel.get();
    if (controls.controllerType == 2 && wheel && direction != 0) {
        // A hand on the rim: the pointer goes round the centre, clockwise for a right turn.
        const platform::Vec2 centre = platform::ScreenCenterOf(wheel->gameObject());
        const auto on = [&](float turn) {
            const float a = glm::radians(90 - turn);
            return centre + kWheelGrip * platform::Vec2(std::cos(a), std::sin(a));
        };
        if (!wheelHeld_) {
            wheelTurn_ = wheel->angle();
            wheel->OnPointerDown(PointerOf(kWheelPointer, on(wheelTurn_)));
            wheelHeld_ = true;
        }
        wheelTurn_ =
            platform::Clamp(wheelTurn_ + direction * wheelTurnRate * platform::Time::deltaTime(),
                            -wheel->maximumAngle, wheel->maximumAngle);
        wheel->OnDrag(PointerOf(kWheelPointer, on(wheelTurn_)));
    } else {
        ReleaseWheel();
    }

    platform::Input& input = platform::GetInput();
    if (controls.controllerType == 1 && direction != 0) {
        platform::Vec3 a = input.acceleration();
        a.x = direction * keyTilt;
        input.SetAcceleration(a);
        tiltSet_ = true;
    } else if (tiltSet_) {
        platform::Vec3 a = input.acceleration();
        a.x = 0;
        input.SetAcceleration(a);
        tiltSet_ = false;
    }
}

void KeyboardControls::Update() {
    const platform::Input& in = platform::GetInput();
    MobileButtons* controls = gameObject().GetComponent<MobileButtons>();
    // With the touch controls off the truck reads the keys itself.
    if (controls && controls->isActiveAndEnabled()) {
        Hold(kGas, controls->gasButton.get(), in.GetKey(Key::W) || in.GetKey(Key::Up));
        Hold(kBrake, controls->brakeButton.get(), in.GetKey(Key::S) || in.GetKey(Key::Down));
        Hold(kHandbrake, controls->handbrakeButton.get(), in.GetKey(Key::Space));
        Hold(kRetarder, controls->airButton.get(), in.GetKey(Key::LeftShift));
        Hold(kHorn, controls->hornButton.get(), in.GetKey(Key::H));
        const float left = in.GetKey(Key::A) || in.GetKey(Key::Left) ? 1.f : 0.f;
        const float right = in.GetKey(Key::D) || in.GetKey(Key::Right) ? 1.f : 0.f;
        Steer(*controls, right - left);
    } else {
        ReleaseAll();
    }
    PressKeys();
}

void KeyboardControls::PressKeys() {
    const platform::Input& in = platform::GetInput();
    for (const Tap& tap : kTaps)
        if (in.GetKeyDown(tap.key)) Run(tap);
}

void KeyboardControls::ReleaseAll() {
    for (int slot = 0; slot < kSlotCount; ++slot) Hold(static_cast<Slot>(slot), nullptr, false);
    ReleaseWheel();
    if (tiltSet_) {
        platform::Vec3 a = platform::GetInput().acceleration();
        a.x = 0;
        platform::GetInput().SetAcceleration(a);
        tiltSet_ = false;
    }
}

void KeyboardControls::OnDisable() {
    ReleaseAll();
}

}  // namespace fw
