/*
 * Runs the game's rigid bodies, colliders, wheels and joints on the Bullet library. Components
 * register records, which Prepare turns into Bullet objects; structureDirty says that Prepare has
 * work. Step then copies moved Transforms in, drives the wheels, advances Bullet, writes the poses
 * back and delivers contact callbacks, in that order. Queries go through SyncTransforms, which
 * does the same preparing and copying without a step. A removed component leaves a dead record
 * behind, which stays until Prepare has taken apart the bodies, joints and pairs that used it.
 */
#include "platform/physics/physics.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_internal.h"

namespace fw::platform {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::JointRecord;
using physics_detail::ObjectInfo;
using physics_detail::Simulation;
using physics_detail::WheelRecord;

namespace {

constexpr float kExplosionSpeed = 1000.f;  // m/s (and rad/s): nothing in the game moves like that
// The world's log-once slot for contact callbacks.
constexpr auto kOtherCallback = Callback::Contact;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

Vec3 AbsScale(const Transform& t) {
    // A mirrored object has a negative scale, while shapes need positive sizes: scale (-2, 1, 1)
    // gives (2, 1, 1).
    return glm::abs(t.lossyScale());
}

int Depth(const Transform& t) {
    // A root object has depth 0, its child 1. Bodies are built and written back in this order, so
    // a parent's pose is settled before its child's.
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Colliders on different layers inside one body: the body-level filter lets the pair through when
// any of its layers meet, and this keeps apart the children whose own layers do not.
bool ChildShapesMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* r0 = static_cast<const ColliderRecord*>(s0->getUserPointer());
    const auto* r1 = static_cast<const ColliderRecord*>(s1->getUserPointer());
    // A shape without a record is not a collider of the game, such as the probe sphere of
    // OverlapSphere; it may meet everything.
    if (!r0 || !r1) return true;
    if (r0->dead || r1->dead) return false;
    return r0->impl->LayersMeet(r0->layer, r1->layer);
}

// Finds the moving body behind a Bullet object: the body itself, the owner of a trigger, or null
// for a static collider.
BodyRecord* BodyOf(const ObjectInfo* info) {
    if (!info) return nullptr;
    return info->body ? info->body : (info->single ? info->single->body : nullptr);
}

bool InfoDead(const ObjectInfo* info) {
    if (info->body) return info->body->dead;
    return !info->single || info->single->dead;
}

// For a body this is the union over its solid parts and its own object, so a match here is only a
// first sieve; ChildShapesMeet and AcceptCollider then look at the single collider.
std::uint32_t InfoLayers(const ObjectInfo* info) {
    if (info->body) return info->body->layerMask;
    return LayerBit(info->single->layer);
}

// True if one layer of a may meet one layer of b. With a holding layers 0 and 2 and b layer 3,
// rows 0 and 2 of the matrix are tested for bit 3, and one hit is enough.
bool MasksMeet(const Simulation& impl, std::uint32_t a, std::uint32_t b) {
    for (int l = 0; l < 32; ++l)
        if ((a >> l) & 1u)
            if (impl.matrix[static_cast<std::size_t>(l)] & b) return true;
    return false;
}

// Decides which pairs Bullet follows at all. While it is installed the library asks it instead of
// comparing filter groups, so the groups given to addCollisionObject do not matter for pairs.
class Filter final : public btOverlapFilterCallback {
  public:
    explicit Filter(Simulation& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
        const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
        if (!i0 || !i1 || InfoDead(i0) || InfoDead(i1)) return false;
        BodyRecord* b0 = BodyOf(i0);
        BodyRecord* b1 = BodyOf(i1);
        if ((b0 && b0->dead) || (b1 && b1->dead)) return false;
        if (!b0 && !b1) return false;  // two static colliders never meet
        if (b0 == b1) return false;    // a body's own trigger
        // A body with no solid collider is only mass: its triggers are objects of their own.
        if ((i0->body && i0->body->children.empty()) || (i1->body && i1->body->children.empty()))
            return false;
        // A trigger needs no dynamic partner: the trigger of a kinematic body still reports a
        // static collider it enters. Solid pairs need at least one dynamic body.
        const bool trigger =
            (i0->single && i0->single->trigger) || (i1->single && i1->single->trigger);
        const bool dynamic = (b0 && !b0->rb->isKinematic()) || (b1 && !b1->rb->isKinematic());
        if (!trigger && !dynamic) return false;  // solid kinematic against static: nothing happens
        return MasksMeet(impl_, InfoLayers(i0), InfoLayers(i1));
    }

  private:
    Simulation& impl_;
};

// Velocity of a point fixed to the body, taken from before the step, since the solver has already
// changed the current one when contacts are read. Turning at (0, 2, 0) rad/s, a point 1 m along X
// from the centre adds (0, 0, -2) m/s.
Vec3 PointVelocity(const BodyRecord* b, const Vec3& p) {
    if (!b || b->dead) return {0, 0, 0};
    return b->preVelocity + glm::cross(b->preAngular, p - b->preCom);
}

// A shared triangle mesh turned into a bounding-volume tree once, for every collider using it.
// The tree builder's thread builds it ahead; whoever asks first builds it, the other waits.
struct MeshShapeData {
    std::shared_ptr<const TriangleMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    btBvhTriangleMeshShape* Shape() {
        std::call_once(built, [this] {
            shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true, true);
        });
        return shape.get();
    }

  private:
    std::once_flag built;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

std::shared_ptr<MeshShapeData> SharedMeshShape(const std::shared_ptr<const TriangleMesh>& mesh) {
    // Weak entries: the tree lives as long as a collider or a prebuild handle holds it. The
    // builder thread does not touch this map, it only calls Shape on what it was given.
    static std::map<const TriangleMesh*, std::weak_ptr<MeshShapeData>> cache;
    auto it = cache.find(mesh.get());
    // The address alone is no proof, as a freed mesh may leave its address to a new one; the entry
    // has to be alive and hold this very mesh.
    if (it != cache.end())
        if (auto live = it->second.lock(); live && live->mesh == mesh) return live;
    auto data = std::make_shared<MeshShapeData>();
    data->mesh = mesh;
    // The array reads the mesh in place: 32-bit indices, three floats per vertex.
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->indices.size() / 3),
        reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
        static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(mesh->vertices.size()),
        const_cast<btScalar*>(&mesh->vertices[0].x), static_cast<int>(sizeof(Vec3)));
    // Entries whose tree is gone are swept when a new one is added, so the map does not grow with
    // every mesh ever loaded.
    for (auto i = cache.begin(); i != cache.end();)
        i = i->second.expired() ? cache.erase(i) : std::next(i);
    cache[mesh.get()] = data;
    return data;
}

// The library reads vertices through these indices without checking them, so a mesh has to pass
// here before a tree is made. With 4 vertices, index 4 fails.
bool IndicesInRange(const TriangleMesh& mesh) {
    for (std::uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) return false;
    return true;
}

// Builds the trees of new mesh colliders on a thread of its own, in the order they were made: the
// world's ground and roads are ready by the first frame, and a map piece shown while driving
// costs no tree building. The trees only read their meshes, which never change. A tree nobody
// wants any more by its turn (its map piece was hidden again) is not built.
class TreeBuilder {
  public:
    static TreeBuilder& Get() {
        static TreeBuilder builder;
        return builder;
    }
    void Add(const std::shared_ptr<MeshShapeData>& tree) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(tree);
            // Started on the first Add, under the lock, so there is one thread at most.
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }
    ~TreeBuilder() {
        {
            std::lock_guard lock(mutex_);
            // The flag is set under the lock so that Run cannot miss it between testing its
            // condition and falling asleep. Trees still queued are left; a collider that needs one
            // builds it itself through Shape.
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

  private:
    void Run() {
        for (;;) {
            std::shared_ptr<MeshShapeData> tree;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                tree = queue_.front().lock();
                queue_.pop_front();
            }
            // Built outside the lock, so Add does not wait for a long build. The local pointer
            // keeps the tree alive meanwhile, even if its last user drops it.
            if (tree) tree->Shape();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<MeshShapeData>> queue_;
    std::thread thread_;
    bool stop_ = false;
};

}  // namespace

namespace physics_detail {

// The caller has to keep the returned handle: the queue and the cache hold weak references, so
// without it the tree may be gone before its turn. BuildShape later finds the same tree in the
// cache.
std::shared_ptr<void> PrebuildMeshTree(const std::shared_ptr<const TriangleMesh>& mesh) {
    if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty() || !IndicesInRange(*mesh))
        return nullptr;  // BuildShape says what is wrong with it
    auto tree = SharedMeshShape(mesh);
    TreeBuilder::Get().Add(tree);
    return tree;
}

// Finds the nearest accepted collider along the ray. The broadphase offers objects by their
// bounds, Test tries the shapes of each, and Record shortens the ray at every hit.
bool RayCaster::Cast(const btVector3& from, const btVector3& to, RayHit& hit) const {
    struct Callback final : btBroadphaseRayCallback {
        Callback(const RayCaster& c, const btVector3& a, const btVector3& b, RayHit& h)
            : caster(c), from(a), to(b), hit(h) {
            const btVector3 d = b - a;
            const btScalar length = d.length();
            const btVector3 dir = d / length;
            for (int i = 0; i < 3; ++i) {
                // The broadphase tests boxes by multiplying with the inverse direction, so a zero
                // component needs a huge number in place of a division by zero.
                m_rayDirectionInverse[i] =
                    dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0.0;
            }
            m_lambda_max = length;
            full = length;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
            if (!info || InfoDead(info) || !caster.AcceptObject(*info)) return true;
            const btTransform& ot = o->getWorldTransform();
            if (info->body) {
                const btCollisionShape* shape = o->getCollisionShape();
                // A body without solid parts carries a plain sphere, not a compound; rays pass
                // through it.
                if (!shape->isCompound()) return true;
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                // Child i of the compound is children[i], as BuildBodyShape adds them in that
                // order. This is how a hit finds its collider.
                const auto& children = info->body->children;
                for (int i = 0; i < compound->getNumChildShapes() &&
                                static_cast<std::size_t>(i) < children.size();
                     ++i) {
                    ColliderRecord* c = children[static_cast<std::size_t>(i)];
                    if (c && !c->dead && caster.AcceptCollider(*c))
                        Test(o, compound->getChildShape(i), ot * compound->getChildTransform(i), c);
                }
            } else if (info->single && caster.AcceptCollider(*info->single)) {
                Test(o, o->getCollisionShape(), ot, info->single);
            }
            return true;
        }
        void Record(btScalar f, const btVector3& normal, ColliderRecord* c,
                    const btCollisionObject* o) {
            hit.fraction = f;
            hit.point = from.lerp(to, f);
            hit.normal = normal.normalized();
            hit.collider = c;
            hit.object = o;
            // The broadphase skips bounds beyond this length: a hit at 0.25 on a 20 m ray leaves 5
            // m to search.
            m_lambda_max = f * full;
        }
        // Boxes and spheres analytically: the iterative convex cast loses precision on the big
        // boxes that floors and walls are made of.
        void Test(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t,
                  ColliderRecord* c) {
            // The ray goes into the shape's own frame as start a and full displacement d, so a
            // parameter of 0 to 1 there is the same fraction as on the world ray.
            const btVector3 a = t.invXform(from);
            const btVector3 d = t.getBasis().transpose() * (to - from);
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                const btVector3 h =
                    static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                btScalar tmin = 0, tmax = 1;
                int axis = -1;
                btScalar sign = 1;
                for (int i = 0; i < 3; ++i) {
                    // The ray runs along this pair of faces: it can only hit if it starts between
                    // them, and dividing by d would blow up.
                    if (std::abs(d[i]) < 1e-12f) {
                        if (a[i] < -h[i] || a[i] > h[i]) return;
                        continue;
                    }
                    // Where the ray crosses the two planes of this axis. With half size 1, start
                    // -3 and displacement 4, t0 is 0.5 and t1 is 1: it enters at -1, and the
                    // normal's sign is -1, against the ray.
                    btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
                    btScalar s = -1;
                    // A ray travelling in the negative direction meets the positive plane first,
                    // so the two swap and the normal points to the positive side.
                    if (t0 > t1) {
                        std::swap(t0, t1);
                        s = 1;
                    }
                    if (t0 > tmin) {
                        tmin = t0;
                        axis = i;
                        sign = s;
                    }
                    tmax = std::min(tmax, t1);
                    // The ray leaves one pair of planes before it enters another, so it misses the
                    // box.
                    if (tmin > tmax) return;
                }
                if (axis < 0 || tmin >= hit.fraction) return;  // starts inside: no surface crossed
                btVector3 n(0, 0, 0);
                n[axis] = sign;
                Record(tmin, t.getBasis() * n, c, o);
                return;
            }
            if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
                // Solves |a + f d| = r for f. With r 1, start (-3, 0, 0) and d (4, 0, 0): A is 16,
                // B -24, C 8 and disc 64, so f = (24 - 8) / 32 = 0.5, the point at x = -1.
                const btScalar A = d.dot(d), B = 2 * a.dot(d), C = a.dot(a) - r * r;
                const btScalar disc = B * B - 4 * A * C;
                // No real root is a miss; a negative C means the ray starts inside, which is not a
                // hit, as with boxes.
                if (disc < 0 || C < 0) return;
                const btScalar f = (-B - std::sqrt(disc)) / (2 * A);
                if (f < 0 || f >= hit.fraction) return;
                Record(f, t.getBasis() * (a + d * f), c, o);
                return;
            }
            // Capsules, hulls and meshes go to the library, which starts from the best fraction so
            // far and so reports only something nearer.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_closestHitFraction = hit.fraction;
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(o), shape, t, cb);
            if (cb.hasHit() && cb.m_closestHitFraction < hit.fraction)
                Record(cb.m_closestHitFraction, cb.m_hitNormalWorld, c, o);
        }
        const RayCaster& caster;
        btVector3 from, to;
        RayHit& hit;
        btScalar full = 1;
    } cb(*this, from, to, hit);
    if ((to - from).length2() < 1e-12f) return false;
    impl.broadphase->rayTest(from, to, cb);
    return hit.collider != nullptr;
}

// Casts the suspension rays of one vehicle. It uses the layer of the vehicle's own object, not of
// the wheels.
class VehicleRaycaster final : public btVehicleRaycaster, public RayCaster {
  public:
    VehicleRaycaster(Simulation& i, BodyRecord& body) : RayCaster(i), body_(body) {}

    bool AcceptObject(const ObjectInfo& info) const override {
        if (info.single && info.single->trigger) return false;
        const BodyRecord* other = BodyOf(&info);
        // A wheel must not stand on its own body, nor on one joined to it, such as a trailer that
        // overlaps the rear of its tractor.
        if (other == &body_ || impl.Joined(&body_, other)) return false;
        return MasksMeet(impl, LayerBit(body_.rb->gameObject().layer()), InfoLayers(&info));
    }
    bool AcceptCollider(const ColliderRecord& c) const override {
        return !c.trigger && impl.LayersMeet(body_.rb->gameObject().layer(), c.layer);
    }

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        RayHit hit;
        const bool found = Cast(from, to, hit);
        const Collider* ground = found && hit.collider ? hit.collider->collider : nullptr;
        // Noted on a miss too, with default values, so a wheel that leaves the ground does not
        // keep the old surface.
        NoteSurface(from, ground ? ground->surface() : SurfaceMaterial{});
        // Null tells the library that the wheel hangs in the air; any other pointer counts as
        // ground.
        if (!found) return nullptr;
        result.m_hitPointInWorld = hit.point;
        result.m_hitNormalInWorld = hit.normal;
        result.m_distFraction = hit.fraction;
        return const_cast<btCollisionObject*>(hit.object);
    }

  private:
    // The library casts from each wheel's mount in turn without saying which wheel it is: the
    // wheel whose mount the ray starts at is the one standing on what it hits.
    void NoteSurface(const btVector3& from, const SurfaceMaterial& surface) {
        if (!body_.vehicle) return;
        WheelRecord* nearest = nullptr;
        btScalar best = 0;
        for (WheelRecord* w : body_.wheels) {
            // A wheel that is dead or not yet added to the vehicle has no valid wheel info to
            // read.
            if (w->dead || w->index < 0 || w->index >= body_.vehicle->getNumWheels()) continue;
            const btVector3& mount =
                body_.vehicle->getWheelInfo(w->index).m_raycastInfo.m_hardPointWS;
            const btScalar d = (mount - from).length2();
            if (!nearest || d < best) {
                nearest = w;
                best = d;
            }
        }
        if (nearest) nearest->surface = surface;
    }

    BodyRecord& body_;
};

}  // namespace physics_detail

// --- the implementation ---

Simulation::Simulation(PhysicsSettings s) : settings(s) {
    // Every bit set: all 32 layers meet each other until IgnoreLayerCollision clears some.
    matrix.fill(0xffffffffu);
}

Simulation::~Simulation() {
    Reset();
}

bool Simulation::MaskMeets(std::uint32_t mask, int layer) const {
    return (mask & LayerBit(layer)) != 0;
}

// Creates the Bullet world on first use. The world keeps bare pointers to the parts made before
// it, so they are members that outlive it, and Reset destroys the world ahead of them.
void Simulation::EnsureWorld() {
    if (world) return;
    // A scene touches a few dozen pairs at a time; the library's default pools (4096 of each,
    // about 4 MB) would sit unused, and past the pool it allocates as needed.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    auto tree = std::make_unique<btDbvtBroadphase>();
    // Moving bodies are refitted more than once a frame (the step, then the queries between
    // steps); their new pairs are looked for once, when the step collides, not at every refit.
    tree->m_deferedcollide = true;
    broadphase = std::move(tree);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(ToBt(settings.gravity));
    // Static colliders stand still unless the game moves them, and then we update them ourselves.
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = 20;
    filter = std::make_unique<Filter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // These hooks are global to the library and carry no context, so ChildShapesMeet finds its
    // simulation through the collider records.
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
}

// Takes the scene out of Bullet and lets go of the components; settings, the layer matrix and
// nextSeq stay.
void Simulation::Reset() {
    if (world) {
        // Constraints go first, as removing one touches both of its bodies, then the bodies and
        // the loose objects.
        for (auto& j : joints)
            if (j->constraint) world->removeConstraint(j->constraint.get());
        for (auto& b : bodies)
            if (b->body) world->removeRigidBody(b->body.get());
        for (auto& c : colliders)
            if (c->object) world->removeCollisionObject(c->object.get());
    }
    // Components may outlive their records, so their back pointers are cleared; one with a null
    // record_ can be registered again.
    for (auto& c : colliders)
        if (!c->dead && c->collider) c->collider->record_ = nullptr;
    for (auto& b : bodies)
        if (!b->dead && b->rb) b->rb->record_ = nullptr;
    for (auto& w : wheels)
        if (!w->dead && w->wheel) w->wheel->record_ = nullptr;
    for (auto& j : joints)
        if (!j->dead && j->joint) j->joint->record_ = nullptr;
    // Users go before what they use: constraints before bodies, the world before the colliders'
    // objects and shapes, and the filter, solver, broadphase, dispatcher and configuration after
    // the world that points to them.
    joints.clear();
    bodies.clear();
    wheels.clear();
    pairs.clear();
    statics.clear();
    world.reset();
    colliders.clear();
    filter.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
    steps = 0;
    structureDirty = false;
}

// Registers what is active and enabled in the scene. The Add functions skip a component that
// already has a record, so a second scan adds nothing.
void Simulation::Rescan(World& scene) {
    scene.VisitActive([this](GameObject& o) {
        for (const auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                AddBody(*rb);
            else if (auto* col = dynamic_cast<Collider*>(c.get()))
                AddCollider(*col);
            else if (auto* w = dynamic_cast<WheelCollider*>(c.get()))
                AddWheel(*w);
            else if (auto* j = dynamic_cast<ConfigurableJoint*>(c.get()))
                AddJoint(*j);
        }
        return true;
    });
}

// --- registration ---

void Simulation::AddCollider(Collider& c) {
    // Registration makes a record but no Bullet object: Prepare builds it, so many additions
    // between two steps cost one pass.
    if (c.record_) return;
    auto r = std::make_unique<ColliderRecord>();
    r->impl = this;
    r->collider = &c;
    r->transform = &c.transform();
    // The running number gives pairs, events and query results an order that follows registration
    // instead of memory addresses.
    r->seq = nextSeq++;
    r->layer = c.gameObject().layer();
    r->trigger = c.isTrigger();
    r->parent = nullptr;  // homed in Prepare
    r->info.single = r.get();
    c.record_ = r.get();
    colliders.push_back(std::move(r));
    structureDirty = true;
}

void Simulation::RemoveCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    assert(r->collider == &c && r->impl == this);
    c.record_ = nullptr;
    // The record stays in the list, since the body's part and trigger lists and the contact pairs
    // may still point to it; Prepare erases it after those are rebuilt.
    r->dead = true;
    r->collider = nullptr;
    if (r->body) MarkBodyDirty(r->body);
    structureDirty = true;
}

void Simulation::AddBody(Rigidbody& rb) {
    if (rb.record_) return;
    auto r = std::make_unique<BodyRecord>();
    r->impl = this;
    r->rb = &rb;
    r->seq = nextSeq++;
    r->info.body = r.get();
    rb.record_ = r.get();
    bodies.push_back(std::move(r));
    // Colliders and wheels in its subtree may now belong to it.
    for (auto& c : colliders)
        if (!c->dead && c->collider->transform().IsChildOf(rb.transform())) c->parent = nullptr;
    // A null parent makes Prepare look up the owner again, which may now be this body instead of
    // one further up.
    for (auto& w : wheels)
        if (!w->dead && w->wheel->transform().IsChildOf(rb.transform())) w->parent = nullptr;
    structureDirty = true;
}

void Simulation::RemoveBody(Rigidbody& rb) {
    BodyRecord* r = rb.record_;
    if (!r) return;
    assert(r->rb == &rb && r->impl == this);
    rb.record_ = nullptr;
    // Keep what it was doing, in case the body comes back (enabled again).
    if (r->body) {
        // The component carries the velocities, as this record will not survive; BuildBody applies
        // them to the next one.
        rb.pendingVelocity_ = FromBt(r->body->getLinearVelocity());
        rb.pendingAngularVelocity_ = FromBt(r->body->getAngularVelocity());
    }
    r->dead = true;
    // Its colliders keep pointing at the dead record until Prepare clears them; the null parent
    // makes them look for another owner or become static.
    for (auto& c : colliders)
        if (c->body == r) c->parent = nullptr;
    for (auto& w : wheels)
        if (w->body == r) w->parent = nullptr;
    structureDirty = true;
}

void Simulation::AddJoint(ConfigurableJoint& j) {
    if (j.record_) return;
    auto r = std::make_unique<JointRecord>();
    r->impl = this;
    r->joint = &j;
    r->seq = nextSeq++;
    j.record_ = r.get();
    joints.push_back(std::move(r));
    structureDirty = true;
}

void Simulation::RemoveJoint(ConfigurableJoint& j) {
    JointRecord* r = j.record_;
    if (!r) return;
    assert(r->joint == &j && r->impl == this);
    j.record_ = nullptr;
    r->dead = true;
    r->joint = nullptr;
    structureDirty = true;
}

void Simulation::AddWheel(WheelCollider& w) {
    if (w.record_) return;
    auto r = std::make_unique<WheelRecord>();
    r->impl = this;
    r->wheel = &w;
    r->seq = nextSeq++;
    w.record_ = r.get();
    wheels.push_back(std::move(r));
    structureDirty = true;
}

void Simulation::RemoveWheel(WheelCollider& w) {
    WheelRecord* r = w.record_;
    if (!r) return;
    assert(r->wheel == &w && r->impl == this);
    w.record_ = nullptr;
    r->dead = true;
    r->wheel = nullptr;
    if (r->body) MarkBodyDirty(r->body);
    structureDirty = true;
}

// Both flags are needed: dirty picks the body to rebuild, and without structureDirty Prepare
// returns before looking.
void Simulation::MarkBodyDirty(BodyRecord* b) {
    if (!b) return;
    b->dirty = true;
    structureDirty = true;
}

// A collider in a body changes the body's compound, mass shares and inertia, so the whole body is
// rebuilt; a free one is rebuilt alone.
void Simulation::ShapeChanged(ColliderRecord& c) {
    c.shapeDirty = true;
    if (c.body)
        MarkBodyDirty(c.body);
    else
        c.parent = nullptr;  // rebuilt as a static collider when homed again
    structureDirty = true;
}

// --- building ---

BodyRecord* Simulation::OwnerOf(const Component& c) const {
    // Walks up from the component's own object, so the nearest registered body wins. A disabled
    // body has no record and is passed over, and the collider goes to the next one up or becomes
    // static.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->record_ && !rb->record_->dead) return rb->record_;
        }
    }
    return nullptr;
}

void Simulation::BuildShape(ColliderRecord& c) {
    // The shape goes before keepAlive, since a scaled mesh shape points into the tree that
    // keepAlive holds.
    c.shape.reset();
    c.inner.reset();
    c.keepAlive.reset();
    const Collider& col = *c.collider;
    const Vec3 s = AbsScale(col.transform());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&col)) {
        // Half sizes are at least 1 mm, so a flat box still has thickness: size (2, 1, 0) at scale
        // 1 gives (1, 0.5, 0.001).
        const Vec3 half = glm::max(glm::abs(box->size()) * s * 0.5f, Vec3(1e-3f));
        c.shape = std::make_unique<btBoxShape>(ToBt(half));
        c.volume = 8.f * half.x * half.y * half.z;
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&col)) {
        // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 2, 1)
        // gives 1.
        const float r = std::max(std::abs(sphere->radius()) * std::max({s.x, s.y, s.z}), 1e-3f);
        c.shape = std::make_unique<btSphereShape>(r);
        c.volume = 4.f / 3.f * kPi * r * r * r;
    } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&col)) {
        const int axis = Clamp(cap->direction(), 0, 2);
        const float across = axis == 0   ? std::max(s.y, s.z)
                             : axis == 1 ? std::max(s.x, s.z)
                                         : std::max(s.x, s.y);
        const float r = std::max(std::abs(cap->radius()) * across, 1e-3f);
        // The library wants the length between the two cap centres, not the full height: height 2
        // and radius 0.5 give 1. Height 0.8 would give -0.2 and is held at 0, which leaves a
        // sphere.
        const float h = std::max(std::abs(cap->height()) * s[axis] - 2.f * r, 0.f);
        if (axis == 0)
            c.shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (axis == 1)
            c.shape = std::make_unique<btCapsuleShape>(r, h);
        else
            c.shape = std::make_unique<btCapsuleShapeZ>(r, h);
        c.volume = kPi * r * r * (h + 4.f / 3.f * r);
    } else if (const auto* mc = dynamic_cast<const MeshCollider*>(&col)) {
        const auto& mesh = mc->mesh();
        if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty()) {
            LogWarning("physics: mesh collider on '{}' has no triangles; it is ignored",
                       col.gameObject().Path());
        } else if (mc->convex() || c.body) {
            // The triangle tree is meant for geometry that stands still, so a mesh built as part
            // of a body becomes the hull of its points even when it is not marked convex.
            auto hull = std::make_unique<btConvexHullShape>();
            // The bounds are left alone for each point and computed once after the loop.
            for (const Vec3& v : mesh->vertices) hull->addPoint(ToBt(v * s), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            btVector3 lo, hi;
            hull->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 d = hi - lo;
            // The volume of the bounding box, which is at least that of the hull; it only weighs
            // this part against the others of its body.
            c.volume = std::max(d.x() * d.y() * d.z(), 1e-6f);
            c.shape = std::move(hull);
        } else {
            if (!IndicesInRange(*mesh)) {
                LogWarning(
                    "physics: mesh collider on '{}' has an index out of range; it is ignored",
                    col.gameObject().Path());
                c.shapeDirty = false;
                return;
            }
            auto data = SharedMeshShape(mesh);
            // The wrapper adds this collider's scale to the shared tree, so one tree serves copies
            // of different size. Shape may have to wait here if the builder thread is busy with
            // this very tree.
            c.shape = std::make_unique<btScaledBvhTriangleMeshShape>(data->Shape(), ToBt(s));
            c.keepAlive = data;
            c.volume = 1.f;
        }
    }
    // ChildShapesMeet gets only shapes, so the way back to the record hangs on the shape.
    if (c.shape) c.shape->setUserPointer(&c);
    c.shapeDirty = false;
}

void Simulation::RemoveObject(ColliderRecord& c) {
    if (c.object && world) world->removeCollisionObject(c.object.get());
    c.object.reset();
}

namespace {
// The scale is already in the shape, so the pose takes only rotation and position; TransformPoint
// applies the scale to the centre offset.
btTransform ColliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    const Quat q = t.rotation();
    const Vec3 p = t.TransformPoint(c.center());
    return btTransform(ToBt(q), ToBt(p));
}
}  // namespace

void Simulation::BuildStatic(ColliderRecord& c) {
    RemoveObject(c);
    if (c.shapeDirty || !c.shape) BuildShape(c);
    // Without a shape there is no object either, and the collider stays out of statics.
    if (!c.shape) return;
    const Collider& col = *c.collider;
    c.trigger = col.isTrigger();
    c.layer = col.gameObject().layer();
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(ColliderWorldPose(col));
    c.object->setFriction(col.friction());
    c.object->setRestitution(col.bounciness());
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (col.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // The info has to be in place before the object is added: the filter turns down an object that
    // has none.
    c.info = ObjectInfo{nullptr, &c};
    c.object->setUserPointer(&c.info);
    world->addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter);
    c.object->setActivationState(ISLAND_SLEEPING);
    // PushTransforms compares against these to see whether the collider was moved, and whether its
    // scale asks for a new shape.
    c.lastMatrix = col.transform().localToWorldMatrix();
    c.lastScale = AbsScale(col.transform());
}

void Simulation::Home(ColliderRecord& c) {
    BodyRecord* owner = OwnerOf(*c.collider);
    c.parent = c.collider->transform().parent();
    // Nothing to do if the owner is the same and, for a static collider, its object is present and
    // current. A collider at the top of the hierarchy has no parent and comes through here on
    // every working Prepare, so this return saves rebuilding it.
    if (owner == c.body && (c.body || (c.object && !c.shapeDirty))) return;
    // Both the old and the new body have to be rebuilt, as mass shares, centre and inertia depend
    // on the parts.
    if (c.body) MarkBodyDirty(c.body);
    c.body = owner;
    if (owner) {
        RemoveObject(c);
        MarkBodyDirty(owner);
    } else {
        BuildStatic(c);
    }
}

bool Simulation::Joined(const BodyRecord* a, const BodyRecord* b) const {
    // Null stands for the world or a static collider, which counts as not joined.
    if (!a || !b) return false;
    for (const auto& j : joints)
        if (!j->dead && j->constraint && ((j->a == a && j->b == b) || (j->a == b && j->b == a)))
            return true;
    return false;
}

void Simulation::TearDownBody(BodyRecord& b) {
    // Undone in order of dependence: the vehicle uses the raycaster and the body, constraints
    // refer to the body, and the body uses the compound. DropJoint leaves the joints dirty, so
    // Prepare builds them again once the new body exists.
    b.vehicle.reset();
    b.raycaster.reset();
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) DropJoint(*j);
    for (ColliderRecord* t : b.triggers) RemoveObject(*t);
    b.triggers.clear();
    b.children.clear();
    if (b.body) world->removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.empty.reset();
}

/// Where a body's solid parts sit in its frame, and their volumes, while it is built.
struct Simulation::BodyParts {
    Vec3 position{0, 0, 0};  ///< the body's object, in the world
    Quat rotation = kIdentity;
    std::vector<std::pair<Vec3, Quat>> poses;  ///< of b.children, in the body frame
    float totalVolume = 0;
    Vec3 weighted{0, 0, 0};  ///< the parts' centres times their volumes
};

void Simulation::BuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    // The body is made anew with each change, so its motion is saved before TearDownBody; without
    // that a moving body that loses a collider would stop. The pending values serve a component
    // that has no Bullet body yet.
    Vec3 v = rb.pendingVelocity_, w = rb.pendingAngularVelocity_;
    if (b.body) {
        v = FromBt(b.body->getLinearVelocity());
        w = FromBt(b.body->getAngularVelocity());
    }
    TearDownBody(b);

    const Transform& t = rb.transform();
    BodyParts parts;
    parts.position = t.position();
    parts.rotation = t.rotation();
    b.depth = Depth(t);
    GatherParts(b, parts);
    // The custom centre is given in local space with scale, while com is in world units along the
    // body's axes. Otherwise it is the volume-weighted mean: volume 1 at x = 0 and volume 3 at x =
    // 4 give 12 / 4 = 3.
    if (rb.customCenterOfMass_)
        b.com =
            glm::inverse(parts.rotation) * (t.TransformPoint(rb.centerOfMass_) - parts.position);
    else
        b.com = parts.totalVolume > 0 ? parts.weighted / parts.totalVolume : Vec3(0, 0, 0);

    const float mass = std::isfinite(rb.mass()) && rb.mass() > 0 ? rb.mass() : 1.f;
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = BuildBodyShape(b, parts, mass, inertia);
    MakeRigidBody(b, parts, shape, mass, inertia);
    // A kinematic body is moved through its Transform, so the saved velocity is not given to it.
    if (!rb.isKinematic()) {
        b.body->setLinearVelocity(ToBt(v));
        b.body->setAngularVelocity(ToBt(w));
    }
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.lastGood = b.body->getWorldTransform();
    // Read from the matrix as PushTransforms reads it: the comparison there is exact, and another
    // route to the position could differ in the last bit and look like a move.
    const Mat4& m = t.localToWorldMatrix();
    std::memcpy(&b.lastPosition, &m[3], sizeof(Vec3));
    b.lastRotation = t.rotation();
    rb.pendingVelocity_ = Vec3(0);
    rb.pendingAngularVelocity_ = Vec3(0);

    AddBodyTriggers(b);
    if (!rb.isKinematic()) BuildVehicle(b);
    if (rb.pendingSleep_) {
        b.body->forceActivationState(ISLAND_SLEEPING);
        rb.pendingSleep_ = false;
    }
    // BuildJoint clears dirty even when it gives up, so joints that waited for this body have to
    // be marked for another try.
    for (auto& j : joints)
        if (!j->dead && !j->constraint) j->dirty = true;
    b.dirty = false;
}

// Sorts the body's colliders into solid parts and triggers, building shapes that changed.
void Simulation::GatherParts(BodyRecord& b, BodyParts& parts) {
    Rigidbody& rb = *b.rb;
    const Quat invR = glm::inverse(parts.rotation);
    std::vector<ColliderRecord*> members;
    for (auto& c : colliders)
        if (!c->dead && c->body == &b) members.push_back(c.get());
    // Triggers add nothing to this mask: they are objects of their own with their own layer.
    b.layerMask = LayerBit(rb.gameObject().layer());
    for (ColliderRecord* c : members) {
        c->layer = c->collider->gameObject().layer();
        c->trigger = c->collider->isTrigger();
        if (c->shapeDirty || !c->shape) BuildShape(*c);
        if (!c->shape) continue;
        if (c->trigger) {
            b.triggers.push_back(c);
            continue;
        }
        const Transform& ct = c->collider->transform();
        // The offset from the body's origin in world units, turned into the body's axes. The scale
        // is already in it, so nothing scales it again.
        const Vec3 local = invR * (ct.TransformPoint(c->collider->center()) - parts.position);
        b.children.push_back(c);
        parts.poses.emplace_back(local, glm::normalize(invR * ct.rotation()));
        c->localCentre = local;
        parts.totalVolume += c->volume;
        parts.weighted += local * c->volume;
        b.layerMask |= LayerBit(c->layer);
    }
}

// The body's collision shape (a compound of its parts about the centre of mass, or a small
// sphere for a body with none) and its inertia.
btCollisionShape* Simulation::BuildBodyShape(BodyRecord& b, const BodyParts& parts, float mass,
                                             btVector3& inertia) {
    if (b.children.empty()) {
        b.empty = std::make_unique<btSphereShape>(0.05f);
        // The 2/5 m r² of a solid sphere with r = 0.5, although the shape's radius is 0.05: a body
        // of 10 kg gets 1 about each axis.
        const float i = 0.4f * mass * 0.25f;
        inertia = btVector3(i, i, i);
        return b.empty.get();
    }
    // With more than four parts the compound keeps a tree of its own over them instead of testing
    // each in turn.
    b.compound = std::make_unique<btCompoundShape>(b.children.size() > 4);
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderRecord* c = b.children[i];
        const auto& [local, rot] = parts.poses[i];
        c->childIndex = static_cast<int>(i);
        // The library puts a body's origin at its centre of mass, so every part is shifted by com.
        b.compound->addChildShape(btTransform(ToBt(rot), ToBt(local - b.com)), c->shape.get());
        // Each part gets mass by volume; its inertia about the centre of mass by the parallel
        // axes.
        const float m =
            mass * (parts.totalVolume > 0 ? c->volume / parts.totalVolume
                                          : 1.f / static_cast<float>(b.children.size()));
        btVector3 li;
        c->shape->calculateLocalInertia(m, li);
        const glm::mat3 rm = glm::mat3_cast(rot);
        // Turns the part's own inertia from its axes to the body's; the diagonal alone is used
        // below.
        const glm::mat3 Ib =
            rm * glm::mat3(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z()) * glm::transpose(rm);
        const Vec3 d = local - b.com;
        const float dd = glm::dot(d, d);
        // A part of 2 kg at d = (3, 0, 0) has dd = 9: its offset adds nothing about X and 18 about
        // Y and Z.
        inertia += btVector3(Ib[0][0] + m * (dd - d.x * d.x), Ib[1][1] + m * (dd - d.y * d.y),
                             Ib[2][2] + m * (dd - d.z * d.z));
    }
    return b.compound.get();
}

// The simulated body, with the component's material, damping, gravity and kind, added to the
// world at the component's pose.
void Simulation::MakeRigidBody(BodyRecord& b, const BodyParts& parts, btCollisionShape* shape,
                               float mass, const btVector3& inertia) {
    const Rigidbody& rb = *b.rb;
    const bool kinematic = rb.isKinematic();
    // The library takes a mass of zero as a body that no force moves.
    btRigidBody::btRigidBodyConstructionInfo ci(kinematic ? 0.f : mass, nullptr, shape,
                                                kinematic ? btVector3(0, 0, 0) : inertia);
    // A body has one friction and one bounciness, so those of its first solid collider stand for
    // the whole.
    if (!b.children.empty()) {
        ci.m_friction = b.children.front()->collider->friction();
        ci.m_restitution = b.children.front()->collider->bounciness();
    }
    // The library multiplies velocity by (1 - damping) to the power dt. With damping 1 -
    // exp(-drag) that is exp(-drag dt): drag 1 gives 0.632, and after one second 0.368 of the
    // speed is left.
    ci.m_linearDamping = Clamp(1.f - std::exp(-std::max(rb.drag(), 0.f)), 0.f, 1.f);
    ci.m_angularDamping = Clamp(1.f - std::exp(-std::max(rb.angularDrag(), 0.f)), 0.f, 1.f);
    ci.m_linearSleepingThreshold = 0.15f;
    ci.m_angularSleepingThreshold = 0.15f;
    // The start pose is that of the centre of mass, not of the object; WriteBack takes the offset
    // off again.
    ci.m_startWorldTransform =
        btTransform(ToBt(parts.rotation), ToBt(parts.position + parts.rotation * b.com));
    b.body = std::make_unique<btRigidBody>(ci);
    b.info = ObjectInfo{&b, nullptr};
    b.body->setUserPointer(&b.info);
    // The small sphere of a body without solid parts must not push anything.
    if (b.children.empty())
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    // addRigidBody gives a body the world's gravity unless this flag is set, so the flag comes
    // first.
    if (!rb.useGravity()) b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world->addRigidBody(b.body.get());
    if (!rb.useGravity()) b.body->setGravity(btVector3(0, 0, 0));
}

// A body's triggers are objects of their own that follow it without touching anything.
void Simulation::AddBodyTriggers(BodyRecord& b) {
    for (ColliderRecord* c : b.triggers) {
        c->object = std::make_unique<btCollisionObject>();
        c->object->setCollisionShape(c->shape.get());
        c->object->setWorldTransform(ColliderWorldPose(*c->collider));
        c->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // The info names the collider, not the body; BodyOf still finds the owner through it, so
        // the filter keeps a trigger from meeting its own body.
        c->info = ObjectInfo{nullptr, c};
        c->object->setUserPointer(&c->info);
        world->addCollisionObject(c->object.get(), btBroadphaseProxy::KinematicFilter,
                                  btBroadphaseProxy::AllFilter);
        // The library skips a pair whose two objects are both asleep; an awake trigger goes on
        // reporting what rests inside it.
        c->object->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void Simulation::BuildVehicle(BodyRecord& b) {
    b.wheels.clear();
    for (auto& w : wheels)
        if (!w->dead && w->body == &b) b.wheels.push_back(w.get());
    // A body without wheels gets no vehicle, and the wheel functions return at once for it.
    if (b.wheels.empty()) return;
    b.raycaster = std::make_unique<physics_detail::VehicleRaycaster>(*this, b);
    btRaycastVehicle::btVehicleTuning tuning;
    b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
    // X is right, Y up and Z forward. The vehicle is not added to the world as an action: Step
    // updates it by hand.
    b.vehicle->setCoordinateSystem(0, 1, 2);
    const Transform& t = b.rb->transform();
    const Quat invR = glm::inverse(t.rotation());
    for (std::size_t i = 0; i < b.wheels.size(); ++i) {
        WheelRecord* w = b.wheels[i];
        const WheelCollider& wc = *w->wheel;
        // Mounts are measured from the centre of mass, as that is the origin of the Bullet body.
        const Vec3 mount = invR * (wc.transform().position() - t.position()) - b.com;
        tuning.m_maxSuspensionForce = 1e9f;
        // The library counts suspension travel in centimetres: 0.3 m becomes 30. The floor of 1 cm
        // keeps the rest length above zero.
        tuning.m_maxSuspensionTravelCm = std::max(wc.suspensionDistance, 0.01f) * 100.f;
        btWheelInfo& info = b.vehicle->addWheel(
            ToBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
            std::max(wc.suspensionDistance, 0.01f), std::max(wc.radius, 0.05f), tuning, wc.steered);
        // The library leaves these to its first update; reading them earlier must give the same
        // answer on every run.
        info.m_wheelsSuspensionForce = 0;
        info.m_skidInfo = 1;
        info.m_clippedInvContactDotSuspension = 1;
        info.m_suspensionRelativeVelocity = 0;
        info.m_raycastInfo.m_contactNormalWS = btVector3(0, 1, 0);
        info.m_raycastInfo.m_contactPointWS = btVector3(0, 0, 0);
        info.m_raycastInfo.m_suspensionLength = info.m_suspensionRestLength1;
        info.m_raycastInfo.m_hardPointWS = btVector3(0, 0, 0);
        info.m_raycastInfo.m_wheelDirectionWS = btVector3(0, -1, 0);
        info.m_raycastInfo.m_wheelAxleWS = btVector3(-1, 0, 0);
        info.m_raycastInfo.m_isInContact = false;
        info.m_raycastInfo.m_groundObject = nullptr;
        // The wheel's number in the vehicle, by which the sync functions and NoteSurface find its
        // info.
        w->index = static_cast<int>(i);
    }
    b.body->forceActivationState(DISABLE_DEACTIVATION);
}

void Simulation::DropJoint(JointRecord& j) {
    // The world has to let go of the constraint before it is freed. The joint is left dirty, so a
    // live one is built again in the same Prepare.
    if (j.constraint && world) world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
    j.dirty = true;
}

void Simulation::BuildJoint(JointRecord& j) {
    DropJoint(j);
    // Cleared before the early returns: a joint that cannot be built now waits until Changed or
    // BuildBody marks it again.
    j.dirty = false;
    ConfigurableJoint& cj = *j.joint;
    Rigidbody* own = cj.gameObject().GetComponent<Rigidbody>();
    BodyRecord* a = own ? own->record_ : nullptr;
    if (!a || a->dead || !a->body) {
        if (!own && !j.loggedNoBody)
            LogWarning("physics: joint on '{}' has no rigid body on its object; it does nothing",
                       cj.gameObject().Path());
        j.loggedNoBody = true;
        return;
    }
    Rigidbody* connected = cj.connectedBody();
    BodyRecord* b = connected ? connected->record_ : nullptr;
    if (connected && (!b || b->dead || !b->body)) return;  // joins once the other body exists
    if (!connected && !cj.worldPinned_) return;            // never connected: idle
    if (b == a) return;

    const Transform& ta = a->rb->transform();
    // The joint frame: X along `axis`, Y along the secondary axis made square to it.
    Vec3 x = cj.axis();
    if (glm::dot(x, x) < 1e-12f) x = Vec3(1, 0, 0);
    x = glm::normalize(x);
    // Removes from the secondary axis what points along x: with x (1, 0, 0), (1, 1, 0) becomes (0,
    // 1, 0).
    Vec3 y = cj.secondaryAxis() - x * glm::dot(cj.secondaryAxis(), x);
    // A secondary axis parallel to x leaves nothing, so Y is used in its place, or Z when x itself
    // is close to Y.
    if (glm::dot(y, y) < 1e-12f)
        y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) - x * x.y : Vec3(0, 0, 1) - x * x.z;
    y = glm::normalize(y);
    const Vec3 z = glm::cross(x, y);
    const Quat basis = glm::quat_cast(glm::mat3(x, y, z));
    // The anchor is scaled but not rotated, since the frame is in the body's own axes, and then
    // measured from the centre of mass.
    const Vec3 anchorA = cj.anchor() * AbsScale(ta) - a->com;
    const btTransform frameA(ToBt(basis), ToBt(anchorA));
    btTransform frameB;
    btRigidBody* bodyB = nullptr;
    if (b) {
        const Vec3 anchorB = cj.connectedAnchor() * AbsScale(b->rb->transform()) - b->com;
        // Undoing the rest turn makes both frames coincide in the rest pose: connected = own ·
        // rest, so connected · rest⁻¹ · basis equals own · basis. Angle zero is then the rest pose
        // for limits and drives.
        frameB = btTransform(ToBt(glm::normalize(glm::inverse(cj.restRelative_) * basis)),
                             ToBt(anchorB));
        bodyB = b->body.get();
    } else {
        frameB =
            btTransform(ToBt(glm::normalize(ta.rotation() * basis)), ToBt(cj.connectedAnchor()));
        // The library's shared immovable body sits at the world origin, so a world point serves as
        // its anchor as it is.
        bodyB = &btTypedConstraint::getFixedBody();
    }

    // Euler decomposition: the most tightly held angular axis goes in the middle, where the
    // decomposition only covers ±90°.
    auto range = [&](int i) {
        const JointMotion m = cj.angular_[i];
        if (m == JointMotion::Locked) return 0.f;
        if (m == JointMotion::Free) return 1e9f;
        return i == 0 ? cj.highAngularX_ - cj.lowAngularX_
                      : 2.f * (i == 1 ? cj.angularY_ : cj.angularZ_);
    };
    // The narrowest range goes in the middle. X from -20 to 15 spans 35, Y of ±90 spans 180 and Z
    // of ±5 spans 10, so Z is chosen and the order is RO_XZY. A tie keeps Y.
    int middle = 1;
    for (int i : {0, 2})
        if (range(i) < range(middle)) middle = i;
    const RotateOrder order = middle == 0 ? RO_YXZ : middle == 1 ? RO_XYZ : RO_XZY;

    j.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *bodyB, frameA, frameB, order);
    auto& c = *j.constraint;
    btVector3 linLo(0, 0, 0), linHi(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        const JointMotion m = cj.linear_[i];
        // In the library equal limits lock an axis and a lower limit above the upper one frees it,
        // hence 1 and -1.
        linLo[i] = m == JointMotion::Locked ? 0.f : m == JointMotion::Free ? 1.f : -cj.linearLimit_;
        linHi[i] = m == JointMotion::Locked ? 0.f : m == JointMotion::Free ? -1.f : cj.linearLimit_;
    }
    c.setLinearLowerLimit(linLo);
    c.setLinearUpperLimit(linHi);
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        const JointMotion m = cj.angular_[i];
        if (m == JointMotion::Free) {
            lo[i] = 1.f;
            hi[i] = -1.f;
        } else if (m == JointMotion::Limited) {
            const float l = i == 0 ? cj.lowAngularX_ : -(i == 1 ? cj.angularY_ : cj.angularZ_);
            const float h = i == 0 ? cj.highAngularX_ : (i == 1 ? cj.angularY_ : cj.angularZ_);
            // Swapped limits are put in order: low 30 and high -10 become -10 to 30, as reversed
            // ones would free the axis.
            lo[i] = glm::radians(std::min(l, h));
            hi[i] = glm::radians(std::max(l, h));
            // The middle angle is held within 1.5 rad, about 86°, just short of the 90° where the
            // decomposition breaks down.
            if (i == middle) {
                lo[i] = std::max(lo[i], -1.5f);
                hi[i] = std::min(hi[i], 1.5f);
            }
        }
    }
    c.setAngularLowerLimit(lo);
    c.setAngularUpperLimit(hi);
    for (int i = 0; i < 3; ++i) {
        const JointDrive& d = i == 0 ? cj.xDrive_ : cj.yzDrive_;
        const bool on = d.maximumForce > 0 && (d.spring > 0 || d.damper > 0);
        // Angular axes follow the three linear ones, so i = 0 is index 3. X has a drive of its
        // own, Y and Z share one.
        c.enableSpring(3 + i, on);
        if (on) {
            c.setStiffness(3 + i, std::max(d.spring, 0.f));
            c.setDamping(3 + i, std::max(d.damper, 0.f));
            c.setEquilibriumPoint(3 + i, 0.f);
        }
    }
    // The second argument asks whether to switch off collision between the two bodies, hence the
    // negation.
    world->addConstraint(j.constraint.get(), !cj.enableCollision());
    j.a = a;
    j.b = b;
    // A sleeping body would not feel the new joint until something else woke it.
    a->body->activate(true);
    if (b) b->body->activate(true);
}

// Brings Bullet in line with the records in a fixed order: drop dead bodies, give colliders and
// wheels their owners, rebuild dirty bodies, erase dead records, then build joints, which need the
// finished bodies at both ends.
void Simulation::Prepare() {
    EnsureWorld();
    if (!structureDirty) return;

    // Dead bodies go first and let go of their colliders and wheels, so that Home below does not
    // see an owner that is gone.
    for (auto& b : bodies)
        if (b->dead) {
            TearDownBody(*b);
            for (auto& c : colliders)
                if (c->body == b.get()) {
                    c->body = nullptr;
                    c->parent = nullptr;
                }
            for (auto& w : wheels)
                if (w->body == b.get()) {
                    w->body = nullptr;
                    w->parent = nullptr;
                }
        }
    for (auto& c : colliders) {
        if (c->dead) {
            RemoveObject(*c);
            if (c->body) c->body->dirty = true;
            continue;
        }
        // A null parent means the collider was not homed yet, has to be homed again or sits at the
        // top of the hierarchy; a changed one means it was moved and may have another owner.
        if (c->collider->transform().parent() != c->parent || !c->parent)
            Home(*c);
        else if (!c->body && (c->shapeDirty || !c->object))
            BuildStatic(*c);
    }
    for (auto& w : wheels) {
        if (w->dead) {
            if (w->body) w->body->dirty = true;
            continue;
        }
        if (w->wheel->transform().parent() != w->parent || !w->parent) {
            BodyRecord* owner = OwnerOf(*w->wheel);
            w->parent = w->wheel->transform().parent();
            if (owner != w->body) {
                // The flag is set directly, as this pass already runs; the dirty bodies are
                // collected further down.
                if (w->body) w->body->dirty = true;
                if (owner) owner->dirty = true;
                w->body = owner;
            }
        }
    }
    // Done before bodies are rebuilt, while the bodies a dead constraint refers to still exist.
    for (auto& j : joints)
        if (j->dead) DropJoint(*j);

    std::vector<BodyRecord*> order;
    for (auto& b : bodies)
        if (!b->dead && b->dirty) order.push_back(b.get());
    // Parents first: a child body's pose is read relative to its parent's.
    std::stable_sort(order.begin(), order.end(), [](const BodyRecord* x, const BodyRecord* y) {
        return Depth(x->rb->transform()) < Depth(y->rb->transform());
    });
    for (BodyRecord* b : order) BuildBody(*b);

    // Free what is gone, now that nothing refers to it.
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [](const PairState& p) { return p.a->dead || p.b->dead; }),
                pairs.end());
    // Pairs went first because they point to collider records. A pair erased there sends no exit
    // event.
    colliders.erase(
        std::remove_if(colliders.begin(), colliders.end(), [](const auto& c) { return c->dead; }),
        colliders.end());
    wheels.erase(
        std::remove_if(wheels.begin(), wheels.end(), [](const auto& w) { return w->dead; }),
        wheels.end());
    joints.erase(
        std::remove_if(joints.begin(), joints.end(), [](const auto& j) { return j->dead; }),
        joints.end());
    bodies.erase(
        std::remove_if(bodies.begin(), bodies.end(), [](const auto& b) { return b->dead; }),
        bodies.end());
    // WriteBack goes through this list, and a child's world pose must be set after its parent has
    // moved, or the parent would carry it along.
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const auto& x, const auto& y) { return x->depth < y->depth; });

    for (auto& j : joints)
        if (j->dirty) BuildJoint(*j);
    statics.clear();
    for (auto& c : colliders)
        if (!c->dead && !c->body && c->object) statics.push_back(c.get());
    // Cleared last: MarkBodyDirty sets it again while this pass runs.
    structureDirty = false;
}

void Simulation::RefreshPairs(btCollisionObject* o) {
    // An object outside the broadphase has no handle and no pairs.
    if (o && o->getBroadphaseHandle())
        world->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher.get());
}

// Carries poses and layers the game has changed into Bullet. It does not move things between
// owners: a new parent just sets structureDirty, and the caller runs Prepare and this again.
void Simulation::PushTransforms(float dt) {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.body) continue;
        const Transform& t = b.rb->transform();
        const Mat4& m = t.localToWorldMatrix();
        Vec3 P;
        std::memcpy(&P, &m[3], sizeof(Vec3));
        const Quat R = t.rotation();
        // WriteBack stores the pose it wrote, so a difference here comes from outside the
        // simulation. Without that, each step of a moving body would count as a teleport and keep
        // it awake.
        if (P != b.lastPosition || R != b.lastRotation) {
            const btTransform target(ToBt(R), ToBt(P + R * b.com));
            const bool kinematic = b.body->isKinematicObject();
            // With dt 0.02 the bound below is 1 m, that is 50 m/s. A query passes dt 0, which
            // counts as a teleport.
            const float jump = glm::length(P - b.lastPosition);
            b.body->setWorldTransform(target);
            // A kinematic body that glides pushes what it meets; one that jumps is teleported.
            if (!kinematic || dt <= 0 || jump > 50.f * dt)
                b.body->setInterpolationWorldTransform(target);
            if (!kinematic) b.body->activate(true);
            world->updateSingleAabb(b.body.get());
            b.lastPosition = P;
            b.lastRotation = R;
            b.lastGood = target;
        }
        bool layersChanged = false;
        for (ColliderRecord* c : b.children)
            if (!c->dead && c->collider->gameObject().layer() != c->layer) {
                c->layer = c->collider->gameObject().layer();
                layersChanged = true;
            }
        if (layersChanged || LayerBit(b.rb->gameObject().layer()) !=
                                 (b.layerMask & LayerBit(b.rb->gameObject().layer()))) {
            b.layerMask = LayerBit(b.rb->gameObject().layer());
            for (ColliderRecord* c : b.children)
                if (!c->dead) b.layerMask |= LayerBit(c->layer);
            RefreshPairs(b.body.get());
        }
        for (ColliderRecord* c : b.children)
            if (!c->dead && c->transform->parent() != c->parent) structureDirty = true;
        for (WheelRecord* w : b.wheels)
            if (!w->dead && w->wheel->transform().parent() != w->parent) structureDirty = true;
        for (ColliderRecord* c : b.triggers) {
            if (c->dead || !c->object) continue;
            if (c->transform->parent() != c->parent) structureDirty = true;
            // A trigger that has not moved keeps its place in the broadphase: refitting it costs
            // a tree walk.
            const Mat4& m = c->transform->localToWorldMatrix();
            if (std::memcmp(&m, &c->lastMatrix, sizeof(Mat4)) != 0) {
                c->lastMatrix = m;
                c->object->setWorldTransform(ColliderWorldPose(*c->collider));
                world->updateSingleAabb(c->object.get());
            }
            if (c->collider->gameObject().layer() != c->layer) {
                c->layer = c->collider->gameObject().layer();
                RefreshPairs(c->object.get());
            }
        }
    }
    // Every static collider is looked at each step: a few nanoseconds each, for the few the game
    // moves or re-parents.
    for (ColliderRecord* cp : statics) {
        ColliderRecord& c = *cp;
        if (c.dead || !c.object) continue;
        const Transform& t = *c.transform;
        if (t.parent() != c.parent) structureDirty = true;
        const Mat4& m = t.localToWorldMatrix();
        if (std::memcmp(&m, &c.lastMatrix, sizeof(Mat4)) != 0) {
            c.lastMatrix = m;
            // A new scale needs a new shape and object; a move or turn keeps both and just refits
            // the bounds.
            if (AbsScale(t) != c.lastScale) {
                c.shapeDirty = true;
                BuildStatic(c);
            } else {
                c.object->setWorldTransform(ColliderWorldPose(*c.collider));
                world->updateSingleAabb(c.object.get());
            }
        }
        const int layer = t.gameObject().layer();
        if (layer != c.layer) {
            c.layer = layer;
            RefreshPairs(c.object.get());
        }
    }
}

void Simulation::SyncWheelsBefore(BodyRecord& b, float dt) {
    if (!b.vehicle) return;
    const Transform& t = b.rb->transform();
    const Quat invR = glm::inverse(t.rotation());
    // Asked of the Bullet body, so the fallback mass of 1 for a bad value is already in it.
    const float mass = 1.f / std::max(b.body->getInvMass(), 1e-9f);
    for (WheelRecord* w : b.wheels) {
        if (w->dead || w->index < 0) continue;
        const WheelCollider& wc = *w->wheel;
        btWheelInfo& info = b.vehicle->getWheelInfo(w->index);
        const float travel = std::max(wc.suspensionDistance, 0.01f);
        const float radius = std::max(wc.radius, 0.05f);
        info.m_chassisConnectionPointCS =
            ToBt(invR * (wc.transform().position() - t.position()) - b.com);
        info.m_suspensionRestLength1 = travel;
        info.m_maxSuspensionTravelCm = travel * 100.f;
        info.m_wheelsRadius = radius;
        // The library's suspension constants are per kilogram of the body.
        info.m_suspensionStiffness = std::max(wc.spring, 0.f) / mass;
        info.m_wheelsDampingCompression = std::max(wc.damper, 0.f) / mass;
        info.m_wheelsDampingRelaxation = std::max(wc.damper, 0.f) / mass;
        const SurfaceMaterial& ground = w->surface;
        info.m_frictionSlip = std::max(wc.grip, 0.f) * ground.grip;
        info.m_rollInfluence = Clamp(wc.rollInfluence, 0.f, 1.f);
        info.m_maxSuspensionForce = 1e9f;
        info.m_steering = std::isfinite(wc.steerAngle) ? glm::radians(wc.steerAngle) : 0.f;
        // The library ignores the brake of a wheel with an engine force, so drive and brake are
        // netted here; braking and rolling resistance act as a friction impulse that stops at zero.
        const float motor = std::isfinite(wc.motorTorque) ? wc.motorTorque / radius : 0.f;
        const float brake =
            std::isfinite(wc.brakeTorque) ? std::max(wc.brakeTorque, 0.f) / radius : 0.f;
        // The speed of the last step, from the rpm that SyncWheelsAfter stored.
        const float rollingSpeed =
            std::isfinite(wc.rpm_) ? std::abs(wc.rpm_) / 60.f * kTwoPi * radius : 0.f;
        // Rolling resistance grows with the load on the wheel, and on rough ground with speed. The
        // suspension force is that of the last update, 0 on a new vehicle.
        const float rolling = (std::max(wc.rollingResistance, 0.f) * ground.rollingResistance +
                               ground.roughness * rollingSpeed) *
                              info.m_wheelsSuspensionForce;
        // Motor 800, brake 200 and rolling 50 leave 550 N of drive with the motor's sign. With
        // motor 100 the remaining 150 N brake, and at dt 0.02 that is an impulse of 3.
        const float net = std::abs(motor) - brake - rolling;
        if (net > 0) {
            info.m_engineForce = std::copysign(net, motor);
            info.m_brake = 0;
        } else {
            info.m_engineForce = 0;
            info.m_brake = (brake + rolling - std::abs(motor)) * dt;
        }
    }
}

void Simulation::SyncWheelsAfter(BodyRecord& b, float dt) {
    if (!b.vehicle) return;
    const btTransform& bt = b.body->getWorldTransform();
    const Quat R = FromBt(bt.getRotation());
    for (WheelRecord* w : b.wheels) {
        if (w->dead || w->index < 0) continue;
        WheelCollider& wc = *w->wheel;
        const btWheelInfo& info = b.vehicle->getWheelInfo(w->index);
        const float rest = info.m_suspensionRestLength1;
        const bool grounded = info.m_raycastInfo.m_isInContact;
        // A wheel in the air hangs at full length, so its compression is 0; with rest 0.3 and
        // length 0.21 it is 0.3.
        const float length = grounded ? info.m_raycastInfo.m_suspensionLength : rest;
        wc.grounded_ = grounded;
        wc.compression_ = rest > 0 ? Clamp01(1.f - length / rest) : 0.f;
        wc.suspensionForce_ = grounded ? info.m_wheelsSuspensionForce : 0.f;
        wc.contactPoint_ = FromBt(info.m_raycastInfo.m_contactPointWS);
        wc.surface_ = grounded ? w->surface : SurfaceMaterial{};
        const Quat steer = glm::angleAxis(info.m_steering, Vec3(0, 1, 0));
        // On the ground the wheel turns with the road and does not slip: 10 m/s on a 0.5 m wheel
        // is 191 rpm. In the air it keeps its last rpm.
        if (grounded) {
            const Vec3 forward = R * (steer * Vec3(0, 0, 1));
            const btVector3 rel = info.m_raycastInfo.m_contactPointWS - bt.getOrigin();
            const float v = glm::dot(FromBt(b.body->getVelocityInLocalPoint(rel)), forward);
            wc.rpm_ = v / (kTwoPi * info.m_wheelsRadius) * 60.f;
        }
        // Wrapped to one turn, so the angle keeps its precision on a long drive.
        w->spin = std::fmod(w->spin + wc.rpm_ / 60.f * kTwoPi * dt, kTwoPi);
        const Vec3 mount = FromBt(bt * info.m_chassisConnectionPointCS);
        // The hub hangs below the mount by the suspension length, along the body's own down.
        wc.posePosition_ = mount + R * Vec3(0, -length, 0);
        wc.poseRotation_ = glm::normalize(R * steer * glm::angleAxis(w->spin, Vec3(1, 0, 0)));
        wc.hasPose_ = true;
        if (GameObject* model = wc.model.get())
            model->transform().SetPositionAndRotation(wc.posePosition_, wc.poseRotation_);
    }
}

// A NaN would spread from one body through contacts to others and into the Transforms, so this
// runs right after the step and before WriteBack.
void Simulation::GuardExplosions() {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.body || b.body->isStaticOrKinematicObject()) continue;
        const btVector3 v = b.body->getLinearVelocity();
        const btVector3 w = b.body->getAngularVelocity();
        const btTransform& t = b.body->getWorldTransform();
        const bool finitePose = Finite(t.getOrigin()) && std::isfinite(t.getRotation().w()) &&
                                Finite(t.getRotation().getAxis());
        const bool ok = Finite(v) && Finite(w) && finitePose && v.length() <= kExplosionSpeed &&
                        w.length() <= kExplosionSpeed;
        if (ok) {
            // Remembered after each good step: the pose to go back to if a later one ends in NaN.
            b.lastGood = t;
            continue;
        }
        // Reported once for each body record, so a body that keeps failing does not flood the log.
        if (!b.loggedExplosion)
            LogError("physics: body '{}' was flung to an impossible state (speed {} m/s); stopped",
                     b.rb->gameObject().Path(), Finite(v) ? v.length() : INFINITY);
        b.loggedExplosion = true;
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->clearForces();
        // A body that was merely too fast stays where it is; one whose pose is not finite goes
        // back to the last good one.
        if (!finitePose) {
            b.body->setWorldTransform(b.lastGood);
            b.body->setInterpolationWorldTransform(b.lastGood);
        }
        if (b.vehicle) b.vehicle->resetSuspension();
    }
}

void Simulation::WriteBack() {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        // The game moves kinematic bodies, so their Transforms are the source and are not
        // overwritten.
        if (!b.body || b.body->isStaticOrKinematicObject()) continue;
        const btTransform& bt = b.body->getWorldTransform();
        const Quat R = glm::normalize(FromBt(bt.getRotation()));
        // Undoes the shift to the centre of mass made in MakeRigidBody.
        const Vec3 P = FromBt(bt.getOrigin()) - R * b.com;
        if (!Finite(P)) continue;
        Transform& t = b.rb->transform();
        t.SetPositionAndRotation(P, R);
        // Read back rather than copied from P and R: going through a parent's transform may change
        // the last bits, and PushTransforms would take that for a move.
        const Mat4& m = t.localToWorldMatrix();
        std::memcpy(&b.lastPosition, &m[3], sizeof(Vec3));
        b.lastRotation = t.rotation();
    }
}

ColliderRecord* Simulation::ColliderAt(const btCollisionObject* o, int index) const {
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return nullptr;
    ColliderRecord* c = nullptr;
    if (info->body) {
        // In a body the index is that of the compound's child; with a single child it is not
        // needed. A static collider ignores it, as there it may be a triangle of the mesh.
        const auto& ch = info->body->children;
        if (index >= 0 && static_cast<std::size_t>(index) < ch.size())
            c = ch[static_cast<std::size_t>(index)];
        else if (ch.size() == 1)
            c = ch.front();
    } else {
        c = info->single;
    }
    return c && !c->dead ? c : nullptr;
}

namespace {
void Deliver(ColliderRecord* self, ColliderRecord* other, int kind, const Collision* collision) {
    if (self->dead || other->dead) return;
    // The collider's own object hears the event, and the body's object too when it is another one,
    // so a component beside the Rigidbody learns of a hit on a child collider.
    GameObject* objects[2] = {&self->collider->gameObject(), nullptr};
    if (self->body && !self->body->dead && &self->body->rb->gameObject() != objects[0])
        objects[1] = &self->body->rb->gameObject();
    for (GameObject* o : objects) {
        if (!o) continue;
        // Components are only freed at the end of the frame: indices stay good even if a callback
        // adds or destroys some. Ones added during the delivery do not hear this contact.
        const std::size_t count = o->components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = o->components()[i].get();
            // Checked again for each component, since the callback before may have removed one of
            // the colliders.
            if (self->dead || other->dead) return;
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            Collider& otherCollider = *other->collider;
            switch (kind) {
                case 0:
                    o->world().Guard(*c, kOtherCallback, "OnTriggerEnter",
                                     [&] { c->OnTriggerEnter(otherCollider); });
                    break;
                case 1:
                    o->world().Guard(*c, kOtherCallback, "OnTriggerStay",
                                     [&] { c->OnTriggerStay(otherCollider); });
                    break;
                case 2:
                    o->world().Guard(*c, kOtherCallback, "OnTriggerExit",
                                     [&] { c->OnTriggerExit(otherCollider); });
                    break;
                default:
                    o->world().Guard(*c, kOtherCallback, "OnCollisionEnter",
                                     [&] { c->OnCollisionEnter(*collision); });
                    break;
            }
        }
    }
}

Collision MakeCollision(ColliderRecord* self, ColliderRecord* other, const Vec3& point,
                        const Vec3& normal) {
    Collision c;
    c.collider = other->collider;
    c.gameObject = &other->collider->gameObject();
    c.rigidbody = other->body && !other->body->dead ? other->body->rb : nullptr;
    c.layer = other->layer;
    // Both use velocities from before the step: by now the solver has taken the impact out of the
    // current ones. If self drove at 10 m/s into a standing object, the speed is 10 and the vector
    // points against self's motion.
    c.relativeVelocity = PointVelocity(other->body, point) - PointVelocity(self->body, point);
    c.relativeSpeed = glm::length(c.relativeVelocity);
    c.point = point;
    c.normal = normal;
    return c;
}
}  // namespace

// Turns Bullet's contact points into one entry for each collider pair, compares them with the
// pairs of the step before, and then sends the events.
void Simulation::ProcessContacts() {
    touches.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderRecord* c0 = ColliderAt(m->getBody0(), p.m_index0);
            ColliderRecord* c1 = ColliderAt(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The library may name the two objects in either order; sorting by seq gives a pair
            // the same key each time.
            const bool firstIs0 = c0->seq < c1->seq;
            Touch t;
            t.a = firstIs0 ? c0 : c1;
            t.b = firstIs0 ? c1 : c0;
            t.key = {t.a->seq, t.b->seq};
            t.depth = p.getDistance();
            t.touching = t.depth <= 0;
            t.point = FromBt(p.getPositionWorldOnB());
            // The library's normal on B points towards body 0, so it is turned round when the
            // first collider is on the other side.
            const Vec3 towards0 = FromBt(p.m_normalWorldOnB);
            t.normalTowardsA = firstIs0 ? towards0 : -towards0;
            touches.push_back(t);
        }
    }
    // One entry per pair, keeping the deepest point.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        // Deeper points have a smaller distance, so the deepest comes first in its pair and is the
        // one kept.
        return x.key != y.key ? x.key < y.key : x.depth < y.depth;
    });
    std::size_t unique = 0;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        if (unique > 0 && touches[unique - 1].key == touches[i].key) {
            touches[unique - 1].touching = touches[unique - 1].touching || touches[i].touching;
            continue;
        }
        touches[unique++] = touches[i];
    }
    touches.resize(unique);

    events.clear();
    nextPairs.clear();
    std::size_t old = 0;
    for (const Touch& t : touches) {
        // Both lists are sorted by key, so one walk compares them. With old pairs (1,2), (3,4) and
        // new (3,4), (5,6), the first ends, the second goes on and the third begins.
        while (old < pairs.size() && pairs[old].key < t.key) {
            const PairState& s = pairs[old++];
            // Solid contacts have no exit event; their pair is simply forgotten.
            if (s.trigger) events.push_back({2, s.a, s.b, {}, {}});
        }
        const bool known = old < pairs.size() && pairs[old].key == t.key;
        if (known) ++old;
        // Enter on touching; stay while the contact persists within the library's margin, so a
        // pair resting at the surface does not flicker in and out.
        if (!t.touching && !known) continue;
        const bool trigger = t.a->trigger || t.b->trigger;
        nextPairs.push_back({t.key, t.a, t.b, trigger});
        if (!known)
            events.push_back({trigger ? 0 : 3, t.a, t.b, t.point, t.normalTowardsA});
        else if (trigger)
            events.push_back({1, t.a, t.b, t.point, t.normalTowardsA});
    }
    for (; old < pairs.size(); ++old)
        if (pairs[old].trigger) events.push_back({2, pairs[old].a, pairs[old].b, {}, {}});
    // Swapping keeps the memory of both lists for the next step.
    std::swap(pairs, nextPairs);

    for (const Event& e : events) {
        if (e.a->dead || e.b->dead) continue;
        if (e.kind == 3) {
            const Collision ca = MakeCollision(e.a, e.b, e.point, e.normal);
            // Each side gets the collision from its own view, so the normal is reversed for the
            // second.
            const Collision cb = MakeCollision(e.b, e.a, e.point, -e.normal);
            Deliver(e.a, e.b, 3, &ca);
            if (!e.a->dead && !e.b->dead) Deliver(e.b, e.a, 3, &cb);
        } else {
            Deliver(e.a, e.b, e.kind, nullptr);
            Deliver(e.b, e.a, e.kind, nullptr);
        }
    }
}

void Simulation::Step(float dt) {
    assert(dt > 0 && std::isfinite(dt));
    Prepare();
    // Prepare has to come first, as PushTransforms works on the Bullet bodies it builds.
    PushTransforms(dt);
    if (structureDirty) {  // something was re-parented: home it before this step
        Prepare();
        PushTransforms(dt);
    }
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.body) continue;
        // Kept for the relative velocity of collisions, and taken before the wheels push.
        b.preVelocity = FromBt(b.body->getLinearVelocity());
        b.preAngular = FromBt(b.body->getAngularVelocity());
        b.preCom = FromBt(b.body->getCenterOfMassPosition());
        // The wheels push before the step rather than after it (as a library action would), so
        // the velocity a body reports at rest on its wheels is zero, not the suspension's push.
        if (b.vehicle) {
            // A vehicle never dozes off by itself (a push or a teleport must not undo that), and a
            // vehicle put to sleep wakes when it is driven.
            const int state = b.body->getActivationState();
            bool driven = false;
            for (const WheelRecord* w : b.wheels)
                driven = driven || (!w->dead && w->wheel->motorTorque != 0);
            // The sleeping state is forced again if something woke the body, and its speed is
            // cleared with it; the wheels are skipped, as their push would move it.
            if (b.keepAsleep && !driven) {
                if (state != ISLAND_SLEEPING) {
                    b.body->forceActivationState(ISLAND_SLEEPING);
                    b.body->setLinearVelocity(btVector3(0, 0, 0));
                    b.body->setAngularVelocity(btVector3(0, 0, 0));
                }
                continue;
            }
            b.keepAsleep = false;
            if (state != DISABLE_DEACTIVATION) b.body->forceActivationState(DISABLE_DEACTIVATION);
            SyncWheelsBefore(b, dt);
            b.vehicle->updateVehicle(dt);
        }
    }
    // With 0 substeps the library makes one step of exactly dt, without saving up time or
    // interpolating on its own.
    world->stepSimulation(dt, 0, dt);
    ++steps;
    // The order matters: poses are checked before they reach the Transforms, wheel models are
    // placed after the body has moved with its children, and callbacks come last, when the scene
    // is up to date.
    GuardExplosions();
    WriteBack();
    for (auto& bp : bodies)
        if (bp->body) SyncWheelsAfter(*bp, dt);
    ProcessContacts();
}

// --- PhysicsSystem ---

PhysicsSystem::PhysicsSystem(PhysicsSettings settings)
    : impl_(std::make_unique<Simulation>(settings)) {}
PhysicsSystem::~PhysicsSystem() = default;

Vec3 PhysicsSystem::gravity() const {
    return impl_->settings.gravity;
}
void PhysicsSystem::SetGravity(const Vec3& g) {
    impl_->settings.gravity = g;
    // Without a world the setting is enough, as EnsureWorld reads it.
    if (!impl_->world) return;
    impl_->world->setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b->body && !b->body->isStaticOrKinematicObject()) {
            // The world's setter passes over sleeping bodies, so each is set here and woken.
            if (b->rb->useGravity()) b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    assert(a >= 0 && a <= 31 && b >= 0 && b <= 31 && "layers are 0..31");
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        LogWarning("physics: no layer pair ({}, {}); layers are 0..31", a, b);
        return;
    }
    // The matrix is kept symmetric, so a lookup gives the same answer for (a, b) and (b, a).
    auto set = [&](int x, int y) {
        auto& row = impl_->matrix[static_cast<std::size_t>(x)];
        row = ignore ? (row & ~LayerBit(y)) : (row | LayerBit(y));
    };
    set(a, b);
    set(b, a);
    if (!impl_->world) return;
    // Pairs already found were let through under the old matrix.
    for (auto& c : impl_->colliders)
        if (c->object) impl_->RefreshPairs(c->object.get());
    for (auto& bd : impl_->bodies)
        if (bd->body) impl_->RefreshPairs(bd->body.get());
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    assert(a >= 0 && a <= 31 && b >= 0 && b <= 31 && "layers are 0..31");
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !impl_->LayersMeet(a, b);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vec3& center, float radius,
                                                    std::uint32_t layerMask, bool includeTriggers) {
    assert(!(radius < 0) && "a sphere's radius is not negative");
    std::vector<Collider*> out;
    // Written as a negation so that NaN is turned away too.
    if (!(radius > 0) || !std::isfinite(radius) || !Finite(center)) return out;
    SyncTransforms();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    // The probe is not added to the world: contactTest tries it against what its bounds touch,
    // past the pair filter, so the layer and trigger tests follow below.
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Callback final : btCollisionWorld::ContactResultCallback {
        Callback(Simulation& i, const btCollisionObject* p) : impl(i), probe(p) {}
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int i0, const btCollisionObjectWrapper* w1, int, int i1) override {
            // The library also reports points that are close but not touching.
            if (cp.getDistance() > 0) return 0;
            // The probe may come as the first or the second object.
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            ColliderRecord* c =
                impl.ColliderAt(firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(),
                                firstIsProbe ? i1 : i0);
            if (c) found.push_back(c);
            return 0;
        }
        Simulation& impl;
        const btCollisionObject* probe;
        std::vector<ColliderRecord*> found;
    } cb(*impl_, &probe);
    impl_->world->contactTest(&probe, cb);
    // One collider can give several points, so duplicates are removed; sorting by seq brings them
    // together and fixes the order of the result.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* x, auto* y) { return x->seq < y->seq; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (ColliderRecord* c : cb.found)
        if ((includeTriggers || !c->trigger) && (layerMask & LayerBit(c->layer)))
            out.push_back(c->collider);
    return out;
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                            RaycastHit& hit, std::uint32_t layerMask, bool includeTriggers) {
    assert(!(maxDistance < 0) && "a ray's length is not negative");
    if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0) ||
        glm::dot(direction, direction) < 1e-12f)
        return false;
    SyncTransforms();
    // The cap lets a caller pass infinity; the ray's length stays finite.
    const float reach = std::min(maxDistance, 1e6f);
    struct Query final : physics_detail::RayCaster {
        Query(Simulation& i, std::uint32_t m, bool t) : RayCaster(i), mask(m), triggers(t) {}
        bool AcceptObject(const ObjectInfo& info) const override {
            if (info.single && info.single->trigger && !triggers) return false;
            // A body passes if any of its layers is asked for; AcceptCollider then decides for
            // each part.
            return (InfoLayers(&info) & mask) != 0;
        }
        bool AcceptCollider(const ColliderRecord& c) const override {
            return (mask & LayerBit(c.layer)) && (triggers || !c.trigger);
        }
        std::uint32_t mask;
        bool triggers;
    } query(*impl_, layerMask, includeTriggers);
    physics_detail::RayHit h;
    if (!query.Cast(ToBt(origin), ToBt(origin + glm::normalize(direction) * reach), h))
        return false;
    hit.collider = h.collider->collider;
    hit.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
    hit.point = FromBt(h.point);
    hit.normal = FromBt(h.normal);
    // The fraction runs along the whole ray: 0.25 of a reach of 20 m is 5 m.
    hit.distance = h.fraction * reach;
    return true;
}

void PhysicsSystem::SyncTransforms() {
    // Queries come in bursts (a camera casts five rays a frame): nothing moved since the last
    // push means nothing to push.
    if (!impl_->structureDirty && impl_->world && impl_->syncedPoses == PoseChangeCount()) return;
    impl_->Prepare();
    impl_->PushTransforms(0);
    // The push is what notices a new parent, so both run a second time in that case, as in Step.
    if (impl_->structureDirty) {
        impl_->Prepare();
        impl_->PushTransforms(0);
    }
    // Taken after the push, so the next query compares with the state this one left.
    impl_->syncedPoses = PoseChangeCount();
}

std::size_t PhysicsSystem::BodyCount() const {
    std::size_t n = 0;
    // Counts bodies that exist in Bullet; one registered since the last Prepare is not among them.
    for (const auto& b : impl_->bodies) n += b->body && !b->dead;
    return n;
}
std::size_t PhysicsSystem::ColliderCount() const {
    std::size_t n = 0;
    // Unlike bodies, colliders count from registration, even before Prepare or without a usable
    // shape.
    for (const auto& c : impl_->colliders) n += !c->dead;
    return n;
}
std::uint64_t PhysicsSystem::StepCount() const {
    return impl_->steps;
}

void PhysicsSystem::FixedStep(Engine&, float dt) {
    assert(!(dt < 0) && "time runs forwards");
    // A dt of 0, as when time stands still, takes no step; Step itself insists on a positive time.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    impl_->Step(dt);
}

void PhysicsSystem::SceneUnloading(Engine&) {
    impl_->Reset();
}

void PhysicsSystem::SceneLoaded(Engine& engine) {
    // Emptied first, so records of an earlier scene cannot mix with the new ones, then filled from
    // the components already enabled.
    impl_->Reset();
    impl_->Rescan(engine.scene());
}

PhysicsSystem& InstallPhysics(Engine& engine, PhysicsSettings settings) {
    auto system = std::make_unique<PhysicsSystem>(settings);
    // Taken before the pointer is handed over; moving the unique_ptr does not move the system.
    PhysicsSystem& ref = *system;
    engine.AddSystem(std::move(system));
    engine.time().fixedDeltaTime = settings.fixedTimeStep;
    // Components of the current scene may have been enabled before there was a system to register
    // with, so they are collected now.
    ref.SceneLoaded(engine);
    return ref;
}

PhysicsSystem* Physics() {
    // Callers have to expect null, as there may be no engine.
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

}  // namespace fw::platform
