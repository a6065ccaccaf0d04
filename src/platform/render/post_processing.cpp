/*
 * Copies the component's grading and bloom settings into the engine's shared PostEffects; a
 * setting that fails its range check leaves the last published value in force.
 */
#include "platform/render/post_processing.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/render/rendering.h"

namespace fw::platform {

void PostProcessing::Publish() const {
    PostEffects& fx = PostEffects::Current();
    fx.colorGrading = colorGrading.enabled;
    if (std::isfinite(colorGrading.postExposure)) {
        fx.postExposure = colorGrading.postExposure;
    } else {
        // The flag limits a lasting bad value to one warning instead of one per frame.
        if (!warnedExposure_) LogWarning("post-exposure {} ignored", colorGrading.postExposure);
        warnedExposure_ = true;
    }
    fx.bloom = bloom.enabled;
    if (std::isfinite(bloom.intensity) && bloom.intensity >= 0) fx.bloomIntensity = bloom.intensity;
    if (std::isfinite(bloom.threshold)) fx.bloomThreshold = bloom.threshold;
}

void PostProcessing::OnDisable() {
    PostEffects& fx = PostEffects::Current();
    fx.colorGrading = false;
    fx.bloom = false;
}

}  // namespace fw::platform
