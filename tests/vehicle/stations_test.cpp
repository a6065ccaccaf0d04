// Berlin's filling station and repair shop in the game's main scene: the truck drives into the
// filling station with half a tank (the station demo's drive) and is offered the fuel; the repair
// shop is entered as the physics reports the truck's traffic box entering its volume.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/input/input_script.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/repair_and_gas.h"
#include "vehicle/truck_damage.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using platform::PlainPrefs;

// Built from this source file's own path, so the demo script is read from the source tree and not
// from a copy.
const fs::path kStationDrive = fs::path(__FILE__).parent_path() / "../../scripts/demo/station.txt";

// Loads the main scene and gives the tests short ways to its stations, dialog and gauges. A test
// either drives the truck into a station by script or calls the station's trigger methods itself
// with TruckBox, which skips the drive but runs the same dialog.
class StationsTest : public test::GameSceneTest {
  protected:
    // Stored fuel is set before this call, so that the loaded scene starts from it. The language
    // is written after the load but before a station is entered, as the dialog's wording depends
    // on it. Each call looks up truck_ again, so a test can call it repeatedly.
    void Start(std::string_view lang = "en") {
        Prefs::SetFirstRun(false);
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        // The language the splash would have fixed.
        PlainPrefs::SetString(Prefs::kLang, lang);
        truck_ = engine.scene().FindComponent<platform::VehicleController>();
        ASSERT_NE(truck_, nullptr);
        Frames(2);
    }
    RepairAndGas& Station(const char* name) {
        return engine.scene()
            .Require(std::string("Map/Cities/Berlin/") + name)
            .RequireComponent<RepairAndGas>();
    }
    // The collider by which a station knows the truck: entering with another one opens no dialog.
    platform::Collider& TruckBox() {
        return *truck_->gameObject()
                    .transform()
                    .Find("PlayerTraffic")
                    ->gameObject()
                    .GetComponent<platform::Collider>();
    }
    std::string Text(std::string_view path) {
        return engine.scene().Require(path).RequireComponent<platform::Text>().text;
    }
    bool Shown(std::string_view path) { return engine.scene().Require(path).activeInHierarchy(); }
    // A full tap: finger 9 goes down and comes up with a frame after each, so that the UI handles
    // the press and the release separately. Both calls need the same finger number to count as one
    // touch.
    void Press(std::string_view path) {
        Touch(9, path, true);
        Frames(1);
        Touch(9, path, false);
        Frames(1);
    }
    // Reads the live value on the dashboard, which can differ from the one in the store until that
    // is saved.
    float Gauge(std::string_view path) {
        return engine.scene().Require(path).RequireComponent<platform::Image>().fillAmount();
    }

    platform::VehicleController* truck_ = nullptr;
};

TEST_F(StationsTest, DrivingIntoTheFillingStationWithHalfATankOffersTheFuel) {
    Prefs::SetFuel(0.5f);
    std::ifstream in(kStationDrive);
    std::stringstream text;
    text << in.rdbuf();
    const platform::ScriptParseResult script = platform::ParseScript(text.str(), "station");
    ASSERT_TRUE(script.ok()) << script.errors[0];
    engine.AddSystem(platform::MakeScriptPlayer(script.script));
    Start();
    // Before the demo pays.
    RunUntil(23.5);
    ASSERT_TRUE(Shown(paths::kRepairGas)) << "the truck stands in the station";
    // The drive itself burns fuel, so the tank is below the half it began with. The stored value
    // equals the gauge only because entering the station saves it, and the price is worked out
    // from it.
    const float tank = Prefs::Fuel();
    EXPECT_LT(tank, 0.5f);
    EXPECT_FLOAT_EQ(tank, Gauge(paths::kFuelGauge)) << "the live tank is stored on entry";
    // A full tank costs 800 here with no service fee, and the fraction is cut off: a tank at 0.498
    // lacks 0.502, which is 401.6 and is charged as 401. Exactly half would be 400, so more than
    // that proves the drive's fuel is charged too.
    const int amount = static_cast<int>((1 - tank) * 800);
    EXPECT_GT(amount, 400);
    EXPECT_EQ(Text(paths::kRepairGasText), "Do you want to refill your truck?\n\n This will cost " +
                                               TsTools::MoneyStr(static_cast<float>(amount)));
    EXPECT_EQ(Text(paths::kRepairGasPayText), "Sure");
    EXPECT_EQ(Text(paths::kRepairGasWatchText), "<color=#008000ff>Free</color> Refill");

    Press(paths::kRepairGasPay);
    EXPECT_FALSE(Shown(paths::kRepairGas));
    EXPECT_FLOAT_EQ(Prefs::Fuel(), 1);
    EXPECT_FLOAT_EQ(Gauge(paths::kFuelGauge), 1);
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000.f - static_cast<float>(amount));
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), static_cast<float>(amount));
    EXPECT_TRUE(Shown(paths::kFuelMessage));
    EXPECT_EQ(Text("UI/DashBoard/Fuel/Message/Image/Text"), "Truck\r\nRefilled!");
    // The message goes away by itself, within 3.1 seconds.
    Seconds(3.1f);
    EXPECT_FALSE(Shown(paths::kFuelMessage));
}

// One visit to the repair shop. The expected amount is the missing condition times 500 times the
// price factor: a condition of 0.5 at 1.5 gives 0.5 * 500 * 1.5 = 375, and 0.2 at 1 gives 400.
struct Shop {
    const char* lang;
    float price;
    float condition;
    int amount;
    const char* body;  // empty: left as it was
};

TEST_F(StationsTest, TheRepairShopChargesTheMissingConditionAtItsPrice) {
    const Shop shops[] = {
        {"en", 1, 0.5f, 250, "Do you want to repair truck?\n\n This will cost "},
        {"en", 1.5f, 0.5f, 375, "Do you want to repair truck?\n\n This will cost "},
        {"zh", 1, 0.2f, 400, "是否花费 "},
        {"fr", 1, 0.2f, 400, ""},
    };
    for (const Shop& s : shops) {
        SCOPED_TRACE(testing::Message() << s.lang << " " << s.price);
        Prefs::SetTruckDamage(s.condition);
        // The store outlives the scene load, so each row resets the balance and the spending;
        // otherwise the earlier rows' charges would add up in the checks below.
        Prefs::SetMoney(10000);
        Prefs::SetMoneySpent(0);
        Start(s.lang);
        RepairAndGas& shop = Station("BerlinRepair");
        EXPECT_TRUE(shop.isRepairShop());
        shop.price = s.price;
        // A known text to tell a rewritten label from an untouched one. The French row expects it
        // to survive, though its 400 are charged all the same.
        engine.scene().Require(paths::kRepairGasText).RequireComponent<platform::Text>().text =
            "before";
        shop.OnTriggerEnter(TruckBox());
        ASSERT_TRUE(Shown(paths::kRepairGas));
        const std::string body = Text(paths::kRepairGasText);
        if (*s.body)
            EXPECT_TRUE(body.starts_with(s.body) &&
                        body.find(TsTools::MoneyStr(static_cast<float>(s.amount))) !=
                            std::string::npos)
                << body;
        else
            EXPECT_EQ(body, "before");
        Press(paths::kRepairGasPay);
        EXPECT_FLOAT_EQ(Prefs::TruckDamage(), 1);
        EXPECT_FLOAT_EQ(Gauge(paths::kDamageGauge), 1);
        EXPECT_FLOAT_EQ(Prefs::Money(), 10000.f - static_cast<float>(s.amount));
        EXPECT_FLOAT_EQ(Prefs::MoneySpent(), static_cast<float>(s.amount));
        EXPECT_TRUE(Shown("UI/DashBoard/TruckDamage/Message"));
    }
}

TEST_F(StationsTest, AnythingLeavingClosesTheDialogAndOnlyTheTruckOpensIt) {
    Start();
    RepairAndGas& station = Station("BerlinGas");
    // The repair shop's own volume serves as a collider that is not the truck's.
    platform::Collider& other = *engine.scene()
                                     .Require("Map/Cities/Berlin/BerlinRepair")
                                     .GetComponent<platform::Collider>();
    station.OnTriggerEnter(other);
    EXPECT_FALSE(Shown(paths::kRepairGas)) << "not the truck";
    station.OnTriggerEnter(TruckBox());
    EXPECT_TRUE(Shown(paths::kRepairGas));
    // Leaving is not checked for who leaves: even this collider closes the dialog that the truck
    // opened. Entering again must then open it, so a closed dialog leaves no block behind.
    station.OnTriggerExit(other);
    EXPECT_FALSE(Shown(paths::kRepairGas));
    station.OnTriggerEnter(TruckBox());
    EXPECT_TRUE(Shown(paths::kRepairGas)) << "offered again after leaving";
}

// Paid for, the missing 0.6 would cost 300; the full 10000 and a spending of zero show that
// nothing was charged.
TEST_F(StationsTest, AWatchedVideoRepairsForNothing) {
    Prefs::SetTruckDamage(0.4f);
    Start();
    Station("BerlinRepair").OnTriggerEnter(TruckBox());
    Press(paths::kRepairGasWatch);
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), 1);
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 0);
    EXPECT_FALSE(Shown(paths::kRepairGas));
}

// A station mends the truck or fills the tank, but a wrecked or dried-up engine stays off until
// the roadside service: the wreck and the dry tank are each held back on their own.
TEST_F(StationsTest, AStationLeavesAWreckedOrDryTruckToTheRoadsideService) {
    Start();
    auto& buttons = engine.scene().Require(paths::kDashboard).RequireComponent<DashboardButtons>();
    auto* wear = truck_->gameObject().GetComponent<TruckDamage>();
    // The scene is already running, so the store and the gauge are both set by hand to agree. With
    // only 0.02 of the condition left, one hit against a building at a relative speed of 20 is
    // enough to wreck the truck.
    Prefs::SetTruckDamage(0.02f);
    engine.scene()
        .Require(paths::kDamageGauge)
        .RequireComponent<platform::Image>()
        .SetFillAmount(0.02f);
    platform::Collision hit;
    hit.layer = platform::layer::Buildings;
    hit.relativeSpeed = 20;
    wear->OnCollisionEnter(hit);
    ASSERT_TRUE(Shown(paths::kWreck));
    ASSERT_FALSE(truck_->engineRunning);

    Station("BerlinRepair").OnTriggerEnter(TruckBox());
    Press(paths::kRepairGasPay);
    // The condition is whole again, yet the wreck sign stays: the wreck is a state of its own and
    // does not follow from the gauge.
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), 1);
    EXPECT_TRUE(Shown(paths::kWreck));
    buttons.OnClick("StartStop");
    Seconds(2);
    EXPECT_FALSE(truck_->engineRunning) << "the shop does not lift the wreck";

    // Dry as well: the roadside repair lifts the wreck, but not the dry tank.
    engine.scene()
        .Require(paths::kFuelGauge)
        .RequireComponent<platform::Image>()
        .SetFillAmount(0.005f);
    // The engine is already off here, and the low gauge still brings up the fuel-out sign.
    Seconds(5);
    ASSERT_TRUE(Shown(paths::kFuelRunOut));
    // Called directly as a free service. It lifts the wreck, which leaves the dry tank as the only
    // thing holding the engine.
    buttons.RepairService(true, 0);
    Seconds(2);
    EXPECT_FALSE(truck_->engineRunning) << "still dry";
    // The truck leaves the shop before it enters the filling station, as both use the same dialog.
    Station("BerlinRepair").OnTriggerExit(TruckBox());
    Station("BerlinGas").OnTriggerEnter(TruckBox());
    Press(paths::kRepairGasPay);
    EXPECT_FLOAT_EQ(Prefs::Fuel(), 1);
    // Five seconds with a full tank show that the fuel-out state does not clear by itself later
    // on.
    Seconds(5);
    EXPECT_TRUE(Shown(paths::kFuelRunOut));
    buttons.OnClick("StartStop");
    Seconds(2);
    EXPECT_FALSE(truck_->engineRunning) << "the station does not lift the dry tank";
    // The paid form at a price of 0. It clears the last block and starts the engine itself, with
    // no press of "StartStop".
    buttons.GasService(false, 0);
    Seconds(2);
    EXPECT_TRUE(truck_->engineRunning) << "the roadside service does";
}

}  // namespace
}  // namespace fw
