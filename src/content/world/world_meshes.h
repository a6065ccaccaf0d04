#pragma once
// The meshes the world is made of: road surfaces and markings, ground, tunnels, trees, houses,
// stations and signs. World-space meshes (roads, ground, tunnels) are drawn by objects at the
// origin; the rest are shared shapes placed by their objects' transforms.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "content/world/road_network.h"
#include "content/world/terrain.h"
#include "platform/render/rendering.h"

namespace fw {

/// Triangles for a collider: vertices and three indices per triangle.
struct TriangleSoup {
    std::vector<platform::Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

/// A drawn mesh together with the triangles it collides with.
struct SolidMesh {
    std::shared_ptr<platform::Mesh> mesh;
    TriangleSoup collision;
};

/// Asphalt and gravel shoulders of samples first … last (the shoulders turn into a level
/// walkway inside tunnels).
SolidMesh RoadSurface(const RoadGeometry& road, std::size_t first, std::size_t last);
/// Edge lines and the dashed centre line over the same stretch.
std::shared_ptr<platform::Mesh> RoadMarkings(const RoadGeometry& road, std::size_t first,
                                             std::size_t last);

/// The ground of some blocks: detail blocks cell by cell, far blocks one quad each.
SolidMesh GroundMesh(const WorldTerrain& terrain, const std::vector<std::pair<int, int>>& blocks);

/// A tunnel's tube (walls and ceiling), the lid of hill over its cutting, the portal faces and
/// the ceiling lights.
struct TunnelMeshes {
    SolidMesh tube;
    SolidMesh lid;
    std::shared_ptr<platform::Mesh> portals;
    std::shared_ptr<platform::Mesh> lights;
};
TunnelMeshes TunnelParts(const WorldTerrain& terrain, const RoadGeometry& road,
                         const TunnelSpan& tunnel);

/// Height of a tunnel's lid at (x, z) when the point lies under one, else nothing.
bool LidHeight(const WorldTerrain& terrain, float x, float z, float& height);

/// Flat streets in the yard frame of a node: the plaza, and for a city its yard street and yard.
SolidMesh NodeStreets(const NodeLayout& node, bool city);
std::shared_ptr<platform::Mesh> NodeMarkings(const NodeLayout& node, bool city);

/// Sea level water off the lagoon, and the plain beyond the map's rim out to the horizon.
std::shared_ptr<platform::Mesh> SeaMesh();
std::shared_ptr<platform::Mesh> HorizonMesh(const WorldTerrain& terrain);

/// Tufts of grass along a road's verges.
std::shared_ptr<platform::Mesh> GrassTufts(const WorldTerrain& terrain, const RoadGeometry& road,
                                           std::uint32_t seed);

inline constexpr int kTreeKinds = 6;
/// Pines, broadleaves and poplars, two shades of each; origin at the foot of the trunk.
std::shared_ptr<platform::Mesh> TreeMesh(int kind);

/// A house, block or shop; origin at the middle of its ground floor, front towards -z.
struct BuildingShape {
    std::shared_ptr<platform::Mesh> mesh;
    platform::Vec3 size;  ///< the walls' box
};
inline constexpr int kBuildingKinds = 12;
BuildingShape BuildingMesh(int kind);

/// The repair workshop: door towards -z. Two sub-meshes: walls, then its sign.
std::shared_ptr<platform::Mesh> WorkshopMesh();
/// The filling station's canopy, pumps and kiosk around its origin (pumps along z).
std::shared_ptr<platform::Mesh> FillingStationMesh();
/// The warehouse behind the delivery bays, its dock doors towards -z.
std::shared_ptr<platform::Mesh> WarehouseMesh();
/// The glowing pad of a job station.
std::shared_ptr<platform::Mesh> JobPadMesh(float size);
/// A street lamp; sub-meshes: pole, then the lamp itself.
std::shared_ptr<platform::Mesh> LampMesh();

enum class SignStyle {
    Direction,  ///< motorway green, white letters, high on two posts
    Town,       ///< yellow town sign at a city's edge
    Gate,       ///< a gantry over a yard street
    Board,      ///< small white board (stations)
};
/// A sign facing -z (read by someone looking along +z); origin at the foot of its posts.
std::shared_ptr<platform::Mesh> SignMesh(std::string_view text, SignStyle style);

}  // namespace fw
