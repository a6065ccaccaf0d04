#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/scene_paths.h"
#include "platform/base/mathf.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/sky/sky_controller.h"
#include "platform/test_trucks.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/dashboard_inputs.h"
#include "vehicle/driving_fixture.h"

namespace fw::test {
namespace {

using platform::GameObject;

// Adds up the truck's fuel consumption over game time, as the dashboard should.
class ConsumptionMeter final : public platform::ComponentOf<ConsumptionMeter> {
  public:
    // A double, because thousands of tiny per-frame amounts are added and the result is compared
    // to within one percent.
    double integral = 0;
    void Update() override {
        // Looked up again in each update, and skipped while the scene has no truck.
        if (auto* vc = platform::FindComponent<platform::VehicleController>())
            integral +=
                static_cast<double>(vc->currentFuelConsumption()) * platform::Time::deltaTime();
    }
};

// Answers the road rescue's call.
class RescueProbe final : public platform::ComponentOf<RescueProbe> {
  public:
    std::vector<std::string> calls;
    // Other messages are declined by returning false, so the record holds rescue calls alone.
    bool OnMessage(std::string_view method, std::string_view argument) override {
        if (method != "Rescue") return false;
        calls.emplace_back(argument);
        return true;
    }
};

class DashboardInputsTest : public DrivingTest {
  protected:
    platform::Image& gauge() { return At<platform::Image>(paths::kFuelGauge); }
    std::string Text(std::string_view path) { return At<platform::Text>(path).text; }
    bool Shown(std::string_view path) { return Object(path).activeInHierarchy(); }
    /// Lets the next slow tick (every 4.9 s) happen.
    void SlowTick() { Seconds(5); }
};

TEST_F(DashboardInputsTest, SpeedReadsTheWholeKilometresAnHour) {
    const struct {
        float kmh;
        const char* shown;
    } speeds[] = {{198.5f, "198"}, {199.5f, "199"}, {200.5f, "200"}, {0.5f, "0"}, {63.7f, "63"}};
    Launch();
    for (const auto& s : speeds) {
        Roll(s.kmh, 0.2f);
        EXPECT_EQ(Text(paths::kDashboardSpeed), s.shown) << s.kmh;
    }
    inputs().isInside = true;
    Roll(42.5f, 0.2f);
    EXPECT_EQ(Text(paths::kDashboardCabSpeed), "42");
}

TEST_F(DashboardInputsTest, MilesAnHourAreShownInMiles) {
    Launch({.mph = true});
    EXPECT_EQ(Text(paths::kDashboardSpeedUnit), "MPH");
    Roll(100.5f, 0.2f);
    EXPECT_EQ(Text(paths::kDashboardSpeed), "62");
}

TEST_F(DashboardInputsTest, GearReadsShiftingDriveStepOrReverse) {
    Launch();
    platform::VehicleController& vc = truck();
    vc.automaticGear = false;
    vc.RestartGearChange(3);
    Frames(6);
    // Through the shift the label keeps the gear it leaves.
    ASSERT_TRUE(vc.changingGear());
    EXPECT_EQ(Text(paths::kDashboardGear), "D2");
    Seconds(1);
    EXPECT_EQ(Text(paths::kDashboardGear), "D8");
    vc.RestartGearChange(-1);
    Seconds(1);
    EXPECT_EQ(Text(paths::kDashboardGear), "R");
    // Backing up shows the speed, never a negative one.
    for (int i = 0; i < 20; ++i) {
        vc.rigidbody()->SetVelocity(vc.transform().forward() * (-8.5f / 3.6f));
        Frames(1);
    }
    EXPECT_EQ(Text(paths::kDashboardSpeed), "8");
}

TEST_F(DashboardInputsTest, RevolutionNeedleStandsAtHundredDegreesWithTheEngineOff) {
    Launch();
    truck().KillOrStartEngine();
    Seconds(3);
    ASSERT_FALSE(truck().engineRunning);
    EXPECT_NEAR(Object(paths::kDashboardRpmNeedle).transform().localEulerAngles().z, 100, 0.5f);
    truck().KillOrStartEngine();
    Seconds(3);
    // At idle: 100 − rpm ÷ 70.
    EXPECT_NEAR(Object(paths::kDashboardRpmNeedle).transform().localEulerAngles().z,
                100 - truck().idleRPM / 70, 1);
}

TEST_F(DashboardInputsTest, ClockShowsHoursAndTwoDigitMinutes) {
    const struct {
        float hour;
        const char* shown;
    } clocks[] = {
        {7.05f, "7:03"}, {13.5f, "13:30"}, {13.99f, "13:59"}, {0.f, "0:00"}, {23.75f, "23:45"}};
    Launch();
    auto& sky = *engine().scene().FindComponent<platform::SkyController>();
    for (const auto& c : clocks) {
        sky.SetHour(c.hour);
        inputs().GetValues2();
        EXPECT_EQ(Text(paths::kDashboardHour), c.shown) << c.hour;
    }
}

// The gauge falls by 4 × the consumption of every 0.07 s tick: over a drive that is 4 ÷ 0.07
// times the consumption integrated over the time driven, at any frame rate. (Measured once the
// truck rolls: pulling away, the consumption per km/h spikes and a 0.07 s sample of it is rough.)
TEST_F(DashboardInputsTest, FuelGaugeFallsByTheConsumptionOfTheDrive) {
    for (float frame : {1.f / 60, 1.f / 30, 1.f / 144}) {
        SCOPED_TRACE(1 / frame);
        Prefs::SetFuel(1);
        Launch();
        auto& meter = platform::NewObject("Meter").AddComponent<ConsumptionMeter>();
        Press(paths::kControlsGas);
        const auto drive = [&](float seconds) {
            for (int i = 0, n = platform::RoundToInt(seconds / frame); i < n; ++i)
                engine().Step(frame);
        };
        drive(3);
        const double fill = gauge().fillAmount(), integral = meter.integral;
        drive(20);
        EXPECT_GT(truck().speed(), 30);
        const double used = fill - gauge().fillAmount();
        const double expected = 4.0 / 0.07 * (meter.integral - integral);
        ASSERT_GT(expected, 0);
        EXPECT_NEAR(used / expected, 1.0, 0.01);
    }
}

TEST_F(DashboardInputsTest, LowTankWarnsOnceAndADryTankStopsTheEngine) {
    Launch();
    gauge().SetFillAmount(0.305f);
    SlowTick();
    EXPECT_FALSE(Shown(paths::kFuelMessage));
    gauge().SetFillAmount(0.295f);
    SlowTick();
    EXPECT_TRUE(Shown(paths::kFuelMessage));
    EXPECT_EQ(Text("UI/DashBoard/Fuel/Message/Image/Text"), "Low fuel!");
    Seconds(10);
    EXPECT_FALSE(Shown(paths::kFuelMessage));
    SlowTick();
    EXPECT_FALSE(Shown(paths::kFuelMessage));

    ASSERT_TRUE(truck().engineRunning);
    gauge().SetFillAmount(0.005f);
    SlowTick();
    EXPECT_FALSE(truck().engineRunning);
    EXPECT_TRUE(Shown(paths::kFuelRunOut));
    EXPECT_TRUE(buttons().fuelRunOut);
    buttons().OnClick("StartStop");
    Seconds(2);
    EXPECT_FALSE(truck().engineRunning);
}

// The low-tank warning and the dry tank are handled once per visit: a tank filled without the
// roadside service (as a station fills it) leaves the engine off and the refuel button up.
TEST_F(DashboardInputsTest, ATankFilledWithoutTheRoadsideServiceKeepsTheDryTankBlock) {
    Launch();
    gauge().SetFillAmount(0.2f);
    SlowTick();
    ASSERT_TRUE(Shown(paths::kFuelMessage));
    gauge().SetFillAmount(0.005f);
    SlowTick();
    ASSERT_TRUE(inputs().isFuelRunOut);
    gauge().SetFillAmount(1);
    SlowTick();
    EXPECT_TRUE(buttons().fuelRunOut);
    EXPECT_TRUE(Shown(paths::kFuelRunOut));
    buttons().OnClick("StartStop");
    Seconds(2);
    EXPECT_FALSE(truck().engineRunning);
    // The roadside service lifts it.
    buttons().GasService(true, 0);
    Seconds(2);
    EXPECT_TRUE(truck().engineRunning);
    EXPECT_FALSE(Shown(paths::kFuelRunOut));
}

// The gauge is the tank; the stored level is only as new as the last save.
TEST_F(DashboardInputsTest, RebindingTheSameTruckKeepsTheLiveTank) {
    Prefs::SetFuel(0.9f);
    Launch();
    EXPECT_FLOAT_EQ(gauge().fillAmount(), 0.9f);
    gauge().SetFillAmount(0.4f);
    // Binds the dashboard again while the profile still says 0.9: the gauge must win, and its 0.4
    // must be written back to the profile.
    inputs().SetLabels();
    EXPECT_FLOAT_EQ(gauge().fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(Prefs::Fuel(), 0.4f);
}

TEST_F(DashboardInputsTest, AnotherTruckShowsItsOwnStoredTank) {
    // Fuel is stored per truck, so the current truck is chosen before its level is written.
    Prefs::SetCurrentTruck("Renault");
    Prefs::SetFuel(0.9f);
    Launch();
    gauge().SetFillAmount(0.4f);
    // With 0.4 on the gauge and in the first truck's record, a reading of 0.6 can come from the
    // second truck's record alone.
    Prefs::SetFuel(0.4f);
    Prefs::SetCurrentTruck("Volvo");
    Prefs::SetFuel(0.6f);
    platform::Destroy(&truck().gameObject());
    platform::test::MakeTruck(engine().scene(), {10, 1.05f, 0});
    inputs().SetLabels();
    EXPECT_FLOAT_EQ(gauge().fillAmount(), 0.6f);
}

TEST_F(DashboardInputsTest, NoDashboardHidesIt) {
    Launch({.noDashboard = true});
    EXPECT_FALSE(Object(paths::kDashboard).activeSelf());
    EXPECT_FALSE(inputs().enabled());
}

TEST_F(DashboardInputsTest, AFlungTruckIsRescuedForFree) {
    Launch();
    // The probe sits under the canvas with this object name, where the rescue message is expected
    // to arrive.
    auto& probe =
        platform::NewObject("RescueMenu", &Object("UI").transform()).AddComponent<RescueProbe>();
    // Holds 260 km/h for five seconds, long enough for a slow tick to see it.
    Roll(260, 5);
    // Stops the test here if nothing was recorded, since front() on an empty vector is undefined.
    ASSERT_FALSE(probe.calls.empty());
    EXPECT_EQ(probe.calls.front(), "true");
}

}  // namespace
}  // namespace fw::test
