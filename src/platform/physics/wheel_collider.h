#pragma once
// A wheel: a suspension ray with a tyre, part of the Rigidbody above it (like a collider). The
// object's position is the suspension mount; the wheel centre hangs up to `suspensionDistance`
// below it along the body's down axis. The physics system turns every body that has wheels into a
// ray-cast vehicle; a controller (VehicleController, TrailerController, a traffic car) writes the
// motor torque, brake torque and steering angle before each fixed step.
//
// The SurfaceMaterial of the collider a tyre stands on scales its grip and rolling resistance and
// adds the resistance of rough ground, which grows with the wheel's speed.
//
// The rays see every non-trigger collider whose layer meets the body's layer, except the body
// itself and bodies joined to it (the cab, the trailer).

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/physics/surface_material.h"

namespace fw::platform {

namespace physics_detail {
struct WheelRecord;
struct Simulation;
}  // namespace physics_detail

class WheelCollider : public ComponentOf<WheelCollider> {
  public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);
    ~WheelCollider() override;

    // Tyre and suspension; read before every step.
    float radius = 0.52f;              ///< m
    float suspensionDistance = 0.30f;  ///< m of travel below the mount
    float spring = 400000.f;           ///< N/m
    float damper = 40000.f;            ///< N·s/m
    float grip = 1.1f;                 ///< tyre friction coefficient
    float rollingResistance = 0.006f;  ///< share of the wheel load that resists rolling
    /// How much of the tyres' side force tips the body (0 = none, 1 = all): lower keeps it upright.
    float rollInfluence = 0.15f;

    // Roles, read by the vehicle controllers (physics ignores them).
    bool steered = false;    ///< turned by the steering
    bool driven = false;     ///< driven by the engine
    bool handbrake = false;  ///< held by the handbrake

    /// The visual wheel placed at the wheel's pose after every step (optional).
    Ref<GameObject> model;

    // Commands, written every fixed step by the controller.
    float motorTorque = 0;  ///< N·m, positive drives forward
    float brakeTorque = 0;  ///< N·m, always against the rolling direction
    float steerAngle = 0;   ///< degrees, positive turns right

    // State after the last step.
    bool isGrounded() const { return grounded_; }
    /// Revolutions per minute, signed (positive rolling forward).
    float rpm() const { return rpm_; }
    /// 0 fully extended … 1 fully compressed.
    float compression() const { return compression_; }
    /// Load on the tyre, N.
    float suspensionForce() const { return suspensionForce_; }
    /// Where the tyre touches the ground (world), valid while grounded.
    const Vec3& contactPoint() const { return contactPoint_; }
    /// The surface of the collider under the tyre; the default one while not grounded. Its grip
    /// and resistance act on the tyre from the next step.
    const SurfaceMaterial& surface() const { return surface_; }
    /// The wheel's centre and rotation (spin and steering included), world space.
    void GetWorldPose(Vec3& position, Quat& rotation) const;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    friend struct physics_detail::WheelRecord;
    friend struct physics_detail::Simulation;
    bool grounded_ = false;
    float rpm_ = 0;
    float compression_ = 0;
    float suspensionForce_ = 0;
    Vec3 contactPoint_{0, 0, 0};
    SurfaceMaterial surface_;
    Vec3 posePosition_{0, 0, 0};
    Quat poseRotation_ = kIdentity;
    bool hasPose_ = false;
    physics_detail::WheelRecord* record_ = nullptr;  // runtime only, never copied
};

}  // namespace fw::platform
