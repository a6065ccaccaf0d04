/*
 * Holds the map's nodes, roads and city distances as fixed tables, and finds the shortest way
 * between two nodes. Roads name their ends by node index, and a route names its roads by their
 * place in the road table, so the order of the tables is part of the data. Lookups by name give
 * those indices, or -1 for an unknown name. Distances between cities come straight from a table,
 * while routes add up the lengths of single roads, so the two can differ: Berlin to Munich is 585
 * km in the table and 190 + 430 = 620 km by road.
 */
#include "content/world/world_layout.h"

#include <cassert>
#include <limits>
#include <queue>
#include <utility>

namespace fw {

namespace {

using platform::Vec2;

// The cities come first, in the order of kCityNames, so a city's index is also its node index. A
// new junction belongs at the end.
const std::vector<WorldNode> kNodes = {
    {"Berlin", Vec2(1100, 3500), true},  {"Bremen", Vec2(-2600, 3700), true},
    {"Leipzig", Vec2(300, 1500), true},  {"Frankfurt", Vec2(-2700, 100), true},
    {"Prague", Vec2(2700, -100), true},  {"Munich", Vec2(-200, -2400), true},
    {"Milan", Vec2(-2400, -5600), true}, {"Venice", Vec2(1100, -5600), true},
    {"Vienna", Vec2(3500, -2700), true}, {"Verona", Vec2(-500, -5200), false},
};

// Must follow the order of kNodes entry by entry. A mismatch would still compile, but the roads
// would join the wrong places.
enum Node {
    kBerlin,
    kBremen,
    kLeipzig,
    kFrankfurt,
    kPrague,
    kMunich,
    kMilan,
    kVenice,
    kVienna,
    kVerona
};

// Named after the motorways that carry the real journeys; the ridges are where the real roads
// cross uplands (Kassel hills, Spessart, Ore Mountains, Bohemian Forest, the Alps).
const std::vector<RoadDef> kRoads = {
    {"A2", kBremen, kBerlin, 390, 11, 0.05f, {}},
    {"A7", kBremen, kFrankfurt, 440, 12, 0.06f, {{0.55f, 42}}},
    {"A14", kBremen, kLeipzig, 360, 13, 0.05f, {}},
    {"A9", kBerlin, kLeipzig, 190, 14, 0.05f, {}},
    {"A4", kLeipzig, kFrankfurt, 390, 15, 0.05f, {}},
    {"A17", kLeipzig, kPrague, 250, 16, 0.06f, {{0.6f, 48}}},
    {"E51", kLeipzig, kMunich, 430, 17, 0.04f, {}},
    {"A3", kFrankfurt, kMunich, 390, 18, 0.05f, {{0.4f, 38}}},
    {"E50", kPrague, kMunich, 380, 19, 0.05f, {{0.45f, 40}}},
    {"D1", kPrague, kVienna, 330, 20, 0.04f, {}},
    {"A8", kMunich, kVienna, 435, 21, 0.04f, {}},
    {"E45", kMunich, kVerona, 420, 22, 0.06f, {{0.38f, 62}, {0.66f, 55}}},
    {"E64", kVerona, kMilan, 160, 23, 0.04f, {}},
    {"E70", kVerona, kVenice, 120, 24, 0.03f, {}},
    {"E55", kVienna, kVenice, 600, 25, 0.05f, {{0.5f, 58}}},
};

// Real road kilometres by the usual motorway routes, rounded to 10 km (5 where it matters).
// Row and column order is CityNames.
constexpr int kRealKm[kCityCount][kCityCount] = {
    //  Ber   Bre   Lei   Fra   Pra   Mun   Mil   Ven   Vie
    {0, 390, 190, 545, 350, 585, 1040, 1030, 680},  // Berlin
    {390, 0, 360, 440, 610, 750, 1030, 1200, 940},  // Bremen
    {190, 360, 0, 390, 250, 430, 910, 880, 580},    // Leipzig
    {545, 440, 390, 0, 510, 390, 590, 840, 720},    // Frankfurt
    {350, 610, 250, 510, 0, 380, 870, 800, 330},    // Prague
    {585, 750, 430, 390, 380, 0, 490, 450, 435},    // Munich
    {1040, 1030, 910, 590, 870, 490, 0, 270, 870},  // Milan
    {1030, 1200, 880, 840, 800, 450, 270, 0, 600},  // Venice
    {680, 940, 580, 720, 330, 435, 870, 600, 0},    // Vienna
};

// The same order as the rows and columns of kRealKm and the first nine nodes; changing one means
// changing all three.
const std::array<std::string_view, kCityCount> kCityNames = {
    "Berlin", "Bremen", "Leipzig", "Frankfurt", "Prague", "Munich", "Milan", "Venice", "Vienna"};

}  // namespace

const std::array<std::string_view, kCityCount>& CityNames() {
    return kCityNames;
}

int CityIndex(std::string_view name) {
    for (int i = 0; i < kCityCount; ++i)
        if (kCityNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::vector<WorldNode>& WorldNodes() {
    return kNodes;
}

// Agrees with CityIndex for the cities, but also finds junctions: "Verona" is 9 here and -1 there.
int NodeIndex(std::string_view name) {
    for (std::size_t i = 0; i < kNodes.size(); ++i)
        if (kNodes[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::vector<RoadDef>& WorldRoads() {
    return kRoads;
}

int RealKm(int cityA, int cityB) {
    // Junction indices are out of range here. The check vanishes in builds with NDEBUG, so callers
    // must keep to the range themselves.
    assert(cityA >= 0 && cityA < kCityCount && cityB >= 0 && cityB < kCityCount);
    return kRealKm[cityA][cityB];
}

std::vector<RouteLeg> RouteLegs(int fromNode, int toNode) {
    const int n = static_cast<int>(kNodes.size());
    assert(fromNode >= 0 && fromNode < n && toNode >= 0 && toNode < n);
    constexpr int kUnreached = std::numeric_limits<int>::max();
    std::vector<int> cost(static_cast<std::size_t>(n), kUnreached);
    // For each node, the leg by which it was last reached most cheaply; -1 marks a node with none,
    // which includes the start.
    std::vector<RouteLeg> via(static_cast<std::size_t>(n), RouteLeg{-1, true});
    // Dijkstra on real kilometres; ties go to the lower node index, so the way is always the same.
    using Entry = std::pair<int, int>;
    // std::greater puts the smallest pair on top: the lowest cost, then the lowest node index.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[static_cast<std::size_t>(fromNode)] = 0;
    open.push({0, fromNode});
    while (!open.empty()) {
        const auto [c, node] = open.top();
        open.pop();
        // A node is pushed again whenever a cheaper way turns up, and older entries stay in the
        // queue. Their cost no longer matches, so they are dropped here.
        if (c != cost[static_cast<std::size_t>(node)]) continue;
        for (std::size_t r = 0; r < kRoads.size(); ++r) {
            const RoadDef& road = kRoads[r];
            if (road.from != node && road.to != node) continue;
            // Roads can be driven both ways; the flag records which way this leg goes.
            const bool forward = road.from == node;
            const int next = forward ? road.to : road.from;
            const int nc = c + road.realKm;
            if (nc < cost[static_cast<std::size_t>(next)]) {
                cost[static_cast<std::size_t>(next)] = nc;
                via[static_cast<std::size_t>(next)] = {static_cast<int>(r), forward};
                open.push({nc, next});
            }
        }
    }
    std::vector<RouteLeg> legs;
    // Also empty when no road leads there, so an empty result alone does not prove that start and
    // goal are the same.
    if (cost[static_cast<std::size_t>(toNode)] == kUnreached) return legs;
    // Walks back from the goal, putting each leg in front. Berlin to Verona finds E45, E51 and A9,
    // and returns A9, E51, E45.
    for (int node = toNode; node != fromNode;) {
        const RouteLeg leg = via[static_cast<std::size_t>(node)];
        legs.insert(legs.begin(), leg);
        const RoadDef& road = kRoads[static_cast<std::size_t>(leg.road)];
        // Steps to the node where the leg began. From Leipzig to Berlin the A9 is driven
        // backwards, so that is its `to` end.
        node = leg.forward ? road.from : road.to;
    }
    return legs;
}

}  // namespace fw
