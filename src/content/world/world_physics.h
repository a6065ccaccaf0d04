#pragma once
// The colliders of the world's objects (solid boxes, trigger volumes, triangle meshes), and the
// loading volumes' rule applied by hand for views of the world without a truck.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/surface_material.h"

namespace fw {

/// A solid box of `size` at `centre` in the object's local space.
void AddSolidBox(platform::GameObject& object, const platform::Vec3& centre,
                 const platform::Vec3& size);
/// A trigger volume of `size` at `centre` in the object's local space.
void AddTriggerBox(platform::GameObject& object, const platform::Vec3& centre,
                   const platform::Vec3& size);
/// The open land off the roads and yards, grass and soil: a truck slips on it and rolls hard,
/// the more the faster it goes. Paving (roads, streets, yards) is the default surface.
platform::SurfaceMaterial GroundSurface();

/// A static triangle-mesh collider (three indices per triangle, vertices in local space) with
/// the wheels' `surface` (paving by default).
void AddMeshCollider(platform::GameObject& object, std::vector<platform::Vec3> vertices,
                     std::vector<std::uint32_t> indices,
                     const platform::SurfaceMaterial& surface = {});

/// Shows the map pieces whose loading volume holds `point` and hides the others, as the loading
/// volumes do around the truck; for views of the world without a truck (the preview, benchmarks).
/// Returns how many pieces are shown.
int ShowPiecesAround(platform::World& world, const platform::Vec3& point);

}  // namespace fw
