#pragma once
// The map as data: where the cities and junctions stand, which roads join them, the real road
// distances between the cities, and the way from one city to another.
//
// World units are metres, +x east, +z north. The map is a squeezed picture of Europe: neighbours
// stand 2–4 km apart, so a leg takes a few minutes at 90 km/h.
//
// The scale rule: the kilometres the player reads are real road kilometres (RealKm), and the
// world is drawn at about 1:100, kWorldMetresPerRealKm world metres to the real kilometre. The
// geography cannot be kept exactly at that scale (a road that is 190 km in life and one that is
// 490 km must both be 2–4 km here), so a route's world length lies between about 0.7 and 1.6
// times its real length × 10 m; its progress converts one into the other, a route of K km and L
// world metres counting K / L kilometres per metre driven.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace fw {

/// The nominal scale of the map: world metres per real road kilometre.
inline constexpr float kWorldMetresPerRealKm = 10.f;

/// A place roads meet: one of the nine cities, or a motorway junction.
struct WorldNode {
    std::string_view name;
    platform::Vec2 position;  ///< (x, z)
    bool isCity;
};

/// A ridge a road tunnels through: where along the road, how far its crest rises above the road.
struct RoadHill {
    float at;      ///< relative position 0 … 1 along the road
    float height;  ///< crest above the road, metres
};

/// A motorway between two nodes. Its name is the map piece's name ("A9").
struct RoadDef {
    std::string_view name;
    int from;            ///< node index; the road's direction runs from here
    int to;              ///< node index
    int realKm;          ///< real road kilometres between its ends (the way finder's cost)
    std::uint32_t seed;  ///< shape of its bends
    float bend;          ///< how far the bends swing out, as a share of its length
    std::vector<RoadHill> hills;
};

/// A road driven in one direction.
struct RouteLeg {
    int road;
    bool forward;  ///< from its `from` node to its `to` node
};

inline constexpr int kCityCount = 9;

/// The cities in the game's order (Custom.Cities: Berlin 0 … Vienna 8).
const std::array<std::string_view, kCityCount>& CityNames();
/// Index in CityNames, or -1.
int CityIndex(std::string_view name);

/// Every node: the nine cities first, in the game's order, then the junctions.
const std::vector<WorldNode>& WorldNodes();
/// Node index by name, or -1.
int NodeIndex(std::string_view name);
const std::vector<RoadDef>& WorldRoads();

/// Real road kilometres between two different cities (by CityNames index).
int RealKm(int cityA, int cityB);
/// The roads of the shortest way between two nodes, in driving order; empty when a == b.
std::vector<RouteLeg> RouteLegs(int fromNode, int toNode);

}  // namespace fw
