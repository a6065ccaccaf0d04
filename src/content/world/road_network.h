#pragma once
// The road network laid out on the ground: every motorway's centre line with its height profile
// and tunnels, and every node's plaza and yard frame. Computed once from the map data (pure
// arithmetic, the same on every run) and shared by the world builder, the navigation template
// and the tests.

#include <string>
#include <vector>

#include "content/world/world_layout.h"
#include "platform/base/math.h"

namespace fw {

/// A point of a road's centre line, on the road surface.
struct RoadSample {
    platform::Vec3 point;
    platform::Vec3 tangent;  ///< horizontal unit direction of the road
    float s = 0;             ///< metres from the road's start, along the ground
};

/// Where a road runs under a ridge, from portal to portal.
struct TunnelSpan {
    std::string name;  ///< "Tunnel" + road name, with B, C … for a road's further tunnels
    float s0 = 0, s1 = 0;
};

struct RoadGeometry {
    int def = 0;                      ///< index in WorldRoads
    std::vector<RoadSample> samples;  ///< about every kRoadSampleSpacing metres, both ends included
    std::vector<TunnelSpan> tunnels;
    float length = 0;

    const RoadDef& Def() const;
    /// The centre line at `s` metres, interpolated between samples.
    RoadSample At(float s) const;
    /// Inside a tunnel (with `margin` metres added at both portals).
    bool InTunnel(float s, float margin = 0) const;
};

/// A ridge laid across a road: a long bump whose crest the road tunnels through.
struct Ridge {
    platform::Vec2 centre;
    platform::Vec2 along;  ///< the road's direction at the crest
    float amplitude = 0;
};

/// A node's street-level frame: the plaza where its roads meet and, for a city, the yard street
/// leaving it along `along` (the widest gap between its roads).
struct NodeLayout {
    int node = 0;
    platform::Vec3 hub;
    platform::Vec3 along;   ///< horizontal unit vector from the hub towards the yard
    platform::Vec3 across;  ///< horizontal unit vector to the right of `along`
    float elevation = 0;
    std::vector<platform::Vec3> arms;  ///< directions of the roads leaving the plaza

    const WorldNode& Def() const;
    /// A point of the yard frame: `u` metres along the yard street, `v` to its right, `lift` up.
    platform::Vec3 At(float u, float v, float lift = 0) const;
};

struct RoadNetwork {
    std::vector<RoadGeometry> roads;  ///< in WorldRoads order
    std::vector<NodeLayout> nodes;    ///< in WorldNodes order
    std::vector<Ridge> ridges;
};

inline constexpr float kRoadSampleSpacing = 8.f;
/// Half the asphalt; lanes are 3.5 m with a paved strip outside each.
inline constexpr float kRoadHalfWidth = 4.5f;
inline constexpr float kLaneOffset = 1.75f;
/// Gravel shoulder beyond the asphalt, sloping down under the verge.
inline constexpr float kShoulderWidth = 2.f;
inline constexpr float kShoulderDrop = 0.45f;
/// Streets are level for this far around a node's centre, and its ground is flat.
inline constexpr float kPlateauRadius = 330.f;
/// Ridge cover above the road where a tunnel begins.
inline constexpr float kTunnelCover = 9.f;
/// The tunnel tube: half its width and its clear height.
inline constexpr float kTunnelHalfWidth = 5.5f;
inline constexpr float kTunnelHeight = 6.8f;

const RoadNetwork& Network();

/// Right of a horizontal direction (+x for +z).
inline platform::Vec3 RightOf(const platform::Vec3& direction) {
    return {direction.z, 0.f, -direction.x};
}

}  // namespace fw
