// The main scene's start: the first start of a fresh profile, a later start from a saved drive,
// and the saves the app's pause, resume and quit make.

#include <gtest/gtest.h>

#include "catalogue/scene_paths.h"
#include "platform/base/date_time.h"
#include "platform/base/mathf.h"
#include "platform/sky/sky_controller.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"

namespace fw::test {
namespace {

using platform::Vec3;

float Yaw(const platform::GameObject& o) {
    return o.transform().eulerAngles().y;
}

TEST_F(MainSceneTest, FreshProfileGetsTheFirstTruckAtTheSpawnPointAtNoonToday) {
    // Taken before the launch, so the saved time and the sky's clock are both compared with one
    // value.
    const std::int64_t noon = platform::DateTime::TodayAtNoon().Ticks();
    Launch();

    EXPECT_FALSE(Prefs::FirstRun());
    EXPECT_TRUE(Prefs::GetTruckBought("Renault"));
    EXPECT_TRUE(Prefs::GetTruckBought("CurtainSide"));
    EXPECT_EQ(Prefs::Time(), noon);
    EXPECT_EQ(init().sky()->ticks(), noon);

    ASSERT_NE(Truck(), nullptr);
    EXPECT_EQ(Truck()->name(), "Renault");
    EXPECT_EQ(Truck()->transform().parent(), &engine().scene().Require("/Truck").transform());
    EXPECT_LT(glm::distance(Truck()->transform().position(), places::kSpawnPoint), 0.01f);
    EXPECT_NEAR(Yaw(*Truck()), places::kSpawnYaw, 0.01f);
    auto* greeting = engine().scene().Find("UI/Tutorial(Clone)/Start/Page1/Shadow/Welcome");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->GetComponent<platform::Text>()->text, "Welcome Guest");
    // The scene places this object at (3, 4, 5) under Truck/Camera. Finding it under the Renault
    // at zero shows that the start moved it there and cleared its offset.
    auto* spawner = engine().scene().Find("Truck/Renault/TrafficSpawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->transform().localPosition(), Vec3(0, 0, 0));

    Frames(30);
    // Thirty frames of 1/60 s give physics half a second to act on the truck. The save has to hold
    // the position reached by then, so it is matched within 0.1 mm here, and the spawn point only
    // within half a metre.
    const Vec3 parked = Truck()->transform().position();
    Quit();
    EXPECT_LT(glm::distance(Prefs::LastPosition(), parked), 1e-4f);
    EXPECT_LT(glm::distance(Prefs::LastPosition(), places::kSpawnPoint), 0.5f);
    EXPECT_FLOAT_EQ(Prefs::Fuel(), 1);
    // The clock ran on with the game for half a second.
    EXPECT_GT(Prefs::Time(), noon);
    EXPECT_LT(Prefs::Time(), noon + platform::kTicksPerHour);
}

TEST_F(MainSceneTest, ASecondStartResumesWhereTheTruckWasSaved) {
    Launch();
    Frames(5);
    const Vec3 there{120, 0.05f, -40};
    Truck()->transform().SetPositionAndRotation(there, platform::Euler(0, 200, 0));
    // Pausing makes the save. The next launch destroys this engine and builds another, so only the
    // profile carries the position over.
    SetPaused(true);
    const Vec3 saved = Prefs::LastPosition();
    const platform::Quat turned = Prefs::LastRotation();
    EXPECT_LT(glm::distance(saved, there), 1e-4f);

    Launch();
    EXPECT_LT(glm::distance(Truck()->transform().position(), saved), 1e-4f);
    // A dot product of 1 means the same turn with the same sign; the negated quaternion, though an
    // equal rotation, would give -1 and fail.
    EXPECT_NEAR(glm::dot(Truck()->transform().rotation(), turned), 1, 1e-5f);
    EXPECT_NEAR(Yaw(*Truck()), 200, 0.01f);
    // The first-run set-up is done once per profile.
    EXPECT_EQ(engine().scene().Find("UI/Tutorial(Clone)"), nullptr);
}

TEST_F(MainSceneTest, ATruckSavedExactlyAtTheOriginStartsAtTheSpawnPoint) {
    // With the first-run flag cleared, the start has a saved drive to consider. A position of
    // exactly zero counts as none saved, and the saved turn is dropped with it: the truck faces
    // 30°, not 90°.
    Prefs::SetFirstRun(false);
    Prefs::SetLastPosition({0, 0, 0});
    Prefs::SetLastRotation(platform::Euler(0, 90, 0));
    Launch();
    EXPECT_LT(glm::distance(Truck()->transform().position(), places::kSpawnPoint), 0.01f);
    EXPECT_NEAR(Yaw(*Truck()), places::kSpawnYaw, 0.01f);
}

enum class Moment { Pause, Resume, Quit };

class SaveMomentTest : public MainSceneTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(SaveMomentTest, TheDriveIsSaved) {
    Launch();
    Frames(3);
    // The pause comes before the truck, fuel and clock are changed, so its save holds the old
    // values and only the one made on resuming can store the new ones.
    if (GetParam() == Moment::Resume) SetPaused(true);
    const Vec3 there{-80, 0.05f, 300};
    Truck()->transform().SetPositionAndRotation(there, platform::Euler(0, 45, 0));
    engine()
        .scene()
        .Require(paths::kFuelGauge)
        .GetComponent<platform::Image>()
        ->SetFillAmount(0.42f);
    // No frame runs between this and the save, so the clock cannot move on and the ticks can be
    // compared exactly.
    init().sky()->SetTicks(platform::DateTime::FromCalendar(2031, 3, 4, 21, 15).Ticks());
    switch (GetParam()) {
        case Moment::Pause:
            SetPaused(true);
            break;
        case Moment::Resume:
            SetPaused(false);
            break;
        case Moment::Quit:
            Quit();
            break;
    }
    EXPECT_LT(glm::distance(Prefs::LastPosition(), there), 1e-4f);
    EXPECT_NEAR(platform::EulerAngles(Prefs::LastRotation()).y, 45, 0.01f);
    EXPECT_FLOAT_EQ(Prefs::Fuel(), 0.42f);
    EXPECT_EQ(Prefs::Time(), platform::DateTime::FromCalendar(2031, 3, 4, 21, 15).Ticks());
    // The profile has no job, so there is no route progress to write.
    EXPECT_EQ(Prefs::NavPercentage(), "");
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveMomentTest,
                         ::testing::Values(Moment::Pause, Moment::Resume, Moment::Quit));

TEST_F(MainSceneTest, SavingWithoutACoupledTrailerKeepsTheSavedTrailerAngle) {
    const platform::Quat angle = platform::Euler(0, 33, 0);
    Prefs::SetLastTrailerRotation(angle);
    Launch();
    // The profile is not marked as coupled, so saving must leave the stored angle as it is.
    init().SaveGame();
    EXPECT_EQ(Prefs::LastTrailerRotation(), angle);
}

TEST_F(MainSceneTest, AValueThatCannotBeSavedCostsNoOther) {
    Prefs::SetFirstRun(false);
    Prefs::SetFuel(0.3f);
    const platform::Quat angle = platform::Euler(0, 12, 0);
    Prefs::SetLastTrailerRotation(angle);
    // Without the gauge there is no fill amount to read when saving, so the 0.3 stored earlier
    // must survive while the position is still written.
    Launch(false, SceneGaps{.fuelGauge = false});
    Frames(3);
    // Marked as coupled, but there is no trailer to take the angle of.
    Prefs::SetIsTrailerContacted(true);
    const Vec3 there{60, 0.05f, 70};
    Truck()->transform().SetPosition(there);
    Quit();
    EXPECT_LT(glm::distance(Prefs::LastPosition(), there), 1e-4f);
    EXPECT_EQ(Prefs::LastTrailerRotation(), angle);
    EXPECT_EQ(Prefs::NavPercentage(), "");
    EXPECT_FLOAT_EQ(Prefs::Fuel(), 0.3f);
    EXPECT_GE(LoggedWith({paths::kFuelGauge, "is not in the scene"}), 1);
}

}  // namespace
}  // namespace fw::test
