#pragma once
// A control of the settings panel that applies one settings command when it changes: quality,
// resolution, sound, shadows, post effects, grass, steering method and sensitivity, gearbox and
// the clock. Each command applies at once to the running scene and stores its value.
//
// The quality command is also what the main scene applies at start-up.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace fw::platform {
class Material;
}

namespace fw {

class SettingMenuButtons final : public platform::ComponentOf<SettingMenuButtons> {
  public:
    /// The command word ("QualityLow", "Res75", "Sound", "GearManual" …).
    std::string Button;
    /// While false the control's changes are ignored (the panel sets its controls as it opens).
    bool triggerChange = true;

    /// What the scene above the panel does for it; the main scene hands these in. An empty one
    /// is logged once and skipped.
    struct SceneActions {
        /// Renders at the native size divided by the argument (the main scene's controller).
        std::function<void(float)> setResolution;
        /// Applies the stored colour grading and bloom (the main scene's controller).
        std::function<void()> setPostEffects;
        /// The steering wheel takes the stored sensitivity and resolution again.
        std::function<void()> steeringChanged;
    };
    void SetSceneActions(SceneActions actions) { scene_ = std::move(actions); }

    /// Runs the command; nothing while `triggerChange` is false or for an unknown word. The
    /// commands of an option group act only for the option that is now on.
    void OnClicked();

    /// Applies a quality tier: "QualityLow", "QualityMedium" or "QualityHigh" (engine level 0, 3,
    /// 6; the matching shaders on the player's truck and trailer, on the traffic and on the
    /// roads) and stores it. "QualityHigh" needs a truck in the scene and does nothing without
    /// one; any other text does nothing.
    static void SetQuality(std::string_view quality);

    /// The road surfaces of the running scene (the weather's), which the quality draws cheaply
    /// or in full. The game hands it in for the running engine; without it, or with no weather
    /// in the scene, the roads keep their shaders.
    using RoadMaterials = std::function<std::vector<std::shared_ptr<platform::Material>>()>;
    static void SetRoadMaterials(RoadMaterials roads);

    /// "OnClicked" (the control's own change; the argument is not used).
    bool OnMessage(std::string_view method, std::string_view argument) override;

  private:
    bool ToggleOn() const;
    float SliderValue() const;
    /// Whether the scene handed in the action; logs once when it did not.
    bool Available(bool handedIn, const char* what);
    void SetGear(bool automatic);

    SceneActions scene_;
    bool reported_ = false;
};

}  // namespace fw
