/*
 * Turns road geometry and fixed measurements into meshes. The barrier and the lay-by are swept:
 * each lists distances along the road, turns them into cross-sections through `road.At`, and joins
 * neighbouring ones with quads, filling collision triangles from the same walk. The signs,
 * buildings and plants are put together from boxes, cylinders and blobs around their own origin,
 * the distance sign sized by its text. Each builder function fills a MeshBuilder of its own and
 * finishes it last, so nothing carries over between calls.
 */
#include "content/world/roadside_meshes.h"

#include <algorithm>
#include <cmath>

#include "content/world/pixel_font.h"
#include "content/world/terrain.h"
#include "platform/base/mathf.h"

namespace fw {

using platform::Color;
using platform::Mesh;
using platform::Vec3;

namespace {

const Vec3 kUp(0, 1, 0);
const Color kRail(0.70f, 0.72f, 0.74f);
const Color kRailShade(0.52f, 0.54f, 0.56f);
const Color kPost(0.42f, 0.43f, 0.45f);
const Color kMetal(0.55f, 0.56f, 0.58f);
const Color kLayBy(0.30f, 0.30f, 0.31f);
const Color kWhite(0.96f, 0.96f, 0.96f);
const Color kSignGreen(0.05f, 0.42f, 0.22f);
const Color kSignBlue(0.08f, 0.26f, 0.62f);

/// Rail top and bottom above the shoulder.
constexpr float kRailBottom = 0.48f;
constexpr float kRailThickness = 0.09f;
constexpr float kPostSpacing = 4.f;
/// A run's rail dips to the ground over its last metres, so no blunt end faces the traffic.
constexpr float kRunTaper = 8.f;
constexpr float kSignPixel = 0.19f;

/// The shoulder's surface at `offset` from the centre line, below the road's level.
float ShoulderDip(float offset) {
    // Zero on the asphalt, growing evenly to the full drop at the shoulder's outer edge and held
    // there beyond it.
    const float into = platform::Clamp01((offset - kRoadHalfWidth) / kShoulderWidth);
    return kShoulderDrop * into;
}

/// Where the rail's rows stand from s0 to s1: the road's own samples, closer where a run's end
/// dips, both ends included.
std::vector<float> Stations(const RoadGeometry& road, float s0, float s1, float runStart,
                            float runEnd) {
    std::vector<float> out{s0, s1};
    for (const RoadSample& p : road.samples)
        if (p.s > s0 && p.s < s1) out.push_back(p.s);
    // Road samples may lie too far apart to show the curve of the dip, so rows are added 2, 4 and
    // 6 m in from both run ends. The bounds test drops those outside this piece, as s0 to s1 may
    // cover just part of the run.
    for (float d = 2.f; d < kRunTaper; d += 2.f)
        for (float s : {runStart + d, runEnd - d})
            if (s > s0 && s < s1) out.push_back(s);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](float a, float b) { return b - a < 0.3f; }),
              out.end());
    return out;
}

}  // namespace

// Draws the rail and builds its wall from the same rows. The dip is measured from `runStart` and
// `runEnd`, not from `s0` and `s1`, so a run cut into several pieces stays level across the cuts.
SolidMesh BarrierMesh(const RoadGeometry& road, float s0, float s1, float side, float runStart,
                      float runEnd) {
    MeshBuilder b("Barrier");
    SolidMesh out;
    const float base = -ShoulderDip(kBarrierOffset);
    // Height factor: 0 at either run end, 1 from 8 m inwards. The second Smoothstep has its edges
    // swapped, so it falls towards `runEnd`. 4 m in, the factor is 0.5, which puts the rail's top
    // at 0.44 m and its bottom at 0.24 m.
    const auto ramp = [&](float s) {
        return std::min(Smoothstep(runStart, runStart + kRunTaper, s),
                        Smoothstep(runEnd, runEnd - kRunTaper, s));
    };
    struct Row {
        Vec3 front, back, low, out;  // the rail's face at the top, its back, the face's foot
        Vec3 wallLow, wallHigh;
        Vec3 towardsRoad;
    };
    const auto row = [&](float s) {
        const RoadSample p = road.At(s);
        const Vec3 across = RightOf(p.tangent) * side;
        const float r = ramp(s);
        const Vec3 foot = p.point + across * kBarrierOffset + kUp * base;
        const float top = glm::mix(0.06f, kBarrierHeight, r);
        const float bottom = kRailBottom * r;
        Row w;
        w.front = foot + kUp * top;
        w.low = foot + kUp * bottom;
        w.back = w.front + across * kRailThickness;
        w.out = w.low + across * kRailThickness;
        w.wallLow = foot - kUp * kBarrierFooting;
        // The wall ignores the ramp: it keeps its full height through the dip, 0.1 m above the
        // rail's normal top, so collision is the same at the tapered ends.
        w.wallHigh = foot + kUp * (kBarrierHeight + 0.1f);
        w.towardsRoad = -across;
        return w;
    };
    const std::vector<float> stations = Stations(road, s0, s1, runStart, runEnd);
    Row prev = row(stations.front());
    for (std::size_t i = 1; i < stations.size(); ++i) {
        const Row next = row(stations[i]);
        b.FacingQuad(prev.low, prev.front, next.front, next.low, prev.towardsRoad, kRail);
        b.FacingQuad(prev.front, prev.back, next.back, next.front, kUp, kRail);
        b.FacingQuad(prev.out, prev.back, next.back, next.out, -prev.towardsRoad, kRailShade);
        // Four fresh corners per stretch, with `k` the first of them. The wall is a single sheet
        // in the plane of the rail's front, without thickness.
        const std::uint32_t k = static_cast<std::uint32_t>(out.collision.vertices.size());
        out.collision.vertices.insert(out.collision.vertices.end(),
                                      {prev.wallLow, prev.wallHigh, next.wallHigh, next.wallLow});
        out.collision.indices.insert(out.collision.indices.end(),
                                     {k, k + 1, k + 2, k, k + 2, k + 3});
        prev = next;
    }
    // Posts behind the rail where it stands at full height, only their face towards the road:
    // the road is where they are seen from.
    const float first = std::ceil(s0 / kPostSpacing) * kPostSpacing;
    // Posts stand at multiples of 4 m along the road, not counted from `s0`, so the spacing
    // carries on between pieces: with s0 = 10 the first is at 12. The ramp test leaves out roughly
    // the first 6.4 m of a dip, where the sinking rail would soon drop below posts of fixed
    // height.
    for (float s = first; s <= s1; s += kPostSpacing) {
        if (ramp(s) < 0.9f) continue;
        const RoadSample p = road.At(s);
        const Vec3 across = RightOf(p.tangent) * side;
        const Vec3 foot =
            p.point + across * (kBarrierOffset + kRailThickness + 0.02f) + kUp * (base - 0.25f);
        // The foot is 0.25 m under the shoulder and the post 0.73 m tall, so it ends level with
        // the rail's lower edge at 0.48 m.
        const Vec3 half = p.tangent * 0.07f, top = kUp * (kRailBottom + 0.25f);
        b.FacingQuad(foot - half, foot - half + top, foot + half + top, foot + half, -across,
                     kPost);
    }
    out.mesh = b.Finish();
    return out;
}

// Lays a strip from the road's edge outwards. The same corners serve drawing and collision, so
// wheels roll on what is seen. `taper` must be above zero, since Smoothstep divides by the
// distance between its edges.
SolidMesh LayByMesh(const RoadGeometry& road, float s0, float s1, float taper, float side) {
    MeshBuilder b("Lay-by");
    SolidMesh out;
    const float inner = kRoadHalfWidth, shoulder = kRoadHalfWidth + kShoulderWidth;
    std::vector<float> stations;
    for (float s = s0 - taper; s < s1 + taper; s += 4.f) stations.push_back(s);
    // The loop stops short of the far end and the exact end is added here, so the last stretch may
    // be shorter than 4 m.
    stations.push_back(s1 + taper);
    const auto edges = [&](float s) {
        // Both terms are 1 between `s0` and `s1`. Halfway through a taper the result is 0.5, which
        // puts the outer edge midway between `shoulder - 0.3` and 11.5 m.
        const float widen = std::min(Smoothstep(s0 - taper, s0, s), Smoothstep(s1 + taper, s1, s));
        const RoadSample p = road.At(s);
        const Vec3 across = RightOf(p.tangent) * side;
        // Level with the asphalt, a hair above it where they meet.
        const Vec3 level = p.point + kUp * 0.015f;
        return std::pair{level + across * inner,
                         level + across * glm::mix(shoulder - 0.3f, kLayByOuter, widen)};
    };
    auto [a0, a1] = edges(stations.front());
    for (std::size_t i = 1; i < stations.size(); ++i) {
        const auto [b0, b1] = edges(stations[i]);
        b.FacingQuad(a0, a1, b1, b0, kUp, kLayBy);
        const std::uint32_t k = static_cast<std::uint32_t>(out.collision.vertices.size());
        out.collision.vertices.insert(out.collision.vertices.end(), {a0, a1, b1, b0});
        // Clockwise from above, as the road's own triangles are.
        const Vec3 n = glm::cross(a1 - a0, b1 - a0);
        // Changing `side` mirrors the corners and with them the sign of the normal. The other
        // branch swaps two corners in both triangles, so the winding is the same on either side of
        // the road.
        if (n.y > 0)
            out.collision.indices.insert(out.collision.indices.end(),
                                         {k, k + 1, k + 2, k, k + 2, k + 3});
        else
            out.collision.indices.insert(out.collision.indices.end(),
                                         {k, k + 2, k + 1, k, k + 3, k + 2});
        a0 = b0;
        a1 = b1;
    }
    // The lay-by's edge line, where it leaves the carriageway.
    for (std::size_t i = 1; i < stations.size(); ++i) {
        const float sa = stations[i - 1], sb = stations[i];
        // The line runs only between the middles of the two tapers. It lies at 0.03 m, above the
        // surface at 0.015 m, and adds nothing to the collision.
        if (sa < s0 - taper * 0.5f || sb > s1 + taper * 0.5f) continue;
        const RoadSample pa = road.At(sa), pb = road.At(sb);
        const Vec3 xa = RightOf(pa.tangent) * side, xb = RightOf(pb.tangent) * side;
        const Vec3 lift = kUp * 0.03f;
        const float w = shoulder - 0.2f, v = w + 0.2f;
        b.FacingQuad(pa.point + xa * w + lift, pa.point + xa * v + lift, pb.point + xb * v + lift,
                     pb.point + xb * w + lift, kUp, kWhite);
    }
    out.mesh = b.Finish();
    return out;
}

std::shared_ptr<Mesh> DistanceSignMesh(const std::vector<SignLine>& lines) {
    MeshBuilder b("Distance sign");
    const float lineHeight = 7 * kSignPixel, gap = 0.45f, margin = 0.55f, column = 1.2f;
    float names = 0, numbers = 0;
    for (const SignLine& line : lines) {
        names = std::max(names, TextWidth(line.city, kSignPixel));
        numbers = std::max(numbers, TextWidth(std::to_string(line.km) + " KM", kSignPixel));
    }
    // At least one line is counted, so an empty list still gives a board of positive height. Two
    // lines give 2 * 1.33 + 0.45 + 1.1 = 4.21 m.
    const float n = static_cast<float>(std::max<std::size_t>(1, lines.size()));
    const float w = names + column + numbers + 2 * margin;
    const float h = n * lineHeight + (n - 1) * gap + 2 * margin;
    const float bottom = 2.6f, centreY = bottom + h * 0.5f;
    for (float x : {-w * 0.32f, w * 0.32f})
        b.Cylinder(Vec3(x, -0.3f, 0.15f), 0.09f, centreY + 0.3f, 6, kMetal, -1.f, false);
    // The border well behind the face, the letters well in front of it: read from afar, the
    // depth buffer still tells them apart.
    b.Box(Vec3(0, centreY, 0.04f), Vec3(w, h, 0.12f), kWhite);
    // Smaller z is nearer the reader: the border's front lies at -0.02, this face at -0.08, the
    // letters at -0.12. Being 0.16 m smaller, the face leaves 8 cm of white all round.
    b.Box(Vec3(0, centreY, -0.04f), Vec3(w - 0.16f, h - 0.16f, 0.08f), kSignGreen);
    const float left = -w * 0.5f + margin, right = w * 0.5f - margin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float y =
            bottom + h - margin - lineHeight * 0.5f - static_cast<float>(i) * (lineHeight + gap);
        const float nameWidth = TextWidth(lines[i].city, kSignPixel);
        // Text is placed by its middle, so half its width is added to the left margin here and
        // taken off the right margin for the distance.
        AddText(b, lines[i].city, Vec3(left + nameWidth * 0.5f, y, -0.12f), Vec3(1, 0, 0), kUp,
                kSignPixel, kWhite);
        const std::string km = std::to_string(lines[i].km) + " KM";
        const float kmWidth = TextWidth(km, kSignPixel);
        AddText(b, km, Vec3(right - kmWidth * 0.5f, y, -0.12f), Vec3(1, 0, 0), kUp, kSignPixel,
                kWhite);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> ParkingSignMesh() {
    MeshBuilder b("Parking sign");
    const float pixel = 0.16f, size = 1.8f, centreY = 2.2f + size * 0.5f;
    b.Cylinder(Vec3(0, -0.3f, 0.12f), 0.07f, centreY + 0.3f, 6, kMetal, -1.f, false);
    b.Box(Vec3(0, centreY, 0.04f), Vec3(size, size, 0.1f), kWhite);
    b.Box(Vec3(0, centreY, -0.04f), Vec3(size - 0.14f, size - 0.14f, 0.08f), kSignBlue);
    AddText(b, "P", Vec3(0, centreY, -0.12f), Vec3(1, 0, 0), kUp, pixel, kWhite);
    return b.Finish();
}

BuildingShape BarnMesh() {
    MeshBuilder b("Barn");
    const Vec3 size(14, 7.5f, 24);
    const Color wall(0.62f, 0.20f, 0.15f), roof(0.36f, 0.36f, 0.38f), trim(0.93f, 0.91f, 0.86f);
    // The walls reach from -1 to 7.5 m, the buried metre closing gaps on uneven ground.
    b.Box(Vec3(0, size.y * 0.5f - 0.5f, 0), Vec3(size.x, size.y + 1.f, size.z), wall);
    b.Gable(Vec3(0, size.y, 0), size.x + 0.8f, size.z + 0.8f, 5.f, roof);
    // A wide door in the gable end, framed in white.
    const float z = -size.z * 0.5f - 0.04f;
    b.FacingQuad(Vec3(-3.2f, 0, z), Vec3(-3.2f, 5.2f, z), Vec3(3.2f, 5.2f, z), Vec3(3.2f, 0, z),
                 Vec3(0, 0, -1), trim);
    // The leaf lies 2 cm in front of the trim, so the two do not fight in the depth buffer, and
    // ends 0.4 m inside it at the sides and top.
    b.FacingQuad(Vec3(-2.8f, 0, z - 0.02f), Vec3(-2.8f, 4.8f, z - 0.02f),
                 Vec3(2.8f, 4.8f, z - 0.02f), Vec3(2.8f, 0, z - 0.02f), Vec3(0, 0, -1),
                 Color(0.48f, 0.15f, 0.11f));
    return {b.Finish(), size};
}

BuildingShape SiloMesh() {
    MeshBuilder b("Silo");
    const Color shell(0.80f, 0.81f, 0.80f), cap(0.45f, 0.47f, 0.50f);
    b.Cylinder(Vec3(0, -0.5f, 0), 2.8f, 13.f, 10, shell, -1.f, false);
    // The cap starts at 12.5 m, where the shell ends, and overhangs it by 0.2 m.
    b.Cylinder(Vec3(0, 12.5f, 0), 3.0f, 2.2f, 10, cap, 0.f, true);
    return {b.Finish(), Vec3(5.6f, 14.f, 5.6f)};
}

namespace {

void AddPlant(MeshBuilder& b, PlantKind kind, const Vec3& foot, float scale, float shade) {
    const auto up = [&](float y) { return foot + kUp * (y * scale); };
    const auto tint = [&](Color c) {
        // Brightness runs from 0.9 at shade 0 to 1.1 at shade 1. Trunks are not tinted.
        const float f = 0.9f + 0.2f * platform::Clamp01(shade);
        return Color(c.r * f, c.g * f, c.b * f, 1);
    };
    switch (kind) {
        case PlantKind::Birch:
            b.Cylinder(up(-0.3f), 0.16f * scale, 5.2f * scale, 5, Color(0.90f, 0.88f, 0.82f),
                       0.1f * scale, false);
            b.Blob(up(5.2f), Vec3(1.1f, 2.0f, 1.1f) * scale, tint(Color(0.50f, 0.66f, 0.27f)));
            break;
        case PlantKind::Spruce:
            b.Cylinder(up(-0.3f), 0.2f * scale, 1.6f * scale, 4, Color(0.36f, 0.25f, 0.16f), -1.f,
                       false);
            // At scale 1 the three cones span 1.0 to 5.2, 3.6 to 7.2 and 6.0 to 8.6 m; the overlap
            // hides the trunk between them.
            b.Cylinder(up(1.0f), 1.5f * scale, 4.2f * scale, 6, tint(Color(0.11f, 0.28f, 0.16f)),
                       0.f, false);
            b.Cylinder(up(3.6f), 1.1f * scale, 3.6f * scale, 6, tint(Color(0.12f, 0.31f, 0.17f)),
                       0.f, false);
            b.Cylinder(up(6.0f), 0.7f * scale, 2.6f * scale, 6, tint(Color(0.13f, 0.33f, 0.18f)),
                       0.f, true);
            break;
        case PlantKind::Shrub:
            b.Blob(up(0.55f), Vec3(1.4f, 0.95f, 1.2f) * scale, tint(Color(0.24f, 0.40f, 0.15f)));
            break;
        case PlantKind::FruitTree:
            b.Cylinder(up(-0.3f), 0.14f * scale, 1.9f * scale, 4, Color(0.38f, 0.27f, 0.17f), -1.f,
                       false);
            b.Blob(up(2.5f), Vec3(1.5f, 1.2f, 1.5f) * scale, tint(Color(0.36f, 0.54f, 0.20f)));
            break;
    }
}

}  // namespace

std::shared_ptr<Mesh> PlantMesh(PlantKind kind, int shade) {
    MeshBuilder b("Plant");
    AddPlant(b, kind, Vec3(0), 1.f, static_cast<float>(shade));
    return b.Finish();
}

}  // namespace fw
