#include "content/world/road_network.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "content/world/terrain.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"

namespace fw {

using platform::kPi;
using platform::Vec2;
using platform::Vec3;

namespace {

/// Roads leave a plaza straight for this far before they start to bend.
constexpr float kStraightArm = 250.f;
/// Steepest grade of a motorway.
constexpr float kMaxGrade = 0.035f;
/// The profile blends from plaza level to the country over this stretch beyond the plateau.
constexpr float kPlateauBlend = 320.f;
// Covered stretches shorter than this many metres get no tunnel.
constexpr float kShortestTunnel = 60.f;
/// Below this a ridge is only a cutting's shoulder, never a tunnel's roof.
constexpr float kRidgeCutting = 6.f;

// In the 2D vectors here, y holds the world's z.
Vec2 Flat(const Vec3& v) {
    return {v.x, v.z};
}

/// Centripetal Catmull-Rom through `points`, about `step` metres between output points.
std::vector<Vec2> CatmullRom(const std::vector<Vec2>& points, float step) {
    std::vector<Vec2> out;
    const std::size_t n = points.size();
    assert(n >= 2);
    // The curve needs a neighbour beyond each end, so the end points are extended by mirroring:
    // points 0 and 10 on a line give -10 before the start.
    const auto at = [&](std::ptrdiff_t i) {
        if (i < 0) return 2.f * points[0] - points[1];
        if (i >= static_cast<std::ptrdiff_t>(n)) return 2.f * points[n - 1] - points[n - 2];
        return points[static_cast<std::size_t>(i)];
    };
    // The square root of the distance is what makes the spline centripetal. The lower bound keeps
    // the divisions below away from zero when two points coincide.
    const auto knot = [](const Vec2& a, const Vec2& b) {
        return std::max(std::sqrt(glm::length(b - a)), 1e-3f);
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto k = static_cast<std::ptrdiff_t>(i);
        const Vec2 p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
        const float t01 = knot(p0, p1), t12 = knot(p1, p2), t23 = knot(p2, p3);
        // Tangents at p1 and p2 for unevenly spaced knots. The final factor t12 rescales them to
        // the 0..1 range of u used by the Hermite blend below.
        const Vec2 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
        const Vec2 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
        // A 100 m segment at a step of 2 gives 50 points. They are even in u, not in distance,
        // which is why the line is resampled afterwards.
        const int count = std::max(4, platform::CeilToInt(glm::length(p2 - p1) / step));
        for (int j = 0; j < count; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(count);
            const float u2 = u * u, u3 = u2 * u;
            out.push_back((2 * u3 - 3 * u2 + 1) * p1 + (u3 - 2 * u2 + u) * m1 +
                          (-2 * u3 + 3 * u2) * p2 + (u3 - u2) * m2);
        }
    }
    // Each segment stops short of its end point, since the next one starts there; the very last
    // point has to be added by hand.
    out.push_back(points.back());
    return out;
}

/// Points along `line` at equal distances close to `spacing`, both ends included.
std::vector<std::pair<Vec2, float>> Resample(const std::vector<Vec2>& line, float spacing) {
    // Running length from the start of the line to each point.
    std::vector<float> dist(line.size(), 0.f);
    for (std::size_t i = 1; i < line.size(); ++i)
        dist[i] = dist[i - 1] + glm::length(line[i] - line[i - 1]);
    const float total = dist.back();
    // The spacing is adjusted to fit a whole number of steps: 1003 m at a spacing of 10 gives 100
    // steps of 10.03 m. At least one step means at least two samples, which At() and the node
    // layout rely on.
    const int count = std::max(1, platform::RoundToInt(total / spacing));
    const float step = total / static_cast<float>(count);
    std::vector<std::pair<Vec2, float>> out;
    // `seg` carries over between samples because s only grows, so the line is walked once. It
    // stops at the last segment, keeping seg + 1 a valid index.
    std::size_t seg = 0;
    for (int k = 0; k <= count; ++k) {
        // The last sample takes the exact total, so rounding cannot leave it short of the end.
        const float s = k == count ? total : step * static_cast<float>(k);
        while (seg + 2 < line.size() && dist[seg + 1] < s) ++seg;
        const float len = dist[seg + 1] - dist[seg];
        const float f = len > 0 ? platform::Clamp01((s - dist[seg]) / len) : 0.f;
        out.emplace_back(glm::mix(line[seg], line[seg + 1], f), s);
    }
    return out;
}

/// The centre line from node a to node b: straight out of both plazas, swinging gently between.
std::vector<Vec2> CentreLine(const RoadDef& def) {
    const Vec2 a = WorldNodes()[static_cast<std::size_t>(def.from)].position;
    const Vec2 b = WorldNodes()[static_cast<std::size_t>(def.to)].position;
    const float chord = glm::length(b - a);
    const Vec2 d = (b - a) / chord;
    // A quarter turn clockwise seen from above: heading +z, (0, 1), gives +x, (1, 0).
    const Vec2 right(d.y, -d.x);
    // The numbers are drawn in a fixed order; reordering the draws or adding one before them would
    // reshape the roads.
    platform::Random random(def.seed);
    const float phase1 = random.Range(0.f, 2 * kPi), phase2 = random.Range(0.f, 2 * kPi);
    const float waves1 = random.Range(0.7f, 1.2f), waves2 = random.Range(1.6f, 2.3f);
    const float swing = def.bend * chord;
    const Vec2 p1 = a + d * kStraightArm, pn = b - d * kStraightArm;
    // A control point about every 480 m: a chord of 2900 m leaves 2400 m between the arms, so 5
    // intervals and 4 swinging points.
    const int inner = std::max(2, platform::RoundToInt((chord - 2 * kStraightArm) / 480.f));
    std::vector<Vec2> control{a, p1};
    for (int k = 1; k < inner; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(inner);
        // sin(pi * f) fades the swing to nothing at both arms. The two waves' weights add up to 1,
        // so the offset never exceeds `swing`.
        const float offset = swing * std::sin(kPi * f) *
                             (0.75f * std::sin(2 * kPi * waves1 * f + phase1) +
                              0.25f * std::sin(2 * kPi * waves2 * f + phase2));
        control.push_back(glm::mix(p1, pn, f) + right * offset);
    }
    control.push_back(pn);
    control.push_back(b);
    return CatmullRom(control, 2.f);
}

/// Box filter of `radius` samples (the window shrinks at the ends).
void Smooth(std::vector<float>& y, int radius, int passes) {
    const int n = static_cast<int>(y.size());
    // Each pass reads only `y` and writes only `tmp`; averaging in place would mix smoothed values
    // into the sums.
    std::vector<float> tmp(y.size());
    for (int p = 0; p < passes; ++p) {
        for (int i = 0; i < n; ++i) {
            float sum = 0;
            int count = 0;
            for (int j = std::max(0, i - radius); j <= std::min(n - 1, i + radius); ++j, ++count)
                sum += y[static_cast<std::size_t>(j)];
            tmp[static_cast<std::size_t>(i)] = sum / static_cast<float>(count);
        }
        y.swap(tmp);
    }
}

/// The road's heights: the lowland smoothed, level on both plateaus, no steeper than kMaxGrade.
void Profile(RoadGeometry& road, float startLevel, float endLevel) {
    // Needs the samples' x and z, their distances and road.length to be set already; it fills in
    // only the heights.
    const std::size_t n = road.samples.size();
    std::vector<float> y(n);
    for (std::size_t i = 0; i < n; ++i)
        y[i] = LowlandHeight(road.samples[i].point.x, road.samples[i].point.z);
    Smooth(y, 25, 2);
    const auto plateauWeight = [&](float s) {
        // Both weights are 0 on their own plateau, where the node's level applies, and 1 once the
        // blend is over, where the land's height applies.
        const float fromStart = Smoothstep(kPlateauRadius, kPlateauRadius + kPlateauBlend, s);
        const float fromEnd =
            Smoothstep(kPlateauRadius, kPlateauRadius + kPlateauBlend, road.length - s);
        return std::pair{fromStart, fromEnd};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto [ws, we] = plateauWeight(road.samples[i].s);
        y[i] = glm::mix(startLevel, y[i], ws);
        y[i] = glm::mix(endLevel, y[i], we);
    }
    // The plateaus hold; the country between gives way until no grade is too steep.
    const auto level = [&](std::size_t i) {
        // Level samples are never moved by the grade limit, so they anchor the slopes on both
        // sides.
        return road.samples[i].s <= kPlateauRadius ||
               road.length - road.samples[i].s <= kPlateauRadius;
    };
    // The forward sweep limits each sample against the one before it, the backward sweep against
    // the one after, so both plateaus pull the country towards them. With samples 10 m apart, a
    // step may be at most 0.35 m.
    for (int pass = 0; pass < 8; ++pass) {
        for (std::size_t i = 1; i < n; ++i) {
            const float ds = road.samples[i].s - road.samples[i - 1].s;
            if (!level(i))
                y[i] = platform::Clamp(y[i], y[i - 1] - kMaxGrade * ds, y[i - 1] + kMaxGrade * ds);
        }
        // The test decrements first, so the loop runs from n - 2 down to 0 without the unsigned
        // index wrapping inside the body.
        for (std::size_t i = n - 1; i-- > 0;) {
            const float ds = road.samples[i + 1].s - road.samples[i].s;
            if (!level(i))
                y[i] = platform::Clamp(y[i], y[i + 1] - kMaxGrade * ds, y[i + 1] + kMaxGrade * ds);
        }
    }
    // Round off the kinks the grade limit leaves, fading out towards the level plateaus.
    std::vector<float> rounded = y;
    Smooth(rounded, 5, 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float s = road.samples[i].s;
        const float fromEnds = std::min(s, road.length - s);
        // The weight is 0 at the plateau's edge and 1 from 80 m beyond it, so the rounded profile
        // joins the level part without a step.
        const float w = Smoothstep(kPlateauRadius, kPlateauRadius + 80.f, fromEnds);
        road.samples[i].point.y = level(i) ? (s <= kPlateauRadius ? startLevel : endLevel)
                                           : glm::mix(y[i], rounded[i], w);
    }
}

/// Tunnels where a ridge rises more than kTunnelCover above the road. Elsewhere a road runs
/// through a cutting, however deep.
void FindTunnels(RoadGeometry& road, const std::vector<Ridge>& ridges) {
    const auto cover = [&](const RoadSample& p) {
        const float ridge = RidgeHeight(ridges, p.point.x, p.point.z);
        // Returning 0 here keeps high lowland alone from counting as a roof: without enough ridge
        // there is no cover.
        if (ridge < kRidgeCutting) return 0.f;
        return LowlandHeight(p.point.x, p.point.z) + ridge - p.point.y;
    };
    const std::size_t n = road.samples.size();
    std::vector<float> c(n);
    for (std::size_t i = 0; i < n; ++i) c[i] = cover(road.samples[i]);
    const char letters[] = "ABCDEFG";
    for (std::size_t i = 1; i < n; ++i) {
        // A tunnel begins only where the cover rises past the limit between two samples; a road
        // already covered at its first sample gets none there.
        if (!(c[i] > kTunnelCover && c[i - 1] <= kTunnelCover)) continue;
        std::size_t j = i;
        while (j + 1 < n && c[j + 1] > kTunnelCover) ++j;
        // Cover that lasts to the road's end has no second portal, and nothing can follow it.
        if (j + 1 >= n) break;
        // Portals where the cover crosses kTunnelCover, between samples.
        const auto cross = [&](std::size_t lo, std::size_t hi) {
            // `lo` is the sample at or below the limit and `hi` the one above it, so the divisor
            // is never zero. With cover 2 m under the limit at lo and 6 m over it at hi, f is 2 /
            // 8 = 0.25.
            const float f = (kTunnelCover - c[lo]) / (c[hi] - c[lo]);
            return glm::mix(road.samples[lo].s, road.samples[hi].s, platform::Clamp01(f));
        };
        // At the far portal the uncovered sample is the later one, hence j + 1 before j.
        const float s0 = cross(i - 1, i), s1 = cross(j + 1, j);
        if (s1 - s0 >= kShortestTunnel) {
            // The first tunnel of a road has no letter, the second gets B. The index stops at 6,
            // the G, to stay inside the array.
            std::string name = "Tunnel" + std::string(road.Def().name);
            if (!road.tunnels.empty())
                name += letters[std::min<std::size_t>(road.tunnels.size(), 6)];
            road.tunnels.push_back({std::move(name), s0, s1});
        }
        // Sample j + 1 is known to be uncovered, so the loop's own ++i may step past it.
        i = j + 1;
    }
}

/// A node's street level: the lie of the land around it, never below the shore.
float NodeLevel(const WorldNode& node) {
    // Four rings of 12 points, 0 to 300 m out. Ring 0 has no radius, so the centre counts 12 times
    // and weighs as much as a whole ring.
    float sum = 0;
    int count = 0;
    for (int ring = 0; ring <= 3; ++ring)
        for (int k = 0; k < 12; ++k) {
            const float r = 100.f * static_cast<float>(ring),
                        a = 2 * kPi * static_cast<float>(k) / 12.f;
            sum +=
                LowlandHeight(node.position.x + r * std::cos(a), node.position.y + r * std::sin(a));
            ++count;
        }
    // Rounded to half metres: a mean of 7.3 becomes round(14.6) * 0.5 = 7.5. The result is at
    // least 2.5.
    return std::max(2.5f, std::round(2.f * sum / static_cast<float>(count)) * 0.5f);
}

RoadNetwork Compute() {
    RoadNetwork net;
    const auto& defs = WorldRoads();
    const auto& nodes = WorldNodes();
    std::vector<float> levels;
    for (const WorldNode& node : nodes) levels.push_back(NodeLevel(node));
    for (std::size_t r = 0; r < defs.size(); ++r) {
        RoadGeometry road;
        road.def = static_cast<int>(r);
        const auto line = Resample(CentreLine(defs[r]), kRoadSampleSpacing);
        road.length = line.back().second;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The direction at a sample runs from its predecessor to its successor; at either end
            // the sample itself stands in for the missing neighbour.
            const Vec2 prev = line[i == 0 ? 0 : i - 1].first,
                       next = line[std::min(i + 1, line.size() - 1)].first;
            const Vec2 t = glm::normalize(next - prev);
            // Height 0 is a placeholder until Profile runs. The tangent stays horizontal, so it
            // carries no grade.
            road.samples.push_back(
                {Vec3(line[i].first.x, 0, line[i].first.y), Vec3(t.x, 0, t.y), line[i].second});
        }
        Profile(road, levels[static_cast<std::size_t>(defs[r].from)],
                levels[static_cast<std::size_t>(defs[r].to)]);
        net.roads.push_back(std::move(road));
    }
    // Ridges sized so that each crest stands its stated height above the road.
    for (const RoadGeometry& road : net.roads)
        for (const RoadHill& hill : road.Def().hills) {
            // hill.at is a fraction of the road's length, not metres.
            const RoadSample c = road.At(hill.at * road.length);
            // Ridge height counts from the lowland, the stated height from the road. With land at
            // 12, road at 10 and a stated 40, the ridge gets 40 - 2 = 38, and its crest is at 12 +
            // 38 = 50, 40 above the road.
            const float lowland = LowlandHeight(c.point.x, c.point.z) - c.point.y;
            net.ridges.push_back({Flat(c.point), Flat(c.tangent), hill.height - lowland});
        }
    // This waits for the complete ridge list, since a ridge raised for one road can also cover
    // another.
    for (RoadGeometry& road : net.roads) FindTunnels(road, net.ridges);

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        NodeLayout layout;
        layout.node = static_cast<int>(i);
        layout.elevation = levels[i];
        layout.hub = Vec3(nodes[i].position.x, levels[i], nodes[i].position.y);
        std::vector<float> bearings;
        for (const RoadGeometry& road : net.roads) {
            const RoadDef& def = road.Def();
            if (def.from != static_cast<int>(i) && def.to != static_cast<int>(i)) continue;
            const bool starts = def.from == static_cast<int>(i);
            // Points away from the node in both cases: the first step of a road that starts here,
            // the last step reversed for one that ends here.
            const Vec3 dir =
                starts ? road.samples[1].point - road.samples[0].point
                       : road.samples[road.samples.size() - 2].point - road.samples.back().point;
            const Vec3 arm = glm::normalize(Vec3(dir.x, 0, dir.z));
            layout.arms.push_back(arm);
            // Bearing 0 is +z and a quarter turn is +x; the sin and cos that rebuild `along` below
            // must keep this convention.
            bearings.push_back(std::atan2(arm.x, arm.z));
        }
        // The yard street takes the middle of the widest gap between the roads.
        std::sort(bearings.begin(), bearings.end());
        // Starting at -1 lets the first gap win; of equal gaps the earlier stays. A node without
        // roads keeps bearing 0.
        float best = -1, yard = 0;
        for (std::size_t k = 0; k < bearings.size(); ++k) {
            const float a = bearings[k];
            // The last gap wraps round to the first bearing. Roads at 0, 90 and 180 degrees leave
            // gaps of 90, 90 and 180, so the yard street goes to 270. A single road gets the
            // street directly opposite.
            const float b = k + 1 < bearings.size() ? bearings[k + 1] : bearings[0] + 2 * kPi;
            if (b - a > best) {
                best = b - a;
                yard = 0.5f * (a + b);
            }
        }
        layout.along = Vec3(std::sin(yard), 0, std::cos(yard));
        layout.across = RightOf(layout.along);
        net.nodes.push_back(std::move(layout));
    }
    return net;
}

}  // namespace

const RoadDef& RoadGeometry::Def() const {
    return WorldRoads()[static_cast<std::size_t>(def)];
}

// Finds the last sample at or before s and blends towards the next. Distances off the road are
// clamped to its ends.
RoadSample RoadGeometry::At(float s) const {
    s = platform::Clamp(s, 0.f, length);
    const auto it = std::upper_bound(samples.begin(), samples.end(), s,
                                     [](float v, const RoadSample& p) { return v < p.s; });
    std::size_t i = it == samples.begin() ? 0 : static_cast<std::size_t>(it - samples.begin()) - 1;
    // At s == length the search lands on the last sample; stepping back one keeps i + 1 valid, and
    // f becomes 1.
    i = std::min(i, samples.size() - 2);
    const RoadSample& a = samples[i];
    const RoadSample& b = samples[i + 1];
    const float f = platform::Clamp01((s - a.s) / std::max(b.s - a.s, 1e-4f));
    return {glm::mix(a.point, b.point, f), glm::normalize(glm::mix(a.tangent, b.tangent, f)), s};
}

// A positive margin widens each tunnel at both ends: a span from 100 to 300 with margin 20
// includes s = 85.
bool RoadGeometry::InTunnel(float s, float margin) const {
    for (const TunnelSpan& t : tunnels)
        if (s >= t.s0 - margin && s <= t.s1 + margin) return true;
    return false;
}

const WorldNode& NodeLayout::Def() const {
    return WorldNodes()[static_cast<std::size_t>(node)];
}

// `u` runs from the hub along the yard street, `v` sideways along `across`, and `lift` is height
// above the node's street level.
Vec3 NodeLayout::At(float u, float v, float lift) const {
    return hub + along * u + across * v + Vec3(0, lift, 0);
}

// Built on the first call and shared from then on, so returned references stay valid. Nothing
// reached from Compute may call this function, as re-entering a static's initialisation is
// undefined.
const RoadNetwork& Network() {
    static const RoadNetwork network = Compute();
    return network;
}

}  // namespace fw
