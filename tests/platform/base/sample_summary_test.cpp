/*
 * Checks a running summary of samples against the exact answer found by sorting the same values.
 * Each data set is fed to a SampleSummary value by value, while Exact works on the whole list, and
 * the two quantiles must agree within a relative bound. Two smaller tests pin the inputs whose
 * answer must be exact and the reading when no valid sample was given.
 */
#include "platform/base/sample_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using fw::platform::SampleSummary;

// The exact order statistic the summary stands in for.
double Exact(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank: five values at q 0.5 give index 2. The list must not be empty,
    // since size() - 1 would wrap around.
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))];
}

struct Case {
    const char* name;
    std::vector<double> values;
};

TEST(SampleSummaryTest, QuantilesStayWithinHalfAPercentOfTheExactOnes) {
    std::vector<double> frames, calls, mixed, tiny;
    for (int i = 0; i < 5000; ++i) {
        frames.push_back(12.0 + 9.0 * std::sin(i * 0.37) + (i % 97 == 0 ? 60.0 : 0.0));
        calls.push_back(90 + i % 83);
        mixed.push_back(i % 2 ? 171 : 40000 + i);
        tiny.push_back(0.002 + 0.0001 * (i % 13));
    }
    const Case cases[] = {
        {"frame times in ms", frames},
        {"draw calls, whole numbers", calls},
        {"whole numbers on both sides of the exact range", mixed},
        {"fractions of a millisecond", tiny},
        {"one sample", {33.3}},
    };
    for (const auto& c : cases) {
        SampleSummary s;
        for (double v : c.values) s.Add(v);
        EXPECT_EQ(s.count(), c.values.size()) << c.name;
        EXPECT_EQ(s.max(), *std::max_element(c.values.begin(), c.values.end())) << c.name;
        for (double q : {0.0, 0.5, 0.99, 1.0}) {
            const double exact = Exact(c.values, q);
            // The tolerance scales with the value: 33.3 may be off by about 0.17, but 0.002 by
            // only 0.00001.
            EXPECT_NEAR(s.Quantile(q), exact, exact * 0.005) << c.name << " q " << q;
        }
    }
}

TEST(SampleSummaryTest, WholeNumbersBelowTheExactRangeComeBackExactly) {
    SampleSummary s;
    for (int v : {172, 172, 90, 250, 172}) s.Add(v);
    EXPECT_EQ(s.Quantile(0.5), 172);
    EXPECT_EQ(s.Quantile(0.0), 90);
}

TEST(SampleSummaryTest, NothingAddedReadsAsZeroAndBadSamplesCountAsZero) {
    SampleSummary s;
    EXPECT_EQ(s.Quantile(0.5), 0);
    EXPECT_EQ(s.max(), 0);
    s.Add(std::nan(""));
    s.Add(-4);
    EXPECT_EQ(s.count(), 2u);
    EXPECT_EQ(s.Quantile(0.99), 0);
}

}  // namespace
