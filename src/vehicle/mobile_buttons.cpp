/*
 * Each Update smooths the held pedals into 0 to 1 ramps, refreshes the lights and sounds that
 * follow from them, and only then copies throttle, brake, steering and handbrake to the truck.
 * Awake must run in its order: find the controls, bind truck and dashboard, remember the pedal
 * places, then apply the stored steering method, which may move those pedals. The lamp and sound
 * methods are edge detectors that share latch flags: braking arms the hiss of the next throttle
 * press, and that hiss arms the puff of the next brake release. Scene objects that may be absent
 * are checked before use, so a truck without some lamp or sound still drives.
 */
#include "vehicle/mobile_buttons.h"

#include <charconv>
#include <cmath>
#include <string>

#include <glm/mat2x2.hpp>

#include "catalogue/scene_paths.h"
#include "catalogue/sounds.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/core/input.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "services/constant.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/steering_wheel.h"

namespace fw {

using platform::Child;
using platform::ChildComponent;
using platform::GameObject;
using platform::OptionalChild;
using platform::OptionalChildComponent;
using platform::SetActive;
using platform::Vec2;
using platform::Vec3;

namespace {

// Pedal rates per second of physics time: the throttle rises a little slower than the brake.
constexpr float kGasRate = 0.75f;
constexpr float kBrakeRate = 1.f;
// With the retarder held the truck gets this much brake, whatever the pedal says.
constexpr float kRetarderBrake = 0.1f;
// Tilt below this (in g) is the hand's own tremor, not steering.
constexpr float kTiltDeadZone = 0.02f;
// In tilt mode the retarder sits this far left of the brake.
constexpr float kTiltRetarderOffset = 17.7f;
// The host channel's state for "driving".
constexpr int kDrivingState = 2;

// A control's path below the controls.
consteval std::string_view Below(std::string_view path) {
    return paths::Below(path, paths::kControls);
}
// The three steering sets, and the names of the horn and the turn-signal buttons each one has.
constexpr std::string_view kButtonSet = Below(paths::kControlsButton);
constexpr std::string_view kTiltSet = Below(paths::kControlsAccelerometer);
constexpr std::string_view kWheelSet = Below(paths::kControlsWheelSet);
// These paths are cut relative to the button set but looked up under whichever set is in use, so
// all three sets must nest their horn and signal buttons the same way.
constexpr std::string_view kHorn = paths::Below(paths::kControlsButtonHorn, paths::kControlsButton);
constexpr std::string_view kSignalLeft =
    paths::Below(paths::kControlsButtonSignalLeft, paths::kControlsButton);
constexpr std::string_view kSignalRight =
    paths::Below(paths::kControlsButtonSignalRight, paths::kControlsButton);

// An empty reference reads as not pressed, so a control the scene lacks lets its ramp fall to 0
// instead of sticking.
bool Held(const platform::Ref<platform::HoldButton>& button) {
    const platform::HoldButton* b = button.get();
    return b && b->pressing();
}

// The canvas point of an object's pivot (its own space's origin).
Vec2 PivotOnCanvas(const GameObject& o) {
    const platform::UiPlacement p = platform::PlacementOf(o);
    // The third component of 1 makes the matrix's translation count; with 0 there every pivot
    // would land on the canvas origin.
    const glm::vec3 at = p.localToCanvas * glm::vec3(0, 0, 1);
    return {at.x, at.y};
}

// Moves `rect` (by its anchored position) so that its pivot lands on `target`, a canvas point,
// whatever its parent and anchors are.
void MovePivotTo(platform::RectTransform& rect, Vec2 target) {
    platform::Transform* parent = rect.transform().parent();
    if (!parent) return;
    // Only rotation and scale are kept: the vector converted below is a distance between two
    // points, and a translation would shift it wrongly.
    const glm::mat2 parentLinear(platform::PlacementOf(parent->gameObject()).localToCanvas);
    // A parent scaled to almost nothing has no usable inverse, so the rect stays where it is. A
    // scale of 0.0005 on both axes gives 0.00000025 and stops here.
    if (std::abs(glm::determinant(parentLinear)) < 1e-6f) return;
    // The canvas distance is turned into the parent's units before it is added. Under a parent
    // scaled by 2, a gap of 30 on the canvas moves the anchored position by 15.
    rect.anchoredPosition +=
        glm::inverse(parentLinear) * (target - PivotOnCanvas(rect.gameObject()));
}

void SetFirstChildScale(GameObject* o, const Vec3& scale) {
    if (!o) return;
    if (platform::Transform* first = o->transform().GetChild(0)) first->SetLocalScale(scale);
}

platform::RectTransform* RectOn(const platform::Ref<platform::HoldButton>& button) {
    platform::HoldButton* b = button.get();
    return b ? b->gameObject().GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

// With a physics step of 0.02 the throttle gains 0.015 per call and reaches 1 on about the 67th.
// The clamp matters beyond the range itself: it makes the ramp end on exactly 1 and exactly 0, the
// values Brake and BrakeOff compare against to set their latches.
float MobileButtons::Pressing(float input, bool pressing, float sensitivity, float gravity) {
    const float step = platform::Time::fixedDeltaTime();
    return platform::Clamp01(input + (pressing ? step * sensitivity : -step * gravity));
}

GameObject* MobileButtons::Controls(std::string_view relative) const {
    return Child(&gameObject(), relative);
}

// Fills only what is still empty, so references set by the scene win and a second call changes
// nothing already found. The horn found here is the button set's; ChangeController replaces it to
// suit the steering method.
void MobileButtons::FindControls() {
    const struct {
        platform::Ref<platform::HoldButton>* field;
        std::string_view path;
    } held[] = {{&gasButton, Below(paths::kControlsGas)},
                {&brakeButton, Below(paths::kControlsBrake)},
                {&airButton, Below(paths::kControlsRetarder)},
                {&leftButton, Below(paths::kControlsButtonLeft)},
                {&rightButton, Below(paths::kControlsButtonRight)},
                {&handbrakeButton, Below(paths::kControlsHandbrake)},
                {&hornButton, Below(paths::kControlsButtonHorn)}};
    for (const auto& h : held) {
        if (*h.field) continue;
        *h.field = ChildComponent<platform::HoldButton>(&gameObject(), h.path);
        // A missing control is logged but not fatal, since Held treats it as released.
        if (!*h.field)
            platform::LogWarning("{}: there is no held control \"{}\"", gameObject().Path(),
                                 h.path);
    }
    if (!steeringWheel)
        steeringWheel =
            ChildComponent<SteeringWheel>(&gameObject(), Below(paths::kControlsSteeringWheel));
    if (!ccButton) ccButton = Controls(Below(paths::kControlsCruise));
    if (!gearButton) gearButton = Controls(Below(paths::kControlsGear));
    // A clip that fails to load is left out, so the list may stay empty; PlayAirBrake then falls
    // back on the source's own clip.
    if (airBrakes.empty())
        for (std::string_view clip : {sounds::kAirBrake, sounds::kAirBrake2})
            if (auto c = platform::Resources::LoadAsset<platform::AudioClip>(clip))
                airBrakes.push_back(std::move(c));
}

void MobileButtons::Awake() {
    if (!enabled()) return;
    FindControls();
    SetController();
    // Both places have to be read before ChangeController below, because the tilt layout moves
    // these two pedals and the other layouts restore them from here.
    if (platform::RectTransform* r = RectOn(brakeButton)) orgBrakeButtonPos = r->anchoredPosition;
    if (platform::RectTransform* r = RectOn(airButton)) orgAirBrakePos = r->anchoredPosition;
    int method = Prefs::Controller();
    if (method < 0 || method > 2) {
        // An edited or foreign profile: a method that does not exist would leave the truck
        // unsteerable.
        platform::LogWarning("stored steering method {} is unknown: steering buttons", method);
        method = 0;
    }
    ChangeController(method);
    // Replaces whatever the field held before. At a step of 0.02 a released pedal loses 0.03 per
    // call, so a full one takes about 34 calls to come to rest.
    gravity = 1.5f;
    sensitivity = Prefs::Sensitivity();
    Constant::instance().changeState(kDrivingState);
}

// Looks the truck, its lamps and its sounds up again on each call, which is why it can be repeated
// after the truck or trailer changes. The lamp is searched below the brake-light object, so that
// object has to be found first.
void MobileButtons::SetController() {
    carController = platform::FindComponent<platform::VehicleController>();
    platform::VehicleController* vc = carController.get();
    // Another kind of controller drives the truck: the pedals and steering controls are hidden and
    // this component is disabled. The early return also keeps the last line from turning the
    // semi-automatic gear back on.
    if (platform::VehicleSettings::Get().controllerKind != platform::ControllerKind::Mobile) {
        if (vc) vc->semiAutomaticGear = false;
        for (const auto* b :
             {&gasButton, &leftButton, &rightButton, &brakeButton, &handbrakeButton, &airButton})
            if (platform::HoldButton* button = b->get()) button->gameObject().SetActive(false);
        SetActive(Controls(kWheelSet), false);
        SetActive(ccButton.get(), false);
        SetActive(gearButton.get(), false);
        SetEnabled(false);
        return;
    }
    // Binding goes on without a truck, leaving its references to be filled by a later call. The
    // flag limits the warning to one per component, however often binding is retried.
    if (!vc) {
        if (!warnedNoTruck_)
            platform::LogWarning("{}: there is no truck to drive", gameObject().Path());
        warnedNoTruck_ = true;
    }
    GameObject* truck = vc ? &vc->gameObject() : nullptr;
    truckBrakeLight = OptionalChild(truck, paths::kBrakeLights);
    if (GameObject* trailer = platform::FindWithTag("Trailer");
        trailer && Prefs::IsTrailerContacted())
        trailerBrakeLight = OptionalChild(trailer, paths::kBrakeLights);
    db = platform::RequiredComponentOrNull<DashboardButtons>(DashboardButtons::kObjectPath);
    auto* lamp =
        OptionalChildComponent<platform::MeshRenderer>(truckBrakeLight.get(), paths::kBrakeLamp);
    // Without a lamp this is null, and the brightness changes in Brake, BrakeOff and RetarderSound
    // are skipped while the lights still switch on and off.
    brakeMaterial = lamp ? lamp->sharedMaterialPtr() : nullptr;
    airBrake = OptionalChildComponent<platform::AudioSource>(truck, paths::kSoundAirBrake);
    brakeOff = OptionalChildComponent<platform::AudioSource>(truck, paths::kSoundBrakeOff);
    retarder = OptionalChildComponent<platform::AudioSource>(truck, paths::kSoundRetarder);
    if (vc) vc->semiAutomaticGear = true;
}

// Needs the dashboard reference that SetController fills, so in Awake the binding comes before
// ChangeController. Without a dashboard nothing is changed.
void MobileButtons::PointSignalButtonsAt(std::string_view group) {
    DashboardButtons* d = db.get();
    if (!d) return;
    GameObject* g = Controls(group);
    d->SetIndicatorButtons(ChildComponent<platform::Image>(g, kSignalLeft),
                           ChildComponent<platform::Image>(g, kSignalRight));
}

// An index outside 0 to 2 returns before anything is stored or moved, so the current method stays
// in force. A valid one is saved first, then the steering inputs are cleared, then exactly one of
// the three layouts below is applied.
void MobileButtons::ChangeController(int index) {
    if (index < 0 || index > 2) {
        platform::LogWarning("steering method {} does not exist", index);
        return;
    }
    Prefs::SetController(index);
    controllerType = index;
    gyroInput = 0;
    steeringWheelInput = 0;
    // A steering button still easing back when the method changes would otherwise pull to one side
    // for good: in the other methods nothing updates it any more.
    leftInput = 0;
    rightInput = 0;

    platform::VehicleSettings& settings = platform::VehicleSettings::Get();
    // At most one of these flags is true. Index 0 leaves both false, which is what selects the
    // button layout at the end.
    settings.steerByTilt = index == 1;
    settings.steerByWheel = index == 2;

    if (auto* down = ChildComponent<platform::RectTransform>(
            &gameObject(), Below(paths::kControlsManualGearDown))) {
        const bool tilt = controllerType == 1;
        down->sizeDelta = tilt ? Vec2(148, 85) : Vec2(160, 85);
        down->anchoredPosition = tilt ? Vec2(-119.1f, 121.2f) : Vec2(-294.7f, 42.3f);
    }

    GameObject* wheelParent = Controls(kWheelSet);
    GameObject* brake = brakeButton ? &brakeButton->gameObject() : nullptr;
    GameObject* air = airButton ? &airButton->gameObject() : nullptr;
    // Undoes what the tilt layout does to the brake and the retarder: their moved positions and
    // their mirrored first children.
    const auto putPedalsBack = [&] {
        if (platform::RectTransform* r = RectOn(brakeButton))
            r->anchoredPosition = orgBrakeButtonPos;
        if (platform::RectTransform* r = RectOn(airButton)) r->anchoredPosition = orgAirBrakePos;
        SetFirstChildScale(brake, {1, 1, 1});
        SetFirstChildScale(air, {1, 1, 1});
    };

    if (settings.steerByWheel) {
        // The tilt layout hides the wheel set, so a switch from tilt to wheel passes through here
        // and gets its pedals back. Choosing the wheel again while it is already showing leaves
        // them alone.
        if (wheelParent && !wheelParent->activeSelf()) {
            wheelParent->SetActive(true);
            putPedalsBack();
        }
        SetActive(Controls(kButtonSet), false);
        SetActive(Controls(kTiltSet), false);
        PointSignalButtonsAt(kWheelSet);
        // The horn has to be read from the set that is now showing, so each layout points this
        // reference at its own button.
        hornButton = ChildComponent<platform::HoldButton>(wheelParent, kHorn);
        if (SteeringWheel* w = steeringWheel.get()) w->SetChanges();
    }
    if (settings.steerByTilt) {
        if (wheelParent && wheelParent->activeSelf()) wheelParent->SetActive(false);
        SetActive(Controls(kButtonSet), false);
        SetActive(Controls(kTiltSet), true);
        PointSignalButtonsAt(kTiltSet);
        hornButton = ChildComponent<platform::HoldButton>(Controls(kTiltSet), kHorn);
        // The brake takes the left steering button's place. The two are matched on the canvas
        // because they need not share a parent or anchors, and since the target is absolute,
        // applying the layout twice does not shift the brake twice.
        platform::RectTransform* brakeRect = RectOn(brakeButton);
        if (brakeRect && leftButton)
            MovePivotTo(*brakeRect, PivotOnCanvas(leftButton->gameObject()));
        // Mirrors only the first child, so the button's own rect and position keep their meaning.
        SetFirstChildScale(brake, {-1, 1, 1});
        SetFirstChildScale(air, {-1, 1, 1});
        // Runs after the brake has moved, because it starts from the brake's new x: a brake at
        // -500 puts the retarder at -517.7. Its height is not touched.
        if (platform::RectTransform* airRect = RectOn(airButton); airRect && brakeRect)
            airRect->anchoredPosition.x = brakeRect->anchoredPosition.x - kTiltRetarderOffset;
    }
    if (!settings.steerByTilt && !settings.steerByWheel) {
        if (wheelParent && wheelParent->activeSelf()) wheelParent->SetActive(false);
        putPedalsBack();
        SetActive(Controls(kButtonSet), true);
        SetActive(Controls(kTiltSet), false);
        hornButton = ChildComponent<platform::HoldButton>(Controls(kButtonSet), kHorn);
        PointSignalButtonsAt(kButtonSet);
    }
}

// Lamps and sounds are handled before the check for a controllable truck, so they respond to the
// buttons even when the truck ignores the inputs. Braking comes before AirBrakeSound, so a hiss
// armed by the brake can start in the same frame.
void MobileButtons::Update() {
    const bool gas = Held(gasButton);
    const bool brake = Held(brakeButton);
    const bool air = Held(airButton);

    gasInput = Pressing(gasInput, gas, kGasRate, gravity);
    brakeInput = Pressing(brakeInput, brake, kBrakeRate, gravity);
    // The choice follows the finger and not the ramp: once the pedal is let go, BrakeOff is called
    // with the falling value until it reaches 0.
    if (brake)
        Brake(brakeInput);
    else
        BrakeOff(brakeInput);

    Horn(Held(hornButton));
    AirBrakeSound(gas);
    RetarderSound(air);

    switch (controllerType) {
        case 0: {
            // Sensitivity sets how fast the buttons steer, and release is always 0.4 faster than
            // press. A sensitivity of 0.49 gives (0.49 + 0.51) * 0.5 + 0.2 = 0.7 per second for
            // pressing and 1.1 for easing back.
            const float r = (sensitivity + 0.51f) * 0.5f + 0.2f;
            leftInput = Pressing(leftInput, Held(leftButton), r, r + 0.4f);
            rightInput = Pressing(rightInput, Held(rightButton), r, r + 0.4f);
            break;
        }
        case 1: {
            const float ax = platform::GetInput().acceleration().x;
            const float a = std::abs(ax) >= kTiltDeadZone ? ax : 0.f;
            // The factor grows with the tilt itself, so small angles steer gently and large ones
            // sharply. A tilt of 0.3 at sensitivity 0.49 gives 0.3 * (3 + 3) = 1.8.
            const float target = a * (std::abs(ax) * 10 + (sensitivity + 0.51f) * 3);
            // Clamping comes after the smoothing, so a target beyond 1 still speeds up the
            // approach to full lock. With a frame of 1/60 s the blend is 0.1, and a target of 1.8
            // moves a centred input to 0.18.
            gyroInput = platform::Clamp(
                platform::Lerp(gyroInput, target, platform::Time::deltaTime() * 6), -1.f, 1.f);
            break;
        }
        case 2: {
            const SteeringWheel* w = steeringWheel.get();
            // The test for a positive maximum prevents a division by zero; a missing wheel steers
            // straight ahead. A wheel at 90 of 450 degrees gives 0.2.
            steeringWheelInput = w && w->maximumAngle > 0 ? w->angle() / w->maximumAngle : 0.f;
            break;
        }
        default:
            break;
    }

    platform::VehicleController* vc = carController.get();
    // Leaves the truck's inputs untouched when it is driven by AI or may not be controlled, so
    // whatever else writes them is not overwritten.
    if (!vc || !vc->canControl || vc->isAIDriven) return;

    vc->throttleInput = gasInput;
    // Cruise control replaces the pedal's throttle until the speed drops below 40 or the gas is
    // touched. Without a dashboard to cancel it the flag is cleared here, and the pedal gets the
    // throttle back on the next Update.
    if (vc->cruiseControlOn) {
        vc->throttleInput = ccInput;
        if (vc->speed() < 40 || gas) {
            if (DashboardButtons* d = db.get())
                d->CancelCC(true);
            else
                vc->cruiseControlOn = false;
        }
    }
    vc->brakeInput = air ? kRetarderBrake : brakeInput;
    // A plain sum works as a selection, because ChangeController zeroes the inputs of the methods
    // not in use. With both buttons partly in, 0.8 right and 0.3 left steer 0.5 to the right.
    vc->steerInput = rightInput - leftInput + steeringWheelInput + gyroInput;
    // The handbrake lever is all or nothing.
    vc->handbrakeInput = Held(handbrakeButton) ? 1.f : 0.f;
}

void MobileButtons::ShowBrakeLights(bool show) {
    SetActive(truckBrakeLight.get(), show);
    SetActive(trailerBrakeLight.get(), show);
}

// No truck counts as low beams off, so the brake lights are then switched directly.
bool MobileButtons::LowBeamsOn() const {
    const platform::VehicleController* vc = carController.get();
    return vc && vc->lowBeamHeadlightsOn;
}

// Called on each frame the pedal is held. The first two flags are set ahead of the early return:
// one arms the next hiss, the other lets BrakeOff do its work again after release.
void MobileButtons::Brake(float b) {
    playAirBrake = true;
    isBrakeSetOff = false;
    if (isBrakeSetOn) return;
    // With the low beams on the brake lamps are already lit as tail lamps.
    if (!LowBeamsOn()) {
        if (DashboardButtons* d = db.get()) d->CancelCC(false);
        ShowBrakeLights(true);
    }
    if (platform::Material* m = brakeMaterial.get()) {
        // Each call closes a fixed share of the remaining gap. At a step of 0.02 the share is 0.3,
        // so red goes from 0.7 to 0.79, then 0.853.
        const float k = platform::Time::fixedDeltaTime() * 15;
        m->color.r = platform::Lerp(m->color.r, 1, k);
        m->color.a = platform::Lerp(m->color.a, 1, k);
    }
    // At full pedal the latch ends the lamp work; only BrakeOff, once its value is back at 0,
    // opens it again.
    if (b == 1) isBrakeSetOn = true;
}

// Dims the lamps on each call while the pedal falls, then does its final steps once at 0 and
// latches. The latch starts open, so an untouched pedal passes through once at the start; that
// pass makes no puff, as no hiss has armed it yet.
void MobileButtons::BrakeOff(float b) {
    if (isBrakeSetOff) return;
    if (platform::Material* m = brakeMaterial.get()) {
        const float k = platform::Time::fixedDeltaTime() * 15;
        m->color.r = platform::Lerp(m->color.r, 0.7f, k);
        m->color.a = platform::Lerp(m->color.a, 0.35f, k);
    }
    if (b != 0) return;
    isBrakeSetOff = true;
    isBrakeSetOn = false;
    // Armed by AirBrakeSound when a hiss starts, and used up here, so braking repeatedly without
    // touching the throttle puffs only once.
    if (playBrakeOff) {
        if (platform::AudioSource* s = brakeOff.get()) s->Play();
        playBrakeOff = false;
    }
    if (!LowBeamsOn()) ShowBrakeLights(false);
}

void MobileButtons::PlayAirBrake() {
    platform::AudioSource* s = airBrake.get();
    if (!s) return;
    // AirBrakeSound switches this object off when the throttle is released, so it has to be
    // switched on again before playing.
    s->gameObject().SetActive(true);
    std::shared_ptr<const platform::AudioClip> clip;
    // The check for an empty list keeps the upper bound of the draw from becoming -1.
    if (!airBrakes.empty())
        clip = airBrakes[static_cast<std::size_t>(
            platform::GlobalRandom().Range(0, static_cast<int>(airBrakes.size()) - 1))];
    if (clip)
        s->SetClip(clip);
    else if (!s->clip()) {
        // No variants and no clip of its own: the hiss is skipped rather than picked from nothing.
        if (!warnedNoHiss_)
            platform::LogWarning("{}: no air-brake sound to play", gameObject().Path());
        warnedNoHiss_ = true;
        return;
    }
    s->Play();
}

// Takes the throttle's state, not the brake's. The hiss starts on a press if the brake was used
// since the last one, and letting go cuts it off and disarms it, so pumping the throttle alone
// stays silent after the first time.
void MobileButtons::AirBrakeSound(bool isPressing) {
    if (isPressing && !isAirPlaying && playAirBrake) {
        PlayAirBrake();
        isAirPlaying = true;
        playBrakeOff = true;
    } else if (!isPressing && isAirPlaying) {
        if (platform::AudioSource* s = airBrake.get()) s->gameObject().SetActive(false);
        isAirPlaying = false;
        playAirBrake = false;
    }
}

// Lamps and playback change only on the frames where the button goes down or up, while volume and
// pitch follow the speed for as long as it is held.
void MobileButtons::RetarderSound(bool isPressing) {
    platform::AudioSource* s = retarder.get();
    const platform::VehicleController* vc = carController.get();
    if (isPressing) {
        if (!isRetarderPlaying) {
            if (s) {
                s->gameObject().SetActive(true);
                s->Play();
            }
            isRetarderPlaying = true;
            if (!LowBeamsOn()) {
                if (DashboardButtons* d = db.get()) d->CancelCC(false);
                ShowBrakeLights(true);
            }
            // The retarder lights the lamps at full brightness at once, without the gradual fade
            // the pedal uses.
            if (platform::Material* m = brakeMaterial.get()) {
                m->color.r = 1;
                m->color.a = 1;
            }
        }
        if (s) {
            // At a speed of 50, v is 0.5: the volume is 0.55 outside and 0.03 in the cab, and the
            // pitch is 0.6.
            const float v = (vc ? vc->speed() : 0.f) / 100;
            const bool inside = vc && vc->interiorCamera;
            s->SetVolume(inside ? platform::Lerp(0.01f, 0.05f, v) : platform::Lerp(0.3f, 0.8f, v));
            s->SetPitch(platform::Lerp(0, 1.2f, v));
        }
    } else if (isRetarderPlaying) {
        if (s) {
            s->Stop();
            s->gameObject().SetActive(false);
        }
        isRetarderPlaying = false;
        if (platform::Material* m = brakeMaterial.get()) {
            m->color.r = 0.7f;
            m->color.a = 0.4f;
        }
        if (!LowBeamsOn()) ShowBrakeLights(false);
    }
}

// The source is looked up on the current truck at each call, so a change of truck needs no
// rebinding here. The flag follows the button even when the truck has no horn, and it keeps a held
// button from restarting the sound each frame.
void MobileButtons::Horn(bool isPressing) {
    const platform::VehicleController* vc = carController.get();
    auto* horn =
        vc ? OptionalChildComponent<platform::AudioSource>(&vc->gameObject(), paths::kSoundHorn)
           : nullptr;
    if (isPressing && !isHornPlaying) {
        if (horn) {
            horn->gameObject().SetActive(true);
            horn->Play();
        }
        isHornPlaying = true;
    } else if (!isPressing && isHornPlaying) {
        if (horn) {
            horn->Stop();
            horn->gameObject().SetActive(false);
        }
        isHornPlaying = false;
    }
}

// Takes back the semi-automatic gear that SetController turned on, so it does not outlast the
// touch controls.
void MobileButtons::OnDisable() {
    if (platform::VehicleController* vc = carController.get()) vc->semiAutomaticGear = false;
}

// True means the method name was recognised, even if its argument was rejected; only an unknown
// name returns false.
bool MobileButtons::OnMessage(std::string_view method, std::string_view argument) {
    if (method == "SetController") {
        SetController();
        return true;
    }
    if (method == "SetSensitivity") {
        float value = 0;
        const auto [end, error] =
            std::from_chars(argument.data(), argument.data() + argument.size(), value);
        // The whole argument must be used up, so "0.5x" and an empty text are refused. The
        // finiteness test is needed because from_chars also accepts "inf" and "nan", which would
        // spread into the steering.
        if (error != std::errc() || end != argument.data() + argument.size() ||
            !std::isfinite(value)) {
            platform::LogWarning("{}: sensitivity \"{}\" is not a number", gameObject().Path(),
                                 argument);
            return true;
        }
        sensitivity = value;
        return true;
    }
    if (method == "ChangeController") {
        int index = 0;
        const auto [end, error] =
            std::from_chars(argument.data(), argument.data() + argument.size(), index);
        if (error != std::errc() || end != argument.data() + argument.size()) {
            platform::LogWarning("{}: steering method \"{}\" is not a number", gameObject().Path(),
                                 argument);
            return true;
        }
        // The text is only known to be a whole number here; a value such as 7 is turned away by
        // ChangeController itself.
        ChangeController(index);
        return true;
    }
    return false;
}

}  // namespace fw
