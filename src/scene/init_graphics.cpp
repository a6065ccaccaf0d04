/*
 * Turns the stored graphics and control settings into live state and keeps the lighting in step
 * with the sky. LoadSettings applies the profile and calls _setPostEffects, which picks the
 * starting exposure and the day or night flag. The lighting task then calls
 * UpdateReflectionIntensityNow, which carries the same exposure, flags and light state on as the
 * sky's blend moves. Sky, truck and camera parts are looked up at each use, and a missing one
 * skips its step.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "frontend/setting_menu_buttons.h"
#include "platform/core/application.h"
#include "platform/audio/audio.h"
#include "platform/core/layers.h"
#include "platform/base/mathf.h"
#include "platform/render/post_processing.h"
#include "platform/store/prefs_store.h"
#include "platform/render/rendering.h"
#include "platform/core/resources.h"
#include "platform/sky/sky_controller.h"
#include "platform/core/task.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/init_internal.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw {

using namespace init_detail;
using platform::GameObject;

namespace {

// Top of the exposure scale: the value at a day/night blend of 0, falling in a straight line to 0
// at a blend of 1.
constexpr float kNightExposure = 1.5f;
// Floor for the reflection strength, so a blend of 0.1 still gives 0.25 while 0.6 gives 0.6.
constexpr float kLeastReflection = 0.25f;

// Switches the camera's post-processing, when it has one, to the game's colour-grading and bloom
// choice. The post-exposure worked out for the time of day stays in Init's own copy: the grading
// keeps its authored exposure by night as by day.
void Publish(GameObject& camera, bool gradingOn, bool bloomOn) {
    auto* post = camera.GetComponent<platform::PostProcessing>();
    if (!post) return;
    post->colorGrading.enabled = gradingOn;
    // The weakest devices (quality tier 0) grade with the cheaper lookup precision.
    post->colorGrading.precision = platform::PlainPrefs::GetInt(Prefs::kQlty) == 0
                                       ? platform::PostProcessing::Precision::Low
                                       : platform::PostProcessing::Precision::High;
    post->bloom.enabled = bloomOn;
    post->Publish();
}

}  // namespace

// A stored quality or shadow value outside the names compared here changes nothing.
void Init::LoadSettings() {
    const std::string quality = Prefs::Quality();
    if (quality == "High")
        SettingMenuButtons::SetQuality("QualityHigh");
    else if (quality == "Medium")
        SettingMenuButtons::SetQuality("QualityMedium");
    else if (quality == "Low")
        SettingMenuButtons::SetQuality("QualityLow");

    // A failure here is logged and swallowed so that the effects, gearbox, volume and sensitivity
    // below are still applied.
    try {
        const std::string shadows = Prefs::Shadows();
        if (platform::SkyController* s = sky.get()) {
            if (shadows == "On")
                s->SetShadows(platform::LightShadows::Hard);
            else if (shadows == "Off")
                s->SetShadows(platform::LightShadows::None);
        }
    } catch (const std::exception& e) {
        platform::LogWarning("shadow setting not applied: {}", e.what());
    }

    _setPostEffects();

    // Only the manual choice needs work; with "Auto" the gearbox and the controls stay as they
    // already are. The truck and the controls are handled separately, so the buttons change even
    // when there is no truck.
    if (Prefs::Gear() != "Auto") {
        if (GameObject* tractor = Truck())
            if (auto* vc = tractor->GetComponent<platform::VehicleController>())
                vc->automaticGear = false;
        GameObject* controls = Expect("UI/Controls");
        SetActive(Child(controls, "Gear"), false);
        SetActive(Child(controls, "ManualGear"), true);
        // The button's size and place depend on the control scheme: controller 1, tilt, gets a
        // narrower button at another spot than the other schemes.
        if (auto* down = ChildComponent<platform::RectTransform>(controls, "ManualGear/Down")) {
            const bool tilt = Prefs::Controller() == 1;
            down->sizeDelta = tilt ? platform::Vec2(148, 85) : platform::Vec2(160, 85);
            down->anchoredPosition =
                tilt ? platform::Vec2(-119.1f, 121.2f) : platform::Vec2(-294.7f, 42.3f);
        }
    }

    platform::AudioListener::SetVolume(Prefs::Audio());

    // The touch controls take the sensitivity themselves when they are in the scene.
    if (GameObject* controls = platform::Find("UI/Controls"))
        controls->SendMessage("SetSensitivity", fmt::format("{}", Prefs::Sensitivity()));
}

// Divides the recorded native size, so 1920 × 1080 with a divisor of 1.5 renders at 1280 × 720. A
// zero, negative, infinite or NaN divisor becomes 1 before it is stored or used, so it can reach
// neither the profile nor the division.
void Init::SetResolution(float res) {
    if (!std::isfinite(res) || res <= 0) {
        platform::LogWarning("resolution divisor {} ignored: the native size is used", res);
        res = 1;
    }
    const int width = platform::PlainPrefs::GetInt(Prefs::kWidth);
    const int height = platform::PlainPrefs::GetInt(Prefs::kHeight);
    Prefs::SetResolution(res);
    // Without a recorded size only the resize is skipped; the divisor has been stored and the
    // camera speeds below are still scaled.
    if (width > 0 && height > 0) {
        int w = platform::ToInt(static_cast<float>(width) / res);
        int h = platform::ToInt(static_cast<float>(height) / res);
        // Keeps the picture in landscape when the size was recorded upright: 1080 × 1920 is
        // swapped. The lower bound of 1 in the next call covers a divisor so large that a side
        // truncates to 0.
        if (w < h) std::swap(w, h);
        platform::App().SetResolution(std::max(w, 1), std::max(h, 1), true);
    } else {
        platform::LogWarning("no native screen size recorded: the screen is not resized");
    }
    if (VehicleCameraController* c = vcc.get()) {
        // The product goes into a separate field and the base speed stays untouched, so repeated
        // calls do not compound: a divisor of 2 gives twice the base speed however often it is
        // set.
        c->mouseOrbit._horizontalSpeed = c->mouseOrbit.horizontalSpeed * res;
        c->mouseOrbit._verticalSpeed = c->mouseOrbit.verticalSpeed * res;
    }
    if (GameObject* controls = platform::Find("UI/Controls"))
        if (auto* w = ChildComponent<SteeringWheel>(controls, "SteeeringWheel/Steering Wheel"))
            w->SetChanges();
}

// Reads both choices, then derives the exposure from the sky; without a sky it counts as day. The
// sky's colour range follows the grading alone, so bloom without grading selects the low range,
// and with both off the range is left as it was.
void Init::_setPostEffects() {
    isColorGradingOn = Prefs::ColorGrading();
    isBloomOn = Prefs::Bloom();
    platform::SkyController* s = sky.get();
    const bool night = s && s->IsNight();
    if (isColorGradingOn || isBloomOn) {
        exposure = night ? kNightExposure : 0;
        if (isColorGradingOn) {
            cgm.postExposure = exposure;
            if (s) s->colorRange = platform::SkyController::ColorRange::HighDynamicRange;
        } else if (s) {
            s->colorRange = platform::SkyController::ColorRange::LowDynamicRange;
        }
    }
    // The exposure and the matching flag are set even with both effects off. Only one flag is
    // raised and the other is not cleared; clearing happens in UpdateReflectionIntensityNow when
    // the light switches.
    if (night) {
        exposure = kNightExposure;
        nightSet = true;
    } else {
        exposure = 0;
        daySet = true;
    }
    Publish(gameObject(), isColorGradingOn, isBloomOn);
}

// Borrows the main camera for the render: its position, culling mask and far plane are remembered,
// changed and put back. The camera and the texture are checked first, so the early return leaves
// the camera untouched.
void Init::RenderCubeMap() {
    auto* camera = gameObject().GetComponent<platform::Camera>();
    auto cube = platform::Resources::LoadAsset<platform::RenderTexture>("Cubemap");
    if (!camera || !cube) {
        platform::LogWarning("no reflection cube map: {} is missing",
                             camera ? "\"Cubemap\"" : "the camera");
        return;
    }
    const platform::Vec3 position = transform().position();
    const std::uint32_t mask = camera->cullingMask;
    const float far = camera->farClipPlane;
    // The view is taken 10 units above the truck, or from the camera's own place when there is no
    // truck.
    if (GameObject* tractor = Truck())
        transform().SetPosition(tractor->transform().position() + platform::Vec3(0, 10, 0));
    camera->farClipPlane = 1500;
    camera->cullingMask = platform::LayerMask(
        {"Default", "Road", "PlayerBlock", "World", "Props", "Buildings", "Tree", "FarPlane"});
    camera->RenderToCubemap(cube);
    platform::RenderSettings::Current().reflection = cube;
    camera->cullingMask = mask;
    camera->farClipPlane = far;
    transform().SetPosition(position);
}

// Loops until it is stopped from outside. `shortWait` is read anew each round, so a changed value
// counts from the next wait.
platform::Task Init::UpdateReflectionIntensity() {
    for (;;) {
        UpdateReflectionIntensityNow();
        co_await platform::WaitForSeconds{shortWait};
    }
}

void Init::UpdateReflectionIntensityNow() {
    platform::SkyController* s = sky.get();
    if (!s) return;
    const float L = s->DayNightBlend();
    platform::RenderSettings::Current().reflectionIntensity = std::max(L, kLeastReflection);

    if (isInterior) {
        const platform::Color fog = s->fogColor();
        // The offset of 0.1 per channel keeps the cab faintly lit even when the fog is black; the
        // alpha is passed on unchanged.
        const platform::Color glow{fog.r + 0.1f, fog.g + 0.1f, fog.b + 0.1f, fog.a};
        if (interior) interior->SetColor("_EmisColor", glow);
        if (wheel) wheel->SetColor("_EmisColor", glow);
    }

    // Skipped once both ends have been reached or when the blend has not moved. A blend of 0.4
    // gives 1.5 − 0.6 = 0.9; a blend of 0 gives 1.5 and sets `nightSet`; 0.995 gives 0.0075, which
    // snaps to 0 and sets `daySet`.
    if (isColorGradingOn && !(daySet && nightSet) && L != lerp) {
        exposure = kNightExposure - kNightExposure * L;
        if (exposure >= kNightExposure) {
            exposure = kNightExposure;
            nightSet = true;
        } else if (exposure <= 0.01f) {
            exposure = 0;
            daySet = true;
        }
        cgm.postExposure = platform::Clamp(exposure, 0.f, kNightExposure);
    }
    lerp = L;

    // Until the sky has found its light (it does so when it wakes) there is nothing to switch.
    platform::Light* light = s->light();
    if (!light) return;
    // `isEnabled` mirrors the light, so it is touched only at the change between day and night.
    // Each change also clears the flag of the end being left, which lets the exposure be worked
    // out again on the way to the other end.
    if (s->IsDay()) {
        if (!isEnabled) {
            light->SetEnabled(true);
            isEnabled = true;
            nightSet = false;
        }
    } else if (isEnabled) {
        light->SetEnabled(false);
        isEnabled = false;
        daySet = false;
    }
}

// Reaches the body and its direct children, not deeper levels. The shader is set on the shared
// material, so other renderers using that material change too.
void Init::SetTrailerShader(GameObject& trailer) {
    const platform::Shader* shader =
        platform::Shader::Find(Prefs::Quality() == "Low" ? "Mobile/Diffuse" : "Standard");
    GameObject* body = Child(&trailer, "Chassis/Body");
    if (!body) return;
    auto set = [shader](GameObject& o) {
        if (auto* r = o.GetComponent<platform::MeshRenderer>())
            if (platform::Material* m = r->sharedMaterial()) m->SetShader(shader);
    };
    set(*body);
    for (platform::Transform* child : body->transform().children()) set(child->gameObject());
}

}  // namespace fw
