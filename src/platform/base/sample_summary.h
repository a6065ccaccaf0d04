#pragma once
// The median, 99th percentile and maximum of a stream of samples (frame times, draw calls) in a
// fixed amount of memory, however long the run: a run of hours must not grow with its frames.

#include <array>
#include <cstdint>

namespace fw::platform {

class SampleSummary {
  public:
    void Add(double value);

    std::uint64_t count() const { return count_; }
    /// Exact.
    double max() const { return count_ ? max_ : 0.0; }
    /// Within half a percent of the exact order statistic (exact for whole numbers below 256).
    double Quantile(double q) const;

  private:
    // Whole numbers below kExact have a bin each (draw calls); other values go to bins that
    // grow by a fixed ratio.
    static constexpr int kExact = 256;
    static constexpr int kLogBins = 4096;
    static int BinOf(double value);
    static double ValueOf(int bin);

    std::array<std::uint64_t, kExact + kLogBins> bins_{};
    std::uint64_t count_ = 0;
    double min_ = 0.0, max_ = 0.0;
};

}  // namespace fw::platform
