/*
 * Turns the child positions of an object into a chain of cubic pieces and a table of samples with
 * running length, and answers position, direction and nearest-point queries from them. Queries go
 * through Built, which compares the cache with the present control points and rebuilds it on a
 * difference; PoseAtDistanceAsBuilt skips that check once a table exists. A distance is wrapped or
 * clamped, looked up in the table to get a curve parameter, and the cubic is evaluated there. The
 * parameter counts pieces: 2.25 lies a quarter of the way into the third. SplineFollower sits on
 * top and places its object through the same queries.
 */
#include "platform/core/spline.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace fw::platform {

namespace {

// Table resolution: the refinement step makes the nearest point exact, so the table only has to
// be fine enough to pick the right stretch of curve and to map distance to curve parameter.
constexpr float kSampleSpacing = 2.f;
// Short pieces still get four chords, since a tight bend needs them for its box and its
// nearest-point search.
constexpr int kMinSamplesPerSegment = 4;
// Beyond 1024 m the cap wins over the spacing: a 1500 m piece gets 512 chords of about 2.9 m.
constexpr int kMaxSamplesPerSegment = 512;

// Five-point Gauss-Legendre on [-1, 1]: exact for polynomials up to degree 9, and the speed of a
// cubic is smooth, so one interval of the table integrates to float precision.
constexpr float kGaussNodes[5] = {0.f, -0.5384693101f, 0.5384693101f, -0.9061798459f,
                                  0.9061798459f};
// The weights add up to 2, the width of [-1, 1], which is why ArcLength multiplies its sum by half
// the interval.
constexpr float kGaussWeights[5] = {0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f,
                                    0.2369268851f};

float Knot(const Vec3& a, const Vec3& b, float alpha) {
    if (alpha == 0.f) return 1.f;
    return std::max(std::pow(glm::length(b - a), alpha), 1e-4f);
}

}  // namespace

// Everything derived from the control points, next to a copy of the inputs it came from so that
// Matches can tell when it is stale. All derived geometry is in world space. With fewer than two
// points `segments` and `samples` stay empty, and callers must handle that before they evaluate
// anything.
struct Spline::Cache {
    struct Segment {
        Vec3 a, b, c, d;  // p(u) = ((a u + b) u + c) u + d, u in 0 … 1
        Vec3 lo, hi;      // box around the curve, padded by how far it bulges from the table
        std::size_t firstSample = 0;  // samples firstSample … lastSample span the segment; the
        std::size_t lastSample = 0;   // end sample is the next segment's first
    };
    // Entries are in ascending u and never fall in length. Two neighbouring pieces share the entry
    // at their joint, whose u is exactly the index of the later piece.
    struct Entry {
        float u;       // segment index + local parameter
        float length;  // metres from the start
        Vec3 position;
    };

    // What the table was built from.
    std::vector<const Transform*> points;
    // Parallel to `points`. Kept in local space, so a moved parent shows up in `objectMatrix`
    // alone.
    std::vector<Vec3> localPositions;
    Mat4 objectMatrix{1.f};
    Kind kind = Kind::Centripetal;
    bool closed = false;
    // True after the first Build, even one that found too few points; it means the inputs above
    // are valid, not that there is a curve.
    bool built = false;

    // Control points in world space: one more than there are segments on an open spline, equally
    // many on a closed one.
    std::vector<Vec3> world;
    std::vector<Segment> segments;
    std::vector<Entry> samples;
    float length = 0;
    bool warnedDegenerate = false;
    std::vector<float> bounds;  // scratch for FindNearest

    // Compares every input exactly, so the smallest move forces a rebuild. The stored pointers are
    // only compared, never followed, so a child that has since been destroyed does no harm here.
    // The cost grows with the number of control points and is paid on each checked query.
    bool Matches(const Spline& s) const {
        if (!built || kind != s.kind || closed != s.closed) return false;
        const Transform& t = s.transform();
        const auto& children = t.children();
        if (children.size() != points.size()) return false;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i] != points[i] || children[i]->localPosition() != localPositions[i])
                return false;
        return t.localToWorldMatrix() == objectMatrix;
    }

    // Works in two passes: first all the cubics, then the table, because ArcLength reads the
    // finished segments. The vectors are refilled in place, so a Cache reference held by a caller
    // survives, but iterators and elements do not.
    void Build(const Spline& s) {
        const Transform& t = s.transform();
        kind = s.kind;
        closed = s.closed;
        objectMatrix = t.localToWorldMatrix();
        points.assign(t.children().begin(), t.children().end());
        localPositions.clear();
        world.clear();
        for (const Transform* p : points) {
            localPositions.push_back(p->localPosition());
            world.push_back(Vec3(objectMatrix * Vec4(p->localPosition(), 1.f)));
        }
        segments.clear();
        samples.clear();
        length = 0;
        // Set before the early return below, so that a spline with too few points also matches
        // next time and is not rebuilt on each query.
        built = true;

        const std::size_t n = world.size();
        if (n < 2) {
            if (!warnedDegenerate) {
                LogWarning("spline '{}' has {} control point(s); it needs two",
                           s.gameObject().name(), n);
                // Never reset, so a spline that loses its points again later stays quiet.
                warnedDegenerate = true;
            }
            return;
        }
        const float alpha = kind == Kind::Centripetal ? 0.5f : 0.f;
        // Four points give four pieces when closed, the last one leading back to the start, and
        // three when open.
        const std::size_t count = closed ? n : n - 1;
        // Control point by index, also just outside the range, because every piece needs a
        // neighbour on both sides. Closed splines wrap: with four points, -1 becomes 3. Open ones
        // mirror the inner neighbour through the end point: points at 0 and 10 m give -10 m before
        // the start.
        auto at = [&](std::ptrdiff_t i) -> Vec3 {
            const auto N = static_cast<std::ptrdiff_t>(n);
            if (closed) return world[static_cast<std::size_t>(((i % N) + N) % N)];
            if (i < 0) return 2.f * world[0] - world[1];
            if (i >= N) return 2.f * world[n - 1] - world[n - 2];
            return world[static_cast<std::size_t>(i)];
        };
        for (std::size_t i = 0; i < count; ++i) {
            const auto k = static_cast<std::ptrdiff_t>(i);
            const Vec3 p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
            const float t01 = Knot(p0, p1, alpha), t12 = Knot(p1, p2, alpha),
                        t23 = Knot(p2, p3, alpha);
            // Tangents of the non-uniform Catmull-Rom, scaled to the unit interval.
            Vec3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
            // With equal knots the formula shrinks to (p3 - p1) / 2, the classic Catmull-Rom
            // tangent. The final factor t12 turns a change per knot unit into a change per unit of
            // u.
            Vec3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
            // The end pieces of an open spline are parabolas through their inner tangent: a road
            // piece that ends in a bend then leaves its end point along the bend, not along the
            // chord (which would be off by half the turn of the last stretch).
            if (!closed && n >= 3) {
                // This choice makes the cubic coefficient `a` below zero, which is what leaves a
                // parabola. With three or more points there are at least two pieces, so the two
                // cases never meet in one piece. Two points need no correction: the mirrored
                // neighbours already give a straight line.
                if (i == 0) m1 = 2.f * (p2 - p1) - m2;
                if (i == count - 1) m2 = 2.f * (p2 - p1) - m1;
            }
            Segment seg;
            // Hermite form rewritten as powers of u: the piece starts at p1 with tangent m1 and
            // ends at p2 with tangent m2. Neighbouring pieces therefore meet in the shared control
            // point.
            seg.a = 2.f * p1 - 2.f * p2 + m1 + m2;
            seg.b = -3.f * p1 + 3.f * p2 - 2.f * m1 - m2;
            seg.c = m1;
            seg.d = p1;
            segments.push_back(seg);
        }

        // The only sample added outside the loop. Each piece then appends just its own steps and
        // takes the last existing sample as its first.
        samples.push_back({0.f, 0.f, segments[0].d});
        for (std::size_t i = 0; i < segments.size(); ++i) {
            Segment& seg = segments[i];
            const float rough = ArcLength(i, 0.f, 1.f);
            // A 25 m piece gets 13 steps; a 3 m piece would get 2 and is raised to 4.
            const int steps = Clamp(CeilToInt(rough / kSampleSpacing), kMinSamplesPerSegment,
                                    kMaxSamplesPerSegment);
            seg.firstSample = samples.size() - 1;
            seg.lo = seg.hi = seg.d;
            float bulge = 0;
            float prevU = 0;
            Vec3 prev = seg.d;
            for (int j = 1; j <= steps; ++j) {
                const float u = static_cast<float>(j) / static_cast<float>(steps);
                const Vec3 p = EvaluateLocal(seg, u);
                // Sums the true curve length step by step, not the chord lengths, so the running
                // length does not come out short in bends.
                length += ArcLength(i, prevU, u);
                samples.push_back({static_cast<float>(i) + u, length, p});
                seg.lo = glm::min(seg.lo, p);
                seg.hi = glm::max(seg.hi, p);
                const Vec3 mid = EvaluateLocal(seg, 0.5f * (prevU + u));
                bulge = std::max(bulge, glm::length(mid - 0.5f * (prev + p)));
                prev = p;
                prevU = u;
            }
            // The curve strays from the chords by about the mid-interval bulge; pad generously.
            const Vec3 pad(2.f * bulge + 1e-3f);
            // FindNearest rules out whole pieces by this box, so a box smaller than the curve
            // could make it skip the piece that holds the nearest point. The extra millimetre
            // keeps the box of a straight piece from being flat.
            seg.lo -= pad;
            seg.hi += pad;
            seg.lastSample = samples.size() - 1;
        }
    }

    static Vec3 EvaluateLocal(const Segment& s, float u) {
        return ((s.a * u + s.b) * u + s.c) * u + s.d;
    }
    static Vec3 DerivativeLocal(const Segment& s, float u) {
        return (3.f * s.a * u + 2.f * s.b) * u + s.c;
    }
    static Vec3 SecondLocal(const Segment& s, float u) { return 6.f * s.a * u + 2.f * s.b; }

    // Piece that holds parameter u; needs at least one segment. A joint belongs to the later
    // piece, but the end of the curve stays in the last one: with four pieces, u = 4 gives piece
    // 3, and callers get the local parameter 1.
    std::size_t SegmentOf(float u) const {
        const float last = static_cast<float>(segments.size() - 1);
        return static_cast<std::size_t>(FloorToInt(Clamp(u, 0.f, last)));
    }
    Vec3 Evaluate(float u) const {
        const std::size_t s = SegmentOf(u);
        return EvaluateLocal(segments[s], u - static_cast<float>(s));
    }
    Vec3 Derivative(float u) const {
        const std::size_t s = SegmentOf(u);
        return DerivativeLocal(segments[s], u - static_cast<float>(s));
    }

    // Length in metres between two local parameters of one piece. It maps the five nodes onto the
    // interval, so 0.25 … 0.5 has middle 0.375 and half width 0.125, and sums the weighted speed
    // there.
    float ArcLength(std::size_t segment, float from, float to) const {
        const Segment& s = segments[segment];
        const float half = 0.5f * (to - from), mid = 0.5f * (to + from);
        float sum = 0;
        for (int k = 0; k < 5; ++k)
            sum += kGaussWeights[k] * glm::length(DerivativeLocal(s, mid + half * kGaussNodes[k]));
        return sum * half;
    }

    /// Metres from the start to curve parameter u.
    float LengthAt(float u) const {
        const std::size_t s = SegmentOf(u);
        const Segment& seg = segments[s];
        auto first = samples.begin() + static_cast<std::ptrdiff_t>(seg.firstSample);
        auto last = samples.begin() + static_cast<std::ptrdiff_t>(seg.lastSample);
        // Finds the last sample at or before u and integrates only the rest from there. The
        // piece's end sample is left out of the search, so the end of the last piece is reached by
        // integrating its final step.
        auto it = std::upper_bound(first, last, u, [](float v, const Entry& e) { return v < e.u; });
        if (it != first) --it;
        const float base = it->u - static_cast<float>(s);
        return it->length + ArcLength(s, base, u - static_cast<float>(s));
    }

    /// Curve parameter at a distance (already inside 0 … length).
    float ParameterAt(float metres) const {
        // Finds the first sample longer than `metres` and interpolates from the one before it.
        // Between 20 m at u 1.5 and 22 m at u 1.75, a distance of 21 m gives 1.625. At the full
        // length no sample is longer, and the last parameter is returned.
        auto it = std::upper_bound(samples.begin(), samples.end(), metres,
                                   [](float v, const Entry& e) { return v < e.length; });
        if (it == samples.begin()) return 0.f;
        if (it == samples.end()) return samples.back().u;
        const Entry& hi = *it;
        const Entry& lo = *(it - 1);
        const float span = hi.length - lo.length;
        // Repeated points can leave two samples at almost the same length; dividing by that span
        // would blow up.
        if (!(span > 1e-6f)) return lo.u;
        // Within one 2 m stretch of the table the curve's speed barely changes, so the parameter
        // goes in step with the distance (off by millimetres at most).
        return lo.u + (hi.u - lo.u) * (metres - lo.length) / span;
    }

    Vec3 Tangent(float u) const {
        Vec3 d = Derivative(u);
        float len = glm::length(d);
        // The normal case. Below this speed the direction would be mostly rounding noise, so the
        // probes that follow take over.
        if (len > 1e-6f) return d / len;
        // A standstill in the curve (repeated points): look at where it goes next, or came from.
        for (float step : {1e-3f, -1e-3f, 0.05f, -0.05f}) {
            // Clamping makes a forward probe at the very end yield no movement, and the backward
            // one then decides. Its difference points against the travel and is negated.
            const float v = Clamp(u + step, 0.f, static_cast<float>(segments.size()));
            d = Evaluate(v) - Evaluate(u);
            len = glm::length(d);
            if (len > 1e-6f) return (step > 0 ? d : -d) / len;
        }
        // All probes stood still, as when all points coincide. Callers still get a unit vector to
        // build a rotation from.
        return {0, 0, 1};
    }

    // Brings any distance into the range ParameterAt expects. On a closed 100 m spline -30 becomes
    // 70 and 250 becomes 50; on an open one they become 0 and 100. Infinite and NaN distances
    // count as the start.
    float WrapOrClamp(float metres) const {
        if (!std::isfinite(metres)) return 0.f;
        if (closed && length > 0) {
            metres = std::fmod(metres, length);
            if (metres < 0) metres += length;
            return metres;
        }
        return Clamp(metres, 0.f, length);
    }

    // Picks the nearest chord of the table first, then refines on the cubic that chord belongs to.
    // Not const, because it reuses `bounds` to avoid an allocation per query.
    Nearest FindNearest(const Vec3& p) {
        Nearest result;
        if (segments.empty()) {
            // Without a curve the answer is the single control point, or the object's own position
            // when it has no children.
            result.point = world.empty() ? Vec3(objectMatrix[3]) : world[0];
            result.gap = glm::length(result.point - p);
            return result;
        }
        // Each segment's box gives a lower bound on its distance: search the most promising
        // segment first, then only those whose bound beats the best distance found so far.
        bounds.resize(segments.size());
        std::size_t first = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            // Clamping p to the box gives the box's nearest point; a query inside the box has
            // bound 0. Squared metres, like `best`, so the two can be compared directly.
            bounds[i] = SqrDistance(p, glm::clamp(p, segments[i].lo, segments[i].hi));
            if (bounds[i] < bounds[first]) first = i;
        }
        float best = std::numeric_limits<float>::infinity();
        std::size_t bestSample = 0;  // the chord bestSample … bestSample + 1
        float bestT = 0;
        auto scan = [&](std::size_t s) {
            const Segment& seg = segments[s];
            for (std::size_t j = seg.firstSample; j < seg.lastSample; ++j) {
                const Vec3 a = samples[j].position, ab = samples[j + 1].position - a;
                const float ab2 = glm::dot(ab, ab);
                // Projects p on the chord and keeps the result between its ends. A chord of zero
                // length counts as its start point.
                const float t = ab2 > 0 ? Clamp01(glm::dot(p - a, ab) / ab2) : 0.f;
                const float d2 = SqrDistance(p, a + ab * t);
                if (d2 < best) {
                    best = d2;
                    bestSample = j;
                    bestT = t;
                }
            }
        };
        scan(first);
        // `best` shrinks as pieces are scanned, so later pieces are ruled out more easily.
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (i != first && bounds[i] < best) scan(i);

        // Refine on the curve itself: Newton on (c(u) − p) · c'(u) = 0 within the chord found
        // and its neighbours.
        const std::size_t s = SegmentOf(samples[bestSample].u);
        const Segment& seg = segments[s];
        const float base = static_cast<float>(s);
        // The window is one sample wider on each side, but never leaves the piece, because this
        // cubic holds only for its own 0 … 1. With samples 8 … 12, best chord 8 searches 8 … 10
        // and best chord 11 searches 10 … 12.
        const std::size_t loIdx = bestSample > seg.firstSample ? bestSample - 1 : bestSample;
        const std::size_t hiIdx =
            bestSample + 2 <= seg.lastSample ? bestSample + 2 : bestSample + 1;
        const float lo = samples[loIdx].u - base, hi = samples[hiIdx].u - base;
        const float u0 = samples[bestSample].u - base, u1 = samples[bestSample + 1].u - base;
        float u = u0 + (u1 - u0) * bestT;
        for (int k = 0; k < 5; ++k) {
            const Vec3 c = EvaluateLocal(seg, u) - p;
            const Vec3 d1 = DerivativeLocal(seg, u);
            const float g = glm::dot(c, d1);
            const float dg = glm::dot(d1, d1) + glm::dot(c, SecondLocal(seg, u));
            // Newton heads for a minimum only where this derivative is positive. Written negated
            // so that NaN also ends the loop.
            if (!(dg > 1e-9f)) break;
            const float next = Clamp(u - g / dg, lo, hi);
            if (std::fabs(next - u) < 1e-6f) {
                u = next;
                break;
            }
            u = next;
        }
        Vec3 point = EvaluateLocal(seg, u);
        // Newton can settle on a worse stationary point; the chord's answer is the fallback.
        const float chordU = u0 + (u1 - u0) * bestT;
        const Vec3 chordPoint = EvaluateLocal(seg, chordU);
        if (SqrDistance(chordPoint, p) < SqrDistance(point, p)) {
            u = chordU;
            point = chordPoint;
        }
        // Adding up table length and remainder can overshoot the total by a rounding error, hence
        // the clamp.
        result.distance = Clamp(LengthAt(base + u), 0.f, length);
        result.relative = length > 0 ? Clamp01(result.distance / length) : 0.f;
        result.point = point;
        result.gap = glm::length(point - p);
        return result;
    }
};

// The cache exists from construction on, so Built can use it without a null check.
Spline::Spline() : cache_(std::make_unique<Cache>()) {}
Spline::Spline(const Spline& other)
    : ComponentOf<Spline>(other),
      kind(other.kind),
      closed(other.closed),
      cache_(std::make_unique<Cache>()) {}
// Defined here because destroying the unique_ptr needs the complete Cache type, which the header
// only declares.
Spline::~Spline() = default;

// Brings the table up to date and returns it. This changes the mutable cache inside const queries,
// so even these must not run on one spline from two threads at once.
const Spline::Cache& Spline::Built() const {
    if (!cache_->Matches(*this)) cache_->Build(*this);
    return *cache_;
}

std::size_t Spline::ControlPointCount() const {
    return transform().childCount();
}
Transform* Spline::ControlPoint(std::size_t i) const {
    return transform().GetChild(i);
}

float Spline::Length() const {
    return Built().length;
}

float Spline::NearestRelativePosition(const Vec3& world) const {
    return FindNearest(world).relative;
}

Spline::Nearest Spline::FindNearest(const Vec3& world) const {
    // Called for its refresh only: the search writes to the scratch bounds and needs the non-const
    // cache.
    Built();
    return cache_->FindNearest(world);
}

Vec3 Spline::PointAt(float relative) const {
    const Cache& c = Built();
    if (c.segments.empty()) return c.world.empty() ? transform().position() : c.world[0];
    // Relative 0.25 on an 80 m spline is 20 m. On a closed spline 1 wraps to 0, which is the same
    // point.
    const float metres = std::isfinite(relative) ? relative * c.length : 0.f;
    return c.Evaluate(c.ParameterAt(c.WrapOrClamp(metres)));
}

Vec3 Spline::TangentAt(float relative) const {
    const Cache& c = Built();
    if (c.segments.empty()) return transform().forward();
    const float metres = std::isfinite(relative) ? relative * c.length : 0.f;
    return c.Tangent(c.ParameterAt(c.WrapOrClamp(metres)));
}

Vec3 Spline::PointAtDistance(float metres) const {
    const Cache& c = Built();
    if (c.segments.empty()) return c.world.empty() ? transform().position() : c.world[0];
    return c.Evaluate(c.ParameterAt(c.WrapOrClamp(metres)));
}

Vec3 Spline::TangentAtDistance(float metres) const {
    const Cache& c = Built();
    if (c.segments.empty()) return transform().forward();
    return c.Tangent(c.ParameterAt(c.WrapOrClamp(metres)));
}

void Spline::Refresh() const {
    Built();
}

Spline::Pose Spline::PoseAtDistanceAsBuilt(float metres) const {
    // Only the first call ever checks the points by itself. After that, moved points go unnoticed
    // here until Refresh or any checked query rebuilds the table.
    if (!cache_->built) return PoseAtDistance(metres);
    const Cache& c = *cache_;
    if (c.segments.empty())
        return {c.world.empty() ? transform().position() : c.world[0], transform().forward()};
    const float u = c.ParameterAt(c.WrapOrClamp(metres));
    return {c.Evaluate(u), c.Tangent(u)};
}

Spline::Pose Spline::PoseAtDistance(float metres) const {
    const Cache& c = Built();
    if (c.segments.empty())
        return {c.world.empty() ? transform().position() : c.world[0], transform().forward()};
    const float u = c.ParameterAt(c.WrapOrClamp(metres));
    return {c.Evaluate(u), c.Tangent(u)};
}

float Spline::DistanceOfControlPoint(std::size_t i) const {
    const Cache& c = Built();
    if (c.segments.empty() || i >= c.world.size()) return 0.f;
    if (i >= c.segments.size()) return c.length;  // the end of an open spline
    // Control point i is where piece i begins, so its distance is already in the table. On a
    // closed spline every point starts a piece.
    return c.samples[c.segments[i].firstSample].length;
}

// Control point i sits at curve parameter i, so no distance lookup is needed; the last point of an
// open spline falls on the end of the last piece. Turning a point leaves its local position alone,
// so baking does not make the table stale.
void Spline::BakeOrientation(std::size_t i) {
    const Cache& c = Built();
    Transform* point = ControlPoint(i);
    assert(point && "control point index out of range");
    // Repeats the assert's check for builds where asserts are compiled out.
    if (!point || c.segments.empty()) return;
    const Vec3 tangent = c.Tangent(static_cast<float>(i));
    point->SetRotation(LookRotation(tangent, Vec3(0, 1, 0)));
}

void Spline::BakeAllOrientations() {
    for (std::size_t i = 0; i < ControlPointCount(); ++i) BakeOrientation(i);
}

std::vector<Vec3> Spline::Sample(float spacing) const {
    const Cache& c = Built();
    std::vector<Vec3> out;
    if (c.segments.empty()) {
        if (!c.world.empty()) out.push_back(c.world[0]);
        return out;
    }
    // Written so that zero, negative and NaN spacings all end up at one centimetre.
    const float step = spacing > 0.01f ? spacing : 0.01f;
    // Rounding up keeps the gaps at or below the spacing: 10 m at 3 m gives four steps of 2.5 m
    // and five points. The cap of 1 << 20 steps bounds the memory on a tiny spacing.
    const int count = Clamp(CeilToInt(c.length / step), 1, 1 << 20);
    out.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i)
        out.push_back(c.Evaluate(
            c.ParameterAt(c.length * static_cast<float>(i) / static_cast<float>(count))));
    return out;
}

bool BakeControlPointOrientation(Transform& controlPoint) {
    Transform* parent = controlPoint.parent();
    Spline* spline = parent ? parent->gameObject().GetComponent<Spline>() : nullptr;
    if (!spline) {
        // Warned once per engine.
        struct Warned {};
        Engine* engine = Engine::CurrentOrNull();
        if (!engine || !engine->FindState<Warned>())
            LogWarning("'{}' is not a control point of a spline", controlPoint.gameObject().name());
        if (engine) engine->State<Warned>();
        return false;
    }
    // The index among the parent's children is the control point index, since a spline takes its
    // points from its direct children in order.
    spline->BakeOrientation(static_cast<std::size_t>(controlPoint.GetSiblingIndex()));
    return true;
}

// --- SplineFollower ---

void SplineFollower::SetSpline(Spline* spline) {
    // With null the object simply stays where it is, because Apply returns early.
    spline_ = spline;
    Apply();
}

void SplineFollower::SetRelativePosition(float relative) {
    // The range depends on the spline set at this moment: 1.25 becomes 0.25 on a closed one and 1
    // on an open one or with none. Set the spline first if the position should wrap.
    relative_ = std::isfinite(relative) ? relative : 0.f;
    Spline* s = spline_.get();
    if (s && s->closed)
        relative_ -= std::floor(relative_);
    else
        relative_ = Clamp01(relative_);
    Apply();
}

void SplineFollower::SetOrientation(Orientation orientation) {
    orientation_ = orientation;
    Apply();
}

// Writes a world position and, unless the orientation is None, a world rotation. Anything else
// that moves the object is overwritten at the next LateUpdate.
void SplineFollower::Apply() {
    Spline* s = spline_.get();
    if (!s) return;
    transform().SetPosition(s->PointAt(relative_));
    if (orientation_ == Orientation::None) return;
    const Vec3 tangent = s->TangentAt(relative_);
    transform().SetRotation(
        LookRotation(orientation_ == Orientation::Forward ? tangent : -tangent));
}

void SplineFollower::LateUpdate() {
    Apply();
}

void SplineFollower::RemapReferences(const CloneMap& map) {
    spline_ = map.Remap(spline_);
}

}  // namespace fw::platform
