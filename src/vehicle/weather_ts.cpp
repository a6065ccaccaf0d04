/*
 * Runs a cycle of dry spells and showers and follows the wiper switch. WeatherClock calls Tick,
 * which counts time and flips startRain and stopRain; Update reads those flags each frame and
 * moves currentIntensity, and SetRain spreads that value over sky, fog, roads, drops and sound.
 * Awake must have read the dry values before SetRain runs, since it works from them. SetWipers
 * binds the truck's parts and has to run again after a truck change, or the drops and blades would
 * still be the old truck's.
 */
#include "vehicle/weather_ts.h"

#include <algorithm>

#include "catalogue/scene_paths.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/engine.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicle/ligtning.h"
#include "vehicle/wiper_anim.h"
#include "vehicle/wiper_switch.h"

namespace fw {

using platform::GameObject;

namespace {
// The dry road and what a full shower does to it.
constexpr float kDryGloss = 0.7f, kDryOcclusion = 0.5f;
// A shower never closes the fog in nearer than this share of the dry distance: a dry distance
// shorter than the rain's 600 m would otherwise put the fog in front of the camera.
constexpr float kLeastFog = 0.35f;

void Show(GameObject* parent, std::string_view child, bool shown) {
    platform::SetActive(platform::Child(parent, child), shown);
}
}  // namespace

int WeatherTs::wiperSpeed() const {
    const auto* s = gameObject().GetComponent<WiperSwitch>();
    return s ? s->wiperSpeed : 0;
}

std::uint32_t WeatherTs::Seed() {
    // Drawn from the run's seed (the default one gives the fixed weather seed), so a replay of a
    // window run brings the same showers.
    constexpr std::uint32_t kFixed = 0x5eed7u;
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    return engine ? engine->random().seed() ^ platform::Random::kDefaultSeed ^ kFixed : kFixed;
}

void WeatherTs::Awake() {
    random_.Seed(Seed());
    sky = platform::FindOptionalComponent<platform::SkyController>(paths::kSkyDome);
    rainParticle = platform::FindOptionalComponent<platform::RainEffect>(paths::kRain);
    ligtning = platform::FindOptionalComponent<Ligtning>(paths::kLigtning);
    // SetRain works from these dry values and not from the current ones, so repeated calls do not
    // build up.
    if (platform::SkyController* s = sky.get()) {
        orjCoverage = s->cloudCoverage;
        orjAttenuation = s->cloudAttenuation;
        orjBrightness = s->atmosphereBrightness;
        orjCloudBrightness = s->cloudBrightness;
    }
    orjFog = platform::RenderSettings::Current().fogEndDistance;
    for (const auto& m : RoadMaterials) {
        if (!m) continue;
        m->SetFloat("_GlossMapScale", kDryGloss);
        m->SetFloat("_OcclusionStrength", kDryOcclusion);
    }
    DrawNextShower();
}

void WeatherTs::Start() {
    StartTask(WeatherClock(), "WeatherClock");
    SetWipers();
}

void WeatherTs::DrawNextShower() {
    platform::Random& random = random_;
    rainMinute = random.Range(rainMinuteMin, rainMinuteMax);
    duration = random.Range(durationMin, durationMax);
    intensity = random.Range(0.6f, 1.f);
}

void WeatherTs::SetWipers() {
    auto* vc = platform::FindComponent<platform::VehicleController>();
    GameObject* w = platform::Child(vc ? &vc->gameObject() : nullptr, paths::kWipers);
    wipers = w;
    // Cleared first, so that after a change to a truck without a "Rain" child the drops of the one
    // before are let go.
    rainDrops = nullptr;
    if (auto* drops = platform::ChildComponent<platform::MeshRenderer>(w, "Rain"))
        rainDrops = drops->sharedMaterialPtr();
    anim = platform::ChildComponent<WiperAnim>(w, "Wiper1");
    anim1 = platform::ChildComponent<WiperAnim>(w, "Wiper2");
    anmtr1 = platform::ChildComponent<platform::Animator>(w, "Wiper1");
    anmtr2 = platform::ChildComponent<platform::Animator>(w, "Wiper2");
    if (!w) platform::LogWarning("weather: the truck has no wipers (\"{}\")", paths::kWipers);
    // A new truck's blades start as the switch stands.
    isWiperSet = isWiperSet1 = false;
    // ShowRain acted on the old truck's wipers, so a truck changed during a shower, or while one
    // fades, needs its drops shown here.
    if (startRain || currentIntensity > 0) {
        Show(w, "Rain", true);
        Show(w, "Rain2", true);
    }
}

platform::Task WeatherTs::WeatherClock() {
    for (;;) {
        co_await platform::WaitForSeconds{shortWait};
        Tick();
    }
}

// With no shower marked as running and rainMinute at 0, the start test in Tick holds at once. The
// drawn duration and intensity are kept; called during a shower, this restarts its time.
void WeatherTs::StartShower() {
    startRain = false;
    rainMinute = 0;
    Tick();
}

bool WeatherTs::OnMessage(std::string_view method, std::string_view /*argument*/) {
    // "SetWipers" comes from the garage when the driven truck has changed.
    if (method == "SetWipers") {
        SetWipers();
        return true;
    }
    if (method != "StartShower") return false;
    StartShower();
    return true;
}

void WeatherTs::ShowRain(bool shown) {
    if (platform::RainEffect* rain = rainParticle.get()) rain->gameObject().SetActive(shown);
    if (Ligtning* l = ligtning.get()) l->gameObject().SetActive(shown);
    if (platform::SkyController* s = sky.get()) Show(&s->gameObject(), "Lightning", shown);
    Show(wipers.get(), "Rain", shown);
    Show(wipers.get(), "Rain2", shown);
    if (platform::AudioSource* sound = RainSound()) {
        if (shown && !sound->isPlaying()) sound->Play();
        if (!shown) sound->Stop();
    }
}

// The count goes up by one per tick, so it is in seconds only while shortWait is 1. A rainMinute
// of 2.5 starts the rain at the 150th tick, the count returns to 0, and a duration of 3 ends the
// shower 180 ticks later.
void WeatherTs::Tick() {
    timer += 1;
    minutes = timer / 60;
    if (!startRain && rainMinute <= minutes) {
        startRain = true;
        stopRain = false;
        timer = minutes = 0;
        ShowRain(true);
    }
    if (startRain && !stopRain && duration <= minutes) {
        stopRain = true;
        startRain = false;
        timer = minutes = 0;
        // The next shower is drawn while this one still fades: Update heads for 0 as long as
        // startRain is false, so the new intensity does not show yet. The dry spell is counted
        // from here, not from the end of the fade.
        DrawNextShower();
    }

    const int speed = wiperSpeed();
    if (!isWiperSet && speed == 1) {
        isWiperSet = true;
        RunBlades(0.7f);
    }
    if (!isWiperSet1 && speed == 2) {
        isWiperSet1 = true;
        RunBlades(1);
    }
    if (isWiperSet && speed == 0) {
        isWiperSet = isWiperSet1 = false;
        if (WiperAnim* a = anim.get()) a->off();
        if (WiperAnim* a = anim1.get()) a->off();
        if (platform::AudioSource* sound = WiperSound()) sound->Stop();
    }
}

void WeatherTs::RunBlades(float speed) {
    for (WiperAnim* blade : {anim.get(), anim1.get()}) {
        if (!blade) continue;
        // Started again while parking: the blade keeps sweeping instead of stopping at the end.
        blade->on();
        blade->gameObject().SetActive(true);
    }
    for (platform::Animator* a : {anmtr1.get(), anmtr2.get()})
        if (a) a->speed = speed;
    if (platform::AudioSource* sound = WiperSound()) {
        sound->SetPitch(speed);
        if (!sound->isPlaying()) sound->Play();
    }
}

// The object's audio sources are told apart by order alone: the first is the wipers', the second
// the rain's, so that order must be kept.
platform::AudioSource* WeatherTs::WiperSound() const {
    const auto sounds = gameObject().GetComponents<platform::AudioSource>();
    return sounds.empty() ? nullptr : sounds[0];
}

platform::AudioSource* WeatherTs::RainSound() const {
    const auto sounds = gameObject().GetComponents<platform::AudioSource>();
    return sounds.size() < 2 ? nullptr : sounds[1];
}

void WeatherTs::Update() {
    const float dt = platform::Time::deltaTime();
    if (startRain) {
        if (currentIntensity != intensity) {
            // Each second closes about a tenth of the remaining gap, so the rise slows as it goes:
            // some 63 % of the way after 10 s.
            currentIntensity = platform::Lerp(currentIntensity, intensity, dt * 0.1f);
            SetRain(currentIntensity);
        }
    } else if (stopRain && currentIntensity != 0) {
        currentIntensity = platform::Lerp(currentIntensity, 0, dt * 0.1f);
        SetRain(currentIntensity);
        // The fade only nears 0, so it is cut off at 0.05; from a strength of 1 that takes about
        // 30 s. The exact 0 then makes SetRain hide the rain.
        if (currentIntensity <= 0.05f) {
            currentIntensity = 0;
            SetRain(0);
            stopRain = false;
        }
    }
}

// At 0.5 the cloud coverage gains 0.25, the gloss is 0.2 * 0.5 + 0.7 = 0.8 and the occlusion 0.5 -
// 0.15 = 0.35; at 0 these three are back at their dry values.
void WeatherTs::SetRain(float value) {
    const float v = value;
    if (Ligtning* l = ligtning.get()) l->rainIntensity = v;
    if (platform::RainEffect* rain = rainParticle.get()) rain->intensity = v;
    if (platform::SkyController* s = sky.get()) {
        s->atmosphereFogginess = v;
        s->cloudCoverage = orjCoverage + 0.5f * v;
        s->cloudAttenuation = orjAttenuation - 0.1f * v;
        s->cloudSharpness = v;
        s->cloudBrightness = orjCloudBrightness - 0.3f * v;
        s->atmosphereBrightness = orjBrightness - 0.5f * v;
    }
    // With a dry distance of 1000 a strength of 1 gives max(400, 350) = 400; with 500 it gives
    // max(-100, 175) = 175.
    platform::RenderSettings::Current().fogEndDistance =
        std::max(orjFog - 600 * v, kLeastFog * orjFog);
    if (platform::Material* drops = rainDrops.get()) drops->color = {1, 1, 1, v};
    for (const auto& m : RoadMaterials) {
        if (!m) continue;
        m->SetFloat("_GlossMapScale", 0.2f * v + kDryGloss);
        m->SetFloat("_OcclusionStrength", kDryOcclusion - 0.3f * v);
    }
    if (platform::AudioSource* sound = RainSound()) sound->SetVolume(v);
    if (v == 0) {
        if (platform::Material* drops = rainDrops.get()) drops->color = {1, 1, 1, 0};
        ShowRain(false);
    }
}

}  // namespace fw
