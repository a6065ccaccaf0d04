// The accepted job at the main scene's start: a coupled trailer restored behind the truck, a
// trailer waiting at its start city, and a job whose trailer cannot be spawned.

#include <gtest/gtest.h>

#include <exception>
#include <ostream>
#include <string>

#include "catalogue/scene_paths.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_widgets.h"
#include "platform/vehicle/follow.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw::test {
namespace {

using platform::GameObject;
using platform::Vec3;

// Writes a saved profile, launches the main scene and checks what the start-up made of the
// accepted job. A job given as coupled must end with the trailer jointed to the truck and the
// route visible, while a waiting job leaves the trailer parked, the route hidden and the arrow
// pointing at the trailer. The profile is written before the launch because the start-up reads it;
// one case accepts its job afterwards so that it can call SpawnTrailer directly. Jobs that cannot
// be served must be dropped whole, with no trailer, route or saved progress left over.
float Yaw(const GameObject& o) {
    return o.transform().eulerAngles().y;
}

// Returns a world position, so points on two different objects can be compared. The result of Find
// is used unchecked, so the child has to exist.
Vec3 PointOf(GameObject& o, const char* child) {
    return o.transform().Find(child)->position();
}

// savedAngle decides whether a trailer rotation is stored before the launch; name becomes the
// test's suffix.
struct Coupled {
    const char* name;
    bool savedAngle;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const Coupled& c, std::ostream* os) {
    *os << c.name;
}

class CoupledJobTest : public MainSceneTest, public ::testing::WithParamInterface<Coupled> {};

TEST_P(CoupledJobTest, TheTrailerIsCoupledBehindTheTruck) {
    Prefs::SetFirstRun(false);
    GiveJob("CurtainSide", "Berlin", "Bremen", true);
    // The saved angle is 25 degrees off the spawn yaw, far more than the 0.01 tolerance below, so
    // a start that ignored it would fail.
    const float trailerYaw = GetParam().savedAngle ? places::kSpawnYaw + 25 : places::kSpawnYaw;
    if (GetParam().savedAngle) Prefs::SetLastTrailerRotation(platform::Euler(0, trailerYaw, 0));
    Launch();

    GameObject* trailer = Trailer();
    // A fatal check, because the pointer is dereferenced from here on.
    ASSERT_NE(trailer, nullptr);
    EXPECT_EQ(trailer->name(), "CurtainSide");
    EXPECT_EQ(init().trailerTransform(), trailer);
    EXPECT_TRUE(init().isTrailer());
    EXPECT_NEAR(Yaw(*trailer), trailerYaw, 0.01f);
    // The kingpin sits on the fifth wheel.
    EXPECT_LT(glm::distance(PointOf(*trailer, paths::kConnectPoint),
                            PointOf(*Truck(), paths::kConnectPoint)),
              1e-3f);
    // Coupling switches off the "Static" child on both vehicles; the failed spawn further down
    // checks that the truck's stays on.
    EXPECT_FALSE(trailer->transform().Find("Static")->gameObject().activeSelf());
    EXPECT_FALSE(Truck()->transform().Find("Static")->gameObject().activeSelf());

    auto* joint = trailer->GetComponent<platform::ConfigurableJoint>();
    EXPECT_EQ(joint->connectedBody(), Truck()->GetComponent<platform::Rigidbody>());
    // The joint's anchor is in the truck's local space. Its x is forced to 0, which keeps the
    // coupling on the centre line, while height and depth come from the connect point.
    const Vec3 fifth = Truck()->transform().Find(paths::kConnectPoint)->localPosition();
    EXPECT_EQ(joint->connectedAnchor(), Vec3(0, fifth.y, fifth.z));
    // A kinematic body would not be moved by the joint, so the coupled trailer must be dynamic; a
    // waiting one is kinematic.
    EXPECT_FALSE(trailer->GetComponent<platform::Rigidbody>()->isKinematic());
    auto* controller = trailer->GetComponent<platform::TrailerController>();
    EXPECT_TRUE(controller->connected);
    EXPECT_EQ(controller->truck(), Truck()->GetComponent<platform::VehicleController>());
    // The chase view keeps 80 % of the trailer's camera distance back.
    EXPECT_FLOAT_EQ(init().vcc()->mouseOrbit._distance, 0.8f * 20);

    EXPECT_EQ(
        engine().scene().Require(paths::kDashboardCurrentJob).GetComponent<platform::Text>()->text,
        "To: Bremen, " + TsTools::MoneyStr(3000));
    // The first frame does part of the set-up, so the route is looked up after it.
    Frames(1);
    GameObject* route = engine().scene().Find("NavigationPath");
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(route->activeSelf());

    // The coupled trailer holds together with the truck as the physics runs.
    Frames(60);
    // The limit is 0.05, fifty times the 1e-3 allowed at launch, since a simulated joint may give
    // a little.
    EXPECT_LT(glm::distance(joint->WorldAnchor(), joint->WorldConnectedAnchor()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Angles, CoupledJobTest,
                         ::testing::Values(Coupled{"StraightWithoutASavedAngle", false},
                                           Coupled{"AtTheSavedAngle", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainSceneTest, AWaitingTrailerStandsAtItsSpawnPointAndTheArrowPointsAtIt) {
    Prefs::SetFirstRun(false);
    // The saved position lies clear of the trailer's spot, so the truck must keep it;
    // BlockedSpawnTest covers the case where it has to move.
    Prefs::SetLastPosition({300, 0.05f, 300});
    GiveJob("CurtainSide", "Berlin", "Bremen", false);
    Launch();

    GameObject* trailer = Trailer();
    ASSERT_NE(trailer, nullptr);
    EXPECT_LT(glm::distance(trailer->transform().position(), places::kTrailerSpawn), 1e-3f);
    EXPECT_TRUE(trailer->GetComponent<platform::Rigidbody>()->isKinematic());
    EXPECT_FALSE(init().isTrailer());
    EXPECT_LT(glm::distance(Truck()->transform().position(), Vec3(300, 0.05f, 300)), 1e-3f);
    GameObject& arrow = engine().scene().Require(paths::kTruckArrow);
    EXPECT_TRUE(arrow.activeSelf());
    // The arrow has two separate targets: it turns towards the trailer but travels with the
    // truck's cab.
    EXPECT_EQ(arrow.GetComponent<platform::LookAtTarget>()->target(), trailer);
    EXPECT_EQ(arrow.GetComponent<platform::FollowTarget>()->target(),
              &Truck()->transform().Find(paths::kChassisHead)->gameObject());
    // The route is laid but hidden until the trailer is coupled.
    Frames(1);
    GameObject* route = engine().scene().Find("NavigationPath");
    ASSERT_NE(route, nullptr);
    EXPECT_FALSE(route->activeSelf());
}

class BlockedSpawnTest : public MainSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BlockedSpawnTest, ATruckOnTheTrailerSpotMovesToTheStartCitysTruckSpawn) {
    Prefs::SetFirstRun(false);
    Prefs::SetCurrentCity(GetParam());
    // The truck is saved at the trailer's own x and z, so both cannot stand there.
    Prefs::SetLastPosition({places::kTrailerSpawn.x, 0.05f, places::kTrailerSpawn.z});
    GiveJob("CurtainSide", "Berlin", "Bremen", false);
    Launch();

    ASSERT_NE(Trailer(), nullptr);
    // Moving the truck must not cost the job: the id stays 1, where a dropped job reads 0.
    EXPECT_EQ(Prefs::Job::JobID(), 1);
    EXPECT_LT(glm::distance(Truck()->transform().position(), places::kTruckSpawn), 1e-3f);
    EXPECT_NEAR(Yaw(*Truck()), places::kTruckSpawnYaw, 0.01f);
    // The truck spawn lies inside the start city's delivery area: no guide arrow there.
    EXPECT_FALSE(engine().scene().Require(paths::kTruckArrow).activeSelf());
}

// The city the truck was last in does not matter: the truck makes room at the job's own city.
INSTANTIATE_TEST_SUITE_P(CurrentCity, BlockedSpawnTest, ::testing::Values("", "Munich"),
                         [](const auto& info) {
                             // Tests the first character of the name: "" starts with the
                             // terminator and becomes "None", as GoogleTest does not accept an
                             // empty test name.
                             return std::string(*info.param ? info.param : "None");
                         });

// One job the scene cannot serve; the fields are passed to GiveJob in this order.
struct BadJob {
    const char* name;
    const char* trailer;
    const char* from;
    const char* to;
    bool coupled;
};

void PrintTo(const BadJob& j, std::ostream* os) {
    *os << j.name;
}

class BadJobTest : public MainSceneTest, public ::testing::WithParamInterface<BadJob> {};

TEST_P(BadJobTest, StartsCleanlyWithoutTheJob) {
    Prefs::SetFirstRun(false);
    Prefs::SetCurrentCity("Berlin");
    const BadJob& job = GetParam();
    GiveJob(job.trailer, job.from, job.to, job.coupled);
    // Progress is seeded so that the later checks for an empty string prove it was cleared, not
    // merely never set.
    Prefs::SetNavPercentage("A1(Clone):True:1000|");
    Launch();

    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FALSE(Prefs::IsTrailerContacted());
    EXPECT_EQ(Prefs::NavPercentage(), "");
    EXPECT_EQ(Trailer(), nullptr);
    EXPECT_FALSE(init().trailerTransform());
    EXPECT_EQ(engine().scene().Find("NavigationPath"), nullptr);
    EXPECT_EQ(
        engine().scene().Require(paths::kDashboardCurrentJob).GetComponent<platform::Text>()->text,
        "");
    // With the job gone, the job offers of the current city are open again.
    EXPECT_TRUE(engine().scene().Require(paths::CityJobsPath("Berlin")).activeSelf());
    EXPECT_EQ(LoggedWith({"cannot be spawned", "the job is dropped"}), 1);

    // 200 frames outlast the fade, which the opening tests see end on frame 179.
    Frames(200);
    EXPECT_TRUE(init().isLoaded());
    // Quitting saves the game, and that save must hold a real position without bringing back the
    // dropped job's progress.
    Quit();
    EXPECT_FLOAT_EQ(Prefs::Fuel(), 1);
    EXPECT_NE(Prefs::LastPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(Prefs::NavPercentage(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, BadJobTest,
    ::testing::Values(
        BadJob{"UnknownTrailer", "NoSuchTrailer", "Berlin", "Bremen", false},
        BadJob{"TrailerNameWithAPath", "CurtainSide/Chassis", "Berlin", "Bremen", true},
        BadJob{"UnknownStartCity", "CurtainSide", "Atlantis", "Bremen", false},
        BadJob{"UnknownDestination", "CurtainSide", "Berlin", "Nowhere", true},
        BadJob{"StartCityWithoutTrailerSpawn", "CurtainSide", "Munich", "Bremen", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainSceneTest, ATrailerThatCannotBePlacedLeavesNothingBehind) {
    Prefs::SetFirstRun(false);
    Launch();
    Frames(1);
    // A job accepted at a city without a trailer spawn point.
    GiveJob("CurtainSide", "Munich", "Bremen", false);
    // Called directly, SpawnTrailer lets the exception out, whereas the start-up drops the same
    // kind of job and carries on.
    EXPECT_THROW(init().SpawnTrailer(), std::exception);
    EXPECT_EQ(Trailer(), nullptr);
    EXPECT_FALSE(init().trailerTransform());
    EXPECT_FALSE(engine().scene().Require(paths::kTruckArrow).activeSelf());
    EXPECT_TRUE(Truck()->transform().Find("Static")->gameObject().activeSelf());
}

TEST_F(MainSceneTest, ProgressSavedBeforeItIsReadBackIsKept) {
    Prefs::SetFirstRun(false);
    GiveJob("CurtainSide", "Berlin", "Bremen", true);
    // Entries read name:completed:number and end with a bar, so this text holds two, the first
    // completed.
    const std::string saved = "BerlinExit(Clone):True:100|A1(Clone):False:1000|";
    Prefs::SetNavPercentage(saved);
    Launch();
    Frames(20);
    // Pausing after 20 frames saves before the stored progress has been read back; writing the
    // still empty list would wipe it.
    SetPaused(true);
    EXPECT_EQ(Prefs::NavPercentage(), saved);
    SetPaused(false);

    Frames(60);
    // By now the list has been read back, so the save below is built from it and must reproduce
    // the same text.
    ASSERT_EQ(init().navperc().size(), 2u);
    EXPECT_TRUE(init().navperc()[0].Completed);
    init().SaveGame();
    EXPECT_EQ(Prefs::NavPercentage(), saved);
}

}  // namespace
}  // namespace fw::test
