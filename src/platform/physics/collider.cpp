/*
 * Gives box, sphere, capsule and mesh colliders their stored settings, world bounds and point
 * tests, and ties them to the physics simulation. Enabling a collider hands it to the physics
 * system, and the record shared with the simulation is then the link back. Shape setters store the
 * value first and then call ShapeChanged, which passes the change on through that record. Bounds
 * and point tests work from the Transform and the stored settings, so they do not need a record.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace fw::platform {

bool Contains(const Bounds& box, const Vec3& p) {
    const Vec3 lo = box.min(), hi = box.max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Two boxes meet when, on every axis, each one starts no later than the other ends. Spans 0 to 1
// and 1 to 2 count as meeting, since 0 <= 2 and 1 >= 1.
bool Intersects(const Bounds& a, const Bounds& b) {
    const Vec3 p = a.min(), q = a.max(), r = b.min(), t = b.max();
    return p.x <= t.x && q.x >= r.x && p.y <= t.y && q.y >= r.y && p.z <= t.z && q.z >= r.z;
}

// --- Collider ---

Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      center_(other.center_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      surface_(other.surface_) {}

// The record can outlive the collider, so it is marked dead and its pointer back is cleared before
// that pointer would dangle.
Collider::~Collider() {
    if (record_) {
        record_->dead = true;
        record_->collider = nullptr;
    }
}

// Without a record there is nothing to notify, so setters also work on a collider that physics
// does not hold.
void Collider::ShapeChanged() {
    if (record_) record_->impl->ShapeChanged(*record_);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    // NaN or infinity falls back to the field's default and negatives become 0; there is no upper
    // limit.
    friction_ = std::isfinite(friction) ? std::max(friction, 0.f) : 0.6f;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.f, 1.f) : 0.f;
    ShapeChanged();
}

void Collider::SetSurface(const SurfaceMaterial& surface) {
    surface_ = surface.Sanitized();
}

Bounds Collider::bounds() const {
    return LocalBounds().Transformed(transform().localToWorldMatrix());
}

// The simulation's live body wins. Otherwise the walk starts at the collider's own object and goes
// up, passing over a Rigidbody that is disabled or inactive.
Rigidbody* Collider::attachedRigidbody() const {
    if (record_ && record_->body && !record_->body->dead) return record_->body->rb;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsSystem* p = Physics()) p->impl_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (record_) record_->impl->RemoveCollider(*this);
}

// --- shapes ---

void BoxCollider::SetSize(const Vec3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

Bounds BoxCollider::LocalBounds() const {
    return {center(), size_ * 0.5f};
}

bool BoxCollider::ContainsPoint(const Vec3& worldPoint) const {
    // Working in local space accounts for the object's rotation and scale. With size 2 and a
    // uniform scale of 3, a point 2.5 units out along an axis becomes about 0.83, within the half
    // size of 1.
    const Vec3 local = glm::abs(transform().InverseTransformPoint(worldPoint) - center());
    const Vec3 half = size_ * 0.5f;
    return local.x <= half.x && local.y <= half.y && local.z <= half.z;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::isfinite(radius) ? std::abs(radius) : 0.f;
    ShapeChanged();
}

Bounds SphereCollider::LocalBounds() const {
    return {center(), Vec3(radius_)};
}

namespace {
float SphereRadius(const Transform& t, float radius) {
    const Vec3 s = glm::abs(t.lossyScale());
    return radius * std::max({s.x, s.y, s.z});
}

// The segment between a capsule's two cap centres and its radius, world space.
void CapsuleSegment(const CapsuleCollider& c, Vec3& a, Vec3& b, float& r) {
    const Transform& t = c.transform();
    const Vec3 s = glm::abs(t.lossyScale());
    const int axis = c.direction();
    const float across = axis == 0   ? std::max(s.y, s.z)
                         : axis == 1 ? std::max(s.x, s.z)
                                     : std::max(s.x, s.y);
    r = c.radius() * across;
    // The caps are part of the height, so the radius comes off each half. Radius 0.5, height 2
    // along y and scale (2, 3, 1) give r = 1 and half = 3 - 1 = 2. A capsule shorter than its caps
    // gets 0 and acts as a sphere.
    const float half = std::max(c.height() * s[axis] * 0.5f - r, 0.f);
    Vec3 dir(0);
    dir[axis] = 1;
    const Vec3 mid = t.TransformPoint(c.center());
    // The scale is already in `half`, so the direction must have unit length.
    const Vec3 along = glm::normalize(t.TransformDirection(dir)) * half;
    a = mid - along;
    b = mid + along;
}
}  // namespace

Bounds SphereCollider::bounds() const {
    return {transform().TransformPoint(center()), Vec3(SphereRadius(transform(), radius_))};
}

bool SphereCollider::ContainsPoint(const Vec3& worldPoint) const {
    const float r = SphereRadius(transform(), radius_);
    return SqrDistance(transform().TransformPoint(center()), worldPoint) <= r * r;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::isfinite(radius) ? std::abs(radius) : 0.f;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::isfinite(height) ? std::abs(height) : 0.f;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    assert(axis >= 0 && axis <= 2 && "the axis is 0 (x), 1 (y) or 2 (z)");
    direction_ = Clamp(axis, 0, 2);
    ShapeChanged();
}

Bounds CapsuleCollider::LocalBounds() const {
    Vec3 e(radius_);
    e[direction_] = std::max(height_ * 0.5f, radius_);
    return {center(), e};
}

Bounds CapsuleCollider::bounds() const {
    Vec3 a, b;
    float r;
    CapsuleSegment(*this, a, b, r);
    return Bounds::FromMinMax(glm::min(a, b) - Vec3(r), glm::max(a, b) + Vec3(r));
}

bool CapsuleCollider::ContainsPoint(const Vec3& worldPoint) const {
    Vec3 a, b;
    float r;
    CapsuleSegment(*this, a, b, r);
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Picks the point of the segment nearest to worldPoint; a zero-length segment uses `a` and
    // avoids dividing by zero.
    const float t = len2 > 0 ? Clamp01(glm::dot(worldPoint - a, ab) / len2) : 0.f;
    return SqrDistance(a + ab * t, worldPoint) <= r * r;
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    // A hidden collider's tree is built when it is shown.
    tree_ = convex_ || !isActiveAndEnabled() ? nullptr : physics_detail::PrebuildMeshTree(mesh_);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    tree_ = convex_ || !isActiveAndEnabled() ? nullptr : physics_detail::PrebuildMeshTree(mesh_);
    ShapeChanged();
}

void MeshCollider::OnEnable() {
    // Builds the tree before the base class registers the collider, unless one is already there; a
    // convex mesh uses none.
    if (!tree_ && !convex_) tree_ = physics_detail::PrebuildMeshTree(mesh_);
    Collider::OnEnable();
}

void MeshCollider::OnDisable() {
    Collider::OnDisable();
    tree_.reset();
}

Bounds MeshCollider::LocalBounds() const {
    // Without vertices the box shrinks to a point at the centre, which also keeps front() off an
    // empty vector.
    if (!mesh_ || mesh_->vertices.empty()) return {center(), Vec3(0)};
    Vec3 lo = mesh_->vertices.front(), hi = lo;
    for (const Vec3& v : mesh_->vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Bounds::FromMinMax(lo + center(), hi + center());
}

bool MeshCollider::ContainsPoint(const Vec3& worldPoint) const {
    return Contains(LocalBounds(), transform().InverseTransformPoint(worldPoint));
}

}  // namespace fw::platform
