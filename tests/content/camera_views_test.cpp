// The driving cameras on the real main scene: the camera button cycles chase → roadside → cabin
// and stores the choice, a stored choice comes back at the next start (an unknown one as the
// chase view), the cabin reconfigures truck and dashboard and its mirrors render at their own
// rate, and the chase view shows the lane ahead over the truck.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/core/application.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "scene/main_scene_fixture.h"
#include "vehicle/dashboard_inputs.h"
#include "vehicle/mirror_camera.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw::test {
namespace {

using platform::GameObject;
using platform::Vec3;

// Drives the real main scene by touches and reads the result back from scene objects, the camera
// controller and the profile. The modes are 1 chase, 2 roadside and 0 cabin, while the button's
// text counts them as 1/3, 2/3 and 3/3. Profile values a test depends on are set before Load(),
// and the lookups below are for use after it.
class CameraViewsTest : public GameSceneTest {
  protected:
    // The desktop editor start: no opening flight, the camera controller takes over at once.
    void Load() {
        // Both switches are set before the scene loads, so that its start-up already finds them;
        // the frames afterwards let the start-up run before a test reads anything.
        Prefs::SetFirstRun(false);
        engine.app().isEditor = true;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        Frames(3);
    }
    GameObject& Get(std::string_view path) { return engine.scene().Require(path); }
    bool Shown(std::string_view path) { return Get(path).activeInHierarchy(); }
    std::string Label() {
        return Get(paths::kDashboardCameraButtonText).RequireComponent<platform::Text>().text;
    }
    // Press and release fall in separate frames, so the interface sees the finger down before it
    // lifts. The two frames after the release give the button's effect time to show.
    void Tap(std::string_view path) {
        Touch(1, path, true);
        Frames(1);
        Touch(1, path, false);
        Frames(2);
    }
    // Call it after Load(): what the search finds is dereferenced at once.
    VehicleCameraController& Cameras() {
        return *platform::FindComponent<VehicleCameraController>();
    }
    platform::VehicleController& Truck() {
        return *platform::FindComponent<platform::VehicleController>();
    }
    // The path is relative to the truck's own object, not to the scene's root as in Get().
    GameObject& TruckPart(std::string_view part) {
        return *platform::Child(&Truck().gameObject(), part);
    }
};

// Three taps go once round the cycle, 1 to 2 to 0 and back to 1, so the last block can check that
// leaving the cabin undoes what entering it changed.
TEST_F(CameraViewsTest, TheButtonCyclesChaseRoadsideCabinAndStoresEachChoice) {
    Load();
    EXPECT_EQ(Label(), "1/3");
    const std::uint32_t vehicleBit =
        platform::LayerBit(platform::VehicleSettings::Get().vehicleLayer);
    auto& lens = Cameras().gameObject().RequireComponent<platform::Camera>();
    // Read in the chase view before the first tap. The cabin's mask is measured against it, and
    // the return to the chase view must restore it bit for bit.
    const std::uint32_t fullMask = lens.cullingMask;

    Tap(paths::kDashboardCameraButton);
    EXPECT_EQ(Label(), "2/3");
    EXPECT_EQ(Prefs::Camera(), 2);
    EXPECT_EQ(Cameras().mode, 2);

    Tap(paths::kDashboardCameraButton);
    EXPECT_EQ(Label(), "3/3");
    // The cabin is stored as 0 although its text says 3/3: the step after 2 wraps round.
    EXPECT_EQ(Prefs::Camera(), 0);
    // The cabin: its needles and readouts in, the outside gauge, minimap and strip out.
    EXPECT_TRUE(Shown(paths::kDashboardInCam));
    EXPECT_FALSE(Shown(paths::kDashboardRpm));
    EXPECT_FALSE(Shown(paths::kNavMask));
    EXPECT_FALSE(Shown(paths::kDashboardNav));
    EXPECT_TRUE(TruckPart(paths::kInterior).activeInHierarchy());
    EXPECT_FALSE(TruckPart(paths::kWheelModels).activeInHierarchy());
    EXPECT_TRUE(Truck().interiorCamera);
    // Only the vehicle layer's bit is cleared; a mask that lost another layer as well would fail
    // here.
    EXPECT_EQ(lens.cullingMask, fullMask & ~vehicleBit);
    auto& dash = Get(paths::kDashboard).RequireComponent<DashboardInputs>();
    EXPECT_TRUE(dash.isInside);
    // Compares identity: the dashboard must now turn the needle inside this truck's cab, not
    // merely one like it.
    EXPECT_EQ(dash.KmhNeedle.get(), &TruckPart(paths::kCabKmhNeedle));
    // The camera is at the driver's eye.
    EXPECT_LT(glm::distance(lens.transform().position(),
                            TruckPart(paths::kEyePoint).transform().position()),
              0.01f);

    Tap(paths::kDashboardCameraButton);
    EXPECT_EQ(Label(), "1/3");
    EXPECT_EQ(Prefs::Camera(), 1);
    EXPECT_FALSE(Shown(paths::kDashboardInCam));
    EXPECT_TRUE(Shown(paths::kDashboardRpm));
    EXPECT_TRUE(Shown(paths::kNavMask));
    EXPECT_FALSE(TruckPart(paths::kInterior).activeInHierarchy());
    EXPECT_TRUE(TruckPart(paths::kWheelModels).activeInHierarchy());
    EXPECT_FALSE(Truck().interiorCamera);
    EXPECT_FALSE(dash.isInside);
    EXPECT_EQ(lens.cullingMask, fullMask);
}

// The value put in the profile before the start, then the mode and the button text it must lead
// to.
struct StoredCase {
    int stored;
    int mode;
    const char* label;
};

class StoredCameraTest : public CameraViewsTest,
                         public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredCameraTest, TheStoredChoiceComesBackAndAnUnknownOneIsTheChaseView) {
    const StoredCase c = GetParam();
    // Has to come before Load(), since the stored choice is taken up when the scene starts.
    Prefs::SetCamera(c.stored);
    Load();
    EXPECT_EQ(Cameras().mode, c.mode);
    EXPECT_EQ(Label(), c.label);
    EXPECT_EQ(TruckPart(paths::kInterior).activeInHierarchy(), c.mode == 0);
    // The cycle goes on from there without a wrong index.
    Tap(paths::kDashboardCameraButton);
    // Counts from the corrected mode, not from the stored number: a stored 99 starts as 1 and one
    // tap gives 2, while a stored 2 wraps to 0.
    EXPECT_EQ(Cameras().mode, (c.mode + 1) % 3);
}

// The first three are the known modes. The others lie just above the range, below zero and far
// above it, and each must fall back to 1.
INSTANTIATE_TEST_SUITE_P(Camera, StoredCameraTest,
                         ::testing::Values(StoredCase{0, 0, "3/3"}, StoredCase{1, 1, "1/3"},
                                           StoredCase{2, 2, "2/3"}, StoredCase{3, 1, "1/3"},
                                           StoredCase{-4, 1, "1/3"}, StoredCase{99, 1, "1/3"}));

TEST_F(CameraViewsTest, TheMirrorsRenderTwentyTimesASecondInTheCabinOnly) {
    Load();
    auto mirrors = TruckPart(paths::kMirrors).GetComponentsInChildren<MirrorCamera>(true);
    ASSERT_EQ(mirrors.size(), 2u);
    Seconds(1);
    for (MirrorCamera* m : mirrors) EXPECT_EQ(m->renders(), 0);
    // Two taps pass through the roadside view into the cabin. The count is read only after them,
    // so renders during the taps are left out.
    Tap(paths::kDashboardCameraButton);
    Tap(paths::kDashboardCameraButton);
    const int before = mirrors[0]->renders();
    Seconds(2);
    // Twenty a second for two seconds makes 40; the tolerance of 2 allows for where the interval
    // starts and ends between renders.
    EXPECT_NEAR(mirrors[0]->renders() - before, 40, 2);
    Tap(paths::kDashboardCameraButton);
    // Read after the tap has left the cabin, as the mirrors may still render while it is under
    // way. From here the count must not move at all.
    const int after = mirrors[0]->renders();
    Seconds(1);
    EXPECT_EQ(mirrors[0]->renders(), after);
}

TEST_F(CameraViewsTest, TheRoadsideViewWaitsAheadAndWidensAsTheTruckComes) {
    Load();
    Tap(paths::kDashboardCameraButton);
    const Vec3 truck = Truck().transform().position();
    const Vec3 camera = Cameras().transform().position();
    // In the truck's own frame z is ahead, y up and x sideways, so the check holds whichever way
    // the truck faces on the map.
    const Vec3 local = Truck().transform().InverseTransformPoint(camera);
    EXPECT_NEAR(local.z, 110, 1);
    EXPECT_NEAR(local.y, 5, 1);
    EXPECT_LE(std::abs(local.x), 15.5f);
    auto& lens = Cameras().gameObject().RequireComponent<platform::Camera>();
    const float dist = glm::distance(camera, truck);
    // The angle grows as the distance shrinks: at 110 m it is (110 - 75) * -0.35 + 40 = 27.75
    // degrees, and at 75 m it reaches 40. From 130 m on it is a flat 40. With the camera placed as
    // checked above, the sloping part applies.
    EXPECT_NEAR(lens.fieldOfView, dist < 130 ? (dist - 75) * -0.35f + 40 : 40, 0.5f);
    // Through the cabin and back to the chase view, which must not keep the roadside view's
    // narrowed angle.
    Tap(paths::kDashboardCameraButton);
    Tap(paths::kDashboardCameraButton);
    EXPECT_FLOAT_EQ(lens.fieldOfView, 60);
}

TEST_F(CameraViewsTest, TheChaseViewSeesTheLaneFiftyMetresAheadOverTheCab) {
    Load();
    // Gives the chase camera time to settle behind the truck before its position is read.
    Seconds(3);
    auto& lens = Cameras().gameObject().RequireComponent<platform::Camera>();
    const Vec3 eye = lens.transform().position();
    const platform::Transform& t = Truck().transform();
    for (float ahead : {40.f, 50.f, 60.f}) {
        // The top of a car in the truck's lane.
        const Vec3 car = t.TransformPoint(Vec3(0, 1.4f, ahead));
        const Vec3 seen = lens.WorldToViewportPoint(car);
        // A positive z means the point is in front of the camera. Without this check a point
        // behind it could still project to an x and y inside the limits. Those run from 0 to 1
        // across the picture, and the limits keep the car off its edges.
        EXPECT_GT(seen.z, 0) << ahead;
        EXPECT_GT(seen.x, 0.2f) << ahead;
        EXPECT_LT(seen.x, 0.8f) << ahead;
        EXPECT_GT(seen.y, 0.05f) << ahead;
        EXPECT_LT(seen.y, 0.95f) << ahead;
        platform::RaycastHit hit;
        const Vec3 towards = car - eye;
        // The ray ends at the car's roof point and tests the vehicle layer alone, so scenery
        // cannot count as blocking and neither can anything beyond that point.
        const bool blocked = platform::Physics()->Raycast(
            eye, glm::normalize(towards), glm::length(towards), hit,
            platform::LayerBit(platform::VehicleSettings::Get().vehicleLayer));
        // The collider is read only in the failure message, which GoogleTest evaluates only when
        // the ray did hit something.
        EXPECT_FALSE(blocked) << ahead << " m ahead is behind "
                              << hit.collider->gameObject().Path();
    }
}

TEST_F(CameraViewsTest, ADragOnTheOrbitAreaSwingsTheChaseViewAndItSpringsBack) {
    Load();
    Seconds(2);
    const platform::Transform& t = Truck().transform();
    // Measured sideways in the truck's frame, so movement or turning of the truck itself does not
    // pass for a swing of the camera.
    auto side = [&] { return t.InverseTransformPoint(Cameras().transform().position()).x; };
    const float before = side();
    const platform::Vec2 at =
        platform::ScreenCenterOf(Get(paths::kOrbitArea)) + platform::Vec2(300, 200);
    engine.input().TouchDown(1, at);
    Frames(1);
    // Thirty steps of 8 pixels, one a frame, make a drag of 240 pixels that arrives as steady
    // motion instead of one jump.
    for (int i = 1; i <= 30; ++i) {
        engine.input().TouchMove(1, at + platform::Vec2(8.f * static_cast<float>(i), 0));
        Frames(1);
    }
    engine.input().TouchUp(1);
    // Half a second after the finger lifts the view must still be well off to the side, in either
    // direction. The spring back is judged only after six seconds more.
    Seconds(0.5f);
    EXPECT_GT(std::abs(side() - before), 3) << "the drag did not swing the view";
    Seconds(6);
    EXPECT_NEAR(side(), before, 0.5f) << "the view did not spring back behind the truck";
}

TEST_F(CameraViewsTest, FromTheCabinACoupledTrailerStaysInViewAndGoesBackOutside) {
    // The owned trailer, the coupled job and the cabin view are all in the profile before the
    // scene loads, so the trailer is there from the start with the cabin camera already chosen.
    Prefs::SetTruckBought("CurtainSide");
    GiveJob("CurtainSide", "Berlin", "Bremen", /*coupled=*/true);
    Prefs::SetCamera(0);
    Load();
    GameObject* trailer = platform::FindWithTag("Trailer");
    ASSERT_NE(trailer, nullptr);
    // This is a layer's index, to be compared with layer(), and not a mask bit as used for the
    // camera.
    const int vehicleLayer = platform::VehicleSettings::Get().vehicleLayer;
    GameObject& body = *platform::Child(trailer, paths::kChassisBody);
    // The cabin camera leaves the vehicle layer out: the trailer is moved where it still sees it.
    EXPECT_EQ(body.layer(), platform::layer::Default);
    EXPECT_EQ(platform::Child(trailer, paths::kWheelModels)
                  ->transform()
                  .children()
                  .front()
                  ->gameObject()
                  .layer(),
              platform::layer::Default);
    Tap(paths::kDashboardCameraButton);
    EXPECT_EQ(Cameras().mode, 1);
    // Outside, the camera draws the vehicle layer again, so the trailer must return to it and not
    // stay on the default one.
    EXPECT_EQ(body.layer(), vehicleLayer);
}

}  // namespace
}  // namespace fw::test
