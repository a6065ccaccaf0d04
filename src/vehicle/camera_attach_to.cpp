/*
 * Runs a camera view from inside the truck's cab and switches the truck, dashboard, sound and
 * lighting between their inside and outside states. Initialize must come first, because OnEnter
 * and OnLeave derive the culling mask from the lm it saves. OnEnter finds the eye point and mirror
 * and calls Configure with true; OnLeave restores the mask and calls it with false. In between,
 * Update gathers drag through ReadInput, limits the angles and places the camera.
 */
#include "vehicle/camera_attach_to.h"

#include "catalogue/scene_paths.h"
#include "platform/audio/audio.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_layout.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_inputs.h"

namespace fw {

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Cab joint drives: the cabin view holds the cab steadier than the outside view's soft ride.
const platform::JointDrive kInsideRollYaw{1000, 100}, kInsidePitch{120, 200};
// Compared with the inside drives, only the first roll and yaw value differs (400 against 1000)
// and only the second pitch value (20 against 200).
const platform::JointDrive kOutsideRollYaw{400, 100}, kOutsidePitch{120, 20};
// The look-around limits, degrees.
constexpr float kMinPitch = -2, kMaxPitch = 10, kMinYaw = -7, kMaxYaw = 15;

void SetVolume(GameObject* truck, std::string_view sound, float volume) {
    if (auto* s = platform::ChildComponent<platform::AudioSource>(truck, sound))
        s->SetVolume(volume);
}

// A path that is not found is skipped, so a scene without this part of the dashboard is accepted.
void SetRect(std::string_view path, Vec2 size, Vec2 position) {
    if (auto* r = platform::FindOptionalComponent<platform::RectTransform>(path)) {
        r->sizeDelta = size;
        r->anchoredPosition = position;
    }
}

// The trailer's parts on `layer`: the vehicle layer outside, "Default" in the cabin so that the
// cabin and the mirrors still see it. Its shadow is hidden meanwhile, as the trailer spawn does.
void TrailerLayers(int layer) {
    GameObject* trailer = platform::FindWithTag("Trailer");
    if (!trailer) return;
    GameObject* shadow = platform::Child(trailer, paths::kChassisShadow);
    platform::SetActive(shadow, false);
    if (GameObject* chassis = platform::Child(trailer, paths::kChassis))
        chassis->SetLayerRecursively(layer);
    platform::SetActive(shadow, true);
    if (GameObject* wheels = platform::Child(trailer, paths::kWheelModels))
        wheels->SetLayerRecursively(layer);
}

}  // namespace

void CameraAttachTo::Initialize(platform::Transform& camera) {
    if (!orbitArea)
        orbitArea = platform::FindOptionalComponent<platform::TouchArea>(paths::kOrbitArea);
    isEditor = platform::App().isEditor;
    // Once: enabled again while in the cabin, the camera's mask lacks the vehicle layer.
    if (lm == 0)
        if (auto* lens = camera.gameObject().GetComponent<platform::Camera>())
            lm = lens->cullingMask;
}

void CameraAttachTo::OnEnter(platform::Transform& camera, platform::Transform* target,
                             const Vec3& /*targetOffset*/) {
    GameObject* truck = target ? &target->gameObject() : nullptr;
    attachTarget = platform::Child(truck, paths::kEyePoint);
    mirror = platform::Child(truck, paths::kMirrorRight);
    // Removes just the vehicle layer from the saved mask. With a mask of 0xFF and vehicle layer 3,
    // for example, 0xF7 remains.
    if (auto* lens = camera.gameObject().GetComponent<platform::Camera>())
        lens->cullingMask = lm & ~platform::LayerBit(platform::VehicleSettings::Get().vehicleLayer);
    // Taken once, before Update shifts the mirror. Reading it again on a later entry could take a
    // shifted position as the base and let the offset add up.
    if (mx == 0)
        if (GameObject* m = mirror.get()) mx = m->transform().localPosition().x;
    m_orbitX = m_orbitY = 0;
    Configure(camera, truck, true);
}

void CameraAttachTo::OnLeave(platform::Transform& camera, platform::Transform* target,
                             const Vec3& /*targetOffset*/) {
    // With the camera object inactive, neither the mask nor the truck is switched back here.
    if (!camera.gameObject().activeInHierarchy()) return;
    if (auto* lens = camera.gameObject().GetComponent<platform::Camera>()) lens->cullingMask = lm;
    Configure(camera, target ? &target->gameObject() : nullptr, false);
}

// Serves both directions, so a setting added for the cabin needs its outside value here as well,
// or it stays after leaving. The parts are looked up anew on each call and missing ones are
// skipped.
void CameraAttachTo::Configure(platform::Transform& /*camera*/, GameObject* truck, bool inside) {
    platform::SetActive(platform::Child(truck, paths::kInterior), inside);
    if (auto* joint =
            platform::ChildComponent<platform::ConfigurableJoint>(truck, paths::kChassisHead)) {
        joint->SetAngularYZDrive(inside ? kInsideRollYaw : kOutsideRollYaw);
        joint->SetAngularXDrive(inside ? kInsidePitch : kOutsidePitch);
    }
    if (GameObject* engine = platform::Child(truck, paths::kEngineSounds))
        engine->transform().SetLocalPosition(inside ? Vec3(0, 30, 0) : Vec3(0));
    SetVolume(truck, paths::kSoundAirBrake, inside ? 0.1f : 0.9f);
    SetVolume(truck, paths::kSoundBrakeOff, inside ? 0.1f : 0.9f);
    SetVolume(truck, paths::kSoundRetarder, inside ? 0.1f : 0.5f);

    platform::SetActive(platform::FindOptional(paths::kDashboardRpm), !inside);
    platform::SetActive(platform::FindOptional(paths::kNavMask), !inside);
    platform::SetActive(platform::FindOptional(paths::kDashboardNav), !inside);
    SetRect(paths::kDashboardBottomRight, inside ? Vec2(600, 60) : Vec2(400, 60),
            inside ? Vec2(392, 30) : Vec2(492, 30));
    platform::SetActive(platform::FindOptional(paths::kDashboardInCam), inside);

    if (auto* dash = platform::FindOptionalComponent<DashboardInputs>(paths::kDashboard)) {
        dash->isInside = inside;
        // The rev needle moves between the truck's own instrument and the screen dashboard; the
        // speed needle exists only in the cab, so outside it is null.
        dash->RPMNeedle = inside ? platform::Child(truck, paths::kCabRpmNeedle)
                                 : platform::FindOptional(paths::kDashboardRpmNeedle);
        dash->KmhNeedle = inside ? platform::Child(truck, paths::kCabKmhNeedle) : nullptr;
    }
    if (onInside) onInside(inside);

    // These sources are heard in the cabin and muted outside.
    if (GameObject* weather = platform::FindOptional(paths::kWeather))
        for (auto* sound : weather->GetComponents<platform::AudioSource>()) sound->SetMute(!inside);
    if (auto* vc = truck ? truck->GetComponent<platform::VehicleController>() : nullptr)
        vc->interiorCamera = inside;
    // Outside, shadows return only when the setting is "On"; otherwise the light keeps the None
    // given on entry.
    if (auto* sun = platform::FindOptionalComponent<platform::Light>(paths::kSunLight)) {
        if (inside)
            sun->shadows = platform::LightShadows::None;
        else if (Prefs::Shadows() == "On")
            sun->shadows = platform::LightShadows::Hard;
    }

    platform::SetActive(platform::Child(truck, paths::kWheelModels), !inside);
    const int vehicleLayer = platform::VehicleSettings::Get().vehicleLayer;
    // The cabin camera's mask lacks the vehicle layer, so an object left on that layer would not
    // be drawn by it.
    if (GameObject* beam = platform::Child(truck, paths::kHeadLightProjector))
        beam->SetLayer(inside ? platform::layer::Default : vehicleLayer);
    TrailerLayers(inside ? platform::layer::Default : vehicleLayer);
}

// Adds to the angles without limiting them; Update clamps them straight afterwards. Nothing is
// read unless the orbit area is held.
void CameraAttachTo::ReadInput() {
    const platform::Input& in = platform::GetInput();
    platform::TouchArea* area = orbitArea.get();
    if (!area || !area->held()) return;
    // Returns after the mouse axes are used, so the same drag is not counted again through the
    // area's delta below.
    if (isEditor && in.GetMouseButton(0)) {
        m_orbitX += GetInputForAxis("Mouse X") * 5;
        m_orbitY -= GetInputForAxis("Mouse Y") * 2.5f;
        return;
    }
    Vec2 d{0, 0};
    // The count is tested first, so GetTouch is not called with an index beyond the current
    // touches.
    auto moving = [&in](int i) {
        return in.touchCount() > i && in.GetTouch(i).phase == platform::TouchPhase::Moved;
    };
    // The second touch counts only when the first is not moving, so two moving fingers do not add
    // up.
    if (moving(0))
        d = in.GetTouch(0).deltaPosition;
    else if (moving(1))
        d = in.GetTouch(1).deltaPosition;
    else if (in.touchCount() == 0)
        d = area->delta();  // a mouse held on the area moves as a finger would
    // A delta of (20, 20) adds 6.5 degrees of yaw and takes 3.25 from the pitch; starting at 0,
    // Update then limits that pitch to -2.
    m_orbitX += d.x * 0.325f;
    m_orbitY -= d.y * 0.1625f;
}

void CameraAttachTo::Update(platform::Transform& camera, platform::Transform* target,
                            const Vec3& /*targetOffset*/, float /*unused*/) {
    GameObject* eye = attachTarget.get();
    // Without an eye point the camera sits on the target itself; with neither, the frame is
    // skipped.
    platform::Transform* at = eye ? &eye->transform() : target;
    if (!at) return;
    ReadInput();
    // The limited values are stored back, so dragging past a limit is not saved up and turning
    // back responds at once.
    m_orbitY = platform::Clamp(m_orbitY, kMinPitch, kMaxPitch);
    m_orbitX = platform::Clamp(m_orbitX, kMinYaw, kMaxYaw);
    if (m_orbitX > 0)
        if (GameObject* m = mirror.get()) {
            // Computed from the base mx rather than from the current x, so repeated frames do not
            // accumulate. A yaw of 13 shifts the mirror by 0.5, and the limit of 15 by about 0.58.
            Vec3 p = m->transform().localPosition();
            p.x = mx + m_orbitX / 26;
            m->transform().SetLocalPosition(p);
        }
    camera.SetPosition(at->position());
    // The look-around turn is applied on the right, in the eye point's own frame, so it follows
    // the cab as it tilts and turns.
    camera.SetRotation(at->rotation() * platform::Euler(m_orbitY, m_orbitX, 0));
}

}  // namespace fw
