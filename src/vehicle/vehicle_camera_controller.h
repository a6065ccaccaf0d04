#pragma once
// The driving camera on the main camera: owns the camera modes and runs the current one each
// frame. Mode 0 is the cabin view, 1 the chase view, 2 the roadside view; the chosen mode is the
// profile's Camera setting (a stored value outside 0 … 2 is taken as the chase view). The scene
// keeps it disabled until the opening hands over.

#include <array>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "vehicle/camera_attach_to.h"
#include "vehicle/camera_look_at.h"
#include "vehicle/camera_mouse_orbit.h"

namespace fw {

class VehicleCameraController final : public platform::ComponentOf<VehicleCameraController> {
  public:
    static constexpr int kModeCount = 3;
    /// 0 cabin, 1 chase, 2 roadside.
    int mode = 1;
    /// The truck (the vehicle controller's object).
    platform::Ref<platform::GameObject> target;
    /// The three views and their settings.
    CameraAttachTo attachTo;
    CameraMouseOrbit mouseOrbit;
    CameraLookAt lookAt;
    /// The modes in mode order.
    std::array<CameraMode*, kModeCount> m_cameraModes{};
    int m_prevMode = 1;
    /// Added to the target's position.
    platform::Vec3 m_targetOffset{0, 0, 0};

    VehicleCameraController() = default;
    VehicleCameraController(const VehicleCameraController& other);

    /// The stored mode, or the chase view when it is not one of the three.
    static int StoredMode();
    /// The next mode, wrapping after the last (only while enabled).
    void NextCameraMode();
    /// Re-targets the truck after a truck change.
    void SetCamera();
    /// The chase view re-reads the coupled trailer.
    void SetTrailer() { mouseOrbit.SetTrailer(); }
    /// The chase view's drag speeds for rendering at the native size divided by `divisor`.
    void ScaleDragSpeeds(float divisor) { mouseOrbit.ScaleDragSpeeds(divisor); }

    void OnEnable() override;
    void LateUpdate() override;

  private:
    CameraMode* Current() const;
    platform::Transform* TargetTransform() const;
};

}  // namespace fw
