#include "vehicle/gamepad_controls.h"

#include "catalogue/scene_paths.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/steering_wheel.h"

namespace fw {

using platform::PadAxis;
using platform::PadButton;

namespace {

// A pressed pad button: the control it presses (shown and interactable), or the dashboard command
// it stands for when that control is folded away or absent.
struct Press {
    PadButton button;
    const char* control;
    const char* command;
};
constexpr Press kPresses[] = {
    // During the opening the engine starts from its own big button.
    {PadButton::A, paths::kStartEngine, "StartStop"},
    {PadButton::X, paths::kControlsConnectTrailer, ""},
    {PadButton::Y, paths::kDashboardCameraButton, "Camera"},
    {PadButton::DpadLeft, "", "LeftIndicator"},
    {PadButton::DpadRight, "", "RightIndicator"},
    {PadButton::DpadUp, paths::kDashboardHeadlightsButton, "Headlight"},
    {PadButton::DpadDown, paths::kOtherButtonsWiper, "Wiper"},
    {PadButton::Back, paths::kOtherButtonsHazard, "HazardLights"},
    {PadButton::RightStick, paths::kControlsCruise, "CC"},
};

// The shoulders shift: the manual gearbox's buttons when they are shown, else the automatic's
// lever, which has only drive and reverse (down from drive is reverse, up from reverse is drive).
void Shift(bool up, int pointerId) {
    if (platform::GameObject* manual = platform::FindOptional(paths::kControlsManualGear);
        manual && manual->activeInHierarchy()) {
        PressControl(up ? paths::kControlsManualGearUp : paths::kControlsManualGearDown, "",
                     pointerId);
        return;
    }
    const auto* dashboard =
        platform::RequiredComponentOrNull<DashboardButtons>(DashboardButtons::kObjectPath);
    if (dashboard && dashboard->gearReverse == up)
        PressControl(paths::kControlsGear, "", pointerId);
}

}  // namespace

bool GamepadControls::Past(Slot slot, float amount) {
    bool& past = past_[slot];
    past = amount >= (past ? letGoBelow : holdFrom);
    return past;
}

void GamepadControls::Steer(MobileButtons& controls, float stick) {
    const bool buttons = controls.controllerType == 0;
    held_[kLeft].Hold(controls.leftButton.get(), Past(kLeft, buttons ? -stick : 0.f));
    held_[kRight].Hold(controls.rightButton.get(), Past(kRight, buttons ? stick : 0.f));

    SteeringWheel* wheel = controls.steeringWheel.get();
    if (controls.controllerType == 2 && wheel && stick != 0)
        wheel_.TurnTo(*wheel, stick * wheel->maximumAngle);
    else
        wheel_.Release(wheel);

    if (controls.controllerType == 1 && stick != 0)
        tilt_.Tilt(stick * stickTilt);
    else
        tilt_.Release();
}

void GamepadControls::Update() {
    const platform::Input& in = platform::GetInput();
    MobileButtons* controls = gameObject().GetComponent<MobileButtons>();
    // With the touch controls off the truck reads its own input.
    if (!in.padConnected() || !controls || !controls->isActiveAndEnabled()) {
        ReleaseAll();
    } else {
        held_[kGas].Hold(controls->gasButton.get(),
                         Past(kGas, in.GetPadAxis(PadAxis::RightTrigger)));
        held_[kBrake].Hold(controls->brakeButton.get(),
                           Past(kBrake, in.GetPadAxis(PadAxis::LeftTrigger)));
        held_[kHandbrake].Hold(controls->handbrakeButton.get(), in.GetPadButton(PadButton::B));
        // The retarder is a lever pulled towards the driver.
        held_[kRetarder].Hold(controls->airButton.get(),
                              Past(kRetarder, -in.GetPadAxis(PadAxis::RightY)));
        held_[kHorn].Hold(controls->hornButton.get(), in.GetPadButton(PadButton::LeftStick));
        Steer(*controls, in.GetPadAxis(PadAxis::LeftX));
    }
    PressButtons();
}

void GamepadControls::PressButtons() {
    const platform::Input& in = platform::GetInput();
    for (const Press& press : kPresses)
        if (in.GetPadButtonDown(press.button))
            PressControl(press.control, press.command, kFirstPointer);
    if (in.GetPadButtonDown(PadButton::Start)) PressPauseOrResume(kFirstPointer);
    if (in.GetPadButtonDown(PadButton::LeftShoulder)) Shift(false, kFirstPointer);
    if (in.GetPadButtonDown(PadButton::RightShoulder)) Shift(true, kFirstPointer);
}

void GamepadControls::ReleaseAll() {
    for (HeldControl& hand : held_) hand.Release();
    past_ = {};
    MobileButtons* controls = gameObject().GetComponent<MobileButtons>();
    wheel_.Release(controls ? controls->steeringWheel.get() : nullptr);
    tilt_.Release();
}

void GamepadControls::OnDisable() {
    ReleaseAll();
}

}  // namespace fw
