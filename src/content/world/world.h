#pragma once
// The driving world of the main scene, built in code: nine cities on a squeezed map of Europe,
// the motorways between neighbours with their tunnels, the land, and the "Navigation" template
// whose pieces route building copies.
//
// Scene layout made by BuildWorld:
//   "Map"                      map pieces: one child per motorway ("A9", "E45" …) and per junction
//                              ("Verona"); "Map/Cities/<city>" per city; "Map/LoadMap/<piece>Load"
//                              their loading volumes
//   "Map/<road>/Grass"         verge grass (the grass setting hides it); ground is "Ground", layer
//   10 "Map/Cities/<city>/<city>Repair" (repair shop volume) with "Jobs" (job station volume),
//                              "Map/Cities/<city>/<city>Gas" (filling station volume)
//   "Map/<road>/Tunnel<road>"  tunnel volumes with "Enter" and "Exit" at the portals
//   "Map/<road>/Traffic"       the road's centre line for the traffic (Spline + TrafficRoad)
//   "Areas/Cities/<city>"      city volume; "Areas/DeliverAreas/<city>" with "ParkPoint";
//                              "Areas/SpawnPoints/<city>" with "TrailerSpawn" and "TruckSpawn";
//                              "Areas/SpawnPoint" (tag "SpawnPoint") in Berlin's yard
//   "Landscape"                the land beyond the pieces, the sea and the horizon (always shown)
//
// Distances: a city's destination table lists real road kilometres; see world_layout.h for how
// they relate to world metres.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace fw::platform {
class Material;
class World;
}  // namespace fw::platform

namespace fw {

/// A row of a city's destination table: a city reachable from it and the real road distance.
struct CityRoute {
    std::string city;
    int km = 0;
};

/// The destinations of `city` (every other city, nearest first); empty (logged once) for a name
/// that is not a city.
const std::vector<CityRoute>& DestinationsOf(std::string_view city);

/// What the scene builder wires up after BuildWorld.
struct BuiltWorld {
    /// The road surfaces the rain makes wet.
    std::vector<std::shared_ptr<platform::Material>> roadMaterials;
    /// The ground pieces' material (their single grass material away from the player).
    std::shared_ptr<platform::Material> groundMaterial;
    /// The ground pieces' full materials, worn near the player's view.
    std::vector<std::shared_ptr<platform::Material>> groundNearMaterials;
};

/// Builds "Map", "Areas" and "Landscape" into `world` (the running scene). Every map piece is
/// built shown.
BuiltWorld BuildWorld(platform::World& world);

/// Registers the "Navigation" template (city exit and entry roads, "Roads", "Junction").
void RegisterNavigationTemplate();

/// The template pieces of the route from one city to another, in driving order, as paths below
/// the template's root ("City/BerlinExit", "Roads/A9ToLeipzig", …, "City/LeipzigEnter");
/// empty for a city to itself or an unknown name.
std::vector<std::string> RouteOf(std::string_view from, std::string_view to);

/// The same route as a line in world space along its lanes, from the yard of `from` to the
/// delivery bay of `to`, a point about every 8 m (for maps of the routes); empty like RouteOf.
std::vector<platform::Vec3> RouteLine(std::string_view from, std::string_view to);

}  // namespace fw
