#pragma once
// The job's route as one line to drive along: the road pieces of the route object
// ("NavigationPath") put in driving order, each sampled along its spline in its direction of
// travel, measured in metres from the start of the yard road to the delivery bay.

#include <string>
#include <vector>

#include "platform/base/math.h"

namespace fw::platform {
class GameObject;
}  // namespace fw::platform

namespace fw {

class RouteTrack {
  public:
    /// Reads the pieces under `route`; false (and the track left empty) when it has none that can
    /// be driven.
    bool Build(const platform::GameObject& route);
    /// One piece alone, driven from its last point to its first when `backwards` (the yard road
    /// back in from the plaza); false when it has no spline to follow.
    bool BuildPiece(const platform::GameObject& piece, bool backwards);
    void Clear();
    bool empty() const { return points_.size() < 2; }
    /// Metres from the first point to the last.
    float length() const { return empty() ? 0.f : along_.back(); }
    /// Pieces in driving order, by name (for the log and the tests).
    const std::vector<std::string>& pieces() const { return pieces_; }

    /// Metres along the track of the point nearest to `p` (on the ground plane), looking only
    /// between `from` and `from + window` metres.
    float Locate(const platform::Vec3& p, float from, float window) const;
    /// Sideways distance from the track at `s` to `p`, positive to the right of travel.
    float Offset(const platform::Vec3& p, float s) const;
    /// The track point `s` metres along (clamped to its ends), on the ground plane (y = 0).
    platform::Vec3 PointAt(float s) const;
    /// Unit direction of travel on the ground plane at `s`.
    platform::Vec3 TangentAt(float s) const;
    /// How sharply the track turns around `s`, radians per metre, over a stretch of `span` metres.
    float Curvature(float s, float span = 16.f) const;

  private:
    std::size_t SegmentAt(float s) const;
    void Append(const std::vector<platform::Vec3>& points);
    std::vector<platform::Vec3> points_;
    std::vector<float> along_;
    std::vector<std::string> pieces_;
};

}  // namespace fw
