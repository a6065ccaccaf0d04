#pragma once
// The chase view: the camera orbits behind the truck, swings after its heading, and keeps further
// back while a trailer is coupled. Fingers (or the mouse in the editor) held on the orbit area
// turn and tilt it; a pinch zooms.

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "vehicle/camera_mode.h"

namespace fw::platform {
class GameObject;
class TouchArea;
}  // namespace fw::platform

namespace fw {

class CameraMouseOrbit final : public CameraMode {
  public:
    /// Wanted distance behind the truck.
    float distance = 10;
    /// Pitch limits in degrees; the lower one rises with the distance at run time.
    float minVerticalAngle = -20;
    float maxVerticalAngle = 80;
    /// Drag speeds before the resolution scaling.
    float horizontalSpeed = 5;
    float verticalSpeed = 2.5f;
    /// How fast the view swings behind the truck's heading.
    float orbitDamping = 4;
    float minDistance = 5;
    float maxDistance = 50;
    /// Zoom wheel speed and zoom smoothing.
    float distanceSpeed = 10;
    float distanceDamping = 4;

    /// Wanted and smoothed yaw and pitch offsets.
    float m_orbitX = 0, m_orbitY = 0, x = 0, y = 0;
    float m_orbitDistance = 0;
    /// Orbiting by touch is allowed (the menu map clears it while open).
    bool orbit = true;
    /// Smoothed heading of the truck.
    float wantedYawRotationAngle = 0;
    /// The scene's value of minVerticalAngle.
    float orjYlimit = 0;
    platform::Quat CurrentRotation = platform::kIdentity;
    /// The touch area ("UI/OrBitArea") that must be held for orbiting.
    platform::Ref<platform::TouchArea> orbitArea;
    /// Mouse input instead of touch.
    bool isEditor = false;
    /// Drag speeds × the resolution divisor.
    float _horizontalSpeed = 0, _verticalSpeed = 0;
    /// Extra distance wanted for a coupled trailer (the trailer's own setting once it couples).
    float trailerMinDistance = 15;
    bool isTrailerAttached = true;
    /// Current extra distance for the trailer.
    float _distance = 0;
    platform::Ref<platform::GameObject> trailer;

    /// Re-reads the coupled trailer.
    void SetTrailer();
    /// Drag speeds for rendering at the native size divided by `divisor`.
    void ScaleDragSpeeds(float divisor) {
        _horizontalSpeed = horizontalSpeed * divisor;
        _verticalSpeed = verticalSpeed * divisor;
    }

    void Initialize(platform::Transform& camera) override;
    void Update(platform::Transform& camera, platform::Transform* target,
                const platform::Vec3& targetOffset, float unused) override;

  private:
    void ReadInput();
};

}  // namespace fw
