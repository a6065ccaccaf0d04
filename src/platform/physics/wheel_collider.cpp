/*
 * Ties a wheel's settings to its record in the physics system. Enabling adds the wheel, disabling
 * removes it through that record, and destruction marks the record dead.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace fw::platform {

// Torques, steering angle, pose and ground state are left at their defaults, so a copy starts
// undriven and unsimulated.
WheelCollider::WheelCollider(const WheelCollider& other)
    : ComponentOf(other),
      radius(other.radius),
      suspensionDistance(other.suspensionDistance),
      spring(other.spring),
      damper(other.damper),
      grip(other.grip),
      rollingResistance(other.rollingResistance),
      rollInfluence(other.rollInfluence),
      steered(other.steered),
      driven(other.driven),
      handbrake(other.handbrake),
      model(other.model) {}

WheelCollider::~WheelCollider() {
    if (record_) {
        record_->dead = true;
        record_->wheel = nullptr;
    }
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    if (hasPose_) {
        position = posePosition_;
        rotation = poseRotation_;
        return;
    }
    // Not simulated yet: hanging at full travel below the mount.
    rotation = transform().rotation();
    // The offset follows the object's own down axis: with 0.3 m of travel the centre sits 0.3 m
    // below the mount, without spin or steering.
    position = transform().position() + rotation * Vec3(0, -suspensionDistance, 0);
}

void WheelCollider::OnEnable() {
    if (PhysicsSystem* p = Physics()) p->impl_->AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (record_) record_->impl->RemoveWheel(*this);
}

void WheelCollider::RemapReferences(const CloneMap& map) {
    model = map.Remap(model);
}

}  // namespace fw::platform
