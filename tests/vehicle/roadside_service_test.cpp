/*
 * Takes the roadside service from a dry tank or a wreck through to its payment, and checks the
 * balance, the gauges, the dialog and the engine. Stored values such as money, fuel, damage and
 * language go in before Launch; the live gauge and the dashboard's state are changed after it.
 * Refuelling and repair share one dialog, opened through the dashboard's buttons, and its two
 * buttons either charge the player or give the service for a watched video. The price is a fee of
 * 500 plus the missing share of 1080 for fuel or of 500 for repair.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/scene_paths.h"
#include "platform/base/number_format.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/dashboard_inputs.h"
#include "vehicle/driving_fixture.h"

namespace fw::test {
namespace {

class RoadsideServiceTest : public DrivingTest {
  protected:
    // Amounts are compared as literal text such as "€ 810", so the number format is pinned for as
    // long as the fixture lives.
    RoadsideServiceTest() : locale_(platform::NumberLocale::Invariant()) {}
    std::string Text(std::string_view path) { return At<platform::Text>(path).text; }
    bool Shown(std::string_view path) { return Object(path).activeInHierarchy(); }
    platform::Image& fuelGauge() { return At<platform::Image>(paths::kFuelGauge); }
    /// Drains the tank until the dashboard stops the engine.
    void RunDry() {
        // Half a percent of a tank is left, little enough for the five seconds that follow to
        // bring on the fuel-out state.
        fuelGauge().SetFillAmount(0.005f);
        Seconds(5);
    }

  private:
    platform::ScopedNumberLocale locale_;
};

TEST_F(RoadsideServiceTest, ADryTankStopsTheEngineAndOffersTheService) {
    Launch();
    RunDry();
    EXPECT_FALSE(truck().engineRunning);
    EXPECT_TRUE(Shown(paths::kFuelRunOut));
    Click(paths::kFuelRunOut);
    EXPECT_TRUE(Shown(paths::kRepairGas));
}

// Three quarters of the tank are missing: 0.75 * 1080 = 810 for the fuel, and the fee of 500 makes
// 1310.
TEST_F(RoadsideServiceTest, RefuellingATankStoredAtAQuarterCosts1310) {
    Prefs::SetMoney(5000);
    Prefs::SetFuel(0.25f);
    Launch();
    RunDry();
    // What the tank held when it was last saved is what the tank holds.
    fuelGauge().SetFillAmount(0.25f);
    buttons().OnClick("FuelRunOut");
    EXPECT_EQ(Text(paths::kRepairGasText),
              "Call assistance service?\n\n This will cost € 810 fuel and € 500 service fee");
    EXPECT_EQ(Text(paths::kRepairGasPayText), "Sure");
    EXPECT_EQ(Text(paths::kRepairGasWatchText), "<color=#008000ff>Free</color> Fuel");
    Click(paths::kRepairGasPay);
    EXPECT_FLOAT_EQ(Prefs::Money(), 5000 - 1310);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 1310);
    EXPECT_FLOAT_EQ(Prefs::Fuel(), 1);
    EXPECT_FLOAT_EQ(fuelGauge().fillAmount(), 1);
    EXPECT_FALSE(Shown(paths::kRepairGas));
    EXPECT_FALSE(Shown(paths::kFuelRunOut));
    EXPECT_FALSE(buttons().isWreckOrFuelOut());
    // Paying restarts the engine by itself, with no press of "StartStop", so the first press below
    // has to stop it and the second to start it.
    Seconds(2);
    ASSERT_TRUE(truck().engineRunning);
    // And "StartStop" works again both ways.
    buttons().OnClick("StartStop");
    EXPECT_FALSE(truck().engineRunning);
    buttons().OnClick("StartStop");
    Seconds(2);
    EXPECT_TRUE(truck().engineRunning);
}

// The price is the fuel missing now, not what the last save stored.
TEST_F(RoadsideServiceTest, ADryTankIsChargedAsDryThoughTheStoreSaysFull) {
    Prefs::SetMoney(5000);
    Prefs::SetFuel(1);
    Launch();
    RunDry();
    // RunDry sets the gauge near zero, not at it; an exact 0 makes the whole 1080 due. Priced from
    // the stored 1, the fuel would cost nothing and 4500 would be left instead of 3420.
    fuelGauge().SetFillAmount(0);
    buttons().OnClick("FuelRunOut");
    Click(paths::kRepairGasPay);
    EXPECT_FLOAT_EQ(Prefs::Money(), 5000 - 1080 - 500);
}

// An edited store can say more than full: that is no credit, only the fee is charged.
TEST_F(RoadsideServiceTest, MoreThanFullIsChargedTheFeeOnly) {
    Prefs::SetMoney(5000);
    // The missing share is 1 - 1.5 = -0.5, which at 500 for a full repair would take 250 off the
    // fee if it were not held at zero.
    Prefs::SetTruckDamage(1.5f);
    Launch();
    buttons().OnClick("Wreck");
    Click(paths::kRepairGasPay);
    EXPECT_FLOAT_EQ(Prefs::Money(), 4500);
}

// The stored damage value is the condition left, with 1 for a whole truck: 0.6 is missing, 0.6 *
// 500 = 300, and the fee brings it to 800.
TEST_F(RoadsideServiceTest, RepairingATruckAtFortyPercentCosts800) {
    Prefs::SetMoney(1000);
    Prefs::SetTruckDamage(0.4f);
    platform::PlainPrefs::SetString("lang", "zh");
    Launch();
    buttons().OnClick("Wreck");
    EXPECT_EQ(Text(paths::kRepairGasText), "是否花费 € 300 维修费和 € 500 服务费用于维修车辆");
    EXPECT_EQ(Text(paths::kRepairGasPayText), "确定");
    EXPECT_EQ(Text(paths::kRepairGasWatchText), "<color=#008000ff>免费</color>维修");
    Click(paths::kRepairGasPay);
    EXPECT_FLOAT_EQ(Prefs::Money(), 200);
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), 1);
    EXPECT_FLOAT_EQ(At<platform::Image>(paths::kDamageGauge).fillAmount(), 1);
}

TEST_F(RoadsideServiceTest, AnotherLanguageLeavesTheTextsAsTheyWere) {
    platform::PlainPrefs::SetString("lang", "de");
    Launch();
    // A marker text shows whether the dialog wrote anything: for a language it has no wording for,
    // it must leave the label alone.
    At<platform::Text>(paths::kRepairGasText).text = "unchanged";
    buttons().OnClick("Wreck");
    EXPECT_EQ(Text(paths::kRepairGasText), "unchanged");
}

TEST_F(RoadsideServiceTest, AWatchedVideoRefuelsForFreeAndStartsTheEngineSilently) {
    Prefs::SetMoney(300);
    Launch();
    RunDry();
    buttons().OnClick("FuelRunOut");
    // Off a phone the video counts as watched at once.
    Click(paths::kRepairGasWatch);
    EXPECT_FLOAT_EQ(Prefs::Money(), 300);
    EXPECT_FLOAT_EQ(fuelGauge().fillAmount(), 1);
    EXPECT_FALSE(Shown(paths::kRepairGas));
    // Checked before any further seconds are run, while the engine is still starting; two seconds
    // later it runs.
    EXPECT_TRUE(truck().engineStarting());
    EXPECT_FALSE(truck().engineStartSound());
    Seconds(2);
    EXPECT_TRUE(truck().engineRunning);
}

TEST_F(RoadsideServiceTest, TheRewardArrivesAsAMessage) {
    Prefs::SetMoney(300);
    Launch();
    RunDry();
    // Both arguments travel in one string: "true" stands for the free service, so the 300 stay
    // untouched. Text that does not parse, like "maybe" below, makes SendMessage return false.
    EXPECT_TRUE(Object(paths::kDashboard).SendMessage("GasService", "true,0"));
    EXPECT_FLOAT_EQ(Prefs::Money(), 300);
    EXPECT_FALSE(buttons().fuelRunOut);
    EXPECT_FALSE(Object(paths::kDashboard).SendMessage("RepairService", "maybe"));
}

TEST_F(RoadsideServiceTest, OpeningTheDialogMakesTheVideoButtonWorkAgain) {
    Launch();
    At<platform::Button>(paths::kRepairGasWatch).SetInteractable(false);
    buttons().OnClick("Wreck");
    EXPECT_TRUE(At<platform::Button>(paths::kRepairGasWatch).interactable());
    // Opening the dialog again must replace the pay button's listener, not add one: with two, a
    // single click would charge twice.
    EXPECT_EQ(At<platform::Button>(paths::kRepairGasPay).onClick.listenerCount(), 1u);
    buttons().OnClick("Wreck");
    EXPECT_EQ(At<platform::Button>(paths::kRepairGasPay).onClick.listenerCount(), 1u);
}

// A full tank does not mend a wreck, nor a repair fill a dry tank.
TEST_F(RoadsideServiceTest, OneServiceDoesNotLiftTheOtherConditionsBlock) {
    Prefs::SetMoney(5000);
    Launch();
    RunDry();
    // The truck is now both dry and wrecked. Refuelling clears only the first, so neither the
    // service nor "StartStop" may start the engine until the repair clears the second.
    buttons().wrecked = true;
    buttons().OnClick("FuelRunOut");
    Click(paths::kRepairGasPay);
    Seconds(2);
    EXPECT_FALSE(truck().engineRunning);
    buttons().OnClick("StartStop");
    Seconds(2);
    EXPECT_FALSE(truck().engineRunning);
    buttons().OnClick("Wreck");
    Click(paths::kRepairGasPay);
    Seconds(2);
    EXPECT_TRUE(truck().engineRunning);
}

}  // namespace
}  // namespace fw::test
