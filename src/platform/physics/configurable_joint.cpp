/*
 * Holds the settings of a joint and tells the simulation when they change; the constraint itself
 * is built by the Simulation in Prepare. A setter stores its value, with non-finite numbers
 * replaced, and calls Changed, which flags the joint's record so that the next Prepare rebuilds
 * the constraint. The two drive setters differ: with a live constraint they write into it
 * directly. OnEnable registers the joint and so gives it a record, OnDisable takes the record
 * away, and while there is none the setters just store.
 */
#include "platform/physics/configurable_joint.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace fw::platform {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float Degrees(float d) {
    return std::isfinite(d) ? d : 0.f;
}
// Infinity is kept for maximumForce, which only has to be positive, but not for spring or damper,
// which go into the solver as numbers. NaN and negative values become 0, so a spring of -5
// switches the spring part off.
JointDrive Sane(const JointDrive& d) {
    JointDrive s = d;
    if (!std::isfinite(s.spring) || s.spring < 0) s.spring = 0;
    if (!std::isfinite(s.damper) || s.damper < 0) s.damper = 0;
    if (std::isnan(s.maximumForce) || s.maximumForce < 0) s.maximumForce = 0;
    return s;
}
}  // namespace

// record_ is left at its null default: a record belongs to one joint, and the copy gets its own
// when it is enabled.
ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& other)
    : ComponentOf(other),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      connectedAnchor_(other.connectedAnchor_),
      axis_(other.axis_),
      secondaryAxis_(other.secondaryAxis_),
      linearLimit_(other.linearLimit_),
      lowAngularX_(other.lowAngularX_),
      highAngularX_(other.highAngularX_),
      angularY_(other.angularY_),
      angularZ_(other.angularZ_),
      xDrive_(other.xDrive_),
      yzDrive_(other.yzDrive_),
      enableCollision_(other.enableCollision_),
      worldPinned_(other.worldPinned_),
      restRelative_(other.restRelative_) {
    for (int i = 0; i < 3; ++i) {
        linear_[i] = other.linear_[i];
        angular_[i] = other.angular_[i];
    }
}

ConfigurableJoint::~ConfigurableJoint() {
    // The Simulation owns the record, so it is marked dead here rather than freed; Prepare removes
    // its constraint and erases it. After RemoveJoint record_ is null and nothing is left to do.
    if (record_) {
        record_->dead = true;
        record_->joint = nullptr;
    }
}

void ConfigurableJoint::Changed() {
    if (!record_) return;
    record_->dirty = true;
    record_->impl->structureDirty = true;
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // Own inverse times connected: with the own body at yaw 90° and the other at 120°, the rest
    // turn is yaw 30°. BuildJoint uses it to make the two joint frames coincide in that pose.
    restRelative_ =
        body ? glm::normalize(glm::inverse(transform().rotation()) * body->transform().rotation())
             : kIdentity;
    worldPinned_ = body == nullptr;
    // The pin is taken from anchor_ as it is now, so SetAnchor has to come before this call; a
    // later one does not move the pin.
    if (!body) connectedAnchor_ = WorldAnchor();
    Changed();
}

void ConfigurableJoint::SetAnchor(const Vec3& local) {
    anchor_ = Finite(local) ? local : Vec3(0);
    Changed();
}

void ConfigurableJoint::SetConnectedAnchor(const Vec3& local) {
    connectedAnchor_ = Finite(local) ? local : Vec3(0);
    Changed();
}

void ConfigurableJoint::SetAxis(const Vec3& localAxis) {
    axis_ = Finite(localAxis) ? localAxis : Vec3(1, 0, 0);
    Changed();
}

void ConfigurableJoint::SetSecondaryAxis(const Vec3& localAxis) {
    secondaryAxis_ = Finite(localAxis) ? localAxis : Vec3(0, 1, 0);
    Changed();
}

void ConfigurableJoint::SetLinearMotion(JointMotion x, JointMotion y, JointMotion z) {
    linear_[0] = x;
    linear_[1] = y;
    linear_[2] = z;
    Changed();
}

void ConfigurableJoint::SetLinearLimit(float metres) {
    linearLimit_ = std::isfinite(metres) ? std::abs(metres) : 0.f;
    Changed();
}

void ConfigurableJoint::SetAngularMotion(JointMotion x, JointMotion y, JointMotion z) {
    angular_[0] = x;
    angular_[1] = y;
    angular_[2] = z;
    Changed();
}

void ConfigurableJoint::SetAngularXLimits(float lowDegrees, float highDegrees) {
    lowAngularX_ = Degrees(lowDegrees);
    highAngularX_ = Degrees(highDegrees);
    Changed();
}

void ConfigurableJoint::SetAngularYLimit(float degrees) {
    angularY_ = std::abs(Degrees(degrees));
    Changed();
}

void ConfigurableJoint::SetAngularZLimit(float degrees) {
    angularZ_ = std::abs(Degrees(degrees));
    Changed();
}

void ConfigurableJoint::SetAngularXDrive(const JointDrive& drive) {
    const JointDrive d = Sane(drive);
    if (d == xDrive_) return;
    xDrive_ = d;
    // The drive is part of the constraint: update it in place, so the joint keeps its state.
    if (record_ && record_->constraint) {
        // Index 3 is the first angular axis of the constraint; 0 to 2 are the linear ones. The
        // test must match the one in BuildJoint, or a rebuild would change the drive.
        const bool on = d.maximumForce > 0 && (d.spring > 0 || d.damper > 0);
        record_->constraint->enableSpring(3, on);
        record_->constraint->setStiffness(3, d.spring);
        record_->constraint->setDamping(3, d.damper);
        return;
    }
    Changed();
}

void ConfigurableJoint::SetAngularYZDrive(const JointDrive& drive) {
    const JointDrive d = Sane(drive);
    if (d == yzDrive_) return;
    yzDrive_ = d;
    if (record_ && record_->constraint) {
        const bool on = d.maximumForce > 0 && (d.spring > 0 || d.damper > 0);
        for (int i : {4, 5}) {
            record_->constraint->enableSpring(i, on);
            record_->constraint->setStiffness(i, d.spring);
            record_->constraint->setDamping(i, d.damper);
        }
        return;
    }
    Changed();
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

Vec3 ConfigurableJoint::WorldAnchor() const {
    return transform().TransformPoint(anchor_);
}

Vec3 ConfigurableJoint::WorldConnectedAnchor() const {
    if (Rigidbody* b = connectedBody_.get()) return b->transform().TransformPoint(connectedAnchor_);
    return connectedAnchor_;
}

void ConfigurableJoint::OnEnable() {
    if (PhysicsSystem* p = Physics()) p->impl_->AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
    if (record_) record_->impl->RemoveJoint(*this);
}

void ConfigurableJoint::RemapReferences(const CloneMap& map) {
    connectedBody_ = map.Remap(connectedBody_);
}

}  // namespace fw::platform
