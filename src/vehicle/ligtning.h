#pragma once
// The lightning of heavy rain, on the rain effect's child "Ligtning" (the scene's spelling of
// "Lightning"), which the shower shows and hides. A strike time comes every 15-24 s of game time;
// when the rain is stronger than 0.5 the sky flickers with the flash light and the bolts for that
// second. The thunder follows 3 s after each strike time, flash or not: the sound's way from a
// strike about a kilometre off.

#include <memory>
#include <vector>

#include "platform/base/random.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace fw::platform {
class AudioClip;
class AudioSource;
class GameObject;
class Light;
class SkyController;
}  // namespace fw::platform

namespace fw {

class VehicleCameraController;

class Ligtning final : public platform::ComponentOf<Ligtning> {
  public:
    /// The close and the far thunder (the scene sets them).
    std::vector<std::shared_ptr<const platform::AudioClip>> strikeSound;
    /// The thunder's source, added when the component wakes.
    platform::Ref<platform::AudioSource> audio1;
    /// The flash is on this second.
    bool striking = false;
    /// The flash has been cleared.
    bool isSetFalse = true;
    /// Seconds counted since the last strike, and the count at which the next one comes.
    int lastStrike = 6, nextStrike = 15;
    /// The rain's strength, written by the weather.
    float rainIntensity = 0;
    platform::Ref<platform::Light> myLight;
    platform::Ref<platform::SkyController> sky;
    /// The bolts "Assets/Sky Dome/Lightning/1" and "/2".
    platform::Ref<platform::GameObject> Lightning, Lightning2;
    /// The camera controller, whose cabin view hears the thunder muffled.
    platform::Ref<VehicleCameraController> cc;
    /// Atmosphere brightness when the strike came.
    float brightness = 1.5f;
    /// The strike counter's tick, seconds.
    float shortWait = 1;
    /// Thunders played since the scene started.
    int thunders() const { return thunders_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    platform::Task StrikeCounter();
    void Count();
    void Thunder();
    void ClearFlash();
    int thunders_ = 0;
    /// Its own random numbers, as the weather's (WeatherTs::Seed).
    platform::Random random_;
};

}  // namespace fw
