// The chase view behind the truck, with and without a coupled trailer, and the mode choice.

#include <gtest/gtest.h>

#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw::test {
namespace {

using platform::Vec3;

// Launches the main scene and checks where the chase camera settles behind the truck and how the
// camera modes cycle. The bool parameter tells whether a job trailer is coupled; the job is given
// before Launch so that the scene starts with it. Distances are measured after four seconds' worth
// of frames.
class ChaseViewTest : public MainSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChaseViewTest, TheCameraHoldsBehindTheTruckFurtherWithATrailer) {
    const bool coupled = GetParam();
    Prefs::SetFirstRun(false);
    if (coupled) GiveJob("CurtainSide", "Berlin", "Bremen", true);
    Launch(/*editor=*/true);
    Frames(60 * 4);
    VehicleCameraController& vcc = *init().vcc();
    ASSERT_TRUE(vcc.enabled());
    EXPECT_EQ(vcc.target.get(), Truck());
    // 12 alone, or 12 + 0.8 * 20 = 28 with a trailer.
    const float back = 12 + (coupled ? 0.8f * 20 : 0);
    EXPECT_NEAR(vcc.mouseOrbit.m_orbitDistance, back, 0.05f);
    const platform::Transform& camera = vcc.transform();
    const Vec3 local = Truck()->transform().InverseTransformPoint(camera.position());
    // In the truck's own space negative z is behind it: beyond 9.6 alone, 22.4 coupled.
    EXPECT_LT(local.z, -0.8f * back);
    // On a boom from 3.2 m over the truck, tilted down about 15°.
    EXPECT_NEAR(glm::distance(camera.position(),
                              Truck()->transform().position() + Vec3(0, vcc.mouseOrbit.height, 0)),
                back, 0.1f);
    // A 15° tilt lifts the camera by about 0.26 of the boom, so 0.2 leaves a margin.
    EXPECT_GT(local.y, vcc.mouseOrbit.height + back * 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Trailer, ChaseViewTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Coupled" : "Alone"; });

TEST_F(MainSceneTest, TheModesCycleChaseRoadsideCabinOnlyWhileEnabled) {
    Launch(/*editor=*/true);
    Frames(2);
    VehicleCameraController& vcc = *init().vcc();
    EXPECT_EQ(vcc.mode, 1);
    // From mode 1 the steps go to 2, wrap to 0 and return to 1.
    for (int expected : {2, 0, 1}) {
        vcc.NextCameraMode();
        EXPECT_EQ(vcc.mode, expected);
    }
    vcc.SetEnabled(false);
    vcc.NextCameraMode();
    // Still 1; an enabled controller would have moved on to 2.
    EXPECT_EQ(vcc.mode, 1);
}

}  // namespace
}  // namespace fw::test
