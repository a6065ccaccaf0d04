#pragma once
// A control of the settings panel that applies one settings command when it changes.
//
// This build has the quality command only, which the main scene also applies at start-up; the
// panel's other commands come with the settings panel.

#include <string_view>

#include "platform/core/component.h"

namespace fw {

class SettingMenuButtons final : public platform::ComponentOf<SettingMenuButtons> {
  public:
    /// Applies a quality tier: "QualityLow", "QualityMedium" or "QualityHigh" (engine level 0, 3,
    /// 6; the matching shaders on the player's truck and trailer and on the traffic) and stores it.
    /// "QualityHigh" needs a truck in the scene and does nothing without one; any other text does
    /// nothing.
    static void SetQuality(std::string_view quality);
};

}  // namespace fw
