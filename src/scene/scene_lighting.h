#pragma once
// The main scene's light through the day: the reflection cube map and its strength, the cab
// interior glowing with the fog colour, the colour grading's post-exposure going from day to night
// and back, and the sun/moon light switched with the sky.

#include <memory>

#include "platform/render/post_processing.h"

namespace fw::platform {
class GameObject;
class Material;
class SkyController;
}  // namespace fw::platform

namespace fw {

class SceneLighting {
  public:
    /// Takes the cab interior and steering-wheel materials of `truck` (none without one).
    void BindCab(platform::GameObject* truck);
    /// The cab interior is in view: its materials follow the fog colour.
    void SetInterior(bool inView) { isInterior_ = inView; }

    /// Applies the stored colour grading and bloom to `camera`'s post-processing and sets the
    /// exposure for the time of day.
    void SetPostEffects(platform::GameObject& camera, platform::SkyController* sky);
    /// Renders the reflection cube map from `camera`, lifted above `truck` for the shot.
    static void RenderCubeMap(platform::GameObject& camera, platform::GameObject* truck);
    /// Reflection strength, cab glow, post-exposure and the sun/moon light from `sky`.
    void Update(platform::SkyController* sky);

    const std::shared_ptr<platform::Material>& interior() const { return interior_; }
    const std::shared_ptr<platform::Material>& wheel() const { return wheel_; }
    /// The colour grading's settings, with the post-exposure for the time of day.
    const platform::PostProcessing::ColorGrading& cgm() const { return cgm_; }
    bool isColorGradingOn() const { return isColorGradingOn_; }
    bool isBloomOn() const { return isBloomOn_; }
    /// The sun/moon light is enabled.
    bool isEnabled() const { return isEnabled_; }
    bool isInterior() const { return isInterior_; }
    float exposure() const { return exposure_; }
    /// Day exposure (0) or night exposure (1.5) has been reached.
    bool daySet() const { return daySet_; }
    bool nightSet() const { return nightSet_; }
    /// The sky's day/night blend at the last update.
    float lerp() const { return lerp_; }

  private:
    std::shared_ptr<platform::Material> interior_, wheel_;
    platform::PostProcessing::ColorGrading cgm_;
    bool isColorGradingOn_ = false, isBloomOn_ = false;
    bool isEnabled_ = true;
    bool isInterior_ = true;
    float exposure_ = 0;
    bool daySet_ = false, nightSet_ = false;
    float lerp_ = 0;
};

}  // namespace fw
