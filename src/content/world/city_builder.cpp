// A city's piece: plaza, yard street and yard with its stations, the town around them, and the
// city's areas (city volume, delivery area, spawn points).
// Positions in the yard frame come from yard_layout.h.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "catalogue/vehicle_catalogue.h"
#include "content/world/city_streets.h"
#include "content/world/map_piece_meshes.h"
#include "content/world/night_lights.h"
#include "content/world/street_meshes.h"
#include "content/world/world_meshes.h"
#include "content/world/world_parts.h"
#include "content/world/world_physics.h"
#include "content/world/yard_layout.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/core/layers.h"
#include "platform/render/rendering.h"

namespace fw {

using platform::GameObject;
using platform::Mesh;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::World;
namespace layer = platform::layer;

namespace {

// An upper limit: BuildTown stops after 500 tries, so a crowded town may get fewer.
constexpr int kTownTrees = 60;
/// Houses line the roads out to here from the plaza.
constexpr float kTownRadius = 300.f;

/// The building shapes every town shares (so the renderer can draw alike houses together).
const std::vector<BuildingShape>& SharedBuildings() {
    // Built on the first call and kept for the rest of the run. The position in the vector is the
    // building kind, so it must keep the order in which BuildingMesh numbers them.
    static const std::vector<BuildingShape> shapes = [] {
        std::vector<BuildingShape> all;
        for (int k = 0; k < kBuildingKinds; ++k) all.push_back(BuildingMesh(k));
        return all;
    }();
    return shapes;
}

/// A building's ground plan: centre, half sizes along its own axes, and its facing.
struct Footprint {
    Vec2 centre;
    Vec2 half;     ///< across its front, front to back
    Vec2 forward;  ///< unit, horizontal

    // Goes round the plan: front right, front left, back left, back right. Right is the facing
    // turned a quarter: facing (0, 1) gives (1, 0).
    std::array<Vec2, 4> Corners() const {
        const Vec2 right(forward.y, -forward.x);
        return {
            centre + right * half.x + forward * half.y, centre - right * half.x + forward * half.y,
            centre - right * half.x - forward * half.y, centre + right * half.x - forward * half.y};
    }
    /// Separating-axis test against another plan grown by `gap`.
    bool Overlaps(const Footprint& o, float gap) const {
        // For two rectangles the two side directions of each are enough: if no such axis separates
        // them, they overlap. The axes must be unit length, or `gap` would not be in metres.
        const auto a = Corners(), b = o.Corners();
        for (const Vec2 axis :
             {forward, Vec2(forward.y, -forward.x), o.forward, Vec2(o.forward.y, -o.forward.x)}) {
            float amin = 1e9f, amax = -1e9f, bmin = 1e9f, bmax = -1e9f;
            for (const Vec2& p : a)
                amin = std::min(amin, glm::dot(p, axis)), amax = std::max(amax, glm::dot(p, axis));
            for (const Vec2& p : b)
                bmin = std::min(bmin, glm::dot(p, axis)), bmax = std::max(bmax, glm::dot(p, axis));
            // With a ending at 10 and b starting at 12, a gap of 1 finds them apart (11 < 12) and
            // a gap of 3 does not. The gap counts along each axis, so plans 2.5 m apart on both
            // axes still overlap at gap 3, though their corners are about 3.5 m from each other.
            if (amax + gap < bmin || bmax + gap < amin) return false;
        }
        return true;
    }
};

/// Whether a point keeps `clearance` from every road's centre line, out of the yard and its street,
/// and off the city streets' pavements.
bool ClearOfStreets(const NodeLayout& node, Vec2 p, float clearance) {
    // This covers the roads of the whole network; the city's own streets, the yard and the plaza
    // are not among them and get their own tests below.
    if (Terrain().NearestRoad(p.x, p.y).distance < clearance) return false;
    if (node.Def().isCity && StreetsOf(node).DistanceToStreet(p) <
                                 std::max(clearance, kStreetHalfWidth + kPavementWidth + 1.5f))
        return false;
    // The point in the yard frame: u metres from the hub along the yard street, v metres to the
    // side of it.
    const Vec3 d = Vec3(p.x, 0, p.y) - Vec3(node.hub.x, 0, node.hub.z);
    const float u = glm::dot(d, node.along), v = glm::dot(d, node.across);
    // The yard with a margin: 14 m before the gate, 28 m past the far end and 24 m beyond each
    // side.
    if (u > kYardGate - 14.f && u < kYardEnd + 28.f && std::abs(v) < kYardHalfWidth + 24.f)
        return false;
    // The yard street from the plaza to the gate. Starting at -clearance keeps the same margin
    // behind the hub.
    if (u > -clearance && u < kYardGate && std::abs(v) < clearance) return false;
    // What is left to exclude is the plaza itself, a circle of 24 m round the hub.
    return glm::length(Vec2(d.x, d.z)) > 24.f;
}

// A plan passes when its four corners keep 9.5 m from the roads and it stays more than 3 m from
// each building placed so far. The result therefore depends on the order of placing: earlier
// houses win.
bool PlanIsClear(const NodeLayout& node, const Footprint& plan,
                 const std::vector<Footprint>& placed) {
    for (const Vec2& corner : plan.Corners())
        if (!ClearOfStreets(node, corner, 9.5f)) return false;
    return std::none_of(placed.begin(), placed.end(),
                        [&](const Footprint& f) { return f.Overlaps(plan, 3.f); });
}

/// Tall blocks in the middle of town, houses towards its edge.
int BuildingKindAt(float fromCentre, platform::Random& random) {
    // The entries are building kinds, used by BuildTown as indexes into SharedBuildings, so each
    // must be below kBuildingKinds. The bounds passed to Range below belong to the lengths of
    // these tables, six and eight, and must change with them.
    static constexpr int central[] = {4, 5, 6, 10, 7, 2};
    static constexpr int outer[] = {0, 1, 3, 8, 9, 11, 2, 7};
    // Within 150 m of the hub about one building in four still comes from the outer table. Beyond
    // that distance the chance is not drawn at all, because the test stops at the first half.
    if (fromCentre < 150.f && random.Value() < 0.75f) return central[random.Range(0, 5)];
    return outer[random.Range(0, 7)];
}

// Lays houses along every row first, then scatters trees in what is left, since the trees are
// tested against the houses placed. The houses and tree spots share one random sequence, so one
// more or one fewer draw anywhere changes everything after it.
void BuildTown(World& world, const WorldPalette& palette, const NodeLayout& node,
               GameObject& piece) {
    const auto& shapes = SharedBuildings();
    GameObject& group = AddGroup(world, piece, "Buildings", layer::Buildings);
    // Seeded by the node, so a city gets the same town on each build and two cities differ: node 3
    // gives 1000 + 93 = 1093.
    platform::Random random(1000u + static_cast<std::uint32_t>(node.node) * 31u);
    std::vector<Footprint> placed;
    // Builds one house if its plan is clear. `facing` is a unit vector towards the street. On a
    // refusal nothing is created and no random number is drawn; the caller ignores the result and
    // leaves the spot empty.
    const auto place = [&](int kind, const Vec2& centre, const Vec2& facing) {
        const Vec3 size = shapes[static_cast<std::size_t>(kind)].size;
        const Footprint plan{centre, Vec2(size.x, size.z) * 0.5f, facing};
        if (!PlanIsClear(node, plan, placed)) return false;
        placed.push_back(plan);
        GameObject& house =
            AddDrawn(world, group, "Building", shapes[static_cast<std::size_t>(kind)].mesh,
                     {palette.buildings}, layer::Buildings);
        // The mesh's front faces -z: turn it to face the street.
        Place(house, Vec3(centre.x, node.elevation - 0.2f, centre.y), -Vec3(facing.x, 0, facing.y));
        // The house's origin is at its foot, so the box is raised by half its height.
        AddSolidBox(house, Vec3(0, size.y * 0.5f, 0), size);
        return true;
    };
    // Rows of houses facing the streets: the roads that leave the plaza, the yard street and the
    // town's own streets.
    struct Row {
        std::vector<Vec2> line;
        float setback;  ///< from the centre line to the house fronts
        // Whether a second row of houses stands behind the first.
        bool backRow;
    };
    std::vector<Row> rows;
    const Vec2 hub(node.hub.x, node.hub.z);
    for (const Vec3& arm : node.arms)
        rows.push_back({{hub, hub + Vec2(arm.x, arm.z) * kTownRadius}, 12.f, true});
    // Ends 10 m short of the gate line, where BuildYard puts the gate sign.
    rows.push_back({{hub, hub + Vec2(node.along.x, node.along.z) * (kYardGate - 10.f)},
                    kRoadHalfWidth + kPavementWidth + 2.f,
                    true});
    for (const CityStreet& street : StreetsOf(node).streets) {
        // The 3.5 m beyond the pavement is 2 m more than the 1.5 m ClearOfStreets asks for there,
        // so a row's own street does not refuse its houses on that account.
        Row row{street.points, kStreetHalfWidth + kPavementWidth + 3.5f, false};
        // A closed street gets its first point again at the end, so the stretch that closes it has
        // houses too.
        if (street.closed) row.line.push_back(row.line.front());
        rows.push_back(std::move(row));
    }
    for (const Row& rowLine : rows) {
        // dist[i] is the length of the line from its start to point i.
        std::vector<float> dist{0};
        for (std::size_t i = 1; i < rowLine.line.size(); ++i)
            dist.push_back(dist.back() + glm::length(rowLine.line[i] - rowLine.line[i - 1]));
        // The point s metres along the line and the unit direction there. With points at 0, 8 and
        // 16 m, s = 10 picks the second segment and f = (10 - 8) / 8 = 0.25. The floor of 1e-3
        // keeps a segment of no length from dividing by zero.
        const auto at = [&](float s) {
            std::size_t i = 1;
            while (i + 1 < rowLine.line.size() && dist[i] < s) ++i;
            const Vec2 a = rowLine.line[i - 1], b = rowLine.line[i];
            const float f = (s - dist[i - 1]) / std::max(dist[i] - dist[i - 1], 1e-3f);
            const Vec2 d = glm::normalize(b - a);
            return std::pair{glm::mix(a, b, platform::Clamp01(f)), d};
        };
        const float length = dist.back();
        for (float side : {-1.f, 1.f})
            for (int row = 0; row < (rowLine.backRow ? 2 : 1); ++row) {
                // The back row only near the middle of town.
                const float end = row == 0 ? length : std::min(length, kTownRadius * 0.7f);
                // Starts clear of the plaza, at 36 m for the front row and 45 m for the back one.
                // The step depends on the house chosen, so it is added at the end of the body.
                for (float r = 36.f + 9.f * static_cast<float>(row); r < end;) {
                    const auto [origin, dir] = at(r);
                    const int kind = BuildingKindAt(glm::length(origin - hub), random);
                    const Vec3 size = shapes[static_cast<std::size_t>(kind)].size;
                    // Measured from the centre line to the middle of the house, hence the half
                    // depth. A house 10 m deep in a row with setback 12 has its middle 17 to 20 m
                    // out in front, or 43 to 51 m in the back row.
                    const float setback =
                        rowLine.setback + size.z * 0.5f +
                        (row == 1 ? 26.f + random.Range(0.f, 8.f) : random.Range(0.f, 3.f));
                    const Vec2 right(dir.y, -dir.x);
                    // Moved on by half the width, so that the house fills the line from r to r +
                    // size.x.
                    const Vec2 c = origin + dir * (size.x * 0.5f) + right * (side * setback);
                    // About one front spot in five and half of the back ones stay empty. On either
                    // side `-right * side` points back at the street.
                    if (random.Value() < (row == 0 ? 0.8f : 0.5f)) place(kind, c, -right * side);
                    // Moves on whether or not a house was built, so the loop ends even where every
                    // plan is refused. The 4 to 10 m added also keep neighbours on a straight line
                    // over the 3 m PlanIsClear wants.
                    r += size.x + random.Range(4.f, 10.f);
                }
            }
    }
    // Parks and gardens among them.
    std::vector<Vec2> trees;
    // The limit on tries ends the search when the town has little free ground.
    for (int attempt = 0; attempt < 500 && static_cast<int>(trees.size()) < kTownTrees; ++attempt) {
        // Even in distance, not in area, so trees stand closer together near the middle, from 40
        // to 380 m out.
        const float r = 40.f + 340.f * random.Value();
        const float a = random.Range(0.f, platform::kTwoPi);
        const Vec2 p(node.hub.x + r * std::cos(a), node.hub.z + r * std::sin(a));
        if (!ClearOfStreets(node, p, 8.f)) continue;
        // A tree takes a square of 3 m, kept more than 1 m off the houses. Trees are not tested
        // against each other.
        const Footprint spot{p, Vec2(1.5f), Vec2(0, 1)};
        if (std::any_of(placed.begin(), placed.end(),
                        [&](const Footprint& f) { return f.Overlaps(spot, 1.f); }))
            continue;
        if (Terrain().Surface(p.x, p.y) < 1.2f) continue;
        trees.push_back(p);
    }
    GameObject& treeGroup = AddGroup(world, piece, "Trees", layer::Tree);
    PlantTrees(world, palette, treeGroup, trees, 77u + static_cast<std::uint32_t>(node.node));
}

// Each surface is made once as a drawn mesh with its collision shape, and the shape is moved into
// the collider. StreamMeshes also gets a function that makes the drawn meshes again; it must
// return them in the order of the objects listed beside it.
void BuildStreets(World& world, const WorldPalette& palette, const NodeLayout& node,
                  GameObject& piece, bool city) {
    SolidMesh streets = NodeStreets(node, city);
    GameObject& group =
        AddFlat(world, piece, "Streets", streets.mesh, palette.asphalt, layer::Road);
    AddMeshCollider(group, std::move(streets.collision.vertices),
                    std::move(streets.collision.indices));
    GameObject& markings =
        AddFlat(world, group, "Markings", NodeMarkings(node, city), palette.paint, layer::Road);
    // Captures the address of the node, not a copy: the layout must stay in place as long as this
    // function may be called.
    StreamMeshes(piece, {&group, &markings}, [at = &node, city] {
        return std::vector{NodeStreets(*at, city).mesh, NodeMarkings(*at, city)};
    });
    // A junction has only the node's own roads and markings.
    if (!city) return;
    // A reference into the cache of StreetsOf, which holds each city's streets by pointer for the
    // whole run, so the functions below may keep its address.
    const CityStreets& own = StreetsOf(node);
    SolidMesh surface = CityStreetSurface(node, own);
    GameObject& cityStreets =
        AddFlat(world, piece, "CityStreets", surface.mesh, palette.asphalt, layer::Road);
    AddMeshCollider(cityStreets, std::move(surface.collision.vertices),
                    std::move(surface.collision.indices));
    GameObject& cityMarkings = AddFlat(world, cityStreets, "Markings",
                                       CityStreetMarkings(node, own), palette.paint, layer::Road);
    // Kerbs are driven over, not crashed into: the pavements lie on the road's layer.
    SolidMesh walks = Pavements(node, own);
    GameObject& pavements =
        AddFlat(world, piece, "Pavements", walks.mesh, palette.asphalt, layer::Road);
    AddMeshCollider(pavements, std::move(walks.collision.vertices),
                    std::move(walks.collision.indices));
    // The streets were worked out here, on the main thread: the worker only reads them.
    StreamMeshes(piece, {&cityStreets, &cityMarkings, &pavements}, [at = &node, streets = &own] {
        return std::vector{CityStreetSurface(*at, *streets).mesh, CityStreetMarkings(*at, *streets),
                           Pavements(*at, *streets).mesh};
    });
    GameObject& signs =
        AddDrawn(world, piece, "StreetSigns", StreetSigns(own), {palette.props}, layer::Props);
    // The letters' shadow is the board's: the shadow map need not draw them.
    GameObject& lettering = AddDrawn(world, signs, "Lettering", StreetSignLettering(own),
                                     {palette.props}, layer::Props);
    lettering.GetComponent<platform::MeshRenderer>()->castShadows = false;
    StreamMeshes(piece, {&signs, &lettering}, [streets = &own] {
        return std::vector{StreetSigns(*streets), StreetSignLettering(*streets)};
    });
}

/// An object at a yard spot, turned by `yaw` degrees from the yard street's direction.
GameObject& AtYard(World& world, GameObject& parent, std::string name, const NodeLayout& node,
                   Vec2 spot, float yaw, float lift = kYardLift) {
    GameObject& o = world.Create(std::move(name), &parent.transform());
    // Set from the yard frame whatever the parent, so a child's spot is given in the same frame as
    // its parent's, not relative to it.
    o.transform().SetPositionAndRotation(node.At(spot.x, spot.y, lift),
                                         YardRotation(node) * platform::Euler(0, yaw, 0));
    return o;
}

// Objects placed with AtYard take yard coordinates; parts given a local position, such as the job
// board and the canopy, are measured from their parent. Triggers and solid boxes are sized by hand
// to go with the meshes, so a changed mesh needs its boxes changed as well.
void BuildYard(World& world, const WorldPalette& palette, const NodeLayout& node,
               GameObject& piece) {
    // These meshes are made for the first city and shared by every later one.
    static const auto workshop = WorkshopMesh();
    static const auto station = FillingStationMesh();
    static const auto warehouse = WarehouseMesh();
    static const auto pad = JobPadMesh(10.f);
    static const auto lamp = LampMesh();
    const std::string city(node.Def().name);

    // The repair shop: its volume before the doors, the job station beside it.
    GameObject& repair = AtYard(world, piece, city + "Repair", node, kRepairVolume, 0);
    repair.SetLayer(layer::Trigger);
    AddTriggerBox(repair, Vec3(0, 3, 0), Vec3(14, 6, 22));
    // Lift 0 puts the building lower than the volume it belongs to, which has the yard's usual
    // lift.
    GameObject& shop = AtYard(world, repair, "Building", node, kWorkshop, 90, 0);
    shop.SetLayer(layer::Buildings);
    shop.AddComponent<platform::MeshFilter>(workshop);
    auto& shopRenderer = shop.AddComponent<platform::MeshRenderer>();
    shopRenderer.SetSharedMaterials({palette.buildings, palette.props});
    shopRenderer.isStatic = true;
    // Reaches from 0.5 m below the building's origin to 8.5 m above it.
    AddSolidBox(shop, Vec3(0, 4.f, 0), Vec3(28, 9, 16));
    GameObject& jobs = AtYard(world, repair, "Jobs", node, kJobStation, 0);
    jobs.SetLayer(layer::Trigger);
    AddTriggerBox(jobs, Vec3(0, 2.5f, 0), Vec3(10, 5, 10));
    AddFlat(world, jobs, "Pad", pad, palette.glow, layer::Props);
    GameObject& board = AddDrawn(world, jobs, "Board", SignMesh("JOBS", SignStyle::Board),
                                 {palette.props}, layer::Props);
    // The pad's trigger ends 5 m from its middle, so the board stands 1.5 m outside it.
    board.transform().SetLocalPosition(Vec3(6.5f, 0, 0));
    board.transform().SetLocalRotation(platform::kIdentity);

    // The filling station, pumps along the yard.
    GameObject& gas = AtYard(world, piece, city + "Gas", node, kFillingStation, 0);
    gas.SetLayer(layer::Trigger);
    AddTriggerBox(gas, Vec3(0, 3, 0), Vec3(13, 6, 20));
    GameObject& canopy = AddDrawn(world, gas, "Building", station,
                                  {palette.buildings, palette.props}, layer::Buildings);
    canopy.transform().SetLocalPosition(Vec3(0));
    // Spans x from -17 to -10, well outside the trigger, which ends at -6.5.
    AddSolidBox(canopy, Vec3(-13.5f, 2.f, 0), Vec3(7, 4.5f, 12));
    // The two pump rows leave a lane 6.4 m wide between them (from -3.2 to 3.2), and both lie
    // within the trigger.
    for (float x : {-4.f, 4.f}) AddSolidBox(canopy, Vec3(x, 0.8f, 0), Vec3(1.6f, 1.6f, 14));

    GameObject& depot =
        AddDrawn(world, piece, "Warehouse", warehouse, {palette.buildings}, layer::Buildings);
    depot.transform().SetPositionAndRotation(node.At(kWarehouse.x, kWarehouse.y),
                                             YardRotation(node));
    AddSolidBox(depot, Vec3(0, 5.f, 0), Vec3(70, 11, 20));

    GameObject& signs = AddGroup(world, piece, "Signs", layer::Props);
    GameObject& gate =
        AddDrawn(world, signs, "Gate", SignMesh(UpperName(node.Def().name), SignStyle::Gate),
                 {palette.props}, layer::Props);
    gate.transform().SetPositionAndRotation(node.At(kYardGate - 10.f, 0), YardRotation(node));
    // Solid where it stands, the posts beside the road and the board high over it: the truck
    // drives under it and the camera keeps out of it.
    if (const auto* mesh = gate.GetComponent<platform::MeshFilter>()->sharedMesh.get();
        mesh && !mesh->positions.empty()) {
        // Starting from a real vertex needs a mesh that is not empty, which the condition above
        // ensures. The width of the sign follows from its text, so the boxes are taken from the
        // mesh's bounds.
        Vec3 lo = mesh->positions.front(), hi = lo;
        for (const Vec3& p : mesh->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        constexpr float kPost = 0.5f, kBoardBottom = 5.6f;
        // Each post lies just inside the mesh's edge: with edges at -8 and 8 the posts are centred
        // at -7.75 and 7.75.
        for (float x : {lo.x + kPost * 0.5f, hi.x - kPost * 0.5f})
            AddSolidBox(gate, Vec3(x, hi.y * 0.5f, 0.15f), Vec3(kPost, hi.y, kPost));
        // Fills only the height from 5.6 m to the top: a sign 7.6 m high gets a box 2 m high
        // centred at 6.6 m. The road under it stays open.
        AddSolidBox(gate, Vec3(0, (kBoardBottom + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f),
                    Vec3(hi.x - lo.x, hi.y - kBoardBottom, hi.z - lo.z));
    }

    GameObject& lamps = AddGroup(world, piece, "Lamps", layer::Props);
    lamps.AddComponent<NightLights>();
    const auto addLamp = [&](float u, float v) {
        GameObject& l =
            AddDrawn(world, lamps, "Lamp", lamp, {palette.props, palette.glow}, layer::Props);
        // Turned towards the centre line from either side. The light sits 1.5 m ahead of the lamp,
        // so it hangs over the roadway: a lamp at v = 7 lights from v = 5.5.
        l.transform().SetPositionAndRotation(
            node.At(u, v, 0), platform::LookRotation(node.across * (v > 0 ? -1.f : 1.f)));
        // The pool of light under the lamp's head.
        GameObject& glow = world.Create("Light", &l.transform());
        glow.transform().SetLocalPosition(Vec3(0, 7.4f, 1.5f));
        auto& light = glow.AddComponent<platform::Light>();
        light.type = platform::LightType::Point;
        light.color = platform::Color(1.f, 0.82f, 0.55f);
        light.intensity = 1.6f;
        light.range = 16;
    };
    for (float u : {30.f, 65.f, 100.f})
        for (float v : {-7.f, 7.f}) addLamp(u, v);
    // The yard's lamps stand 1.5 m outside its edges, three on one side and two on the other.
    for (float u : {135.f, 175.f, 215.f}) addLamp(u, -kYardHalfWidth - 1.5f);
    for (float u : {190.f, 225.f}) addLamp(u, kYardHalfWidth + 1.5f);
}

// These objects go under the shared parents in `areas`, not under the city's piece, and carry the
// plain city name there. The three parents must exist before the call.
void BuildAreas(World& world, const NodeLayout& node, const CityAreas& areas) {
    const std::string city(node.Def().name);
    GameObject& volume = AtYard(world, *areas.cities, city, node, Vec2(60, 0), 0, 0);
    volume.SetLayer(layer::Trigger);
    // Centred 60 m along the yard street, so it covers from 260 m behind the hub to 380 m ahead,
    // 300 m to each side, and from 80 m below to 160 m above.
    AddTriggerBox(volume, Vec3(0, 40, 0), Vec3(600, 240, 640));

    GameObject& deliver = AtYard(world, *areas.deliverAreas, city, node, kDeliverArea, 0);
    deliver.SetLayer(layer::Trigger);
    AddTriggerBox(deliver, Vec3(0, 4, 0), Vec3(24, 8, 56));
    // The spot's heading points into the bay: a trailer reversed in faces against it.
    AtYard(world, deliver, "ParkPoint", node, kParkPoint, 0);

    // Stands on the yard's centre line level with the truck's spot; the two spawn points beneath
    // it have their own yard positions.
    GameObject& depot = AtYard(world, *areas.spawnPoints, city, node, Vec2(kTruckSpawn.x, 0), 0);
    // A trailer's root lies at kingpin height, so a parked one stands on its legs, not sunk in
    // the yard with the truck's back blocked by its nose.
    AtYard(world, depot, "TrailerSpawn", node, kTrailerSpawn, 180,
           kYardLift + kTrailerOriginHeight);
    // Both spawn points are turned by 180 degrees, so truck and trailer face back towards the
    // gate.
    AtYard(world, depot, "TruckSpawn", node, kTruckSpawn, 180);
}

}  // namespace

// BuildStreets works out the city's streets through StreetsOf, and BuildTown then reads the same
// cached ones, so houses and pavements agree.
void BuildCityPiece(World& world, const WorldPalette& palette, const NodeLayout& node,
                    GameObject& piece, const CityAreas& areas) {
    GameObject& ground = AddGroup(world, piece, "Ground", layer::Ground);
    BuildGroundTiles(world, palette, Terrain().PieceOfNode(node.node), ground);
    BuildStreets(world, palette, node, piece, true);
    BuildYard(world, palette, node, piece);
    BuildTown(world, palette, node, piece);
    BuildAreas(world, node, areas);
}

// The plain counterpart of a city: ground, the node's roads and up to 30 trees, with no yard,
// houses or areas.
void BuildJunctionPiece(World& world, const WorldPalette& palette, const NodeLayout& node,
                        GameObject& piece) {
    GameObject& ground = AddGroup(world, piece, "Ground", layer::Ground);
    BuildGroundTiles(world, palette, Terrain().PieceOfNode(node.node), ground);
    BuildStreets(world, palette, node, piece, false);
    platform::Random random(500u + static_cast<std::uint32_t>(node.node));
    std::vector<Vec2> trees;
    for (int attempt = 0; attempt < 200 && trees.size() < 30; ++attempt) {
        const float r = 40.f + 300.f * random.Value(), a = random.Range(0.f, platform::kTwoPi);
        const Vec2 p(node.hub.x + r * std::cos(a), node.hub.z + r * std::sin(a));
        // Distance to the roads is the only test here, and 18 m is more than a town's trees keep.
        // A refused spot costs one of the 200 tries.
        if (Terrain().NearestRoad(p.x, p.y).distance > 18.f) trees.push_back(p);
    }
    GameObject& treeGroup = AddGroup(world, piece, "Trees", layer::Tree);
    PlantTrees(world, palette, treeGroup, trees, 91u);
}

}  // namespace fw
