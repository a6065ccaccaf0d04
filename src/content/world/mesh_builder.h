#pragma once
// Flat-shaded low-poly meshes put together face by face: every face gets its own vertices, so
// each facet shows one colour and one normal.
//
// Faces are given clockwise as seen from their front (the renderer's convention); in this
// left-handed space the front normal of (a, b, c) is then cross(b - a, c - a).

#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/rendering.h"

namespace fw {

/// Gives back what the mesh's arrays reserved beyond their size: the world keeps its meshes for
/// the whole drive, and arrays grown face by face hold up to twice what they use.
void ShrinkToFit(platform::Mesh& mesh);

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name);

    void Triangle(const platform::Vec3& a, const platform::Vec3& b, const platform::Vec3& c,
                  const platform::Color& color);
    /// a → b → c → d clockwise seen from the front.
    void Quad(const platform::Vec3& a, const platform::Vec3& b, const platform::Vec3& c,
              const platform::Vec3& d, const platform::Color& color);
    /// As Triangle, the corners taken in whichever order makes the front face `facing`.
    void FacingTriangle(const platform::Vec3& a, const platform::Vec3& b, const platform::Vec3& c,
                        const platform::Vec3& facing, const platform::Color& color);
    /// As Quad, the corners taken in whichever order makes the front face `facing`.
    void FacingQuad(const platform::Vec3& a, const platform::Vec3& b, const platform::Vec3& c,
                    const platform::Vec3& d, const platform::Vec3& facing,
                    const platform::Color& color);
    /// A box of `size` centred on `centre`, turned by `rotation`; `bottom` false leaves out the
    /// face nobody sees.
    void Box(const platform::Vec3& centre, const platform::Vec3& size, const platform::Color& color,
             const platform::Quat& rotation = platform::kIdentity, bool bottom = false);
    /// An upright prism (or a cone with `topRadius` 0) from `base` up by `height`.
    void Cylinder(const platform::Vec3& base, float radius, float height, int segments,
                  const platform::Color& color, float topRadius = -1.f, bool caps = true);
    /// A gable roof over a w × d rectangle (ridge along z) at `base`, rising by `height`.
    void Gable(const platform::Vec3& base, float width, float depth, float height,
               const platform::Color& color, const platform::Quat& rotation = platform::kIdentity);
    /// A low-poly ball (an icosahedron), stretched by `scale`.
    void Blob(const platform::Vec3& centre, const platform::Vec3& scale,
              const platform::Color& color);

    /// Faces added from now on form the next sub-mesh (drawn with the renderer's next material).
    void BeginSubMesh() { mesh_->BeginSubMesh(); }

    std::size_t triangleCount() const { return mesh_->indices.size() / 3; }
    bool empty() const { return mesh_->indices.empty(); }
    /// The finished mesh (bounds computed); the builder starts over empty.
    std::shared_ptr<platform::Mesh> Finish();

  private:
    std::shared_ptr<platform::Mesh> mesh_;
    std::string name_;
};

}  // namespace fw
