// The driving screen's navigation view in the game's own main scene: it hangs above and behind
// the truck, turns with it, renders on its own clock and stands still while the game is paused;
// it draws as a map, with the job's route as a line only it sees while the route is shown.

#include <gtest/gtest.h>

#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "jobs/navigation_camera.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/render/rendering.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"

namespace fw {
namespace {

using platform::Vec3;

using NavigationCameraTest = test::GameSceneTest;

TEST_F(NavigationCameraTest, HangsAboveAndBehindTheTruckAndStandsStillWhilePaused) {
    Prefs::SetFirstRun(false);
    ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
    auto* view = engine.scene().FindComponent<NavigationCamera>();
    ASSERT_NE(view, nullptr);
    auto& camera = view->gameObject().RequireComponent<platform::Camera>();
    auto* truck = engine.scene().FindComponent<platform::VehicleController>();
    ASSERT_NE(truck, nullptr);

    // Turn the truck away from where the view starts: the view swings round behind it.
    truck->transform().SetRotation(platform::Euler(0, 130, 0));
    Frames(180);
    const auto& t = truck->transform();
    const Vec3 offset = view->transform().position() - t.position();
    EXPECT_NEAR(offset.y, view->height, 0.5f);
    const Vec3 flatForward = glm::normalize(Vec3(t.forward().x, 0, t.forward().z));
    EXPECT_NEAR(glm::dot(Vec3(offset.x, 0, offset.z), flatForward), -view->distance, 1.f);
    EXPECT_GT(glm::dot(view->transform().forward(), glm::normalize(-offset)), 0.999f)
        << "it looks at the truck";
    EXPECT_FALSE(camera.pendingRequests().empty()) << "it asked for a picture";

    // Paused: the truck is moved, the view keeps its place; resumed, it follows again.
    const Vec3 before = view->transform().position();
    engine.time().timeScale = 0;
    truck->transform().SetPosition(t.position() + Vec3(50, 0, 0));
    Frames(30);
    EXPECT_EQ(view->transform().position(), before);
    engine.time().timeScale = 1;
    Frames(30);
    EXPECT_NEAR(view->transform().position().x, before.x + 50, 1.f);
}

struct RouteCase {
    const char* name;
    bool coupled;
};

class NavigationRouteTest : public test::GameSceneTest,
                            public ::testing::WithParamInterface<RouteCase> {};

TEST_P(NavigationRouteTest, TheRouteLineIsShownExactlyWhileTheRouteIs) {
    Prefs::SetFirstRun(false);
    test::GiveJob("CurtainSide", "Berlin", "Prague", GetParam().coupled, 350, 3000);
    ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
    Frames(30);

    auto* view = engine.scene().FindComponent<NavigationCamera>();
    ASSERT_NE(view, nullptr);
    const auto& camera = view->gameObject().RequireComponent<platform::Camera>();
    EXPECT_EQ(camera.replacementShader(), platform::Shader::Find("Navigation/Map"));
    EXPECT_EQ(camera.lighting.fog, false) << "a map has no haze";

    platform::GameObject* route = engine.scene().Find("/NavigationPath");
    ASSERT_NE(route, nullptr);
    ASSERT_GT(route->transform().childCount(), 2u);
    EXPECT_EQ(route->activeSelf(), GetParam().coupled);
    platform::GameObject* line = engine.scene().Find("/NavigationLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->activeSelf(), GetParam().coupled);
    // Seen by the navigation view, left out by the driving camera.
    const std::uint32_t bit = platform::LayerBit(line->layer());
    EXPECT_NE(camera.cullingMask & bit, 0u);
    EXPECT_EQ(platform::Camera::main()->cullingMask & bit, 0u);
    // It runs over the route: the first piece's first point lies on it.
    const platform::Vec3 start =
        route->transform().children().front()->children().front()->position();
    const platform::Bounds bounds =
        line->RequireComponent<platform::MeshFilter>().sharedMesh->bounds();
    EXPECT_LT(bounds.Distance(start), 1.f);

    // The job ends: the route goes, and the line with it.
    engine.scene().Require(kMainCameraName).RequireComponent<Init>().FinishJob();
    Frames(30);
    EXPECT_EQ(engine.scene().Find("/NavigationPath"), nullptr);
    EXPECT_EQ(engine.scene().Find("/NavigationLine"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Job, NavigationRouteTest,
                         ::testing::Values(RouteCase{"Coupled", true},
                                           RouteCase{"WaitingForItsTrailer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw
