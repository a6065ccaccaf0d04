#pragma once
// The physics facility (platform/physics): bodies, colliders, joints, wheels and queries on the
// core's objects; Bullet stays inside this folder.
//
// The physics of the running scene: rigid bodies, colliders, joints and wheels simulated at the
// engine's fixed step, with trigger and collision events and queries.
//
// InstallPhysics(engine) adds the system. It owns one simulation world per scene (made afresh when
// a scene loads, so that every run of a scene starts from the same state) and steps it once per
// engine fixed step with exactly that step's length; a fixed step of 0 means no steps, so the
// world stands still. Before each step Transforms moved by the game are pushed in (kinematic
// bodies and static colliders follow them, dynamic bodies are teleported); after it, dynamic
// bodies write their pose back.
//
// Events, after each step, in a stable order:
//  - OnTriggerEnter / OnTriggerStay (every step while overlapping) / OnTriggerExit (Collider&
//    other), once per collider pair, when at least one side has a Rigidbody;
//  - OnCollisionEnter(const Collision&) when two solid colliders start touching and at least one
//    side is a dynamic body.
// Each goes to every enabled component of the collider's object and, if different, of its body's
// object. Destroying, disabling or hiding a collider sends no exit; showing it again inside a
// volume enters again. A trigger on a moving body meets static colliders too (a sensor box on a
// car touches the road every step): give such sensors a layer the matrix keeps from the ground.
//
// Colliders re-home (become part of a body, or static) when a Rigidbody comes or goes above them
// and when their own object is re-parented; moving a whole subtree with colliders under a body
// is not noticed until one of those happens.
//
// Same inputs give bit-identical results. A body flung faster than 1000 m/s or to a non-finite
// state is stopped (and put back where it last was finite) and reported once in the log.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace fw::platform {

/// A contact as one side sees it; the pointers are valid during the callback only.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    GameObject* gameObject = nullptr;  ///< the other collider's object
    Rigidbody* rigidbody = nullptr;    ///< the other body (null when static)
    int layer = 0;                     ///< the other collider's layer
    /// Velocity of the other side minus this side's at the contact point, just before impact.
    Vec3 relativeVelocity{0, 0, 0};
    float relativeSpeed = 0;  ///< |relativeVelocity|
    Vec3 point{0, 0, 0};      ///< world contact point
    Vec3 normal{0, 1, 0};  ///< world contact normal, pointing from the other side towards this one
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    /// The engine's fixed step once the system is installed: 60 Hz, so joints stay stiff and a
    /// headless run takes exactly one step per 1/60 s frame.
    float fixedTimeStep = 1.f / 60.f;
};

namespace physics_detail {
struct Simulation;
}

class PhysicsSystem final : public EngineSystem {
  public:
    explicit PhysicsSystem(PhysicsSettings settings = {});
    ~PhysicsSystem() override;

    Vec3 gravity() const;
    void SetGravity(const Vec3& gravity);

    /// The layer matrix: whether colliders on layers a and b meet (all do by default).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    /// Colliders whose shape overlaps the sphere, in a stable order. Triggers are included unless
    /// `includeTriggers` is false; `layerMask` selects layers by bit.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         std::uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = true);
    /// The nearest collider along the ray within `maxDistance`; triggers are skipped unless asked.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = kAllLayers, bool includeTriggers = false);

    /// Pushes Transform changes and new or changed components into the world now (the step and
    /// the queries do this themselves).
    void SyncTransforms();

    /// Counts of what is simulated, for tests and statistics.
    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;
    /// Fixed steps simulated in the current scene.
    std::uint64_t StepCount() const;

    // EngineSystem
    int Order() const override { return -100; }
    void FixedStep(Engine& engine, float dt) override;
    void SceneUnloading(Engine& engine) override;
    void SceneLoaded(Engine& engine) override;

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class ConfigurableJoint;
    friend class WheelCollider;
    std::unique_ptr<physics_detail::Simulation> impl_;
};

/// Adds the physics system to `engine` and sets the engine's fixed step to the settings' one.
PhysicsSystem& InstallPhysics(Engine& engine, PhysicsSettings settings = {});
/// The physics system of the running engine; null when there is no engine or none was installed.
PhysicsSystem* Physics();

}  // namespace fw::platform
