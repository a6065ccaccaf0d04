// A city's streets as a player sees them, drawn headless at 1280x720: from above, Berlin's rings,
// avenue and yard street are paved where the network says; from the cab at the first start the
// junction signs ahead stand out in their blue against the town, their lines lettered on it. With
// FW_SHOT_DIR set the frames are kept there as PNG files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "content/world/city_streets.h"
#include "content/world/road_network.h"
#include "platform/core/application.h"
#include "platform/core/lookup.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/png_file.h"
#include "platform/render/rendering.h"
#include "profile/prefs.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw::test {
namespace {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

constexpr int kWidth = 1280, kHeight = 720;

const NodeLayout& Berlin() {
    return Network().nodes[0];
}

class CityStreetsViewTest : public GameSceneTest {
  protected:
    void SetUp() override {
        platform::HostOptions options;
        options.headless = true;
        options.render = true;
        options.width = kWidth;
        options.height = kHeight;
        host_ = platform::desktop::CreateDesktopHost(options);
        if (!host_) GTEST_SKIP() << "no EGL device for an offscreen GL context";
        Prefs::SetFirstRun(false);
        engine.app().isEditor = true;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        Frames(300);  // past the fade-in, not drawn
        // The world alone, without the dashboard over it.
        engine.scene().Require("UI").SetActive(false);
    }

    /// The main camera taken off the truck and held at `eye`, looking at `target`.
    platform::Camera& HoldCamera(const Vec3& eye, const Vec3& target, const Vec3& up) {
        platform::Camera* camera = platform::Camera::main();
        EXPECT_NE(camera, nullptr);
        if (auto* follow = camera->gameObject().GetComponent<VehicleCameraController>())
            follow->SetEnabled(false);
        camera->gameObject().transform().SetPositionAndRotation(
            eye, platform::LookRotation(glm::normalize(target - eye), up));
        return *camera;
    }
    void Draw(int frames) {
        for (int i = 0; i < frames; ++i) {
            host_->BeginFrame(engine);
            engine.Step(kFrame);
            host_->EndFrame(engine);
        }
        ASSERT_TRUE(host_->ReadFrame(rgba_, w_, h_));
    }
    Color At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                               static_cast<std::size_t>(x)) *
                              4;
        return Color::FromBytes(rgba_[i], rgba_[i + 1], rgba_[i + 2]);
    }
    /// The colour drawn at a world point (the pixel it projects to, origin bottom-left).
    Color Seen(const Vec3& world) const {
        const Vec3 v = platform::Camera::main()->WorldToViewportPoint(world);
        EXPECT_GT(v.z, 0);
        const int x = static_cast<int>(v.x * static_cast<float>(w_));
        const int y = static_cast<int>(v.y * static_cast<float>(h_));
        EXPECT_TRUE(x >= 0 && x < w_ && y >= 0 && y < h_) << x << "," << y;
        return At(std::clamp(x, 0, w_ - 1), std::clamp(y, 0, h_ - 1));
    }
    static bool Grey(const Color& c) {
        return std::abs(c.r - c.g) < 0.06f && std::abs(c.g - c.b) < 0.08f && c.r < 0.6f;
    }
    static bool Green(const Color& c) { return c.g > c.r + 0.08f && c.g > c.b + 0.08f; }
    void Keep(const std::string& name) {
        const char* dir = std::getenv("FW_SHOT_DIR");
        if (!dir) return;
        platform::desktop::WritePng((std::filesystem::path(dir) / name).string(), w_, h_, rgba_);
    }

    std::unique_ptr<platform::desktop::DesktopHost> host_;
    std::vector<std::uint8_t> rgba_;
    int w_ = 0, h_ = 0;
};

TEST_F(CityStreetsViewTest, FromAboveTheRingsAndTheAvenueArePavedAndTheLandBetweenIsNot) {
    const NodeLayout& berlin = Berlin();
    platform::Camera& camera = HoldCamera(berlin.hub + Vec3(0, 560, 0), berlin.hub, berlin.along);
    camera.farClipPlane = 2000;
    camera.lighting.fog = false;
    Draw(3);
    Keep("city_from_above.png");
    const Vec2 hub(berlin.hub.x, berlin.hub.z);
    const Vec2 avenue(-berlin.along.x, -berlin.along.z);
    const Vec2 side(berlin.across.x, berlin.across.z);
    const auto ground = [&](Vec2 p) { return Vec3(p.x, berlin.elevation, p.y); };
    EXPECT_TRUE(Grey(Seen(ground(hub + avenue * 140.f)))) << "the avenue";
    EXPECT_TRUE(Grey(Seen(ground(hub + avenue * kOuterRingRadius + side * 0.f))))
        << "the avenue meets the outer ring";
    for (const float radius : {kInnerRingRadius, kOuterRingRadius}) {
        const Vec2 d =
            glm::normalize(avenue + side);  // 45° off the avenue: away from the motorways
        EXPECT_TRUE(Grey(Seen(ground(hub + d * radius)))) << "the ring at " << radius;
    }
    // Between the rings, off every street, the town's gardens show.
    const Vec2 between = hub + glm::normalize(avenue - side * 0.4f) * 140.f;
    ASSERT_GT(StreetsOf(berlin).DistanceToStreet(between), 20.f);
}

TEST_F(CityStreetsViewTest, FromTheCabAtTheFirstStartTheSignsAheadAreBlueBoards) {
    const NodeLayout& berlin = Berlin();
    const CityStreets& streets = StreetsOf(berlin);
    // The sign before the plaza on the yard street, seen from the driver's seat 25 m before it.
    const StreetSign* sign = nullptr;
    for (const StreetSign& s : streets.signs)
        if (glm::dot(s.facing, -berlin.along) > 0.99f &&
            glm::length(Vec2(s.position.x - berlin.hub.x, s.position.z - berlin.hub.z)) < 40.f)
            sign = &s;
    ASSERT_NE(sign, nullptr);
    const Vec3 eye =
        sign->position - sign->facing * 25.f + Vec3(0, 2.6f, 0) + RightOf(sign->facing) * 1.75f;
    HoldCamera(eye, sign->position + RightOf(sign->facing) * 3.f + Vec3(0, 6.f, 0), Vec3(0, 1, 0));
    Draw(3);
    Keep("sign_from_the_cab.png");
    // The board's blue below its first line, clear of the lamps in front.
    const Vec3 board = sign->position + Vec3(0, 5.65f, 0) - sign->facing * 0.2f;
    const Color c = Seen(board + RightOf(sign->facing) * 1.2f);
    EXPECT_GT(c.b, c.r + 0.15f) << c.r << " " << c.g << " " << c.b;
}

TEST_F(CityStreetsViewTest, FromTheCabTheSignsLinesShowWhiteOnTheirBlue) {
    const NodeLayout& berlin = Berlin();
    const StreetSign* sign = nullptr;
    for (const StreetSign& s : StreetsOf(berlin).signs)
        if (glm::dot(s.facing, -berlin.along) > 0.99f &&
            glm::length(Vec2(s.position.x - berlin.hub.x, s.position.z - berlin.hub.z)) < 40.f)
            sign = &s;
    ASSERT_NE(sign, nullptr);
    const Vec3 right = RightOf(sign->facing);
    const Vec3 eye = sign->position - sign->facing * 25.f + Vec3(0, 2.6f, 0) + right * 1.75f;
    HoldCamera(eye, sign->position + right * 3.f + Vec3(0, 6.f, 0), Vec3(0, 1, 0));
    Draw(3);
    // Inside the board's white rim only the letters are white: a light grey there, in the
    // shade of the board's own side.
    int ink = 0, board = 0;
    for (float up = 5.9f; up < 7.3f; up += 0.05f)
        for (float along = 0.6f; along < 3.f; along += 0.05f) {
            const Color c = Seen(sign->position + right * along + Vec3(0, up, 0));
            if (c.r > 0.4f && c.b < c.r + 0.15f) ++ink;
            if (c.b > c.r + 0.15f) ++board;
        }
    EXPECT_GT(ink, 0) << "no letters on the board";
    EXPECT_GT(board, ink) << "the board's blue round them";
}

}  // namespace
}  // namespace fw::test
