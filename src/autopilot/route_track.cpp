/*
 * Joins the splines under a route object into one flat polyline and answers questions about it by
 * distance travelled. Build orients and orders the pieces, splices junctions between them and
 * passes the points to Append, which fills points_ and along_ in step, so one index serves both.
 * The queries find their place through SegmentAt, which needs at least two points; that is why
 * they test for an empty track first.
 */
#include "autopilot/route_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "jobs/navigation_path.h"
#include "platform/core/game_object.h"
#include "platform/core/spline.h"
#include "platform/core/transform.h"

namespace fw {

namespace {

using platform::Vec3;

/// Metres between the points taken along each piece.
constexpr float kSpacing = 4.f;

Vec3 Flat(Vec3 v) {
    return {v.x, 0.f, v.z};
}

float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Flat(a - b));
}

/// A piece that overlaps the ends of the roads it joins (a junction's way through).
bool IsOverlapPiece(const std::string& name) {
    return name.find('-') != std::string::npos;
}

// Either sign is enough: a NavigationPath whose arrows are not straight, or "enter" in the name in
// any letter case. A piece with straight arrows still goes through the name test.
bool DrivenBackwards(const platform::GameObject& piece) {
    if (const auto* nav = piece.GetComponent<NavigationPath>(); nav && !nav->IsArrowsStraight)
        return true;
    std::string lower = piece.name();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("enter") != std::string::npos;
}

struct Piece {
    std::string name;
    std::vector<Vec3> points;
    bool exit = false;
};

}  // namespace

void RouteTrack::Clear() {
    points_.clear();
    along_.clear();
    pieces_.clear();
}

bool RouteTrack::Build(const platform::GameObject& route) {
    Clear();
    std::vector<Piece> pieces, junctions;
    for (platform::Transform* child : route.transform().children()) {
        const platform::GameObject& o = child->gameObject();
        const auto* spline = o.GetComponent<platform::Spline>();
        if (!spline || spline->Length() <= 0) continue;
        Piece p{o.name(), spline->Sample(kSpacing), false};
        // From here on front() is where the truck enters the piece and back() where it leaves; the
        // ordering and the junction joins below both depend on that.
        if (DrivenBackwards(o)) std::reverse(p.points.begin(), p.points.end());
        std::string lower = o.name();
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        p.exit = lower.find("exit") != std::string::npos;
        if (p.points.size() < 2) continue;
        (IsOverlapPiece(o.name()) ? junctions : pieces).push_back(std::move(p));
    }
    // Junction pieces only link roads, so they cannot form a track by themselves.
    if (pieces.empty()) return false;
    // The yard road out of the start city comes first; after it each next piece is the one that
    // begins nearest to where the line so far ends.
    auto first = std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.exit; });
    if (first == pieces.end()) first = pieces.begin();
    std::vector<Piece> order;
    order.push_back(std::move(*first));
    pieces.erase(first);
    while (!pieces.empty()) {
        const Vec3 end = order.back().points.back();
        // Only the starting points are compared, so a piece whose far end happens to be close is
        // not picked for that. On a tie the earlier child wins.
        auto next =
            std::min_element(pieces.begin(), pieces.end(), [&](const Piece& a, const Piece& b) {
                return FlatDistance(a.points.front(), end) < FlatDistance(b.points.front(), end);
            });
        order.push_back(std::move(*next));
        pieces.erase(next);
    }
    // Where a junction's way through joins two roads, the line leaves the first road where the
    // junction piece begins and takes up the next where it ends, so it turns as the lanes do.
    const auto nearest = [](const std::vector<Vec3>& points, const Vec3& p) {
        // Expects at least one point, which the two-point minimum above guarantees; equal
        // distances keep the lowest index.
        std::size_t best = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            if (FlatDistance(points[i], p) < FlatDistance(points[best], p)) best = i;
        return best;
    };
    constexpr float kJoin = 8.f;
    std::vector<std::string> joins(order.size());
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        std::vector<Vec3>& in = order[k].points;
        std::vector<Vec3>& out = order[k + 1].points;
        for (const Piece& j : junctions) {
            const std::size_t cut = nearest(in, j.points.front());
            const std::size_t join = nearest(out, j.points.back());
            // Both ends must lie within kJoin of their roads, otherwise a junction that touches
            // just one of the two would be spliced in.
            if (FlatDistance(in[cut], j.points.front()) > kJoin ||
                FlatDistance(out[join], j.points.back()) > kJoin)
                continue;
            // With road points every 4 m from 0 to 40 and a junction beginning at 32, cut is 8:
            // nine points stay, 36 and 40 go, and the junction's points follow. On the next road
            // the points before join are dropped, and that shortened road is the incoming one in
            // the next round.
            in.resize(cut + 1);
            in.insert(in.end(), j.points.begin(), j.points.end());
            out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(join));
            joins[k] = j.name;
            break;
        }
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        pieces_.push_back(order[k].name);
        if (!joins[k].empty()) pieces_.push_back(joins[k]);
        Append(order[k].points);
    }
    // Append drops points that nearly coincide, so the track can still end up too short; clearing
    // removes the piece names as well.
    if (empty()) {
        Clear();
        return false;
    }
    return true;
}

// The direction comes from the caller alone; the arrows and name that Build goes by are not
// consulted here.
bool RouteTrack::BuildPiece(const platform::GameObject& piece, bool backwards) {
    Clear();
    const auto* spline = piece.GetComponent<platform::Spline>();
    if (!spline || spline->Length() <= 0) return false;
    std::vector<Vec3> points = spline->Sample(kSpacing);
    if (backwards) std::reverse(points.begin(), points.end());
    pieces_.push_back(piece.name());
    Append(points);
    if (empty()) {
        Clear();
        return false;
    }
    return true;
}

void RouteTrack::Append(const std::vector<Vec3>& points) {
    for (const Vec3& v : points) {
        const Vec3 flat = Flat(v);
        // The distance is taken from the last point kept, not the last one seen: of points at 0,
        // 0.3 and 0.6 m the second is dropped and the third stays. This also removes the doubled
        // points where pieces meet and keeps segments from having zero length.
        if (!points_.empty() && glm::length(flat - points_.back()) < 0.5f) continue;
        along_.push_back(points_.empty() ? 0.f
                                         : along_.back() + glm::length(flat - points_.back()));
        points_.push_back(flat);
    }
}

// Returns the index of the segment's first point. With along_ at 0, 4, 8, s = 5 gives 1; s = 8 has
// no point beyond it and is held to the last segment, also 1; a negative s gives 0.
std::size_t RouteTrack::SegmentAt(float s) const {
    const auto it = std::upper_bound(along_.begin(), along_.end(), s);
    const std::size_t i =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - along_.begin()));
    return std::min(i, points_.size() - 1) - 1;
}

Vec3 RouteTrack::PointAt(float s) const {
    if (empty()) return Vec3(0);
    s = std::clamp(s, 0.f, length());
    const std::size_t i = SegmentAt(s);
    const float span = along_[i + 1] - along_[i];
    const float t = span > 0 ? (s - along_[i]) / span : 0.f;
    return glm::mix(points_[i], points_[i + 1], t);
}

Vec3 RouteTrack::TangentAt(float s) const {
    if (empty()) return {0, 0, 1};
    const std::size_t i = SegmentAt(std::clamp(s, 0.f, length()));
    const Vec3 d = points_[i + 1] - points_[i];
    const float l = glm::length(d);
    return l > 0 ? d / l : Vec3(0, 0, 1);
}

// Starts at the segment containing `from` and returns `from` itself when no candidate qualifies.
// The window limits where a segment may start, so the last one looked at is searched to its end. A
// caller that passes its previous result as `from` cannot be thrown back to an earlier stretch
// that runs close by.
float RouteTrack::Locate(const Vec3& p, float from, float window) const {
    if (empty()) return 0;
    const Vec3 q = Flat(p);
    float best = from, bestGap = std::numeric_limits<float>::max();
    const float to = from + window;
    for (std::size_t i = SegmentAt(std::max(0.f, from)); i + 1 < points_.size(); ++i) {
        if (along_[i] > to) break;
        const Vec3 a = points_[i], d = points_[i + 1] - points_[i];
        const float l2 = glm::dot(d, d);
        const float t = l2 > 0 ? std::clamp(glm::dot(q - a, d) / l2, 0.f, 1.f) : 0.f;
        const float gap = glm::length(q - (a + d * t));
        const float s = along_[i] + t * (along_[i + 1] - along_[i]);
        // The small tolerance keeps a point lying exactly at `from` from being lost to rounding.
        // The strict comparison lets the earliest of equally near points win.
        if (gap < bestGap && s >= from - 1e-3f) {
            bestGap = gap;
            best = s;
        }
    }
    return best;
}

float RouteTrack::Offset(const Vec3& p, float s) const {
    const Vec3 t = TangentAt(s);
    // Heading along +z (0, 0, 1) this gives (1, 0, 0), so +x counts as right.
    const Vec3 right(t.z, 0.f, -t.x);
    return glm::dot(Flat(p) - PointAt(s), right);
}

// The result has no sign, so left and right bends read alike. A quarter turn across 16 m gives
// 1.571 / 16, about 0.098 per metre, a radius near 10 m. `span` must not be zero.
float RouteTrack::Curvature(float s, float span) const {
    if (empty()) return 0;
    const Vec3 a = TangentAt(s - span * 0.5f), b = TangentAt(s + span * 0.5f);
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.f, 1.f));
    return angle / span;
}

}  // namespace fw
