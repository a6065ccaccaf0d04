// The autopilot on the game's own headless main scene, pressing the controls by path as a finger
// would: which job it takes from the board, and how it meets a car standing in its lane.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/autopilot.h"
#include "catalogue/scene_paths.h"
#include "jobs/delivery_fixture.h"
#include "platform/core/spline.h"
#include "platform/physics/physics.h"
#include "platform/traffic/traffic.h"
#include "platform/ui/ui_widgets.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/ts_tools.h"

namespace fw::test {
namespace {

class AutopilotTest : public DeliveryTest {
  protected:
    void StartAutopilot() {
        engine.AddSystem(std::make_unique<Autopilot>([] { return true; }));
        pilot = engine.GetSystem<Autopilot>();
        ASSERT_NE(pilot, nullptr);
    }
    bool Said(const std::string& text) const {
        return std::any_of(pilot->lines().begin(), pilot->lines().end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    /// What it said, for a failure's message.
    std::string Lines() const {
        std::string all;
        for (const std::string& l : pilot->lines()) all += l + "\n";
        return all;
    }
    /// Steps up to `seconds` of real time, stopping early once `done` holds.
    bool RunFor(double seconds, const std::function<bool()>& done) {
        const double until = engine.time().realtimeSinceStartup + seconds;
        while (engine.time().realtimeSinceStartup < until) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    platform::VehicleController& Truck() {
        return *TheInit().truck()->GetComponent<platform::VehicleController>();
    }
    /// How far along its track the truck is, m.
    float Along() {
        return pilot->track().Locate(TheInit().truck()->transform().position(), 0, 400);
    }
    /// Runs until the autopilot drives along its track at speed, on the track's line.
    bool RunUntilOnTheTrack() {
        return RunFor(60, [&] {
            const RouteTrack& track = pilot->track();
            return !track.empty() && Truck().speed() > 8 &&
                   std::abs(track.Offset(TheInit().truck()->transform().position(), Along())) < 1;
        });
    }

    Autopilot* pilot = nullptr;
};

struct BoardCase {
    const char* name;
    std::vector<JobList::Trailer> catalogue;
    bool taken;  ///< a job is taken, with the first trailer of the catalogue the player owns
};

class AutopilotBoardTest : public AutopilotTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(AutopilotBoardTest, TakesOnlyAJobTheLevelAndTheGarageAllow) {
    const BoardCase& c = GetParam();
    Load();
    Board().catalogue = Catalogue(c.catalogue);
    StartAutopilot();
    RunFor(60, [&] { return Said("took the job") || Said("found no job"); });
    if (c.taken) {
        ASSERT_TRUE(Said("took the job")) << c.name;
        EXPECT_EQ(Prefs::Job::Name(), "CurtainSide");
        EXPECT_EQ(Prefs::Job::From(), "Berlin");
        EXPECT_NE(Prefs::Job::JobID(), 0);
        // The board is closed again and the game runs on.
        EXPECT_FALSE(Shown("UI/SettingsPanel"));
        EXPECT_GT(engine.time().timeScale, 0.f);
    } else {
        ASSERT_TRUE(Said("found no job the level allows")) << c.name;
        EXPECT_TRUE(Said("passed over Job1 (Lvl 5)"));
        EXPECT_EQ(Prefs::Job::JobID(), 0);
        // Nothing was asked of the board that it refuses: no refusal notice is left open.
        EXPECT_FALSE(Shown(std::string(kBoard) + "/Jobs/Warn"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, AutopilotBoardTest,
    ::testing::Values(
        BoardCase{"OwnTrailer", {{"CurtainSide", 1, nullptr}}, true},
        // Woods is open at level 1 but the player has none: its jobs are passed.
        BoardCase{"OwnedOverNotOwned", {{"Woods", 1, nullptr}, {"CurtainSide", 1, nullptr}}, true},
        // Every job needs level 5.
        BoardCase{"AllLocked", {{"Container", 5, nullptr}}, false}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return info.param.name; });

struct BuyCase {
    const char* name;
    float money;
    bool buys;  ///< the Container (€ 8,000) is bought from the garage and its job taken
};

class AutopilotBuysTest : public AutopilotTest, public ::testing::WithParamInterface<BuyCase> {};

// Every job on the board needs a Container, which the player does not own.
TEST_P(AutopilotBuysTest, BuysTheTrailerTheBoardsJobsNeedWhenTheMoneyCoversIt) {
    const BuyCase& c = GetParam();
    Load();
    ASSERT_FALSE(Prefs::GetTruckBought("Container"));
    Prefs::SetMoney(c.money);
    Board().catalogue = Catalogue({{"Container", 1, nullptr}});
    StartAutopilot();
    RunFor(90, [&] { return Said("took the job") || Said("cannot afford"); });
    EXPECT_TRUE(Said("passed over Job1 (no trailer for it)")) << Lines();
    EXPECT_EQ(Prefs::GetTruckBought("Container"), c.buys) << Lines();
    if (c.buys) {
        EXPECT_TRUE(Said("bought the trailer Container for " + TsTools::MoneyStr(8000))) << Lines();
        ASSERT_TRUE(Said("took the job")) << Lines();
        EXPECT_EQ(Prefs::Job::Name(), "Container");
        EXPECT_FLOAT_EQ(Prefs::Money(), c.money - 8000);
        EXPECT_FALSE(Shown("UI/SettingsPanel"));
    } else {
        EXPECT_TRUE(Said("cannot afford the trailer Container")) << Lines();
        EXPECT_FALSE(Said("bought the trailer"));
        EXPECT_FLOAT_EQ(Prefs::Money(), c.money);
        EXPECT_EQ(Prefs::Job::JobID(), 0);
        // Waiting on, it says so once, not at every look at the board.
        RunFor(40, [] { return false; });
        EXPECT_EQ(std::count_if(pilot->lines().begin(), pilot->lines().end(),
                                [](const std::string& l) {
                                    return l.find("cannot afford") != std::string::npos;
                                }),
                  1)
            << Lines();
    }
}

INSTANTIATE_TEST_SUITE_P(Money, AutopilotBuysTest,
                         ::testing::Values(BuyCase{"Enough", 10000, true},
                                           BuyCase{"TooLittle", 7999, false}),
                         [](const ::testing::TestParamInfo<BuyCase>& info) {
                             return info.param.name;
                         });

TEST_F(AutopilotTest, ItsTrackRunsFromTheYardAlongTheRoadsToTheDestinationsBay) {
    LoadWithJob("Milan", true);
    StartAutopilot();
    ASSERT_TRUE(RunFor(30, [&] { return !pilot->track().empty(); }));
    const RouteTrack& track = pilot->track();
    ASSERT_GE(track.pieces().size(), 3u);
    EXPECT_EQ(track.pieces().front(), "BerlinExit(Clone)");
    EXPECT_EQ(track.pieces().back(), "MilanEnter(Clone)");
    // The pieces join up: no step along the line is longer than a plaza is wide.
    float longest = 0;
    for (float s = 0; s + 2 < track.length(); s += 2)
        longest = std::max(longest, glm::distance(track.PointAt(s), track.PointAt(s + 2)));
    EXPECT_LE(longest, 2.01f);
    const auto flat = [](platform::Vec3 a, platform::Vec3 b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    };
    EXPECT_LT(flat(track.PointAt(track.length()), Get(Area("Milan")).transform().position()), 30);
    EXPECT_GT(track.length(), 5000);
}

class AutopilotSteeringTest : public AutopilotTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotSteeringTest, KeepsToItsLaneWithEachSteeringMethod) {
    Prefs::SetController(GetParam());
    LoadWithJob("Milan", true);
    StartAutopilot();
    platform::GameObject* truck = TheInit().truck();
    const RouteTrack& track = pilot->track();
    const auto along = [&] { return track.Locate(truck->transform().position(), 0, 1e6f); };
    // Out of the yard, through the plaza and a kilometre down the motorway.
    ASSERT_TRUE(RunFor(180, [&] { return !track.empty() && along() > 1200; })) << Lines();
    EXPECT_LT(std::abs(track.Offset(truck->transform().position(), along())), 1.f);
    EXPECT_GT(Truck().speed(), 50);
    EXPECT_FALSE(Said("stuck"));
}

// 0 the steering buttons, 1 tilt, 2 the wheel.
INSTANTIATE_TEST_SUITE_P(Methods, AutopilotSteeringTest, ::testing::Values(0, 1, 2));

TEST_F(AutopilotTest, TheSettingsSwitchLetsItDriveAndStopsIt) {
    Load();
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}});
    InstallAutopilot(engine, false);
    pilot = engine.GetSystem<Autopilot>();
    ASSERT_NE(pilot, nullptr);
    Seconds(2);
    EXPECT_TRUE(pilot->lines().empty());

    OpenPanel();
    Tap("UI/SettingsPanel/Header/Settings");
    Tap("UI/SettingsPanel/Settings/Autodrive/On");
    EXPECT_TRUE(Prefs::Autodrive());
    ClosePanel();
    ASSERT_TRUE(RunFor(60, [&] { return Said("took the job"); }));
    EXPECT_TRUE(Said("switched on"));

    // Off (as its "Off" button stores it): it lets go of every control at once.
    RunFor(20, [&] { return Truck().speed() > 5; });
    Prefs::SetAutodrive(false);
    Seconds(1);
    EXPECT_TRUE(Said("switched off"));
    for (const char* pedal : {"UI/Controls/Gas", "UI/Controls/Brake", "UI/Controls/Handbrake"})
        EXPECT_FALSE(Get(pedal).GetComponent<platform::HoldButton>()->pressing()) << pedal;
}

TEST_F(AutopilotTest, StopsBehindACarStandingInItsLaneAndPassesItAfterAWhile) {
    LoadWithJob("Milan", true);
    StartAutopilot();
    // Out on the motorway first.
    ASSERT_TRUE(RunFor(240, [&] {
        return pilot->stage() == Autopilot::Stage::Route && pilot->track().length() > 0 &&
               Truck().speed() > 60;
    }));
    auto& traffic = platform::TrafficSystem::Get();
    platform::GameObject* truck = TheInit().truck();
    const platform::Vec3 at = truck->transform().position();
    std::vector<platform::TrafficRoad*> roads = traffic.RoadsNear(at, 8);
    ASSERT_FALSE(roads.empty());
    platform::TrafficRoad& road = *roads.front();
    const platform::Spline::Nearest near = road.spline()->FindNearest(at);
    const platform::Vec3 tangent = road.spline()->TangentAtDistance(near.distance);
    const int direction = glm::dot(tangent, truck->transform().forward()) > 0 ? 1 : -1;
    const float progress = direction > 0 ? near.distance : road.spline()->Length() - near.distance;
    // No other traffic to muddle what is measured, and every car the traffic puts on the road
    // from now on stands where it is put.
    for (platform::TrafficSpawner* spawner :
         engine.scene().FindAllComponents<platform::TrafficSpawner>())
        spawner->maxCars = 0;
    for (platform::TrafficCar* car : traffic.DrivingVehicles()) traffic.Despawn(*car);
    for (platform::TrafficCar* car : traffic.Vehicles()) car->topSpeedKmh = 0;
    platform::TrafficCar* car = traffic.SpawnAt(road, direction, 0, progress + 250);
    ASSERT_NE(car, nullptr);

    // It brakes to a stop behind the car, a safe gap from its back, and waits there.
    const auto gap = [&] {
        const platform::Vec3 d =
            car->gameObject().transform().position() - truck->transform().position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    ASSERT_TRUE(RunFor(60, [&] { return Truck().speed() < 0.5f && car->speed() < 0.1f; }));
    EXPECT_GT(gap(), 8.f);
    EXPECT_LT(gap(), 30.f);
    const double stopped = engine.time().time;
    RunFor(Autopilot::kBlockedSeconds, [&] { return Said("passing a car that stands"); });
    ASSERT_TRUE(Said("passing a car that stands"));
    EXPECT_GE(engine.time().time - stopped, 10.0);
    EXPECT_FALSE(Said("blocked"));
}

TEST_F(AutopilotTest, BlockedForAMinuteWithoutARoadRescueItCancelsTheJobFromTheBoard) {
    LoadWithJob("Milan", true, 250, 3000);
    // No rescue dialog in this scene: the tow button has nothing to open.
    engine.scene().Destroy(Get("UI/RescueMenu"));
    StartAutopilot();
    // On the yard road, then a wall across it a little way ahead.
    platform::GameObject* truck = TheInit().truck();
    const RouteTrack& track = pilot->track();
    const auto along = [&] { return Along(); };
    ASSERT_TRUE(RunUntilOnTheTrack());
    const float at = along() + 30;
    platform::GameObject& wall = engine.scene().Create("Wall");
    // The track lies on the ground plane; the wall stands on the road.
    const platform::Vec3 base =
        track.PointAt(at) + platform::Vec3(0, truck->transform().position().y + 1, 0);
    wall.transform().SetPositionAndRotation(base, platform::LookRotation(track.TangentAt(at)));
    wall.AddComponent<platform::BoxCollider>().SetSize({30, 8, 1});
    const float money = Prefs::Money();
    ASSERT_TRUE(RunFor(Autopilot::kBlockedSeconds + 60, [&] {
        return Said("cancelled the job from the board");
    })) << Lines();
    EXPECT_TRUE(Said("blocked for a minute, and there is no road rescue"));
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FLOAT_EQ(Prefs::Money(), money - 3000.f / 5);
    EXPECT_FALSE(Shown("UI/SettingsPanel"));
}

TEST_F(AutopilotTest, ATankRunDryIsFilledByTheDashboardsServiceAndTheDrivingGoesOn) {
    Load();
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}});
    const float money = Prefs::Money();
    // The tank runs dry: the engine dies and the dashboard offers its fuel service.
    Get(paths::kFuelGauge).GetComponent<platform::Image>()->SetFillAmount(0.005f);
    Seconds(1);
    ASSERT_FALSE(Truck().engineRunning);
    StartAutopilot();
    ASSERT_TRUE(RunFor(90, [&] { return Said("took the job"); })) << Lines();
    EXPECT_TRUE(Said("paid for fuel and repairs")) << Lines();
    EXPECT_GT(Get(paths::kFuelGauge).GetComponent<platform::Image>()->fillAmount(), 0.9f);
    EXPECT_LT(Prefs::Money(), money);
    EXPECT_TRUE(Truck().engineRunning);
}

TEST_F(AutopilotTest, OutOfTownWithoutAJobItIsTowedToADepotAndTakesTheNextJobThere) {
    Load();
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}});
    Warp("Map/A9/Roadside/LayBy");
    Seconds(2);
    ASSERT_EQ(Prefs::CurrentCity(), "") << "the lay-by is out of town";
    StartAutopilot();
    ASSERT_TRUE(RunFor(90, [&] { return Said("took the job"); })) << Lines();
    EXPECT_TRUE(Said("calling the road rescue to the nearest depot")) << Lines();
    EXPECT_TRUE(Said("towed to the depot in")) << Lines();
    EXPECT_NE(Prefs::CurrentCity(), "");
    EXPECT_NE(Prefs::Job::JobID(), 0);
}

struct YardCase {
    const char* name;
    const char* start;  ///< where the truck stands when the job is taken
};

class AutopilotYardTest : public AutopilotTest, public ::testing::WithParamInterface<YardCase> {};

// A job taken where the last one ended: the truck stands in the yard facing anywhere but away
// from the waiting trailer, which stands in the lane with its nose to the gate.
TEST_P(AutopilotYardTest, TurnsInTheYardAndCouplesTheTrailerWithoutTheRoadRescue) {
    const YardCase& c = GetParam();
    LoadWithJob("Milan", false);
    Warp(c.start);
    StartAutopilot();
    RunFor(150, [] { return Prefs::IsTrailerContacted(); });
    EXPECT_TRUE(Prefs::IsTrailerContacted()) << c.name << "\n" << Lines();
    EXPECT_FALSE(Said("stuck")) << Lines();
    EXPECT_FALSE(Said("road rescue")) << Lines();
}

INSTANTIATE_TEST_SUITE_P(
    Starts, AutopilotYardTest,
    ::testing::Values(YardCase{"DeliveryBay", "Areas/DeliverAreas/Berlin/ParkPoint"},
                      // Facing the trailer's nose down its own lane.
                      YardCase{"JobStation", "Map/Cities/Berlin/BerlinRepair/Jobs"}),
    [](const ::testing::TestParamInfo<YardCase>& info) { return info.param.name; });

// The whole turn of the job loop in the yard: in through the gate with the last job's trailer,
// parked at the bay, the next job taken there and its trailer reached from the bay.
TEST_F(AutopilotTest, DeliveredInTheYardItTakesTheNextJobAndCouplesItsTrailerWithoutTheRescue) {
    GiveJob("CurtainSide", "Leipzig", "Berlin", true);
    Load();
    if (Find(kTutorialClose) && Shown(kTutorialClose)) Tap(kTutorialClose);
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}});
    Warp("Map/Cities/Berlin/BerlinRepair/Jobs");
    StartAutopilot();
    const float money = Prefs::Money();
    RunFor(300,
           [&] { return (Said("took the job") && Prefs::IsTrailerContacted()) || Said("stuck"); });
    ASSERT_TRUE(Said("delivered to Berlin")) << Lines();
    // Paid for the delivery and nothing spent on a rescue.
    EXPECT_GT(Prefs::Money(), money);
    EXPECT_TRUE(Prefs::IsTrailerContacted()) << Lines();
    EXPECT_FALSE(Said("stuck")) << Lines();
}

struct BowCase {
    const char* name;
    int layer;  ///< what it is to the scene: a prop, or a traffic car's body
};

class AutopilotBowTest : public AutopilotTest, public ::testing::WithParamInterface<BowCase> {};

// Something the traffic ahead does not count stands across the truck's lane on the yard road: it
// stops short of it, waits, then backs off and goes round it on the other lane.
TEST_P(AutopilotBowTest, StopsShortOfWhatStandsAcrossItsBowAndGoesRoundIt) {
    LoadWithJob("Milan", true);
    StartAutopilot();
    platform::GameObject* truck = TheInit().truck();
    const RouteTrack& track = pilot->track();
    const auto along = [&] { return Along(); };
    ASSERT_TRUE(RunUntilOnTheTrack());
    // A car's length across the lane, a little to its right, 30 m on.
    const float at = along() + 30;
    const platform::Vec3 tangent = track.TangentAt(at);
    const platform::Vec3 right(tangent.z, 0, -tangent.x);
    platform::GameObject& block = engine.scene().Create("Block");
    block.SetLayer(GetParam().layer);
    block.transform().SetPositionAndRotation(
        track.PointAt(at) + right * 1.f +
            platform::Vec3(0, truck->transform().position().y + 0.8f, 0),
        platform::LookRotation(tangent));
    block.AddComponent<platform::BoxCollider>().SetSize({4.5f, 1.4f, 1.8f});
    // From the front bumper to the block's near face, along the track; what counts is the gap
    // while the cab is not yet clear of the block's left end.
    const auto corner = [&] {
        const platform::Transform& t = truck->transform();
        return t.position() + t.forward() * 3.5f + t.right() * 1.25f;
    };
    const auto gap = [&] { return at - 0.9f - track.Locate(corner(), 0, 400); };
    const auto overlaps = [&] {
        return track.Offset(corner(), track.Locate(corner(), 0, 400)) > -1.25f;
    };
    float nearest = 1e9f;
    ASSERT_TRUE(RunFor(40, [&] {
        nearest = std::min(nearest, gap());
        return Truck().speed() < 0.3f && gap() < 15;
    })) << Lines();
    EXPECT_GT(gap(), 1.f);
    RunFor(Autopilot::kBlockedSeconds, [&] {
        if (overlaps()) nearest = std::min(nearest, gap());
        return along() > at + 15;
    });
    EXPECT_TRUE(Said("stands across the bow: backing off to go round it on the left")) << Lines();
    EXPECT_GT(along(), at + 15) << Lines();
    EXPECT_GT(nearest, 0.5f) << "it touched what stood in its way";
    EXPECT_FALSE(Said("stuck")) << Lines();
    EXPECT_FALSE(Said("held back")) << Lines();
}

INSTANTIATE_TEST_SUITE_P(Things, AutopilotBowTest,
                         ::testing::Values(BowCase{"Crate", platform::layer::Props},
                                           BowCase{"TrafficCarBody", platform::layer::Traffic}),
                         [](const ::testing::TestParamInfo<BowCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace fw::test
