/*
 * Bridges a game object's rigid body settings to a Bullet body that the physics system owns
 * through a shared record. Setters keep the wanted value in the component, then either adjust the
 * live body at once or mark it for rebuilding. While there is no live body, velocities, linear
 * pushes and sleep requests collect in the pending fields, and the getters answer from those.
 * OnEnable asks the physics system to add the body, and OnDisable has the record's own simulation
 * remove it.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_internal.h"

namespace fw::platform {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Null covers three cases: no record, a record marked dead, and a record whose body has not been
// built. Callers then fall back to the pending values.
btRigidBody* Live(physics_detail::BodyRecord* r) {
    return r && !r->dead ? r->body.get() : nullptr;
}

void Rebuild(physics_detail::BodyRecord* r) {
    if (r) r->impl->MarkBodyDirty(r);
}

float FixedStep() {
    Engine* e = Engine::CurrentOrNull();
    return e && e->time().fixedDeltaTime > 0 ? e->time().fixedDeltaTime : 0.02f;
}
}  // namespace

// Pending velocities, the sleep request and record_ keep their defaults, so a copy starts at rest
// and never shares the source's body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      customCenterOfMass_(other.customCenterOfMass_),
      centerOfMass_(other.centerOfMass_) {}

// The record is flagged, not freed, because the component does not own it. Clearing its back
// pointer keeps the physics side from reaching a destroyed component.
Rigidbody::~Rigidbody() {
    if (record_) {
        record_->dead = true;
        record_->rb = nullptr;
    }
}

void Rigidbody::SetMass(float kg) {
    // Zero, negative and non-finite masses all become 1 kg, so later divisions by mass_ are well
    // defined.
    mass_ = std::isfinite(kg) && kg > 0 ? kg : 1.f;
    Rebuild(record_);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::isfinite(drag) ? std::max(drag, 0.f) : 0.f;
    // Bullet multiplies velocity by (1 - damping)^dt, so a damping of 1 - exp(-drag) gives
    // exp(-drag · dt), the exact decay for a drag coefficient. A drag of 1 becomes about 0.632 and
    // leaves 37% of the speed after one second. setDamping takes both values, so the angular one
    // is passed again.
    if (btRigidBody* b = Live(record_))
        b->setDamping(1.f - std::exp(-drag_), 1.f - std::exp(-angularDrag_));
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.f) : 0.f;
    if (btRigidBody* b = Live(record_))
        b->setDamping(1.f - std::exp(-drag_), 1.f - std::exp(-angularDrag_));
}

void Rigidbody::SetUseGravity(bool use) {
    // An unchanged value returns early, which spares the body a needless rebuild.
    if (use == useGravity_) return;
    useGravity_ = use;
    Rebuild(record_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Rebuild(record_);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Live(record_)) return FromBt(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    const Vec3 safe = Finite(v) ? v : Vec3(0);
    if (btRigidBody* b = Live(record_)) {
        // A live static or kinematic body ignores the request, and nothing is stored for later
        // either.
        if (b->isStaticOrKinematicObject()) return;
        b->setLinearVelocity(ToBt(safe));
        // A sleeping body would not move with its new velocity, so a non-zero one wakes it.
        // Setting zero leaves a sleeper asleep.
        if (safe != Vec3(0)) {
            b->activate(true);
            record_->keepAsleep = false;
        }
    } else {
        pendingVelocity_ = safe;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Live(record_)) return FromBt(b->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    const Vec3 safe = Finite(w) ? w : Vec3(0);
    if (btRigidBody* b = Live(record_)) {
        if (b->isStaticOrKinematicObject()) return;
        b->setAngularVelocity(ToBt(safe));
        if (safe != Vec3(0)) {
            b->activate(true);
            record_->keepAsleep = false;
        }
    } else {
        pendingAngularVelocity_ = safe;
    }
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    // Bullet wants the offset from the centre of mass in world axes, not a point in local space,
    // and returns linear velocity plus spin × offset.
    if (btRigidBody* b = Live(record_))
        return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    return pendingVelocity_;
}

Vec3 Rigidbody::centerOfMass() const {
    if (customCenterOfMass_) return centerOfMass_;
    if (record_ && !record_->dead && record_->body) {
        // The body frame is the object's position and rotation; the local space adds its scale.
        const Vec3 s = transform().lossyScale();
        // com is in unscaled body units, so dividing by the scale gives local space: 2 along an
        // axis scaled by 2 becomes 1. The floor of 1e-6 avoids dividing by zero on a flattened
        // axis.
        return record_->com / glm::max(glm::abs(s), Vec3(1e-6f));
    }
    return {0, 0, 0};
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    // A non-finite point becomes the local origin and still counts as a custom centre until
    // ResetCenterOfMass.
    centerOfMass_ = Finite(local) ? local : Vec3(0);
    customCenterOfMass_ = true;
    Rebuild(record_);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    Rebuild(record_);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Live(record_)) return FromBt(b->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass());
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = Live(record_)) {
        if (b->isStaticOrKinematicObject()) return;
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // The forced call is needed because Bullet's plain setActivationState does not leave
        // DISABLE_DEACTIVATION, the state WakeUp gives vehicles.
        b->forceActivationState(ISLAND_SLEEPING);
        // Only vehicles need this mark to stay asleep; WakeUp or a non-zero velocity clears it.
        record_->keepAsleep = record_->vehicle != nullptr;
    } else {
        pendingVelocity_ = pendingAngularVelocity_ = Vec3(0);
        pendingSleep_ = true;
    }
}

void Rigidbody::WakeUp() {
    // Cleared before the body check, so it also cancels a Sleep asked for before the body exists.
    pendingSleep_ = false;
    btRigidBody* b = Live(record_);
    if (!b || b->isStaticOrKinematicObject()) return;
    record_->keepAsleep = false;
    // Vehicles never fall asleep on their own: the wheels need every step.
    b->forceActivationState(record_->vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Forcing the state does not reset Bullet's idle timer; without this the body could doze off
    // again on time it had already gathered.
    b->setDeactivationTime(0);
}

bool Rigidbody::IsSleeping() const {
    if (btRigidBody* b = Live(record_)) return b->getActivationState() == ISLAND_SLEEPING;
    return pendingSleep_;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!Finite(force)) return;
    btRigidBody* b = Live(record_);
    const float m = mass_;
    if (!b) {
        // Not simulated yet: the push becomes the velocity it would have given over one step.
        const float dt = FixedStep();
        switch (mode) {
            case ForceMode::Force:
                // A force of 100 on 50 kg over a 0.02 s step adds 0.04 m/s. The two impulse-like
                // modes below leave out dt because they act at once.
                pendingVelocity_ += force / m * dt;
                break;
            case ForceMode::Acceleration:
                pendingVelocity_ += force * dt;
                break;
            case ForceMode::Impulse:
                pendingVelocity_ += force / m;
                break;
            case ForceMode::VelocityChange:
                pendingVelocity_ += force;
                break;
        }
        return;
    }
    if (b->isStaticOrKinematicObject()) return;
    b->activate(true);
    // Forces gather in Bullet until the next step integrates them, while impulses and velocity
    // changes show in the velocity immediately. Acceleration is multiplied by the mass that Bullet
    // later divides out.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(force));
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = Live(record_);
    // AddForce sorts these cases out: it stores the push when there is no body, drops a non-finite
    // force, and applies a good force with a bad point at the centre of mass.
    if (!b || !Finite(force) || !Finite(worldPoint)) {
        AddForce(force, mode);
        return;
    }
    if (b->isStaticOrKinematicObject()) return;
    b->activate(true);
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass makes the centre gain exactly the given velocity: 3 m/s on 2 kg is
            // an impulse of 6. The offset adds spin on top.
            b->applyImpulse(ToBt(force * mass_), rel);
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = Live(record_);
    // Unlike AddForce, a torque without a live body is dropped, not kept as pending spin.
    if (!b || !Finite(torque) || b->isStaticOrKinematicObject()) return;
    b->activate(true);
    const btMatrix3x3& invI = b->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia gives the world inertia tensor, which turns an angular
            // acceleration into the torque that produces it whatever the body's mass and shape.
            b->applyTorque(invI.inverse() * ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque));
            break;
    }
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* p = Physics()) p->impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (record_) record_->impl->RemoveBody(*this);
}

}  // namespace fw::platform
