#pragma once
// The chase view: the camera orbits behind the truck, swings after its heading, and keeps further
// back while a trailer is coupled. Fingers (or the mouse) held on the orbit area turn and tilt it;
// a pinch zooms; let go, the view springs back behind the truck. It rides high enough to show the
// lane well ahead over the cab and the trailer, and is pulled in before it would pass into
// anything solid between it and the truck.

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
    float distance = 12;
    /// Height above the truck of the point the camera swings about: the view looks over the cab.
    float height = 3.2f;
    /// Seconds after the last drag before the view swings back behind the truck.
    float springBackDelay = 1.5f;
    /// Radius of the probe that keeps the camera out of solid objects, metres.
    float collisionRadius = 0.4f;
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
    /// Distance the camera may have before it meets something solid, smoothed.
    float m_clearDistance = 0;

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
    /// True when the player dragged or zoomed this frame.
    bool ReadInput();
    /// How far from `pivot` towards `wanted` the camera may stand, clear of solid objects other
    /// than `target` (the truck) and the trailer.
    float ClearDistance(const platform::Transform& target, const platform::Vec3& pivot,
                        const platform::Vec3& wanted) const;
    float sinceInput_ = 0;
};

}  // namespace fw
