/*
 * Plans and builds everything that stands beside one motorway. The constructor turns the road's
 * geometry and the terrain into plain lists (lamps, signs, lots, barrier runs and the lay-by's two
 * ends), placed mostly by metres along the road and a side of -1 or +1. Build later reads those
 * lists and creates the objects, and adds copses that it scatters itself. Clear and Mow use the
 * same plan to keep plants off the lots and the lay-by. A road with no room for a lay-by keeps
 * both its ends at 0, and the code that deals with the lay-by checks for that first.
 */
#include "content/world/roadside.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/world/terrain.h"
#include "content/world/world_layout.h"
#include "content/world/world_physics.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/core/layers.h"

namespace fw {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::World;
namespace layer = platform::layer;

namespace {

/// Nothing of the roadside stands this close to either end: the towns and the junction keep
/// their own streets and signs.
constexpr float kTownClear = kPlateauRadius + 30.f;
/// Lamp posts light the last stretch before a town, one every kLampSpacing on alternate sides.
constexpr float kLampsFrom = kPlateauRadius + 50.f;
// With kPlateauRadius at 330 the lamps run from 380 m to 620 m from each end, seven of them at 40
// m spacing. Other limits in the planning build on kLampsTo, so moving it also shifts the
// barriers, the lay-by and the lots.
constexpr float kLampsTo = kPlateauRadius + 290.f;
constexpr float kLampSpacing = 40.f;
constexpr float kLampOffset = 7.8f;
constexpr float kSignAt = kPlateauRadius + 230.f;
constexpr float kSignOffset = 8.4f;
/// The lay-by: full width over twice kLayByHalf, tapering over kLayByTaper at each end.
constexpr float kLayByHalf = 40.f;
constexpr float kLayByTaper = 30.f;
/// Barrier planning: a station every kBarrierStep; gaps up to kBarrierBridge are closed, runs
/// shorter than kBarrierShortest left out.
constexpr float kBarrierStep = 4.f;
// 48 m is 12 stations of kBarrierStep; PlanBarriers converts it to stations, so keep it a multiple
// of the step.
constexpr float kBarrierBridge = 48.f;
constexpr float kBarrierShortest = 40.f;
/// A bend sharper than this over ±kBendReach metres has a barrier on its outer side.
constexpr float kBendDegrees = 9.f;
// The tangents are compared 80 m apart, so 9 degrees corresponds to a bend radius of roughly 510
// m; wider bends get no barrier on this account.
constexpr float kBendReach = 40.f;
/// A road this far above the land beside it stands on an embankment.
constexpr float kEmbankment = 2.5f;
constexpr float kPortalApproach = 90.f;
/// The barriers' meshes are cut as long as the road's sections, for the same culling.
constexpr float kBarrierPiece = 256.f;
/// Farms and villages: how far from the road, from the towns and from any road at their rims.
constexpr float kLotNearest = 120.f, kLotFarthest = 185.f;
constexpr float kLotTownClear = 720.f;
constexpr float kLotRoadClear = 62.f;
constexpr float kLotSpacing = 480.f;
constexpr int kLotsPerRoad = 5;
/// Trees and shrubs stand at least this far from any centre line: beyond barriers and lamps.
constexpr float kPlantRoadClear = 11.f;
constexpr float kCopseSpacing = 28.f;

// Drops the height. The result's y holds the world's z, as in every Vec2 position here.
Vec2 Flat(const Vec3& v) {
    return {v.x, v.z};
}

/// Yaw in degrees that turns +z towards `direction` (x, z).
float YawOf(const Vec2& direction) {
    // The arguments are x then z, the reverse of the usual atan2(y, x), because yaw is counted
    // from +z: (0, 1) gives 0 and (1, 0) gives 90 degrees.
    return glm::degrees(std::atan2(direction.x, direction.y));
}

// Values are BuildingMesh kinds, so each must be below kBuildingKinds: HouseShape indexes with
// them unchecked.
const std::array<int, 7> kVillageHouses = {0, 1, 2, 8, 9, 11, 3};
const std::array<int, 3> kFarmHouses = {0, 8, 11};

// Makes the meshes of all kinds on the first call and keeps them for the whole run, so the
// returned reference stays valid and houses of one kind share a mesh.
const BuildingShape& HouseShape(int kind) {
    static const std::vector<BuildingShape> shapes = [] {
        std::vector<BuildingShape> all;
        for (int k = 0; k < kBuildingKinds; ++k) all.push_back(BuildingMesh(k));
        return all;
    }();
    return shapes[static_cast<std::size_t>(kind)];
}
const BuildingShape& Barn() {
    static const BuildingShape shape = BarnMesh();
    return shape;
}
const BuildingShape& Silo() {
    static const BuildingShape shape = SiloMesh();
    return shape;
}

// Planning and building both take a building's size from here, so the footprint tested in PlanLots
// is the one Build sets down. houseKind counts only for a House.
const BuildingShape& ShapeOf(const Roadside::Building& b) {
    switch (b.kind) {
        case Roadside::Building::Kind::Barn:
            return Barn();
        case Roadside::Building::Kind::Silo:
            return Silo();
        case Roadside::Building::Kind::House:
            break;
    }
    return HouseShape(b.houseKind);
}

/// The corners of a footprint of `size` at `place` turned by `yaw`.
std::array<Vec2, 4> Corners(const Vec2& place, const Vec3& size, float yaw) {
    // z and x are the footprint's own axes after turning: yaw 0 gives z = (0, 1) and x = (1, 0),
    // yaw 90 gives z = (1, 0) and x = (0, -1). The corners come out in rows, not in order around
    // the rim, so they can't be used as an outline.
    const float a = glm::radians(yaw);
    const Vec2 z(std::sin(a), std::cos(a)), x(z.y, -z.x);
    std::array<Vec2, 4> out;
    int i = 0;
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f})
            out[static_cast<std::size_t>(i++)] = place + x * (sx * size.x) + z * (sz * size.z);
    return out;
}

/// The ground under a footprint: lowest and highest corner, and whether it stands clear of the
/// roads, the sea and the tunnels' hills.
struct Footing {
    // The bounds start inverted so that the first sampled point replaces both.
    float low = 1e9f, high = -1e9f;
    bool clear = true;
};
// Samples the four corners and the middle. One bad point is enough to clear the flag, but low and
// high still cover all five, which Build relies on for the height.
Footing FootingOf(const std::array<Vec2, 4>& corners, const Vec2& middle) {
    const WorldTerrain& terrain = Terrain();
    Footing f;
    std::array<Vec2, 5> points;
    std::copy(corners.begin(), corners.end(), points.begin());
    points[4] = middle;
    for (const Vec2& p : points) {
        const float h = terrain.Surface(p.x, p.y);
        f.low = std::min(f.low, h);
        f.high = std::max(f.high, h);
        float lid = 0;
        // Only the yes or no of LidHeight matters here; the height it writes to lid is ignored.
        if (LidHeight(terrain, p.x, p.y, lid)) f.clear = false;
        if (terrain.NearestRoad(p.x, p.y).distance < kLotRoadClear) f.clear = false;
        // Keeps buildings off the shore and off high ground: the surface must lie between 2 and
        // 150 m at every sampled point.
        if (h < 2.f || h > 150.f) f.clear = false;
    }
    return f;
}

/// A tree or shrub standing on the ground at `spot`; trees are solid, a shrub gives way.
void AddPlantAt(World& world, const WorldPalette& palette, GameObject& parent, PlantKind kind,
                int shade, const Vec2& spot, float scale, float yaw) {
    // Two shades per kind, stored side by side, so the mesh of a plant is at kind * 2 + shade and
    // shade must be 0 or 1. The loops that fill the list must keep this order.
    static const std::vector<std::shared_ptr<platform::Mesh>> meshes = [] {
        std::vector<std::shared_ptr<platform::Mesh>> all;
        for (int k = 0; k < kPlantKinds; ++k)
            for (int s = 0; s < 2; ++s) all.push_back(PlantMesh(static_cast<PlantKind>(k), s));
        return all;
    }();
    const auto& mesh = meshes[static_cast<std::size_t>(static_cast<int>(kind) * 2 + shade)];
    GameObject& plant = AddDrawn(world, parent, kind == PlantKind::Shrub ? "Shrub" : "Tree", mesh,
                                 {palette.vegetation}, layer::Tree, false);
    // Sunk 0.1 m into the ground so that the foot doesn't hover on a slope.
    plant.transform().SetPositionAndRotation(
        Vec3(spot.x, Terrain().Surface(spot.x, spot.y) - 0.1f, spot.y), platform::Euler(0, yaw, 0));
    plant.transform().SetLocalScale(Vec3(scale));
    if (kind != PlantKind::Shrub) AddSolidBox(plant, Vec3(0, 1.2f, 0), Vec3(0.5f, 2.4f, 0.5f));
}

// Straight-line distance to the hub of every node in the network, not just the two this road
// joins.
bool NearATown(const Vec2& p, float distance) {
    for (const NodeLayout& node : Network().nodes)
        if (glm::length(p - Flat(node.hub)) < distance) return true;
    return false;
}

}  // namespace

// Keeps a reference to the geometry, so the road must outlive this object. PlanBarriers has to run
// after PlanSigns and PlanLayBy, because it puts rails beside the signs and leaves the lay-by
// open.
Roadside::Roadside(const RoadGeometry& road) : road_(road) {
    PlanLamps();
    PlanSigns();
    PlanLayBy();
    PlanLots();
    PlanBarriers();
}

// Roads under 1440 m get no lamps, which leaves at least 200 m unlit between the two lit
// stretches.
void Roadside::PlanLamps() {
    if (road_.length < 2 * kLampsTo + 200.f) return;
    int k = 0;
    for (float d = kLampsFrom; d <= kLampsTo; d += kLampSpacing, ++k) {
        const float side = k % 2 == 0 ? 1.f : -1.f;
        // Each step places one lamp at either end. The side is flipped at the far end because it
        // refers to the road's direction: the first lamp is then on the right for traffic leaving
        // either end.
        for (float s : {d, road_.length - d})
            if (!road_.InTunnel(s, 20.f)) lamps_.emplace_back(s, s == d ? side : -side);
    }
}

// Plans up to one sign per end, for traffic leaving it. A road under 1420 m gets none, so the two
// signs are at least 300 m apart before any shift for a tunnel.
void Roadside::PlanSigns() {
    if (road_.length < 2 * kSignAt + 300.f) return;
    const RoadDef& def = road_.Def();
    for (int end = 0; end < 2; ++end) {
        const bool forward = end == 0;
        const int here = forward ? def.from : def.to;
        // Distance from the end being left. It grows in 50 m steps until the sign is clear of
        // tunnels by 60 m, and the kilometres shown are reckoned from the final spot.
        float fromHere = kSignAt;
        while (road_.InTunnel(forward ? fromHere : road_.length - fromHere, 60.f)) fromHere += 50.f;
        DistanceSign sign;
        sign.forward = forward;
        sign.s = forward ? fromHere : road_.length - fromHere;
        sign.side = forward ? 1.f : -1.f;
        // The real kilometres already driven, on the road's own scale.
        const float driven = static_cast<float>(def.realKm) * fromHere / road_.length;
        for (int city = 0; city < kCityCount; ++city) {
            if (city == here) continue;
            // A city is listed only if the route to it starts on this very road in this direction;
            // otherwise the sign would name places reached by another way out.
            const std::vector<RouteLeg> legs = RouteLegs(here, city);
            if (legs.empty() || legs.front().road != road_.def || legs.front().forward != forward)
                continue;
            float total = 0;
            // Nodes below kCityCount are cities and have a RealKm entry with each other. From any
            // other node the distance is the sum of the route's legs.
            if (here < kCityCount) {
                total = static_cast<float>(RealKm(here, city));
            } else {
                for (const RouteLeg& leg : legs)
                    total +=
                        static_cast<float>(WorldRoads()[static_cast<std::size_t>(leg.road)].realKm);
            }
            // Example: on a 5600 m road standing for 100 km, a sign at 560 m has 10 km behind it,
            // so a city 100 km from the node reads 90. The floor of 1 prevents a sign with 0 or
            // less.
            sign.lines.push_back({UpperName(CityNames()[static_cast<std::size_t>(city)]),
                                  std::max(1, platform::RoundToInt(total - driven))});
        }
        std::sort(sign.lines.begin(), sign.lines.end(),
                  [](const SignLine& a, const SignLine& b) { return a.km < b.km; });
        // Cut after sorting, so the three nearest cities are kept.
        if (sign.lines.size() > 3) sign.lines.resize(3);
        if (!sign.lines.empty()) signs_.push_back(std::move(sign));
    }
}

void Roadside::PlanLayBy() {
    // Near the middle, on a straight stretch well away from the tunnels.
    const float middle = road_.length * 0.5f;
    // Tests a lay-by centred at s, tapers included, so 70 m to either side. It must stay 680 m
    // from both road ends and 150 m from any portal, and the road's direction at its two ends may
    // differ by less than 6 degrees.
    const auto fits = [&](float s) {
        if (s - kLayByHalf - kLayByTaper < kLampsTo + 60.f ||
            s + kLayByHalf + kLayByTaper > road_.length - kLampsTo - 60.f)
            return false;
        if (road_.InTunnel(s, kLayByHalf + kLayByTaper + 150.f)) return false;
        const Vec3 a = road_.At(s - kLayByHalf - kLayByTaper).tangent,
                   b = road_.At(s + kLayByHalf + kLayByTaper).tangent;
        return glm::dot(a, b) > std::cos(glm::radians(6.f));
    };
    // Searches outwards from the middle in 40 m steps, trying both sides, so the first fit is the
    // one closest to the middle. If nothing fits within 35 % of the length, both ends stay 0 and
    // the road has no lay-by.
    for (float shift = 0; shift < road_.length * 0.35f; shift += 40.f)
        for (float s : {middle + shift, middle - shift})
            if (fits(s)) {
                layBy0_ = s - kLayByHalf;
                layBy1_ = s + kLayByHalf;
                return;
            }
}

// Tries a farm or a village every 480 m, starting 820 m from the ends, and drops any candidate
// that doesn't fit rather than moving it.
void Roadside::PlanLots() {
    const WorldTerrain& terrain = Terrain();
    platform::Random random(road_.Def().seed * 104729u + 11u);
    for (float s = kLampsTo + 200.f; s < road_.length - kLampsTo - 200.f; s += kLotSpacing) {
        if (static_cast<int>(lots_.size()) >= kLotsPerRoad) break;
        const float side = random.Value() < 0.5f ? -1.f : 1.f;
        const float lateral = random.Range(kLotNearest, kLotFarthest);
        const bool farm = random.Value() < 0.6f;
        // All four draws are made before any test can reject the candidate, and the details use a
        // generator of their own from this seed. The result of one candidate therefore never
        // shifts the draws of the next.
        const std::uint32_t seed = random.NextU32();
        const RoadSample p = road_.At(s);
        const Vec2 away = Flat(RightOf(p.tangent)) * side, along = Flat(p.tangent);
        const Vec2 centre = Flat(p.point) + away * lateral;
        Lot lot;
        lot.centre = centre;
        lot.radius = farm ? 50.f : 55.f;
        lot.farm = farm;
        // Being 820 m along the road from its ends isn't enough: a winding road, or another town,
        // can be nearer in a straight line.
        if (NearATown(centre, kLotTownClear)) continue;
        const RoadNear near = terrain.NearestRoad(centre.x, centre.y);
        // The 15 m allow for a slight bend of the road itself. With a lateral of 150 m, a nearest
        // road at 140 m passes and one at 134 m rejects the lot.
        if (near.distance < lateral - 15.f) continue;  // another road runs nearer
        bool overlaps = false;
        for (const Lot& other : lots_)
            if (glm::length(other.centre - centre) < other.radius + lot.radius + 40.f)
                overlaps = true;
        if (overlaps) continue;

        platform::Random local(seed);
        const float facing = YawOf(away);  // fronts (-z) towards the road
        // Adds the building to the lot only if its footing is clear, its ground differs by at most
        // 2.5 m and it keeps away from those already placed. On failure the lot is unchanged, so
        // callers may try again or give up.
        const auto tryPlace = [&](Building b) {
            const BuildingShape& shape = ShapeOf(b);
            const Footing f = FootingOf(Corners(b.place, shape.size, b.yaw), b.place);
            if (!f.clear || f.high - f.low > 2.5f) return false;
            for (const Building& other : lot.buildings) {
                const Vec3 o = ShapeOf(other).size;
                // Half the sum of both footprint diagonals, so the test holds whatever the yaws.
                // Two 6 by 8 m footprints have 10 m diagonals: reach is 10, and their middles must
                // be 13 m apart.
                const float reach = 0.5f * (glm::length(Vec2(o.x, o.z)) +
                                            glm::length(Vec2(shape.size.x, shape.size.z)));
                if (glm::length(other.place - b.place) < reach + 3.f) return false;
            }
            lot.buildings.push_back(b);
            return true;
        };
        // The lot's own frame: u runs along the road, v away from it, so a negative v is nearer
        // the road.
        const auto at = [&](float u, float v) { return centre + along * u + away * v; };
        if (farm) {
            Building house{Building::Kind::House,
                           kFarmHouses[static_cast<std::size_t>(local.Range(0, 2))], at(-18, -6),
                           facing + local.Range(-8.f, 8.f)};
            Building barn{Building::Kind::Barn, 0, at(8, 4), facing + 90.f};
            Building silo{Building::Kind::Silo, 0, at(24, -8), 0};
            // A farm needs both house and barn, and is dropped whole without them; the silo is
            // optional.
            if (!tryPlace(house) || !tryPlace(barn)) continue;
            tryPlace(silo);
            // Four rows of four at 7 m spacing, each tree shifted by up to 1 m, behind the house
            // as seen from the road.
            for (float u = -30.f; u <= -6.f; u += 7.f)
                for (float v = 14.f; v <= 36.f; v += 7.f) {
                    const Vec2 t = at(u + local.Range(-1.f, 1.f), v + local.Range(-1.f, 1.f));
                    if (terrain.NearestRoad(t.x, t.y).distance > kLotRoadClear)
                        lot.orchard.push_back(t);
                }
        } else {
            const int houses = local.Range(4, 7);
            // Random spots often collide, so the number of tries is capped at 40 and a village may
            // end with fewer houses than drawn. Below three it is given up.
            for (int tries = 0; tries < 40 && static_cast<int>(lot.buildings.size()) < houses;
                 ++tries) {
                // Stays 14 m inside the rim, as this is the house's middle and its walls reach
                // further out.
                const float r = local.Range(4.f, lot.radius - 14.f);
                const float a = glm::radians(local.Range(0.f, 360.f));
                Building house{Building::Kind::House,
                               kVillageHouses[static_cast<std::size_t>(
                                   local.Range(0, static_cast<int>(kVillageHouses.size()) - 1))],
                               centre + Vec2(std::cos(a), std::sin(a)) * r,
                               facing + local.Range(-25.f, 25.f)};
                tryPlace(house);
            }
            if (lot.buildings.size() < 3) continue;
        }
        lots_.push_back(std::move(lot));
    }
}

// Works on one side at a time in three passes over stations 4 m apart: mark where a barrier is
// wanted, close short gaps, then turn what is left into runs.
void Roadside::PlanBarriers() {
    const int count = static_cast<int>(road_.length / kBarrierStep) + 1;
    const WorldTerrain& terrain = Terrain();
    for (float side : {-1.f, 1.f}) {
        // Two flags per station, because an unwanted station may be filled in later while a
        // blocked one must stay open. A blocked station is never marked wanted.
        std::vector<char> want(static_cast<std::size_t>(count), 0),
            blocked(static_cast<std::size_t>(count), 0);
        for (int k = 0; k < count; ++k) {
            const float s = static_cast<float>(k) * kBarrierStep;
            const std::size_t i = static_cast<std::size_t>(k);
            if (s < kTownClear || s > road_.length - kTownClear || road_.InTunnel(s, 1.5f)) {
                blocked[i] = 1;
                continue;
            }
            // The lay-by is on the right only, so the left side keeps its barrier there. The
            // opening covers the tapers and 6 m beyond, so that vehicles can drive in and out.
            if (side > 0 && layBy1_ > layBy0_ && s > layBy0_ - kLayByTaper - 6.f &&
                s < layBy1_ + kLayByTaper + 6.f) {
                blocked[i] = 1;
                continue;
            }
            const RoadSample p = road_.At(s);
            // From here on any single reason is enough; none of the checks below takes a barrier
            // away again.
            bool here = s < kLampsTo + 40.f || s > road_.length - kLampsTo - 40.f;
            for (const TunnelSpan& t : road_.tunnels)
                if (std::abs(s - t.s0) < kPortalApproach || std::abs(s - t.s1) < kPortalApproach)
                    here = true;
            const Vec3 t0 = road_.At(std::max(0.f, s - kBendReach)).tangent;
            const Vec3 t1 = road_.At(std::min(road_.length, s + kBendReach)).tangent;
            if (glm::dot(t0, t1) < std::cos(glm::radians(kBendDegrees))) {
                // The outer side of the bend: left of a right-hand bend.
                const float outer = glm::dot(t1, RightOf(t0)) > 0 ? -1.f : 1.f;
                if (outer == side) here = true;
            }
            // Compares the road's height with the land 70 m out on this side, so a road along a
            // slope can have a barrier on its downhill side only.
            const Vec3 beside = p.point + RightOf(p.tangent) * (side * 70.f);
            if (p.point.y - terrain.Unflattened(beside.x, beside.z) > kEmbankment) here = true;
            for (const DistanceSign& sign : signs_)
                if (sign.side == side && std::abs(s - sign.s) < 30.f) here = true;
            want[i] = here ? 1 : 0;
        }
        // Close short gaps that nothing blocks.
        const int bridge = static_cast<int>(kBarrierBridge / kBarrierStep);
        for (int k = 0; k < count;) {
            if (!want[static_cast<std::size_t>(k)]) {
                ++k;
                continue;
            }
            int next = k + 1;
            while (next < count && !want[static_cast<std::size_t>(next)]) ++next;
            // With 12 stations allowed, wanted stations 10 and 22 are joined by filling 11 to 21,
            // while 10 and 23 stay apart. One blocked station in between keeps the whole gap open.
            if (next < count && next - k <= bridge) {
                bool free = true;
                for (int j = k + 1; j < next; ++j) free &= !blocked[static_cast<std::size_t>(j)];
                if (free)
                    for (int j = k + 1; j < next; ++j) want[static_cast<std::size_t>(j)] = 1;
            }
            k = next;
        }
        for (int k = 0; k < count;) {
            if (!want[static_cast<std::size_t>(k)]) {
                ++k;
                continue;
            }
            int last = k;
            while (last + 1 < count && want[static_cast<std::size_t>(last + 1)]) ++last;
            const float s0 = static_cast<float>(k) * kBarrierStep,
                        s1 = std::min(road_.length, static_cast<float>(last) * kBarrierStep);
            // Stations 100 to 110 give 400 to 440 m and are kept; 100 to 109 give 36 m and are
            // left out.
            if (s1 - s0 >= kBarrierShortest) barriers_.push_back({s0, s1, side});
            k = last + 1;
        }
    }
}

// Tells whether a spot lies on the lay-by widened by margin. The tapers count at full width, so a
// little more than the paved patch is covered.
bool Roadside::OnLayBy(const Vec2& spot, float margin) const {
    if (layBy1_ <= layBy0_) return false;
    const RoadNear near = Terrain().NearestRoad(spot.x, spot.y);
    if (near.road != road_.def || near.s < layBy0_ - kLayByTaper - margin ||
        near.s > layBy1_ + kLayByTaper + margin)
        return false;
    const RoadSample p = road_.At(near.s);
    // Signed distance to the right of the centre line, height ignored; spots on the left come out
    // negative and fail the test.
    const float across =
        glm::dot(Vec3(spot.x, 0, spot.y) - Vec3(p.point.x, 0, p.point.z), RightOf(p.tangent));
    return across > kRoadHalfWidth - margin && across < kLayByOuter + margin;
}

// Takes its own copy of the list and returns what survives, in the same order. The lay-by is
// widened by 4 m here.
std::vector<Vec2> Roadside::Clear(std::vector<Vec2> spots) const {
    std::erase_if(spots, [&](const Vec2& spot) {
        for (const Lot& lot : lots_)
            if (glm::length(spot - lot.centre) < lot.radius) return true;
        return OnLayBy(spot, 4.f);
    });
    return spots;
}

// Drops triangles whose centre is on the lay-by, so the mesh must be an indexed triangle list with
// positions in world space. Vertices are left in place and only the indices shrink; mowing twice
// does no harm.
void Roadside::Mow(platform::Mesh& grass) const {
    if (layBy1_ <= layBy0_) return;
    std::vector<std::uint32_t> kept;
    kept.reserve(grass.indices.size());
    for (std::size_t i = 0; i + 2 < grass.indices.size(); i += 3) {
        const Vec3 c = (grass.positions[grass.indices[i]] + grass.positions[grass.indices[i + 1]] +
                        grass.positions[grass.indices[i + 2]]) /
                       3.f;
        if (OnLayBy(Flat(c), 1.5f)) continue;
        kept.insert(kept.end(), grass.indices.begin() + static_cast<std::ptrdiff_t>(i),
                    grass.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    grass.indices = std::move(kept);
    // Must follow the change of indices, to tell the mesh that its data is new.
    grass.MarkChanged();
}

// Creates everything under one "Roadside" group. The plan is only read; the one input it alters
// besides the world is the grass.
void Roadside::Build(World& world, const WorldPalette& palette, GameObject& piece,
                     platform::Mesh* grass) const {
    const WorldTerrain& terrain = Terrain();
    GameObject& roadside = AddGroup(world, piece, "Roadside", layer::Props);

    // The barriers' meshes are in world space: their objects stand at the origin.
    GameObject& barriers = AddGroup(world, roadside, "Barriers", layer::Props);
    for (const BarrierRun& run : barriers_)
        for (float a = run.s0; a < run.s1 - 0.5f; a += kBarrierPiece) {
            const float b = std::min(run.s1, a + kBarrierPiece);
            // A 600 m run becomes pieces of 256, 256 and 88 m. The mesh is given the run's own
            // ends along with the piece's, as a cut between pieces isn't an end of the barrier.
            SolidMesh mesh = BarrierMesh(road_, a, b, run.side, run.s0, run.s1);
            GameObject& o =
                AddDrawn(world, barriers, "Barrier", mesh.mesh, {palette.props}, layer::Props);
            AddMeshCollider(o, std::move(mesh.collision.vertices),
                            std::move(mesh.collision.indices));
        }

    GameObject& signs = AddGroup(world, roadside, "Signs", layer::Props);
    for (const DistanceSign& sign : signs_) {
        const RoadSample p = road_.At(sign.s);
        GameObject& o = AddDrawn(world, signs, "Distance", DistanceSignMesh(sign.lines),
                                 {palette.props}, layer::Props);
        const Vec3 foot = p.point + RightOf(p.tangent) * (sign.side * kSignOffset);
        // The height comes from the terrain, not the road, because the foot stands beyond the
        // shoulder, where the ground has dropped. The direction passed is that of the traffic
        // reading the sign.
        Place(o, Vec3(foot.x, terrain.Surface(foot.x, foot.z), foot.z),
              p.tangent * (sign.forward ? 1.f : -1.f));
    }

    static const auto lamp = LampMesh();
    GameObject& lamps = AddGroup(world, roadside, "Lamps", layer::Props);
    for (const auto& [s, side] : lamps_) {
        const RoadSample p = road_.At(s);
        const Vec3 across = RightOf(p.tangent) * side;
        const Vec3 foot = p.point + across * kLampOffset;
        GameObject& o =
            AddDrawn(world, lamps, "Lamp", lamp, {palette.props, palette.glow}, layer::Props);
        // Turns the lamp's +z across the road, so lamps on both sides face the lanes.
        o.transform().SetPositionAndRotation(Vec3(foot.x, terrain.Surface(foot.x, foot.z), foot.z),
                                             platform::LookRotation(-across));
        AddSolidBox(o, Vec3(0, 4.f, 0), Vec3(0.4f, 8.f, 0.4f));
    }

    if (layBy1_ > layBy0_) {
        const float middle = 0.5f * (layBy0_ + layBy1_);
        const RoadSample p = road_.At(middle);
        GameObject& layBy = AddGroup(world, roadside, "LayBy", layer::Road);
        // Sets the group midway between the shoulder's outer edge and the lay-by's outer edge, at
        // its middle, where a vehicle can be put.
        Place(
            layBy,
            p.point + RightOf(p.tangent) * (0.5f * (kRoadHalfWidth + kShoulderWidth + kLayByOuter)),
            p.tangent);
        SolidMesh surface = LayByMesh(road_, layBy0_, layBy1_, kLayByTaper, 1.f);
        GameObject& o =
            AddFlat(world, layBy, "Surface", surface.mesh, palette.asphalt, layer::Road);
        // The surface mesh is in world space, so its object goes back to the origin although its
        // parent stands at the lay-by.
        o.transform().SetPositionAndRotation(Vec3(0), platform::kIdentity);
        AddMeshCollider(o, std::move(surface.collision.vertices),
                        std::move(surface.collision.indices));
        // 25 m before the taper begins. PlanLayBy keeps the taper 680 m from the road's start, so
        // this never falls below 0.
        const RoadSample before = road_.At(layBy0_ - kLayByTaper - 25.f);
        GameObject& parking =
            AddDrawn(world, signs, "Parking", ParkingSignMesh(), {palette.props}, layer::Props);
        const Vec3 foot = before.point + RightOf(before.tangent) * kSignOffset;
        Place(parking, Vec3(foot.x, terrain.Surface(foot.x, foot.z), foot.z), before.tangent);
        if (grass) Mow(*grass);
    }

    GameObject& farms = AddGroup(world, roadside, "Farms", layer::Buildings);
    GameObject& villages = AddGroup(world, roadside, "Villages", layer::Buildings);
    for (const Lot& lot : lots_) {
        GameObject& group = AddGroup(world, lot.farm ? farms : villages,
                                     lot.farm ? "Farm" : "Village", layer::Buildings);
        for (const Building& b : lot.buildings) {
            const BuildingShape& shape = ShapeOf(b);
            const Footing f = FootingOf(Corners(b.place, shape.size, b.yaw), b.place);
            GameObject& o = AddDrawn(world, group, "Building", shape.mesh, {palette.buildings},
                                     layer::Buildings);
            // Stands on the lowest sampled point, so no corner hangs in the air; uphill the walls
            // sink in by up to the 2.5 m that PlanLots allows.
            o.transform().SetPositionAndRotation(Vec3(b.place.x, f.low, b.place.y),
                                                 platform::Euler(0, b.yaw, 0));
            AddSolidBox(o, Vec3(0, shape.size.y * 0.5f, 0), shape.size);
        }
        if (!lot.orchard.empty()) {
            GameObject& orchard = AddGroup(world, group, "Orchard", layer::Tree);
            for (std::size_t i = 0; i < lot.orchard.size(); ++i) {
                const Vec2 t = lot.orchard[i];
                AddPlantAt(world, palette, orchard, PlantKind::FruitTree, static_cast<int>(i % 2),
                           t, 0.9f + 0.05f * static_cast<float>(i % 4),
                           static_cast<float>(i * 47 % 360));
            }
        }
    }

    // Copses of birch, spruce and shrubs along the verges.
    GameObject& copses = AddGroup(world, roadside, "Copses", layer::Tree);
    // A generator separate from that of PlanLots, so changes to farms and villages don't reshuffle
    // the copses.
    platform::Random random(road_.Def().seed * 7877u + 5u);
    for (float s = kTownClear; s < road_.length - kTownClear; s += kCopseSpacing) {
        if (random.Value() > 0.45f) continue;
        const float side = random.Value() < 0.5f ? -1.f : 1.f;
        const float u = random.Value();
        // Squaring u crowds the copses towards the road: distances run from 13 to 83 m, but u =
        // 0.5 gives 30.5 m instead of the even midpoint of 48.
        const float lateral = kPlantRoadClear + 2.f + 70.f * u * u;
        const RoadSample p = road_.At(s);
        const Vec3 centre = p.point + RightOf(p.tangent) * (side * lateral);
        const float ground = terrain.Surface(centre.x, centre.z);
        const float pick = random.Value();
        // Above 70 m there are no birches, just spruce and shrubs at about 7 to 3. Lower down it
        // is roughly 45 % birch, 35 % shrub and 20 % spruce.
        const PlantKind kind = ground > 70.f  ? (pick < 0.7f ? PlantKind::Spruce : PlantKind::Shrub)
                               : pick < 0.45f ? PlantKind::Birch
                               : pick < 0.8f  ? PlantKind::Shrub
                                              : PlantKind::Spruce;
        const int plants = random.Range(2, 5);
        for (int k = 0; k < plants; ++k) {
            const Vec2 spot = Flat(centre) + Vec2(random.Range(-6.f, 6.f), random.Range(-6.f, 6.f));
            const float scale = random.Range(0.75f, 1.2f);
            const int shade = random.Value() < 0.5f ? 0 : 1;
            const float yaw = random.Range(0.f, 360.f);
            const RoadNear near = terrain.NearestRoad(spot.x, spot.y);
            // Needed although the copse's centre is at least 13 m out: the scatter of 6 m each
            // way, or a bend, can bring a plant closer than 11 m.
            if (near.distance < kPlantRoadClear) continue;
            bool portal = false;
            for (const TunnelSpan& t : road_.tunnels)
                if (near.s > t.s0 - 30.f && near.s < t.s1 + 30.f) portal = true;
            float lid = 0;
            if (portal || LidHeight(terrain, spot.x, spot.y, lid)) continue;
            // Runs the one spot through Clear, so copses obey the same lot and lay-by limits as
            // other trees.
            if (Clear({spot}).empty()) continue;
            const float h = terrain.Surface(spot.x, spot.y);
            if (h < 1.2f || h > 185.f) continue;
            AddPlantAt(world, palette, copses, kind, shade, spot, scale, yaw);
        }
    }
}

}  // namespace fw
