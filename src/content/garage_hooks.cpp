/*
 * Fills the garage's market from the catalogues and gives the market and the customisation page
 * their way to the scene's controller. AddGarageHooks only stores two functions; the main scene
 * runs them on the objects at their paths once it has built them. The actions look the controller
 * up at each call, so no pointer to it is kept, and without a controller they do nothing.
 */
#include "content/garage_hooks.h"

#include <string>
#include <utility>

#include "catalogue/market_catalogue.h"
#include "catalogue/scene_paths.h"
#include "catalogue/vehicle_catalogue.h"
#include "content/main_scene.h"
#include "garage/truck_detail.h"
#include "garage/truck_list.h"
#include "platform/base/mathf.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "scene/init.h"

namespace fw {
namespace {

using platform::GameObject;

// The main camera's controller, at the moment of use.
Init* SceneController() {
    GameObject* camera = platform::FindWithTag("MainCamera");
    return camera ? camera->GetComponent<Init>() : nullptr;
}

// The horsepower comes from the vehicle catalogue, found by the entry's name and rounded; a name
// it does not know gets 0.
TruckList::Truck Entry(const MarketCatalogue::Entry& e) {
    const TruckType* type = FindTruck(e.name);
    return {.Name = std::string(e.name),
            .Price = e.price,
            .Hp = type ? platform::RoundToInt(type->horsePower) : 0,
            .Image = platform::Resources::LoadAsset<platform::Sprite>(e.card),
            .Level = e.level};
}

void AttachMarket(GameObject& market, const AchievementReport& report) {
    auto& list = market.AddComponent<TruckList>();
    for (const MarketCatalogue::Entry& e : MarketCatalogue::Trucks())
        list.Trucks.push_back(Entry(e));
    for (const MarketCatalogue::Entry& e : MarketCatalogue::Trailers())
        list.Trailers.push_back(Entry(e));
    list.sampleTruck = platform::Child(&market, "SampleTruck");
    // Found by its scene path, not under `market`, so it must exist before this hook runs.
    list.sampleTrailer = platform::Find(std::string(paths::kGarageTrailers) + "/SampleTrailer");
    list.SetSceneActions({
        .setTruck =
            [] {
                if (Init* i = SceneController()) i->SetTruck();
            },
        .reportAchievement = report,
    });
}

void AttachCustomise(GameObject& page) {
    page.AddComponent<TruckDetail>().SetSceneActions({.setUpgrade = [] {
        if (Init* i = SceneController()) i->SetUpgrade();
    }});
}

}  // namespace

void AddGarageHooks(AchievementReport report) {
    // The hook owns `report` and copies it into each market built, so it must stay usable after
    // the first build.
    AddMainSceneHook(paths::kGarageMarket, [report = std::move(report)](GameObject& market) {
        AttachMarket(market, report);
    });
    AddMainSceneHook(paths::kCustomise, AttachCustomise);
}

}  // namespace fw
