/*
 * Turns the keys held down into holds on the on-screen controls, and fresh key strokes into single
 * presses. While the touch controls are active, Update passes the key states to the hands in held_
 * and to Steer; otherwise it lets everything go. PressKeys runs in both cases. The hands outlive
 * the frame, so a hold must be ended by a later call, from Update or from OnDisable.
 */
#include "vehicle/keyboard_controls.h"

#include "catalogue/scene_paths.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/steering_wheel.h"

namespace fw {

using platform::Key;

namespace {

// A tapped key: the control it presses (shown and interactable), or the dashboard command it
// stands for when that control is folded away or absent.
struct Tap {
    Key key;
    const char* control;
    const char* command;
};
constexpr Tap kTaps[] = {
    {Key::L, paths::kDashboardHeadlightsButton, "Headlight"},
    {Key::LeftBracket, "", "LeftIndicator"},
    {Key::RightBracket, "", "RightIndicator"},
    {Key::F, paths::kOtherButtonsHazard, "HazardLights"},
    {Key::P, paths::kOtherButtonsWiper, "Wiper"},
    {Key::C, paths::kControlsCruise, "CC"},
    {Key::V, paths::kDashboardCameraButton, "Camera"},
    {Key::R, paths::kControlsGear, ""},
    // During the opening the engine starts from its own big button.
    {Key::E, paths::kStartEngine, "StartStop"},
    {Key::T, paths::kControlsConnectTrailer, ""},
};

}  // namespace

// direction is -1 for left, 1 for right and 0 for neither. The methods not chosen are still told
// to let go on each call, so changing controllerType with a key down leaves nothing held.
void KeyboardControls::Steer(MobileButtons& controls, float direction) {
    const bool buttons = controls.controllerType == 0;
    held_[kLeft].Hold(controls.leftButton.get(), buttons && direction < 0);
    held_[kRight].Hold(controls.rightButton.get(), buttons && direction > 0);

    SteeringWheel* wheel = controls.steeringWheel.get();
    // TurnTo takes an absolute angle, so the step is added to where the wheel stands now: at 270
    // degrees a second, a frame of 0.02 s turns it 5.4 degrees further.
    if (controls.controllerType == 2 && wheel && direction != 0)
        wheel_.TurnTo(*wheel,
                      wheel->angle() + direction * wheelTurnRate * platform::Time::deltaTime());
    else
        wheel_.Release(wheel);

    if (controls.controllerType == 1 && direction != 0)
        tilt_.Tilt(direction * keyTilt);
    else
        tilt_.Release();
}

void KeyboardControls::Update() {
    const platform::Input& in = platform::GetInput();
    MobileButtons* controls = gameObject().GetComponent<MobileButtons>();
    // With the touch controls off the truck reads the keys itself.
    if (controls && controls->isActiveAndEnabled()) {
        held_[kGas].Hold(controls->gasButton.get(), in.GetKey(Key::W) || in.GetKey(Key::Up));
        held_[kBrake].Hold(controls->brakeButton.get(), in.GetKey(Key::S) || in.GetKey(Key::Down));
        held_[kHandbrake].Hold(controls->handbrakeButton.get(), in.GetKey(Key::Space));
        held_[kRetarder].Hold(controls->airButton.get(), in.GetKey(Key::LeftShift));
        held_[kHorn].Hold(controls->hornButton.get(), in.GetKey(Key::H));
        const float left = in.GetKey(Key::A) || in.GetKey(Key::Left) ? 1.f : 0.f;
        const float right = in.GetKey(Key::D) || in.GetKey(Key::Right) ? 1.f : 0.f;
        // Left and right together cancel to 0, which Steer treats as no key.
        Steer(*controls, right - left);
    } else {
        ReleaseAll();
    }
    PressKeys();
}

void KeyboardControls::PressKeys() {
    const platform::Input& in = platform::GetInput();
    // GetKeyDown, unlike the GetKey of the holds, answers once per stroke, so a key kept down does
    // not toggle its control again each frame.
    for (const Tap& tap : kTaps)
        if (in.GetKeyDown(tap.key)) PressControl(tap.control, tap.command, kFirstPointer);
    if (in.GetKeyDown(Key::Escape)) PressPauseOrResume(kFirstPointer);
}

void KeyboardControls::ReleaseAll() {
    for (HeldControl& hand : held_) hand.Release();
    MobileButtons* controls = gameObject().GetComponent<MobileButtons>();
    wheel_.Release(controls ? controls->steeringWheel.get() : nullptr);
    tilt_.Release();
}

// Update no longer runs once disabled, so a key still down would otherwise leave its control held.
void KeyboardControls::OnDisable() {
    ReleaseAll();
}

}  // namespace fw
