/*
 * Carries out the truck's dashboard and roadside buttons. A press arrives as a button name in
 * OnClick, directly or through OnMessage, and goes to a handler that changes the vehicle
 * controller, scene objects and saved preferences together. SetButtons gathers the truck and
 * trailer references the handlers share, so it has to run again when either changes, as
 * ConnectTrailer does after coupling. Blinking, the cruise check and the cruise icon's reset run
 * as tasks across frames and read state the handlers set, so the handlers stop or reuse a running
 * task before starting another.
 */
#include "vehicle/dashboard_buttons.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "catalogue/scene_paths.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/lookup.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/rendering.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "services/constant.h"
#include "services/rewarded_ads_manager.h"
#include "vehicle/dashboard_inputs.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/vehicle_camera_controller.h"
#include "vehicle/wiper_switch.h"

namespace fw {

using platform::Child;
using platform::Color;
using platform::FindOptional;
using platform::FindOptionalComponent;
using platform::GameObject;
using platform::OptionalChild;
using platform::OptionalChildComponent;
using platform::SetActive;
using platform::Vec2;

namespace {

// Button icons.
constexpr Color kIconOn = Color::FromBytes(102, 255, 41, 200);
constexpr Color kIconOff = Color::FromBytes(255, 255, 255, 200);
constexpr Color kIconCancelled = Color::FromBytes(255, 0, 0, 200);
// The dashboard's turn-signal lamps and the headlight icon.
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};

// Headlight beams: reach (m) and spread (degrees), and the glass's glow.
constexpr float kLowBeamReach = 50, kLowBeamAngle = 70;
constexpr float kHighBeamReach = 90, kHighBeamAngle = 80;
constexpr Color kLowBeamGlow{1, 1, 1, 0.3f};
constexpr Color kHighBeamGlow{1, 1, 1, 1};

// Cruise control engages above this speed (km/h).
constexpr float kCruiseMinSpeed = 60;

// Roadside services: what a full tank and a full repair cost.
constexpr float kFullTankPrice = 1080;
constexpr float kFullRepairPrice = 500;

constexpr const char* kWelcomeScene = "Welcome";

// A dashboard part's path below the dashboard.
consteval std::string_view Dash(std::string_view path) {
    return paths::Below(path, paths::kDashboard);
}

// A lamp group's name below the vehicle's lights.
consteval std::string_view Lamp(std::string_view path) {
    return paths::Below(path, paths::kLights);
}

// Accepts null, so callers can pass a reference that was not found in the scene and the repaint is
// skipped.
void SetColor(platform::Image* image, const Color& c) {
    if (image) image->color = c;
}

void SetText(std::string_view path, std::string text) {
    if (auto* t = FindOptionalComponent<platform::Text>(path)) t->text = std::move(text);
}

platform::Button* ButtonAt(std::string_view path) {
    return FindOptionalComponent<platform::Button>(path);
}

// "true,0": whether a video paid for the service, and what it costs.
bool ParseServiceArgument(std::string_view argument, bool& rewarded, int& cost) {
    const std::size_t comma = argument.find(',');
    if (comma == std::string_view::npos) return false;
    const std::string_view flag = argument.substr(0, comma);
    const std::string_view amount = argument.substr(comma + 1);
    if (flag == "true" || flag == "True")
        rewarded = true;
    else if (flag == "false" || flag == "False")
        rewarded = false;
    else
        return false;
    // The number has to fill the rest of the text: "true,250" passes, while "true,25x" and "true,"
    // are refused. A minus sign does pass; CloseService later raises a negative cost to 0.
    const auto [end, error] = std::from_chars(amount.data(), amount.data() + amount.size(), cost);
    return error == std::errc() && end == amount.data() + amount.size();
}

}  // namespace

// Looked up on each call instead of being kept, so callers have to handle a null result.
MobileButtons* DashboardButtons::Controls() const {
    return platform::RequiredComponentOrNull<MobileButtons>(MobileButtons::kObjectPath);
}

void DashboardButtons::Start() {
    wt = FindOptionalComponent<WiperSwitch>(WiperSwitch::kObjectPath);
    GameObject* dash = &gameObject();
    // References that are already set are kept; the lookups fill in only the empty ones.
    if (!Headlights)
        Headlights =
            OptionalChildComponent<platform::Image>(dash, Dash(paths::kDashboardHeadlightsButton));
    if (!leftIndicator)
        leftIndicator =
            OptionalChildComponent<platform::Image>(dash, Dash(paths::kDashboardIndicatorLeft));
    if (!rightIndicator)
        rightIndicator =
            OptionalChildComponent<platform::Image>(dash, Dash(paths::kDashboardIndicatorRight));
    if (!leftIndicatorButton)
        leftIndicatorButton =
            FindOptionalComponent<platform::Image>(paths::kControlsButtonSignalLeft);
    if (!rightIndicatorButton)
        rightIndicatorButton =
            FindOptionalComponent<platform::Image>(paths::kControlsButtonSignalRight);
    if (!hazardButton)
        hazardButton = FindOptionalComponent<platform::Image>(paths::kOtherButtonsHazard);
    if (!wiperButton)
        wiperButton = FindOptionalComponent<platform::Image>(paths::kOtherButtonsWiper);
    SetButtons();
}

// Finds the truck and the coupled trailer again and refreshes the camera label. Start and
// ConnectTrailer call it, and so can a message; the lamp, gear and signal handlers work on what it
// stored.
void DashboardButtons::SetButtons() {
    carController = platform::FindComponent<platform::VehicleController>();
    GameObject* truck = carController ? &carController->gameObject() : nullptr;
    stick = OptionalChildComponent<platform::AudioSource>(truck, paths::kSoundStick);
    truckLeftIndicator = OptionalChild(truck, paths::kIndicatorLeft);
    truckRightIndicator = OptionalChild(truck, paths::kIndicatorRight);
    GameObject* coupled = platform::FindWithTag("Trailer");
    // A trailer can stand in the scene before it is coupled, so the tag alone is not enough: the
    // saved flag has to agree.
    if (coupled && Prefs::IsTrailerContacted()) {
        trailer = coupled;
        trailerLeftIndicator = OptionalChild(coupled, paths::kIndicatorLeft);
        trailerRightIndicator = OptionalChild(coupled, paths::kIndicatorRight);
    } else {
        // Cleared so that lamps and signals stop acting on a trailer that is no longer coupled.
        trailer = nullptr;
        trailerLeftIndicator = nullptr;
        trailerRightIndicator = nullptr;
    }
    int mode = Prefs::Camera();
    // The camera takes an unknown stored mode as the chase view; the label says the same.
    if (mode < 0 || mode >= VehicleCameraController::kModeCount) mode = 1;
    // Mode 0 is shown as the last number: with a mode count of 4 the label would read "4/4" for
    // mode 0 and "1/4" for mode 1.
    SetText(paths::kDashboardCameraButtonText,
            fmt::format("{}/{}", mode != 0 ? mode : VehicleCameraController::kModeCount,
                        VehicleCameraController::kModeCount));
}

// Routes a button name to its handler; a name not in the chain does nothing.
void DashboardButtons::OnClick(std::string_view button) {
    if (button == "Camera") {
        Camera();
    } else if (button == "Headlight") {
        Headlight();
    } else if (button == "LeftIndicator") {
        // The click sounds here and not in SignalClick, because Blink also calls SignalClick when
        // a turn signal runs out, and no button is pressed then.
        PlayClick();
        SignalClick("left");
    } else if (button == "RightIndicator") {
        PlayClick();
        SignalClick("right");
    } else if (button == "HazardLights") {
        PlayClick();
        SignalClick("hazard");
    } else if (button == "Wiper") {
        Wiper();
    } else if (button == "OtherButtons") {
        ToggleOtherButtons();
    } else if (button == "StartStop") {
        StartStop();
    } else if (button == "Gear") {
        Gear();
    } else if (button == "GearUp") {
        GearUp();
    } else if (button == "GearDown") {
        GearDown();
    } else if (button == "CC") {
        CruiseControl();
    } else if (button == "StartEngine") {
        StartEngine();
    } else if (button == "ConnectTrailer") {
        ConnectTrailer();
    } else if (button == "FuelRunOut") {
        OpenServiceDialog(Service::Fuel);
    } else if (button == "Wreck") {
        OpenServiceDialog(Service::Repair);
    } else if (button == "Quit") {
        Quit();
    }
}

// Returns true once a message has been acted on, and false for an unknown method or a service
// argument that cannot be read. In the latter case nothing is charged or refilled.
bool DashboardButtons::OnMessage(std::string_view method, std::string_view argument) {
    if (method == "OnClick") {
        OnClick(argument);
        return true;
    }
    if (method == "SetButtons") {
        SetButtons();
        return true;
    }
    if (method == "GasService" || method == "RepairService") {
        bool rewarded = false;
        int cost = 0;
        if (!ParseServiceArgument(argument, rewarded, cost)) {
            platform::LogWarning("{}: {} \"{}\" is not \"rewarded,cost\"", gameObject().Path(),
                                 method, argument);
            return false;
        }
        if (method == "GasService")
            GasService(rewarded, cost);
        else
            RepairService(rewarded, cost);
        return true;
    }
    return false;
}

void DashboardButtons::PlayClick() {
    if (platform::AudioSource* s = stick.get()) s->Play();
}

void DashboardButtons::Camera() {
    PlayClick();
    auto* camera = platform::FindComponent<VehicleCameraController>();
    if (!camera) return;
    camera->NextCameraMode();
    // Saved after the switch, so SetButtons later builds its label from the mode now in use.
    Prefs::SetCamera(camera->mode);
    SetText(
        paths::kDashboardCameraButtonText,
        fmt::format("{}/{}", camera->mode != 0 ? camera->mode : VehicleCameraController::kModeCount,
                    VehicleCameraController::kModeCount));
}

// Each press moves one step through off, low beam, high beam and back to off. The two flags on the
// vehicle controller hold the step, so other code that reads them, such as ConnectTrailer, sees
// the same state.
void DashboardButtons::Headlight() {
    PlayClick();
    platform::VehicleController* vc = carController.get();
    if (!vc || !vc->canControl || vc->isAIDriven) return;
    GameObject* lights = OptionalChild(&vc->gameObject(), paths::kLights);
    GameObject* coupled = platform::FindWithTag("Trailer");
    // Left null without a coupled trailer, which limits the lamp changes below to the truck.
    GameObject* trailerLights =
        coupled && Prefs::IsTrailerContacted() ? OptionalChild(coupled, paths::kLights) : nullptr;
    auto* beam = OptionalChildComponent<platform::Projector>(lights, paths::kHeadLightBeam);
    auto* head = OptionalChildComponent<platform::MeshRenderer>(lights, paths::kHeadLightGlass);
    platform::Material* glow = head ? head->sharedMaterial() : nullptr;
    // The roof light comes with some top bolt-on items.
    GameObject* roofLight = nullptr;
    // Only the first child of the top slot is examined; an empty slot leaves roofLight null.
    if (GameObject* top = OptionalChild(&vc->gameObject(), paths::kTopSlot))
        if (platform::Transform* item = top->transform().GetChild(0))
            roofLight = OptionalChild(&item->gameObject(), paths::kRoofLight);

    if (!vc->lowBeamHeadlightsOn && !vc->highBeamHeadlightsOn) {
        if (glow) glow->color = kLowBeamGlow;
        if (beam) {
            beam->farClipPlane = kLowBeamReach;
            beam->fieldOfView = kLowBeamAngle;
        }
        SetActive(Child(lights, paths::kHeadLight), true);
        // The brake lamps double as tail lamps.
        SetActive(Child(lights, Lamp(paths::kBrakeLights)), true);
        SetActive(Child(trailerLights, Lamp(paths::kBrakeLights)), true);
        vc->lowBeamHeadlightsOn = true;
        SetColor(Headlights.get(), kGreen);
        SetActive(roofLight, true);
    } else if (vc->lowBeamHeadlightsOn && !vc->highBeamHeadlightsOn) {
        SetColor(Headlights.get(), kCyan);
        if (glow) glow->color = kHighBeamGlow;
        if (beam) {
            beam->farClipPlane = kHighBeamReach;
            beam->fieldOfView = kHighBeamAngle;
        }
        // The low beam flag stays set together with the high one. With both on, neither of the
        // first two branches matches, so the next press reaches the one that switches everything
        // off.
        vc->lowBeamHeadlightsOn = true;
        vc->highBeamHeadlightsOn = true;
    } else {
        SetActive(Child(lights, paths::kHeadLight), false);
        // The brake lamps go out here because the low beam step lit them as tail lamps.
        SetActive(Child(lights, Lamp(paths::kBrakeLights)), false);
        SetActive(Child(trailerLights, Lamp(paths::kBrakeLights)), false);
        vc->lowBeamHeadlightsOn = false;
        vc->highBeamHeadlightsOn = false;
        SetColor(Headlights.get(), kWhite);
        SetActive(roofLight, false);
    }
}

// Replaces the pair of arrows that SignalClick and Signal paint from now on. A signal already
// blinking moves to the new images at its next step.
void DashboardButtons::SetIndicatorButtons(platform::Image* left, platform::Image* right) {
    leftIndicatorButton = left;
    rightIndicatorButton = right;
}

// Steps the wipers through speeds 1, 2 and off. The icon is lit for both speeds and goes back to
// its idle colour when the count wraps.
void DashboardButtons::Wiper() {
    PlayClick();
    wipers += 1;
    SetColor(wiperButton.get(), kIconOn);
    // The third press after off brings the count to 3, which becomes 0 before it is sent, so the
    // switch only receives 0, 1 or 2.
    if (wipers == 3) {
        wipers = 0;
        SetColor(wiperButton.get(), kIconOff);
    }
    if (WiperSwitch* w = wt.get()) {
        w->SetWiperSpeed(wipers);
    } else if (!warnedWipers_) {
        platform::LogWarning("{}: there is no wiper switch on \"{}\"", gameObject().Path(),
                             WiperSwitch::kObjectPath);
        // Remembered so that repeated presses without a wiper switch log one warning only.
        warnedWipers_ = true;
    }
}

// Shows or hides the three extra buttons together by flipping one flag, so they all take the same
// state whatever each one had before.
void DashboardButtons::ToggleOtherButtons() {
    otherButtons = !otherButtons;
    GameObject* group = FindOptional(paths::kOtherButtons);
    for (std::string_view name :
         {paths::Below(paths::kOtherButtonsWiper, paths::kOtherButtons),
          paths::Below(paths::kOtherButtonsHazard, paths::kOtherButtons),
          paths::Below(paths::kOtherButtonsStartEngine, paths::kOtherButtons)})
        SetActive(Child(group, name), otherButtons);
}

void DashboardButtons::StartStop() {
    platform::VehicleController* vc = carController.get();
    if (!vc) return;
    const bool engineOn = vc->engineRunning || vc->engineStarting();
    // Only starting is refused while the truck is wrecked or out of fuel. An engine that is
    // running or starting can still be stopped.
    if (!engineOn && isWreckOrFuelOut()) return;
    vc->KillOrStartEngine();
}

// Switches the reverse lamps of truck and trailer together; with no trailer stored, only the
// truck's change.
void DashboardButtons::ReverseLamps(bool on) {
    platform::VehicleController* vc = carController.get();
    SetActive(OptionalChild(vc ? &vc->gameObject() : nullptr, paths::kReverseLights), on);
    SetActive(OptionalChild(trailer.get(), paths::kReverseLights), on);
}

void DashboardButtons::ReverseSound(bool on) {
    platform::VehicleController* vc = carController.get();
    auto* beeper = OptionalChildComponent<platform::AudioSource>(vc ? &vc->gameObject() : nullptr,
                                                                 paths::kSoundReverse);
    if (!beeper) return;
    if (on) {
        beeper->gameObject().SetActive(true);
        beeper->Play();
    } else {
        // The beeper's whole object is switched along with the sound, so it is inactive outside
        // reverse.
        beeper->gameObject().SetActive(false);
        beeper->Stop();
    }
}

// Flips the lever between drive and reverse, and keeps the knob, letter, beeper, lamps and gearbox
// in step. Nothing moves while the truck is driven by AI or cannot be controlled, so the lever
// does not show a gear that was not requested.
void DashboardButtons::Gear() {
    PlayClick();
    platform::VehicleController* vc = carController.get();
    if (!vc || vc->isAIDriven || !vc->canControl) return;
    gearReverse = !gearReverse;
    // Set in both directions and not cleared here, so the gearbox stays semi-automatic once the
    // lever has been used.
    vc->semiAutomaticGear = true;
    GameObject* knob = FindOptional(paths::kControlsGearKnob);
    auto* knobRect = knob ? knob->GetComponent<platform::RectTransform>() : nullptr;
    auto* letter = FindOptionalComponent<platform::Text>(paths::kControlsGearLetter);
    auto* letterRect =
        letter ? letter->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (gearReverse) {
        if (knobRect) knobRect->anchoredPosition = Vec2(-1.2f, -10.45f);
        if (knob) knob->transform().SetLocalEulerAngles({0, 0, 180});
        if (letter) letter->text = "R";
        if (letterRect) letterRect->anchoredPosition = Vec2(-1.2f, -13.3f);
        ReverseSound(true);
        // Gear -1 asks for reverse and gear 0 for the lowest forward gear, the same numbering
        // GearDown reaches by subtracting one.
        vc->RestartGearChange(-1);
        ReverseLamps(true);
    } else {
        if (knobRect) knobRect->anchoredPosition = Vec2(1.5f, 11.3f);
        if (knob) knob->transform().SetLocalEulerAngles({0, 0, 0});
        if (letter) letter->text = "D";
        if (letterRect) letterRect->anchoredPosition = Vec2(1.4f, 13.9f);
        ReverseSound(false);
        vc->RestartGearChange(0);
        ReverseLamps(false);
    }
}

void DashboardButtons::GearUp() {
    platform::VehicleController* vc = carController.get();
    // Gears count from 0, so with six gears index 5 is the top one and a further press is ignored.
    // So is a press during a running change.
    if (!vc || vc->changingGear() || vc->currentGear() == vc->totalGears() - 1) return;
    vc->RestartGearChange(vc->currentGear() + 1);
    // Shifting up always ends in a forward gear, so the beeper and lamps are switched off without
    // asking whether they were on.
    ReverseSound(false);
    ReverseLamps(false);
}

void DashboardButtons::GearDown() {
    platform::VehicleController* vc = carController.get();
    // Reverse reads as gear 0 with direction -1, and nothing lies below it.
    if (!vc || vc->changingGear() || (vc->currentGear() == 0 && vc->direction() == -1)) return;
    // Worked out before the change is requested, because the request may alter the gear and
    // direction it reads. From gear 0 going forward the request is -1 and the reverse signals come
    // on; from gear 2 it is 1 and they stay as they are.
    const bool intoReverse = vc->currentGear() == 0 && vc->direction() == 1;
    vc->RestartGearChange(vc->currentGear() - 1);
    if (intoReverse) {
        ReverseSound(true);
        ReverseLamps(true);
    }
}

// Toggles the engine and then lets the scene's callback run its part of the start. The callback is
// optional, and its absence is logged.
void DashboardButtons::StartEngine() {
    if (platform::VehicleController* vc = carController.get()) vc->KillOrStartEngine();
    if (scene_.startEngine)
        scene_.startEngine();
    else
        platform::LogWarning("{}: there is no scene controller to run the engine start",
                             gameObject().Path());
}

// Couples the tagged trailer and then brings everything that depends on it up to date. Until
// Connect succeeds nothing is changed, so a failed attempt can be repeated with the same button.
void DashboardButtons::ConnectTrailer() {
    platform::VehicleController* vc = carController.get();
    GameObject* coupled = platform::FindWithTag("Trailer");
    auto* hitch = coupled ? coupled->GetComponent<platform::TrailerController>() : nullptr;
    if (!vc || !hitch) {
        platform::LogWarning("{}: nothing to couple ({} missing)", gameObject().Path(),
                             !vc ? "the truck" : "a trailer");
        return;
    }
    // Joins the kingpin with the truck turned to the trailer's heading for the moment, places the
    // trailer on the fifth wheel and lets the physics move it; a missing part is logged and the
    // coupling offer stays.
    if (!hitch->Connect(*vc)) return;
    trailer = coupled;
    GameObject* truck = &vc->gameObject();
    // The offer to couple and the arrow pointing to the trailer have served their purpose and are
    // hidden.
    SetActive(Child(FindOptional(MobileButtons::kObjectPath),
                    paths::Below(paths::kControlsConnectTrailer, paths::kControls)),
              false);
    SetActive(OptionalChild(truck, paths::kStatic), false);
    SetActive(OptionalChild(coupled, paths::kStatic), false);
    SetActive(FindOptional(paths::kTruckArrow), false);

    if (scene_.showRoute) {
        // A failure in the route display is logged and contained, because the trailer is already
        // joined and the saved flag, controls and camera still have to follow.
        try {
            scene_.showRoute();
        } catch (const std::exception& e) {
            platform::LogError("coupling: the route could not be shown: {}", e.what());
        }
    }
    // Headlight and ReverseLamps passed over the trailer while it was uncoupled, so its lamps are
    // matched here to the truck's present state.
    if (vc->lowBeamHeadlightsOn || vc->highBeamHeadlightsOn)
        SetActive(OptionalChild(coupled, paths::kBrakeLights), true);
    if (vc->direction() != 1) SetActive(OptionalChild(coupled, paths::kReverseLights), true);

    // Has to be set before the calls below: SetButtons and the orbit camera's SetTrailer both read
    // this flag and would otherwise treat the trailer as uncoupled.
    Prefs::SetIsTrailerContacted(true);

    SetButtons();
    if (MobileButtons* controls = Controls()) controls->SetController();
    if (auto* dashboard = gameObject().GetComponent<DashboardInputs>()) dashboard->SetLabels();
    if (auto* camera = platform::FindComponent<VehicleCameraController>()) camera->SetTrailer();

    // Both bodies are brought to rest so that no speed from before the join, or from moving the
    // trailer into place, carries over. They are woken again at once so the physics goes on
    // handling them.
    for (platform::Rigidbody* body :
         {vc->rigidbody(), coupled->GetComponent<platform::Rigidbody>()}) {
        if (!body) continue;
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        body->Sleep();
        body->WakeUp();
    }
}

// Saves the drive when the scene provides a way to, then returns to the welcome scene. The save
// comes first, while the driving scene is still loaded.
void DashboardButtons::Quit() {
    if (scene_.saveDrive) {
        // Leaving must never hang on a save that fails.
        try {
            scene_.saveDrive();
        } catch (const std::exception& e) {
            platform::LogError("quit: the drive could not be saved: {}", e.what());
        }
    }
    platform::Scenes().LoadScene(kWelcomeScene);
}

// Switches a signal on, over to another, or off. Everything is first put out, so only the chosen
// side has to be lit afterwards. Pressing "left" and then "right" changes sides; pressing "left"
// twice ends the signal.
void DashboardButtons::SignalClick(std::string_view direction) {
    // Restarts the self-cancelling count, so a changed signal gets its full run.
    signalTime = 0;
    SetColor(leftIndicator.get(), kWhite);
    SetColor(rightIndicator.get(), kWhite);
    SetActive(truckLeftIndicator.get(), false);
    SetActive(truckRightIndicator.get(), false);
    SetActive(trailerLeftIndicator.get(), false);
    SetActive(trailerRightIndicator.get(), false);
    SetColor(leftIndicatorButton.get(), kSignalIdle);
    SetColor(rightIndicatorButton.get(), kSignalIdle);
    SetColor(hazardButton.get(), kIconOff);

    platform::VehicleController* vc = carController.get();
    auto* blinker = OptionalChildComponent<platform::AudioSource>(vc ? &vc->gameObject() : nullptr,
                                                                  paths::kSoundBlinker);
    // The same direction again means off: the name is cleared, so the next press of that button
    // counts as a new signal.
    if (signal == direction) {
        blinking = false;
        signal.clear();
        StopTask(blinkTask_);
        if (blinker) blinker->gameObject().SetActive(false);
        return;
    }
    if (direction == "left")
        SetColor(leftIndicatorButton.get(), kIconOn);
    else if (direction == "right")
        SetColor(rightIndicatorButton.get(), kIconOn);
    else if (direction == "hazard")
        SetColor(hazardButton.get(), kIconOn);
    signal = direction;
    // A blink task that is already running is kept. It reads signal at every step, so after a
    // change from left to right it carries on with the new side, and two tasks never blink against
    // each other.
    if (!IsTaskRunning(blinkTask_)) blinkTask_ = StartTask(Blink(), "Blink");
    if (blinker) {
        blinker->gameObject().SetActive(true);
        blinker->Play();
    }
}

// Alternates the lamps and the ticking sound until blinking is cleared or a turn signal has run
// its length. The hazard lights have no such limit.
platform::Task DashboardButtons::Blink() {
    blinking = true;
    bool on = true;
    while (blinking) {
        // Fetched again at each step, since the truck may have changed or gone during the wait.
        platform::VehicleController* vc = carController.get();
        if (auto* blinker = OptionalChildComponent<platform::AudioSource>(
                vc ? &vc->gameObject() : nullptr, paths::kSoundBlinker)) {
            if (on)
                blinker->Play();
            else
                blinker->Stop();
        }
        Signal(signal, on);
        on = !on;
        signalTime += 1;
        // Steps alternate on and off from 1. The tenth makes signalTime 10, so a turn signal gives
        // five flashes over nine waits before it ends.
        if (signal != "hazard" && signalTime > 9) {
            // The turn signal cancels itself, as a steering column's does.
            const std::string current = signal;
            // Passing the active direction takes SignalClick's switch-off path. A copy is passed
            // because that path clears signal, and the argument is only a view of its text.
            SignalClick(current);
            blinking = false;
            co_return;
        }
        co_await platform::WaitForSeconds{shortWait};
    }
}

void DashboardButtons::Signal(std::string_view, bool isOn) {
    // Hazard counts as both sides, so one pair of branches serves all three signals. Its own
    // button keeps the steady colour SignalClick gave it.
    const bool left = signal == "left" || signal == "hazard";
    const bool right = signal == "right" || signal == "hazard";
    // The buttons blink with the lamps: a lit arrow beside the wheel says the signal is on.
    if (signal == "left") SetColor(leftIndicatorButton.get(), isOn ? kIconOn : kSignalIdle);
    if (signal == "right") SetColor(rightIndicatorButton.get(), isOn ? kIconOn : kSignalIdle);
    if (left) {
        SetColor(leftIndicator.get(), isOn ? kGreen : kWhite);
        SetActive(truckLeftIndicator.get(), isOn);
        // With no trailer coupled this reference is null, and only the truck's lamp blinks.
        SetActive(trailerLeftIndicator.get(), isOn);
    }
    if (right) {
        SetColor(rightIndicator.get(), isOn ? kGreen : kWhite);
        SetActive(truckRightIndicator.get(), isOn);
        SetActive(trailerRightIndicator.get(), isOn);
    }
}

// --- cruise control ---

void DashboardButtons::SetCruiseIcon(CruiseIcon state) {
    // The icon is looked up at each repaint, so a control layout without it simply shows nothing.
    auto* icon = FindOptionalComponent<platform::Image>(paths::kControlsCruiseIcon);
    SetColor(icon, state == CruiseIcon::On          ? kIconOn
                   : state == CruiseIcon::Cancelled ? kIconCancelled
                                                    : kIconOff);
}

// Above 60 km/h a press toggles cruise control. At 60 or below, or when the press switches it off,
// control falls through to CancelCC, which flashes the cancelled icon.
void DashboardButtons::CruiseControl() {
    platform::VehicleController* vc = carController.get();
    if (!vc) return;
    const float v = vc->speed();
    if (v > kCruiseMinSpeed) {
        // Written as a negated comparison so that a top speed that is not a number is caught as
        // well as zero and negative ones; the second test catches infinity.
        if (!(vc->maxSpeed > 0) || !std::isfinite(vc->maxSpeed)) {
            // The cruise throttle is a share of the top speed: without one there is nothing to
            // hold.
            if (!warnedMaxSpeed_)
                platform::LogWarning("cruise control: the truck's top speed {} is not positive",
                                     vc->maxSpeed);
            warnedMaxSpeed_ = true;
            CancelCC(true);
            return;
        }
        vc->cruiseControlOn = !vc->cruiseControlOn;
        if (vc->cruiseControlOn) {
            // A cancellation's pending repaint, or a check of an earlier engagement, must not act
            // on this one.
            StopTask(cruiseTask_);
            StopTask(cruiseIdleTask_);
            ccSpeed = v;
            SetCruiseIcon(CruiseIcon::On);
            // A first guess for CruiseCheck to correct: at 90 with a top speed of 120 the throttle
            // starts at 0.75.
            if (MobileButtons* controls = Controls()) controls->SetCruiseInput(v / vc->maxSpeed);
            cruiseTask_ = StartTask(CruiseCheck(), "CruiseCheck");
            return;
        }
    }
    CancelCC(true);
}

// The throttle that holds a speed depends on the truck, its load and the grade, so the check
// finds it: each one moves the cruise throttle by the change of the speed error and by the error
// held since the last check (a proportional-integral step). Setting the throttle back to a share
// of the top speed, as a first guess does, would only push a truck that is already too fast on.
platform::Task DashboardButtons::CruiseCheck() {
    ccLastError_ = 0;
    bool first = true;
    for (;;) {
        platform::VehicleController* vc = carController.get();
        // The task ends by itself when cruise control is switched off elsewhere or the truck is
        // gone.
        if (!vc || !vc->cruiseControlOn) co_return;
        // Positive when the truck is too slow, which raises the throttle: holding 80 at 78 gives
        // 2, while 83 gives -3.
        const float error = ccSpeed - vc->speed();
        if (MobileButtons* controls = Controls()) {
            // The first check only records the error, because there is no earlier one to compare
            // with and the starting throttle has just been set.
            if (!first) {
                // If the error shrinks from 3 to 2, the first term is -1 times ccGain and eases
                // off as the speed closes in, while the second still adds 2 times ccIntegralGain
                // times the wait.
                const float step = ccGain * (error - ccLastError_) +
                                   ccIntegralGain * error * std::max(ccCheckWait, 0.f);
                // A step that is not finite is dropped, since adding it would spoil the stored
                // throttle for every later check. The sum is kept within 0 and 1.
                if (std::isfinite(step))
                    controls->SetCruiseInput(std::clamp(controls->ccInput + step, 0.f, 1.f));
            }
            ccLastError_ = error;
        }
        first = false;
        co_await platform::WaitForSeconds{ccCheckWait};
    }
}

// Ends cruise control and shows the cancelled icon for a moment. With warn false it does nothing
// unless cruise control is on, so it can be called freely; with warn true the icon appears even
// when there was nothing to cancel.
void DashboardButtons::CancelCC(bool warn) {
    platform::VehicleController* vc = carController.get();
    const bool on = vc && vc->cruiseControlOn;
    if (!on && !warn) return;
    if (vc) vc->cruiseControlOn = false;
    SetCruiseIcon(CruiseIcon::Cancelled);
    StopTask(cruiseTask_);
    // An earlier reset still waiting would cut the new cancelled icon short, so it is stopped
    // before another starts.
    StopTask(cruiseIdleTask_);
    cruiseIdleTask_ = StartTask(ShowCruiseIdle(), "CruiseIdle");
}

platform::Task DashboardButtons::ShowCruiseIdle() {
    co_await platform::WaitForSeconds{shortWait};
    // Checked after the wait, because cruise control may be on again by then and its lit icon must
    // stay.
    const platform::VehicleController* vc = carController.get();
    if (!vc || !vc->cruiseControlOn) SetCruiseIcon(CruiseIcon::Idle);
}

// --- roadside services ---

void DashboardButtons::OpenServiceDialog(Service service) {
    // Fuel and repair share one dialog, so each opening rewrites its price, texts and button
    // actions for the service asked for.
    const bool fuel = service == Service::Fuel;
    if (fuel) {
        // The stored level is only as new as the last save; the gauge is the tank.
        if (auto* gauge = FindOptionalComponent<platform::Image>(paths::kFuelGauge))
            Prefs::SetFuel(gauge->fillAmount());
    }
    // Both stored values run towards 1 as the good state: a full tank, and a truck without damage.
    const float missing = 1.f - (fuel ? Prefs::Fuel() : Prefs::TruckDamage());
    // The price follows the missing share: a tank at 0.25 costs 0.75 * 1080 = 810, and a truck at
    // 0.5 costs 250. A value above 1 gives 0 instead of a negative price.
    const int amount =
        std::max(0, platform::ToInt(missing * (fuel ? kFullTankPrice : kFullRepairPrice)));

    SetActive(Child(FindOptional(paths::kUi), paths::Below(paths::kRepairGas, paths::kUi)), true);
    platform::Button* pay = ButtonAt(paths::kRepairGasPay);
    // Listeners pile up across openings; without this, one press would also charge for services
    // offered earlier.
    if (pay) pay->onClick.RemoveAllListeners();

    const std::string lang = platform::PlainPrefs::GetString(Prefs::kLang);
    const std::string cost = TsTools::MoneyStr(static_cast<float>(amount));
    // The fee is shown apart from the amount. CloseService adds it to the charge, so it must not
    // be included in the amount passed on.
    const std::string fee = TsTools::MoneyStr(static_cast<float>(kServiceFee));
    // For any other language the dialog keeps the texts it already has.
    if (lang == "zh") {
        SetText(paths::kRepairGasWatchText,
                fuel ? "<color=#008000ff>免费</color>加油" : "<color=#008000ff>免费</color>维修");
        SetText(paths::kRepairGasPayText, "确定");
        SetText(paths::kRepairGasText, fmt::format("是否花费 {} {}和 {} 服务费用于维修车辆", cost,
                                                   fuel ? "油费" : "维修费", fee));
    } else if (lang == "en") {
        SetText(paths::kRepairGasWatchText, fuel ? "<color=#008000ff>Free</color> Fuel"
                                                 : "<color=#008000ff>Free</color> Repair");
        SetText(paths::kRepairGasPayText, "Sure");
        SetText(paths::kRepairGasText,
                fmt::format("Call assistance service?\n\n This will cost {} {} and {} service fee",
                            cost, fuel ? "fuel" : "repair", fee));
    }

    platform::Button* watch = ButtonAt(paths::kRepairGasWatch);
    // Set at every opening, whatever state the button was left in before.
    if (watch) watch->SetInteractable(true);

    // The listener can outlive this dashboard, so it holds a reference it can test instead of a
    // bare this pointer.
    const platform::Ref<DashboardButtons> self(this);
    if (pay)
        pay->onClick.AddListener([self, fuel, amount] {
            if (DashboardButtons* d = self.get()) {
                if (fuel)
                    d->GasService(false, amount);
                else
                    d->RepairService(false, amount);
            }
        });
    if (watch) {
        watch->onClick.RemoveAllListeners();
        // These are the method names OnMessage accepts for the two services.
        const char* kind = fuel ? "GasService" : "RepairService";
        watch->onClick.AddListener(
            [kind] { Constant::instance().openVideo(RewardedAdsManager::CompletionAction(kind)); });
    }
}

void DashboardButtons::GasService(bool isRewarded, int cost) {
    CloseService(Service::Fuel, isRewarded, cost);
}

void DashboardButtons::RepairService(bool isRewarded, int cost2) {
    CloseService(Service::Repair, isRewarded, cost2);
}

void DashboardButtons::CloseService(Service service, bool isRewarded, int cost) {
    const bool fuel = service == Service::Fuel;
    // The gauge is filled along with the stored value. OpenServiceDialog copies the fuel gauge
    // back into the preferences, so a gauge left low would undo the refill.
    if (auto* gauge =
            FindOptionalComponent<platform::Image>(fuel ? paths::kFuelGauge : paths::kDamageGauge))
        gauge->SetFillAmount(1);
    SetActive(Child(FindOptional(paths::kUi), paths::Below(paths::kRepairGas, paths::kUi)), false);
    if (fuel)
        Prefs::SetFuel(1);
    else
        Prefs::SetTruckDamage(1);
    // A service earned by watching a video costs nothing, not even the fee.
    if (!isRewarded) {
        // A negative cost counts as 0, leaving just the fee; a cost of 810 is charged as 810 plus
        // the fee.
        const float x = static_cast<float>(std::max(cost, 0) + kServiceFee);
        Prefs::SetMoney(Prefs::Money() - x);
        // The same sum goes into the running total of money spent, which keeps it in line with the
        // balance.
        Prefs::SetMoneySpent(Prefs::MoneySpent() + x);
    }
    SetActive(FindOptional(fuel ? paths::kFuelRunOut : paths::kWreck), false);
    // Cleared before the engine check below, which would otherwise still find the reason that has
    // just been dealt with.
    if (fuel)
        fuelRunOut = false;
    else
        wrecked = false;
    // A full tank does not mend a wrecked engine, nor does a repair fill a dry tank: the engine
    // starts only once neither holds it back.
    if (platform::VehicleController* vc = carController.get())
        if (!vc->engineRunning && !vc->engineStarting() && !isWreckOrFuelOut())
            vc->KillOrStartEngine(isRewarded);
}

}  // namespace fw
