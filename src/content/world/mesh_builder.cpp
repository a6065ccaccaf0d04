/*
 * Appends faces to one mesh under construction, as matching entries in its position, normal,
 * colour and index arrays. The solid shapes work out their corners and pass them on to Triangle
 * and Quad, the two methods that write to the arrays; the Facing variants first choose the
 * winding. Finish hands the mesh over and puts an empty one in its place, so one builder can make
 * several meshes in turn.
 */
#include "content/world/mesh_builder.h"

#include <array>
#include <cmath>

namespace fw {

using platform::Color;
using platform::Mesh;
using platform::Quat;
using platform::Vec3;

void ShrinkToFit(Mesh& mesh) {
    mesh.positions.shrink_to_fit();
    mesh.normals.shrink_to_fit();
    mesh.colors.shrink_to_fit();
    mesh.uvs.shrink_to_fit();
    mesh.indices.shrink_to_fit();
    mesh.subMeshes.shrink_to_fit();
}

MeshBuilder::MeshBuilder(std::string name)
    : mesh_(std::make_shared<Mesh>()), name_(std::move(name)) {}

// The cross product's length is twice the triangle's area. A face with next to none is dropped,
// which avoids dividing by zero for the normal, so a call may add nothing.
void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    // Taken before the corners are pushed, so the indices point at this face's own vertices: with
    // 8 already in the mesh they are 8, 9 and 10.
    const auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    for (const Vec3& p : {a, b, c}) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n / len);
        mesh_->colors.push_back(color);
    }
    mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Color& color) {
    // Sums the normals of the two halves, so a slightly bent quad gets one shared normal weighted
    // by their areas, and a quad with one collapsed half is still drawn.
    const Vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    const auto base = static_cast<std::uint32_t>(mesh_->positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n / len);
        mesh_->colors.push_back(color);
    }
    // Split along the a-c diagonal, the same halves the normal was summed from.
    mesh_->indices.insert(mesh_->indices.end(),
                          {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::FacingTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& facing,
                                 const Color& color) {
    // Swapping two corners flips the normal. A face exactly edge-on to `facing` keeps the order
    // given.
    if (glm::dot(glm::cross(b - a, c - a), facing) >= 0)
        Triangle(a, b, c, color);
    else
        Triangle(a, c, b, color);
}

void MeshBuilder::FacingQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                             const Vec3& facing, const Color& color) {
    // Reversing the corners also moves the split from a-c to b-d, which alters the surface when
    // the four don't lie in one plane.
    if (glm::dot(glm::cross(b - a, c - a) + glm::cross(c - a, d - a), facing) >= 0)
        Quad(a, b, c, d, color);
    else
        Quad(d, c, b, a, color);
}

void MeshBuilder::Box(const Vec3& centre, const Vec3& size, const Color& color,
                      const Quat& rotation, bool bottom) {
    const Vec3 h = size * 0.5f;
    // Corners are given as signs of the half size and turned before the centre is added, so the
    // box rotates about its own middle. Unrotated with size (2, 4, 6), P(1, 1, 1) is centre + (1,
    // 2, 3).
    const auto P = [&](float x, float y, float z) {
        return centre + rotation * Vec3(x * h.x, y * h.y, z * h.z);
    };
    // Each face clockwise seen from outside.
    Quad(P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), color);      // top
    Quad(P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), color);  // back (-z)
    Quad(P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1), color);      // front (+z)
    Quad(P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1), color);  // left (-x)
    Quad(P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), color);      // right (+x)
    if (bottom) Quad(P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), color);
}

void MeshBuilder::Cylinder(const Vec3& base, float radius, float height, int segments,
                           const Color& color, float topRadius, bool caps) {
    // A negative top radius, the default, means straight sides; 0 is kept as it is and makes a
    // cone.
    if (topRadius < 0) topRadius = radius;
    const auto ring = [&](int i, float r, float y) {
        // With 4 segments the corners stand at 0, 90, 180 and 270 degrees; the last side's i + 1
        // reaches 360 and closes the ring.
        const float a = 2 * platform::kPi * static_cast<float>(i) / static_cast<float>(segments);
        return base + Vec3(std::cos(a) * r, y, std::sin(a) * r);
    };
    const Vec3 top = base + Vec3(0, height, 0);
    for (int i = 0; i < segments; ++i) {
        const Vec3 b0 = ring(i, radius, 0), b1 = ring(i + 1, radius, 0);
        const Vec3 t0 = ring(i, topRadius, height), t1 = ring(i + 1, topRadius, height);
        // Angles run counter-clockwise seen from above, so seen from outside i + 1 lies left.
        if (topRadius > 0)
            Quad(b0, t0, t1, b1, color);
        else
            Triangle(b0, top, b1, color);
        // The caps are fans round the middle with opposite windings, so the lower faces down and
        // the upper faces up. A cone has no upper cap, as its tip has no area.
        if (caps && radius > 0) Triangle(base, b0, b1, color);
        if (caps && topRadius > 0) Triangle(top, t1, t0, color);
    }
}

void MeshBuilder::Gable(const Vec3& base, float width, float depth, float height,
                        const Color& color, const Quat& rotation) {
    // `base` is the middle of the rectangle at eaves height. The underside stays open.
    const float w = width * 0.5f, d = depth * 0.5f;
    const auto P = [&](float x, float y, float z) { return base + rotation * Vec3(x, y, z); };
    Quad(P(-w, 0, d), P(0, height, d), P(0, height, -d), P(-w, 0, -d), color);  // left slope
    Quad(P(w, 0, -d), P(0, height, -d), P(0, height, d), P(w, 0, d), color);    // right slope
    Triangle(P(w, 0, -d), P(-w, 0, -d), P(0, height, -d), color);               // back gable
    Triangle(P(-w, 0, d), P(w, 0, d), P(0, height, d), color);                  // front gable
}

void MeshBuilder::Blob(const Vec3& centre, const Vec3& scale, const Color& color) {
    // An icosahedron: 20 facets, the fewest that still read as round.
    constexpr float t = 1.6180340f;
    const std::array<Vec3, 12> v = {Vec3(-1, t, 0), Vec3(1, t, 0), Vec3(-1, -t, 0), Vec3(1, -t, 0),
                                    Vec3(0, -1, t), Vec3(0, 1, t), Vec3(0, -1, -t), Vec3(0, 1, -t),
                                    Vec3(t, 0, -1), Vec3(t, 0, 1), Vec3(-t, 0, -1), Vec3(-t, 0, 1)};
    static constexpr int faces[20][3] = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Normalising puts the corners on a unit sphere before stretching, so `scale` holds the ball's
    // radii along the axes, not its full width.
    const auto place = [&](int i) {
        return centre + glm::normalize(v[static_cast<std::size_t>(i)]) * scale;
    };
    for (const auto& f : faces) {
        const Vec3 a = place(f[0]), b = place(f[1]), c = place(f[2]);
        // The direction from the centre to the facet's middle points outwards, so the winding of
        // the rows in `faces` doesn't matter.
        FacingTriangle(a, b, c, (a + b + c) / 3.f - centre, color);
    }
}

std::shared_ptr<Mesh> MeshBuilder::Finish() {
    // The move leaves mesh_ null, so a new mesh must be set before the builder is used again. The
    // name is kept, and later meshes carry it too.
    auto done = std::move(mesh_);
    done->name = name_;
    done->MarkChanged();
    ShrinkToFit(*done);
    mesh_ = std::make_shared<Mesh>();
    return done;
}

}  // namespace fw
