#pragma once
// The shapes that stand beside the motorways: crash barriers and the lay-by (world space, drawn
// by objects at the origin), and distance and parking signs, barns, silos, trees and shrubs
// (shared shapes placed by their objects).

#include <string>
#include <vector>

#include "content/world/mesh_builder.h"
#include "content/world/road_network.h"
#include "content/world/world_meshes.h"

namespace fw {

/// The rail of a crash barrier faces the road this far from the centre line: on the gravel
/// shoulder, well clear of the lanes.
inline constexpr float kBarrierOffset = 5.6f;
/// Height of the rail's top above the shoulder, and how far below it its collider reaches.
inline constexpr float kBarrierHeight = 0.82f;
inline constexpr float kBarrierFooting = 0.6f;

/// The barrier from `s0` to `s1` metres along `road` on one side (-1 left, +1 right of its
/// direction): rail and posts, dipping to the ground at a run's ends (`runStart`, `runEnd`), and
/// the wall it collides with.
SolidMesh BarrierMesh(const RoadGeometry& road, float s0, float s1, float side, float runStart,
                      float runEnd);

/// The lay-by's surface on the `side` of the road, full width between `s0` and `s1` and tapering
/// into the shoulder over `taper` metres at each end.
SolidMesh LayByMesh(const RoadGeometry& road, float s0, float s1, float taper, float side);
/// Its outer edge's distance from the centre line at full width.
inline constexpr float kLayByOuter = 11.5f;

/// A line of a distance sign.
struct SignLine {
    std::string city;  ///< as the sign writes it ("LEIPZIG")
    int km = 0;
};
/// A motorway sign with a city and its distance on each line, facing -z like SignMesh.
std::shared_ptr<platform::Mesh> DistanceSignMesh(const std::vector<SignLine>& lines);
/// The blue parking sign before a lay-by, facing -z.
std::shared_ptr<platform::Mesh> ParkingSignMesh();

/// A farm's barn and silo; origin at the middle of the ground floor, doors towards -z.
BuildingShape BarnMesh();
BuildingShape SiloMesh();

/// Trees and shrubs of the verges and the orchards.
enum class PlantKind { Birch, Spruce, Shrub, FruitTree };
inline constexpr int kPlantKinds = 4;
/// A plant with its foot at the origin, in the lighter (`shade` 1) or darker (0) of two greens.
std::shared_ptr<platform::Mesh> PlantMesh(PlantKind kind, int shade);

}  // namespace fw
