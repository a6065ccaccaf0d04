#pragma once
// Where an object is: local position, rotation and scale relative to its parent, and the children
// in order. World values are derived on demand and cached until something above changes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace fw::platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local pose, relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const;

    /// Turns by Euler degrees about the object's own axes (or the world's).
    void Rotate(const Vec3& euler, bool worldSpace = false);
    /// Turns so that +z points at `target`.
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    /// Moves by `delta` along the object's own axes.
    void Translate(const Vec3& delta) { SetPosition(position() + TransformDirection(delta)); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Moves under `parent` (null: to the scene root). With `worldPositionStays` the world pose
    /// is kept; otherwise the local pose is kept and the world pose follows the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t i) const {
        return i < children_.size() ? children_[i] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();
    /// Child by relative path "A/B", inactive children included; null when absent.
    Transform* Find(std::string_view relativePath) const;

  private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = kIdentity;
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.f};
    mutable Quat worldRotation_ = kIdentity;
    mutable bool dirty_ = true;  // a dirty transform has only dirty descendants
};

/// Grows whenever any transform moves or is re-parented, or an object changes layer: whoever
/// mirrors poses elsewhere (the physics world) can tell that nothing changed since it looked.
std::uint64_t PoseChangeCount();
void NotePoseChange();

}  // namespace fw::platform
