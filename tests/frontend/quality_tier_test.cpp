// The quality tier a first launch picks: the score bands, the software rasteriser's limit, and the
// measurement of this device through the engine's scorer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "frontend/quality_tier.h"
#include "platform/render/device_scorer.h"

namespace fw {
namespace {

using platform::DeviceScorer;
using Tier = std::optional<QualityTier>;

struct QualityTierTest : ::testing::Test {
    ~QualityTierTest() override {
        DeviceScorer::ClearFake();
        DeviceScorer::SetGraphicsDevice(device);
    }
    std::string device = DeviceScorer::GraphicsDevice();
};

TEST_F(QualityTierTest, ScoresFallIntoTheirBands) {
    const std::pair<std::optional<float>, Tier> cases[] = {
        {0.f, QualityTier::Low},
        {12.f, QualityTier::Low},
        {12.01f, QualityTier::Medium},
        {15.f, QualityTier::Medium},
        {15.5f, std::nullopt},
        {16.f, QualityTier::High},
        {23.f, QualityTier::High},
        {std::nullopt, std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
    };
    for (const auto& [score, tier] : cases)
        EXPECT_EQ(QualityTierFor(score), tier) << (score ? std::to_string(*score) : "no score");
}

TEST_F(QualityTierTest, AFakeScoreCountsAsItIs) {
    DeviceScorer::SetGraphicsDevice("llvmpipe (LLVM 15.0.6, 256 bits)");
    for (const auto& [fake, tier] : {std::pair<std::optional<float>, Tier>{20.f, QualityTier::High},
                                     {14.f, QualityTier::Medium},
                                     {std::nullopt, std::nullopt}}) {
        DeviceScorer::SetFake(fake);
        EXPECT_EQ(MeasureQualityTier(), tier);
    }
}

TEST_F(QualityTierTest, AMeasuredSoftwareRasteriserGetsTheMediumTierAtMost) {
    DeviceScorer::SetGraphicsDevice("llvmpipe (LLVM 15.0.6, 256 bits)");
    const Tier tier = MeasureQualityTier();
    // Whatever this machine measures, the limit leaves a tier: never none, never high.
    ASSERT_TRUE(tier.has_value());
    EXPECT_NE(*tier, QualityTier::High);
}

TEST_F(QualityTierTest, ASoftwareRasteriserOnTwoCoresGetsTheLowTier) {
    // As the game is measured on two cores: llvmpipe on two threads.
    const char* was = std::getenv("LP_NUM_THREADS");
    const std::string saved = was ? was : "";
    setenv("LP_NUM_THREADS", "2", 1);
    DeviceScorer::SetGraphicsDevice("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(MeasureQualityTier(), QualityTier::Low);
    if (was)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

TEST_F(QualityTierTest, EachTierNamesItsSettingsCommand) {
    EXPECT_EQ(QualityCommand(QualityTier::Low), "QualityLow");
    EXPECT_EQ(QualityCommand(QualityTier::Medium), "QualityMedium");
    EXPECT_EQ(QualityCommand(QualityTier::High), "QualityHigh");
}

}  // namespace
}  // namespace fw
