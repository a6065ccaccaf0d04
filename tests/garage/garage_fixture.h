#pragma once
// The game's main scene with the pause panel open on the garage: fingers for the market's cards,
// the truck detail, the purchase dialog and the customisation page, and the truck in the world.

#include <string>
#include <string_view>

#include "frontend/pause_panel_fixture.h"
#include "garage/truck_detail.h"
#include "garage/truck_list.h"
#include "platform/render/rendering.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"

namespace fw::test {

class GarageTest : public PausePanelTest {
  protected:
    static constexpr const char* kGarage = "UI/SettingsPanel/Garage";
    static constexpr const char* kMarket = "UI/SettingsPanel/Garage/Garage";
    static constexpr const char* kCustomise = "UI/SettingsPanel/Garage/Customise";

    /// A returning player's drive with `money` and `level`, owning what the first run gives, the
    /// pause panel open on the garage.
    void OpenGarage(float money = 10000, int level = 1) {
        Prefs::SetTruckBought("Renault");
        Prefs::SetTruckBought("CurtainSide");
        Prefs::SetMoney(money);
        Prefs::SetLevel(level);
        StartDriving();
        OpenPanel();
        OpenPage("Garage");
    }
    static std::string Card(std::string_view truck) {
        return std::string(kMarket) + "/ScrollView/Viewport/Content/" + std::string(truck);
    }
    static std::string TrailerCard(std::string_view trailer) {
        return std::string(kGarage) + "/Trailers/ScrollView/Viewport/Content/" +
               std::string(trailer);
    }
    static std::string InMarket(std::string_view path) {
        return std::string(kMarket) + "/" + std::string(path);
    }
    static std::string InGarage(std::string_view path) {
        return std::string(kGarage) + "/" + std::string(path);
    }
    static std::string InCustomise(std::string_view path) {
        return std::string(kCustomise) + "/" + std::string(path);
    }
    /// Opens the truck's detail from its card and buys it, confirming.
    void BuyTruck(std::string_view truck) {
        Click(Card(truck));
        Click(InMarket("Detail/Panel/BuyButton"));
        Click(InGarage("Buy/Sure/Yes"));
    }
    void DriveTruck(std::string_view truck) {
        Click(Card(truck));
        Click(InMarket("Detail/Panel/DriveButton"));
    }

    TruckList& Market() { return At<TruckList>(kMarket); }
    TruckDetail& Customise() { return At<TruckDetail>(kCustomise); }
    std::string Text(std::string_view path) { return At<platform::Text>(path).text; }
    /// The truck in the world.
    platform::GameObject* WorldTruck() {
        auto* vc = engine.scene().FindComponent<platform::VehicleController>();
        return vc ? &vc->gameObject() : nullptr;
    }
    /// The detail texture of a part's first material ("Chassis/Body", "Chassis/Head").
    static std::shared_ptr<platform::Texture> PaintOf(platform::GameObject* truck,
                                                      std::string_view part) {
        platform::Transform* t = truck ? truck->transform().Find(part) : nullptr;
        auto* r = t ? t->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
        return r && r->sharedMaterial() ? r->sharedMaterial()->GetTexture("_DetailAlbedoMap")
                                        : nullptr;
    }
};

}  // namespace fw::test
