// The weather on the real main scene: a shower's strength written to the sky, the fog, the
// windscreen and the road materials the renderer reads, rain off inside a tunnel, the lightning's
// flash and its thunder 3 s later, and wipers that park at the end of a sweep.

#include <gtest/gtest.h>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "vehicle/check_splat.h"
#include "vehicle/ligtning.h"
#include "vehicle/splat_change.h"
#include "vehicle/tunnel_enter_exit.h"
#include "vehicle/vehicle_camera_controller.h"
#include "vehicle/weather_ts.h"
#include "vehicle/wiper_anim.h"
#include "vehicle/wiper_switch.h"

namespace fw::test {
namespace {

using platform::GameObject;

class WeatherTest : public GameSceneTest {
  protected:
    void Load(int camera = 1) {
        Prefs::SetFirstRun(false);
        Prefs::SetCamera(camera);
        engine.app().isEditor = true;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        Frames(3);
    }
    GameObject& Get(std::string_view path) { return engine.scene().Require(path); }
    bool Shown(std::string_view path) { return Get(path).activeInHierarchy(); }
    WeatherTs& Weather() { return Get(paths::kWeather).RequireComponent<WeatherTs>(); }
    Ligtning& Flash() { return Get(paths::kLigtning).RequireComponent<Ligtning>(); }
    platform::RainEffect& Rain() {
        return Get(paths::kRain).RequireComponent<platform::RainEffect>();
    }
    platform::SkyController& Sky() {
        return Get(paths::kSkyDome).RequireComponent<platform::SkyController>();
    }
    GameObject& TruckPart(std::string_view part) {
        auto* vc = platform::FindComponent<platform::VehicleController>();
        return *platform::Child(&vc->gameObject(), part);
    }
    void SetWipers(int speed) {
        Get(paths::kWeather).RequireComponent<WiperSwitch>().wiperSpeed = speed;
    }
};

struct RainCase {
    float v;
    float gloss, occlusion;
};

class SetRainTest : public WeatherTest, public ::testing::WithParamInterface<RainCase> {};

TEST_P(SetRainTest, TheStrengthReachesSkyFogWindscreenAndRoad) {
    const RainCase c = GetParam();
    Load();
    WeatherTs& w = Weather();
    ASSERT_FALSE(w.RoadMaterials.empty());
    for (const auto& m : w.RoadMaterials) {
        EXPECT_FLOAT_EQ(m->GetFloat("_GlossMapScale"), 0.7f);
        EXPECT_FLOAT_EQ(m->GetFloat("_OcclusionStrength"), 0.5f);
    }
    const float fog = w.orjFog, coverage = w.orjCoverage;
    w.SetRain(c.v);
    for (const auto& m : w.RoadMaterials) {
        EXPECT_NEAR(m->GetFloat("_GlossMapScale"), c.gloss, 1e-5f);
        EXPECT_NEAR(m->GetFloat("_OcclusionStrength"), c.occlusion, 1e-5f);
    }
    EXPECT_NEAR(Sky().cloudCoverage, coverage + 0.5f * c.v, 1e-5f);
    EXPECT_NEAR(Sky().atmosphereFogginess, c.v, 1e-5f);
    EXPECT_NEAR(Rain().intensity, c.v, 1e-5f);
    EXPECT_NEAR(Flash().rainIntensity, c.v, 1e-5f);
    // 600 m nearer, but never nearer than a third of the dry distance.
    EXPECT_NEAR(platform::RenderSettings::Current().fogEndDistance,
                std::max(fog - 600 * c.v, 0.35f * fog), 1e-3f);
    ASSERT_TRUE(w.rainDrops);
    EXPECT_NEAR(w.rainDrops->color.a, c.v, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rain, SetRainTest,
                         ::testing::Values(RainCase{0.f, 0.7f, 0.5f}, RainCase{0.5f, 0.8f, 0.35f},
                                           RainCase{1.f, 0.9f, 0.2f}));

// The weather draws from the run's seed: a replay of a window run seeded afresh brings that run's
// showers, and the default seed keeps the fixed weather of headless runs.
TEST_F(WeatherTest, TheSameRunSeedBringsTheSameDrySpells) {
    auto firstSpell = [&](std::uint32_t seed) {
        engine.random().Seed(seed);
        Load();
        const float minutes = Weather().rainMinute;
        return std::pair(minutes, WeatherTs::Seed());
    };
    const auto [defaultSpell, defaultSeed] = firstSpell(platform::Random::kDefaultSeed);
    EXPECT_EQ(defaultSeed, 0x5eed7u);
    const auto [a, seedA] = firstSpell(912367);
    const auto [b, seedB] = firstSpell(912367);
    EXPECT_EQ(seedA, seedB);
    EXPECT_NE(seedA, defaultSeed);
    EXPECT_EQ(a, b);
    EXPECT_GE(a, 2);
    EXPECT_LE(a, 4);
    (void)defaultSpell;
}

TEST_F(WeatherTest, AShowerComesAfterTheDrySpellRisesAndFadesOutCompletely) {
    Load();
    WeatherTs& w = Weather();
    EXPECT_FALSE(Shown(paths::kRain));
    w.rainMinute = 0.05f;  // three seconds
    w.duration = 1;
    w.intensity = 0.8f;
    Seconds(2);
    EXPECT_FALSE(w.startRain);
    Seconds(2);
    EXPECT_TRUE(w.startRain);
    EXPECT_TRUE(Shown(paths::kRain));
    EXPECT_TRUE(Shown(paths::kLigtning));
    Seconds(20);
    EXPECT_GT(w.currentIntensity, 0.1f);
    EXPECT_LT(w.currentIntensity, 0.8f);
    // The shower ends after its minute and fades until 0.05, then everything is put away.
    Seconds(45);
    EXPECT_TRUE(w.stopRain);
    Seconds(40);
    EXPECT_FALSE(w.stopRain);
    EXPECT_EQ(w.currentIntensity, 0);
    EXPECT_FALSE(Shown(paths::kRain));
    EXPECT_FALSE(Shown(paths::kSkyLightning));
    for (const auto& m : w.RoadMaterials) EXPECT_FLOAT_EQ(m->GetFloat("_GlossMapScale"), 0.7f);
    // The next dry spell is drawn afresh.
    EXPECT_GE(w.rainMinute, 2);
    EXPECT_LE(w.rainMinute, 4);
}

TEST_F(WeatherTest, InsideATunnelNoRainFallsAndTheTunnelsLampsAreLit) {
    Load();
    Weather().StartShower();
    Seconds(2);
    GameObject* volume = nullptr;
    for (auto* t : Get(paths::kMap).GetComponentsInChildren<TunnelEnterExit>(true)) {
        volume = &t->gameObject();
        break;
    }
    ASSERT_NE(volume, nullptr) << "the world has no tunnel";
    auto& tunnel = volume->RequireComponent<TunnelEnterExit>();
    GameObject* lamps = platform::Child(volume, "Lamps");
    ASSERT_NE(lamps, nullptr);
    EXPECT_FALSE(lamps->activeSelf());
    auto colliders = TruckPart(paths::kChassis).GetComponentsInChildren<platform::Collider>(true);
    ASSERT_GE(colliders.size(), 1u);
    for (auto* c : colliders) tunnel.OnTriggerEnter(*c);
    EXPECT_FALSE(Rain().enabled());
    EXPECT_TRUE(lamps->activeSelf());
    // Out only once the last of the truck's colliders has left.
    tunnel.OnTriggerExit(*colliders[0]);
    EXPECT_EQ(Rain().enabled(), colliders.size() == 1);
    for (auto* c : colliders) tunnel.OnTriggerExit(*c);
    EXPECT_TRUE(Rain().enabled());
    EXPECT_FALSE(lamps->activeSelf());
    EXPECT_TRUE(Shown(paths::kRain));
}

struct StrikeCase {
    float rain;
    bool flash;
};

class StrikeTest : public WeatherTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeTest, ThunderFollowsEachStrikeTimeByThreeSecondsFlashOnlyInHeavyRain) {
    const StrikeCase c = GetParam();
    Load();
    Weather().StartShower();
    Frames(1);
    Ligtning& l = Flash();
    // Keep the weather's own rise from changing the strength under test.
    Weather().intensity = Weather().currentIntensity = c.rain;
    l.rainIntensity = c.rain;
    // Just past a thunder: the next strike time comes at 4 s.
    l.lastStrike = 1;
    l.nextStrike = 5;
    const int thunders = l.thunders();
    bool flashed = false;
    float flashAt = -1, thunderAt = -1;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Frames(1);
        l.rainIntensity = c.rain;
        if (l.striking && !flashed) {
            flashed = true;
            flashAt = static_cast<float>(frame) / 60;
        }
        if (l.thunders() > thunders && thunderAt < 0) thunderAt = static_cast<float>(frame) / 60;
    }
    EXPECT_EQ(flashed, c.flash);
    ASSERT_GE(thunderAt, 0) << "no thunder";
    EXPECT_NEAR(thunderAt, 7, 0.1f);  // the strike time at 4 s, thunder 3 s after it
    if (c.flash) {
        EXPECT_NEAR(thunderAt - flashAt, 3, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rain, StrikeTest,
                         ::testing::Values(StrikeCase{0.8f, true}, StrikeCase{0.4f, false}));

TEST_F(WeatherTest, WithoutThunderClipsAStrikeIsSilentAndSaidOnce) {
    Load();
    Weather().StartShower();
    Frames(1);
    Ligtning& l = Flash();
    l.strikeSound.clear();
    l.rainIntensity = 0.9f;
    l.lastStrike = 0;
    l.nextStrike = 2;
    warnings.clear();
    Seconds(40);
    EXPECT_EQ(l.thunders(), 0);
    int said = 0;
    for (const auto& w : warnings) said += w.find("thunder") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(WeatherTest, WipersParkAtTheEndOfASweepAndKeepSweepingWhenSwitchedOnAgain) {
    Load(/*camera=*/0);
    GameObject& blade = TruckPart(std::string(paths::kWipers) + "/Wiper1");
    auto& anim = blade.RequireComponent<WiperAnim>();
    SetWipers(1);
    Seconds(1.2f);
    EXPECT_TRUE(blade.activeSelf());
    EXPECT_FLOAT_EQ(blade.RequireComponent<platform::Animator>().speed, 0.7f);
    // Off: the blade sweeps on to the end of its sweep before it is put away.
    SetWipers(0);
    Seconds(1.05f);
    EXPECT_TRUE(anim.setOff);
    EXPECT_TRUE(blade.activeSelf());
    Seconds(2.5f);
    EXPECT_FALSE(blade.activeSelf());
    EXPECT_FALSE(anim.setOff);
    // On, off and on again within one sweep: the blade does not stop at the end of it.
    SetWipers(1);
    Seconds(1.05f);
    SetWipers(0);
    Seconds(1.05f);
    EXPECT_TRUE(anim.setOff);
    SetWipers(1);
    Seconds(1.05f);
    EXPECT_FALSE(anim.setOff);
    Seconds(5);
    EXPECT_TRUE(blade.activeSelf());
}

TEST_F(WeatherTest, GroundPiecesWearTheirFullMaterialsOnlyNearTheSplatVolume) {
    Load();
    auto grass = std::make_shared<platform::Material>(platform::Shader::Find("Mobile/Diffuse"));
    auto full = std::make_shared<platform::Material>();
    GameObject& volume = platform::NewObject("Splat");
    auto& splat = volume.AddComponent<CheckSplat>();
    splat.grass = grass;
    const auto piece = [&](int layer, bool withSplat) -> GameObject& {
        GameObject& o = platform::NewObject("Piece");
        o.SetLayer(layer);
        o.AddComponent<platform::MeshRenderer>(grass);
        o.AddComponent<platform::BoxCollider>();
        if (withSplat) o.AddComponent<SplatChange>().materials = {full, full};
        return o;
    };
    GameObject& ground = piece(platform::layer::Ground, true);
    GameObject& road = piece(platform::layer::Road, true);
    GameObject& plain = piece(platform::layer::Ground, false);
    for (GameObject* o : {&ground, &road, &plain})
        splat.OnTriggerEnter(*o->GetComponent<platform::BoxCollider>());
    EXPECT_EQ(ground.GetComponent<platform::MeshRenderer>()->sharedMaterials().size(), 2u);
    EXPECT_EQ(ground.GetComponent<platform::MeshRenderer>()->sharedMaterial(), full.get());
    // Only ground pieces (layer 10) that carry their materials change.
    EXPECT_EQ(road.GetComponent<platform::MeshRenderer>()->sharedMaterial(), grass.get());
    EXPECT_EQ(plain.GetComponent<platform::MeshRenderer>()->sharedMaterial(), grass.get());
    splat.OnTriggerExit(*ground.GetComponent<platform::BoxCollider>());
    EXPECT_EQ(ground.GetComponent<platform::MeshRenderer>()->sharedMaterials().size(), 1u);
    EXPECT_EQ(ground.GetComponent<platform::MeshRenderer>()->sharedMaterial(), grass.get());
}

}  // namespace
}  // namespace fw::test
