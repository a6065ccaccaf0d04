#pragma once
// Inside the physics system: the records that tie components to the simulation library. Only the
// physics sources include this; the rest of the game sees physics.h.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/physics.h"

namespace fw::platform {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

namespace physics_detail {

/// Starts building the triangle tree of a static mesh collider's mesh ahead of its first use; the
/// collider keeps the result (null for a mesh that cannot have one).
std::shared_ptr<void> PrebuildMeshTree(const std::shared_ptr<const TriangleMesh>& mesh);

struct BodyRecord;
struct Simulation;

/// What a simulation object stands for; its user pointer.
struct ObjectInfo {
    BodyRecord* body = nullptr;               ///< set for a body's compound object
    struct ColliderRecord* single = nullptr;  ///< set for a static collider or a body's trigger
};

struct ColliderRecord {
    Simulation* impl = nullptr;
    Collider* collider = nullptr;
    std::uint64_t seq = 0;
    bool dead = false;
    bool shapeDirty = true;
    BodyRecord* body = nullptr;         ///< owning body; null while static
    const Transform* parent = nullptr;  ///< the parent when last homed
    int layer = 0;
    bool trigger = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner;    ///< the shape a scaled wrapper refers to
    std::shared_ptr<void> keepAlive;            ///< shared mesh data the shape points into
    std::unique_ptr<btCollisionObject> object;  ///< static collider or a body's trigger
    ObjectInfo info;
    int childIndex = -1;                   ///< in the body's compound
    const Transform* transform = nullptr;  ///< the collider's, alive as long as the record
    Mat4 lastMatrix{0.f};                  ///< the pose a static collider was put at
    Vec3 lastScale{1, 1, 1};
    float volume = 1.f;
    Vec3 localCentre{0, 0, 0};  ///< centre of the shape in the body frame at the last build
};

struct WheelRecord {
    Simulation* impl = nullptr;
    WheelCollider* wheel = nullptr;
    std::uint64_t seq = 0;
    bool dead = false;
    BodyRecord* body = nullptr;
    const Transform* parent = nullptr;
    int index = -1;  ///< in the body's vehicle
    float spin = 0;  ///< radians rolled, for the model
    /// The surface of the collider the last ray hit; the default after a miss.
    SurfaceMaterial surface;
};

struct JointRecord;

class VehicleRaycaster;

struct RayHit {
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    ColliderRecord* collider = nullptr;
    const btCollisionObject* object = nullptr;
};

/// The nearest hit along a segment, with the caller choosing what counts. Boxes and spheres are
/// hit analytically.
class RayCaster {
  public:
    explicit RayCaster(Simulation& i) : impl(i) {}
    virtual ~RayCaster() = default;
    virtual bool AcceptObject(const ObjectInfo& info) const = 0;
    virtual bool AcceptCollider(const ColliderRecord& c) const = 0;
    bool Cast(const btVector3& from, const btVector3& to, RayHit& hit) const;

  protected:
    Simulation& impl;
};

struct BodyRecord {
    Simulation* impl = nullptr;
    Rigidbody* rb = nullptr;
    std::uint64_t seq = 0;
    bool dead = false;
    bool dirty = true;
    int depth = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    std::vector<ColliderRecord*> children;  ///< solid colliders, by compound index
    std::vector<ColliderRecord*> triggers;
    std::vector<WheelRecord*> wheels;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    Vec3 com{0, 0, 0};  ///< centre of mass in the body frame (object position and rotation)
    Vec3 lastPosition{0, 0, 0};
    Quat lastRotation = kIdentity;
    btTransform lastGood;
    Vec3 preVelocity{0, 0, 0}, preAngular{0, 0, 0}, preCom{0, 0, 0};
    std::uint32_t layerMask = 0;  ///< layers of its colliders
    bool loggedExplosion = false;
    bool keepAsleep = false;  ///< a vehicle put to sleep stays so until woken or driven
};

struct JointRecord {
    Simulation* impl = nullptr;
    ConfigurableJoint* joint = nullptr;
    std::uint64_t seq = 0;
    bool dead = false;
    bool dirty = true;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    bool loggedNoBody = false;
};

/// The simulation world of the running scene and the records of every component in it.
struct Simulation {
    explicit Simulation(PhysicsSettings s);
    ~Simulation();

    // registration, from the components
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(ConfigurableJoint& j);
    void RemoveJoint(ConfigurableJoint& j);
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);
    void MarkBodyDirty(BodyRecord* b);
    void ShapeChanged(ColliderRecord& c);

    void Reset();           // drops the world and every record
    void Rescan(World& w);  // registers every live component of the scene
    void EnsureWorld();
    void Prepare();  // builds what changed
    void PushTransforms(float dt);
    void Step(float dt);
    bool LayersMeet(int a, int b) const {
        return (matrix[static_cast<std::size_t>(a & 31)] >> (b & 31)) & 1u;
    }
    bool MaskMeets(std::uint32_t mask, int layer) const;

    PhysicsSettings settings;
    std::array<std::uint32_t, 32> matrix;
    std::uint64_t nextSeq = 1;
    std::uint64_t steps = 0;
    bool structureDirty = false;
    /// PoseChangeCount() when the poses were last pushed by a query.
    std::uint64_t syncedPoses = ~std::uint64_t{0};

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<WheelRecord>> wheels;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::vector<ColliderRecord*> statics;  ///< live static colliders, the ones checked for moves

    using PairKey = std::pair<std::uint64_t,
                              std::uint64_t>;  ///< the two colliders' sequence numbers, lower first
    struct PairState {
        PairKey key;
        ColliderRecord* a = nullptr;  ///< the lower sequence
        ColliderRecord* b = nullptr;
        bool trigger = false;
    };
    struct Touch {
        PairKey key;
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool touching = false;
        float depth = 1e30f;
        Vec3 point{0, 0, 0};
        Vec3 normalTowardsA{0, 1, 0};
    };
    struct Event {
        int kind;  ///< 0 trigger enter, 1 stay, 2 exit, 3 collision enter
        ColliderRecord* a;
        ColliderRecord* b;
        Vec3 point, normal;
    };
    std::vector<PairState> pairs;  ///< sorted by key: what touched after the last step
    std::vector<Touch> touches;    ///< reused every step
    std::vector<PairState> nextPairs;
    std::vector<Event> events;

    // helpers
    BodyRecord* OwnerOf(const Component& c) const;
    void Home(ColliderRecord& c);
    void BuildShape(ColliderRecord& c);
    void BuildStatic(ColliderRecord& c);
    void RemoveObject(ColliderRecord& c);
    void BuildBody(BodyRecord& b);
    struct BodyParts;
    void GatherParts(BodyRecord& b, BodyParts& parts);
    btCollisionShape* BuildBodyShape(BodyRecord& b, const BodyParts& parts, float mass,
                                     btVector3& inertia);
    void MakeRigidBody(BodyRecord& b, const BodyParts& parts, btCollisionShape* shape, float mass,
                       const btVector3& inertia);
    void AddBodyTriggers(BodyRecord& b);
    void TearDownBody(BodyRecord& b);
    void BuildVehicle(BodyRecord& b);
    void BuildJoint(JointRecord& j);
    void DropJoint(JointRecord& j);
    void SyncWheelsBefore(BodyRecord& b, float dt);
    void SyncWheelsAfter(BodyRecord& b, float dt);
    void WriteBack();
    void GuardExplosions();
    void ProcessContacts();
    ColliderRecord* ColliderAt(const btCollisionObject* o, int index) const;
    void RefreshPairs(btCollisionObject* o);
    bool Joined(const BodyRecord* a, const BodyRecord* b) const;
};

}  // namespace physics_detail

}  // namespace fw::platform
