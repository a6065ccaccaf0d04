#pragma once
// One cycle of a sine in a table, for the sound synthesiser: exact at whole indices (which builds
// wavetables cheaply), and close enough between them for oscillators (error below 1e-6).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/base/math.h"

namespace fw::platform::synth {

/// A whole turn in radians.
inline constexpr double kTau = 2 * kPiDouble;

/// One cycle of a waveform in `table` (kSize + 1 samples, the last equal to the first) at
/// `cycles`: only the fraction counts, interpolated between samples.
inline float AtCycle(const std::vector<float>& table, double cycles);

class SineTable {
  public:
    static constexpr int kSize = 4096;
    SineTable() : table_(kSize + 1) {
        for (int i = 0; i <= kSize; ++i)
            table_[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTau * i / kSize));
    }
    float AtIndex(long i) const { return table_[static_cast<std::size_t>(i & (kSize - 1))]; }
    /// sin(2π · cycles).
    float At(double cycles) const { return AtCycle(table_, cycles); }

  private:
    std::vector<float> table_;
};

inline float AtCycle(const std::vector<float>& table, double cycles) {
    constexpr int kSize = SineTable::kSize;
    const double f = (cycles - std::floor(cycles)) * kSize;
    const int i = std::min(static_cast<int>(f), kSize - 1);
    const float t = static_cast<float>(f - i);
    return table[static_cast<std::size_t>(i)] * (1 - t) +
           table[static_cast<std::size_t>(i) + 1] * t;
}

/// The one table, made on first use.
inline const SineTable& Sine() {
    static const SineTable table;
    return table;
}
/// sin(2π · cycles), from the table.
inline float Sin(double cycles) {
    return Sine().At(cycles);
}

}  // namespace fw::platform::synth
