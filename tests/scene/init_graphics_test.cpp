// The player's settings applied at the start, the render resolution, and the lighting task that
// follows the time of day.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "catalogue/scene_paths.h"
#include "platform/audio/audio.h"
#include "platform/base/date_time.h"
#include "platform/core/application.h"
#include "platform/core/layers.h"
#include "platform/render/post_processing.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw::test {
namespace {

using platform::GameObject;

// Ticks for the given hour of one fixed June day, so the night and day cases differ in the hour
// alone.
std::int64_t At(int hour) {
    return platform::DateTime::FromCalendar(2030, 6, 21, hour).Ticks();
}

class GraphicsTest : public MainSceneTest {
  protected:
    platform::Application& App() { return engine().app(); }
    GameObject& Object(const char* path) { return engine().scene().Require(path); }
    // Dereferences the sky that the scene's init holds, so the tests call it only after Launch().
    platform::SkyController& Sky() { return *init().sky(); }
};

// The divisor in a fresh profile is 1.5: 1920 / 1.5 = 1280 and 1080 / 1.5 = 720. The recorded size
// stays the full one, so later changes of the divisor start from it and not from an already
// reduced screen.
TEST_F(GraphicsTest, AFreshProfileRendersAtTwoThirdsOfTheScreen) {
    Launch();
    Frames(1);
    EXPECT_EQ(platform::PlainPrefs::GetInt(Prefs::kWidth), 1920);
    EXPECT_EQ(platform::PlainPrefs::GetInt(Prefs::kHeight), 1080);
    EXPECT_EQ(App().screenWidth, 1280);
    EXPECT_EQ(App().screenHeight, 720);
    EXPECT_TRUE(App().fullScreen);
    // The wheel's place on the screen is recorded once, as it was laid out.
    EXPECT_NE(platform::PlainPrefs::GetFloat(Prefs::kSteerX), 0.f);
    EXPECT_EQ(App().targetFrameRate, 60);
    EXPECT_EQ(App().sleepTimeout, platform::Application::kNeverSleep);
}

// The recorded size differs from the screen's on purpose: a start that applied it would give 3840
// by 2160 instead of leaving 1920 by 1080.
TEST_F(GraphicsTest, ADivisorOfOneKeepsTheScreenAsItIs) {
    Prefs::SetResolution(1);
    platform::PlainPrefs::SetInt(Prefs::kWidth, 3840);
    platform::PlainPrefs::SetInt(Prefs::kHeight, 2160);
    Launch();
    Frames(1);
    EXPECT_EQ(App().screenWidth, 1920);
    EXPECT_EQ(App().screenHeight, 1080);
}

// The width and height are the recorded size, the divisor is what SetResolution receives, and the
// last three fields are the resulting screen and the divisor kept in the profile.
struct Resize {
    const char* name;
    int width, height;
    float divisor;
    int screenWidth, screenHeight;
    float stored;
};
// GoogleTest finds this overload through the namespace of the type, so a failure shows the case's
// name instead of the raw bytes of the struct.
void PrintTo(const Resize& r, std::ostream* os) {
    *os << r.name;
}

class ResolutionTest : public GraphicsTest, public ::testing::WithParamInterface<Resize> {};

TEST_P(ResolutionTest, TheScreenIsTheRecordedSizeOverTheDivisor) {
    const Resize& r = GetParam();
    Launch();
    Frames(1);
    // Launch() has already reduced the screen, so it is put back to full size first. The case
    // without a recorded size depends on this: it expects the current screen to stay as it is, at
    // 1920 by 1080.
    App().SetResolution(1920, 1080, false);
    platform::PlainPrefs::SetInt(Prefs::kWidth, r.width);
    platform::PlainPrefs::SetInt(Prefs::kHeight, r.height);
    init().SetResolution(r.divisor);
    EXPECT_EQ(App().screenWidth, r.screenWidth);
    EXPECT_EQ(App().screenHeight, r.screenHeight);
    EXPECT_FLOAT_EQ(Prefs::Resolution(), r.stored);
    const CameraMouseOrbit& orbit = init().vcc()->mouseOrbit;
    // The working speeds are the base speeds times the stored divisor, so at a divisor of 2 the
    // orbit speeds double while the screen is 960 by 540. An unusable divisor is stored as 1 and
    // leaves the speeds at their base.
    EXPECT_FLOAT_EQ(orbit._horizontalSpeed, orbit.horizontalSpeed * r.stored);
    EXPECT_FLOAT_EQ(orbit._verticalSpeed, orbit.verticalSpeed * r.stored);
    EXPECT_FLOAT_EQ(
        Object(paths::kControlsSteeringWheel).GetComponent<SteeringWheel>()->screenScale, r.stored);
}

// A size recorded in portrait is turned round, so 1080 by 1920 still gives 1280 by 720. Zero,
// negative and not-a-number divisors all fall back to 1, while a missing size leaves the screen
// alone but still stores the 1.5.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ResolutionTest,
    ::testing::Values(Resize{"Landscape", 1920, 1080, 1.5f, 1280, 720, 1.5f},
                      Resize{"RecordedInPortrait", 1080, 1920, 1.5f, 1280, 720, 1.5f},
                      Resize{"Half", 1920, 1080, 2, 960, 540, 2},
                      Resize{"ZeroDivisor", 1920, 1080, 0, 1920, 1080, 1},
                      Resize{"NegativeDivisor", 1920, 1080, -2, 1920, 1080, 1},
                      Resize{"NotANumber", 1920, 1080, std::numeric_limits<float>::quiet_NaN(),
                             1920, 1080, 1},
                      Resize{"NoRecordedSize", 0, 0, 1.5f, 1920, 1080, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

struct Gearbox {
    int controller;
    platform::Vec2 size, position;
};
void PrintTo(const Gearbox& g, std::ostream* os) {
    *os << "controller " << g.controller;
}

class ManualGearTest : public GraphicsTest, public ::testing::WithParamInterface<Gearbox> {};

// Gear and controller are written before Launch() because the layout is expected to be in place
// after the first frame. The lever and the manual buttons exclude each other: one object is active
// and the other is not.
TEST_P(ManualGearTest, TheManualGearboxGetsItsButtonsLaidOutForTheSteering) {
    Prefs::SetGear("Manual");
    Prefs::SetController(GetParam().controller);
    Launch();
    Frames(1);
    EXPECT_FALSE(Truck()->GetComponent<platform::VehicleController>()->automaticGear);
    EXPECT_FALSE(Object(paths::kControlsGear).activeSelf());
    EXPECT_TRUE(Object(paths::kControlsManualGear).activeSelf());
    const auto* down =
        Object(paths::kControlsManualGearDown).GetComponent<platform::RectTransform>();
    EXPECT_EQ(down->sizeDelta, GetParam().size);
    EXPECT_EQ(down->anchoredPosition, GetParam().position);
}

// Only controller 1 has a layout of its own; 0 and 2 share the wider buttons and their position.
INSTANTIATE_TEST_SUITE_P(Steering, ManualGearTest,
                         ::testing::Values(Gearbox{1, {148, 85}, {-119.1f, 121.2f}},
                                           Gearbox{0, {160, 85}, {-294.7f, 42.3f}},
                                           Gearbox{2, {160, 85}, {-294.7f, 42.3f}}));

TEST_F(GraphicsTest, TheAutomaticGearboxKeepsTheLever) {
    Launch();
    Frames(1);
    EXPECT_TRUE(Truck()->GetComponent<platform::VehicleController>()->automaticGear);
    EXPECT_TRUE(Object(paths::kControlsGear).activeSelf());
    EXPECT_FALSE(Object(paths::kControlsManualGear).activeSelf());
}

TEST_F(GraphicsTest, VolumeAndShadowsComeFromTheProfile) {
    Prefs::SetAudio(0.3f);
    Prefs::SetShadows("Off");
    Launch();
    Frames(1);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.3f);
    EXPECT_EQ(Sky().shadows(), platform::LightShadows::None);
    Prefs::SetShadows("On");
    // Loading the settings again applies the changed shadows to the running scene, without a new
    // launch.
    init().LoadSettings();
    EXPECT_EQ(Sky().shadows(), platform::LightShadows::Hard);
}

struct Effects {
    const char* name;
    bool grading, bloom;
    platform::SkyController::ColorRange range;
};
void PrintTo(const Effects& e, std::ostream* os) {
    *os << e.name;
}

class PostEffectsTest : public GraphicsTest, public ::testing::WithParamInterface<Effects> {};

// Whatever the effects, midnight sets the night state and an exposure of 1.5; that value is
// checked in the grading settings only when grading is on.
TEST_P(PostEffectsTest, AtNightTheSkysColourRangeFollowsTheEffects) {
    const Effects& e = GetParam();
    Prefs::SetTime(At(0));
    Prefs::SetColorGrading(e.grading);
    Prefs::SetBloom(e.bloom);
    Launch();
    // Gives the range a known value before the first frame, so that the bloom-only case has to
    // change it and the case without effects has to leave it.
    Sky().colorRange = platform::SkyController::ColorRange::HighDynamicRange;
    Frames(1);
    EXPECT_EQ(Sky().colorRange, e.range);
    EXPECT_TRUE(init().nightSet());
    EXPECT_FLOAT_EQ(init().exposure(), 1.5f);
    if (e.grading) {
        EXPECT_FLOAT_EQ(init().cgm().postExposure, 1.5f);
    }
    const auto& post = *Object("Main Camera").GetComponent<platform::PostProcessing>();
    EXPECT_EQ(post.colorGrading.enabled, e.grading);
    EXPECT_EQ(post.bloom.enabled, e.bloom);
}

// Grading decides the range whenever it is on, with or without bloom; bloom alone brings the low
// range.
INSTANTIATE_TEST_SUITE_P(
    Effects, PostEffectsTest,
    ::testing::Values(
        Effects{"Both", true, true, platform::SkyController::ColorRange::HighDynamicRange},
        Effects{"ColourGrading", true, false,
                platform::SkyController::ColorRange::HighDynamicRange},
        Effects{"BloomOnly", false, true, platform::SkyController::ColorRange::LowDynamicRange},
        // Without either the range is left as it was.
        Effects{"None", false, false, platform::SkyController::ColorRange::HighDynamicRange}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs one scene from midnight to noon and back to midnight, the last time outside the cabin, to
// see which parts of the lighting follow the clock.
TEST_F(GraphicsTest, TheLightingFollowsTheTimeOfDay) {
    Prefs::SetTime(At(0));
    Launch();
    Frames(1);
    const platform::Light& light = *Sky().light();
    EXPECT_FLOAT_EQ(platform::RenderSettings::Current().reflectionIntensity, 0.25f);
    EXPECT_FALSE(light.enabled());
    EXPECT_FALSE(init().isEnabled());
    const platform::Color fog = Sky().fogColor();
    const platform::Color glow = init().interior()->GetColor("_EmisColor");
    // The interior glows in the fog colour raised by 0.1 a channel, and the wheel has to match it
    // exactly.
    EXPECT_NEAR(glow.r, fog.r + 0.1f, 1e-5f);
    EXPECT_NEAR(glow.b, fog.b + 0.1f, 1e-5f);
    EXPECT_EQ(init().wheel()->GetColor("_EmisColor"), glow);

    Sky().SetTicks(At(12));
    // The moved clock is given 61 frames to reach the lighting, whereas the settings at the start
    // are expected after one.
    Frames(61);
    // At midnight the reflections stood at 0.25, so a blend above that shows that the next line
    // compares against the blend and not the night value.
    EXPECT_GT(Sky().DayNightBlend(), 0.25f);
    EXPECT_FLOAT_EQ(platform::RenderSettings::Current().reflectionIntensity, Sky().DayNightBlend());
    EXPECT_TRUE(light.enabled());
    EXPECT_TRUE(init().isEnabled());

    // Out of the cabin the interior keeps the glow it had.
    init().SetInterior(false);
    Sky().SetTicks(At(0));
    // Read after the clock has moved but before any frame runs, so it is still the earlier glow.
    // The light going off below shows that the lighting kept updating while the glow stood still.
    const platform::Color before = init().interior()->GetColor("_EmisColor");
    Frames(61);
    EXPECT_EQ(init().interior()->GetColor("_EmisColor"), before);
    EXPECT_FALSE(light.enabled());
}

TEST_F(GraphicsTest, TheReflectionsAreRenderedOnceFromAboveTheTruck) {
    Launch();
    auto& camera = *Object("Main Camera").GetComponent<platform::Camera>();
    // The far plane, the mask and the truck's position are read before the first frame, since that
    // frame makes the request. The request carries its own far plane and layers, and the camera
    // must end up with the values it had.
    const float far = camera.farClipPlane;
    const std::uint32_t mask = camera.cullingMask;
    const platform::Vec3 truckAt = Truck()->transform().position();
    Frames(1);
    const auto& requests = camera.pendingRequests();
    // Stops the test here when the count is wrong, because front() on an empty list is undefined.
    ASSERT_EQ(requests.size(), 1u);
    const auto& cube = requests.front();
    EXPECT_TRUE(cube.cube);
    EXPECT_EQ(cube.target->name, "Cubemap");
    EXPECT_LT(glm::distance(cube.view.position, truckAt + platform::Vec3(0, 10, 0)), 1e-4f);
    EXPECT_FLOAT_EQ(cube.view.farClip, 1500);
    EXPECT_EQ(cube.view.cullingMask,
              platform::LayerMask({"Default", "Road", "PlayerBlock", "World", "Props", "Buildings",
                                   "Tree", "FarPlane"}));
    // The cube being rendered is the very texture the scene reflects, not a copy of it.
    EXPECT_EQ(platform::RenderSettings::Current().reflection, cube.target);
    EXPECT_FLOAT_EQ(camera.farClipPlane, far);
    EXPECT_EQ(camera.cullingMask, mask);
}

}  // namespace
}  // namespace fw::test
