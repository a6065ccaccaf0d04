#pragma once
// The post-processing stack of a camera: colour grading and bloom as the game switches them.
// While the component is active and enabled it hands its values to PostEffects::Current() at the
// end of every frame (and at once through Publish), which the renderer applies; disabling it
// turns both effects off.

#include "platform/core/component.h"

namespace fw::platform {

class PostProcessing final : public ComponentOf<PostProcessing> {
  public:
    enum class Precision { Low, High };

    struct ColorGrading {
        bool enabled = false;
        /// Exposure added after tone mapping, in stops (the image × 2^postExposure).
        float postExposure = 0;
        /// Precision of the grading lookup texture: low on weak devices.
        Precision precision = Precision::High;
    };
    struct Bloom {
        bool enabled = false;
        float intensity = 0.7f;
        /// Brightness above which pixels glow.
        float threshold = 0.75f;
    };

    ColorGrading colorGrading;
    Bloom bloom;

    /// Hands the values to the renderer now.
    void Publish() const;

    void OnEnable() override { Publish(); }
    void LateUpdate() override { Publish(); }
    void OnDisable() override;

  private:
    mutable bool warnedExposure_ = false;
};

}  // namespace fw::platform
