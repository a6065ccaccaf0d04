#pragma once
// Behaviours that tie an object to another one: turn towards it, stay with it, circle it.
// They act in LateUpdate, after the frame's movement, so they see where the target ended up.
// A target that is destroyed reads as none: the object then stays where it was.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw::platform {

/// Turns its object so that +z points at the target (the guide arrow points at the trailer).
class LookAtTarget final : public ComponentOf<LookAtTarget> {
  public:
    GameObject* target() const { return target_.get(); }
    void SetTarget(GameObject* target) { target_ = target; }
    /// Turn about the vertical axis only, staying level.
    bool yawOnly = false;

    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;
    /// Runs after FollowTarget, so an object that does both looks from where it now is.
    int ExecutionOrder() const override { return 10; }

  private:
    Ref<GameObject> target_;
};

/// Holds its object at the target's position, plus `offset` (the arrow rides above the cab).
class FollowTarget final : public ComponentOf<FollowTarget> {
  public:
    GameObject* target() const { return target_.get(); }
    void SetTarget(GameObject* target) { target_ = target; }
    /// World-space offset from the target.
    Vec3 offset{0, 0, 0};
    /// Also take the target's rotation.
    bool followRotation = false;

    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    Ref<GameObject> target_;
};

/// A camera that circles a target at a distance (the garage's preview stage). It turns on its
/// own at `autoRotateSpeed` and by Orbit and Zoom from input. It runs on real time, so it keeps
/// turning while the game is paused behind a menu.
class OrbitCamera final : public ComponentOf<OrbitCamera> {
  public:
    GameObject* target() const { return target_.get(); }
    void SetTarget(GameObject* target) { target_ = target; }
    /// Point looked at, relative to the target's position (world space).
    Vec3 targetOffset{0, 1.5f, 0};
    float distance = 12;
    float minDistance = 4, maxDistance = 40;
    /// Degrees about the vertical; 0 looks from -z towards +z.
    float yaw = 0;
    /// Degrees above the horizontal.
    float pitch = 15;
    float minPitch = -5, maxPitch = 80;
    /// Degrees per second of its own turning.
    float autoRotateSpeed = 0;

    /// Turns by degrees (input drags); pitch stays inside its limits.
    void Orbit(float yawDegrees, float pitchDegrees);
    /// Moves nearer (negative) or further (positive), inside the limits.
    void Zoom(float metres);
    /// Puts the camera where its angles say now.
    void Apply();

    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    Ref<GameObject> target_;
};

}  // namespace fw::platform
