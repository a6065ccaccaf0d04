/*
 * Turns one price table into two scene hooks per city, one for the repair volume and one for the
 * filling volume. Nothing is attached while the table is walked: the service component and its
 * price are added only when a hook is run with its volume.
 */
#include "content/stations.h"

#include <array>
#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "content/main_scene.h"
#include "platform/core/game_object.h"
#include "vehicle/repair_and_gas.h"

namespace fw {
namespace {

// Dearer in the south and in the big cities, as fuel and labour are.
struct StationPrices {
    // Goes into the object path twice, so it must match the scene's spelling: Berlin gives
    // CityPath("Berlin") + "/BerlinRepair".
    std::string_view city;
    float repair, fuel;
};
constexpr std::array<StationPrices, 9> kPrices{{
    {"Berlin", 1.f, 1.f},
    {"Bremen", 0.95f, 0.95f},
    {"Leipzig", 0.9f, 0.95f},
    {"Frankfurt", 1.1f, 1.05f},
    {"Prague", 0.8f, 0.9f},
    {"Munich", 1.2f, 1.1f},
    {"Milan", 1.15f, 1.2f},
    {"Venice", 1.25f, 1.2f},
    {"Vienna", 1.05f, 1.f},
}};

}  // namespace

void AddStationHooks() {
    for (const StationPrices& row : kPrices) {
        const std::string city(row.city);
        // The price is copied into the hook, so running it later doesn't depend on the loop's
        // variables.
        AddMainSceneHook(paths::CityPath(city) + "/" + city + "Repair",
                         [repair = row.repair](platform::GameObject& volume) {
                             auto& shop = volume.AddComponent<RepairAndGas>();
                             shop.Type = "Repair";
                             shop.price = repair;
                         });
        AddMainSceneHook(paths::CityPath(city) + "/" + city + "Gas",
                         [fuel = row.fuel](platform::GameObject& volume) {
                             auto& station = volume.AddComponent<RepairAndGas>();
                             station.Type = "Gas";
                             station.price = fuel;
                         });
    }
}

}  // namespace fw
