/*
 * Applies the stored player settings to the live scene and changes the screen resolution.
 * LoadSettings carries quality, shadows, post effects, gear layout, volume and sensitivity from
 * the profile into the objects that use them. SetResolution takes a divisor, stores it and derives
 * the screen size from the recorded native size. An absent truck, sky or camera controller skips
 * its own step only, so both methods can run in scenes that lack some of these objects.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "catalogue/scene_paths.h"
#include "frontend/setting_menu_buttons.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/lookup.h"
#include "platform/sky/sky_controller.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw {

using platform::Child;
using platform::ChildComponent;
using platform::FindOptional;
using platform::GameObject;
using platform::SetActive;

void Init::LoadSettings() {
    // Any other stored value matches no branch and leaves the current quality in place.
    const std::string quality = Prefs::Quality();
    if (quality == "High")
        SettingMenuButtons::SetQuality("QualityHigh");
    else if (quality == "Medium")
        SettingMenuButtons::SetQuality("QualityMedium");
    else if (quality == "Low")
        SettingMenuButtons::SetQuality("QualityLow");

    // A failure here is logged and goes no further, so the settings below are still applied. A
    // value other than On or Off leaves the shadows unchanged.
    try {
        const std::string shadows = Prefs::Shadows();
        if (platform::SkyController* s = sky()) {
            if (shadows == "On")
                s->SetShadows(platform::LightShadows::Hard);
            else if (shadows == "Off")
                s->SetShadows(platform::LightShadows::None);
        }
    } catch (const std::exception& e) {
        platform::LogWarning("shadow setting not applied: {}", e.what());
    }

    _setPostEffects();

    // Only the manual case is written out. With Auto, the gearbox and the gear buttons keep the
    // state they already have, so this does not turn a manual truck back to automatic.
    if (Prefs::Gear() != "Auto") {
        if (GameObject* tractor = truck())
            if (auto* vc = tractor->GetComponent<platform::VehicleController>())
                vc->automaticGear = false;
        GameObject* controls = FindOptional(paths::kControls);
        SetActive(Child(controls, "Gear"), false);
        SetActive(Child(controls, "ManualGear"), true);
        if (auto* down = ChildComponent<platform::RectTransform>(controls, "ManualGear/Down")) {
            const bool tilt = Prefs::Controller() == 1;
            down->sizeDelta = tilt ? platform::Vec2(148, 85) : platform::Vec2(160, 85);
            down->anchoredPosition =
                tilt ? platform::Vec2(-119.1f, 121.2f) : platform::Vec2(-294.7f, 42.3f);
        }
    }

    platform::AudioListener::SetVolume(Prefs::Audio());

    // The touch controls take the sensitivity themselves when they are in the scene.
    if (GameObject* controls = platform::Find(paths::kControls))
        controls->SendMessage("SetSensitivity", fmt::format("{}", Prefs::Sensitivity()));
}

void Init::SetResolution(float res) {
    if (!std::isfinite(res) || res <= 0) {
        platform::LogWarning("resolution divisor {} ignored: the native size is used", res);
        // The corrected divisor is also the one stored below, so zero or NaN reaches neither the
        // profile nor the divisions.
        res = 1;
    }
    const int width = platform::PlainPrefs::GetInt(Prefs::kWidth);
    const int height = platform::PlainPrefs::GetInt(Prefs::kHeight);
    Prefs::SetResolution(res);
    if (width > 0 && height > 0) {
        int w = platform::ToInt(static_cast<float>(width) / res);
        int h = platform::ToInt(static_cast<float>(height) / res);
        // The longer side becomes the width: a native 1080 by 1920 with divisor 2 gives 540 by
        // 960, swapped to 960 by 540. A very large divisor can bring a side down to 0, hence the
        // floor of 1 in the call.
        if (w < h) std::swap(w, h);
        platform::App().SetResolution(std::max(w, 1), std::max(h, 1), true);
    } else {
        platform::LogWarning("no native screen size recorded: the screen is not resized");
    }
    if (VehicleCameraController* c = vcc()) c->ScaleDragSpeeds(res);
    if (GameObject* controls = platform::Find(paths::kControls))
        if (auto* w = ChildComponent<SteeringWheel>(controls, "SteeeringWheel/Steering Wheel"))
            w->SetChanges();
}

}  // namespace fw
