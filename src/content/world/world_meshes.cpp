/*
 * Builds the geometry of the game world from the terrain, the road samples and the node layouts,
 * and models the props that stand in it from plain boxes, cylinders and quads. The road, ground,
 * tunnel and street builders also return triangles for collision, made from the same points as the
 * drawn mesh. Road and tunnel builders walk along the road's distance s and step sideways with
 * RightOf. LidAt is the single source of a tunnel lid's height: the lid mesh, the portal faces and
 * the LidHeight query all call it, so they must change together through it. The builders keep no
 * state between calls.
 */
#include "content/world/world_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "content/world/mesh_builder.h"
#include "content/world/pixel_font.h"
#include "content/world/yard_layout.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"

namespace fw {

using platform::Color;
using platform::kPi;
using platform::Mesh;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {

const Vec3 kUp(0, 1, 0);

const Color kAsphalt(0.23f, 0.23f, 0.25f);
const Color kGravel(0.47f, 0.44f, 0.39f);
const Color kWalkway(0.55f, 0.54f, 0.52f);
const Color kConcrete(0.64f, 0.63f, 0.60f);
const Color kTunnelWall(0.58f, 0.57f, 0.54f);
const Color kTunnelCeiling(0.34f, 0.34f, 0.35f);
const Color kLamp(1.0f, 0.88f, 0.62f);
const Color kPaint(0.95f, 0.95f, 0.92f);
const Color kYellowPaint(0.96f, 0.78f, 0.18f);
const Color kWindow(0.16f, 0.22f, 0.30f);
const Color kMetal(0.55f, 0.56f, 0.58f);
const Color kDark(0.12f, 0.12f, 0.13f);

/// Lid columns reach this far either side of the road: just past the end of the cutting.
constexpr float kLidHalfWidth = WorldTerrain::kBlendEnd + 10.f;
// How far the lid floats above the higher of ground and hill, away from its seams, so the two
// surfaces do not fight for the same pixels.
constexpr float kLidLift = 0.25f;
constexpr float kLidTaper = 60.f;
// Half the width of the flat crown. Between it and the tube's side the ceiling slants from
// kTunnelHeight down to kWallTop; the tube profile, the lid columns and OpeningTop all rely on the
// same two corners.
constexpr float kArchHalfWidth = 2.6f;
constexpr float kWallTop = 4.6f;

// Appends one vertex and returns its index. Nothing is merged, so a point pushed twice with
// different colours gives two vertices and a hard colour edge.
std::uint32_t Push(Mesh& m, const Vec3& p, const Vec3& n, const Color& c) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(c);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

/// Both triangles of a strip quad a(i) → a(i+1) → b(i+1) → b(i), clockwise from its front.
void StripQuad(Mesh& m, std::uint32_t a0, std::uint32_t a1, std::uint32_t b1, std::uint32_t b0) {
    m.indices.insert(m.indices.end(), {a0, a1, b1, a0, b1, b0});
}

TriangleSoup SoupOf(const Mesh& m) {
    return {m.positions, m.indices};
}

/// The 3D direction of travel at sample i (the horizontal tangent tipped by the grade).
Vec3 Slope(const RoadGeometry& road, std::size_t i) {
    // Central difference over both neighbours, one-sided at the ends: sample 0 uses samples 0 and
    // 1, the last one uses itself and the one before. The road must have at least one sample, or
    // the size minus one wraps round.
    const std::size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, road.samples.size() - 1);
    const Vec3 d = road.samples[b].point - road.samples[a].point;
    // Neighbours that coincide give no direction, and normalising a zero vector would yield NaN,
    // so the horizontal tangent stands in.
    return glm::length(d) > 1e-4f ? glm::normalize(d) : road.samples[i].tangent;
}

/// Lateral columns of a tunnel lid and portal: regular steps with the tube's corners included.
std::vector<float> LidColumns() {
    std::vector<float> xs;
    // Steps inwards from the outer edge and stops more than 1 m short of the tube wall, so the
    // corner column that follows never leaves a sliver narrower than that.
    for (float x = -kLidHalfWidth; x < -kTunnelHalfWidth - 1.f; x += 12.5f) xs.push_back(x);
    for (float x : {-kTunnelHalfWidth, -kArchHalfWidth, kArchHalfWidth, kTunnelHalfWidth})
        xs.push_back(x);
    // The right side is stepped from its own outer edge and then reversed, which mirrors the left
    // side exactly and keeps the whole list ascending. The lid and portal loops join column k to k
    // + 1 and depend on that order.
    std::vector<float> right;
    for (float x = kLidHalfWidth; x > kTunnelHalfWidth + 1.f; x -= 12.5f) right.push_back(x);
    xs.insert(xs.end(), right.rbegin(), right.rend());
    return xs;
}

/// The lid's height `x` metres to the side of road point `p`: the hill as it was before the
/// cutting, tapering down into the cutting over the last kLidTaper metres before each portal
/// and onto the ground at its long edges, and always
/// clear of the tube.
float LidAt(const WorldTerrain& terrain, const TunnelSpan& tunnel, const RoadSample& p, float x) {
    const Vec3 q = p.point + RightOf(p.tangent) * x;
    // Distance to the nearer portal: 0 at either end and largest halfway. Callers pass a p within
    // the tunnel's span.
    const float inside = std::min(p.s - tunnel.s0, tunnel.s1 - p.s);
    // 1 over most of the width, falling to 0 across the last 12.5 m, which is one column step of
    // LidColumns.
    const float edge = 1.f - Smoothstep(kLidHalfWidth - 12.5f, kLidHalfWidth, std::abs(x));
    const float ground = terrain.Surface(q.x, q.z);
    const float hill =
        glm::mix(ground, terrain.Unflattened(q.x, q.z), Smoothstep(0, kLidTaper, inside) * edge);
    // Where it meets the ground (its long edges, the portals) the lid dips just under it, so the
    // ground draws the seam.
    const float meets = std::min(edge, Smoothstep(0, 15.f, inside));
    // The offset runs from 0.15 m below the ground at the seams to kLidLift above it once a point
    // is 15 m inside and clear of the long edges. Taking the larger of ground and hill keeps the
    // lid from sinking into the cutting's slopes.
    float h = std::max(ground, hill) + glm::mix(-0.15f, kLidLift, meets);
    // Over the tube and 3 m beyond its walls the lid stays at least 1.5 m above the ceiling,
    // whatever the hill does. This comes last so that it overrides the taper: at a portal the
    // hill's share is 0, and this line alone lifts the lid over the opening.
    if (std::abs(x) <= kTunnelHalfWidth + 3.f) h = std::max(h, p.point.y + kTunnelHeight + 1.5f);
    return h;
}

/// Where the portal's opening ends at the top for a column inside the tube.
float OpeningTop(float x) {
    // Follows the tube's own ceiling line: flat out to kArchHalfWidth, then straight down to
    // kWallTop at |x| = kTunnelHalfWidth. Beyond that the mix would extrapolate, so x must lie
    // inside the tube.
    const float a = std::abs(x);
    if (a <= kArchHalfWidth) return kTunnelHeight;
    return glm::mix(kTunnelHeight, kWallTop,
                    (a - kArchHalfWidth) / (kTunnelHalfWidth - kArchHalfWidth));
}

}  // namespace

// Sweeps a cross-section of shoulder, asphalt and shoulder over samples first to last, both
// included. A piece that starts at the sample where another ends meets it without a gap, and since
// Slope looks at the whole road's neighbours, both get the same normal there.
SolidMesh RoadSurface(const RoadGeometry& road, std::size_t first, std::size_t last) {
    auto m = std::make_shared<Mesh>();
    std::uint32_t prev[6] = {};
    for (std::size_t i = first; i <= last; ++i) {
        const RoadSample& p = road.samples[i];
        const Vec3 side = RightOf(p.tangent);
        const Vec3 n = glm::normalize(glm::cross(Slope(road, i), side));
        const bool tunnel = road.InTunnel(p.s);
        // In a tunnel the shoulder widens to the tube wall and becomes a walkway. Its negative
        // drop raises the outer edge by 0.12 m, where the open road's gravel falls away by
        // kShoulderDrop.
        const float outer = tunnel ? kTunnelHalfWidth : kRoadHalfWidth + kShoulderWidth;
        const float drop = tunnel ? -0.12f : kShoulderDrop;
        const Color shoulder = tunnel ? kWalkway : kGravel;
        const Vec3 l2 = p.point - side * outer - kUp * drop, l1 = p.point - side * kRoadHalfWidth;
        const Vec3 r1 = p.point + side * kRoadHalfWidth, r2 = p.point + side * outer - kUp * drop;
        // Six vertices for four points: the asphalt's edges l1 and r1 appear once in each colour,
        // so gravel and asphalt meet in a sharp line and do not blend across the strip.
        const std::uint32_t row[6] = {Push(*m, l2, n, shoulder), Push(*m, l1, n, shoulder),
                                      Push(*m, l1, n, kAsphalt), Push(*m, r1, n, kAsphalt),
                                      Push(*m, r1, n, shoulder), Push(*m, r2, n, shoulder)};
        // The first row has no row before it. From then on each row closes three strips with the
        // last one: left shoulder, asphalt, right shoulder.
        if (i > first) {
            StripQuad(*m, prev[0], row[0], row[1], prev[1]);
            StripQuad(*m, prev[2], row[2], row[3], prev[3]);
            StripQuad(*m, prev[4], row[4], row[5], prev[5]);
        }
        std::copy(std::begin(row), std::end(row), std::begin(prev));
    }
    m->name = "Road surface";
    m->MarkChanged();
    ShrinkToFit(*m);
    return {m, SoupOf(*m)};
}

// Paints the solid edge lines and the dashed centre line for samples first to last, both included.
// The last sample is kept in the sparse list too, so the edge lines reach the end of the piece:
// samples 0 to 5 leave 0, 2, 4 and 5.
std::shared_ptr<Mesh> RoadMarkings(const RoadGeometry& road, std::size_t first, std::size_t last) {
    std::vector<Vec3> points, sparse;
    for (std::size_t i = first; i <= last; ++i) {
        points.push_back(road.samples[i].point);
        // The edge lines follow the bends closely enough at every other sample.
        if ((i - first) % 2 == 0 || i == last) sparse.push_back(road.samples[i].point);
    }
    auto m = std::make_shared<Mesh>();
    const float edge = kRoadHalfWidth - 0.35f;
    for (float offset : {-edge, edge})
        m->Append(*Mesh::Ribbon(
            sparse, {.width = 0.16f, .offset = offset, .lift = 0.025f, .color = kPaint}));
    // Dash and gap together repeat every 12.8 m, a quarter of it painted. This line uses every
    // sample.
    m->Append(*Mesh::Ribbon(
        points, {.width = 0.15f, .lift = 0.025f, .dash = 3.2f, .gap = 9.6f, .color = kPaint}));
    m->name = "Road markings";
    m->MarkChanged();
    ShrinkToFit(*m);
    return m;
}

// Builds the given terrain blocks twice over: a drawn mesh with one flat colour per triangle, and
// a collision mesh whose triangles share their corner vertices across all the blocks of the call.
SolidMesh GroundMesh(const WorldTerrain& terrain, const std::vector<std::pair<int, int>>& blocks) {
    MeshBuilder builder("Ground");
    SolidMesh out;
    std::unordered_map<std::uint64_t, std::uint32_t> shared;
    const auto vertex = [&](int ix, int iz) {
        // Packs the grid point into one key, iz in the upper half and ix in the lower. The 32-bit
        // cast of ix matters: widened directly, a negative ix would fill the upper half with ones
        // and wipe out iz.
        const std::uint64_t key =
            static_cast<std::uint64_t>(iz) << 32 | static_cast<std::uint32_t>(ix);
        // The index offered is the current vertex count, which is where a new point lands if the
        // key is fresh. If the point is already known, emplace leaves the map alone and returns
        // the earlier index.
        auto [it, fresh] =
            shared.emplace(key, static_cast<std::uint32_t>(out.collision.vertices.size()));
        if (fresh) out.collision.vertices.push_back(terrain.Point(ix, iz));
        return it->second;
    };
    const auto facet = [&](int ax, int az, int bx, int bz, int cx, int cz, const Vec2& patch) {
        const Vec3 a = terrain.Point(ax, az), b = terrain.Point(bx, bz), c = terrain.Point(cx, cz);
        // The corners' order makes this normal point up. On flat ground, a to b along +z and a to
        // c along +x +z give a cross product along +y; swapping two corners would turn the facet
        // over.
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        builder.Triangle(a, b, c, terrain.FacetColor((a + b + c) / 3.f, n, patch));
        out.collision.indices.insert(out.collision.indices.end(),
                                     {vertex(ax, az), vertex(bx, bz), vertex(cx, cz)});
    };
    for (const auto& [bx, bz] : blocks) {
        // A block with an owner is cut into single grid cells; one without becomes a single cell
        // of kBlockCells a side, two triangles in all.
        const int step = terrain.BlockOwner(bx, bz) >= 0 ? 1 : WorldTerrain::kBlockCells;
        const int x0 = bx * WorldTerrain::kBlockCells, z0 = bz * WorldTerrain::kBlockCells;
        for (int iz = z0; iz < z0 + WorldTerrain::kBlockCells; iz += step)
            for (int ix = x0; ix < x0 + WorldTerrain::kBlockCells; ix += step) {
                // Clockwise from above, both triangles on the (0, 0)–(1, 1) diagonal, and both in
                // the field the cell's middle lies in.
                const Vec3 a = terrain.Point(ix, iz), c = terrain.Point(ix + step, iz + step);
                // Passing the cell's middle to both facets, rather than each one's own centre,
                // gives the two halves of a cell the same field.
                const Vec2 patch(0.5f * (a.x + c.x), 0.5f * (a.z + c.z));
                facet(ix, iz, ix, iz + step, ix + step, iz + step, patch);
                facet(ix, iz, ix + step, iz + step, ix + step, iz, patch);
            }
    }
    out.mesh = builder.Finish();
    return out;
}

// Builds a tunnel's four parts: tube, lights, lid and portals. The tube and the lid also get
// collision triangles; the lights and portals are only drawn.
TunnelMeshes TunnelParts(const WorldTerrain& terrain, const RoadGeometry& road,
                         const TunnelSpan& tunnel) {
    // Cross-sections of the tube: the exact ends of the tunnel and the road samples between them.
    // Samples within 1 m of an end are left out, as they would make very short segments beside it.
    std::vector<RoadSample> rows{road.At(tunnel.s0)};
    for (const RoadSample& p : road.samples)
        if (p.s > tunnel.s0 + 1.f && p.s < tunnel.s1 - 1.f) rows.push_back(p);
    rows.push_back(road.At(tunnel.s1));

    TunnelMeshes out;
    // The tube: walls and a shallow arch, seen from inside.
    MeshBuilder tube("Tunnel tube");
    MeshBuilder lights("Tunnel lights");
    // Lamps hang every 24 m, the first 12 m in, and none within 6 m of the far end. A tunnel from
    // s = 100 to 200 gets them at 112, 136, 160 and 184.
    float nextLight = tunnel.s0 + 12.f;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const RoadSample& a = rows[i];
        const RoadSample& b = rows[i + 1];
        const Vec3 sa = RightOf(a.tangent), sb = RightOf(b.tangent);
        const auto P = [](const RoadSample& r, const Vec3& side, float x, float y) {
            return r.point + side * x + kUp * y;
        };
        // Half the cross-section as (sideways, up) points from the foot of the wall to the crown.
        // The feet start 0.3 m below the road, so no gap shows beside the walkway. The loop below
        // mirrors the half with sign.
        const float profile[4][2] = {{kTunnelHalfWidth, -0.3f},
                                     {kTunnelHalfWidth, kWallTop},
                                     {kArchHalfWidth, kTunnelHeight},
                                     {-kArchHalfWidth, kTunnelHeight}};
        for (float sign : {-1.f, 1.f}) {
            for (int k = 0; k < 2; ++k) {
                const float x0 = sign * profile[k][0], y0 = profile[k][1],
                            x1 = sign * profile[k + 1][0], y1 = profile[k + 1][1];
                // The upright wall faces straight across the tube; the slanted piece, k = 1, also
                // faces down. The direction need not be unit length or exact, as it tells
                // FacingQuad which side to show.
                const Vec3 inward = -sa * sign - kUp * (k == 1 ? 1.f : 0.f);
                tube.FacingQuad(P(a, sa, x0, y0), P(b, sb, x0, y0), P(b, sb, x1, y1),
                                P(a, sa, x1, y1), inward, kTunnelWall);
            }
        }
        tube.FacingQuad(P(a, sa, -kArchHalfWidth, kTunnelHeight),
                        P(b, sb, -kArchHalfWidth, kTunnelHeight),
                        P(b, sb, kArchHalfWidth, kTunnelHeight),
                        P(a, sa, kArchHalfWidth, kTunnelHeight), -kUp, kTunnelCeiling);
        // A loop and not a single test, because a long segment may hold more than one lamp.
        // nextLight carries over from segment to segment.
        while (nextLight <= b.s && nextLight < tunnel.s1 - 6.f) {
            const RoadSample l = road.At(nextLight);
            lights.Box(l.point + kUp * (kTunnelHeight - 0.12f), Vec3(0.5f, 0.12f, 2.2f), kLamp,
                       platform::LookRotation(l.tangent), true);
            nextLight += 24.f;
        }
    }
    out.tube.mesh = tube.Finish();
    out.tube.collision = SoupOf(*out.tube.mesh);
    out.lights = lights.Finish();

    // The lid: the hill as it was before the cutting, over the length of the tube.
    const std::vector<float> columns = LidColumns();
    std::vector<RoadSample> lidRows;
    // Lid rows every 12 m, with the last clamped to the far portal: s from 100 to 130 gives rows
    // at 100, 112, 124 and 130. The break comes after the push, so the end row is present and
    // appears once.
    for (float s = tunnel.s0;; s += 12.f) {
        lidRows.push_back(road.At(std::min(s, tunnel.s1)));
        if (s >= tunnel.s1) break;
    }
    // LidAt returns a world height, so the road's own height is taken off before it is added to
    // the road point.
    const auto lidPoint = [&](const RoadSample& r, float x) {
        return r.point + RightOf(r.tangent) * x + kUp * (LidAt(terrain, tunnel, r, x) - r.point.y);
    };
    MeshBuilder lid("Tunnel lid");
    for (std::size_t i = 0; i + 1 < lidRows.size(); ++i)
        for (std::size_t k = 0; k + 1 < columns.size(); ++k) {
            const Vec3 a = lidPoint(lidRows[i], columns[k]),
                       b = lidPoint(lidRows[i + 1], columns[k]);
            const Vec3 c = lidPoint(lidRows[i + 1], columns[k + 1]),
                       d = lidPoint(lidRows[i], columns[k + 1]);
            for (const auto& tri : {std::array<Vec3, 3>{a, b, c}, std::array<Vec3, 3>{a, c, d}}) {
                // On the inside of a tight bend, lid rows can draw together or cross. Triangles
                // that collapse are skipped before the normalise, which would give NaN, and a
                // normal that came out pointing down is flipped before it is used for the colour.
                Vec3 n = glm::cross(tri[1] - tri[0], tri[2] - tri[0]);
                if (glm::length(n) < 1e-6f) continue;
                n = glm::normalize(n.y < 0 ? -n : n);
                lid.FacingTriangle(tri[0], tri[1], tri[2], kUp,
                                   terrain.FacetColor((tri[0] + tri[1] + tri[2]) / 3.f, n));
            }
        }
    out.lid.mesh = lid.Finish();
    out.lid.collision = SoupOf(*out.lid.mesh);

    // Portals: a face from the ground of the cutting up to the lid, open where the tube is.
    MeshBuilder portals("Tunnel portals");
    for (int end = 0; end < 2; ++end) {
        // Uses the lid's own first and last rows and the same columns, so the top of the face lies
        // exactly on the lid's edge.
        const RoadSample& r = end == 0 ? lidRows.front() : lidRows.back();
        const Vec3 side = RightOf(r.tangent);
        const Vec3 facing = end == 0 ? -r.tangent : r.tangent;
        for (std::size_t k = 0; k + 1 < columns.size(); ++k) {
            const float x0 = columns[k], x1 = columns[k + 1];
            // Both columns must be within the tube. This is exact because LidColumns holds the
            // tube's corners as columns, so no quad straddles the opening's side.
            const bool opening =
                std::abs(x0) <= kTunnelHalfWidth && std::abs(x1) <= kTunnelHalfWidth;
            // Bottom of the face: the ceiling line over the opening, elsewhere 3 m under the
            // ground so that uneven terrain leaves no gap below.
            const auto foot = [&](float x) {
                const Vec3 q = r.point + side * x;
                return opening ? r.point.y + OpeningTop(x) : terrain.Surface(q.x, q.z) - 3.f;
            };
            const Vec3 q0 = r.point + side * x0, q1 = r.point + side * x1;
            // Out where the lid has come down onto the ground there is no face to close.
            const float rise0 = LidAt(terrain, tunnel, r, x0) - terrain.Surface(q0.x, q0.z);
            const float rise1 = LidAt(terrain, tunnel, r, x1) - terrain.Surface(q1.x, q1.z);
            // At a portal the hill's share is 0, so columns more than 3 m beyond the tube wall sit
            // 0.15 m under the ground and their rise is -0.15. A quad is dropped only if both its
            // sides are this low.
            if (!opening && rise0 < 0.5f && rise1 < 0.5f) continue;
            const Vec3 a(q0.x, foot(x0), q0.z), b(q0.x, LidAt(terrain, tunnel, r, x0), q0.z);
            const Vec3 c(q1.x, LidAt(terrain, tunnel, r, x1), q1.z), d(q1.x, foot(x1), q1.z);
            // Concrete round the opening; further out the face is only the lid's edge over the
            // cutting, coloured like the ground it stands on.
            const bool nearTube = std::max(std::abs(x0), std::abs(x1)) <= kTunnelHalfWidth + 8.f;
            const Vec3 mid = 0.5f * (b + c);
            portals.FacingQuad(a, b, c, d, facing,
                               nearTube ? kConcrete : terrain.FacetColor(mid, kUp));
        }
        // A concrete collar round the opening.
        const Vec3 front = r.point + facing * 0.4f;
        portals.Box(front + side * (kTunnelHalfWidth + 0.5f) + kUp * (kWallTop * 0.5f),
                    Vec3(1.f, kWallTop, 0.8f), kConcrete, platform::LookRotation(r.tangent), false);
        portals.Box(front - side * (kTunnelHalfWidth + 0.5f) + kUp * (kWallTop * 0.5f),
                    Vec3(1.f, kWallTop, 0.8f), kConcrete, platform::LookRotation(r.tangent), false);
        portals.Box(front + kUp * (kTunnelHeight + 0.6f),
                    Vec3(2 * kTunnelHalfWidth + 2.f, 1.2f, 0.8f), kConcrete,
                    platform::LookRotation(r.tangent), false);
    }
    out.portals = portals.Finish();
    return out;
}

// Height of the tunnel lid over the point (x, z). Returns false and leaves height untouched when
// the nearest road is too far away or has no tunnel there. It evaluates LidAt at the exact point,
// so it can differ slightly from the drawn facets, which are flat between rows and columns.
bool LidHeight(const WorldTerrain& terrain, float x, float z, float& height) {
    const RoadNear near = terrain.NearestRoad(x, z);
    if (near.road < 0 || near.distance > kLidHalfWidth) return false;
    const RoadGeometry& road = Network().roads[static_cast<std::size_t>(near.road)];
    for (const TunnelSpan& t : road.tunnels)
        if (near.s > t.s0 && near.s < t.s1) {
            const RoadSample p = road.At(near.s);
            // Signed distance from the road, positive to the right, measured on the ground plane
            // only, since LidAt expects it that way.
            const float side =
                glm::dot(Vec3(x, 0, z) - Vec3(p.point.x, 0, p.point.z), RightOf(p.tangent));
            height = LidAt(terrain, t, p, side);
            return true;
        }
    return false;
}

// Paves a node: a round plaza at the hub and, for a city, the street to the yard and the yard
// itself. All of it is collision ground as well.
SolidMesh NodeStreets(const NodeLayout& node, bool city) {
    MeshBuilder b("Streets");
    const Vec3 hub = node.hub;
    constexpr int kSegments = 20;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / kSegments,
                    a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
        const Vec3 p0 =
            hub + Vec3(std::cos(a0) * kPlazaRadius, kPlazaLift, std::sin(a0) * kPlazaRadius);
        const Vec3 p1 =
            hub + Vec3(std::cos(a1) * kPlazaRadius, kPlazaLift, std::sin(a1) * kPlazaRadius);
        b.FacingTriangle(hub + Vec3(0, kPlazaLift, 0), p0, p1, kUp, kAsphalt);
    }
    if (city) {
        const auto flat = [&](float u0, float u1, float v0, float v1, float lift, const Color& c) {
            b.FacingQuad(node.At(u0, v0, lift), node.At(u1, v0, lift), node.At(u1, v1, lift),
                         node.At(u0, v1, lift), kUp, c);
        };
        // The street runs 4 m past the gate into the yard, so no seam opens between them. Where
        // the sheets overlap, their separate lift constants decide which one shows.
        flat(10, kYardGate + 4, -kRoadHalfWidth, kRoadHalfWidth, kStreetLift, kAsphalt);
        flat(kYardGate, kYardEnd, -kYardHalfWidth, kYardHalfWidth, kYardLift,
             Color(0.33f, 0.33f, 0.34f));
    }
    auto m = b.Finish();
    return {m, SoupOf(*m)};
}

// Paint for the surfaces of NodeStreets, in the same (u, v) frame. It lies 0.05 to 0.06 m up, so
// the street, yard and plaza lifts must stay below that or they would cover it.
std::shared_ptr<Mesh> NodeMarkings(const NodeLayout& node, bool city) {
    MeshBuilder b("Street markings");
    // Draws a straight stripe as a quad, widened by half its width to each side. The two ends must
    // differ, or the direction cannot be normalised.
    const auto line = [&](float u0, float v0, float u1, float v1, float width, const Color& c) {
        const Vec3 a = node.At(u0, v0, 0.05f), e = node.At(u1, v1, 0.05f);
        const Vec3 dir = glm::normalize(e - a), side = RightOf(dir) * (width * 0.5f);
        b.FacingQuad(a - side, e - side, e + side, a + side, kUp, c);
    };
    constexpr int kRing = 24;
    for (int i = 0; i < kRing; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / kRing,
                    a1 = 2 * kPi * static_cast<float>(i + 1) / kRing;
        const Vec3 o0(std::cos(a0), 0, std::sin(a0)), o1(std::cos(a1), 0, std::sin(a1));
        const Vec3 lift(0, 0.06f, 0);
        // A ring 0.4 m wide round the hub, from radius 5.6 to 6 m.
        b.FacingQuad(node.hub + o0 * 5.6f + lift, node.hub + o1 * 5.6f + lift,
                     node.hub + o1 * 6.f + lift, node.hub + o0 * 6.f + lift, kUp, kPaint);
    }
    if (city) {
        // Centre dashes 3 m long, every 12 m from u = 20. The test on u + 3 keeps the last one
        // from running over the gate.
        for (float u = 20; u + 3 < kYardGate; u += 12) line(u, 0, u + 3, 0, 0.15f, kPaint);
        for (float v : {-kRoadHalfWidth + 0.35f, kRoadHalfWidth - 0.35f})
            line(16, v, kYardGate, v, 0.16f, kPaint);
        // The yard's rim, the delivery bays at the far end and the trailer bay on the left.
        const float rimU = kYardEnd - 0.5f, rimV = kYardHalfWidth - 0.5f;
        line(kYardGate + 0.5f, -rimV, rimU, -rimV, 0.3f, kYellowPaint);
        line(kYardGate + 0.5f, rimV, rimU, rimV, 0.3f, kYellowPaint);
        line(rimU, -rimV, rimU, rimV, 0.3f, kYellowPaint);
        for (float v : {16.5f, 25.5f, 34.5f, 43.5f}) line(190, v, 230, v, 0.2f, kPaint);
        // The trailer bay: 30 m wide between the two lines and 28 m deep.
        for (float u : {170.f, 200.f}) line(u, -48, u, -20, 0.2f, kPaint);
        line(kYardGate + 2, -4.5f, kYardGate + 2, 4.5f, 0.4f, kPaint);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> SeaMesh() {
    MeshBuilder b("Sea");
    // Off the lagoon coast, out past the map's rim.
    const std::array<Vec2, 4> corner = {Vec2(600, -9500), Vec2(600, -6300), Vec2(9000, -1500),
                                        Vec2(9000, -9500)};
    std::array<Vec3, 4> p;
    // The corners are map positions, so the second coordinate goes to z and the height is 0.
    for (std::size_t i = 0; i < 4; ++i) p[i] = Vec3(corner[i].x, 0.f, corner[i].y);
    b.FacingQuad(p[0], p[1], p[2], p[3], kUp, Color(1, 1, 1));
    return b.Finish();
}

// A flat frame of land 20 km wide round the terrain, so that its rim does not end in empty sky.
// The north and south strips include the corners and the east and west ones fit between them, so
// no two overlap.
std::shared_ptr<Mesh> HorizonMesh(const WorldTerrain& terrain) {
    MeshBuilder b("Horizon");
    const Vec2 o = terrain.origin();
    const float x0 = o.x, z0 = o.y;
    // A row of n points spans n - 1 cells, hence the minus one.
    const float x1 = x0 + WorldTerrain::kCell * static_cast<float>(terrain.pointsX() - 1);
    const float z1 = z0 + WorldTerrain::kCell * static_cast<float>(terrain.pointsZ() - 1);
    constexpr float kFar = 20000.f;
    const float y = 8.f;
    const Color c(0.33f, 0.50f, 0.25f);
    const auto quad = [&](float ax, float az, float bx, float bz) {
        b.FacingQuad(Vec3(ax, y, az), Vec3(ax, y, bz), Vec3(bx, y, bz), Vec3(bx, y, az), kUp, c);
    };
    quad(x0 - kFar, z1, x1 + kFar, z1 + kFar);
    quad(x0 - kFar, z0 - kFar, x1 + kFar, z0);
    quad(x0 - kFar, z0, x0, z1);
    quad(x1, z0, x1 + kFar, z1);
    return b.Finish();
}

// Scatters up to two tufts, one per side, every 13 m along a road. The same seed gives the same
// grass, because the draws come in a fixed order; adding or removing a random call changes all the
// tufts after it.
std::shared_ptr<Mesh> GrassTufts(const WorldTerrain& terrain, const RoadGeometry& road,
                                 std::uint32_t seed) {
    MeshBuilder b("Grass");
    platform::Random random(seed);
    for (float s = 20.f; s < road.length - 20.f; s += 13.f) {
        // Leaves out the tunnels with 20 m to spare, since the road's surroundings there are
        // cutting and lid.
        if (road.InTunnel(s, 20.f)) continue;
        const RoadSample p = road.At(s);
        for (float sign : {-1.f, 1.f}) {
            const float x = sign * random.Range(kRoadHalfWidth + kShoulderWidth + 1.f, 48.f);
            const Vec3 q = p.point + RightOf(p.tangent) * x + p.tangent * random.Range(-4.f, 4.f);
            // A tuft clear of its own road may still land on another one, at a junction or in a
            // bend, so the distance is checked against whichever road is nearest.
            const RoadNear near = terrain.NearestRoad(q.x, q.z);
            if (near.distance < kRoadHalfWidth + kShoulderWidth + 0.5f) continue;
            const float h = terrain.Surface(q.x, q.z);
            // Ground below 1 m stays bare; the sea lies at height 0.
            if (h < 1.f) continue;
            // One number drives all three channels, so a tuft moves between a darker green and a
            // yellower one without straying to odd hues.
            const float g = random.Range(0.f, 1.f);
            const Color c(0.30f + 0.25f * g, 0.52f + 0.12f * g, 0.18f + 0.05f * g);
            const float r = random.Range(0.35f, 0.7f);
            b.Cylinder(Vec3(q.x, h - 0.05f, q.z), r, random.Range(0.45f, 1.0f), 3, c, 0.f, false);
        }
    }
    return b.Finish();
}

// Picks the species with kind / 2 and the shade with kind % 2: 0 and 1 are a light and a dark
// pine, 2 and 3 broadleaves, and from 4 on poplars. Trunks start 0.3 m below the origin, so they
// stay rooted on a slope.
std::shared_ptr<Mesh> TreeMesh(int kind) {
    MeshBuilder b("Tree");
    const bool dark = kind % 2 == 1;
    const Color bark(0.40f, 0.28f, 0.17f);
    switch (kind / 2) {
        case 0: {  // pine
            const Color needles = dark ? Color(0.13f, 0.33f, 0.17f) : Color(0.18f, 0.40f, 0.20f);
            b.Cylinder(Vec3(0, -0.3f, 0), 0.22f, 1.9f, 4, bark, -1.f, false);
            // The two tiers overlap: the lower reaches from 1.2 to 4.6 m and the upper starts at
            // 3.3 m.
            b.Cylinder(Vec3(0, 1.2f, 0), 1.8f, 3.4f, 6, needles, 0.f, false);
            b.Cylinder(Vec3(0, 3.3f, 0), 1.25f, 2.8f, 6, needles, 0.f, true);
            break;
        }
        case 1: {  // broadleaf
            const Color leaves = dark ? Color(0.22f, 0.42f, 0.16f) : Color(0.33f, 0.52f, 0.19f);
            b.Cylinder(Vec3(0, -0.3f, 0), 0.26f, 2.6f, 4, bark, -1.f, false);
            b.Blob(Vec3(0, 3.6f, 0), Vec3(2.2f, 1.8f, 2.2f), leaves);
            break;
        }
        default: {  // poplar
            const Color leaves = dark ? Color(0.25f, 0.45f, 0.18f) : Color(0.38f, 0.56f, 0.22f);
            b.Cylinder(Vec3(0, -0.3f, 0), 0.18f, 1.8f, 4, bark, -1.f, false);
            b.Blob(Vec3(0, 4.2f, 0), Vec3(1.1f, 3.0f, 1.1f), leaves);
            break;
        }
    }
    return b.Finish();
}

// Models one of the building styles, standing on its origin with the front door towards -z. Kinds
// beyond the table wrap round, so with twelve styles kind 13 is style 1.
BuildingShape BuildingMesh(int kind) {
    struct Style {
        float w, h, d;  // walls
        float roof;     // gable height; 0 for a flat roof
        int floors;
        Color wall, roofColor;
    };
    // Each style needs its own row. One left out would be filled with zeros, and floors must be at
    // least 1 because the floor height is divided by it.
    static constexpr std::array<Style, kBuildingKinds> styles = {{
        {8, 6, 10, 3.6f, 2, {0.93f, 0.88f, 0.76f}, {0.66f, 0.24f, 0.17f}},
        {9, 6.5f, 12, 4.f, 2, {0.86f, 0.74f, 0.62f}, {0.30f, 0.30f, 0.33f}},
        {7, 11, 10, 4.5f, 3, {0.95f, 0.93f, 0.88f}, {0.58f, 0.22f, 0.16f}},
        {14, 6, 9, 3.f, 2, {0.80f, 0.84f, 0.86f}, {0.40f, 0.26f, 0.20f}},
        {22, 15, 12, 0, 5, {0.88f, 0.82f, 0.70f}, {0.45f, 0.45f, 0.46f}},
        {18, 18, 14, 0, 6, {0.74f, 0.78f, 0.82f}, {0.40f, 0.41f, 0.43f}},
        {14, 28, 14, 0, 9, {0.85f, 0.87f, 0.90f}, {0.35f, 0.36f, 0.38f}},
        {16, 5, 12, 0, 1, {0.96f, 0.94f, 0.90f}, {0.50f, 0.50f, 0.52f}},
        {8, 8, 11, 3.8f, 2, {0.98f, 0.82f, 0.62f}, {0.62f, 0.26f, 0.18f}},
        {10, 9, 9, 4.2f, 3, {0.78f, 0.86f, 0.78f}, {0.32f, 0.32f, 0.35f}},
        {20, 12, 16, 0, 4, {0.90f, 0.74f, 0.66f}, {0.42f, 0.42f, 0.44f}},
        {6, 5, 8, 3.2f, 1, {0.95f, 0.95f, 0.95f}, {0.70f, 0.30f, 0.20f}},
    }};
    const Style& st = styles[static_cast<std::size_t>(kind) % styles.size()];
    MeshBuilder b("Building");
    // The walls go in last: drawn after the windows, doors and roof proud of them, the pixels
    // those hide are never shaded.
    const float floorHeight = (st.h - 0.6f) / static_cast<float>(st.floors);
    // Each floor's windows as one band per wall, a little proud of it.
    for (int f = 0; f < st.floors; ++f) {
        // The band fills half of each floor. With 6 m walls and two floors the floor height is 2.7
        // m, so the bands run from 0.9 to 2.25 m and from 3.6 to 4.95 m.
        const float y0 = 0.9f + floorHeight * static_cast<float>(f), y1 = y0 + floorHeight * 0.5f;
        const float hw = st.w * 0.5f + 0.03f, hd = st.d * 0.5f + 0.03f;
        const float iw = st.w * 0.5f - 0.8f, id = st.d * 0.5f - 0.8f;
        const bool door = f == 0;
        // On fronts up to 10 m wide the ground floor has no window band beside the door. Wider
        // ones keep it, and the door covers its middle, standing 0.04 m proud where the band
        // stands 0.03 m.
        if (!door || st.w > 10)
            b.FacingQuad(Vec3(-iw, y0, -hd), Vec3(-iw, y1, -hd), Vec3(iw, y1, -hd),
                         Vec3(iw, y0, -hd), Vec3(0, 0, -1), kWindow);
        b.FacingQuad(Vec3(-iw, y0, hd), Vec3(-iw, y1, hd), Vec3(iw, y1, hd), Vec3(iw, y0, hd),
                     Vec3(0, 0, 1), kWindow);
        b.FacingQuad(Vec3(-hw, y0, -id), Vec3(-hw, y1, -id), Vec3(-hw, y1, id), Vec3(-hw, y0, id),
                     Vec3(-1, 0, 0), kWindow);
        b.FacingQuad(Vec3(hw, y0, -id), Vec3(hw, y1, -id), Vec3(hw, y1, id), Vec3(hw, y0, id),
                     Vec3(1, 0, 0), kWindow);
    }
    // A front door.
    b.FacingQuad(Vec3(-0.7f, 0, -st.d * 0.5f - 0.04f), Vec3(-0.7f, 2.2f, -st.d * 0.5f - 0.04f),
                 Vec3(0.7f, 2.2f, -st.d * 0.5f - 0.04f), Vec3(0.7f, 0, -st.d * 0.5f - 0.04f),
                 Vec3(0, 0, -1), Color(0.35f, 0.22f, 0.14f));
    if (st.roof > 0) {
        // The ridge runs along the longer side.
        const bool alongZ = st.d >= st.w;
        // The gable is built along z and turned by 90 degrees for houses wider than deep. A house
        // 14 m wide and 9 m deep gets a span of 9.8 m and a ridge of 14.6 m, the extra being the
        // overhang.
        const Quat turn = alongZ ? platform::kIdentity : platform::Euler(0, 90, 0);
        b.Gable(Vec3(0, st.h, 0), (alongZ ? st.w : st.d) + 0.8f, (alongZ ? st.d : st.w) + 0.6f,
                st.roof, st.roofColor, turn);
    } else {
        // A flat roof: a cap a little wider than the walls, and a plant room on it.
        b.Box(Vec3(0, st.h + 0.3f, 0), Vec3(st.w + 0.4f, 0.6f, st.d + 0.4f), st.roofColor,
              platform::kIdentity, true);
        b.Box(Vec3(st.w * 0.15f, st.h + 1.0f, st.d * 0.1f), Vec3(3.f, 2.f, 3.f), kMetal);
    }
    // The walls reach 1 m below the origin, so a house on sloping ground shows no gap at its foot.
    b.Box(Vec3(0, st.h * 0.5f - 0.5f, 0), Vec3(st.w, st.h + 1.f, st.d), st.wall);
    // The size returned is that of the walls alone, without roof, cap or overhang.
    return {b.Finish(), Vec3(st.w, st.h, st.d)};
}

// A hall with two gates and a name board, front towards -z. The walls run from 0.5 m below ground
// to 8.5 m, where the gable sits.
std::shared_ptr<Mesh> WorkshopMesh() {
    MeshBuilder b("Workshop");
    const Color wall(0.82f, 0.83f, 0.85f), stripe(0.12f, 0.32f, 0.62f);
    b.Box(Vec3(0, 4.f, 0), Vec3(28, 9, 16), wall);
    b.Gable(Vec3(0, 8.5f, 0), 16.6f, 28.6f, 2.2f, Color(0.30f, 0.32f, 0.36f),
            platform::Euler(0, 90, 0));
    b.Box(Vec3(0, 7.2f, -8.02f), Vec3(28.1f, 1.0f, 0.1f), stripe);
    for (float x : {-7.f, 7.f})
        b.FacingQuad(Vec3(x - 4, 0, -8.06f), Vec3(x - 4, 5.5f, -8.06f), Vec3(x + 4, 5.5f, -8.06f),
                     Vec3(x + 4, 0, -8.06f), Vec3(0, 0, -1), Color(0.42f, 0.44f, 0.47f));
    // What is added from here on belongs to a second sub-mesh, so the board and its letters must
    // stay after this call and the building before it.
    b.BeginSubMesh();
    AddText(b, "REPAIR", Vec3(0, 9.8f, -8.3f), Vec3(1, 0, 0), kUp, 0.4f,
            Color(0.95f, 0.95f, 0.98f));
    // The board's width follows the word. Its front is at z = -8.25, which leaves the letters 0.05
    // m in front of it.
    b.Box(Vec3(0, 9.8f, -8.15f), Vec3(TextWidth("REPAIR", 0.4f) + 1.4f, 4.f, 0.2f), stripe);
    return b.Finish();
}

// A canopy over two pump islands, a shop to the west and a price-pole sign. The canopy's underside
// is at 5.6 m, which is just the height of its four posts; the two must change together.
std::shared_ptr<Mesh> FillingStationMesh() {
    MeshBuilder b("Filling station");
    const Color white(0.95f, 0.95f, 0.95f), red(0.80f, 0.12f, 0.10f);
    b.Box(Vec3(0, 6.0f, 0), Vec3(16, 0.8f, 22), white, platform::kIdentity, true);
    b.Box(Vec3(0, 5.5f, 0), Vec3(16.1f, 0.3f, 22.1f), red, platform::kIdentity, true);
    for (float x : {-5.5f, 5.5f})
        for (float z : {-8.f, 8.f}) b.Box(Vec3(x, 2.8f, z), Vec3(0.5f, 5.6f, 0.5f), kMetal);
    for (float x : {-4.f, 4.f}) {
        b.Box(Vec3(x, 0.1f, 0), Vec3(1.6f, 0.3f, 14), kConcrete);
        for (float z : {-4.f, 0.f, 4.f}) {
            b.Box(Vec3(x, 1.1f, z), Vec3(0.8f, 1.8f, 1.0f), red);
            // Slightly wider than the pump it sits in, so the dark panel shows 0.02 m proud on
            // both sides.
            b.Box(Vec3(x, 1.5f, z), Vec3(0.84f, 0.5f, 0.6f), kDark);
        }
    }
    b.Box(Vec3(-13.5f, 2.f, 0), Vec3(7, 4.5f, 12), white);
    // The shop's east wall is at x = -10, and the window sits 0.02 m in front of it, facing the
    // pumps.
    b.FacingQuad(Vec3(-9.98f, 0.6f, -5), Vec3(-9.98f, 3.2f, -5), Vec3(-9.98f, 3.2f, 5),
                 Vec3(-9.98f, 0.6f, 5), Vec3(1, 0, 0), kWindow);
    b.Box(Vec3(10.5f, 5.f, -12.f), Vec3(0.6f, 10.f, 0.6f), kMetal);
    // Sign board and letters go into their own sub-mesh, apart from the pole.
    b.BeginSubMesh();
    b.Box(Vec3(10.5f, 9.f, -12.f), Vec3(TextWidth("FUEL", 0.3f) + 1.f, 3.2f, 0.4f), red);
    AddText(b, "FUEL", Vec3(10.5f, 9.f, -12.25f), Vec3(1, 0, 0), kUp, 0.3f, white);
    return b.Finish();
}

std::shared_ptr<Mesh> WarehouseMesh() {
    MeshBuilder b("Warehouse");
    const Color wall(0.72f, 0.66f, 0.58f);
    b.Box(Vec3(0, 5.f, 0), Vec3(70, 11, 20), wall);
    b.Box(Vec3(0, 10.8f, 0), Vec3(70.4f, 0.6f, 20.4f), Color(0.38f, 0.38f, 0.40f));
    // Seven gates 9 m apart, from x = -30 to x = 24; the next would be at 33, past the limit.
    for (float x = -30.f; x <= 30.f; x += 9.f) {
        b.FacingQuad(Vec3(x - 2.f, 0.f, -10.04f), Vec3(x - 2.f, 4.2f, -10.04f),
                     Vec3(x + 2.f, 4.2f, -10.04f), Vec3(x + 2.f, 0.f, -10.04f), Vec3(0, 0, -1),
                     Color(0.30f, 0.33f, 0.38f));
        // The loading ramp starts at the wall, at z = -10, and stands out 1.2 m, hiding the lower
        // part of the gate.
        b.Box(Vec3(x, 1.f, -10.6f), Vec3(4.4f, 1.4f, 1.2f), kDark);
    }
    return b.Finish();
}

// A glowing square frame, 0.6 m wide, with an arrow towards +z. The side strips run the full
// length and the other two fit between them, so no corner is drawn twice. The size must be over
// 1.2 m for the strips to fit.
std::shared_ptr<Mesh> JobPadMesh(float size) {
    MeshBuilder b("Job pad");
    const float h = size * 0.5f, w = 0.6f;
    const Color glow(0.40f, 1.0f, 0.16f);
    // Higher than the 0.05 and 0.06 m of the street paint, so the pad shows on top of markings at
    // the same ground level.
    const float y = 0.07f;
    b.FacingQuad(Vec3(-h, y, -h), Vec3(-h, y, h), Vec3(-h + w, y, h), Vec3(-h + w, y, -h), kUp,
                 glow);
    b.FacingQuad(Vec3(h - w, y, -h), Vec3(h - w, y, h), Vec3(h, y, h), Vec3(h, y, -h), kUp, glow);
    b.FacingQuad(Vec3(-h + w, y, -h), Vec3(-h + w, y, -h + w), Vec3(h - w, y, -h + w),
                 Vec3(h - w, y, -h), kUp, glow);
    b.FacingQuad(Vec3(-h + w, y, h - w), Vec3(-h + w, y, h), Vec3(h - w, y, h),
                 Vec3(h - w, y, h - w), kUp, glow);
    // An arrow into the pad.
    b.FacingTriangle(Vec3(-1.4f, y, -1.2f), Vec3(0, y, 1.6f), Vec3(1.4f, y, -1.2f), kUp, glow);
    return b.Finish();
}

// An 8 m pole whose arm reaches towards +z. The lamp head has its own sub-mesh, so it can be
// treated apart from the metal.
std::shared_ptr<Mesh> LampMesh() {
    MeshBuilder b("Lamp");
    b.Cylinder(Vec3(0, 0, 0), 0.12f, 8.f, 6, kMetal, 0.09f, false);
    b.Box(Vec3(0, 8.f, 0.8f), Vec3(0.16f, 0.16f, 1.8f), kMetal);
    b.BeginSubMesh();
    b.Box(Vec3(0, 7.85f, 1.5f), Vec3(0.45f, 0.18f, 0.9f), kLamp, platform::kIdentity, true);
    return b.Finish();
}

// Builds a sign whose board grows with its text, readable from the -z side. The switch only sets
// sizes and colours; Direction keeps the defaults above it, and Gate keeps the default ink.
std::shared_ptr<Mesh> SignMesh(std::string_view text, SignStyle style) {
    MeshBuilder b("Sign");
    float pixel = 0.2f, bottom = 3.f, margin = 0.6f;
    Color board(0.05f, 0.42f, 0.22f), ink(0.96f, 0.96f, 0.96f);
    switch (style) {
        case SignStyle::Direction:
            break;
        case SignStyle::Town:
            pixel = 0.13f;
            bottom = 1.3f;
            margin = 0.35f;
            board = {0.98f, 0.80f, 0.10f};
            ink = {0.08f, 0.08f, 0.08f};
            break;
        case SignStyle::Gate:
            pixel = 0.32f;
            bottom = 5.6f;
            margin = 0.8f;
            board = {0.10f, 0.22f, 0.45f};
            break;
        case SignStyle::Board:
            pixel = 0.12f;
            bottom = 1.4f;
            margin = 0.3f;
            board = {0.95f, 0.95f, 0.95f};
            ink = {0.10f, 0.40f, 0.12f};
            break;
    }
    // Letters are seven pixels tall. A Direction sign thus has 1.4 m of text and a 2.6 m board,
    // and with its lower edge at 3 m the centre comes to 4.3 m.
    const float textHeight = 7 * pixel;
    const float w = TextWidth(text, pixel) + 2 * margin, h = textHeight + 2 * margin;
    const float centreY = bottom + h * 0.5f;
    // A gate's posts stand at the board's ends but at least 11 m apart, so a short name does not
    // narrow the way through. Other signs have them under the board.
    const float postX = style == SignStyle::Gate ? std::max(w * 0.5f, 5.5f) : w * 0.32f;
    const float postR = style == SignStyle::Gate ? 0.25f : 0.08f;
    // The posts start 0.3 m below ground and end at the board's centre, just behind it.
    for (float x : {-postX, postX})
        b.Cylinder(Vec3(x, -0.3f, 0.15f), postR, centreY + 0.3f, 6, kMetal, -1.f, false);
    if (style == SignStyle::Gate)
        b.Box(Vec3(0, centreY, 0.15f), Vec3(2 * postX, 0.4f, 0.3f), kMetal);
    // A bordered board, letters a hair in front of it.
    b.Box(Vec3(0, centreY, 0), Vec3(w, h, 0.12f), ink);
    // The board is 0.08 m smaller on each side and sits 0.02 m further forward, so the ink box
    // behind it shows as a border. The letters are another 0.02 m in front.
    b.Box(Vec3(0, centreY, -0.02f), Vec3(w - 0.16f, h - 0.16f, 0.12f), board);
    AddText(b, text, Vec3(0, centreY, -0.1f), Vec3(1, 0, 0), kUp, pixel, ink);
    return b.Finish();
}

}  // namespace fw
