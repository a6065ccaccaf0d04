#pragma once
// The graphics quality a first launch picks from the device's speed (platform DeviceScorer):
//   ≤ 12     low    — a sixth of the reference speed or slower (entry-level phones)
//   12 … 15  medium — a sixth to a third of it (mid-range phones)
//   ≥ 16     high   — two fifths of it or faster (recent phones, laptops, desktops)
// Scores above 15 and below 16 match no tier: the settings are left alone. A software rasteriser
// draws every pixel on the cores the game runs on, so its score stops at the top of the medium
// tier, and on two cores or fewer at the top of the low one.

#include <optional>
#include <string_view>

namespace fw {

enum class QualityTier { Low, Medium, High };

/// The highest score a software rasteriser counts for.
inline constexpr float kSoftwareScoreLimit = 15.f;

/// The tier `score` asks for; none without a score or between the tiers.
std::optional<QualityTier> QualityTierFor(std::optional<float> score);
/// Measures this device and gives its tier. A measured score (not a faked one) on a software
/// rasteriser counts as kSoftwareScoreLimit at most, which is logged.
std::optional<QualityTier> MeasureQualityTier();
/// The settings command of a tier, for SettingMenuButtons::SetQuality: "QualityLow",
/// "QualityMedium" or "QualityHigh".
std::string_view QualityCommand(QualityTier tier);

}  // namespace fw
