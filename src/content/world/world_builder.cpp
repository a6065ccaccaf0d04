// BuildWorld: the map pieces of the motorways, the cities and the junction, their loading
// volumes, the areas, and the land beyond.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/world/map_piece_meshes.h"
#include "content/world/roadside.h"
#include "content/world/world.h"
#include "content/world/world_meshes.h"
#include "content/world/world_parts.h"
#include "content/world/world_physics.h"
#include "content/world/yard_layout.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/core/layers.h"
#include "platform/core/spline.h"
#include "platform/traffic/traffic.h"

namespace fw {

using platform::Color;
using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::World;
namespace layer = platform::layer;

namespace {

/// Road meshes are cut into sections of this many samples, so that what is out of view is not
/// drawn.
constexpr std::size_t kSectionSamples = 32;
/// Ground tiles are this many blocks square; far land tiles twice that.
constexpr int kTileBlocks = 5;
// A block is kCell * kBlockCells = 25 * 4 = 100 m wide, so a far tile spans 1 km and a piece's
// ground tile 500 m.
constexpr int kFarTileBlocks = 10;
/// The farthest a piece is seen from a road: every road point within this distance of a
/// piece's ground lies in its loading volume.
constexpr float kViewDistance = 600.f;
// A target and not the exact gap: BuildTraffic rounds to a whole number of equal steps.
constexpr float kTrafficPointSpacing = 40.f;
/// A ground tile's splat box reaches this far above its highest point, over the trucks on it.
constexpr float kSplatBoxLift = 20.f;

// Makes a new material on each call. Sharing comes from passing the palette around, so a second
// call with the same name gives a separate material that later changes to the first do not reach.
std::shared_ptr<Material> MakeMaterial(const char* shader, const char* name, float gloss = 0.f) {
    auto m = std::make_shared<Material>(platform::Shader::Find(shader), name);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

/// An oriented trigger box around `points` in the frame turned to `axis`, padded.
void AddVolumeAround(GameObject& volume, const std::vector<Vec3>& points, const Vec3& axis,
                     float pad, float below, float above) {
    // Height is dropped from the axis so that the box stands upright on sloping roads. The axis
    // needs some horizontal length, because normalizing a zero vector gives no usable direction.
    const Vec3 z = glm::normalize(Vec3(axis.x, 0, axis.z)), x = RightOf(z);
    // The limits start inverted so that the first point sets both. `points` must therefore hold at
    // least one entry, or the box keeps this inverted size.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : points) {
        // The point in the turned frame: distance along x, plain height, distance along z. Limits
        // taken here fit the box tightly to a slanting road, where world axes would give a far
        // larger box.
        const Vec3 q(glm::dot(p, x), p.y, glm::dot(p, z));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Padding grows the box on both sides. With pad 30, points from -10 to 30 along an axis give
    // limits of -40 and 60, so a size of 100 about the centre 10.
    lo -= Vec3(pad, below, pad);
    hi += Vec3(pad, above, pad);
    const Vec3 c = (lo + hi) * 0.5f;
    // The centre is still in the turned frame. Multiplying its parts by x and z brings it back to
    // world space, while the height needs no turning.
    volume.transform().SetPositionAndRotation(x * c.x + Vec3(0, c.y, 0) + z * c.z,
                                              platform::LookRotation(z));
    AddTriggerBox(volume, Vec3(0), hi - lo);
}

// Takes the triangles by value so that callers can move them in. The drawn mesh is separate and
// stays usable afterwards.
void AddGroundCollider(World& world, GameObject& tile, TriangleSoup collision) {
    // The land is driven on like the road: its collider is on the road's layer, so touching it
    // is no accident, while the drawn tile keeps the ground's layer for the weather's splat.
    GameObject& collider = AddGroup(world, tile, "Collider", layer::Road);
    AddMeshCollider(collider, std::move(collision.vertices), std::move(collision.indices),
                    GroundSurface());
}

// Cuts the road into sections, each with its surface, a collider and its markings as a child.
// Neighbouring sections share their boundary sample, so no gap opens between them: 100 samples
// give 0-32, 32-64, 64-96 and 96-99.
void BuildRoadSections(World& world, const WorldPalette& palette, const RoadGeometry& road,
                       GameObject& piece) {
    GameObject& group = AddGroup(world, piece, "Road", layer::Road);
    // The index of the last sample, not the count. The road must have samples, since the unsigned
    // subtraction would wrap around on an empty list.
    const std::size_t last = road.samples.size() - 1;
    int index = 0;
    for (std::size_t first = 0; first < last; first += kSectionSamples, ++index) {
        const std::size_t end = std::min(last, first + kSectionSamples);
        SolidMesh surface = RoadSurface(road, first, end);
        GameObject& section = AddFlat(world, group, "Section" + std::to_string(index), surface.mesh,
                                      palette.asphalt, layer::Road);
        AddMeshCollider(section, std::move(surface.collision.vertices),
                        std::move(surface.collision.indices));
        GameObject& markings = AddFlat(world, section, "Markings", RoadMarkings(road, first, end),
                                       palette.paint, layer::Road);
        // The maker returns its meshes in the same order as the listed objects, surface first and
        // then markings. It holds the road by address, so the road must outlive it; BuildWorld
        // passes elements of Network().roads.
        StreamMeshes(piece, {&section, &markings}, [at = &road, first, end] {
            return std::vector{RoadSurface(*at, first, end).mesh, RoadMarkings(*at, first, end)};
        });
    }
}

// Lays evenly spaced points along the centre line, including both ends, and hangs the lane
// settings on their parent.
void BuildTraffic(World& world, const RoadGeometry& road, GameObject& piece) {
    GameObject& traffic = AddGroup(world, piece, "Traffic", layer::Road);
    // Number of steps, one less than the number of points. A 1010 m road gives 25 steps of 40.4 m
    // and 26 points; a 50 m road would round to 1 and is raised to 2 steps of 25 m.
    const int count = std::max(2, platform::RoundToInt(road.length / kTrafficPointSpacing));
    for (int i = 0; i <= count; ++i) {
        GameObject& point = world.Create("P" + std::to_string(i), &traffic.transform());
        // The sample is a world position written as a local one. The two agree as long as the map,
        // the piece and this group stay at the origin, so moving a piece would move its traffic
        // line too.
        point.transform().SetLocalPosition(
            road.At(road.length * static_cast<float>(i) / static_cast<float>(count)).point);
    }
    traffic.AddComponent<platform::Spline>();
    auto& lanes = traffic.AddComponent<platform::TrafficRoad>();
    // A lane centred kLaneOffset from the centre line and twice that wide reaches exactly to the
    // line, so the two directions meet without overlapping.
    lanes.laneWidth = 2 * kLaneOffset;
    // Motorway speeds, and with one lane each way cars overtake on the oncoming one.
    lanes.speedLimitKmh = 130;
    lanes.passOnOncoming = true;
}

// For each tunnel, first fits the trigger volume, then hangs the portals' markers, the drawn parts
// with their colliders, and the lamps below it. The volume is placed first because its children
// are afterwards given world poses of their own.
void BuildTunnels(World& world, const WorldPalette& palette, const RoadGeometry& road,
                  GameObject& piece) {
    for (const TunnelSpan& tunnel : road.tunnels) {
        GameObject& volume = world.Create(tunnel.name, &piece.transform());
        volume.SetLayer(layer::Trigger);
        const RoadSample a = road.At(tunnel.s0), b = road.At(tunnel.s1);
        std::vector<Vec3> span;
        // Collects the floor and ceiling corners of both walls every 4 m. Using the two portals
        // alone would leave the bulge of a curved tunnel outside the box.
        for (float s = tunnel.s0; s < tunnel.s1; s += 4.f) {
            const RoadSample p = road.At(s);
            for (float side : {-1.f, 1.f}) {
                span.push_back(p.point + RightOf(p.tangent) * (side * kTunnelHalfWidth));
                span.push_back(p.point + RightOf(p.tangent) * (side * kTunnelHalfWidth) +
                               Vec3(0, kTunnelHeight, 0));
            }
        }
        // The box is turned to the straight line between the portals. It gets half a metre at the
        // sides, the ends and the floor, but nothing on top, since the ceiling corners are already
        // among the points.
        AddVolumeAround(volume, span, b.point - a.point, 0.5f, 0.5f, 0.f);
        GameObject& enter = world.Create("Enter", &volume.transform());
        Place(enter, a.point, a.tangent);
        GameObject& exit = world.Create("Exit", &volume.transform());
        Place(exit, b.point, b.tangent);

        // The parts' meshes are in world space: their objects stand at the origin.
        TunnelMeshes parts = TunnelParts(Terrain(), road, tunnel);
        // Adds one drawn part under the volume and resets its world pose. The volume has already
        // been moved and turned, and a part left with the inherited pose would be displaced by it.
        const auto part = [&](const char* name, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material, int on) -> GameObject& {
            GameObject& o =
                AddDrawn(world, volume, name, std::move(mesh), {std::move(material)}, on);
            o.transform().SetPositionAndRotation(Vec3(0), platform::kIdentity);
            return o;
        };
        GameObject& tube = part("Tube", parts.tube.mesh, palette.buildings, layer::World);
        AddMeshCollider(tube, std::move(parts.tube.collision.vertices),
                        std::move(parts.tube.collision.indices));
        GameObject& lid = part("Lid", parts.lid.mesh, palette.ground, layer::Ground);
        // AddDrawn leaves shadows alone, so the lid is switched off by hand to match the other
        // ground, which goes through AddFlat.
        lid.GetComponent<platform::MeshRenderer>()->castShadows = false;
        // Called after the lid's pose was reset, because the collider is a child of the lid and
        // its triangles are in world space as well.
        AddGroundCollider(world, lid, std::move(parts.lid.collision));
        GameObject& portals = part("Portals", parts.portals, palette.buildings, layer::World);
        GameObject& lights = part("Lights", parts.lights, palette.glow, layer::World);
        // The order tube, lid, portals, lights must match between the object list and the returned
        // meshes. The span is copied into the maker, while the road is held by address.
        StreamMeshes(piece, {&tube, &lid, &portals, &lights}, [at = &road, tunnel] {
            TunnelMeshes made = TunnelParts(Terrain(), *at, tunnel);
            return std::vector{made.tube.mesh, made.lid.mesh, made.portals, made.lights};
        });
        // The tunnel's own light, lit while the truck is inside.
        GameObject& lamps = world.Create("Lamps", &volume.transform());
        // Lamps start 12 m inside the entrance and stop short of the last 6 m. A 200 m tunnel gets
        // four, at 12, 60, 108 and 156 m; one of 18 m or less gets none.
        for (float s = tunnel.s0 + 12.f; s < tunnel.s1 - 6.f; s += 48.f) {
            const RoadSample at = road.At(s);
            GameObject& lamp = world.Create("Lamp", &lamps.transform());
            lamp.transform().SetPosition(at.point + Vec3(0, kTunnelHeight - 0.6f, 0));
            auto& light = lamp.AddComponent<platform::Light>();
            light.type = platform::LightType::Point;
            light.color = platform::Color(1.f, 0.78f, 0.45f);
            light.intensity = 1.4f;
            light.range = 30;
        }
        // Switched off as a group, so one call on "Lamps" turns the whole row on or off.
        lamps.SetActive(false);
    }
}

/// Where trees grow along a road: groves thinning out towards the fields, never on the road,
/// in a town, in the sea, on the snow or against a portal.
std::vector<Vec2> TreeSpots(const RoadGeometry& road) {
    const WorldTerrain& terrain = Terrain();
    // Seeded from the road alone, so the same road gives the same candidates on every build. All
    // random draws for a candidate come before the terrain tests; a change in the land can thus
    // drop a tree without shifting those after it.
    platform::Random random(road.Def().seed * 7919u + 3u);
    std::vector<Vec2> spots;
    for (float s = 30.f; s < road.length - 30.f; s += 14.f) {
        const RoadSample p = road.At(s);
        for (float side : {-1.f, 1.f}) {
            const float u = random.Value();
            // Squaring u crowds the trees towards the road: the offset runs from 16 to 186 m, but
            // u = 0.5 gives only 58.5 m, so about half of the candidates fall within that.
            const Vec3 q = p.point + RightOf(p.tangent) * (side * (16.f + 170.f * u * u)) +
                           p.tangent * random.Range(-6.f, 6.f);
            // A slow wave over the map, from 0 to 1, that depends on the place and not on the
            // road. Groves therefore continue across from one road's trees to another's.
            const float grove =
                0.5f + 0.5f * std::sin(q.x * 0.0031f + 1.1f) * std::cos(q.z * 0.0027f + 0.3f);
            // The chance to keep a tree runs from 0.08 in the open to 0.88 in the heart of a
            // grove; a middling 0.5 gives 0.28.
            if (random.Value() > 0.08f + 0.8f * grove * grove) continue;
            const RoadNear near = terrain.NearestRoad(q.x, q.z);
            // The sideways offset was measured from this road's own sample. A bend or another road
            // may pass closer, so the distance is checked again against the whole network.
            if (near.distance < 16.f) continue;
            bool town = false;
            // Junctions count here as well as cities, since the loop runs over all nodes.
            for (const NodeLayout& node : Network().nodes)
                if (glm::length(Vec2(q.x - node.hub.x, q.z - node.hub.z)) < 380.f) town = true;
            if (town) continue;
            // The portals that matter belong to the nearest road, which need not be the one being
            // planted.
            const RoadGeometry& nearRoad = Network().roads[static_cast<std::size_t>(near.road)];
            // Keeps trees off the ground around a tunnel mouth: within 127 m of the road and less
            // than 10 m before or after the portal. For a portal at 500 m that clears the stretch
            // between 490 and 510 m.
            bool portal = false;
            for (const TunnelSpan& t : nearRoad.tunnels)
                if (near.distance < WorldTerrain::kBlendEnd + 12.f &&
                    (std::abs(near.s - t.s0) < 10.f || std::abs(near.s - t.s1) < 10.f))
                    portal = true;
            if (portal) continue;
            const float h = terrain.Surface(q.x, q.z);
            // Heights are those of the ground mesh, so the limits for shore and snow agree with
            // the land as drawn.
            if (h < 1.2f || h > 185.f) continue;
            spots.emplace_back(q.x, q.z);
        }
    }
    return spots;
}

// Handles both ends of the road with the same code by measuring from the end at hand. Each end
// gets a direction sign, and a city end gets a town sign too.
void BuildRoadSigns(World& world, const WorldPalette& palette, const RoadGeometry& road,
                    GameObject& piece) {
    GameObject& props = AddGroup(world, piece, "Props", layer::Props);
    const RoadDef& def = road.Def();
    const auto& nodes = WorldNodes();
    for (int end = 0; end < 2; ++end) {
        const int here = end == 0 ? def.from : def.to;
        const int there = end == 0 ? def.to : def.from;
        const float dir = end == 0 ? 1.f : -1.f;  // leaving `here` along the road
        // Distance from the current end turned into distance along the road: on a 5000 m road, 70
        // m from the far end is s = 4930.
        const auto at = [&](float fromHere) {
            return road.At(end == 0 ? fromHere : road.length - fromHere);
        };
        // Leaving: where this road goes.
        const RoadSample out = at(70.f);
        // Tangents follow the road from its first end to its last, so dir flips them at the far
        // end. The sign then stands on the right of those driving away.
        const Vec3 leaving = out.tangent * dir;
        const std::string destination =
            std::string(def.name) + " " + UpperName(nodes[static_cast<std::size_t>(there)].name);
        GameObject& sign =
            AddDrawn(world, props, "Direction", SignMesh(destination, SignStyle::Direction),
                     {palette.props}, layer::Props);
        Place(sign, out.point + RightOf(leaving) * (kRoadHalfWidth + kShoulderWidth + 1.5f),
              leaving);
        // Arriving: the town's name at its edge.
        if (!nodes[static_cast<std::size_t>(here)].isCity) continue;
        const RoadSample in = at(kPlateauRadius + 30.f);
        // The opposite of leaving, so the town sign stands on the right of those driving in,
        // across the road from the side used by the direction sign.
        const Vec3 arriving = -in.tangent * dir;
        GameObject& town = AddDrawn(
            world, props, "TownSign",
            SignMesh(UpperName(nodes[static_cast<std::size_t>(here)].name), SignStyle::Town),
            {palette.props}, layer::Props);
        Place(town, in.point + RightOf(arriving) * (kRoadHalfWidth + kShoulderWidth + 1.0f),
              arriving);
    }
}

// Fills one motorway's piece. The roadside is worked out first, because the grass, the trees and
// the props all have to agree with it.
void BuildRoadPiece(World& world, const WorldPalette& palette, const RoadGeometry& road,
                    GameObject& piece) {
    const Roadside roadside(road);
    BuildRoadSections(world, palette, road, piece);
    GameObject& ground = AddGroup(world, piece, "Ground", layer::Ground);
    BuildGroundTiles(world, palette, WorldTerrain::PieceOfRoad(road.def), ground);
    GameObject& grass = AddFlat(world, piece, "Grass", GrassTufts(Terrain(), road, road.Def().seed),
                                palette.vegetation, layer::Props);
    // Rebuilt grass is generated from the same seed and then mowed, so it matches the roadside
    // again. The roadside is copied into the maker because the local one ends with this function.
    StreamMeshes(piece, {&grass}, [at = &road, mower = roadside] {
        auto tufts = GrassTufts(Terrain(), *at, at->Def().seed);
        mower.Mow(*tufts);
        return std::vector{tufts};
    });
    GameObject& trees = AddGroup(world, piece, "Trees", layer::Tree);
    // Candidates are filtered by the roadside before planting, so PlantTrees takes the list as it
    // comes and rejects nothing itself.
    PlantTrees(world, palette, trees, roadside.Clear(TreeSpots(road)), road.Def().seed);
    BuildRoadSigns(world, palette, road, piece);
    // Needs the grass object from above, since it is handed that object's first mesh to work on.
    roadside.Build(world, palette, piece,
                   grass.GetComponent<platform::MeshFilter>()->sharedMesh.get());
    BuildTraffic(world, road, piece);
    BuildTunnels(world, palette, road, piece);
}

/// The far land, cut into tiles, with the sea and the plain to the horizon.
void BuildLandscape(World& world, const WorldPalette& palette) {
    const WorldTerrain& terrain = Terrain();
    GameObject& land = world.Create("Landscape");
    land.SetLayer(layer::FarPlane);
    // Keyed by tile row, then column. Block (23, 7) falls in row 0, column 2, and its tile is
    // named "Land2_0".
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> tiles;
    for (int bz = 0; bz < terrain.blocksZ(); ++bz)
        for (int bx = 0; bx < terrain.blocksX(); ++bx)
            if (terrain.BlockOwner(bx, bz) < 0)
                tiles[{bz / kFarTileBlocks, bx / kFarTileBlocks}].emplace_back(bx, bz);
    for (const auto& [key, blocks] : tiles) {
        // Unlike the pieces' ground, these tiles are not registered with StreamMeshes and keep the
        // mesh made here.
        SolidMesh ground = GroundMesh(terrain, blocks);
        GameObject& tile = AddFlat(
            world, land, "Land" + std::to_string(key.second) + "_" + std::to_string(key.first),
            ground.mesh, palette.ground, layer::FarPlane);
        AddGroundCollider(world, tile, std::move(ground.collision));
    }
    AddFlat(world, land, "Sea", SeaMesh(), palette.water, layer::Water);
    AddFlat(world, land, "Horizon", HorizonMesh(terrain), palette.ground, layer::FarPlane);
}

/// Each piece's loading volume: its own ground and streets, and every road point from which
/// that ground can be seen.
void BuildLoadingVolumes(World& world, GameObject& loadMap,
                         const std::vector<GameObject*>& pieces) {
    const WorldTerrain& terrain = Terrain();
    const RoadNetwork& network = Network();
    // One list of points per piece, indexed like `pieces`. Only their extremes matter in the end,
    // so repeated points do no harm.
    std::vector<std::vector<Vec3>> points(pieces.size());
    for (int bz = 0; bz < terrain.blocksZ(); ++bz)
        for (int bx = 0; bx < terrain.blocksX(); ++bx) {
            const int owner = terrain.BlockOwner(bx, bz);
            if (owner < 0) continue;
            for (int corner = 0; corner < 4; ++corner) {
                // Corner 0 to 3 gives the offsets (0,0), (1,0), (0,1) and (1,1) in blocks, which
                // are then scaled to lattice points.
                const int ix = (bx + corner % 2) * WorldTerrain::kBlockCells,
                          iz = (bz + corner / 2) * WorldTerrain::kBlockCells;
                points[static_cast<std::size_t>(owner)].push_back(terrain.Point(ix, iz));
            }
        }
    // Where a truck can be: on the roads, and anywhere on a node's plaza, yard street or yard.
    std::vector<std::pair<Vec3, int>> viewpoints;  // (place, piece it belongs to)
    // Covers each node with a coarse grid that starts outside the plaza and the yard, tagging the
    // places with the node's piece.
    for (const NodeLayout& node : network.nodes) {
        const int piece = terrain.PieceOfNode(node.node);
        for (float u = -40.f; u <= kYardEnd + 40.f; u += 40.f)
            for (float v = -kYardHalfWidth - 30.f; v <= kYardHalfWidth + 30.f; v += 43.f)
                viewpoints.emplace_back(node.At(u, v), piece);
    }
    // Every third sample is taken, which keeps the list short; each viewpoint later searches a
    // square of blocks.
    for (const RoadGeometry& road : network.roads)
        for (std::size_t i = 0; i < road.samples.size(); i += 3)
            viewpoints.emplace_back(road.samples[i].point, WorldTerrain::PieceOfRoad(road.def));
    // A road's own stretch through the towns at its ends is seen from all over those towns.
    for (const RoadGeometry& road : network.roads)
        for (const auto& [place, piece] : viewpoints)
            if (piece == terrain.PieceOfNode(road.Def().from) ||
                piece == terrain.PieceOfNode(road.Def().to))
                points[static_cast<std::size_t>(WorldTerrain::PieceOfRoad(road.def))].push_back(
                    place);
    // 600 m over 100 m blocks gives 6, plus 1 for a viewpoint anywhere inside its own block: 7
    // blocks each way, a square of 15 by 15.
    const int reach = platform::CeilToInt(kViewDistance / WorldTerrain::kBlock) + 1;
    for (const auto& [p, own] : viewpoints) {
        // A viewpoint goes into its own piece's volume whatever the search below finds.
        points[static_cast<std::size_t>(own)].push_back(p);
        // Rounds down rather than towards zero, so a place just outside the map gets a negative
        // block, which the loops below clamp. The origin is a Vec2, so its y is the world's z.
        const int cx = platform::FloorToInt((p.x - terrain.origin().x) / WorldTerrain::kBlock);
        const int cz = platform::FloorToInt((p.z - terrain.origin().y) / WorldTerrain::kBlock);
        // Pieces already credited with this viewpoint. One block in range is enough, so their
        // remaining blocks are skipped.
        std::vector<int> seen;
        for (int bz = std::max(0, cz - reach); bz <= std::min(terrain.blocksZ() - 1, cz + reach);
             ++bz)
            for (int bx = std::max(0, cx - reach);
                 bx <= std::min(terrain.blocksX() - 1, cx + reach); ++bx) {
                const int owner = terrain.BlockOwner(bx, bz);
                if (owner < 0 || std::find(seen.begin(), seen.end(), owner) != seen.end()) continue;
                const Vec2 centre = terrain.origin() + Vec2(static_cast<float>(bx) + 0.5f,
                                                            static_cast<float>(bz) + 0.5f) *
                                                           WorldTerrain::kBlock;
                // 0.71 of a block is just over half its diagonal. Testing the centre against 671 m
                // thus includes any block with some part within 600 m.
                if (glm::length(centre - Vec2(p.x, p.z)) >
                    kViewDistance + WorldTerrain::kBlock * 0.71f)
                    continue;
                seen.push_back(owner);
                points[static_cast<std::size_t>(owner)].push_back(p);
            }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        GameObject& volume = world.Create(pieces[i]->name() + "Load", &loadMap.transform());
        volume.SetLayer(layer::Trigger);
        Vec3 axis(0, 0, 1);
        // Pieces are numbered with the roads first and the nodes after them, as PieceOfRoad and
        // PieceOfNode do. This also relies on a road's place in the list being its piece number.
        if (static_cast<int>(i) < static_cast<int>(network.roads.size())) {
            const RoadGeometry& road = network.roads[i];
            axis = road.samples.back().point - road.samples.front().point;
        } else {
            axis = network.nodes[i - network.roads.size()].along;
        }
        // Reaches 40 m below the lowest and 150 m above the highest point, with 30 m to spare
        // around the sides.
        AddVolumeAround(volume, points[i], axis, 30.f, 40.f, 150.f);
    }
}

}  // namespace

// Makes the materials the whole world shares. BuildWorld calls it once and returns some of these
// same objects, so a change made to them later shows on everything that wears them.
WorldPalette MakePalette() {
    WorldPalette p;
    p.asphalt = MakeMaterial("Standard (Specular setup)", "Asphalt", 0.25f);
    p.asphalt->SetColor("_SpecColor", Color(0.12f, 0.12f, 0.12f));
    p.asphalt->SetFloat("_Wet", 1.f);
    p.paint = MakeMaterial("Standard", "Road paint", 0.3f);
    // The specular colour a non-metal has, so the quality's specular shader draws it the same.
    p.paint->SetColor("_SpecColor", Color(0.04f, 0.04f, 0.04f));
    p.paint->SetFloat("_Wet", 1.f);
    p.ground = MakeMaterial("Mobile/Diffuse", "Ground");
    p.groundNear = MakeMaterial("Legacy Shaders/Diffuse", "Ground near");
    p.buildings = MakeMaterial("Legacy Shaders/Diffuse", "Buildings");
    p.vegetation = MakeMaterial("Legacy Shaders/Diffuse", "Vegetation");
    p.props = MakeMaterial("Legacy Shaders/Diffuse", "Props");
    p.glow = MakeMaterial("Unlit", "Lamps");
    p.water = MakeMaterial("Standard (Specular setup)", "Water", 0.85f);
    p.water->color = Color(0.16f, 0.36f, 0.50f);
    p.water->SetColor("_SpecColor", Color(0.35f, 0.35f, 0.35f));
    return p;
}

GameObject& AddGroup(World& world, GameObject& parent, std::string name, int layer) {
    GameObject& o = world.Create(std::move(name), &parent.transform());
    o.SetLayer(layer);
    return o;
}

GameObject& AddDrawn(World& world, GameObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                     std::vector<std::shared_ptr<Material>> materials, int layer, bool isStatic) {
    GameObject& o = AddGroup(world, parent, std::move(name), layer);
    o.AddComponent<platform::MeshFilter>(std::move(mesh));
    auto& renderer = o.AddComponent<platform::MeshRenderer>();
    renderer.SetSharedMaterials(std::move(materials));
    renderer.isStatic = isStatic;
    return o;
}

GameObject& AddFlat(World& world, GameObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, int layer) {
    GameObject& o =
        AddDrawn(world, parent, std::move(name), std::move(mesh), {std::move(material)}, layer);
    o.GetComponent<platform::MeshRenderer>()->castShadows = false;
    return o;
}

// Stands an object upright facing `forward`. The slope is dropped, so signs on a climbing road do
// not lean; `forward` must not be vertical.
void Place(GameObject& object, const Vec3& position, const Vec3& forward) {
    object.transform().SetPositionAndRotation(
        position, platform::LookRotation(glm::normalize(Vec3(forward.x, 0, forward.z))));
}

std::string UpperName(std::string_view name) {
    std::string out(name);
    // Works byte by byte. The cast to unsigned char is required, because toupper is undefined for
    // the negative values a plain char may hold.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

Quat YardRotation(const NodeLayout& node) {
    return platform::LookRotation(node.along);
}

// Gathers the blocks owned by `piece` into tiles and gives each one its drawn mesh, a trigger box
// and a collider. It scans the whole block grid for every piece.
void BuildGroundTiles(World& world, const WorldPalette& palette, int piece, GameObject& ground) {
    const WorldTerrain& terrain = Terrain();
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> tiles;
    for (int bz = 0; bz < terrain.blocksZ(); ++bz)
        for (int bx = 0; bx < terrain.blocksX(); ++bx)
            if (terrain.BlockOwner(bx, bz) == piece)
                tiles[{bz / kTileBlocks, bx / kTileBlocks}].emplace_back(bx, bz);
    // Tiles are numbered in the map's key order, row by row, so the names come out the same on
    // each build.
    int index = 0;
    for (const auto& [key, blocks] : tiles) {
        SolidMesh mesh = GroundMesh(terrain, blocks);
        GameObject& tile = AddFlat(world, ground, "Tile" + std::to_string(index++), mesh.mesh,
                                   palette.ground, layer::Ground);
        // What the moving splat volume meets; the tile's mesh is in world space.
        const platform::Bounds box = mesh.mesh->bounds();
        AddTriggerBox(tile, box.center, box.extents * 2.f + Vec3(0, kSplatBoxLift, 0));
        AddGroundCollider(world, tile, std::move(mesh.collision));
        // The block list is copied into the maker because `tiles` is gone once this function
        // returns.
        StreamMeshes(ground, {&tile},
                     [own = blocks] { return std::vector{GroundMesh(Terrain(), own).mesh}; });
    }
}

void PlantTrees(World& world, const WorldPalette& palette, GameObject& parent,
                const std::vector<Vec2>& spots, std::uint32_t seed) {
    // Made on the first call and shared by all trees afterwards, so planting another road costs
    // objects but no new meshes.
    static const std::array<std::shared_ptr<Mesh>, kTreeKinds> meshes = [] {
        std::array<std::shared_ptr<Mesh>, kTreeKinds> m;
        for (int k = 0; k < kTreeKinds; ++k) m[static_cast<std::size_t>(k)] = TreeMesh(k);
        return m;
    }();
    const WorldTerrain& terrain = Terrain();
    // The multiplication may wrap, which is well defined for unsigned numbers. Each tree takes its
    // draws in list order, so removing one spot changes the look of the trees after it.
    platform::Random random(seed * 2654435761u + 17u);
    for (const Vec2& spot : spots) {
        float h = terrain.Surface(spot.x, spot.y);
        float lid = 0;
        // Over a tunnel the tree belongs on the lid, not on the ground mesh beneath it.
        if (LidHeight(terrain, spot.x, spot.y, lid)) h = lid;
        // Pines on the heights and in the south, broadleaves and poplars in the lowland.
        const float pick = random.Value();
        // Above 80 m family 0 takes 80% and family 1 the rest. Lower down the shares are 30%, 50%
        // and 20% for families 0, 1 and 2.
        const int family = h > 80.f ? (pick < 0.8f ? 0 : 1)
                                    : (pick < 0.3f   ? 0
                                       : pick < 0.8f ? 1
                                                     : 2);
        // Each family has two neighbouring kinds, so family 2 gives 4 or 5 and kTreeKinds must be
        // at least 6.
        const int kind = family * 2 + (random.Value() < 0.5f ? 1 : 0);
        GameObject& tree = AddDrawn(world, parent, "Tree", meshes[static_cast<std::size_t>(kind)],
                                    {palette.vegetation}, layer::Tree, false);
        const float scale = random.Range(0.8f, 1.35f);
        // Sunk by 0.1 m so that the foot of the trunk does not show a gap on sloping ground.
        tree.transform().SetPositionAndRotation(Vec3(spot.x, h - 0.1f, spot.y),
                                                platform::Euler(0, random.Range(0.f, 360.f), 0));
        tree.transform().SetLocalScale(Vec3(scale));
        // Centred at half its height, so the box runs from the tree's base up to 2.4 m, before
        // scaling. It covers the trunk and leaves the crown open.
        AddSolidBox(tree, Vec3(0, 1.2f, 0), Vec3(0.6f, 2.4f, 0.6f));
    }
}

// Builds the road pieces, then the nodes, and after them the loading volumes, which need every
// piece in place. The spawn point and the far land do not depend on that order.
BuiltWorld BuildWorld(World& world) {
    const RoadNetwork& network = Network();
    const WorldTerrain& terrain = Terrain();
    const WorldPalette palette = MakePalette();

    GameObject& map = world.Create("Map");
    // One slot per piece. The two loops below fill the roads' and the nodes' slots, and
    // BuildLoadingVolumes reads each one without checking for null.
    std::vector<GameObject*> pieces(static_cast<std::size_t>(terrain.pieceCount()), nullptr);
    for (const RoadGeometry& road : network.roads) {
        GameObject& piece = world.Create(std::string(road.Def().name), &map.transform());
        // Added before the piece is filled, since the builders register their meshes through
        // StreamMeshes as they go.
        piece.AddComponent<MapPieceMeshes>();
        BuildRoadPiece(world, palette, road, piece);
        pieces[static_cast<std::size_t>(WorldTerrain::PieceOfRoad(road.def))] = &piece;
    }
    GameObject& cities = world.Create("Cities", &map.transform());
    GameObject& areas = world.Create("Areas");
    const CityAreas cityAreas{&world.Create("Cities", &areas.transform()),
                              &world.Create("DeliverAreas", &areas.transform()),
                              &world.Create("SpawnPoints", &areas.transform())};
    for (const NodeLayout& node : network.nodes) {
        // Cities go under "Map/Cities", while junctions sit directly under "Map" beside the roads.
        GameObject& piece =
            world.Create(std::string(node.Def().name),
                         node.Def().isCity ? &cities.transform() : &map.transform());
        piece.AddComponent<MapPieceMeshes>();
        if (node.Def().isCity)
            BuildCityPiece(world, palette, node, piece, cityAreas);
        else
            BuildJunctionPiece(world, palette, node, piece);
        pieces[static_cast<std::size_t>(terrain.PieceOfNode(node.node))] = &piece;
    }
    GameObject& loadMap = world.Create("LoadMap", &map.transform());
    BuildLoadingVolumes(world, loadMap, pieces);

    // The first start: in Berlin's yard, facing its gate.
    GameObject& spawn = world.Create("SpawnPoint", &areas.transform());
    spawn.SetTag("SpawnPoint");
    // Compares the text of the names. The yard's rotation is turned half round about its own
    // upright axis; if no node matched, the spawn point would keep its initial pose.
    for (const NodeLayout& node : network.nodes)
        if (node.Def().name == std::string_view("Berlin"))
            spawn.transform().SetPositionAndRotation(
                node.At(kFirstStart.x, kFirstStart.y, kYardLift),
                YardRotation(node) * platform::Euler(0, 180, 0));

    BuildLandscape(world, palette);
    // The palette ends here, but its materials live on through the shared pointers held by the
    // renderers and by this result.
    return {{palette.asphalt, palette.paint}, palette.ground, {palette.groundNear}};
}

}  // namespace fw
