// The truck and trailer market on the pause panel's garage page: its cards, the truck detail,
// buying with money, and changing the driven truck, which takes the old one's place and brings
// the camera, the controls, the traffic, the guide arrow, a waiting trailer and the menu map along.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/market_catalogue.h"
#include "catalogue/scene_paths.h"
#include "garage/garage_fixture.h"
#include "jobs/navigation_camera.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/follow.h"
#include "platform/vehicle/trailer_controller.h"
#include "profile/localization_manager.h"
#include "profile/ts_tools.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw::test {
namespace {

using platform::GameObject;
using platform::Vec2;

// The tests set up ownership, level and money in the stored profile, open the garage on them,
// click cards and buttons, and then read the screen, the profile and the world. Some steps call
// the market directly instead of clicking. Prices come from the catalogue rather than from numbers
// written here, so a new price does not by itself break the amounts expected.
class TruckListTest : public GarageTest {
  protected:
    Vec2 CardAt(const std::string& path) {
        return At<platform::RectTransform>(path).anchoredPosition;
    }
    float Height(const std::string& content) {
        return At<platform::RectTransform>(content).sizeDelta.y;
    }
    // The name must be one the catalogue has, as the result of the lookup is used unchecked.
    float Price(std::string_view name) { return MarketCatalogue::Find(name)->price; }
};

TEST_F(TruckListTest, TheCardsShowEveryTruckAndTrailerWithPriceLevelAndOwnership) {
    OpenGarage(10000, 1);
    const std::string trucks = InMarket("ScrollView/Viewport/Content");
    EXPECT_EQ(Object(trucks).transform().children().size(), 7u);
    EXPECT_EQ(Height(trucks), 880.f);
    // The Daf stands beside the Renault, 470 to the right; the Scania is back under the Renault,
    // 630 lower.
    EXPECT_EQ(CardAt(Card("Renault")), Vec2(50, -200));
    EXPECT_EQ(CardAt(Card("Daf")), Vec2(520, -200));
    EXPECT_EQ(CardAt(Card("Scania")), Vec2(50, -830));

    EXPECT_TRUE(Shown(Card("Renault") + "/Header/Driving"));
    EXPECT_TRUE(Shown(Card("Renault") + "/Price/Owned"));
    EXPECT_FALSE(Shown(Card("Renault") + "/Price/Value"));
    EXPECT_FALSE(Shown(Card("Daf") + "/Header/Driving"));
    EXPECT_EQ(Text(Card("Daf") + "/Price/Value"), TsTools::MoneyStr(Price("Daf")));
    // At level 1 the Daf, which asks for 2, is locked: the level badge shows and the picture fades
    // to 150 of 255, about 0.59.
    EXPECT_TRUE(Shown(Card("Daf") + "/Lvl"));
    EXPECT_EQ(Text(Card("Daf") + "/Lvl/Text"), "Lvl 2");
    EXPECT_FLOAT_EQ(At<platform::Image>(Card("Daf") + "/Truck").color.a, 150.f / 255);
    EXPECT_FALSE(Shown(Card("Renault") + "/Lvl"));
    EXPECT_EQ(Text(Card("Volvo") + "/HP/Value"), "500 HP");

    Click(InGarage("TrailersTab"));
    const std::string trailers = InGarage("Trailers/ScrollView/Viewport/Content");
    EXPECT_EQ(Object(trailers).transform().children().size(), 12u);
    // 150 for each of the 12 cards and 20 more give 1820.
    EXPECT_EQ(Height(trailers), 12 * 150.f + 20);
    EXPECT_EQ(CardAt(TrailerCard("Container")), Vec2(25, -290));
    // The space at the end is part of the name: both the card and its text are looked up with it,
    // and trimming it would miss them.
    EXPECT_EQ(Text(TrailerCard("Refrigerated ") + "/Header/Text"),
              LocalizationManager::GetInstance().GetValue("Refrigerated "));
    EXPECT_TRUE(Shown(TrailerCard("CurtainSide") + "/Price/Owned"));
    EXPECT_TRUE(Shown(TrailerCard("FoodTank") + "/Lvl"));
    EXPECT_FLOAT_EQ(At<platform::Image>(TrailerCard("FoodTank") + "/Truck").color.a, 120.f / 255);

    // A locked trailer does nothing; one within reach asks before it is bought.
    Click(TrailerCard("FoodTank"));
    EXPECT_FALSE(Shown(InGarage("Buy")));
    Click(TrailerCard("Container"));
    EXPECT_TRUE(Shown(InGarage("Buy/Sure")));
    EXPECT_EQ(Text(InGarage("Buy/Sure/Text")), "Do you want to buy this trailer for " +
                                                   TsTools::MoneyStr(Price("Container")) + " ?");
    Click(InGarage("Buy/Sure/Yes"));
    // Trailers are kept under the same bought flag as trucks, by name.
    EXPECT_TRUE(Prefs::GetTruckBought("Container"));
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000 - Price("Container"));
    EXPECT_TRUE(Shown(TrailerCard("Container") + "/Price/Owned"));
    Click(TrailerCard("Container"));
    EXPECT_FALSE(Shown(InGarage("Buy"))) << "an owned trailer's card does nothing";
}

TEST_F(TruckListTest, ALevelUpRebuildsTheCardsAndTheSameLevelKeepsThem) {
    OpenGarage(10000, 1);
    // The Ref answers two questions: the same address means the card was kept, and null means it
    // was destroyed, which a plain pointer could not tell.
    const platform::Ref<GameObject> daf = &Object(Card("Daf"));
    ClosePanel();
    OpenPanel();
    OpenPage("Garage");
    EXPECT_EQ(daf.get(), &Object(Card("Daf"))) << "the same level keeps the cards";

    ClosePanel();
    // Raised while the panel is closed, so the next opening has to notice it. Level 2 frees the
    // Daf, while the Iveco asks for more and stays locked.
    Prefs::SetLevel(2);
    OpenPanel();
    OpenPage("Garage");
    Frames(1);
    EXPECT_EQ(daf.get(), nullptr);
    EXPECT_FALSE(Shown(Card("Daf") + "/Lvl"));
    EXPECT_TRUE(Shown(Card("Iveco") + "/Lvl"));
}

class PurchaseTest : public TruckListTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PurchaseTest, BuyingNeedsTheWholePriceAndChargesNothingWithout) {
    const bool buys = GetParam();
    const float price = Price("Daf");
    // True gives exactly the price and ends at 0; false gives one less, and the balance stays as
    // it was.
    const float money = buys ? price : price - 1;
    // Starting from 100 instead of 0 shows that a purchase is added to what was spent before and
    // does not replace it.
    Prefs::SetMoneySpent(100);
    // Level 2 is what the Daf asks for, so money alone decides.
    OpenGarage(money, 2);
    BuyTruck("Daf");
    EXPECT_EQ(Prefs::GetTruckBought("Daf"), buys);
    EXPECT_FLOAT_EQ(Prefs::Money(), buys ? 0 : money);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), buys ? 100 + price : 100);
    EXPECT_EQ(Shown(InGarage("Buy")), !buys) << "a refusal stays open";
    if (!buys) {
        EXPECT_TRUE(Shown(InGarage("Buy/NeedMoney")));
        EXPECT_FALSE(Shown(InGarage("Buy/Sure")));
        EXPECT_EQ(Text(InGarage("Buy/NeedMoney")),
                  LocalizationManager::GetInstance().GetValue("NeedMoney"));
    } else {
        EXPECT_TRUE(Shown(Card("Daf") + "/Price/Owned"));
        EXPECT_FALSE(Shown(InMarket("Detail/Panel/BuyButton")));
        EXPECT_TRUE(Shown(InMarket("Detail/Panel/DriveButton")));
        EXPECT_EQ(Text("UI/SettingsPanel/Navigation/Panel/Profile/Panel/Balance"),
                  TsTools::MoneyStr(0));
    }
}

// A euro short is refused; the exact price buys.
INSTANTIATE_TEST_SUITE_P(Money, PurchaseTest, ::testing::Values(false, true));

TEST_F(TruckListTest, ALockedTruckOpensItsDetailWithoutButtons) {
    // This is money enough for the truck, so the level is what withholds the buttons.
    OpenGarage(500000, 1);
    Click(Card("Volvo"));
    EXPECT_TRUE(Shown(InMarket("Detail/Panel/Lvl")));
    EXPECT_EQ(Text(InMarket("Detail/Panel/Lvl/Text")), "Lvl 6");
    EXPECT_FALSE(Shown(InMarket("Detail/Panel/BuyButton")));
    EXPECT_FALSE(Shown(InMarket("Detail/Panel/DriveButton")));
    EXPECT_EQ(Text(InMarket("Detail/Panel/Header/Balance")),
              "Balance: " + TsTools::MoneyStr(500000));

    // The second card is clicked with the first detail still open, so what the locked truck hid or
    // showed has to be set anew.
    Click(Card("Renault"));
    EXPECT_FALSE(Shown(InMarket("Detail/Panel/Header"))) << "an owned truck shows no balance";
    EXPECT_TRUE(Shown(InMarket("Detail/Panel/DriveButton")));
    EXPECT_FALSE(At<platform::Button>(InMarket("Detail/Panel/DriveButton")).interactable())
        << "the truck driven cannot be chosen again";
}

TEST_F(TruckListTest, DrivingTheBoughtTruckPutsItInTheOldOnesPlaceAndRebindsTheFollowers) {
    OpenGarage(200000, 6);
    GameObject* renault = WorldTruck();
    ASSERT_TRUE(renault);
    // Noted before the change, because the Renault is taken away and its pointer must not be used
    // after that.
    const platform::Vec3 at = renault->transform().position();
    const float fuel = At<platform::Image>(paths::kFuelGauge).fillAmount();
    BuyTruck("Volvo");
    DriveTruck("Volvo");
    Frames(1);

    GameObject* volvo = WorldTruck();
    ASSERT_TRUE(volvo);
    EXPECT_EQ(volvo->name(), "Volvo");
    EXPECT_EQ(volvo->transform().parent()->gameObject().name(), "Truck");
    // Near rather than equal: a frame has run and the new truck may have settled on its wheels.
    EXPECT_LT(glm::length(volvo->transform().position() - at), 0.3f);
    EXPECT_EQ(engine.scene().FindAllComponents<platform::VehicleController>().size(), 1u);
    EXPECT_EQ(Prefs::CurrentTruck(), "Volvo");
    // Fuel is stored per truck and read for the current one, so the current truck is switched to
    // the Renault for the reading and back again afterwards.
    Prefs::SetCurrentTruck("Renault");
    EXPECT_FLOAT_EQ(Prefs::Fuel(), fuel) << "the Renault keeps its fuel";
    Prefs::SetCurrentTruck("Volvo");

    GameObject& eye = *platform::FindWithTag("MainCamera");
    EXPECT_EQ(eye.GetComponent<VehicleCameraController>()->target.get(), volvo);
    EXPECT_EQ(eye.GetComponent<Init>()->truck(), volvo);
    EXPECT_EQ(engine.scene().FindComponent<NavigationCamera>()->target.get(), volvo);
    EXPECT_TRUE(volvo->transform().Find("TrafficSpawner"));
    auto* vc = volvo->GetComponent<platform::VehicleController>();
    EXPECT_TRUE(vc->engineRunning);
    EXPECT_EQ(vc->fuelInput, 1.f);
    EXPECT_TRUE(Shown(Card("Volvo") + "/Header/Driving"));
    EXPECT_FALSE(Shown(Card("Renault") + "/Header/Driving"));
    EXPECT_FALSE(Shown(InMarket("Detail")));

    // The menu map's marker is now a still model of the Volvo, seen only by the map's camera.
    GameObject& marker = Object(paths::kMenuTractor);
    GameObject* model = platform::Child(&marker, "Volvo");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->layer(), platform::layer::UI);
    EXPECT_TRUE(model->GetComponentsInChildren<platform::Rigidbody>(true).empty());
    EXPECT_TRUE(model->GetComponentsInChildren<platform::Collider>(true).empty());
    // A Renault left on the marker would make this 3.
    EXPECT_EQ(marker.transform().children().size(), 2u) << "the model and the shadow";

    // It drives away.
    ClosePanel();
    Touch(1, "UI/Controls/Gas", true);
    Seconds(8);
    EXPECT_GT(vc->speed(), 10.f);
    // The message is evaluated when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

class TrailerOnChangeTest : public TruckListTest, public ::testing::WithParamInterface<bool> {};

// The trailer's state decides the change. Coupled, the warning shows and the truck, the profile
// and the coupling stay as they were; waiting, it is handed to the new truck, and the arrow now
// follows the new cab.
TEST_P(TrailerOnChangeTest, AWaitingTrailerGoesWithTheNewTruckAndACoupledOneRefusesTheChange) {
    const bool coupled = GetParam();
    Prefs::SetTruckBought("Volvo");
    GiveJob("CurtainSide", "Berlin", "Bremen", coupled);
    OpenGarage(10000, 6);
    GameObject* renault = WorldTruck();
    DriveTruck("Volvo");
    Frames(1);
    GameObject* trailer = platform::FindWithTag("Trailer");
    ASSERT_TRUE(trailer);
    auto* tc = trailer->GetComponent<platform::TrailerController>();
    if (coupled) {
        EXPECT_TRUE(Shown(InGarage("Warn")));
        EXPECT_EQ(WorldTruck(), renault);
        EXPECT_EQ(Prefs::CurrentTruck(), "Renault");
        EXPECT_TRUE(tc->connected);
        EXPECT_EQ(tc->truck(), renault->GetComponent<platform::VehicleController>());
    } else {
        GameObject* volvo = WorldTruck();
        ASSERT_NE(volvo, renault);
        EXPECT_EQ(tc->truck(), volvo->GetComponent<platform::VehicleController>());
        EXPECT_TRUE(platform::Child(volvo, "Static")->activeSelf());
        auto& follow = Object(paths::kTruckArrow).RequireComponent<platform::FollowTarget>();
        EXPECT_EQ(follow.target(), platform::Child(volvo, paths::kChassisHead));
    }
}

INSTANTIATE_TEST_SUITE_P(Coupling, TrailerOnChangeTest, ::testing::Bool());

TEST_F(TruckListTest, ATruckThatCannotBeLoadedLeavesEverythingAsItWas) {
    OpenGarage(10000, 1);
    GameObject* renault = WorldTruck();
    // A market entry the vehicles have no template for, owned by the player.
    Market().Trucks.push_back({.Name = "Ghost", .Price = 1, .Hp = 1, .Image = nullptr, .Level = 1});
    // Owned, so that the missing template is the reason left for refusing.
    Prefs::SetTruckBought("Ghost");
    // Called directly, since the cards were built before this entry was added.
    Market().Drive("Ghost");
    Frames(1);
    EXPECT_EQ(WorldTruck(), renault);
    EXPECT_EQ(Prefs::CurrentTruck(), "Renault");
    EXPECT_EQ(Logged("cannot be loaded"), 1);
}

TEST_F(TruckListTest, OnlyACatalogueTruckNamesTheMenuMapModel) {
    OpenGarage(10000, 1);
    GameObject& marker = Object(paths::kMenuTractor);
    // The first two wrap a real truck's name in a path, the third is empty, and the last names a
    // trailer, not a truck. Each must be refused without anything being put on the marker.
    for (const char* name : {"../Renault", "Truck/Renault", "", "CurtainSide"}) {
        SCOPED_TRACE(name);
        // Cleared each round, so a true afterwards can only come from this call.
        Market().isNavTruckSet = false;
        const std::size_t before = marker.transform().children().size();
        Market().SetNavTruck(name);
        EXPECT_FALSE(Market().isNavTruckSet);
        EXPECT_EQ(marker.transform().children().size(), before);
    }
    Market().SetNavTruck("Scania");
    EXPECT_TRUE(platform::Child(&marker, "Scania"));
}

TEST_F(TruckListTest, BuyingTheLastTruckReportsTheCollectionOnce) {
    std::vector<std::pair<std::string, std::string>> reports;
    // Two trucks are left out so that the first purchase still leaves one missing and the second
    // completes the set.
    for (const MarketCatalogue::Entry& e : MarketCatalogue::Trucks())
        if (e.name != "Scania" && e.name != "Ford") Prefs::SetTruckBought(e.name);
    OpenGarage(1000000, 12);
    // This stands in for the scene's own reporting: it records the call and sets the given flag,
    // so the report is marked as done from then on.
    Market().SetSceneActions({.reportAchievement = [&](std::string_view id, std::string_view flag) {
        reports.emplace_back(id, flag);
        platform::PlainPrefs::SetInt(flag, 1);
    }});
    Market().Buy("Ford", true);
    EXPECT_TRUE(reports.empty()) << "the Scania is still missing";
    Market().Buy("Scania", true);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "achievement_truck_stacker");
    EXPECT_EQ(reports[0].second, Prefs::kTruckStackerDone);
    // Another purchase with the trucks complete must not report them again.
    Market().BuyTrailer("Container", true);
    EXPECT_EQ(reports.size(), 1u) << "the trailers are not all owned";
}

}  // namespace
}  // namespace fw::test
