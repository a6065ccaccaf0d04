// The scene's fade-in, the opening camera flight and engine start, and a first frame whose
// set-up meets a content gap.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>

#include "catalogue/scene_paths.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/render/rendering.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw::test {
namespace {

using platform::GameObject;
using platform::Vec3;

// Launches the scene, steps it by counted frames and checks the fade, the opening camera flight
// and the hand-over to the chase view at known moments. The default step is about a sixtieth of a
// second, so 60 frames stand for one second. The opening holds the camera in front of the truck
// until the engine is started, then brings back the dashboard and ends by enabling the camera
// controller. The editor and a failed opening skip straight to that end state. The gap cases
// remove scene content and require the rest of the set-up to finish all the same.
class OpeningTest : public MainSceneTest {
  protected:
    GameObject& Ui(const char* path) { return engine().scene().Require(path); }
    platform::Camera& Camera() {
        return *engine().scene().Require("Main Camera").GetComponent<platform::Camera>();
    }
    platform::VehicleController& Vehicle() {
        return *Truck()->GetComponent<platform::VehicleController>();
    }
    // The opening hides some controls by scaling them to zero, so their objects can stay active
    // while unseen.
    Vec3 Scale(const char* path) { return Ui(path).transform().localScale(); }
    platform::Vec2 At(const char* path) {
        return Ui(path).GetComponent<platform::RectTransform>()->anchoredPosition;
    }
    /// The approach target in the frame the opening set it in: sideways, up, along.
    Vec3 ApproachOffset() {
        const platform::Transform& t = Truck()->transform();
        // The frame is pitched by 10 degrees and turned half round from the truck's heading.
        // Undoing it returns the offset as it was chosen: a target at position + r * (4, 0.5,
        // -4.5) gives back (4, 0.5, -4.5).
        const platform::Quat r = platform::Euler(10, t.eulerAngles().y - 180, 0);
        return glm::inverse(r) * (init().animateTo() - t.position());
    }
};

TEST_F(OpeningTest, TheCameraWaitsInFrontOfTheTruckWithTheDashboardPutAway) {
    Launch();
    Frames(1);
    EXPECT_TRUE(init().startAnimate());
    EXPECT_TRUE(Ui(paths::kStartEngine).activeSelf());
    EXPECT_FALSE(init().vcc()->enabled());
    const platform::Transform& t = Truck()->transform();
    // The half turn makes the negative depth point forwards: with the truck at yaw 0, the -13 ends
    // up on the positive z side, ahead of the cab.
    const Vec3 expected =
        t.position() + platform::Euler(10, t.eulerAngles().y - 180, 0) * Vec3(1, 3, -13);
    // (the truck settles on its wheels by a centimetre in that frame)
    EXPECT_LT(
        glm::distance(engine().scene().Require("Main Camera").transform().position(), expected),
        0.05f);
    // The opening uses a narrow view of 20 degrees; the hand-over widens it to 60.
    EXPECT_FLOAT_EQ(Camera().fieldOfView, 20);
    EXPECT_EQ(Scale(paths::kFuel), Vec3(0));
    EXPECT_EQ(Scale(paths::kPause), Vec3(0));
    EXPECT_EQ(init().NavPercImage()->gameObject().transform().localScale(), Vec3(0));
    // These panels are moved instead of scaled. The rev counter, for example, waits at y = -350
    // and later returns to 300.
    EXPECT_EQ(At(paths::kDashboardRpm), platform::Vec2(-500, -350));
    EXPECT_EQ(At(paths::kDashboardBottomBar), platform::Vec2(0, -350));
    EXPECT_EQ(At(paths::kControls), platform::Vec2(0, -450));
}

TEST_F(OpeningTest, TheApproachEndsBesideTheTruckNeverStraightAhead) {
    Launch();
    Frames(1);
    std::set<int> sides;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // Seeding the shared generator before each call makes the 60 draws repeatable, so a
        // failure can be reproduced.
        platform::GlobalRandom().Seed(seed);
        init().SetStartAnim();
        const Vec3 offset = ApproachOffset();
        // Turning the offset into the world and back leaves small float errors, so the side is
        // rounded to a whole number and its distance from that is checked apart.
        const int side = platform::RoundToInt(offset.x);
        EXPECT_NEAR(offset.x, static_cast<float>(side), 1e-3f);
        EXPECT_TRUE((side >= 3 && side <= 5) || (side >= -6 && side <= -4)) << side;
        EXPECT_GE(offset.y, -0.4f - 1e-4f);
        EXPECT_LE(offset.y, 1.0f + 1e-4f);
        EXPECT_NEAR(offset.z, -4.5f, 1e-3f);
        sides.insert(side);
    }
    // Comparing the whole set also fails if one of the six sides is never drawn, which the range
    // check alone would miss.
    EXPECT_EQ(sides, (std::set<int>{-6, -5, -4, 3, 4, 5}));
}

TEST_F(OpeningTest, StartingTheEngineBringsTheDashboardBackAndHandsTheCameraOver) {
    Launch();
    Frames(60);
    // The rest pose is taken after a second of settling. It is compared later by the absolute dot
    // product, because a quaternion and its negative are the same rotation.
    const platform::Quat cabRest = Truck()->transform().Find(paths::kChassisHead)->localRotation();
    Vehicle().KillOrStartEngine();
    // Two calls are needed: one acts on the vehicle's engine, the other tells the scene to go on
    // with the opening.
    init().StartEngine();
    EXPECT_FALSE(Ui(paths::kStartEngine).activeSelf());
    Frames(30);
    EXPECT_FALSE(init().isEngineStarted());  // the cab shakes for a second
    // Now 70 frames have passed since the start, which is beyond the one-second shake; at 30 it
    // was still running.
    Frames(40);
    EXPECT_TRUE(init().isEngineStarted());
    // Back at rest (a cab hung on its own joint settles within a hair of it).
    EXPECT_GT(std::abs(glm::dot(Truck()->transform().Find(paths::kChassisHead)->localRotation(),
                                cabRest)),
              0.99999f);
    Frames(120);
    EXPECT_EQ(Scale(paths::kFuel), Vec3(1));
    EXPECT_EQ(Scale(paths::kOtherButtons), Vec3(1));
    EXPECT_EQ(At(paths::kDashboardRpm), platform::Vec2(-500, 300));
    EXPECT_EQ(At(paths::kControls), platform::Vec2(0, 0));
    EXPECT_TRUE(Vehicle().engineRunning);

    // Waits for the flight to end, for 1800 frames or about 30 seconds at most, so a flight that
    // never ends fails the check below instead of hanging the test.
    for (int i = 0; i < 60 * 30 && !init().isCamActivated(); ++i) Frames(1);
    ASSERT_TRUE(init().isCamActivated());
    EXPECT_FLOAT_EQ(Camera().fieldOfView, 60);
    EXPECT_TRUE(init().vcc()->enabled());
    EXPECT_TRUE(Ui(paths::kWarn).activeSelf());
    // The stored flag outlives the scene and is what keeps the notice hidden after the second
    // launch below.
    EXPECT_EQ(platform::PlainPrefs::GetInt(Prefs::kIeWrn), 1);

    // The chase view has the camera now: it holds behind the truck.
    Frames(120);
    const platform::Transform& t = Truck()->transform();
    // In the truck's own space a negative z is behind it, whatever its heading.
    const Vec3 behind =
        t.InverseTransformPoint(engine().scene().Require("Main Camera").transform().position());
    EXPECT_LT(behind.z, -5);

    // The notice is shown after the first opening only.
    Launch();
    Frames(60);
    Vehicle().KillOrStartEngine();
    init().StartEngine();
    for (int i = 0; i < 60 * 30 && !init().isCamActivated(); ++i) Frames(1);
    ASSERT_TRUE(init().isCamActivated());
    EXPECT_FALSE(Ui(paths::kWarn).activeSelf());
}

TEST_F(OpeningTest, TheEditorHandsOverAtOnce) {
    Launch(/*editor=*/true);
    Frames(1);
    EXPECT_FALSE(init().startAnimate());
    EXPECT_FALSE(Ui(paths::kStartEngine).activeSelf());
    EXPECT_TRUE(init().vcc()->enabled());
    EXPECT_TRUE(Vehicle().engineStarting());
    EXPECT_EQ(platform::VehicleSettings::Get().controllerKind, platform::ControllerKind::Keyboard);
}

TEST_F(OpeningTest, TheSceneFadesInOverThreeSeconds) {
    Launch();
    GameObject* panel = &Ui(paths::kTransition);
    EXPECT_TRUE(panel->activeSelf());
    // 22 frames here and 156 below make 178, one frame short of the end; the next one finishes the
    // fade.
    Frames(22);
    EXPECT_LT(init().clor(), 0.7f);
    EXPECT_NEAR(panel->GetComponent<platform::Image>()->color.a, init().clor(), 1e-6f);
    Frames(178 - 22);
    EXPECT_FALSE(init().isLoaded());
    EXPECT_NE(engine().scene().Find(paths::kTransition), nullptr);
    Frames(1);
    EXPECT_TRUE(init().isLoaded());
    // Find also returns inactive objects, as the hidden route in the job tests shows, so null
    // means the panel was removed. The panel pointer must not be used after this.
    EXPECT_EQ(engine().scene().Find(paths::kTransition), nullptr);
}

TEST_F(OpeningTest, ALongFirstFrameEndsTheFadeAtOnce) {
    Launch();
    // The cap on a frame's time step is raised first, or the one-second frame below could be cut
    // short.
    engine().time().maximumDeltaTime = 2;
    Frames(1, 1.0f);
    EXPECT_TRUE(init().isLoaded());
    EXPECT_EQ(engine().scene().Find(paths::kTransition), nullptr);
}

// An empty destination means that no job is given.
struct Gap {
    const char* name;
    SceneGaps gaps;
    const char* destination;
};
void PrintTo(const Gap& g, std::ostream* os) {
    *os << g.name;
}

class FirstFrameGapTest : public OpeningTest, public ::testing::WithParamInterface<Gap> {};

TEST_P(FirstFrameGapTest, TheSceneStillFadesInAndTheAdsAreEnabled) {
    Prefs::SetFirstRun(false);
    // Looks at the first character, which is the terminator for an empty destination.
    if (*GetParam().destination) GiveJob("CurtainSide", "Berlin", GetParam().destination, true);
    Launch(false, GetParam().gaps);
    Frames(200);
    EXPECT_TRUE(init().isMapSet());
    EXPECT_TRUE(init().isLoaded());
    EXPECT_EQ(engine().scene().Find(paths::kTransition), nullptr);
    for (const char* ad : {paths::kInterstitialAds, "Assets/Ads/Banner", paths::kRewardedAds})
        EXPECT_TRUE(Ui(ad).activeSelf()) << ad;
}

// The first two rows take content out of the scene; the third leaves it complete and takes its gap
// from the destination city.
INSTANTIATE_TEST_SUITE_P(
    Gaps, FirstFrameGapTest,
    ::testing::Values(Gap{"NoStartButton", SceneGaps{.startButton = false}, ""},
                      Gap{"NoMap", SceneGaps{.map = false}, ""},
                      Gap{"NoDeliveryAreaAtTheDestination", SceneGaps{}, "Leipzig"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpeningTest, WithoutItsStartButtonTheOpeningHandsOverAtOnce) {
    Launch(false, SceneGaps{.startButton = false});
    Frames(1);
    // The fallback ends in the same state as the editor start: no flight, camera controller on,
    // engine starting.
    EXPECT_FALSE(init().startAnimate());
    EXPECT_TRUE(init().vcc()->enabled());
    EXPECT_TRUE(Vehicle().engineStarting());
    EXPECT_EQ(LoggedWith({"the opening failed", "StartEngine"}), 1);
}

TEST_F(OpeningTest, ARouteToACityWithoutDeliveryAreaIsStillLaidAndMeasured) {
    Prefs::SetFirstRun(false);
    GiveJob("CurtainSide", "Berlin", "Leipzig", true);
    Launch();
    Frames(1);
    GameObject* route = engine().scene().Find("NavigationPath");
    ASSERT_NE(route, nullptr);
    EXPECT_GT(route->transform().childCount(), 0u);
    EXPECT_EQ(LoggedWith({"no parking spot at Leipzig"}), 1);
    // The length is checked well after the route is laid, so the measuring has time to finish.
    Frames(70);
    EXPECT_GT(init()._navPercTotalLength(), 0);
}

}  // namespace
}  // namespace fw::test
