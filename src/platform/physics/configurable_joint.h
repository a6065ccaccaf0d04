#pragma once
// A joint between the Rigidbody on its own object and a connected body (or the world when there
// is none). The trailer's kingpin and the sprung cab are both built from it.
//
// The joint's frame: its X axis is `axis`, its Y axis `secondaryAxis` (both in the own object's
// local space), Z completes them. Angular X turns about X (for a kingpin with the default axes,
// pitch), Y about Y (yaw), Z about Z (roll). Each degree of freedom is locked, limited or free;
// the angular drives pull the joint back towards the rest pose with spring and damper.
//
// The rest pose is captured when the body is connected: SetConnectedBody remembers how the two
// bodies are turned relative to each other at that moment (from their Transforms). Anchors are
// explicit: `anchor` in the own object's local space, `connectedAnchor` in the connected body's
// local space. SetConnectedBody(nullptr) pins the joint to the world where its anchor is now
// (connectedAnchor then is a world point). A joint never connected, or whose connected body was
// destroyed, does nothing.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw::platform {

class Rigidbody;
namespace physics_detail {
struct JointRecord;
struct Simulation;
}  // namespace physics_detail

enum class JointMotion { Locked, Limited, Free };

/// A spring towards the rest pose: torque = spring · angle − damper · angular speed (per radian).
struct JointDrive {
    float spring = 0;
    float damper = 0;
    /// 0 switches the drive off; any positive value lets it act (the drive itself is not clamped).
    float maximumForce = 3.402823e38f;
    friend bool operator==(const JointDrive&, const JointDrive&) = default;
};

class ConfigurableJoint : public ComponentOf<ConfigurableJoint> {
  public:
    ConfigurableJoint() = default;
    ConfigurableJoint(const ConfigurableJoint& other);
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    /// Connects (or, with null, pins to the world) and captures the rest pose now.
    void SetConnectedBody(Rigidbody* body);

    const Vec3& anchor() const { return anchor_; }
    void SetAnchor(const Vec3& local);
    const Vec3& connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vec3& local);
    const Vec3& axis() const { return axis_; }
    void SetAxis(const Vec3& localAxis);
    const Vec3& secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vec3& localAxis);

    /// Linear freedom along the joint axes (Locked for a ball joint).
    JointMotion xMotion() const { return linear_[0]; }
    JointMotion yMotion() const { return linear_[1]; }
    JointMotion zMotion() const { return linear_[2]; }
    void SetLinearMotion(JointMotion x, JointMotion y, JointMotion z);
    /// Half-range of the limited linear axes, metres.
    float linearLimit() const { return linearLimit_; }
    void SetLinearLimit(float metres);

    JointMotion angularXMotion() const { return angular_[0]; }
    JointMotion angularYMotion() const { return angular_[1]; }
    JointMotion angularZMotion() const { return angular_[2]; }
    void SetAngularMotion(JointMotion x, JointMotion y, JointMotion z);
    /// Limits in degrees: X from low to high, Y and Z symmetric (±limit).
    float lowAngularXLimit() const { return lowAngularX_; }
    float highAngularXLimit() const { return highAngularX_; }
    float angularYLimit() const { return angularY_; }
    float angularZLimit() const { return angularZ_; }
    void SetAngularXLimits(float lowDegrees, float highDegrees);
    void SetAngularYLimit(float degrees);
    void SetAngularZLimit(float degrees);

    const JointDrive& angularXDrive() const { return xDrive_; }
    void SetAngularXDrive(const JointDrive& drive);
    const JointDrive& angularYZDrive() const { return yzDrive_; }
    void SetAngularYZDrive(const JointDrive& drive);

    /// Whether the two joined bodies collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    /// World position of the own anchor and of the connected one: apart when the joint is strained.
    Vec3 WorldAnchor() const;
    Vec3 WorldConnectedAnchor() const;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    friend struct physics_detail::JointRecord;
    friend struct physics_detail::Simulation;
    void Changed();
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{0, 0, 0};
    Vec3 connectedAnchor_{0, 0, 0};
    Vec3 axis_{1, 0, 0};
    Vec3 secondaryAxis_{0, 1, 0};
    JointMotion linear_[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
    JointMotion angular_[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    float linearLimit_ = 0;
    float lowAngularX_ = 0, highAngularX_ = 0, angularY_ = 0, angularZ_ = 0;
    JointDrive xDrive_, yzDrive_;
    bool enableCollision_ = false;
    bool worldPinned_ = false;  // connected to the world on purpose
    /// The connected body's rotation relative to the own body at connection (own⁻¹ · connected).
    Quat restRelative_ = kIdentity;
    physics_detail::JointRecord* record_ = nullptr;  // runtime only, never copied
};

}  // namespace fw::platform
