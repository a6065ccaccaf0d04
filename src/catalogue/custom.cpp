/*
 * Serves the city list and the item placement tables as read-only spans. Names and city values sit
 * in two parallel arrays, so lookups in both directions go by index. The placement tables are
 * built from the catalogue's fits on first request and then kept, so spans over them, and the
 * pointers Find takes from those spans, stay valid until the program exits.
 */
#include "catalogue/custom.h"

#include <array>
#include <cstddef>
#include <vector>

#include "catalogue/vehicle_catalogue.h"

namespace fw {
namespace {

using UpgradePos = Custom::UpgradePos;

// Must follow the order of the Cities enum, because CityName uses the enum value as the index.
constexpr std::array<std::string_view, Custom::kCityCount> kCityNames{
    "Berlin", "Bremen", "Leipzig", "Frankfurt", "Prague", "Munich", "Milan", "Venice", "Vienna"};

constexpr std::array<Custom::Cities, Custom::kCityCount> kCities{
    Custom::Cities::Berlin,    Custom::Cities::Bremen, Custom::Cities::Leipzig,
    Custom::Cities::Frankfurt, Custom::Cities::Prague, Custom::Cities::Munich,
    Custom::Cities::Milan,     Custom::Cities::Venice, Custom::Cities::Vienna};

// The placements are the ones measured on our truck models, row for row in table order; the
// reference fits (Volvo's roof and grille, Renault's lower bumper) are kept exactly.
std::vector<UpgradePos> Table(std::span<const UpgradeFit> fits) {
    std::vector<UpgradePos> rows;
    rows.reserve(fits.size());
    for (const UpgradeFit& f : fits)
        rows.push_back({std::string(f.truck), f.item, f.pos, f.rot, f.scale});
    return rows;
}

}  // namespace

std::string_view Custom::CityName(Cities city) {
    const auto i = static_cast<std::size_t>(city);
    // A number cast to Cities from outside the enum yields an empty name instead of reading past
    // the array.
    return i < kCityNames.size() ? kCityNames[i] : std::string_view{};
}

std::optional<Custom::Cities> Custom::CityFromName(std::string_view name) {
    // The comparison is exact, so "berlin" finds nothing.
    for (std::size_t i = 0; i < kCityNames.size(); ++i)
        if (kCityNames[i] == name) return kCities[i];
    return std::nullopt;
}

std::span<const Custom::Cities> Custom::AllCities() {
    return kCities;
}

std::span<const UpgradePos> Custom::TopItemsPos() {
    static const std::vector<UpgradePos> table = Table(TopItemFits());
    return table;
}

std::span<const UpgradePos> Custom::MiddleItemsPos() {
    static const std::vector<UpgradePos> table = Table(MiddleItemFits());
    return table;
}

std::span<const UpgradePos> Custom::BottomItemsPos() {
    static const std::vector<UpgradePos> table = Table(BottomItemFits());
    return table;
}

const UpgradePos* Custom::Find(std::span<const UpgradePos> table, std::string_view truck,
                               int item) {
    // The pointer refers into the caller's table and lasts only as long as that storage.
    for (const UpgradePos& p : table)
        if (p.truck == truck && p.item == item) return &p;
    return nullptr;
}

}  // namespace fw
