// The "Navigation" template: every road a route can be made of, as splines over the lanes.
//
// Route building copies pieces into the route object "NavigationPath", which stands at
// (0, -2, 0) turned 180° about x, keeping their local placement. So each piece is placed at the
// inverse of that frame, (0, -2, 0) turned 180° about x as well, and its control points are then
// plain world positions. They float kRescueLift above the lane: the road rescue sets the truck
// down that far below a control point.
//
// Pieces: "City/<city>Exit" from the yard to the plaza; "City/<city>Enter" from the delivery bay
// back to the plaza (entry pieces are driven from their last point); "Roads/<road>To<node>" for
// each motorway in each direction; "Junction/<junction>-<road>-<road>" for each way through a
// junction. A junction piece overlaps the ends of its two roads, so it carries a "-" and is not
// measured.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/world/road_network.h"
#include "content/world/world.h"
#include "content/world/world_layout.h"
#include "content/world/yard_layout.h"
#include "jobs/navigation_path.h"
#include "platform/base/log.h"
#include "platform/core/resources.h"
#include "platform/core/spline.h"
#include "platform/core/world.h"

namespace fw {

using platform::GameObject;
using platform::Vec3;

namespace {

/// Height of the control points above the road surface.
constexpr float kRescueLift = 3.25f;
/// Lane points about every this many metres.
constexpr std::size_t kSamplesPerPoint = 6;

const Vec3 kRouteFramePosition(0, -2, 0);
const Vec3 kRouteFrameEuler(180, 0, 0);

std::string RoadPieceName(const RoadGeometry& road, bool forward) {
    const RoadDef& def = road.Def();
    const int to = forward ? def.to : def.from;
    return std::string(def.name) + "To" +
           std::string(WorldNodes()[static_cast<std::size_t>(to)].name);
}

std::string JunctionPieceName(int node, int roadIn, int roadOut) {
    return std::string(WorldNodes()[static_cast<std::size_t>(node)].name) + "-" +
           std::string(WorldRoads()[static_cast<std::size_t>(roadIn)].name) + "-" +
           std::string(WorldRoads()[static_cast<std::size_t>(roadOut)].name);
}

/// The node where a leg ends.
int LegEnd(const RouteLeg& leg) {
    const RoadDef& def = WorldRoads()[static_cast<std::size_t>(leg.road)];
    return leg.forward ? def.to : def.from;
}

/// A lane point: `s` metres along the road, on the lane of the given direction.
Vec3 LanePoint(const RoadGeometry& road, float s, bool forward) {
    const RoadSample p = road.At(s);
    return p.point + RightOf(p.tangent) * (forward ? kLaneOffset : -kLaneOffset) +
           Vec3(0, kRescueLift, 0);
}

std::vector<Vec3> RoadPoints(const RoadGeometry& road, bool forward) {
    std::vector<Vec3> points;
    const std::size_t last = road.samples.size() - 1;
    for (std::size_t i = 0; i <= last; i += kSamplesPerPoint) {
        if (last - i < kSamplesPerPoint / 2 && i != 0) break;
        points.push_back(LanePoint(road, road.samples[i].s, forward));
    }
    points.push_back(LanePoint(road, road.length, forward));
    if (!forward) std::reverse(points.begin(), points.end());
    return points;
}

/// Through a junction from `roadIn` (arriving) to `roadOut` (leaving).
std::vector<Vec3> JunctionPoints(int node, int roadIn, int roadOut) {
    const RoadNetwork& net = Network();
    const RoadGeometry& in = net.roads[static_cast<std::size_t>(roadIn)];
    const RoadGeometry& out = net.roads[static_cast<std::size_t>(roadOut)];
    const bool inForward = in.Def().to == node;  // arriving along its direction
    const bool outForward = out.Def().from == node;
    const auto inAt = [&](float before) {
        return LanePoint(in, inForward ? in.length - before : before, inForward);
    };
    const auto outAt = [&](float after) {
        return LanePoint(out, outForward ? after : out.length - after, outForward);
    };
    const Vec3 hub = net.nodes[static_cast<std::size_t>(node)].hub + Vec3(0, kRescueLift, 0);
    const Vec3 middle = glm::mix(hub, 0.5f * (inAt(12.f) + outAt(12.f)), 0.5f);
    return {inAt(60.f), inAt(30.f), middle, outAt(30.f), outAt(60.f)};
}

/// The yard road from the truck's spawn point out to the plaza, on the right-hand lane.
std::vector<Vec3> ExitPoints(const NodeLayout& node) {
    const float lift = kRescueLift + kYardLift;
    return {node.At(kTruckSpawn.x, kTruckSpawn.y, lift),
            node.At(kYardGate + 2.f, -kLaneOffset, lift),
            node.At(80, -kLaneOffset, lift),
            node.At(40, -kLaneOffset, lift),
            node.At(12, -1, lift),
            node.At(0, 0, lift)};
}

/// From the delivery bay back to the plaza: an entry piece, driven from its last point.
std::vector<Vec3> EnterPoints(const NodeLayout& node) {
    const float lift = kRescueLift + kYardLift;
    return {node.At(kBayFront.x, kBayFront.y, lift),
            node.At(175, 22, lift),
            node.At(150, 8, lift),
            node.At(kYardGate + 15.f, kLaneOffset, lift),
            node.At(80, kLaneOffset, lift),
            node.At(40, kLaneOffset, lift),
            node.At(12, 1, lift),
            node.At(0, 0, lift)};
}

GameObject& AddPiece(GameObject& parent, std::string name, const std::vector<Vec3>& points) {
    platform::World& world = parent.world();
    GameObject& piece = world.Create(std::move(name), &parent.transform());
    piece.transform().SetLocalPosition(kRouteFramePosition);
    piece.transform().SetLocalEulerAngles(kRouteFrameEuler);
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject& point = world.Create("P" + std::to_string(i), &piece.transform());
        point.transform().SetLocalPosition(points[i]);
    }
    piece.AddComponent<platform::Spline>();
    return piece;
}

/// Which routes run over which piece: piece name → (from city → destinations).
using RouteIndex = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

/// The route as piece names: roads, with a junction piece wherever two legs meet at a junction.
std::vector<std::string> RoutePieceNames(int from, int to) {
    std::vector<std::string> names;
    const std::vector<RouteLeg> legs = RouteLegs(from, to);
    const RoadNetwork& net = Network();
    for (std::size_t k = 0; k < legs.size(); ++k) {
        names.push_back("Roads/" + RoadPieceName(net.roads[static_cast<std::size_t>(legs[k].road)],
                                                 legs[k].forward));
        if (k + 1 < legs.size()) {
            const int node = LegEnd(legs[k]);
            if (!WorldNodes()[static_cast<std::size_t>(node)].isCity)
                names.push_back("Junction/" +
                                JunctionPieceName(node, legs[k].road, legs[k + 1].road));
        }
    }
    return names;
}

RouteIndex IndexRoutes() {
    RouteIndex index;
    for (int from = 0; from < kCityCount; ++from)
        for (int to = 0; to < kCityCount; ++to) {
            if (from == to) continue;
            for (const std::string& path : RoutePieceNames(from, to)) {
                const std::string piece = path.substr(path.find('/') + 1);
                index[piece][std::string(CityNames()[static_cast<std::size_t>(from)])].push_back(
                    std::string(CityNames()[static_cast<std::size_t>(to)]));
            }
        }
    return index;
}

void AddRoutes(GameObject& piece, const RouteIndex& index) {
    auto& nav = piece.AddComponent<NavigationPath>();
    const auto it = index.find(piece.name());
    if (it == index.end()) return;
    // Entries in the cities' order.
    for (std::string_view city : CityNames()) {
        const auto entry = it->second.find(std::string(city));
        if (entry != it->second.end()) nav.NavigateTo.push_back({entry->first, entry->second});
    }
}

void BuildNavigation(GameObject& root) {
    const RoadNetwork& net = Network();
    const RouteIndex index = IndexRoutes();
    platform::World& world = root.world();
    GameObject& city = world.Create("City", &root.transform());
    for (const NodeLayout& node : net.nodes) {
        if (!node.Def().isCity) continue;
        const std::string name(node.Def().name);
        AddPiece(city, name + "Exit", ExitPoints(node));
        AddPiece(city, name + "Enter", EnterPoints(node));
    }
    GameObject& roads = world.Create("Roads", &root.transform());
    for (const RoadGeometry& road : net.roads)
        for (bool forward : {true, false})
            AddRoutes(AddPiece(roads, RoadPieceName(road, forward), RoadPoints(road, forward)),
                      index);
    GameObject& junctions = world.Create("Junction", &root.transform());
    for (const NodeLayout& node : net.nodes) {
        if (node.Def().isCity) continue;
        for (std::size_t a = 0; a < net.roads.size(); ++a)
            for (std::size_t b = 0; b < net.roads.size(); ++b) {
                const RoadDef& in = net.roads[a].Def();
                const RoadDef& out = net.roads[b].Def();
                const bool touchesIn = in.from == node.node || in.to == node.node;
                const bool touchesOut = out.from == node.node || out.to == node.node;
                if (a == b || !touchesIn || !touchesOut) continue;
                const int ia = static_cast<int>(a), ib = static_cast<int>(b);
                AddRoutes(AddPiece(junctions, JunctionPieceName(node.node, ia, ib),
                                   JunctionPoints(node.node, ia, ib)),
                          index);
            }
    }
}

}  // namespace

void RegisterNavigationTemplate() {
    platform::Resources::RegisterTemplate("Navigation", BuildNavigation);
}

std::vector<Vec3> RouteLine(std::string_view from, std::string_view to) {
    const int a = CityIndex(from), b = CityIndex(to);
    if (a < 0 || b < 0 || a == b) return {};
    const RoadNetwork& net = Network();
    const Vec3 down(0, -kRescueLift, 0);
    std::vector<Vec3> line;
    for (const Vec3& p : ExitPoints(net.nodes[static_cast<std::size_t>(a)]))
        line.push_back(p + down);
    for (const RouteLeg& leg : RouteLegs(a, b)) {
        const RoadGeometry& road = net.roads[static_cast<std::size_t>(leg.road)];
        for (std::size_t k = 0; k < road.samples.size(); ++k) {
            const RoadSample& p = road.samples[leg.forward ? k : road.samples.size() - 1 - k];
            line.push_back(LanePoint(road, p.s, leg.forward) + down);
        }
    }
    const std::vector<Vec3> enter = EnterPoints(net.nodes[static_cast<std::size_t>(b)]);
    for (auto it = enter.rbegin(); it != enter.rend(); ++it) line.push_back(*it + down);
    return line;
}

std::vector<std::string> RouteOf(std::string_view from, std::string_view to) {
    const int a = CityIndex(from), b = CityIndex(to);
    if (a < 0 || b < 0 || a == b) return {};
    std::vector<std::string> route{"City/" + std::string(from) + "Exit"};
    for (std::string& piece : RoutePieceNames(a, b)) route.push_back(std::move(piece));
    route.push_back("City/" + std::string(to) + "Enter");
    return route;
}

}  // namespace fw
