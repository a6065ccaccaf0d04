#pragma once
// What the world's builders share: the materials of one build and small object helpers.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/world/road_network.h"
#include "content/world/terrain.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/rendering.h"

namespace fw {

/// The world's materials, made fresh for every build (the weather and the ground swaps change
/// them at run time). Colours come from the meshes' vertices.
struct WorldPalette {
    std::shared_ptr<platform::Material> asphalt, paint, ground, buildings, vegetation, props, glow,
        water;
    /// The ground as the pieces near the view wear it: lit by the lamps, shadowed by the trucks.
    std::shared_ptr<platform::Material> groundNear;
};
WorldPalette MakePalette();

/// A new object under `parent` on `layer`.
platform::GameObject& AddGroup(platform::World& world, platform::GameObject& parent,
                               std::string name, int layer);
/// A new object drawing `mesh`, one material per sub-mesh; static ones may be merged by the
/// renderer.
platform::GameObject& AddDrawn(platform::World& world, platform::GameObject& parent,
                               std::string name, std::shared_ptr<platform::Mesh> mesh,
                               std::vector<std::shared_ptr<platform::Material>> materials,
                               int layer, bool isStatic = true);
/// As AddDrawn for what lies flat on the ground (roads, ground, markings): static, and it casts
/// no shadow.
platform::GameObject& AddFlat(platform::World& world, platform::GameObject& parent,
                              std::string name, std::shared_ptr<platform::Mesh> mesh,
                              std::shared_ptr<platform::Material> material, int layer);
/// Puts an object at a world position facing `forward` (horizontal).
void Place(platform::GameObject& object, const platform::Vec3& position,
           const platform::Vec3& forward);

/// "BERLIN" for "Berlin": the lettering of signs.
std::string UpperName(std::string_view name);
/// The rotation of a node's yard frame: +z along the yard street, +x across it.
platform::Quat YardRotation(const NodeLayout& node);

/// A city's piece under "Map/Cities" and its areas under "Areas".
struct CityAreas {
    platform::GameObject* cities;
    platform::GameObject* deliverAreas;
    platform::GameObject* spawnPoints;
};
void BuildCityPiece(platform::World& world, const WorldPalette& palette, const NodeLayout& node,
                    platform::GameObject& piece, const CityAreas& areas);
/// A junction's piece: its plaza, ground and trees.
void BuildJunctionPiece(platform::World& world, const WorldPalette& palette, const NodeLayout& node,
                        platform::GameObject& piece);
/// The ground tiles of a piece, as children of `ground`.
void BuildGroundTiles(platform::World& world, const WorldPalette& palette, int piece,
                      platform::GameObject& ground);
/// Trees at `spots` (x, z) under `parent`, standing on the ground.
void PlantTrees(platform::World& world, const WorldPalette& palette, platform::GameObject& parent,
                const std::vector<platform::Vec2>& spots, std::uint32_t seed);

}  // namespace fw
