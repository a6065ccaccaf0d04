// The menu map on the job board's current-job page: fingers pan and pinch it within its limits,
// the board frames the job's route or the player's city, and its camera draws without the world's
// fog.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "jobs/job_board_fixture.h"
#include "jobs/menu_navigation_camera.h"
#include "jobs/orbit_map.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui_layout.h"
#include "scene/main_scene_fixture.h"

namespace fw::test {
namespace {

const std::string kPicture = std::string(kBoard) + "/Nav/RawImage";
constexpr const char* kRig = "Assets/MenuNavigation/NavFrame/NavCam";
constexpr const char* kPins = "Assets/MenuNavigation/Canvas/Pins/";

class MenuMapTest : public JobBoardTest {
  protected:
    OrbitMap& Orbit() { return *Get(kPicture).GetComponent<OrbitMap>(); }
    platform::Camera& MapCamera() {
        return *Get(std::string(kRig) + "/MenuNavCam").GetComponent<platform::Camera>();
    }
    platform::Vec3 Rig() { return Get(kRig).transform().localPosition(); }
    platform::Vec3 Pin(const std::string& city) { return Get(kPins + city).transform().position(); }
    /// Two fingers on the map picture, `gap` pixels apart, brought to `to` pixels apart in one
    /// frame.
    void Pinch(float gap, float to) {
        const platform::Vec2 middle = platform::ScreenCenterOf(Get(kPicture));
        auto& input = engine.input();
        input.TouchDown(1, middle - platform::Vec2(gap / 2, 0));
        input.TouchDown(2, middle + platform::Vec2(gap / 2, 0));
        Frames(1);
        input.TouchMove(1, middle - platform::Vec2(to / 2, 0));
        input.TouchMove(2, middle + platform::Vec2(to / 2, 0));
        Frames(1);
        input.TouchUp(1);
        input.TouchUp(2);
        Frames(1);
    }
};

TEST_F(MenuMapTest, WithoutAJobTheMapCentresOnThePlayersCity) {
    Load();
    OpenPanel();
    Frames(1);
    ASSERT_TRUE(Shown(std::string(kBoard) + "/Panel/NoJob"));
    const platform::Vec3 berlin = Pin("Berlin");
    EXPECT_FLOAT_EQ(MapCamera().fieldOfView, 50);
    EXPECT_NEAR(Rig().x, berlin.x - 17000, 0.01f);
    EXPECT_NEAR(Rig().y, berlin.z - 332, 0.01f);
}

TEST_F(MenuMapTest, TheCurrentJobFramesItsRouteBetweenTheTwoPins) {
    GiveJob("CurtainSide", "Berlin", "Prague", false, 350, 3000);
    Load();
    OpenPanel();
    Frames(1);
    const platform::Vec3 a = Pin("Berlin"), b = Pin("Prague");
    EXPECT_FLOAT_EQ(MapCamera().fieldOfView, 50);
    EXPECT_NEAR(Rig().x, (a.x + b.x) / 2 - 17000, 0.01f);
    EXPECT_NEAR(Rig().y, (a.z + b.z) / 2 - 332, 0.01f);
    EXPECT_TRUE(Shown(kPins + std::string("Prague/To")));
}

TEST_F(MenuMapTest, PinchingOnThePictureZoomsOutUpToTheWidestView) {
    Load();
    OpenPanel();
    Frames(1);
    ASSERT_FLOAT_EQ(Orbit().distance, 50);
    // 20 pixels closer: 12 degrees wider.
    Pinch(200, 180);
    EXPECT_FLOAT_EQ(Orbit().distance, 62);
    EXPECT_FLOAT_EQ(MapCamera().fieldOfView, 62);
    EXPECT_FALSE(Orbit().clicked) << "the fingers are up";
    // 100 pixels closer would be 60 degrees more: the view stops at its widest.
    Pinch(300, 200);
    EXPECT_FLOAT_EQ(Orbit().distance, 90);
}

TEST_F(MenuMapTest, OneFingerPansTheMapOnlyWhileItIsHeldOnThePicture) {
    Load();
    OpenPanel();
    Frames(1);
    const platform::Vec3 before = Rig();
    const platform::Vec2 middle = platform::ScreenCenterOf(Get(kPicture));
    auto& input = engine.input();
    input.TouchDown(1, middle);
    Frames(1);
    input.TouchMove(1, middle + platform::Vec2(10, -5));
    Frames(1);
    // Twice the finger's pixels, against its motion.
    EXPECT_NEAR(Rig().x, before.x - 20, 0.01f);
    EXPECT_NEAR(Rig().y, before.y + 10, 0.01f);
    input.TouchUp(1);
    Frames(1);

    // A finger that went down elsewhere does not move the map.
    const platform::Vec3 held = Rig();
    input.TouchDown(1, platform::ScreenCenterOf(Get(std::string(kBoard) + "/Panel/Header/Name")));
    Frames(1);
    input.TouchMove(1, middle);
    Frames(1);
    input.TouchUp(1);
    Frames(1);
    EXPECT_NEAR(Rig().x, held.x, 0.01f);
    EXPECT_NEAR(Rig().y, held.y, 0.01f);
}

struct LimitCase {
    const char* name;
    float distance, x, y;
    float minD = 40, maxD = 90;
    /// What SetOrbit leaves.
    float wantDistance, wantX, wantY;
};

class OrbitLimitTest : public JobBoardTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(OrbitLimitTest, TheViewIsClampedToTheMapAtItsZoom) {
    const LimitCase& c = GetParam();
    Load();
    OrbitMap& orbit = *Get(kPicture).GetComponent<OrbitMap>();
    orbit.MinD = c.minD;
    orbit.MaxD = c.maxD;
    orbit.distance = c.distance;
    orbit.m_orbitX = c.x;
    orbit.m_orbitY = c.y;
    orbit.SetOrbit();
    EXPECT_FLOAT_EQ(orbit.distance, c.wantDistance);
    EXPECT_FLOAT_EQ(orbit.m_orbitX, c.wantX);
    EXPECT_FLOAT_EQ(orbit.m_orbitY, c.wantY);
    const platform::Vec3 rig = Get(kRig).transform().localPosition();
    EXPECT_FLOAT_EQ(rig.x, c.wantX);
    EXPECT_FLOAT_EQ(rig.y, c.wantY);
    EXPECT_FLOAT_EQ(
        Get(std::string(kRig) + "/MenuNavCam").GetComponent<platform::Camera>()->fieldOfView,
        c.wantDistance);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, OrbitLimitTest,
    ::testing::Values(
        // The widest view keeps y within −1500 … −1245, so the first view's −1065 is pulled in.
        LimitCase{"WidestPullsTheFirstViewIn", 90, 1039, -1065, 40, 90, 90, 1039, -1245},
        // At 70 (z = 40) x runs 510 … 1200 and y −1580 … −925.
        LimitCase{"SeventyLowEnds", 70, 0, -5000, 40, 90, 70, 510, -1580},
        LimitCase{"SeventyHighEnds", 70, 5000, 0, 40, 90, 70, 1200, -925},
        LimitCase{"ZoomBeyondTheLimits", 10, 1000, -1300, 40, 90, 40, 1000, -1300},
        // Equal zoom limits leave no range: the view counts as the widest, never a division by 0.
        LimitCase{"EqualZoomLimits", 70, 1039, -1065, 60, 60, 60, 1039, -1245}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuMapTest, TheMapCameraDrawsWithoutFogInItsOwnLight) {
    Load();
    OpenPanel();
    Frames(1);
    ASSERT_TRUE(Shown("Assets/MenuNavigation"));
    const platform::Camera& camera = MapCamera();
    const platform::Color bcolor =
        Get(std::string(kRig) + "/MenuNavCam").GetComponent<MenuNavigationCamera>()->bcolor;
    EXPECT_EQ(camera.lighting.fog, false);
    EXPECT_EQ(camera.lighting.ambientLight, bcolor);
    EXPECT_EQ(camera.lighting.ambientSkyColor, bcolor);
    // The scene's own fog is left for the world's cameras.
    EXPECT_TRUE(platform::RenderSettings::Current().fog);
    EXPECT_FALSE(platform::Camera::main()->lighting.fog.has_value());
}

}  // namespace
}  // namespace fw::test
