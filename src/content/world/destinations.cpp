// Each city's destination table: every other city with its real road distance, nearest first.

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "content/world/world.h"
#include "content/world/world_layout.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"

namespace fw {

namespace {

// Lists are indexed by city number, the same number DestinationsOf gets from CityIndex. A city
// gets no row for itself, so each list holds kCityCount - 1 rows.
std::array<std::vector<CityRoute>, kCityCount> MakeTables() {
    std::array<std::vector<CityRoute>, kCityCount> tables;
    for (int from = 0; from < kCityCount; ++from) {
        auto& rows = tables[static_cast<std::size_t>(from)];
        for (int to = 0; to < kCityCount; ++to)
            if (to != from)
                rows.push_back(
                    {std::string(CityNames()[static_cast<std::size_t>(to)]), RealKm(from, to)});
        // Rows arrive in city-number order and the sort is stable, so cities at equal distance
        // keep that order: 300, 120, 300 km becomes 120, the first 300, the second 300.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const CityRoute& a, const CityRoute& b) { return a.km < b.km; });
    }
    return tables;
}

}  // namespace

// The tables are built on the first call and kept in a static, so the returned reference stays
// valid between calls. An unknown city gets one shared empty list.
const std::vector<CityRoute>& DestinationsOf(std::string_view city) {
    static const auto tables = MakeTables();
    static const std::vector<CityRoute> none;
    const int index = CityIndex(city);
    if (index >= 0) return tables[static_cast<std::size_t>(index)];
    // Reported once per engine (once per process without one).
    struct Reported {
        std::set<std::string, std::less<>> cities;
    };
    static Reported withoutEngine;
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    Reported& reported = engine ? engine->State<Reported>() : withoutEngine;
    if (reported.cities.insert(std::string(city)).second)
        platform::LogWarning("world: \"{}\" is not a city; it has no destinations", city);
    return none;
}

}  // namespace fw
