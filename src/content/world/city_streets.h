#pragma once
// A city's own streets: an inner ring round the plaza, an outer ring round the town that leaves
// the yard's side open, the avenue opposite the yard street and the links between the rings,
// joined to the motorways where they cross. Also the junctions' signs, each pointing the way to
// every motorway and to the depot along the shortest way through the streets.

#include <string>
#include <vector>

#include "content/world/road_network.h"
#include "platform/base/math.h"

namespace fw {

/// The inner ring's radius round the plaza, and the outer ring's.
inline constexpr float kInnerRingRadius = 80.f;
inline constexpr float kOuterRingRadius = 200.f;
/// Half a city street's asphalt: two lanes of 3.5 m with a strip by each kerb.
inline constexpr float kStreetHalfWidth = 4.f;
inline constexpr float kPavementWidth = 2.5f;
inline constexpr float kPavementHeight = 0.15f;
/// The city streets' asphalt stands over the motorways it crosses, so their junctions read as
/// one surface; still under the plaza.
inline constexpr float kCityStreetLift = 0.035f;

/// A street drawn with its kerbs: a line of points (x, z) on the plateau.
struct CityStreet {
    std::vector<platform::Vec2> points;
    bool closed = false;  ///< a ring: the last point joins the first
};

/// A sign by a street before a junction, one line per destination with its arrow.
struct StreetSign {
    platform::Vec3 position;  ///< foot of its post, on the pavement
    platform::Vec3 facing;    ///< the way its readers drive (horizontal unit)
    float halfSpan = 0;       ///< from the street's middle out to each post
    std::vector<std::string> lines;
};

/// A place where streets meet, with its way out towards each destination.
struct StreetJunction {
    platform::Vec2 at;
    int streets = 0;  ///< how many streets meet here
};

struct CityStreets {
    /// Rings, avenue and links; the yard street and the motorways are drawn by their own pieces.
    std::vector<CityStreet> streets;
    /// Every street (these, the yard street and the motorways' stretches in town) as lines.
    std::vector<CityStreet> allStreets;
    std::vector<StreetJunction> junctions;
    std::vector<StreetSign> signs;
    /// The motorway names with their far city, as the signs show them ("A9 LEIPZIG").
    std::vector<std::string> destinations;

    /// Horizontal distance from (x, z) to the nearest centre line of any street in town.
    float DistanceToStreet(platform::Vec2 p) const;
};

/// The streets of a city node, worked out once per node.
const CityStreets& StreetsOf(const NodeLayout& node);

}  // namespace fw
