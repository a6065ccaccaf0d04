// The map streaming: the pieces the truck is in are shown after the main scene's first frame hid
// them all, and hidden again once it has left.

#include <gtest/gtest.h>

#include <string_view>

#include "catalogue/scene_paths.h"
#include "platform/physics/physics.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"

namespace fw::test {
namespace {

using platform::Vec3;

class LoadMapTest : public MainSceneTest {
  protected:
    bool Shown(std::string_view path) { return engine().scene().Require(path).activeSelf(); }
    void MoveTruck(const Vec3& to) {
        Truck()->transform().SetPosition(to + Vec3(0, 0.05f, 0));
        Truck()->GetComponent<platform::Rigidbody>()->SetVelocity(Vec3(0));
        Frames(2);
    }
};

TEST_F(LoadMapTest, ThePiecesTheTruckIsInAreShown) {
    Prefs::SetFirstRun(false);
    Launch();
    Frames(1);
    EXPECT_TRUE(Shown("Map/A1"));
    EXPECT_FALSE(Shown("Map/A2"));
    EXPECT_FALSE(Shown(paths::CityPath("Berlin")));

    MoveTruck(places::kBerlinLoad);
    EXPECT_FALSE(Shown("Map/A1"));
    EXPECT_TRUE(Shown(paths::CityPath("Berlin")));
    // Without a job the city's job station is open.
    EXPECT_TRUE(Shown(paths::CityJobsPath("Berlin")));

    MoveTruck({-900, 0, -900});
    EXPECT_FALSE(Shown(paths::CityPath("Berlin")));
}

TEST_F(LoadMapTest, ACitysJobStationIsClosedDuringAJob) {
    Prefs::SetFirstRun(false);
    GiveJob("CurtainSide", "Berlin", "Bremen", false);
    Prefs::SetLastPosition({-900, 0.05f, -900});
    Launch();
    Frames(1);
    MoveTruck(places::kBerlinLoad);
    EXPECT_TRUE(Shown(paths::CityPath("Berlin")));
    EXPECT_FALSE(Shown(paths::CityJobsPath("Berlin")));
}

}  // namespace
}  // namespace fw::test
