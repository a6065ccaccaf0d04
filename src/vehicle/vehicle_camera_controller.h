#pragma once
// The driving camera on the main camera: owns the camera modes and runs the current one each
// frame. Mode 0 is the cabin view, 1 the chase view, 2 the roadside view; the chosen mode is the
// profile's Camera setting. The scene keeps it disabled until the opening hands over.
//
// This build has the chase view only; the cabin and roadside views are not built yet, so the mode
// stays on the chase view and the mode cycle skips the missing ones.

#include <array>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "vehicle/camera_mouse_orbit.h"

namespace fw {

class VehicleCameraController final : public platform::ComponentOf<VehicleCameraController> {
  public:
    static constexpr int kModeCount = 3;
    /// 0 cabin, 1 chase, 2 roadside.
    int mode = 1;
    /// The truck (the vehicle controller's object).
    platform::Ref<platform::GameObject> target;
    /// The chase view and its settings.
    CameraMouseOrbit mouseOrbit;
    /// The modes in mode order; null where a mode is not built.
    std::array<CameraMode*, kModeCount> m_cameraModes{};
    int m_prevMode = 1;
    /// Added to the target's position.
    platform::Vec3 m_targetOffset{0, 0, 0};

    VehicleCameraController() = default;
    VehicleCameraController(const VehicleCameraController& other);

    /// The next built mode after the current one, wrapping (only while enabled).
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
    /// `wanted` when that mode is built, else the chase view.
    int Available(int wanted);
    bool warnedMode_ = false;
};

}  // namespace fw
