#pragma once
// Colliders: the shapes physics sees. A collider on an object with a Rigidbody, or on any
// descendant of one (down to the next Rigidbody), is part of that body; a collider with no
// Rigidbody above it is static and follows its Transform when the game moves it.
//
// A trigger reports OnTriggerEnter/Stay/Exit instead of pushing things apart. Events reach every
// component of the collider's object and of its body's object. The layer and tag are the owning
// object's (gameObject().layer(), gameObject().tag()); which layers meet is the physics system's
// layer matrix. Sizes are in the object's local units and follow its scale.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/physics/surface_material.h"

namespace fw::platform {

class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
struct Simulation;
}  // namespace physics_detail

/// Whether `point` lies inside `box` or on its surface.
bool Contains(const Bounds& box, const Vec3& point);
/// Whether two boxes overlap or touch.
bool Intersects(const Bounds& a, const Bounds& b);

class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the shape in the object's local space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    /// Surface grip (0..1+) and bounce (0..1) against other colliders.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    /// What the surface does to wheels rolling on it; read by the wheels at every step.
    const SurfaceMaterial& surface() const { return surface_; }
    void SetSurface(const SurfaceMaterial& surface);

    /// The world-space box around the shape, from the object's current pose (test a point with
    /// Contains(collider.bounds(), p)).
    virtual Bounds bounds() const;
    /// Whether a world point lies inside the shape itself (oriented, not the bounds).
    virtual bool ContainsPoint(const Vec3& worldPoint) const = 0;
    /// The body this collider belongs to: its object's or the nearest one above; null when static.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    /// The shape's box in the object's local space (unscaled units).
    virtual Bounds LocalBounds() const = 0;
    /// Call after a shape parameter changed: the physics shape is rebuilt before the next step.
    void ShapeChanged();

  private:
    friend struct physics_detail::ColliderRecord;
    friend struct physics_detail::Simulation;
    bool isTrigger_ = false;
    Vec3 center_{0, 0, 0};
    float friction_ = 0.6f;
    float bounciness_ = 0.f;
    SurfaceMaterial surface_;
    physics_detail::ColliderRecord* record_ = nullptr;  // runtime only, never copied
};

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
  public:
    /// Full edge lengths in local units.
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);
    bool ContainsPoint(const Vec3& worldPoint) const override;

  protected:
    Bounds LocalBounds() const override;

  private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// A sphere stays round: its radius scales with the largest axis of the object's scale.
    Bounds bounds() const override;
    bool ContainsPoint(const Vec3& worldPoint) const override;

  protected:
    Bounds LocalBounds() const override;

  private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total length including both caps.
    float height() const { return height_; }
    void SetHeight(float height);
    /// Long axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);
    Bounds bounds() const override;
    bool ContainsPoint(const Vec3& worldPoint) const override;

  protected:
    Bounds LocalBounds() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

/// Triangles in the object's local space, shared by every copy of a template.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle
};

/// A triangle mesh. Static mesh colliders collide with their triangles; on a Rigidbody (or with
/// `convex` set) the mesh counts as its convex hull, the only form a moving body can use.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
  public:
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    /// Inside the mesh's local box (meshes are ground and walls; nothing asks for more).
    bool ContainsPoint(const Vec3& worldPoint) const override;

    /// Shown, the collider has its triangle tree built ahead; hidden, it lets the tree go (a
    /// hidden map piece keeps only its triangles).
    void OnEnable() override;
    void OnDisable() override;

  protected:
    Bounds LocalBounds() const override;

  private:
    std::shared_ptr<const TriangleMesh> mesh_;
    std::shared_ptr<void> tree_;  // the mesh's triangle tree, built ahead on the physics' thread
    bool convex_ = false;
};

}  // namespace fw::platform
