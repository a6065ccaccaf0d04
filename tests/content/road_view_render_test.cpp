// What a driver sees on the motorway, drawn headless at 1280x720: in the chase view a car 50 m
// ahead in the truck's lane is on the screen, not hidden behind the cab; at night an oncoming
// car's head lamps shine and a car ahead shows its tail lamps; the cabin's mirrors show the road
// behind, by day and night, dry and in the rain. With FW_SHOT_DIR set the frames are kept there
// as PNG files.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/base/date_time.h"
#include "platform/core/application.h"
#include "platform/core/lookup.h"
#include "platform/core/spline.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/png_file.h"
#include "platform/render/rendering.h"
#include "platform/traffic/traffic.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "vehicle/ligtning.h"
#include "vehicle/tunnel_enter_exit.h"
#include "vehicle/vehicle_camera_controller.h"
#include "vehicle/weather_ts.h"
#include "vehicle/wiper_switch.h"

namespace fw::test {
namespace {

using platform::Color;
using platform::Vec3;

// Each test loads the main scene, finds a Spot, starts the drive again from there with DriveFrom,
// sets up traffic or weather, and then judges pixels or the state of components. Draw is the link
// between the game and the pixel checks: it leaves the latest picture in rgba_, w_ and h_, which
// At, Brightest, OnScreen and Keep work from. A change to the scene therefore shows in those
// helpers only after another Draw. Without an offscreen GL context the tests are skipped.
constexpr int kWidth = 1280, kHeight = 720;

// A place on a road: a unit tangent, the path of the road's object and the distance along its
// spline in metres. It holds values and no pointers, so it outlives the reload in DriveFrom.
struct Spot {
    Vec3 point, tangent;
    std::string road;
    float at = 0;
};

class RoadViewRenderTest : public GameSceneTest {
  protected:
    void SetUp() override {
        platform::HostOptions options;
        options.headless = true;
        options.render = true;
        options.width = kWidth;
        options.height = kHeight;
        host_ = platform::desktop::CreateDesktopHost(options);
        // A skip in SetUp keeps the test body from running, so the helpers below use host_ without
        // checking it.
        if (!host_) GTEST_SKIP() << "no EGL device for an offscreen GL context";
    }

    // A long road piece of the map and a point 300 m along it.
    Spot MotorwaySpot() {
        Prefs::SetFirstRun(false);
        engine.app().isEditor = true;
        EXPECT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        for (auto* road :
             engine.scene().Require("Map").GetComponentsInChildren<platform::TrafficRoad>(true)) {
            const platform::Spline* s = road->spline();
            // With 900 m or more, at least 600 m lie beyond the point at 300, plenty for cars
            // placed up to 70 m ahead. The oncoming cars need a backward lane.
            if (!s || s->Length() < 900 || road->lanesForward < 1 || road->lanesBackward < 1)
                continue;
            return {s->PointAtDistance(300), glm::normalize(s->TangentAtDistance(300)),
                    road->gameObject().Path(), 300};
        }
        // Fatal assertions work only in functions that return void, so the failure is recorded
        // here and an empty Spot goes back.
        ADD_FAILURE() << "no long two-way road";
        return {};
    }

    // The drive, started again with the truck parked at `spot` in the right-hand lane.
    void DriveFrom(const Spot& spot, int hour) {
        // Up cross tangent points to the right of the way ahead: a tangent along +z gives +x.
        const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), spot.tangent));
        Prefs::SetLastPosition(spot.point + right * 1.75f + Vec3(0, 0.4f, 0));
        Prefs::SetLastRotation(platform::LookRotation(spot.tangent));
        Prefs::SetTime(platform::DateTime::FromCalendar(2027, 1, 2, hour).Ticks());
        // Position, rotation and time have to be in the preferences before this load, since the
        // drive starts from them. Every object pointer from the scene loaded earlier is stale
        // afterwards.
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        Frames(300);  // past the fade-in, not drawn
        Draw(2);
    }

    // Puts a car `ahead` metres beyond the spot, driving the truck's way for 1 and towards it for
    // -1. Backward distances count from the road's other end: on a 1000 m road, 40 m past a spot
    // at 300 is 340 along, so direction -1 spawns at 660.
    platform::TrafficCar* Spawn(const Spot& spot, int direction, float ahead) {
        auto* road = engine.scene().Require(spot.road).GetComponent<platform::TrafficRoad>();
        const float length = road->spline()->Length();
        const float along = spot.at + ahead;
        return platform::TrafficSystem::Get().SpawnAt(*road, direction, 0,
                                                      direction > 0 ? along : length - along);
    }

    // Steps the game with the host around each step, then reads back only the last picture. It has
    // to run once before any pixel helper, as w_ and h_ are 0 until then.
    void Draw(int frames) {
        for (int i = 0; i < frames; ++i) {
            host_->BeginFrame(engine);
            engine.Step(kFrame);
            host_->EndFrame(engine);
        }
        ASSERT_TRUE(host_->ReadFrame(rgba_, w_, h_));
    }
    Color At(int x, int y) const {
        // Four bytes a pixel, rows counted from the bottom: at a width of 1280, pixel (2, 1)
        // starts at byte (1280 + 2) * 4 = 5128. x and y must lie inside the picture.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                               static_cast<std::size_t>(x)) *
                              4;
        return Color::FromBytes(rgba_[i], rgba_[i + 1], rgba_[i + 2]);
    }
    /// The screen pixel (origin bottom-left) of a world point in the main camera's view.
    platform::Vec2 OnScreen(const Vec3& world) const {
        // Viewport coordinates run from 0 to 1 across the picture, so (0.5, 0.5) becomes (640,
        // 360). A point with z at or below 0 is not in front of the camera and has no useful
        // pixel.
        const Vec3 v = platform::Camera::main()->WorldToViewportPoint(world);
        EXPECT_GT(v.z, 0);
        return {v.x * static_cast<float>(w_), v.y * static_cast<float>(h_)};
    }
    /// The brightest pixel within `r` pixels of `p`.
    float Brightest(platform::Vec2 p, int r) const {
        float best = 0;
        // The square is cut off at the picture's edges. If it lies wholly outside, no pixel is
        // read and the result is 0.
        for (int y = std::max(0, int(p.y) - r); y < std::min(h_, int(p.y) + r); ++y)
            for (int x = std::max(0, int(p.x) - r); x < std::min(w_, int(p.x) + r); ++x) {
                const Color c = At(x, y);
                best = std::max(best, 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b);
            }
        return best;
    }
    void Keep(const std::string& name) {
        const char* dir = std::getenv("FW_SHOT_DIR");
        if (!dir) return;
        platform::desktop::WritePng((std::filesystem::path(dir) / name).string(), w_, h_, rgba_);
    }

    std::unique_ptr<platform::desktop::DesktopHost> host_;
    std::vector<std::uint8_t> rgba_;
    int w_ = 0, h_ = 0;
};

TEST_F(RoadViewRenderTest, TheChaseViewShowsACarFiftyMetresAheadInTheLane) {
    const Spot spot = MotorwaySpot();
    DriveFrom(spot, 12);
    platform::TrafficCar* car = Spawn(spot, 1, 50);
    ASSERT_NE(car, nullptr);
    car->topSpeedKmh = 0;  // it waits there
    Draw(3);
    // A copy, because the next Draw overwrites rgba_.
    const std::vector<std::uint8_t> with = rgba_;
    Keep("chase_car_50m_ahead.png");
    // Worked out while the first picture's camera view still holds; the 0.8 m lifts the point from
    // the car's origin.
    const platform::Vec2 p = OnScreen(car->transform().position() + Vec3(0, 0.8f, 0));
    car->gameObject().SetActive(false);
    Draw(1);
    // Where the car stands the picture changes when it goes: it was drawn, not hidden by the cab.
    int changed = 0;
    for (int y = int(p.y) - 6; y < int(p.y) + 6; ++y)
        for (int x = int(p.x) - 6; x < int(p.x) + 6; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(with[i + k]) - int(rgba_[i + k]));
            // One pixel counts once when its three channel differences sum to more than 30: 11 in
            // each channel gives 33 and counts, 10 in each gives 30 and does not. More than 40 of
            // the box's 144 pixels must change.
            changed += d > 30;
        }
    EXPECT_GT(changed, 40) << "at " << p.x << ", " << p.y;
}

TEST_F(RoadViewRenderTest, AtNightOncomingHeadLampsAndTailLampsAheadShine) {
    const Spot spot = MotorwaySpot();
    DriveFrom(spot, 23);
    platform::TrafficCar* ahead = Spawn(spot, 1, 50);
    platform::TrafficCar* oncoming = Spawn(spot, -1, 40);
    ASSERT_TRUE(ahead && oncoming);
    ahead->topSpeedKmh = 0;
    oncoming->topSpeedKmh = 0;
    Draw(3);
    Keep("night_motorway_traffic_lights.png");
    // A patch 30 m ahead and 8 m to the left of the road's spline serves as the dark reference.
    // Without it a picture that is bright all over would pass the lamp check.
    const float ground =
        Brightest(OnScreen(spot.point + spot.tangent * 30.f + Vec3(0, 0.1f, 0) -
                           glm::normalize(glm::cross(Vec3(0, 1, 0), spot.tangent)) * 8.f),
                  3);
    // The middle of the car's front: half a body length forward from its position and 0.7 m up.
    // The search reaches 24 pixels around it, so the lamps on either side need not be hit exactly.
    const Vec3 front = oncoming->transform().position() +
                       oncoming->transform().forward() * (oncoming->bodyLength * 0.5f) +
                       Vec3(0, 0.7f, 0);
    const platform::Vec2 lamps = OnScreen(front);
    EXPECT_GT(Brightest(lamps, 24), 0.7f) << "at " << lamps.x << ", " << lamps.y;
    EXPECT_LT(ground, 0.35f);
    // The tail lamps are judged by their object being active, not by pixels.
    auto* tail = ahead->transform().Find("Lights/Tail");
    ASSERT_TRUE(tail);
    EXPECT_TRUE(tail->gameObject().activeInHierarchy());
}

struct ViewCase {
    // Names both the test and its picture, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int camera;  ///< camera button presses from the chase view
    int hour;
    bool rain;
};

class MotorwayViewTest : public RoadViewRenderTest,
                         public ::testing::WithParamInterface<ViewCase> {};

TEST_P(MotorwayViewTest, TheViewIsDrawnAndTheCabinMirrorsShowTheRoadBehind) {
    const ViewCase c = GetParam();
    const Spot spot = MotorwaySpot();
    DriveFrom(spot, c.hour);
    // Press and release get a frame each, so the game can see the button held before it is let go.
    // Of the hours used, 23 sends the press and 12 does not.
    if (c.hour >= 20) Touch(1, "UI/DashBoard/Headlights Button", true);
    Frames(1);
    Touch(1, "UI/DashBoard/Headlights Button", false);
    Frames(1);
    Spawn(spot, 1, 60);
    Spawn(spot, -1, 70);
    auto& weather = engine.scene().Require("Assets/Weather").RequireComponent<WeatherTs>();
    if (c.rain) {
        weather.StartShower();
        // Written after StartShower, so 0.9 stands whatever intensity the shower set itself.
        weather.currentIntensity = weather.intensity = 0.9f;
        weather.SetRain(0.9f);
        engine.scene().Require("Assets/Weather").RequireComponent<WiperSwitch>().wiperSpeed = 2;
    }
    auto* cameras = platform::FindComponent<VehicleCameraController>();
    for (int i = 0; i < c.camera; ++i) {
        Touch(1, "UI/DashBoard/Change Camera Button", true);
        Frames(1);
        Touch(1, "UI/DashBoard/Change Camera Button", false);
        Frames(1);
    }
    // The chase view is mode 1 and each press moves on by one, wrapping at 3: no press gives 1,
    // one gives 2 for the roadside, two give 0 for the cabin.
    ASSERT_EQ(cameras->mode, (1 + c.camera) % 3);
    Frames(c.rain ? 140 : 20);
    Draw(10);
    Keep(std::string(c.name) + ".png");
    // Not one flat colour: something is drawn.
    float lo = 1, hi = 0;
    // Every 16th pixel each way is enough: 80 by 45 samples at 1280x720. The darkest and brightest
    // must lie more than 0.2 apart.
    for (int y = 0; y < h_; y += 16)
        for (int x = 0; x < w_; x += 16) {
            const Color p = At(x, y);
            const float l = 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    EXPECT_GT(hi - lo, 0.2f);
    // Mode 0 is the cabin, the only view whose mirrors are checked.
    if (cameras->mode == 0) {
        auto* vc = platform::FindComponent<platform::VehicleController>();
        auto* glass = platform::ChildComponent<platform::MeshRenderer>(
            &vc->gameObject(), "Chassis/Head/Interior/Mirror/LeftGlass");
        ASSERT_TRUE(glass);
        // The cast gives null when the glass carries an ordinary texture instead of one rendered
        // into.
        const auto picture = std::dynamic_pointer_cast<platform::RenderTexture>(
            glass->sharedMaterial()->mainTexture);
        ASSERT_TRUE(picture);
        // Read after the earlier frames, so only renders during the next six count. One is enough,
        // so a mirror that is not refreshed every frame passes too.
        const int before = picture->renderCount;
        Draw(6);
        EXPECT_GT(picture->renderCount, before) << "the mirror is not rendered";
    }
}

INSTANTIATE_TEST_SUITE_P(Views, MotorwayViewTest,
                         ::testing::Values(ViewCase{"chase_day", 0, 12, false},
                                           ViewCase{"roadside_day", 1, 12, false},
                                           ViewCase{"cabin_day_mirrors", 2, 12, false},
                                           ViewCase{"chase_night", 0, 23, false},
                                           ViewCase{"roadside_night", 1, 23, false},
                                           ViewCase{"cabin_night_mirrors", 2, 23, false},
                                           ViewCase{"chase_rain_wet_road", 0, 12, true},
                                           ViewCase{"cabin_rain_wipers", 2, 12, true},
                                           ViewCase{"cabin_night_rain", 2, 23, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mean brightness of the pixel rows [y0, y1) (origin bottom-left).
float MeanLuminance(const std::vector<std::uint8_t>& rgba, int w, int y0, int y1) {
    // A double, because a quarter of the picture can sum to 1280 * 180 * 255, about 58.8 million,
    // beyond the 16.7 million up to which a float holds every whole number.
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            sum += 0.2126 * rgba[i] + 0.7152 * rgba[i + 1] + 0.0722 * rgba[i + 2];
        }
    // Dividing by 255 and the pixel count brings the mean to 0 to 1. The range must hold at least
    // one row.
    return static_cast<float>(sum / 255.0 / ((y1 - y0) * w));
}

TEST_F(RoadViewRenderTest, ALightningFlashLightsTheSky) {
    const Spot spot = MotorwaySpot();
    DriveFrom(spot, 12);
    auto& weather = engine.scene().Require("Assets/Weather").RequireComponent<WeatherTs>();
    weather.StartShower();
    weather.currentIntensity = weather.intensity = 0.9f;
    weather.SetRain(0.9f);
    Frames(30);
    Draw(2);
    // Rows count from the bottom, so 540 to 719 are the top quarter of the picture, where the sky
    // is. The same rows are measured during the flash.
    const float dull = MeanLuminance(rgba_, w_, h_ * 3 / 4, h_);
    auto& flash = engine.scene().Require("Assets/Rain/Ligtning").RequireComponent<Ligtning>();
    flash.rainIntensity = 0.9f;
    flash.lastStrike = flash.nextStrike - 1;
    Frames(58);  // the strike time comes at the next tick
    ASSERT_TRUE(flash.striking);
    // The flash flickers: the brightest of a few frames.
    float bright = 0;
    std::vector<std::uint8_t> best;
    // The assertion above makes sure that at least one frame is drawn; the loop ends early when
    // the strike does.
    for (int i = 0; i < 6 && flash.striking; ++i) {
        Draw(1);
        const float l = MeanLuminance(rgba_, w_, h_ * 3 / 4, h_);
        if (l > bright) {
            bright = l;
            best = rgba_;
        }
    }
    // Keep writes rgba_, which by now holds the last frame and not the brightest.
    rgba_ = best;
    Keep("lightning_flash.png");
    // The flash must beat the rainy sky by 15 percent: a dull 0.40 asks for more than 0.46.
    EXPECT_GT(bright, dull * 1.15f) << dull;
}

TEST_F(RoadViewRenderTest, InsideATunnelNoRainFalls) {
    Prefs::SetFirstRun(false);
    engine.app().isEditor = true;
    ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
    platform::GameObject* volume = nullptr;
    for (auto* t : engine.scene().Require("Map").GetComponentsInChildren<TunnelEnterExit>(true)) {
        volume = &t->gameObject();
        // Any tunnel will do, so the first one found is taken.
        break;
    }
    ASSERT_NE(volume, nullptr);
    const platform::Transform& enter = *volume->transform().Find("Enter");
    const platform::Transform& exit = *volume->transform().Find("Exit");
    const Vec3 along = glm::normalize(exit.position() - enter.position());
    const float length = glm::distance(exit.position(), enter.position());
    // 40 m in from the entrance, or halfway in a short tunnel: 200 m gives 40, 60 m gives 30. The
    // road path stays empty because no car is spawned here.
    Spot inside{enter.position() + along * std::min(40.f, length * 0.5f), along, {}, 0};
    // Copied before the reload, which replaces the object that volume points to.
    const std::string path = volume->Path();
    DriveFrom(inside, 12);
    // The scene was loaded again: the same tunnel in the new one.
    volume = &engine.scene().Require(path);
    auto& weather = engine.scene().Require("Assets/Weather").RequireComponent<WeatherTs>();
    weather.StartShower();
    weather.currentIntensity = weather.intensity = 0.9f;
    weather.SetRain(0.9f);
    Frames(30);
    Draw(2);
    Keep("tunnel_no_rain.png");
    // The shower was forced on above, so rain that is off cannot be put down to dry weather.
    EXPECT_TRUE(volume->GetComponent<TunnelEnterExit>()->inside());
    EXPECT_FALSE(
        engine.scene().Require("Assets/Rain").RequireComponent<platform::RainEffect>().enabled());
}

}  // namespace
}  // namespace fw::test
