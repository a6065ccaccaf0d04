#include "content/world/city_streets.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "content/world/world_parts.h"
#include "content/world/yard_layout.h"
#include "platform/base/mathf.h"

namespace fw {

using platform::kPi;
using platform::kTwoPi;
using platform::Vec2;
using platform::Vec3;

namespace {

/// How far the outer ring stays off the yard's bearing on each side.
constexpr float kYardSector = kPi / 4;
/// A planned street this close to a motorway's bearing is left out: the motorway serves.
constexpr float kSameBearing = 0.35f;
/// Where a motorway leaves town: the end of the level plateau.
constexpr float kTownExit = kPlateauRadius;
/// Signs stand this far before their junction, or less on a short street.
constexpr float kSignAhead = 24.f;
constexpr float kArcStep = 8.f;

Vec2 Dir(float bearing) {
    return {std::sin(bearing), std::cos(bearing)};
}

float Bearing(Vec2 d) {
    return std::atan2(d.x, d.y);
}

/// An angle brought into [0, 2π).
float Wrap(float a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

/// The smallest angle between two bearings.
float Apart(float a, float b) {
    const float d = Wrap(a - b);
    return std::min(d, kTwoPi - d);
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? platform::Clamp01(glm::dot(p - a, ab) / len2) : 0.f;
    return glm::length(p - (a + ab * t));
}

enum class RadialKind { Motorway, Yard, Avenue, Link };

struct Radial {
    RadialKind kind;
    float bearing;
    float from, to;   ///< metres from the hub
    int destination;  ///< for a motorway and the yard: index in `destinations`
    int inner = -1;   ///< its vertex on the inner ring
    int outer = -1;   ///< on the outer ring
    int end = -1;     ///< where it leaves town (motorway) or reaches the gate (yard)
};

struct Edge {
    int to;
    float length;
    std::vector<Vec2> line;  ///< from this vertex to `to`
    float halfWidth = kStreetHalfWidth;
};

struct Graph {
    std::vector<Vec2> at;
    std::vector<std::vector<Edge>> edges;

    int Add(Vec2 p) {
        at.push_back(p);
        edges.emplace_back();
        return static_cast<int>(at.size()) - 1;
    }
    void Join(int a, int b, std::vector<Vec2> line, float halfWidth = kStreetHalfWidth) {
        float length = 0;
        for (std::size_t i = 1; i < line.size(); ++i) length += glm::length(line[i] - line[i - 1]);
        edges[static_cast<std::size_t>(a)].push_back({b, length, line, halfWidth});
        std::reverse(line.begin(), line.end());
        edges[static_cast<std::size_t>(b)].push_back({a, length, std::move(line), halfWidth});
    }
    /// Metres from every vertex to `target` through the streets.
    std::vector<float> DistancesTo(int target) const {
        std::vector<float> d(at.size(), std::numeric_limits<float>::infinity());
        std::vector<bool> done(at.size(), false);
        d[static_cast<std::size_t>(target)] = 0;
        for (std::size_t round = 0; round < at.size(); ++round) {
            int best = -1;
            for (std::size_t v = 0; v < at.size(); ++v)
                if (!done[v] && (best < 0 || d[v] < d[static_cast<std::size_t>(best)]))
                    best = static_cast<int>(v);
            if (best < 0 || std::isinf(d[static_cast<std::size_t>(best)])) break;
            done[static_cast<std::size_t>(best)] = true;
            for (const Edge& e : edges[static_cast<std::size_t>(best)])
                d[static_cast<std::size_t>(e.to)] =
                    std::min(d[static_cast<std::size_t>(e.to)],
                             d[static_cast<std::size_t>(best)] + e.length);
        }
        return d;
    }
};

/// Points of an arc round `hub` from bearing a to b (b > a), both ends included.
std::vector<Vec2> Arc(Vec2 hub, float radius, float a, float b) {
    const int count = std::max(1, platform::CeilToInt((b - a) * radius / kArcStep));
    std::vector<Vec2> line;
    for (int i = 0; i <= count; ++i)
        line.push_back(hub + Dir(glm::mix(a, b, static_cast<float>(i) / count)) * radius);
    return line;
}

/// The point `back` metres before the end of `line`, with the way along it there.
std::pair<Vec2, Vec2> BeforeEnd(const std::vector<Vec2>& line, float back) {
    for (std::size_t i = line.size() - 1; i > 0; --i) {
        const Vec2 a = line[i - 1], b = line[i];
        const float len = glm::length(b - a);
        if (len >= back || i == 1) {
            const Vec2 d = len > 0 ? (b - a) / len : Vec2(0, 1);
            return {b - d * std::min(back, len), d};
        }
        back -= len;
    }
    return {line.back(), Vec2(0, 1)};
}

/// The way out of a vertex along an edge, from its first few metres.
Vec2 Leaving(const Edge& e) {
    const Vec2 start = e.line.front();
    for (const Vec2& p : e.line)
        if (glm::length(p - start) > 6.f) return glm::normalize(p - start);
    return glm::normalize(e.line.back() - start);
}

std::unique_ptr<CityStreets> Compute(const NodeLayout& node) {
    auto out = std::make_unique<CityStreets>();
    const Vec2 hub(node.hub.x, node.hub.z);
    const float yard = Bearing(Vec2(node.along.x, node.along.z));
    const auto rel = [&](float bearing) { return Wrap(bearing - yard); };

    // The motorways leaving the plaza, with the city each one leads to.
    std::vector<Radial> radials;
    std::vector<std::vector<Vec2>> motorwayLines;
    for (const RoadGeometry& road : Network().roads) {
        const RoadDef& def = road.Def();
        if (def.from != node.node && def.to != node.node) continue;
        const bool starts = def.from == node.node;
        const int far = starts ? def.to : def.from;
        std::vector<Vec2> line;
        for (float s = 0; s <= kTownExit + 1.f; s += kArcStep) {
            const Vec3 p = road.At(starts ? s : road.length - s).point;
            line.emplace_back(p.x, p.z);
        }
        out->destinations.push_back(std::string(def.name) + " " +
                                    UpperName(WorldNodes()[static_cast<std::size_t>(far)].name));
        radials.push_back({RadialKind::Motorway, Bearing(line[1] - line[0]), 0, kTownExit,
                           static_cast<int>(out->destinations.size()) - 1});
        motorwayLines.push_back(std::move(line));
    }
    const auto nearMotorway = [&](float bearing) {
        for (const Radial& r : radials)
            if (r.kind == RadialKind::Motorway && Apart(r.bearing, bearing) < kSameBearing)
                return &r;
        return static_cast<const Radial*>(nullptr);
    };
    out->destinations.push_back("DEPOT");
    radials.push_back(
        {RadialKind::Yard, yard, 0, kYardGate, static_cast<int>(out->destinations.size()) - 1});
    // The avenue carries the yard street on through the plaza and out of town, so a truck
    // leaving the yard straight on has a clear way into the fields.
    if (!nearMotorway(yard + kPi))
        radials.push_back({RadialKind::Avenue, yard + kPi, 0, kTownExit - 10.f, -1});
    // The outer ring's ends turn in to the inner ring, unless a motorway runs there already.
    float arcFrom = kYardSector, arcTo = kTwoPi - kYardSector;
    for (const float end : {kYardSector, -kYardSector}) {
        if (const Radial* m = nearMotorway(yard + end)) {
            (end > 0 ? arcFrom : arcTo) = rel(m->bearing);
            continue;
        }
        radials.push_back({RadialKind::Link, yard + end, kInnerRingRadius, kOuterRingRadius, -1});
    }
    const auto onOuterArc = [&](float bearing) {
        const float r = rel(bearing);
        return r >= arcFrom - 1e-3f && r <= arcTo + 1e-3f;
    };

    Graph g;
    const int centre = g.Add(hub);
    std::vector<int> destinationVertex(out->destinations.size(), -1);
    for (std::size_t i = 0; i < radials.size(); ++i) {
        Radial& r = radials[i];
        const Vec2 d = Dir(r.bearing);
        if (r.from <= kInnerRingRadius) r.inner = g.Add(hub + d * kInnerRingRadius);
        if (r.to >= kOuterRingRadius && onOuterArc(r.bearing))
            r.outer = g.Add(hub + d * kOuterRingRadius);
        if (r.kind == RadialKind::Motorway || r.kind == RadialKind::Yard) {
            r.end = g.Add(hub + d * r.to);
            destinationVertex[static_cast<std::size_t>(r.destination)] = r.end;
        }
        std::vector<int> chain;
        if (r.from == 0) chain.push_back(centre);
        for (int v : {r.inner, r.outer, r.end})
            if (v >= 0) chain.push_back(v);
        for (std::size_t k = 1; k < chain.size(); ++k) {
            const Vec2 a = g.at[static_cast<std::size_t>(chain[k - 1])];
            const Vec2 b = g.at[static_cast<std::size_t>(chain[k])];
            std::vector<Vec2> line{a, b};
            if (r.kind == RadialKind::Motorway) {
                // The motorway's own line, which bends a little before it leaves town.
                line.clear();
                const auto& m = motorwayLines[static_cast<std::size_t>(r.destination)];
                const float r0 = glm::length(a - hub), r1 = glm::length(b - hub);
                line.push_back(a);
                for (const Vec2& p : m) {
                    const float rp = glm::length(p - hub);
                    if (rp > r0 + 1.f && rp < r1 - 1.f) line.push_back(p);
                }
                line.push_back(chain[k] == r.end ? m.back() : b);
                if (chain[k] == r.end) g.at[static_cast<std::size_t>(r.end)] = m.back();
            }
            const float halfWidth = r.kind == RadialKind::Motorway ? kRoadHalfWidth + kShoulderWidth
                                    : r.kind == RadialKind::Yard   ? kRoadHalfWidth
                                                                   : kStreetHalfWidth;
            g.Join(chain[k - 1], chain[k], std::move(line), halfWidth);
        }
        if (r.kind == RadialKind::Avenue)
            out->streets.push_back({{hub + d * kPlazaRadius, hub + d * r.to}});
        if (r.kind == RadialKind::Link)
            out->streets.push_back({{hub + d * kInnerRingRadius, hub + d * kOuterRingRadius}});
    }
    // The rings, joined up between the radials that cross them.
    const auto ring = [&](bool inner) {
        std::vector<std::pair<float, int>> stops;
        for (const Radial& r : radials) {
            const int v = inner ? r.inner : r.outer;
            if (v >= 0) stops.emplace_back(rel(r.bearing), v);
        }
        std::sort(stops.begin(), stops.end());
        const float radius = inner ? kInnerRingRadius : kOuterRingRadius;
        const std::size_t n = stops.size();
        for (std::size_t k = 0; k < (inner ? n : n - 1) && n >= 2; ++k) {
            const auto [a, va] = stops[k];
            auto [b, vb] = stops[(k + 1) % n];
            if (b <= a) b += kTwoPi;
            g.Join(va, vb, Arc(hub, radius, yard + a, yard + b));
        }
    };
    ring(true);
    ring(false);
    out->streets.push_back({Arc(hub, kInnerRingRadius, 0, kTwoPi), true});
    out->streets.push_back({Arc(hub, kOuterRingRadius, yard + arcFrom, yard + arcTo)});

    // Every street as a line, for what must keep off them.
    out->allStreets = out->streets;
    out->allStreets.push_back({{hub, hub + Dir(yard) * kYardGate}});
    for (auto& m : motorwayLines) out->allStreets.push_back({m});

    // Signs on every way into every junction.
    std::vector<std::vector<float>> toward;
    for (int v : destinationVertex) toward.push_back(g.DistancesTo(v));
    for (std::size_t j = 0; j < g.at.size(); ++j) {
        const auto& ways = g.edges[j];
        if (ways.size() < 3 && static_cast<int>(j) != centre) continue;
        out->junctions.push_back({g.at[j], static_cast<int>(ways.size())});
        for (const Edge& back : ways) {
            const int from = back.to;
            // The street arriving here, as driven.
            const auto& arriving = g.edges[static_cast<std::size_t>(from)];
            const auto in = std::find_if(arriving.begin(), arriving.end(), [&](const Edge& e) {
                return e.to == static_cast<int>(j);
            });
            assert(in != arriving.end());
            const float ahead = static_cast<int>(j) == centre
                                    ? kPlazaRadius + 10.f
                                    : std::min(kSignAhead, in->length * 0.4f);
            const auto [foot, heading] = BeforeEnd(in->line, ahead);
            std::vector<std::pair<float, std::string>> lines;
            for (std::size_t d = 0; d < destinationVertex.size(); ++d) {
                const auto& dist = toward[d];
                // Nothing for where the driver comes from.
                if (dist[static_cast<std::size_t>(from)] < dist[j]) continue;
                const Edge* best = nullptr;
                for (const Edge& e : ways)
                    if (e.to != from &&
                        (!best || e.length + dist[static_cast<std::size_t>(e.to)] <
                                      best->length + dist[static_cast<std::size_t>(best->to)]))
                        best = &e;
                if (!best || std::isinf(dist[static_cast<std::size_t>(best->to)])) continue;
                const Vec2 way = Leaving(*best);
                const float turn =
                    std::atan2(heading.x * way.y - heading.y * way.x, glm::dot(heading, way));
                // Bearings grow clockwise seen from above: a positive turn is to the left.
                const std::string& name = out->destinations[d];
                if (turn < -0.45f)
                    lines.emplace_back(2.f - turn, name + " >");
                else if (turn > 0.45f)
                    lines.emplace_back(-turn, "< " + name);
                else
                    lines.emplace_back(0.f, "^ " + name);
            }
            if (lines.empty()) continue;
            std::sort(lines.begin(), lines.end());
            StreetSign sign;
            sign.position = Vec3(foot.x, node.elevation, foot.y);
            sign.facing = Vec3(heading.x, 0, heading.y);
            sign.halfSpan = in->halfWidth + 1.3f;
            for (auto& [order, text] : lines) sign.lines.push_back(std::move(text));
            out->signs.push_back(std::move(sign));
        }
    }
    return out;
}

}  // namespace

float CityStreets::DistanceToStreet(Vec2 p) const {
    float best = std::numeric_limits<float>::infinity();
    for (const CityStreet& s : allStreets) {
        for (std::size_t i = 1; i < s.points.size(); ++i)
            best = std::min(best, SegmentDistance(p, s.points[i - 1], s.points[i]));
        if (s.closed && s.points.size() > 2)
            best = std::min(best, SegmentDistance(p, s.points.back(), s.points.front()));
    }
    return best;
}

const CityStreets& StreetsOf(const NodeLayout& node) {
    static std::map<int, std::unique_ptr<CityStreets>> cache;
    auto& slot = cache[node.node];
    if (!slot) slot = Compute(node);
    return *slot;
}

}  // namespace fw
