/*
 * Computes the height of the land on a regular lattice and answers queries about it: the nearest
 * road, the ground at a place, the colour of a facet. The constructor's order matters: road
 * samples become seeds, the seeds are spread over the lattice, the height layers are summed and
 * flattened under roads and towns, blocks get owners, and last the edges of far blocks are
 * straightened. The free height functions are pure formulas of position and arguments, while the
 * queries read the arrays that the constructor filled. A block's owner also decides how coarse the
 * surface is there.
 */
#include "content/world/terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/base/mathf.h"

namespace fw {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

namespace {

// The lattice: the map with a margin of land beyond the outermost cities.
constexpr float kMinX = -3900, kMaxX = 4700, kMinZ = -6900, kMaxZ = 4900;
/// Land near the edge of the lattice settles to this height, so the map has no cliff at its rim.
constexpr float kRimHeight = 8.f;
constexpr float kRimBlend = 900.f;
/// A block is drawn in detail this close to a road (centre to centre line) or to a node.
constexpr float kDetailRoadDistance = 260.f;
// Wider than kNodeOwnRadius, which leaves a ring from 420 to 460 m where a block is still
// detailed, but a road within kDetailRoadDistance claims it before the node does.
constexpr float kDetailNodeDistance = 460.f;
/// Blocks this close to a node belong to the node's piece.
constexpr float kNodeOwnRadius = 420.f;
// Town ground is level out to 300 m from the hub and has blended back into the land by 430 m.
constexpr float kPlateauFlat = 300.f;
constexpr float kPlateauEnd = 430.f;
// Spreads of a ridge's bell shape: narrow in the direction of its `along` vector, about four times
// broader across it.
constexpr float kRidgeSigmaAlong = 110.f;
constexpr float kRidgeSigmaAcross = 450.f;
/// Hills rise only this far from every road, so each road keeps the lowland profile it was laid
/// on, and this far from every town's hub, so no hill stands over a plateau's blend.
constexpr float kHillRoadClear = 150.f;
constexpr float kHillRoadFull = 400.f;
constexpr float kHillNodeClear = 650.f;
constexpr float kHillNodeFull = 1050.f;

/// The plain rises from the North Sea coast to the Bavarian plateau, then falls to the Po.
float RegionalBase(float z) {
    // Pairs of z and height. They must stay in falling order of z, because the search below takes
    // the first knot that z is not below.
    static constexpr std::array<std::pair<float, float>, 11> knots = {{
        {5000, 4},
        {3000, 8},
        {1500, 22},
        {0, 32},
        {-1500, 44},
        {-2400, 56},
        {-3300, 68},
        {-4400, 62},
        {-5000, 30},
        {-5600, 14},
        {-7000, 8},
    }};
    if (z >= knots.front().first) return knots.front().second;
    for (std::size_t i = 1; i < knots.size(); ++i) {
        if (z >= knots[i].first) {
            const float f = (knots[i - 1].first - z) / (knots[i - 1].first - knots[i].first);
            // The cosine makes the slope zero at each knot, so no crease shows where two stretches
            // meet. At z = 750, halfway between 1500 and 0, f and eased are both 0.5 and the
            // height is 27.
            const float eased = 0.5f - 0.5f * std::cos(f * platform::kPi);
            return glm::mix(knots[i - 1].second, knots[i].second, eased);
        }
    }
    return knots.back().second;
}

// A bell of height 1 at the centre, down to about 0.37 at `radius`; it never reaches zero by a
// fixed edge, so `radius` is a spread and not a limit.
float Bump(Vec2 p, Vec2 centre, float radius) {
    const Vec2 d = (p - centre) / radius;
    return std::exp(-glm::dot(d, d));
}

// Mixes two cell numbers into repeatable noise. The casts to unsigned make negative cells and
// overflow wrap in a defined way, so the same place gets the same value on each run.
std::uint32_t Hash(int a, int b) {
    std::uint32_t h =
        static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Uses the low 16 bits. Both ends are reachable, 1 included, so code that scales the result to an
// index has to cap it.
float Unit(std::uint32_t h) {
    return static_cast<float>(h & 0xffffu) / 65535.f;
}

Color Mix(const Color& a, const Color& b, float t) {
    t = platform::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

/// Signed distance out to sea from the lagoon coast south-east of Venice.
float SeaDistance(float x, float z) {
    // Negative inland, positive at sea. The coast is a straight line through (1250, -5650), and n
    // points towards greater x and smaller z.
    const Vec2 n = glm::normalize(Vec2(0.64f, -0.77f));
    return glm::dot(Vec2(x, z) - Vec2(1250, -5650), n);
}

// The first factor rises as z falls from -2800 to -3600, the second fades from -4700 to -5250, so
// the mask is 1 between -3600 and -4700. At z = -3200 it is 0.5.
float AlpsMask(float z) {
    return Smoothstep(-2800, -3600, z) * (1.f - Smoothstep(-4700, -5250, z));
}

/// How much of the hills stands at a place: none near a road, a town, the coast or in the Alps
/// (which have their own heights).
float HillMask(const RoadNetwork& network, float x, float z, float roadDistance) {
    // The road test comes first because it is the cheapest way out: within 150 m of a road the
    // result is 0 and the loop over the nodes is skipped. The remaining factors multiply, so a
    // single zero is enough to remove the hills.
    float mask = Smoothstep(kHillRoadClear, kHillRoadFull, roadDistance);
    if (mask <= 0) return 0;
    for (const NodeLayout& node : network.nodes)
        mask *= Smoothstep(kHillNodeClear, kHillNodeFull,
                           glm::length(Vec2(x - node.hub.x, z - node.hub.z)));
    mask *= 1.f - Smoothstep(-700, -150, SeaDistance(x, z));
    return mask * (1.f - AlpsMask(z));
}

}  // namespace

// Eases from 0 at `a` to 1 at `b` with a level start and finish, and clamps outside. `a` may be
// greater than `b`, which callers use for values that grow as x falls: Smoothstep(-2800, -3600,
// -3000) has t = 0.25 and gives about 0.16. The two edges must differ, or the division has no
// meaning.
float Smoothstep(float a, float b, float x) {
    const float t = platform::Clamp01((x - a) / (b - a));
    return t * t * (3.f - 2.f * t);
}

float LowlandHeight(float x, float z) {
    const Vec2 p(x, z);
    // Strength of the rolling: 0.55 far from the four centres, more near them. The waves below add
    // up to at most 12.4 m either way, so the quiet plain moves by less than 7 m.
    const float hilly = 0.55f + 1.6f * Bump(p, {1900, -700}, 1700) +
                        1.2f * Bump(p, {-2300, 1300}, 1500) + 1.0f * Bump(p, {-900, 1200}, 1200) +
                        0.9f * Bump(p, {0, -3000}, 2600);
    const float rolling = 5.5f * std::sin(x * 0.0041f + 1.3f) * std::cos(z * 0.0033f + 0.4f) +
                          3.5f * std::sin((x + z) * 0.0062f + 0.7f) +
                          2.2f * std::cos((x - 1.7f * z) * 0.0089f + 2.1f) +
                          1.2f * std::sin(x * 0.021f + z * 0.017f);
    float h = RegionalBase(z) + hilly * rolling;
    // From the coast to 380 m out the land sinks to a sea bed at -9 m, whatever the waves gave.
    const float sea = Smoothstep(0, 380, SeaDistance(x, z));
    return glm::mix(h, -9.f, sea);
}

float MountainHeight(float x, float z) {
    const float mask = AlpsMask(z);
    if (mask <= 0) return 0;
    // Folding the sine gives a sharp crest where it crosses zero, and squaring narrows the crest
    // and widens the valley. Three such patterns in different directions add up to at most 320 m.
    const auto ridged = [](float v) {
        const float r = 1.f - std::abs(std::sin(v));
        return r * r;
    };
    const float r1 = ridged(0.0021f * x + 0.0013f * z + 0.3f);
    const float r2 = ridged(-0.0017f * x + 0.0024f * z + 1.7f);
    const float r3 = ridged(0.0043f * x - 0.0031f * z + 2.9f);
    return mask * (150.f * r1 + 115.f * r2 + 55.f * r3);
}

float HillHeight(float x, float z) {
    // Broad swells about a kilometre across with smaller knolls on their flanks; never below the
    // plain, so a hill never digs a hollow.
    const float swell = 0.5f + 0.5f * std::sin(x * 0.0053f + 0.8f) * std::cos(z * 0.0047f + 2.2f);
    const float knoll = 0.5f + 0.5f * std::sin((0.8f * x - 0.6f * z) * 0.0107f + 1.9f);
    const float wide = 0.6f + 0.4f * std::sin(x * 0.0011f - z * 0.0009f + 0.5f);
    return wide * (58.f * swell * swell + 16.f * knoll * knoll * swell);
}

float ValleyFactor(float roadDistance) {
    // Mountains are absent up to 110 m from a road, at half height at 405 m and whole from 700 m,
    // which leaves a valley for the road to run in.
    return Smoothstep(110, 700, roadDistance);
}

float RidgeHeight(const std::vector<Ridge>& ridges, float x, float z) {
    float h = 0;
    for (const Ridge& r : ridges) {
        const Vec2 d = Vec2(x, z) - r.centre;
        // u and v are the offsets along and across the ridge; they are in metres only if `r.along`
        // has length 1.
        const float u = glm::dot(d, r.along);
        const float v = d.x * r.along.y - d.y * r.along.x;
        const float e = u * u / (2 * kRidgeSigmaAlong * kRidgeSigmaAlong) +
                        v * v / (2 * kRidgeSigmaAcross * kRidgeSigmaAcross);
        // At e = 12 the bell is down to a few millionths, so the exponential is skipped.
        // Overlapping ridges add up.
        if (e < 12) h += r.amplitude * std::exp(-e);
    }
    return h;
}

WorldTerrain::WorldTerrain(const RoadNetwork& network) : network_(network) {
    roadCount_ = static_cast<int>(network.roads.size());
    nodeCount_ = static_cast<int>(network.nodes.size());
    origin_ = Vec2(kMinX, kMinZ);
    // Points, not cells, hence the extra one: a lattice has one more point than cells along each
    // axis.
    nx_ = platform::RoundToInt((kMaxX - kMinX) / kCell) + 1;
    nz_ = platform::RoundToInt((kMaxZ - kMinZ) / kCell) + 1;
    // Flat list of all road samples. The distance field stores positions in this list, with -1 for
    // none.
    for (int r = 0; r < roadCount_; ++r)
        for (std::size_t k = 0; k < network.roads[static_cast<std::size_t>(r)].samples.size(); ++k)
            seeds_.push_back({r, static_cast<std::int32_t>(k)});
    // Has to come before the heights, since Refine needs the seed of each point.
    BuildDistanceField();

    height_.resize(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_));
    for (int iz = 0; iz < nz_; ++iz)
        for (int ix = 0; ix < nx_; ++ix) {
            const Vec3 p = Point(ix, iz);
            const RoadNear near = Refine(seed_[Index(ix, iz)], p.x, p.z);
            // Distance to the nearest edge of the lattice, eased over kRimBlend: 0 at the edge, 1
            // from 900 m inwards.
            const float rim = Smoothstep(
                0, kRimBlend, std::min({p.x - kMinX, kMaxX - p.x, p.z - kMinZ, kMaxZ - p.z}));
            const float land = LowlandHeight(p.x, p.z) +
                               MountainHeight(p.x, p.z) * ValleyFactor(near.distance) +
                               RidgeHeight(network.ridges, p.x, p.z) +
                               HillHeight(p.x, p.z) * HillMask(network, p.x, p.z, near.distance);
            // The rim blend goes in before the flattening, so roads and towns keep their own level
            // even close to the edge. Unflattened repeats this sum of layers without the last
            // step; a change to one must be made in the other.
            height_[Index(ix, iz)] = Flattened(p.x, p.z, glm::mix(kRimHeight, land, rim), near);
        }

    // Owners: the node whose plateau it is, else the nearest road; far land beyond both.
    owner_.assign(static_cast<std::size_t>(blocksX() * blocksZ()), -1);
    for (int bz = 0; bz < blocksZ(); ++bz)
        for (int bx = 0; bx < blocksX(); ++bx) {
            // A block is judged by its middle point alone.
            const int cx = bx * kBlockCells + kBlockCells / 2,
                      cz = bz * kBlockCells + kBlockCells / 2;
            const Vec3 c = Point(cx, cz);
            const RoadNear near = Refine(seed_[Index(cx, cz)], c.x, c.z);
            int nearestNode = -1;
            float nodeDistance = 1e9f;
            for (int n = 0; n < nodeCount_; ++n) {
                const Vec3 hub = network.nodes[static_cast<std::size_t>(n)].hub;
                const float d = glm::length(Vec2(c.x - hub.x, c.z - hub.z));
                if (d < nodeDistance) {
                    nodeDistance = d;
                    nearestNode = n;
                }
            }
            int owner = -1;
            // The order of the tests settles overlaps. A block 440 m from a hub goes to a road 200
            // m away, but to the node if the nearest road is 300 m away. One that passes no test
            // keeps -1 and is drawn coarsely.
            if (nodeDistance <= kNodeOwnRadius)
                owner = PieceOfNode(nearestNode);
            else if (near.distance <= kDetailRoadDistance)
                owner = PieceOfRoad(near.road);
            else if (nodeDistance <= kDetailNodeDistance)
                owner = PieceOfNode(nearestNode);
            owner_[static_cast<std::size_t>(bz * blocksX() + bx)] = owner;
        }

    // Far blocks are single quads: their edges run straight between the corners, and the detail
    // blocks beside them take the same straight edge.
    for (int bz = 0; bz < blocksZ(); ++bz)
        for (int bx = 0; bx < blocksX(); ++bx) {
            if (BlockOwner(bx, bz) >= 0) continue;
            const int x0 = bx * kBlockCells, z0 = bz * kBlockCells, x1 = x0 + kBlockCells,
                      z1 = z0 + kBlockCells;
            // The corners are left alone, as k runs from 1 to kBlockCells - 1. Two far blocks
            // sharing an edge therefore write the same values, and the order of the blocks does
            // not matter. Inner points keep their heights, which Surface does not read for a far
            // block.
            for (int k = 1; k < kBlockCells; ++k) {
                const float f = static_cast<float>(k) / kBlockCells;
                height_[Index(x0 + k, z0)] = glm::mix(HeightAt(x0, z0), HeightAt(x1, z0), f);
                height_[Index(x0 + k, z1)] = glm::mix(HeightAt(x0, z1), HeightAt(x1, z1), f);
                height_[Index(x0, z0 + k)] = glm::mix(HeightAt(x0, z0), HeightAt(x0, z1), f);
                height_[Index(x1, z0 + k)] = glm::mix(HeightAt(x1, z0), HeightAt(x1, z1), f);
            }
        }
}

Vec3 WorldTerrain::Point(int ix, int iz) const {
    const float x = origin_.x + kCell * static_cast<float>(ix),
                z = origin_.y + kCell * static_cast<float>(iz);
    // Outside the lattice, or before the heights exist, the point is returned at height 0.
    const bool inside = ix >= 0 && ix < nx_ && iz >= 0 && iz < nz_ && !height_.empty();
    return {x, inside ? HeightAt(ix, iz) : 0.f, z};
}

void WorldTerrain::BuildDistanceField() {
    const std::size_t count = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_);
    seed_.assign(count, -1);
    std::vector<float> best(count, std::numeric_limits<float>::max());
    const auto seedPoint = [&](std::int32_t k) {
        const Seed& s = seeds_[static_cast<std::size_t>(k)];
        const Vec3& p = network_.roads[static_cast<std::size_t>(s.road)]
                            .samples[static_cast<std::size_t>(s.sample)]
                            .point;
        return Vec2(p.x, p.z);
    };
    const auto offer = [&](int ix, int iz, std::int32_t k) {
        if (k < 0) return;
        const Vec2 d = seedPoint(k) - Vec2(origin_.x + kCell * static_cast<float>(ix),
                                           origin_.y + kCell * static_cast<float>(iz));
        const float d2 = glm::dot(d, d);
        const std::size_t i = Index(ix, iz);
        // Compares true squared distances to the sample, not steps added up along the way, so no
        // error builds up as a seed travels. On a tie the earlier one stays.
        if (d2 < best[i]) {
            best[i] = d2;
            seed_[i] = k;
        }
    };
    for (std::size_t k = 0; k < seeds_.size(); ++k) {
        const Vec2 p = seedPoint(static_cast<std::int32_t>(k));
        const int cx = platform::FloorToInt((p.x - origin_.x) / kCell),
                  cz = platform::FloorToInt((p.y - origin_.y) / kCell);
        // Stamps the 6 by 6 points around the sample's cell, cut off at the lattice's edges. This
        // gives the sweeps below correct values to start from.
        for (int iz = std::max(0, cz - 2); iz <= std::min(nz_ - 1, cz + 3); ++iz)
            for (int ix = std::max(0, cx - 2); ix <= std::min(nx_ - 1, cx + 3); ++ix)
                offer(ix, iz, static_cast<std::int32_t>(k));
    }
    // Hand each point's nearest road sample on to its neighbours, forwards then backwards.
    for (int round = 0; round < 2; ++round) {
        // This sweep reads only neighbours it has already visited, so one pass can carry a seed
        // right across the map towards greater x and z. The sweep back covers the other
        // directions, and the second round picks up seeds that had to turn on the way.
        for (int iz = 0; iz < nz_; ++iz)
            for (int ix = 0; ix < nx_; ++ix) {
                if (ix > 0) offer(ix, iz, seed_[Index(ix - 1, iz)]);
                if (iz > 0) {
                    offer(ix, iz, seed_[Index(ix, iz - 1)]);
                    if (ix > 0) offer(ix, iz, seed_[Index(ix - 1, iz - 1)]);
                    if (ix + 1 < nx_) offer(ix, iz, seed_[Index(ix + 1, iz - 1)]);
                }
            }
        for (int iz = nz_ - 1; iz >= 0; --iz)
            for (int ix = nx_ - 1; ix >= 0; --ix) {
                if (ix + 1 < nx_) offer(ix, iz, seed_[Index(ix + 1, iz)]);
                if (iz + 1 < nz_) {
                    offer(ix, iz, seed_[Index(ix, iz + 1)]);
                    if (ix + 1 < nx_) offer(ix, iz, seed_[Index(ix + 1, iz + 1)]);
                    if (ix > 0) offer(ix, iz, seed_[Index(ix - 1, iz + 1)]);
                }
            }
    }
}

RoadNear WorldTerrain::Refine(int seed, float x, float z) const {
    RoadNear near;
    if (seed < 0) return near;
    const Seed& s = seeds_[static_cast<std::size_t>(seed)];
    const auto& samples = network_.roads[static_cast<std::size_t>(s.road)].samples;
    const int last = static_cast<int>(samples.size()) - 1;
    const Vec2 p(x, z);
    // Checks up to four segments around the seed sample, since the closest point of the road may
    // lie between samples. The bounds stop at the road's ends, and a road with a single sample has
    // no segment and leaves `near` as it began.
    for (int j = std::max(0, s.sample - 2); j < std::min(last, s.sample + 2); ++j) {
        const RoadSample& a = samples[static_cast<std::size_t>(j)];
        const RoadSample& b = samples[static_cast<std::size_t>(j + 1)];
        const Vec2 pa(a.point.x, a.point.z), ab = Vec2(b.point.x, b.point.z) - pa;
        // The clamp keeps the foot point on the segment, and the small minimum avoids dividing by
        // zero when two samples coincide.
        const float t = platform::Clamp01(glm::dot(p - pa, ab) / std::max(glm::dot(ab, ab), 1e-6f));
        const float d = glm::length(p - (pa + ab * t));
        if (d < near.distance) {
            near.road = s.road;
            near.distance = d;
            near.s = glm::mix(a.s, b.s, t);
            near.height = glm::mix(a.point.y, b.point.y, t);
        }
    }
    return near;
}

RoadNear WorldTerrain::NearestRoad(float x, float z) const {
    // Places off the lattice use the nearest edge cell, but distances are still measured from the
    // real x and z.
    const int ix = platform::Clamp(platform::FloorToInt((x - origin_.x) / kCell), 0, nx_ - 2);
    const int iz = platform::Clamp(platform::FloorToInt((z - origin_.y) / kCell), 0, nz_ - 2);
    RoadNear best;
    // The four corners of the cell can hold seeds of different roads, for example midway between
    // two, so each is refined and the closest wins.
    for (int dz = 0; dz <= 1; ++dz)
        for (int dx = 0; dx <= 1; ++dx) {
            const RoadNear n = Refine(seed_[Index(ix + dx, iz + dz)], x, z);
            if (n.distance < best.distance) best = n;
        }
    return best;
}

float WorldTerrain::Flattened(float x, float z, float land, const RoadNear& near) const {
    float h = land;
    // Towns first, the road second, so close to a road its profile wins over the plateau. Both
    // targets lie kUnderRoad below the surface above them, which keeps the ground from poking
    // through. At 365 m from a hub the weight is 0.5.
    for (const NodeLayout& node : network_.nodes) {
        const float d = glm::length(Vec2(x - node.hub.x, z - node.hub.z));
        const float w = 1.f - Smoothstep(kPlateauFlat, kPlateauEnd, d);
        if (w > 0) h = glm::mix(h, node.elevation - kUnderRoad, w);
    }
    const float w = 1.f - Smoothstep(kFlatHalfWidth, kBlendEnd, near.distance);
    if (w > 0) h = glm::mix(h, near.height - kUnderRoad, w);
    return h;
}

float WorldTerrain::Unflattened(float x, float z) const {
    const RoadNear near = NearestRoad(x, z);
    const float rim =
        Smoothstep(0, kRimBlend, std::min({x - kMinX, kMaxX - x, z - kMinZ, kMaxZ - z}));
    const float land = LowlandHeight(x, z) + MountainHeight(x, z) * ValleyFactor(near.distance) +
                       RidgeHeight(network_.ridges, x, z) +
                       HillHeight(x, z) * HillMask(network_, x, z, near.distance);
    return glm::mix(kRimHeight, land, rim);
}

float WorldTerrain::Surface(float x, float z) const {
    // The upper limit stays just under the last point, so the far corners read below are still on
    // the lattice.
    const float gx =
        platform::Clamp((x - origin_.x) / kCell, 0.f, static_cast<float>(nx_ - 1) - 1e-3f);
    const float gz =
        platform::Clamp((z - origin_.y) / kCell, 0.f, static_cast<float>(nz_ - 1) - 1e-3f);
    const int bx = std::min(platform::FloorToInt(gx / kBlockCells), blocksX() - 1);
    const int bz = std::min(platform::FloorToInt(gz / kBlockCells), blocksZ() - 1);
    // A far block is one big cell, so its height comes from its four corners and matches the
    // coarse quad instead of the finer heights stored inside.
    const int step = BlockOwner(bx, bz) >= 0 ? 1 : kBlockCells;
    const int ix = step == 1 ? platform::FloorToInt(gx) : bx * kBlockCells;
    const int iz = step == 1 ? platform::FloorToInt(gz) : bz * kBlockCells;
    const float fx = (gx - static_cast<float>(ix)) / static_cast<float>(step);
    const float fz = (gz - static_cast<float>(iz)) / static_cast<float>(step);
    const float a = HeightAt(ix, iz), b = HeightAt(ix, iz + step),
                c = HeightAt(ix + step, iz + step), d = HeightAt(ix + step, iz);
    // The cell's two triangles share the diagonal from (0, 0) to (1, 1).
    if (fz >= fx) return a + (c - b) * fx + (b - a) * fz;
    // The two formulas agree on the diagonal. With corners a = 0, b = 4, c = 6 and d = 2, a place
    // at fx = 0.25, fz = 0.75 falls in the first triangle and gets 0.5 + 3 = 3.5.
    return a + (d - a) * fx + (c - d) * fz;
}

Color WorldTerrain::FacetColor(const Vec3& centre, const Vec3& normal, const Vec2& patch) const {
    const float h = centre.y;
    // 0 on level ground and 1 on a vertical face, given a normal of length 1.
    const float slope = 1.f - normal.y;
    const std::uint32_t jitterHash =
        Hash(platform::FloorToInt(centre.x * 0.37f), platform::FloorToInt(centre.z * 0.41f));
    const float jitter = 0.94f + 0.1f * Unit(jitterHash);
    Color c;
    // Sand needs both low ground and a place no more than 420 m inland, so low fields elsewhere
    // stay green.
    if (h < 1.4f && SeaDistance(centre.x, centre.z) > -420) {
        c = {0.80f, 0.74f, 0.56f, 1};
    } else {
        // Fields in the lowland, meadows and woods higher up, rock on steep ground, snow on top.
        const int fx = platform::FloorToInt(patch.x / 170.f + 0.4f * std::sin(patch.y / 410.f));
        const int fz = platform::FloorToInt(patch.y / 130.f + 0.3f * std::sin(patch.x / 370.f));
        const float pick = Unit(Hash(fx, fz));
        static constexpr std::array<Color, 6> fields = {{
            {0.36f, 0.56f, 0.22f, 1},  // meadow
            {0.28f, 0.48f, 0.20f, 1},  // pasture
            {0.45f, 0.60f, 0.24f, 1},  // young crop
            {0.74f, 0.66f, 0.32f, 1},  // wheat
            {0.55f, 0.42f, 0.28f, 1},  // ploughed
            {0.62f, 0.66f, 0.30f, 1},  // rapeseed gone to seed
        }};
        const bool farmland = h < 95 && AlpsMask(centre.z) < 0.3f;
        // The cap catches a pick of exactly 1, which would give index 6. A pick of 0.5 gives index
        // 3, the wheat.
        c = farmland ? fields[std::min<std::size_t>(5, static_cast<std::size_t>(pick * 6.f))]
                     : Color(0.30f, 0.50f, 0.22f, 1);
        for (const NodeLayout& node : network_.nodes) {
            const float d = glm::length(Vec2(centre.x - node.hub.x, centre.z - node.hub.z));
            if (d < kPlateauEnd)
                c = Mix(c, Color(0.33f, 0.52f, 0.25f, 1),
                        1.f - Smoothstep(kPlateauFlat - 60, kPlateauEnd, d));
        }
        const RoadNear near = NearestRoad(centre.x, centre.z);
        if (near.distance < WorldTerrain::kFlatHalfWidth + 10)
            c = Mix(c, Color(0.38f, 0.56f, 0.24f, 1),
                    1.f - Smoothstep(20, kFlatHalfWidth + 10, near.distance));
        // The layers are painted in order, each over the last: town grass, road verge, then rock,
        // then snow. Rock therefore covers grass on steep ground, beginning at a slope of about 39
        // degrees and complete at about 55.
        c = Mix(c, Color(0.46f, 0.44f, 0.40f, 1), Smoothstep(0.22f, 0.42f, slope));
        // The snow line wavers between 140 and 210 m, and snow thickens over the 25 m above it.
        // Faces with a slope value of 0.6 or more stay bare.
        const float snowLine =
            175.f + 20.f * std::sin(centre.x * 0.011f) + 15.f * std::cos(centre.z * 0.007f);
        if (h > snowLine && slope < 0.6f)
            c = Mix(c, Color(0.93f, 0.95f, 0.98f, 1), Smoothstep(snowLine, snowLine + 25, h));
    }
    return {c.r * jitter, c.g * jitter, c.b * jitter, 1};
}

const WorldTerrain& Terrain() {
    // Built on the first call, which pays for the whole lattice; later calls return the same
    // object. The constructor must not reach this function, since it would ask for the object
    // while it is still being built.
    static const WorldTerrain terrain(Network());
    return terrain;
}

}  // namespace fw
