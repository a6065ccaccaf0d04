#pragma once
// The weather, on "Assets/Weather": after a random dry spell a shower of random strength comes,
// lasts a few minutes and fades out. The rain darkens the sky, thickens the clouds, closes the fog
// in, wets the roads and puts drops on the windscreen; heavy rain brings lightning. It also runs
// the wipers at the step the dashboard's wiper switch holds (the switch on this object).

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/random.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace fw::platform {
class Animator;
class AudioSource;
class GameObject;
class Material;
class RainEffect;
class SkyController;
}  // namespace fw::platform

namespace fw {

class Ligtning;
class WiperAnim;

class WeatherTs final : public platform::ComponentOf<WeatherTs> {
  public:
    /// Road surfaces the rain makes wet (the scene sets them).
    std::vector<std::shared_ptr<platform::Material>> RoadMaterials;
    platform::Ref<platform::SkyController> sky;
    platform::Ref<Ligtning> ligtning;
    platform::Ref<platform::RainEffect> rainParticle;
    /// Minutes of dry weather before the next shower, and minutes that shower lasts.
    float rainMinute = 0, duration = 0;
    /// Strength of the next or current shower (0.6 … 1), and the strength applied now.
    float intensity = 0, currentIntensity = 0;
    /// Dry-weather cloud coverage, cloud attenuation, atmosphere brightness, fog end distance and
    /// cloud brightness ("orj": original), read when the component is created.
    float orjCoverage = 0, orjAttenuation = 0, orjBrightness = 0, orjFog = 0,
          orjCloudBrightness = 0;
    /// Ranges of rainMinute and duration, minutes.
    float rainMinuteMin = 2, rainMinuteMax = 4;
    float durationMin = 2, durationMax = 5;
    /// The truck's "Chassis/Head/Interior/Wiper".
    platform::Ref<platform::GameObject> wipers;
    /// The drops on the windscreen (the shared material of the wipers' "Rain").
    std::shared_ptr<platform::Material> rainDrops;
    /// The blades' stops and animations, on "Wiper1" and "Wiper2".
    platform::Ref<WiperAnim> anim, anim1;
    platform::Ref<platform::Animator> anmtr1, anmtr2;
    /// Seconds counted by the weather clock, and the same in minutes.
    float timer = 0, minutes = 0;
    /// A shower is on / is fading out.
    bool startRain = false, stopRain = false;
    /// The weather clock's tick, seconds.
    float shortWait = 1;
    /// Slow and fast wiping have been started.
    bool isWiperSet = false, isWiperSet1 = false;

    /// The wiper step the dashboard set: 0 off, 1 slow, 2 fast.
    int wiperSpeed() const;
    /// Binds the wiper parts of the current truck.
    void SetWipers();
    /// Applies a rain strength (0 … 1) to everything it touches.
    void SetRain(float value);
    /// Starts the next shower now instead of at the end of the dry spell (tests, demos).
    void StartShower();
    /// The seed of the weather's own random numbers, from the run's seed: fixed in a headless run,
    /// so it repeats, fresh in a player's. The weather draws apart from the game's other random
    /// numbers, so a shower never changes what the job board offers.
    static std::uint32_t Seed();

    void Awake() override;
    void Start() override;
    void Update() override;
    /// "StartShower".
    bool OnMessage(std::string_view method, std::string_view argument) override;

  private:
    platform::Task WeatherClock();
    void Tick();
    void DrawNextShower();
    void ShowRain(bool shown);
    void RunBlades(float speed);
    platform::AudioSource* WiperSound() const;
    platform::AudioSource* RainSound() const;
    platform::Random random_;
};

}  // namespace fw
