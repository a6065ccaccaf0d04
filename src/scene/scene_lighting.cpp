/*
 * Drives the scene's light from the sky's day/night blend, in which 1 is full day and 0 full
 * night. BindCab and SetPostEffects set the starting state, and Update then carries it along with
 * the sky. daySet_ and nightSet_ mark the two ends of the exposure's travel: while both are set
 * the exposure rests, and switching the light clears one of them so that it can move again.
 */
#include "scene/scene_lighting.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/render/post_processing.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

namespace fw {

using platform::ChildComponent;
using platform::GameObject;

namespace {

constexpr float kNightExposure = 1.5f;
constexpr float kLeastReflection = 0.25f;

// Switches the camera's post-processing, when it has one, to the game's colour-grading and bloom
// choice. The post-exposure worked out for the time of day stays in the lighting's own copy: the
// grading keeps its authored exposure by night as by day.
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

// Null when the truck or the part has no renderer to offer; Update tests for that before it sets
// the glow.
std::shared_ptr<platform::Material> FirstSharedMaterial(GameObject* truck, std::string_view part) {
    auto* r = ChildComponent<platform::MeshRenderer>(truck, part);
    return r ? r->sharedMaterialPtr() : nullptr;
}

}  // namespace

// The materials are taken as they are now, so if a part is given another material later, this must
// run again for the glow to reach it.
void SceneLighting::BindCab(GameObject* truck) {
    interior_ = FirstSharedMaterial(truck, paths::kCabInterior);
    wheel_ = FirstSharedMaterial(truck, paths::kCabWheel);
}

void SceneLighting::SetPostEffects(GameObject& camera, platform::SkyController* s) {
    isColorGradingOn_ = Prefs::ColorGrading();
    isBloomOn_ = Prefs::Bloom();
    // Without a sky it counts as day.
    const bool night = s && s->IsNight();
    if (isColorGradingOn_ || isBloomOn_) {
        exposure_ = night ? kNightExposure : 0;
        if (isColorGradingOn_) {
            cgm_.postExposure = exposure_;
            if (s) s->colorRange = platform::SkyController::ColorRange::HighDynamicRange;
        } else if (s) {
            s->colorRange = platform::SkyController::ColorRange::LowDynamicRange;
        }
    }
    // The exposure and its end mark are set even with both effects off, so Update starts from the
    // right end.
    if (night) {
        exposure_ = kNightExposure;
        nightSet_ = true;
    } else {
        exposure_ = 0;
        daySet_ = true;
    }
    Publish(camera, isColorGradingOn_, isBloomOn_);
}

void SceneLighting::RenderCubeMap(GameObject& camera, GameObject* truck) {
    auto* lens = camera.GetComponent<platform::Camera>();
    auto cube = platform::Resources::LoadAsset<platform::RenderTexture>("Cubemap");
    if (!lens || !cube) {
        platform::LogWarning("no reflection cube map: {} is missing",
                             lens ? "\"Cubemap\"" : "the camera");
        // Nothing on the camera has been changed yet, so there is nothing to put back.
        return;
    }
    platform::Transform& view = camera.transform();
    // The scene's own camera is borrowed for the shot: its position, layers and far plane are kept
    // here and put back after rendering, or the view would stay above the truck with the wrong
    // layers.
    const platform::Vec3 position = view.position();
    const std::uint32_t mask = lens->cullingMask;
    const float far = lens->farClipPlane;
    if (GameObject* tractor = truck)
        view.SetPosition(tractor->transform().position() + platform::Vec3(0, 10, 0));
    lens->farClipPlane = 1500;
    lens->cullingMask = platform::LayerMask(
        {"Default", "Road", "PlayerBlock", "World", "Props", "Buildings", "Tree", "FarPlane"});
    lens->RenderToCubemap(cube);
    platform::RenderSettings::Current().reflection = cube;
    lens->cullingMask = mask;
    lens->farClipPlane = far;
    view.SetPosition(position);
}

void SceneLighting::Update(platform::SkyController* s) {
    if (!s) return;
    const float L = s->DayNightBlend();
    // The strength follows the blend but keeps a floor: 0.6 gives 0.6, while 0.1 gives 0.25.
    platform::RenderSettings::Current().reflectionIntensity = std::max(L, kLeastReflection);

    if (isInterior_) {
        const platform::Color fog = s->fogColor();
        const platform::Color glow{fog.r + 0.1f, fog.g + 0.1f, fog.b + 0.1f, fog.a};
        if (interior_) interior_->SetColor("_EmisColor", glow);
        if (wheel_) wheel_->SetColor("_EmisColor", glow);
    }

    // An unchanged blend is skipped, as it would give the same exposure again.
    if (isColorGradingOn_ && !(daySet_ && nightSet_) && L != lerp_) {
        // Runs against the blend: 1 gives 0, 0.4 gives 0.9 and 0 gives the full 1.5.
        exposure_ = kNightExposure - kNightExposure * L;
        if (exposure_ >= kNightExposure) {
            exposure_ = kNightExposure;
            nightSet_ = true;
        } else if (exposure_ <= 0.01f) {
            // The last hundredth is rounded off, so day counts as reached from a blend of about
            // 0.993 and need not hit 1 exactly.
            exposure_ = 0;
            daySet_ = true;
        }
        cgm_.postExposure = platform::Clamp(exposure_, 0.f, kNightExposure);
    }
    lerp_ = L;

    // Until the sky has found its light (it does so when it wakes) there is nothing to switch.
    platform::Light* light = s->light();
    if (!light) return;
    if (s->IsDay()) {
        // Acts just on the change from night to day. Clearing nightSet_ frees the exposure to rise
        // again at the next dusk; the branch below does the same for dawn with daySet_.
        if (!isEnabled_) {
            light->SetEnabled(true);
            isEnabled_ = true;
            nightSet_ = false;
        }
    } else if (isEnabled_) {
        light->SetEnabled(false);
        isEnabled_ = false;
        daySet_ = false;
    }
}

}  // namespace fw
