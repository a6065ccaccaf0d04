#pragma once
// One period of a waveform made of harmonics, for the sound synthesiser's oscillators.

#include <vector>

#include "platform/audio/sine_table.h"

namespace fw::platform::synth {

class Wavetable {
  public:
    static constexpr int kSize = SineTable::kSize;
    /// amps[k] is the amplitude of harmonic k + 1 (all start at phase 0).
    explicit Wavetable(const std::vector<double>& amps);
    /// The waveform at `cycles` (any real number; only the fraction counts), interpolated.
    float At(double cycles) const { return AtCycle(table_, cycles); }

  private:
    std::vector<float> table_;
};

/// Harmonic amplitudes falling as 1/k^slope, kept below `maxHz` for a fundamental `f0`.
std::vector<double> Harmonics(double f0, double slope, double maxHz, int maxCount = 64);

}  // namespace fw::platform::synth
