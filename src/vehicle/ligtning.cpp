/*
 * Times lightning strikes with a counter that ticks once per shortWait, and draws the flash frame
 * by frame. Count sets striking at the strike tick and drops it at the next; Update flickers the
 * light, sky and bolts meanwhile, then restores them once through ClearFlash. isSetFalse links the
 * two: a strike clears it, and the restoring sets it. The count survives disabling, so a new
 * shower carries on from the old count.
 */
#include "vehicle/ligtning.h"

#include "catalogue/scene_paths.h"
#include "platform/audio/audio.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "vehicle/vehicle_camera_controller.h"
#include "vehicle/weather_ts.h"

namespace fw {

namespace {
// The flash's sky, and the sky's plain brightness it goes back to when the rain stops.
constexpr float kFlashBrightness = 2;
constexpr float kPlainBrightness = 1.5f;
}  // namespace

void Ligtning::Awake() {
    // Mixing the weather's seed with a constant gives a sequence that repeats with that seed yet
    // differs from the weather's own.
    random_.Seed(WeatherTs::Seed() ^ 0x11u);
    myLight = gameObject().GetComponent<platform::Light>();
    Lightning = platform::FindOptional(paths::kBolt1);
    Lightning2 = platform::FindOptional(paths::kBolt2);
    sky = platform::FindOptionalComponent<platform::SkyController>(paths::kSkyDome);
    auto& source = gameObject().AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    audio1 = &source;
    cc = platform::FindComponent<VehicleCameraController>();
}

void Ligtning::OnEnable() {
    // A second counter left running would make the strikes come twice as fast.
    StopAllTasks();
    StartTask(StrikeCounter(), "StrikeCounter");
}

void Ligtning::OnDisable() {
    // Marks the flash as cleared, so that Update does not put back the brightness saved at an old
    // strike after the next enabling.
    isSetFalse = true;
    if (platform::SkyController* s = sky.get()) s->atmosphereBrightness = kPlainBrightness;
    platform::SetActive(Lightning.get(), false);
    platform::SetActive(Lightning2.get(), false);
    if (platform::Light* l = myLight.get()) l->SetEnabled(false);
    striking = false;
    StopAllTasks();
}

platform::Task Ligtning::StrikeCounter() {
    for (;;) {
        co_await platform::WaitForSeconds{shortWait};
        Count();
    }
}

// With nextStrike 15, the flash starts at count 15 and ends at 16; 17 wraps to 0 and draws the
// next time, and the tick after that reaches 1 and sounds the thunder, three ticks after the
// strike.
void Ligtning::Count() {
    lastStrike += 1;
    if (lastStrike != nextStrike) {
        striking = false;
    } else if (rainIntensity > 0.5f) {
        // The bolts turn to stand ahead of the camera, somewhere in its view.
        if (platform::GameObject* bolt = Lightning.get()) {
            float yaw = 0;
            if (platform::Camera* eye = platform::Camera::main())
                yaw = eye->transform().eulerAngles().y;
            // Only the yaw is random, within 50 degrees of the camera's: facing 90, the bolts
            // stand between 40 and 140.
            bolt->transform().parent()->SetRotation(
                platform::Euler(0, yaw + random_.Range(-50.f, 50.f), 0));
        }
        striking = true;
        // Saved before Update first brightens the sky, as the flicker's dark frames and ClearFlash
        // return to this value.
        if (platform::SkyController* s = sky.get()) brightness = s->atmosphereBrightness;
        isSetFalse = false;
    }
    if (lastStrike > nextStrike + 1) {
        lastStrike = 0;
        nextStrike = random_.Range(15, 24);
    }
    if (lastStrike == 1) Thunder();
}

void Ligtning::Thunder() {
    platform::AudioSource* source = audio1.get();
    // A clip still sounding is left to finish, and this strike gets no thunder of its own.
    if (!source || source->isPlaying()) return;
    const std::size_t pick = random_.Value() > 0.5f ? 0 : 1;
    if (pick >= strikeSound.size() || !strikeSound[pick]) {
        // Too few thunder clips in the scene: the strike stays silent.
        platform::ReportMissingOnce(gameObject().Path(), "has too few thunder clips");
        return;
    }
    source->SetClip(strikeSound[pick]);
    const VehicleCameraController* view = cc.get();
    source->SetVolume(view && view->mode == 0 ? 0.2f : 1.f);
    source->Play();
    ++thunders_;
}

void Ligtning::ClearFlash() {
    isSetFalse = true;
    if (platform::SkyController* s = sky.get()) s->atmosphereBrightness = brightness;
    platform::SetActive(Lightning.get(), false);
    platform::SetActive(Lightning2.get(), false);
    if (platform::Light* l = myLight.get()) l->SetEnabled(false);
}

void Ligtning::Update() {
    if (striking) {
        platform::Random& random = random_;
        // Drawn anew each frame: the light is on in about nine frames of ten, the bolts in about
        // four and three of ten, independently of each other.
        const bool lit = random.Value() > 0.1f;
        if (platform::Light* l = myLight.get()) l->SetEnabled(lit);
        if (platform::SkyController* s = sky.get())
            s->atmosphereBrightness = lit ? kFlashBrightness : brightness;
        platform::SetActive(Lightning.get(), random.Value() > 0.6f);
        platform::SetActive(Lightning2.get(), random.Value() > 0.7f);
    } else if (!isSetFalse) {
        ClearFlash();
    }
}

}  // namespace fw
