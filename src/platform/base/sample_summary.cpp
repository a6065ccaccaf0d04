#include "platform/base/sample_summary.h"

#include <algorithm>
#include <cmath>

namespace fw::platform {

namespace {
// The log bins start at a millionth and grow by 1 %, so a bin's middle is within half a percent
// of any sample in it; 4096 of them reach past 1e11.
constexpr double kRatio = 1.01;
const double kLogRatio = std::log(kRatio);
}  // namespace

int SampleSummary::BinOf(double value) {
    if (!(value > 0.0)) return 0;  // negatives count as zero
    if (value < kExact && std::floor(value) == value) return static_cast<int>(value);
    // Everything else, fractions of a millisecond included, goes to the log bins.
    const int bin = static_cast<int>(std::log(std::max(value, 1e-9) / 1e-6) / kLogRatio);
    return kExact + std::clamp(bin, 0, kLogBins - 1);
}

double SampleSummary::ValueOf(int bin) {
    if (bin < kExact) return bin;
    return 1e-6 * std::exp((bin - kExact + 0.5) * kLogRatio);
}

void SampleSummary::Add(double value) {
    if (std::isnan(value)) value = 0.0;
    if (count_ == 0) min_ = max_ = value;
    min_ = std::min(min_, value);
    max_ = std::max(max_, value);
    ++count_;
    ++bins_[BinOf(value)];
}

double SampleSummary::Quantile(double q) const {
    if (count_ == 0) return 0.0;
    const auto rank = static_cast<std::uint64_t>(std::clamp(q, 0.0, 1.0) * (count_ - 1) + 0.5);
    // Whole-number bins and log bins overlap in value, so walk them merged in value order.
    std::uint64_t seen = 0;
    int exact = 0, log = kExact;
    const int end = kExact + kLogBins;
    for (;;) {
        while (exact < kExact && bins_[exact] == 0) ++exact;
        while (log < end && bins_[log] == 0) ++log;
        if (exact >= kExact && log >= end) break;
        const bool takeExact = log >= end || (exact < kExact && ValueOf(exact) <= ValueOf(log));
        const int bin = takeExact ? exact++ : log++;
        seen += bins_[bin];
        if (seen > rank) return std::clamp(ValueOf(bin), min_, max_);
    }
    return max_;
}

}  // namespace fw::platform
