#pragma once
// The meshes of a city's own streets: their asphalt, markings that break at the junctions,
// pavements with kerbs, and the direction signs before the junctions. All in world space, one
// mesh of each per city, so a town's streets cost a handful of draw calls.

#include <memory>

#include "content/world/city_streets.h"
#include "content/world/world_meshes.h"

namespace fw {

SolidMesh CityStreetSurface(const NodeLayout& node, const CityStreets& streets);
std::shared_ptr<platform::Mesh> CityStreetMarkings(const NodeLayout& node,
                                                   const CityStreets& streets);
/// Pavements both sides of the city streets and of the yard street, kept off every crossing.
SolidMesh Pavements(const NodeLayout& node, const CityStreets& streets);
/// Every junction sign of the city: a board over its half of the street on its post.
std::shared_ptr<platform::Mesh> StreetSigns(const CityStreets& streets);
/// The signs' lines, one per way, just proud of their boards: they cast no shadow of their own.
std::shared_ptr<platform::Mesh> StreetSignLettering(const CityStreets& streets);

}  // namespace fw
