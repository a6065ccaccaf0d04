/*
 * Drives the camera by passing its transform and the truck's to one of three mode objects.
 * OnEnable binds the target and the modes and enters a first one; LateUpdate then updates the
 * current mode each frame. A change of view is only a write to mode: LateUpdate notices that it
 * differs from m_prevMode and leaves the old mode before it enters the new one.
 */
#include "vehicle/vehicle_camera_controller.h"

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"

namespace fw {

// m_cameraModes is left out because it points into the object's own three modes: copied, it would
// drive the other camera's. It and target stay empty until OnEnable fills them.
VehicleCameraController::VehicleCameraController(const VehicleCameraController& other)
    : ComponentOf(other),
      mode(other.mode),
      attachTo(other.attachTo),
      mouseOrbit(other.mouseOrbit),
      lookAt(other.lookAt),
      m_prevMode(other.m_prevMode),
      m_targetOffset(other.m_targetOffset) {}

CameraMode* VehicleCameraController::Current() const {
    return mode >= 0 && mode < kModeCount ? m_cameraModes[static_cast<std::size_t>(mode)] : nullptr;
}

platform::Transform* VehicleCameraController::TargetTransform() const {
    platform::GameObject* t = target.get();
    return t ? &t->transform() : nullptr;
}

int VehicleCameraController::StoredMode() {
    const int stored = Prefs::Camera();
    if (stored >= 0 && stored < kModeCount) return stored;
    platform::LogWarning("camera mode {} is not one of the {}: the chase view is used", stored,
                         kModeCount);
    return 1;
}

void VehicleCameraController::OnEnable() {
    auto* vc = platform::FindComponent<platform::VehicleController>();
    target = vc ? &vc->gameObject() : nullptr;
    m_cameraModes = {&attachTo, &mouseOrbit, &lookAt};
    platform::Transform& camera = transform();
    for (CameraMode* m : m_cameraModes)
        if (m) m->Initialize(camera);
    if (mode < 0 || mode >= kModeCount) mode = 1;
    if (CameraMode* m = Current()) {
        m->OnEnter(camera, TargetTransform(), m_targetOffset);
        m->OnReset(camera, TargetTransform(), m_targetOffset);
    }
    m_prevMode = mode;
    // m_prevMode keeps the mode just entered, so a different stored mode is switched to by the
    // first LateUpdate: with 1 entered and 0 stored, the chase view is left and the cabin entered
    // there.
    mode = StoredMode();
}

void VehicleCameraController::LateUpdate() {
    platform::Transform& camera = transform();
    if (mode != m_prevMode) {
        if (m_prevMode >= 0 && m_prevMode < kModeCount)
            if (CameraMode* old = m_cameraModes[static_cast<std::size_t>(m_prevMode)])
                old->OnLeave(camera, TargetTransform(), m_targetOffset);
        if (CameraMode* m = Current()) {
            m->OnEnter(camera, TargetTransform(), m_targetOffset);
            m->OnReset(camera, TargetTransform(), m_targetOffset);
        }
        m_prevMode = mode;
    }
    if (CameraMode* m = Current()) m->Update(camera, TargetTransform(), m_targetOffset, 0);
}

void VehicleCameraController::NextCameraMode() {
    if (!enabled()) return;
    mode = (mode + 1) % kModeCount;
}

void VehicleCameraController::SetCamera() {
    auto* vc = platform::FindComponent<platform::VehicleController>();
    target = vc ? &vc->gameObject() : nullptr;
    // Only the cabin view is entered again at once; the other modes get the new target with their
    // next Update.
    if (mode == 0)
        if (CameraMode* cabin = m_cameraModes[0])
            cabin->OnEnter(transform(), TargetTransform(), platform::Vec3(0));
}

}  // namespace fw
