/*
 * Poses an object from its target's transform in LateUpdate, and leaves it alone while there is no
 * target. LookAtTarget and FollowTarget keep no pose of their own, whereas OrbitCamera stores yaw,
 * pitch and distance, which Orbit and Zoom change and Apply turns into a position and rotation.
 */
#include "platform/vehicle/follow.h"

#include <cmath>

#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace fw::platform {

void LookAtTarget::LateUpdate() {
    GameObject* t = target_.get();
    if (!t) return;
    Vec3 to = t->transform().position() - transform().position();
    // Flattened before the length test, so a target straight overhead also keeps the old rotation.
    if (yawOnly) to.y = 0;
    if (glm::dot(to, to) < 1e-8f) return;  // on top of it: no direction to look in
    transform().SetRotation(LookRotation(to));
}

void LookAtTarget::RemapReferences(const CloneMap& map) {
    target_ = map.Remap(target_);
}

void FollowTarget::LateUpdate() {
    GameObject* t = target_.get();
    if (!t) return;
    const Transform& tt = t->transform();
    // The offset stays in world axes even when the rotation is copied.
    if (followRotation)
        transform().SetPositionAndRotation(tt.position() + offset, tt.rotation());
    else
        transform().SetPosition(tt.position() + offset);
}

void FollowTarget::RemapReferences(const CloneMap& map) {
    target_ = map.Remap(target_);
}

void OrbitCamera::Orbit(float yawDegrees, float pitchDegrees) {
    // A NaN let in here would stay in yaw for good. Wrapping keeps the sign: 350 + 20 gives 10,
    // -350 - 20 gives -10.
    if (std::isfinite(yawDegrees)) yaw = std::fmod(yaw + yawDegrees, 360.f);
    if (std::isfinite(pitchDegrees)) pitch += pitchDegrees;
    pitch = Clamp(pitch, minPitch, maxPitch);
}

void OrbitCamera::Zoom(float metres) {
    if (std::isfinite(metres)) distance += metres;
    distance = Clamp(distance, minDistance, maxDistance);
}

void OrbitCamera::Apply() {
    GameObject* t = target_.get();
    if (!t) return;
    // The fields are public and may have been set directly, so the limits are applied again.
    pitch = Clamp(pitch, minPitch, maxPitch);
    distance = Clamp(distance, minDistance, maxDistance);
    const Quat turn = Euler(pitch, yaw, 0);
    const Vec3 centre = t->transform().position() + targetOffset;
    // Pitching up about x raises the camera when it sits behind the target (on -z).
    const Vec3 from = centre - turn * Vec3(0, 0, distance);
    transform().SetPositionAndRotation(from, LookRotation(centre - from));
}

void OrbitCamera::LateUpdate() {
    if (autoRotateSpeed != 0) Orbit(autoRotateSpeed * Time::unscaledDeltaTime(), 0);
    // Needed even without turning, since the target may have moved.
    Apply();
}

void OrbitCamera::RemapReferences(const CloneMap& map) {
    target_ = map.Remap(target_);
}

}  // namespace fw::platform
