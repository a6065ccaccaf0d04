/*
 * Builds procedural meshes, keeps shaders and materials, turns cameras into queued render requests
 * and holds the engine's graphics settings; it draws nothing itself. The mesh builders fill vertex
 * and index arrays and end in Finish, whose MarkChanged pads the arrays, refits the bounds and
 * raises the version. Materials point into a fixed shader table, and a mesh renderer replaces
 * shared materials by private copies once editable ones are asked for. A camera freezes its state
 * into a CameraView, whose matrices also serve to project points. The settings live in one
 * per-engine object behind the Current functions.
 */
#include "platform/render/rendering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"

namespace fw::platform {

namespace {

/// Adds a triangle with its own vertices and flat normal, wound so that it faces `outward`.
void FlatTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, const Color& color,
                  Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1}) {
    // The length of the cross product is twice the triangle's area. Below 1e-12 the corners
    // coincide or lie on one line, so there is no usable normal and the triangle is dropped.
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-12f) return;
    n /= len;
    // Exchanging two corners reverses the winding. The texture coordinates must move with them,
    // and the normal must flip, or lighting and visible side would disagree.
    if (glm::dot(n, outward) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
        n = -n;
    }
    // Read before the pushes, so the new indices start after what the mesh already holds: with 24
    // vertices present the triangle gets 24, 25 and 26.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const auto& [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
        m.uvs.push_back(uv);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

/// A flat quad p0 p1 p2 p3 (in order round its edge) facing `outward`.
void FlatQuad(Mesh& m, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3,
              const Vec3& outward, const Color& color) {
    Vec3 n = glm::cross(p1 - p0, p2 - p0);
    // When the first three corners give no area, for example because p0 and p1 coincide, the other
    // half of the quad may still define the plane. Only if both halves are degenerate is nothing
    // added.
    if (glm::length(n) < 1e-12f) n = glm::cross(p2 - p0, p3 - p0);
    if (glm::length(n) < 1e-12f) return;
    n = glm::normalize(n);
    std::array<Vec3, 4> p{p0, p1, p2, p3};
    std::array<Vec2, 4> uv{Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
    // Swapping corners 1 and 3 reverses the order round the edge but keeps the diagonal from 0 to
    // 2, so the index pattern below suits both cases.
    if (glm::dot(n, outward) < 0) {
        std::swap(p[1], p[3]);
        std::swap(uv[1], uv[3]);
        n = -n;
    }
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(p[static_cast<std::size_t>(i)]);
        m.normals.push_back(n);
        m.colors.push_back(color);
        m.uvs.push_back(uv[static_cast<std::size_t>(i)]);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Last step of every builder here, including one that returns an empty mesh: without MarkChanged
// the bounds and version would not reflect the new vertices.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, std::string name) {
    m->name = std::move(name);
    m->MarkChanged();
    return m;
}

/// Keeps the optional arrays the same length as the positions.
void Pad(Mesh& m) {
    // Normals are filled up even when there are none, while colours and texture coordinates may
    // stay absent: an empty array is left empty. An array longer than the positions is cut.
    const std::size_t n = m.positions.size();
    if (m.normals.size() != n) m.normals.resize(n, Vec3(0, 1, 0));
    if (!m.colors.empty() && m.colors.size() != n) m.colors.resize(n);
    if (!m.uvs.empty() && m.uvs.size() != n) m.uvs.resize(n, Vec2(0, 0));
}
}  // namespace

// Each channel is clamped before scaling, so bright values saturate instead of wrapping in eight
// bits: 1.5 becomes 255, 0.2 becomes 51 and -1 becomes 0.
VertexColor::VertexColor(const Color& c)
    : r(static_cast<std::uint8_t>(RoundToInt(Clamp01(c.r) * 255.f))),
      g(static_cast<std::uint8_t>(RoundToInt(Clamp01(c.g) * 255.f))),
      b(static_cast<std::uint8_t>(RoundToInt(Clamp01(c.b) * 255.f))),
      a(static_cast<std::uint8_t>(RoundToInt(Clamp01(c.a) * 255.f))) {}

// A mesh without sub-meshes answers any index with its whole index range. Once sub-meshes exist,
// an index outside the list gives a default SubMesh.
Mesh::SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<std::size_t>(index)];
}

// Closes the running range and opens an empty one at the current end of the indices. The first
// call on a mesh with 6 indices makes {0, 6} and {6, 0}; after 3 more indices MarkChanged turns
// the second into {6, 3}. Called before any index exists, it leaves sub-mesh 0 empty.
void Mesh::BeginSubMesh() {
    const auto end = static_cast<std::uint32_t>(indices.size());
    if (subMeshes.empty()) {
        subMeshes.push_back({0, end});
    } else {
        SubMesh& last = subMeshes.back();
        last.count = end - last.first;
    }
    subMeshes.push_back({end, 0});
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Seeded with the first vertex and not with zero, which would pull the origin into the box of
    // a mesh lying away from it.
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// Smooths across shared vertices only: two vertices at the same position but with different
// indices keep separate normals, so hard edges survive where vertices were duplicated.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0.f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle naming a vertex that does not exist is skipped whole, before any position is
        // read.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalised on purpose of the sum: its length grows with the triangle's area, so
        // large faces weigh more in the average than slivers.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices used by no triangle, or whose face normals cancel out, get straight up instead
        // of a division by zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
}

// Must follow any direct edit of the arrays. Padding, bounds and sub-mesh length are all derived
// from them, and the version changes so that a holder of the old number can tell that its data is
// stale.
void Mesh::MarkChanged() {
    // Close the last sub-mesh so that it covers the indices added since BeginSubMesh.
    if (!subMeshes.empty())
        subMeshes.back().count =
            static_cast<std::uint32_t>(indices.size()) - subMeshes.back().first;
    Pad(*this);
    RecalculateBounds();
    ++version_;
}

// Adds a transformed copy of the other mesh behind the present contents. The other mesh's
// sub-meshes are not taken over: if this mesh has sub-meshes, all the new indices fall into its
// last one.
void Mesh::Append(const Mesh& other, const Mat4& m, const Color& tint) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // Colours are needed as soon as either side has them or the tint differs from the default
    // colour. The vertices already present are then filled up first, so that later pushes line up
    // with the positions.
    const bool withColors = !colors.empty() || !other.colors.empty() || tint != Color();
    const bool withUvs = !uvs.empty() || !other.uvs.empty();
    if (withColors) colors.resize(positions.size());
    if (withUvs) uvs.resize(positions.size(), Vec2(0, 0));
    normals.resize(positions.size(), Vec3(0, 1, 0));
    // Normals need the inverse transpose to stay perpendicular under uneven scale. With x scaled
    // by 2, a normal along (1, 1, 0) turns towards (0.5, 1, 0), not (2, 1, 0); the length is
    // restored in the loop.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(m * Vec4(other.positions[i], 1.f)));
        const Vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : Vec3(0, 1, 0);
        const float len = glm::length(n);
        normals.push_back(len > 1e-12f ? n / len : Vec3(0, 1, 0));
        if (withColors) {
            const Color c = i < other.colors.size() ? other.colors[i].color() : Color();
            colors.push_back(Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a));
        }
        if (withUvs) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0, 0));
    }
    // A mirroring transform turns the winding inside out; swap to keep the fronts in front.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    // Only whole triangles are copied; one or two indices left over at the end are dropped. Adding
    // base shifts them to the vertices just appended.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const std::uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base,
                            c = other.indices[i + 2] + base;
        if (mirrored)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    }
    MarkChanged();
}

// Six separate quads centred on the origin, 24 vertices in all for a box with no zero side, so
// that every face keeps its own flat normal.
std::shared_ptr<Mesh> Mesh::Box(const Vec3& size, const Color& color) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0.f);
            n[axis] = static_cast<float>(sign);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::array<Vec3, 4> p{};
            // The corners run once round the face in the plane of the two other axes. Their
            // direction suits just one of the two signs; FlatQuad turns the other round by
            // comparing with n.
            const float su[4] = {-1, -1, 1, 1}, sv[4] = {-1, 1, 1, -1};
            for (int k = 0; k < 4; ++k) {
                Vec3 q(0.f);
                q[axis] = h[axis] * static_cast<float>(sign);
                q[u] = h[u] * su[k];
                q[v] = h[v] * sv[k];
                p[static_cast<std::size_t>(k)] = q;
            }
            FlatQuad(*m, p[0], p[1], p[2], p[3], n, color);
        }
    }
    return Finish(m, "Box");
}

// Stands centred on the origin along y. A negative topRadius means the same radius as the bottom,
// zero makes a cone, and fewer than 3 segments are raised to 3.
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, const Color& color,
                                     float topRadius) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    if (topRadius < 0) topRadius = radius;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    auto ring = [&](int i, float r, float y) {
        // The angle is taken from i afresh, so the ring does not drift by summing. Segment i ends
        // at i + 1, and the last one closes at a full turn.
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vec3(std::cos(a) * r, y, std::sin(a) * r);
    };
    for (int i = 0; i < segments; ++i) {
        const Vec3 b0 = ring(i, radius, y0), b1 = ring(i + 1, radius, y0);
        const Vec3 t0 = ring(i, topRadius, y1), t1 = ring(i + 1, topRadius, y1);
        const Vec3 mid = (b0 + b1 + t0 + t1) * 0.25f;
        const Vec3 outward(mid.x, 0, mid.z);
        // A zero top radius would fold two quad corners into one, so the side becomes a triangle
        // to the tip. Its reference direction is tilted upwards because the side of a cone faces
        // partly up.
        if (topRadius > 0)
            FlatQuad(*m, b0, t0, t1, b1, outward, color);
        else
            FlatTriangle(*m, b0, Vec3(0, y1, 0), b1, outward + Vec3(0, radius, 0), color);
        if (radius > 0) FlatTriangle(*m, Vec3(0, y0, 0), b0, b1, Vec3(0, -1, 0), color);
        if (topRadius > 0) FlatTriangle(*m, Vec3(0, y1, 0), t0, t1, Vec3(0, 1, 0), color);
    }
    return Finish(m, topRadius > 0 ? "Cylinder" : "Cone");
}

// A ramp centred on the origin: full height at the back (-z), falling to the bottom edge at the
// front (+z).
std::shared_ptr<Mesh> Mesh::Wedge(const Vec3& size, const Color& color) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // Profile in (y, z): back bottom, back top, front bottom; extruded along x.
    const auto P = [&](float x, int k) {
        const Vec3 profile[3] = {{0, -h.y, -h.z}, {0, h.y, -h.z}, {0, -h.y, h.z}};
        Vec3 p = profile[k];
        p.x = x;
        return p;
    };
    const float l = -h.x, r = h.x;
    FlatQuad(*m, P(l, 0), P(l, 2), P(r, 2), P(r, 0), {0, -1, 0}, color);           // bottom
    FlatQuad(*m, P(l, 0), P(l, 1), P(r, 1), P(r, 0), {0, 0, -1}, color);           // back
    // The slope runs along (-size.y, size.z) in (y, z), and (size.z, size.y) is perpendicular to
    // it: the products -size.y * size.z and size.z * size.y cancel. Its length does not matter, as
    // only the sign of the dot product is used.
    FlatQuad(*m, P(l, 1), P(l, 2), P(r, 2), P(r, 1), {0, size.z, size.y}, color);  // slope
    FlatTriangle(*m, P(l, 0), P(l, 1), P(l, 2), {-1, 0, 0}, color);
    FlatTriangle(*m, P(r, 0), P(r, 1), P(r, 2), {1, 0, 0}, color);
    return Finish(m, "Wedge");
}

// Unlike the flat builders it shares vertices between cells: 10 by 10 cells need 11 by 11 = 121
// vertices and 600 indices. Without a height function the grid is flat at y = 0, and without a
// colour function the default colour is used.
std::shared_ptr<Mesh> Mesh::Grid(const Vec2& size, int cellsX, int cellsZ,
                                 const HeightFunction& height, const ColorFunction& colorAt) {
    auto m = std::make_shared<Mesh>();
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    const int nx = cellsX + 1, nz = cellsZ + 1;
    const auto at = [&](float x, float z) { return height ? height(x, z) : 0.f; };
    const float dx = size.x / static_cast<float>(cellsX), dz = size.y / static_cast<float>(cellsZ);
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            const float x = -size.x * 0.5f + dx * static_cast<float>(i);
            const float z = -size.y * 0.5f + dz * static_cast<float>(j);
            const Vec3 p(x, at(x, z), z);
            // The slope from the neighbours' heights: smooth without a second pass.
            const float hx = at(x + dx * 0.5f, z) - at(x - dx * 0.5f, z);
            const float hz = at(x, z + dz * 0.5f) - at(x, z - dz * 0.5f);
            // The two samples lie half a cell to either side, so hx is the rise over one full dx.
            // A rise of 2 over dx = 2 is a slope of 1 and gives (-1, 1, 0) before normalising. At
            // the border the samples fall outside the grid, so the height function must accept
            // such positions.
            const Vec3 n = glm::normalize(Vec3(-hx / dx, 1.f, -hz / dz));
            m->positions.push_back(p);
            m->normals.push_back(n);
            m->uvs.emplace_back(static_cast<float>(i) / static_cast<float>(cellsX),
                                static_cast<float>(j) / static_cast<float>(cellsZ));
            m->colors.push_back(colorAt ? colorAt(p, n) : Color());
        }
    }
    for (int j = 0; j < cellsZ; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            // Vertices were stored row by row along x, nx to a row. With 2 cells across, nx is 3,
            // and the far corner v(1, 1) of cell i = 1, j = 0 is 1 * 3 + 2 = 5.
            const auto v = [&](int a, int b) {
                return static_cast<std::uint32_t>((j + b) * nx + (i + a));
            };
            // Clockwise seen from above (+y): (0,0) → (0,1) → (1,1).
            m->indices.insert(m->indices.end(),
                              {v(0, 0), v(0, 1), v(1, 1), v(0, 0), v(1, 1), v(1, 0)});
        }
    }
    return Finish(m, "Grid");
}

// Lays a band along a line of points, either as one strip or as separate dashes. Fewer than two
// distinct points yield an empty but finished mesh, never null.
std::shared_ptr<Mesh> Mesh::Ribbon(const std::vector<Vec3>& input, const RibbonOptions& o) {
    auto m = std::make_shared<Mesh>();
    std::vector<Vec3> pts;
    // Points closer than 1e-4 to the last one kept are dropped, since a segment without length has
    // no direction. The dashes below normalise segments without a check and rely on this.
    for (const Vec3& p : input)
        if (pts.empty() || glm::length(p - pts.back()) > 1e-4f) pts.push_back(p);
    // A closed line repeats its first point at the end, unless the input already did. The seam
    // thus has two rows at one place, which lets the texture coordinate run on to the full length
    // there.
    if (o.closed && pts.size() > 2 && glm::length(pts.front() - pts.back()) > 1e-4f)
        pts.push_back(pts.front());
    if (pts.size() < 2) return Finish(m, "Ribbon");
    // Wrapping needs at least three different points plus the repeated one; a shorter closed line
    // keeps one-sided tangents at its ends.
    const bool loop = o.closed && pts.size() > 3;
    const std::size_t n = pts.size();
    std::vector<float> dist(n, 0.f);
    for (std::size_t i = 1; i < n; ++i) dist[i] = dist[i - 1] + glm::length(pts[i] - pts[i - 1]);
    const auto tangentAt = [&](std::size_t i) {
        // In a loop the last point equals the first, so the neighbour before point 0 is n - 2, and
        // the one after the last is 1. Taking n - 1 or 0 would add a step of no length and leave
        // the two seam rows with different directions.
        Vec3 prev = i > 0 ? pts[i - 1] : (loop ? pts[n - 2] : pts[i]);
        Vec3 next = i + 1 < n ? pts[i + 1] : (loop ? pts[1] : pts[i]);
        Vec3 t = next - prev;
        return glm::length(t) > 1e-6f ? glm::normalize(t) : Vec3(0, 0, 1);
    };
    const Vec3 up(0, 1, 0);
    struct Frame {
        Vec3 left, right, normal;
    };
    const auto frameAt = [&](const Vec3& p, const Vec3& t) {
        // For a line along +z this gives +x, the right-hand side. A vertical line is parallel to
        // up and has no such side, so +x is assumed.
        Vec3 side = glm::cross(up, t);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec3(1, 0, 0);
        const Vec3 normal = glm::normalize(glm::cross(t, side));
        // The offset moves the band sideways, positive to the right, and the lift along its own
        // normal, not along world up, so the clearance stays even on slopes.
        const Vec3 centre = p + side * o.offset + normal * o.lift;
        return Frame{centre - side * (o.width * 0.5f), centre + side * (o.width * 0.5f), normal};
    };
    const auto emit = [&](const Frame& f, float v) {
        for (const auto& [p, u] : {std::pair{f.left, 0.f}, std::pair{f.right, 1.f}}) {
            m->positions.push_back(p);
            m->normals.push_back(f.normal);
            m->colors.push_back(o.color);
            m->uvs.emplace_back(u, v);
        }
    };
    // Joins consecutive rows of two vertices each, so it depends on emit adding exactly left then
    // right. Rows 0 and 1 starting at vertex 0 give the triangles 0, 2, 3 and 0, 3, 1.
    const auto strip = [&](std::uint32_t first, std::uint32_t rows) {
        for (std::uint32_t r = 0; r + 1 < rows; ++r) {
            const std::uint32_t a = first + r * 2;  // left, right of row r; then row r + 1
            // Clockwise from above when travelling +z: left(r) → left(r+1) → right(r+1).
            m->indices.insert(m->indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
        }
    };
    if (o.dash <= 0) {
        for (std::size_t i = 0; i < n; ++i)
            emit(frameAt(pts[i], tangentAt(i)), dist[i] * o.uvPerMetre);
        strip(0, static_cast<std::uint32_t>(n));
    } else {
        // Point and tangent at a distance along the line.
        const auto sample = [&](float s, Vec3& p, Vec3& t) {
            // Finds the first point beyond s and steps back one to the start of its segment. With
            // distances 0, 4, 10 and s = 7 that is segment 1, and f = (7 - 4) / 6 = 0.5.
            const auto it = std::upper_bound(dist.begin(), dist.end(), s);
            std::size_t i =
                it == dist.begin() ? 0 : static_cast<std::size_t>(it - dist.begin()) - 1;
            // At s equal to the total length the search ends at the last point, which starts no
            // segment; the final segment is used with f = 1.
            i = std::min(i, n - 2);
            const float seg = dist[i + 1] - dist[i];
            const float f = seg > 0 ? Clamp01((s - dist[i]) / seg) : 0.f;
            p = glm::mix(pts[i], pts[i + 1], f);
            t = glm::normalize(pts[i + 1] - pts[i]);
        };
        const float total = dist.back();
        // A negative gap counts as none, so the period is at least the dash length and the loop
        // advances. With a total of 12, dash 3 and gap 2, the dashes cover 0 to 3, 5 to 8 and 10
        // to 12, the last cut at the end.
        const float period = o.dash + std::max(0.f, o.gap);
        for (float s = 0; s < total; s += period) {
            const float e = std::min(total, s + o.dash);
            // Every dash has its own four vertices and its texture coordinate starts again at 0.
            // It is one straight quad from start to end, so a dash reaching over a bend cuts the
            // corner.
            const auto first = static_cast<std::uint32_t>(m->positions.size());
            Vec3 p, t;
            sample(s, p, t);
            emit(frameAt(p, t), 0.f);
            sample(e, p, t);
            emit(frameAt(p, t), (e - s) * o.uvPerMetre);
            strip(first, 2);
        }
    }
    return Finish(m, "Ribbon");
}

// Faceted sphere round the origin, with at least 3 segments and 2 rings; two rings make just the
// two caps.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings, const Color& color) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    const auto P = [&](int i, int j) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // Latitude from -90 degrees at j = 0 to +90 at j = rings; with 4 rings, j = 1 is -45
        // degrees.
        const float b = kPi * static_cast<float>(j) / static_cast<float>(rings) - kPi * 0.5f;
        return Vec3(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a)) * radius;
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            const Vec3 a = P(i, j), b = P(i + 1, j), c = P(i + 1, j + 1), d = P(i, j + 1);
            // As the centre is the origin, the sum of the corners points out of the sphere and can
            // serve as the outward direction without being normalised.
            const Vec3 out = a + b + c + d;
            // At the lower pole a and b are the same point, and at the upper pole c and d are, so
            // one triangle is enough in the first and last ring.
            if (j == 0)
                FlatTriangle(*m, a, c, d, out, color);
            else if (j == rings - 1)
                FlatTriangle(*m, a, b, d, out, color);
            else
                FlatQuad(*m, a, b, c, d, out, color);
        }
    return Finish(m, "Sphere");
}

// --- shaders ---

Shader::Shader(std::string name, Model model, Blend blend, std::string renderType)
    : name_(std::move(name)), model_(model), blend_(blend), renderType_(std::move(renderType)) {}

// Looks for an exact, case-sensitive name. The result points into a static table, so it may be
// stored and compared by address and must not be deleted; an unknown name gives null.
const Shader* Shader::Find(std::string_view name) {
    static const std::array<Shader, 9> kShaders = {
        Shader("Standard", Model::Standard, Blend::Opaque, "Opaque"),
        Shader("Standard (Specular setup)", Model::StandardSpecular, Blend::Opaque, "Opaque"),
        Shader("Mobile/Diffuse", Model::MobileDiffuse, Blend::Opaque, "Opaque"),
        Shader("Legacy Shaders/Diffuse", Model::VertexLit, Blend::Opaque, "Opaque"),
        Shader("Unlit", Model::Unlit, Blend::Opaque, "Opaque"),
        Shader("Unlit/Transparent", Model::Unlit, Blend::Transparent, "Transparent"),
        Shader("Transparent/Diffuse", Model::VertexLit, Blend::Transparent, "Transparent"),
        Shader("Particles/Additive", Model::Unlit, Blend::Additive, "Transparent"),
        Shader("Navigation/Map", Model::Map, Blend::Opaque, "Opaque"),
    };
    for (const Shader& s : kShaders)
        if (s.name() == name) return &s;
    // Reported once per engine (once per process without one).
    struct Reported {
        std::set<std::string, std::less<>> names;
    };
    static Reported withoutEngine;
    Engine* engine = Engine::CurrentOrNull();
    Reported& reported = engine ? engine->State<Reported>() : withoutEngine;
    // The insertion tells whether the name is new to the set, so repeated lookups of one missing
    // shader log a single line.
    if (reported.names.insert(std::string(name)).second)
        LogWarning("there is no shader \"{}\"", name);
    return nullptr;
}

// --- materials ---

Material::Material(const Shader* shader, std::string materialName)
    : name(std::move(materialName)), shader_(shader ? shader : Shader::Find("Standard")) {}

void Material::SetShader(const Shader* shader) {
    // Together with the constructor, which puts Standard in place of null, this keeps shader_
    // non-null, so the warning itself can read its name.
    if (!shader) {
        LogWarning("material \"{}\" keeps shader \"{}\": the new shader does not exist", name,
                   shader_->name());
        return;
    }
    shader_ = shader;
}

// The main colour lives in the public member, so setting it by name or directly has the same
// effect. Other names go into a map and are accepted whether or not the shader uses them.
void Material::SetColor(std::string_view property, const Color& value) {
    if (property == "_Color") {
        color = value;
        return;
    }
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), value);
    else
        it->second = value;
}

Color Material::GetColor(std::string_view property, const Color& fallback) const {
    if (property == "_Color") return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    // The search uses the view as it is; a std::string for the key is built only when the property
    // is new.
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        it->second = value;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
        return;
    }
    auto it = textures_.find(property);
    if (it == textures_.end())
        textures_.emplace(std::string(property), std::move(texture));
    else
        it->second = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == "_MainTex") return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

// True for the main colour and texture even if the texture is null. Other names count once they
// were set on this material, a null texture included; the shader is not consulted.
bool Material::HasProperty(std::string_view property) const {
    return property == "_Color" || property == "_MainTex" || colors_.count(property) ||
           floats_.count(property) || textures_.count(property);
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps each keyword in the list at most once, however often it is enabled.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// --- mesh renderer ---

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      isStatic(other.isStatic),
      sharedMaterials_(other.sharedMaterials_) {}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // The new materials belong to whoever else uses them, so all private-copy flags are cleared; a
    // flag left standing would let edits through materials() reach the shared originals.
    sharedMaterials_ = std::move(materials);
    instanced_.clear();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials_.empty())
        sharedMaterials_.push_back(std::move(material));
    else
        sharedMaterials_[0] = std::move(material);
    // Only slot 0 was replaced, so only its flag is withdrawn and the other slots keep their
    // private copies. An empty list already means that nothing has been copied.
    if (!instanced_.empty()) instanced_[0] = false;
}

// Shares the side effect of materials(): all slots get private copies, not just the first. That
// call fills slot 0 if need be, so front() exists.
Material& MeshRenderer::material() {
    return *materials().front();
}

// Gives editable materials, copying each shared one the first time. The pointers are owned by the
// slots and last only while the slot keeps that material, so fetch them again after setting new
// ones.
std::vector<Material*> MeshRenderer::materials() {
    if (sharedMaterials_.empty() || !sharedMaterials_[0]) {
        LogWarning("renderer on '{}' had no material: it gets a default one", gameObject().Path());
        if (sharedMaterials_.empty()) sharedMaterials_.emplace_back();
        sharedMaterials_[0] =
            std::make_shared<Material>(Shader::Find("Standard"), "Default-Material");
    }
    // The flags are missing after the list was replaced as a whole. Added entries count as not yet
    // copied, while existing ones keep their state.
    instanced_.resize(sharedMaterials_.size(), false);
    std::vector<Material*> out;
    for (std::size_t i = 0; i < sharedMaterials_.size(); ++i) {
        auto& slot = sharedMaterials_[i];
        if (!slot) slot = std::make_shared<Material>();
        if (!instanced_[i]) {
            // The slot now refers to the copy, so the renderer uses the edited version and later
            // calls return the same object. Other renderers still hold the original.
            auto copy = std::make_shared<Material>(*slot);
            copy->name = slot->name + " (Instance)";
            slot = std::move(copy);
            instanced_[i] = true;
        }
        out.push_back(slot.get());
    }
    return out;
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    const Mat4& m = transform().localToWorldMatrix();
    // Without a mesh the bounds shrink to a point at the object's position, the fourth column of
    // the matrix.
    if (!filter || !filter->sharedMesh) return {Vec3(m[3]), Vec3(0.f)};
    return filter->sharedMesh->bounds().Transformed(m);
}

// --- cameras ---

Mat4 CameraView::ViewMatrix() const {
    // Camera space is the camera object's own: +x right, +y up, looking down +z.
    const Mat4 world = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation);
    // Built from position and rotation alone, so a scaled camera object does not distort the view.
    return glm::inverse(world);
}

// Left-handed projection with depth from -1 to 1. The inputs are forced into a valid range first:
// near 5 with far 2 becomes far 5.05, so the planes cannot coincide.
Mat4 CameraView::ProjectionMatrix() const {
    const float n = std::max(1e-3f, nearClip);
    const float f = std::max(n * 1.01f, farClip);
    const float a = aspect > 0 && std::isfinite(aspect) ? aspect : 1.f;
    if (orthographic) {
        // The orthographic size is half the visible height: size 5 with aspect 2 shows 10 units up
        // and down and 20 across.
        const float h = std::max(1e-3f, orthographicSize);
        return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
    }
    const float fov = Clamp(fieldOfView, 1.f, 179.f);
    return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
}

// A target texture decides alone; otherwise the camera's part of the screen counts. Without an
// engine or a usable screen size the answer is 16:9, so projections still work.
float Camera::aspect() const {
    if (targetTexture)
        return static_cast<float>(targetTexture->width) / static_cast<float>(targetTexture->height);
    const Engine* engine = Engine::CurrentOrNull();
    if (!engine) return 16.f / 9.f;
    const Application& app = const_cast<Engine*>(engine)->app();
    if (app.screenWidth <= 0 || app.screenHeight <= 0) return 16.f / 9.f;
    // Components z and w of rect are its width and height as fractions of the screen. Half the
    // width of 1920 x 1080 gives 960 / 1080, about 0.89.
    const float w = static_cast<float>(app.screenWidth) * std::max(0.f, rect.z);
    const float h = static_cast<float>(app.screenHeight) * std::max(0.f, rect.w);
    return h > 0 && w > 0 ? w / h : 16.f / 9.f;
}

// Takes a snapshot by value. A queued request therefore keeps the pose and settings of the moment
// it was made, even if the camera moves before drawing.
CameraView Camera::View() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.aspect = aspect();
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.cullingMask = cullingMask;
    v.clearFlags = clearFlags;
    v.backgroundColor = backgroundColor;
    v.replacementShader = replacementShader_;
    v.replacementTag = replacementTag_;
    v.lighting = lighting;
    return v;
}

void Camera::Render() {
    // A later render of the same target replaces one not yet drawn, so a camera asked to render
    // every frame with no backend drawing (headless runs) holds at most one request.
    std::erase_if(requests_,
                  [&](const Request& r) { return !r.cube && r.target == targetTexture; });
    requests_.push_back({View(), targetTexture, false});
    // Counts requests, so one that replaces an undrawn request still adds to it.
    if (targetTexture) ++targetTexture->renderCount;
}

// Queues a render into all directions from the camera. A missing or flat target is refused with
// false and leaves the queue and counter untouched.
bool Camera::RenderToCubemap(std::shared_ptr<RenderTexture> cubemap) {
    if (!cubemap || !cubemap->isCubemap) {
        LogWarning("camera on '{}' cannot render a cube map into {}", gameObject().Path(),
                   cubemap ? "a flat texture" : "nothing");
        return false;
    }
    CameraView v = View();
    // A square view of 90 degrees covers exactly one face of a cube, so six of them close without
    // gap or overlap. Only the snapshot changes; the camera keeps its own field of view.
    v.fieldOfView = 90;
    v.aspect = 1;
    std::erase_if(requests_, [&](const Request& r) { return r.cube && r.target == cubemap; });
    // Counter and search both use the pointer, so they must come before it is moved into the
    // request.
    ++cubemap->renderCount;
    requests_.push_back({v, std::move(cubemap), true});
    return true;
}

// Takes effect from the next View() on; requests already queued keep the shader and tag they were
// made with.
void Camera::SetReplacementShader(const Shader* shader, std::string tag) {
    replacementShader_ = shader;
    replacementTag_ = std::move(tag);
}

void Camera::ResetReplacementShader() {
    replacementShader_ = nullptr;
    replacementTag_.clear();
}

// Maps the view to 0 to 1 from bottom left to top right, with z as the distance along the viewing
// direction rather than a depth value. With 90 degrees and aspect 1, a point 1 right and 2 ahead
// lands at x = 1 / 2 * 0.5 + 0.5 = 0.75. Behind a perspective camera z is negative and x and y are
// mirrored, so check z before using them.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const CameraView v = View();
    const Vec4 eye = v.ViewMatrix() * Vec4(world, 1.f);
    const Vec4 clip = v.ProjectionMatrix() * eye;
    // In perspective w equals the distance ahead, so a point level with the camera would divide by
    // zero; it is reported at the centre of the view.
    if (std::abs(clip.w) < 1e-9f) return {0.5f, 0.5f, eye.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, eye.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 p = WorldToViewportPoint(world);
    float w = 1920, h = 1080;
    if (targetTexture) {
        w = static_cast<float>(targetTexture->width);
        h = static_cast<float>(targetTexture->height);
    } else if (Engine* engine = Engine::CurrentOrNull()) {
        w = static_cast<float>(engine->app().screenWidth);
        h = static_cast<float>(engine->app().screenHeight);
    }
    // Places the view within rect, then scales to pixels counted from the bottom left. With rect
    // starting at 0.5 and 0.5 wide on 1920 pixels, the view's centre is (0.5 + 0.25) * 1920 =
    // 1440.
    return {(rect.x + p.x * rect.z) * w, (rect.y + p.y * rect.w) * h, p.z};
}

// Searches the scene on every call, so keep the result when using it repeatedly. Disabled cameras
// are passed over, and null means no engine or no enabled camera with the tag.
Camera* Camera::main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    for (GameObject* o : engine->scene().FindAllWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

// --- settings ---

namespace {
// One type holds all three groups, so they share a single entry in the engine's store and the same
// lifetime.
struct GraphicsState {
    RenderSettings render;
    QualitySettings quality;
    PostEffects post;
};

// One set per engine, in its state store: a new engine (a new test) starts from the defaults and
// nothing a scene unloads takes them away.
GraphicsState& State() {
    return Engine::Current().State<GraphicsState>();
}

// The position in the table is the quality level, so reordering rows changes what a stored level
// means. Rows and kLevelCount must be changed together.
const std::array<QualityLevel, QualitySettings::kLevelCount> kLevels = {{
    // name       shadow  dist  soft  draw  lights perPixel rain  post  msaa  resolution textures/s
    {"Fastest", 0, 0, false, 0.6f, 1, false, false, false, 0, 0.5f, 6},
    {"Fast", 0, 0, false, 0.7f, 2, false, true, false, 0, 0.75f, 10},
    {"Simple", 512, 40, false, 0.8f, 2, false, true, true, 0, 1.f, 0},
    {"Good", 1024, 60, false, 1.0f, 4, true, true, true, 0, 1.f, 0},
    {"Beautiful", 1024, 80, true, 1.0f, 6, true, true, true, 2, 1.f, 0},
    {"Fantastic", 2048, 100, true, 1.2f, 8, true, true, true, 4, 1.f, 0},
    {"Ultra", 2048, 140, true, 1.5f, 8, true, true, true, 4, 1.f, 0},
}};
}  // namespace

RenderSettings& RenderSettings::Current() {
    return State().render;
}
QualitySettings& QualitySettings::Current() {
    return State().quality;
}
PostEffects& PostEffects::Current() {
    return State().post;
}

// Out-of-range levels give the nearest row instead of reading past the table: -1 returns Fastest.
const QualityLevel& QualitySettings::Level(int level) {
    return kLevels[static_cast<std::size_t>(Clamp(level, 0, kLevelCount - 1))];
}

// Stores the clamped number only; the values behind it are fetched through Level(). A level that
// does not exist is logged and then replaced by the nearest one.
void QualitySettings::SetQualityLevel(int newLevel) {
    if (newLevel < 0 || newLevel >= kLevelCount)
        LogWarning("quality level {} does not exist; using {}", newLevel,
                   Clamp(newLevel, 0, kLevelCount - 1));
    level = Clamp(newLevel, 0, kLevelCount - 1);
}

}  // namespace fw::platform
