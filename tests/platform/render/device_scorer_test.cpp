/*
 * Checks how a device becomes a score, a quality level and a yes or no for bloom, from a measured
 * rate, the name of its graphics device and the cores a software rasteriser may use. DeviceScorer
 * is reached through static calls, and the graphics device name and the fake set by one call are
 * seen by the next. The fixture therefore remembers the name before a test and puts it back
 * afterwards, so no test depends on the one before it. Most tests walk a table of cases and stream
 * the failing input into the message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/render/device_scorer.h"
#include "platform/render/rendering.h"

namespace fw::platform {
namespace {

struct DeviceScorerTest : ::testing::Test {
    ~DeviceScorerTest() override {
        DeviceScorer::ClearFake();
        DeviceScorer::SetGraphicsDevice(device);
    }
    // Initialised before the test body runs, so it holds the name from before any
    // SetGraphicsDevice call in the test.
    std::string device = DeviceScorer::GraphicsDevice();
};

TEST_F(DeviceScorerTest, ScoresGrowByThreeForEveryDoubling) {
    const double ref = DeviceScorer::kReferenceRate;
    struct Case {
        double rate;
        float score;
    };
    // The curve is 20 + 3 * log2(rate / ref): ref / 8 is three halvings, so 20 - 9 = 11. Zero,
    // negative, NaN and infinite rates have no usable logarithm and score 0.
    const Case cases[] = {
        {ref, 20.f},
        {2 * ref, 23.f},
        {ref / 8, 11.f},
        {ref / 4, 14.f},
        {ref / 2, 17.f},
        {0, 0.f},
        {-5, 0.f},
        {std::numeric_limits<double>::quiet_NaN(), 0.f},
        {std::numeric_limits<double>::infinity(), 0.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DeviceScorer::ScoreFromRate(c.rate), c.score, 1e-4f) << c.rate;
}

TEST_F(DeviceScorerTest, MeasuresThisMachine) {
    // With a fake in place Score() would answer the fake, and nothing would be measured.
    ASSERT_FALSE(DeviceScorer::HasFake());
    const std::optional<float> score = DeviceScorer::Score();
    ASSERT_TRUE(score.has_value());
    EXPECT_TRUE(std::isfinite(*score));
    EXPECT_GT(*score, 0.f);
}

TEST_F(DeviceScorerTest, SoftwareRasterisersAreKnownByNameAndAffordTheSoftwareLevel) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // "Mesa" alone does not mean software, since the Intel driver reports it too. An empty name
    // counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Adreno (TM) 640", false},
        {"", false},
    };
    for (const Case& c : cases) {
        DeviceScorer::SetGraphicsDevice(c.renderer);
        EXPECT_EQ(DeviceScorer::GraphicsDevice(), c.renderer);
        EXPECT_EQ(DeviceScorer::SoftwareGraphics(), c.software) << c.renderer;
        // Levels count from 0, so kLevelCount - 1 is the highest one.
        EXPECT_EQ(DeviceScorer::AffordableQualityLevel(), c.software
                                                              ? DeviceScorer::kSoftwareQualityLevel
                                                              : QualitySettings::kLevelCount - 1)
            << c.renderer;
    }
}

TEST_F(DeviceScorerTest, ADeviceDrawingInSoftwareScoresNoMoreThanMedium) {
    DeviceScorer::SetGraphicsDevice("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
    const std::optional<float> onGpu = DeviceScorer::Score();
    DeviceScorer::SetGraphicsDevice("llvmpipe (LLVM 15.0.6, 256 bits)");
    const std::optional<float> inSoftware = DeviceScorer::Score();
    ASSERT_TRUE(onGpu && inSoftware);
    EXPECT_LE(*inSoftware, DeviceScorer::kSoftwareScoreCap);
    // The cap only ever lowers: a slower machine keeps its own score (measurements vary a little).
    EXPECT_LE(*inSoftware, *onGpu + 1.f);
    // The llvmpipe name set above is still in force here.
    EXPECT_FALSE(DeviceScorer::AffordsBloom());
    DeviceScorer::SetGraphicsDevice("Adreno (TM) 640");
    EXPECT_TRUE(DeviceScorer::AffordsBloom());
}

TEST_F(DeviceScorerTest, ASoftwareRasteriserOnTwoCoresScoresAsALowDevice) {
    struct Case {
        int cores;
        float cap;
    };
    // The lower cap ends between two and three cores; from three up the core count no longer
    // matters.
    const Case cases[] = {
        {1, DeviceScorer::kFewCoresSoftwareScoreCap}, {2, DeviceScorer::kFewCoresSoftwareScoreCap},
        {3, DeviceScorer::kSoftwareScoreCap},         {4, DeviceScorer::kSoftwareScoreCap},
        {16, DeviceScorer::kSoftwareScoreCap},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceScorer::SoftwareScoreCap(c.cores), c.cap) << c.cores;
    EXPECT_LE(DeviceScorer::kFewCoresSoftwareScoreCap, 12.f) << "the top of the low tier";
}

TEST_F(DeviceScorerTest, TheRasteriserDrawsOnNoMoreCoresThanItsThreadsAskFor) {
    const char* was = std::getenv("LP_NUM_THREADS");
    // Copied at once, because setenv and unsetenv may invalidate the pointer getenv returned. From
    // here on the pointer is only tested for null.
    const std::string saved = was ? was : "";
    unsetenv("LP_NUM_THREADS");
    // The baseline with no thread limit, which the cases below are measured against.
    const int all = DeviceScorer::RasteriserCores();
    EXPECT_GE(all, 1);
    struct Case {
        const char* threads;
        int cores;
    };
    // The limit can only lower the count: "64" is held to the baseline, and "2" gives 1 on a
    // single-core machine. "0" still means one core, while text that is no number, or a negative
    // one, is ignored.
    const Case cases[] = {
        {"2", std::min(all, 2)}, {"1", 1}, {"0", 1}, {"64", all}, {"two", all}, {"-3", all},
    };
    for (const Case& c : cases) {
        setenv("LP_NUM_THREADS", c.threads, 1);
        EXPECT_EQ(DeviceScorer::RasteriserCores(), c.cores) << c.threads;
    }
    // Drawing in software on one thread, a device scores as a low one however fast it is.
    setenv("LP_NUM_THREADS", "1", 1);
    DeviceScorer::SetGraphicsDevice("llvmpipe (LLVM 15.0.6, 256 bits)");
    const std::optional<float> score = DeviceScorer::Score();
    ASSERT_TRUE(score.has_value());
    EXPECT_LE(*score, DeviceScorer::kFewCoresSoftwareScoreCap);
    // An unset variable and an empty one both leave the saved text empty, so the pointer decides
    // between restoring and unsetting.
    if (was)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

TEST_F(DeviceScorerTest, AFakeAnswersInsteadOfMeasuring) {
    DeviceScorer::SetFake(12.f);
    EXPECT_EQ(DeviceScorer::Score(), 12.f);
    DeviceScorer::SetFake(std::nullopt);  // a failed measurement
    // A fake without a value is still a fake, so HasFake() cannot be worked out from whether
    // Score() has a value.
    EXPECT_TRUE(DeviceScorer::HasFake());
    EXPECT_FALSE(DeviceScorer::Score().has_value());
    DeviceScorer::ClearFake();
    EXPECT_FALSE(DeviceScorer::HasFake());
}

}  // namespace
}  // namespace fw::platform
