#pragma once
// A rigid body: gives its object (and the colliders on it and below it) mass and motion.
//
// A dynamic body is moved by physics and writes its pose back to its Transform after every fixed
// step; moving the Transform in code teleports it (velocity kept). A kinematic body is not moved
// by physics: it follows its Transform and pushes dynamic bodies out of the way. Values set
// before the body joins the physics world are kept and applied when it does.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw::platform {

namespace physics_detail {
struct BodyRecord;
struct Simulation;
}  // namespace physics_detail

enum class ForceMode {
    Force,           ///< newtons, over the next step
    Acceleration,    ///< m/s², whatever the mass
    Impulse,         ///< N·s, at once
    VelocityChange,  ///< m/s, at once, whatever the mass
};

class Rigidbody : public ComponentOf<Rigidbody> {
  public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    /// Kilograms (> 0).
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear damping per second (0 = none), as a drag coefficient: v' = -drag · v.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    /// World-space velocity of the body's reference point (m/s).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// World-space angular velocity (rad/s).
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Velocity of a world point moving with the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    /// Centre of mass in the object's local space; by default the centre of the colliders' boxes.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    /// Stops simulating the body until something wakes it (a contact, a force, WakeUp; a vehicle
    /// only WakeUp, a velocity or its wheels being driven).
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct physics_detail::BodyRecord;
    friend struct physics_detail::Simulation;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_{0, 0, 0};
    // Until the body exists these hold what the game asked for.
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngularVelocity_{0, 0, 0};
    bool pendingSleep_ = false;
    physics_detail::BodyRecord* record_ = nullptr;  // runtime only, never copied
};

}  // namespace fw::platform
