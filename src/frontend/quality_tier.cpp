/*
 * Turns a device score into a graphics tier, and a tier into its command word; a missing score
 * gives no tier.
 */
#include "frontend/quality_tier.h"

#include "platform/base/log.h"
#include "platform/render/device_scorer.h"

namespace fw {

std::optional<QualityTier> QualityTierFor(std::optional<float> score) {
    if (!score) return std::nullopt;
    if (*score <= 12.f) return QualityTier::Low;
    if (*score <= 15.f) return QualityTier::Medium;
    if (*score >= 16.f) return QualityTier::High;
    // Reached by scores such as 15.5, which lie between Medium and High.
    return std::nullopt;
}

std::optional<QualityTier> MeasureQualityTier() {
    using platform::DeviceScorer;
    std::optional<float> score = DeviceScorer::Score();
    // A faked score passes uncapped. A measured 40 on software graphics becomes 15, which
    // QualityTierFor still counts as Medium.
    if (score && !DeviceScorer::HasFake() && DeviceScorer::SoftwareGraphics() &&
        *score > kSoftwareScoreLimit) {
        platform::LogInfo("device score: {} draws in software, so {:.1f} at most",
                          DeviceScorer::GraphicsDevice(), kSoftwareScoreLimit);
        score = kSoftwareScoreLimit;
    }
    return QualityTierFor(score);
}

std::string_view QualityCommand(QualityTier tier) {
    switch (tier) {
        case QualityTier::Low:
            return "QualityLow";
        case QualityTier::Medium:
            return "QualityMedium";
        case QualityTier::High:
            return "QualityHigh";
    }
    return "QualityHigh";
}

}  // namespace fw
