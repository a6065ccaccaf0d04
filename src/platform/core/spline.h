#pragma once
// Smooth paths through the control points of road pieces and map routes.
//
// A `Spline` runs through the direct children of its object in child order: the first child is
// its start, the last its end. Between points it is a Catmull-Rom curve (centripetal by default,
// which never loops or cusps on unevenly spaced points). Positions along it are given either as a
// relative position 0 … 1 proportional to the distance travelled, or as metres from the start.
//
// The curve is cached as a table of samples with their running length, in world space. It is
// rebuilt on the next query whenever a control point is added, removed or moved, or the spline's
// object moves, so callers never have to tell it.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw::platform {

class Spline final : public ComponentOf<Spline> {
  public:
    enum class Kind {
        Uniform,      ///< classic Catmull-Rom: fine for evenly spaced points
        Centripetal,  ///< knots by the square root of the point spacing: no loops, no cusps
    };
    /// The point on the curve nearest to a query point.
    struct Nearest {
        float relative = 0;  ///< 0 … 1
        float distance = 0;  ///< metres along the spline from its start
        Vec3 point{0, 0, 0};
        float gap = 0;  ///< metres from the query point to `point`
    };

    Spline();
    Spline(const Spline& other);  // copies the settings; the copy builds its own table
    ~Spline() override;

    Kind kind = Kind::Centripetal;
    /// Joins the last control point back to the first (ring roads).
    bool closed = false;

    std::size_t ControlPointCount() const;
    /// The i-th control point; null when out of range.
    Transform* ControlPoint(std::size_t i) const;

    /// Length of the curve in metres; 0 with fewer than two control points.
    float Length() const;
    /// The relative position (0 … 1) of the curve point nearest to `world`.
    float NearestRelativePosition(const Vec3& world) const;
    Nearest FindNearest(const Vec3& world) const;

    /// The curve point at a relative position (clamped to 0 … 1, wrapped when closed).
    Vec3 PointAt(float relative) const;
    /// Unit direction of travel at a relative position.
    Vec3 TangentAt(float relative) const;
    /// As PointAt and TangentAt, in metres from the start.
    Vec3 PointAtDistance(float metres) const;
    Vec3 TangentAtDistance(float metres) const;
    /// Point and unit tangent together, in metres from the start (one lookup for both).
    struct Pose {
        Vec3 point{0, 0, 0};
        Vec3 tangent{0, 0, 1};
    };
    Pose PoseAtDistance(float metres) const;
    /// Checks the control points now; PoseAtDistanceAsBuilt then trusts the table until the next
    /// check. For code that asks many times a frame about roads that stand still (traffic).
    void Refresh() const;
    Pose PoseAtDistanceAsBuilt(float metres) const;
    /// Metres from the start to control point i.
    float DistanceOfControlPoint(std::size_t i) const;

    /// Turns control point i so that its +z follows the curve and its +y stays up.
    void BakeOrientation(std::size_t i);
    void BakeAllOrientations();

    /// Points along the curve about every `spacing` metres, both ends included (route lines).
    std::vector<Vec3> Sample(float spacing) const;

  private:
    struct Cache;
    const Cache& Built() const;
    mutable std::unique_ptr<Cache> cache_;
};

/// Bakes the orientation of a control point of the spline on its parent; false (and logged) when
/// the parent has no spline.
bool BakeControlPointOrientation(Transform& controlPoint);

/// Places its object on a spline at a relative position, facing along it, forward or backward
/// (the menu map's tractor marker). It places itself when told and again every frame, so it
/// stays on a spline that moves.
class SplineFollower final : public ComponentOf<SplineFollower> {
  public:
    enum class Orientation {
        None,      ///< position only
        Forward,   ///< +z along the direction of travel
        Backward,  ///< +z against it
    };

    Spline* spline() const { return spline_.get(); }
    void SetSpline(Spline* spline);
    float relativePosition() const { return relative_; }
    /// 0 … 1 (clamped; wrapped on a closed spline).
    void SetRelativePosition(float relative);
    Orientation orientation() const { return orientation_; }
    void SetOrientation(Orientation orientation);
    /// Puts the object where it belongs now.
    void Apply();

    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    Ref<Spline> spline_;
    float relative_ = 0;
    Orientation orientation_ = Orientation::Forward;
};

}  // namespace fw::platform
