#pragma once
// The game's fixed data (catalogue), rank 0: cities, trucks, trailers, item placements, the market
// and the scene's named paths; plain tables every game folder may read.
//
// The game's fixed tables: the nine cities, and where each bolt-on item sits on each truck.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/math.h"

namespace fw {

class Custom {
  public:
    Custom() = delete;

    /// The cities in map order; their names are the texts used everywhere (profile, scene paths).
    enum class Cities { Berlin, Bremen, Leipzig, Frankfurt, Prague, Munich, Milan, Venice, Vienna };
    static constexpr int kCityCount = 9;

    /// "Berlin" … "Vienna".
    static std::string_view CityName(Cities city);
    /// The city of that exact name; nothing for any other text (a stored name may be stale).
    static std::optional<Cities> CityFromName(std::string_view name);
    /// Every city, Berlin first.
    static std::span<const Cities> AllCities();

    /// One bolt-on item fitted to one truck, in the slot object's local space.
    struct UpgradePos {
        std::string truck;
        /// Item number, from 1.
        int item = 0;
        platform::Vec3 pos{0, 0, 0};
        /// Euler degrees.
        platform::Vec3 rot{0, 0, 0};
        platform::Vec3 scale{1, 1, 1};
    };

    /// Roof items, on "Chassis/Head/Upgrade/Top" (14 entries).
    static std::span<const UpgradePos> TopItemsPos();
    /// Front panel items, on "Chassis/Upgrade/Middle" (16 entries).
    static std::span<const UpgradePos> MiddleItemsPos();
    /// Items under the front bumper, on "Chassis/Upgrade/Bottom" (21 entries).
    static std::span<const UpgradePos> BottomItemsPos();
    /// The first entry of `table` for that truck and item; null when the table has none.
    static const UpgradePos* Find(std::span<const UpgradePos> table, std::string_view truck,
                                  int item);
};

}  // namespace fw
