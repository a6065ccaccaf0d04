/*
 * Keeps a local pose per transform and derives the world matrix and rotation from it on demand.
 * Local setters store their value and mark the subtree dirty; world setters convert into the
 * parent's space and then go through the local ones. World getters call UpdateWorld, which
 * refreshes dirty ancestors before the transform itself. The hierarchy methods edit parent and
 * child pointers, and SetParent then tells the World, which keeps the root list and active states.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace fw::platform {

namespace {
std::uint64_t poseChanges = 0;
}  // namespace

std::uint64_t PoseChangeCount() {
    return poseChanges;
}

void NotePoseChange() {
    ++poseChanges;
}

// The count rises before the early return, so moving an already dirty transform is still noticed.
// Moving a parent with two childless children adds 3.
void Transform::MarkDirty() {
    ++poseChanges;
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (1,0,0), the local point (1,0,0) lands at (3,0,0).
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        // Composed apart from the matrix, where scale is mixed in; normalizing keeps rounding
        // errors from growing down the chain.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    dirty_ = false;  // force the walk: children may be clean
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = q;
    dirty_ = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    UpdateWorld();
    return Vec3(world_[3]);
}
Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    UpdateWorld();
    // The columns' lengths carry no sign, so a scale of -2 reads as 2.
    return {glm::length(Vec3(world_[0])), glm::length(Vec3(world_[1])),
            glm::length(Vec3(world_[2]))};
}

void Transform::SetPosition(const Vec3& p) {
    if (parent_)
        SetLocalPosition(Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.f)));
    else
        SetLocalPosition(p);
}
void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    if (parent_)
        SetLocalRotation(glm::normalize(glm::inverse(parent_->rotation()) * q));
    else
        SetLocalRotation(q);
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.f));
}
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Rotate(const Vec3& euler, bool worldSpace) {
    const Quat delta = Euler(euler);
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(glm::normalize(delta * rotation()));
    else
        SetLocalRotation(glm::normalize(localRotation_ * delta));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || owner_.IsDestroyed()) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
    if (parent && parent->gameObject().IsDestroyed()) return;
    // Read before the parent changes; afterwards these would be derived from the new parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    Transform* old = parent_;
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    dirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent_) {
            // Per axis, world scale 6 under a parent scale of 2 gives local 3; a zero parent axis
            // gives 0 instead of a division by zero.
            const Vec3 ps = parent_->lossyScale();
            SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0});
        } else {
            SetLocalScale(worldScale);
        }
    }
    owner_.world().OnParentChanged(owner_, old);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : owner_.world().roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : owner_.world().roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // Clamped after the erase, so the size counts the other siblings: with three in total, 1 << 30
    // becomes 2, the last place.
    const auto at =
        static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the parent, so a transform is not its own child; SetParent tests that case
    // separately.
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child of that name is taken for good: if it lacks the rest of the path, a
        // later namesake is not tried. An empty path returns this transform.
        for (const Transform* c : at->children_)
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

}  // namespace fw::platform
