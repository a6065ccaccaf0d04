/*
 * Checks a spline built from child control points, and a follower that moves an object along it,
 * against shapes whose lengths and headings can be worked out by hand: lines, arcs, a ring and
 * stacked points. MakeSpline sets up a parent object with one child per control point. Queries
 * then use relative positions, where 0 is the start, 1 the end, and the scale is distance along
 * the curve. Later tests move, copy or destroy the objects and query again, stepping a frame after
 * each Destroy before they check the result. Both suite names are aliases of one engine fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/spline.h"
#include "platform/engine_fixture.h"

namespace fw::platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using SplineTest = test::EngineTest;
using SplineFollowerTest = test::EngineTest;

// The points are local to the parent object, so moving that object later shifts the whole curve.
// An empty list gives a parent without children, which the degenerate test uses.
Spline& MakeSpline(const std::vector<Vec3>& points, std::string name = "Road") {
    GameObject& piece = NewObject(std::move(name));
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject& p = NewObject("P" + std::to_string(i), &piece.transform());
        p.transform().SetLocalPosition(points[i]);
    }
    return piece.AddComponent<Spline>();
}

/// Control points on an arc of `radius` about the origin from angle 0 (on +x) towards +z.
std::vector<Vec3> Arc(float radius, float degrees, int points) {
    std::vector<Vec3> out;
    for (int i = 0; i < points; ++i) {
        // Both ends are included, so the step is degrees / (points - 1): Arc(50, 90, 7) places a
        // point every 15 degrees. At least two points are needed, since one would divide zero by
        // zero.
        const float a =
            glm::radians(degrees) * static_cast<float>(i) / static_cast<float>(points - 1);
        out.emplace_back(radius * std::cos(a), 0.f, radius * std::sin(a));
    }
    return out;
}

TEST_F(SplineTest, LengthOfLinesAndArcs) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        bool closed;
        float expected;
        float tolerance;
    };
    // Tolerances widen with the shape's difficulty. The slope is a 3-4-5 triangle, sqrt(30² + 40²)
    // = 50. The quarter circles expect a quarter of 2πr, about 78.5 and 314.2; the second has only
    // four control points and may be off by 3, roughly one percent.
    const Case cases[] = {
        {"two-point line", {{0, 0, 0}, {100, 0, 0}}, false, 100.f, 1e-3f},
        {"evenly split line",
         {{0, 0, 0}, {0, 0, 25}, {0, 0, 50}, {0, 0, 75}, {0, 0, 100}},
         false,
         100.f,
         1e-2f},
        {"sloping line", {{0, 0, 0}, {30, 40, 0}}, false, 50.f, 1e-3f},
        {"quarter circle r50", Arc(50, 90, 7), false, 0.5f * kPi * 50.f, 0.05f},
        {"quarter circle r200, 4 points", Arc(200, 90, 4), false, 0.5f * kPi * 200.f, 3.f},
    };
    for (const Case& c : cases) {
        Spline& s = MakeSpline(c.points);
        s.closed = c.closed;
        EXPECT_NEAR(s.Length(), c.expected, c.tolerance) << c.what;
    }
    // A closed ring of eight points is nearly a circle, and it ends where it starts.
    std::vector<Vec3> ring = Arc(100, 315, 8);
    // The eight points sit 45 degrees apart and stop at 315, so the closing segment has to supply
    // the last 45 degrees.
    Spline& r = MakeSpline(ring, "Ring");
    r.closed = true;
    EXPECT_NEAR(r.Length(), 2 * kPi * 100.f, 6.f);
    EXPECT_NEAR(glm::length(r.PointAt(1.f) - r.PointAt(0.f)), 0.f, 1e-3f);
    // On a closed spline, positions past 1 wrap: 1.25 is the same place as 0.25.
    EXPECT_NEAR(glm::length(r.PointAt(1.25f) - r.PointAt(0.25f)), 0.f, 1e-3f);
}

TEST_F(SplineTest, NearestRelativePositionOnATableOfPoints) {
    // The middle point is at 40, not 50, so the expected values hold only if positions scale with
    // length: x = 25 must give 25 / 100 = 0.25, not a share based on the point index.
    Spline& line = MakeSpline({{0, 0, 0}, {40, 0, 0}, {100, 0, 0}});
    Spline& arc = MakeSpline(Arc(50, 90, 7), "Arc");
    struct Case {
        Spline* spline;
        Vec3 query;
        float relative;
    };
    // Arc queries lie off the curve along a radius, so the angle alone decides: π/4 of a π/2 arc
    // is 0.5, and π/8 is 0.25. The last two queries lie beyond the arc's ends and must clamp to 0
    // and 1.
    const Case cases[] = {
        {&line, {25, 5, 0}, 0.25f},
        {&line, {25, 0, -8}, 0.25f},
        {&line, {0, 0, 0}, 0.f},
        {&line, {-30, 2, 1}, 0.f},  // before the start
        {&line, {150, 3, 0}, 1.f},  // beyond the end
        {&line, {99.5f, 0, 0}, 0.995f},
        {&arc, {60 * std::cos(kPi / 4), 0, 60 * std::sin(kPi / 4)}, 0.5f},
        {&arc, {45 * std::cos(kPi / 8), 1, 45 * std::sin(kPi / 8)}, 0.25f},
        {&arc, {80, 0, -20}, 0.f},
        {&arc, {-10, 0, 90}, 1.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.spline->NearestRelativePosition(c.query), c.relative, 2e-3f)
            << c.query.x << "," << c.query.y << "," << c.query.z;
    }
    // `distance` is measured along the curve to the nearest point, while `gap` is how far the
    // query lies from that point.
    const Spline::Nearest n = line.FindNearest({25, 5, 0});
    EXPECT_NEAR(n.distance, 25.f, 1e-2f);
    EXPECT_NEAR(n.gap, 5.f, 1e-2f);
    EXPECT_NEAR(n.point.x, 25.f, 1e-2f);
}

TEST_F(SplineTest, NearestPointRoundTripsPointAtOnAWindingRoad) {
    Spline& s = MakeSpline(
        {{0, 0, 0}, {80, 2, 40}, {120, 5, 150}, {60, 3, 260}, {150, 0, 320}, {400, -4, 330}});
    for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.f;
        const Vec3 p = s.PointAt(t);
        // Three metres to the side, as a truck in the other lane would be.
        const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), s.TangentAt(t))) * 3.f;
        EXPECT_NEAR(s.NearestRelativePosition(p + side), t, 1e-3f) << "t=" << t;
    }
    // Relative positions are proportional to the distance travelled.
    EXPECT_NEAR(glm::length(s.PointAt(0.5f) - s.PointAtDistance(0.5f * s.Length())), 0.f, 1e-3f);
    // Adds up 1000 short chords over the first 30 percent of the road. Chords this short nearly
    // match the arc, so the sum must come to 0.3 of the length.
    float walked = 0;
    Vec3 prev = s.PointAt(0);
    for (int i = 1; i <= 1000; ++i) {
        const Vec3 p = s.PointAt(static_cast<float>(i) / 1000.f * 0.3f);
        walked += glm::length(p - prev);
        prev = p;
    }
    EXPECT_NEAR(walked, 0.3f * s.Length(), 0.05f);
}

TEST_F(SplineTest, BakedOrientationFollowsTheCurve) {
    Spline& arc = MakeSpline(Arc(50, 90, 5), "Arc");
    arc.BakeAllOrientations();
    struct Case {
        std::size_t point;
        Vec3 forward;
    };
    // Five points over 90 degrees are 22.5 degrees apart, so point 2 is at 45 degrees, where the
    // tangent (-sin, 0, cos) points along (-1, 0, 1).
    const Case cases[] = {
        {0, {0, 0, 1}},                       // leaves +x heading along +z
        {2, glm::normalize(Vec3(-1, 0, 1))},  // halfway round
        {4, {-1, 0, 0}},                      // arrives heading along -x
    };
    for (const Case& c : cases) {
        const Transform& p = *arc.ControlPoint(c.point);
        EXPECT_NEAR(glm::length(p.forward() - c.forward), 0.f, 0.02f) << "point " << c.point;
        // A flat curve must not roll its points.
        EXPECT_NEAR(p.up().y, 1.f, 1e-4f);
    }
    // A slope pitches the point, and the free function finds the spline through the parent.
    Spline& ramp = MakeSpline({{0, 0, 0}, {0, 10, 10}}, "Ramp");
    Transform& start = *ramp.ControlPoint(0);
    ASSERT_TRUE(BakeControlPointOrientation(start));
    EXPECT_NEAR(glm::length(start.forward() - glm::normalize(Vec3(0, 1, 1))), 0.f, 1e-3f);
    // Turning a control point does not change the curve.
    EXPECT_NEAR(ramp.Length(), std::sqrt(200.f), 1e-3f);
    // A loose object is no control point.
    EXPECT_FALSE(BakeControlPointOrientation(NewObject("Loose").transform()));
}

TEST_F(SplineTest, FollowsItsControlPointsAndItsObject) {
    Spline& s = MakeSpline({{0, 0, 0}, {100, 0, 0}});
    EXPECT_NEAR(s.Length(), 100.f, 1e-3f);
    // No frame is stepped here: the next Length call must already see the moved point.
    s.ControlPoint(1)->SetLocalPosition({200, 0, 0});
    EXPECT_NEAR(s.Length(), 200.f, 1e-3f);
    s.transform().SetPosition({0, 0, 1000});
    EXPECT_NEAR(s.PointAt(0.5f).z, 1000.f, 1e-3f);
    // The curve now runs from x = 0 to 200 at z = 1000, so x = 50 gives 50 / 200 = 0.25.
    EXPECT_NEAR(s.NearestRelativePosition({50, 0, 1000}), 0.25f, 1e-3f);
    GameObject& extra = NewObject("P2", &s.transform());
    extra.transform().SetLocalPosition({200, 0, 100});
    // The new child becomes the third point. The straight legs alone are 200 + 100 = 300, so 250
    // leaves room for the curve's shape and still rules out a stale 200.
    EXPECT_GT(s.Length(), 250.f);
    Destroy(&extra);
    Frames(1);
    EXPECT_NEAR(s.Length(), 200.f, 1e-3f);
}

TEST_F(SplineTest, DegenerateInputIsHarmless) {
    Spline& empty = MakeSpline({}, "Empty");
    EXPECT_EQ(empty.Length(), 0.f);
    EXPECT_EQ(empty.NearestRelativePosition({5, 5, 5}), 0.f);
    Spline& single = MakeSpline({{3, 0, 4}}, "Single");
    EXPECT_EQ(single.Length(), 0.f);
    EXPECT_EQ(single.PointAt(0.7f), Vec3(3, 0, 4));
    // Repeated control points make a standstill, not a NaN.
    Spline& repeated = MakeSpline({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}}, "Repeated");
    EXPECT_NEAR(repeated.Length(), 10.f, 1e-2f);
    // NaN and values far outside 0 to 1 must still give a finite point and a tangent of unit
    // length.
    for (float t : {0.f, 0.5f, 1.f, std::nanf(""), -3.f, 7.f}) {
        const Vec3 p = repeated.PointAt(t), d = repeated.TangentAt(t);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(d.x)) << t;
        EXPECT_NEAR(glm::length(d), 1.f, 1e-4f) << t;
    }
    const float r = repeated.NearestRelativePosition({5, 1, 0});
    EXPECT_NEAR(r, 0.5f, 1e-2f);
    // Each short spline says so once, however often it is asked.
    EXPECT_EQ(LoggedWith({"'Empty'", "needs two"}), 1);
    EXPECT_EQ(LoggedWith({"'Single'", "needs two"}), 1);
}

TEST_F(SplineTest, CopiesKeepTheirOwnCurve) {
    Spline& s = MakeSpline(Arc(50, 90, 7));
    const float length = s.Length();
    GameObject& copy = Instantiate(s.gameObject(), Vec3(500, 0, 0), kIdentity);
    Spline* c = copy.GetComponent<Spline>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ControlPointCount(), 7u);
    EXPECT_NEAR(c->Length(), length, 1e-3f);
    // The copy's first point is its own offset plus the arc radius, 500 + 50, while the original
    // stays at 50.
    EXPECT_NEAR(c->PointAt(0).x, 550.f, 1e-3f);
    EXPECT_NEAR(s.PointAt(0).x, 50.f, 1e-3f);
}

TEST_F(SplineFollowerTest, PlacesAndTurnsItsObject) {
    Spline& s = MakeSpline({{0, 0, 0}, {100, 0, 0}});
    GameObject& marker = NewObject("Tractor");
    auto& f = marker.AddComponent<SplineFollower>();
    f.SetSpline(&s);
    f.SetRelativePosition(0.5f);
    // Setting the position places the object at once, without a frame in between.
    EXPECT_NEAR(marker.transform().position().x, 50.f, 1e-3f);
    EXPECT_NEAR(marker.transform().forward().x, 1.f, 1e-4f);
    f.SetOrientation(SplineFollower::Orientation::Backward);
    EXPECT_NEAR(marker.transform().forward().x, -1.f, 1e-4f);
    f.SetRelativePosition(1.7f);
    // On this open spline 1.7 is clamped to 1, and the stored value is the clamped one.
    EXPECT_EQ(f.relativePosition(), 1.f);
    EXPECT_NEAR(marker.transform().position().x, 100.f, 1e-3f);
    // It stays on the spline when the road piece moves, and stops when the spline is gone.
    s.transform().SetPosition({0, 0, 30});
    Frames(1);
    EXPECT_NEAR(marker.transform().position().z, 30.f, 1e-3f);
    Destroy(&s.gameObject());
    Frames(1);
    // Once the spline is destroyed the follower reports null, and the object keeps its last
    // position.
    EXPECT_EQ(f.spline(), nullptr);
    EXPECT_NEAR(marker.transform().position().z, 30.f, 1e-3f);
}

}  // namespace
}  // namespace fw::platform
