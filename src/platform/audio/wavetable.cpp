/*
 * Sums harmonics into one stored cycle, so that playing the waveform costs one table lookup
 * however many harmonics it has.
 */
#include "platform/audio/wavetable.h"

namespace fw::platform::synth {

Wavetable::Wavetable(const std::vector<double>& amps) : table_(kSize + 1) {
    const SineTable& sine = Sine();
    for (int i = 0; i < kSize; ++i) {
        double v = 0;
        // AtIndex wraps the product: harmonic 3 at i = 2000 asks for 6000 and reads entry 1904.
        for (std::size_t k = 0; k < amps.size(); ++k)
            v += amps[k] * sine.AtIndex(static_cast<long>(k + 1) * i);
        table_[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    table_[kSize] = table_[0];
}

std::vector<double> Harmonics(double f0, double slope, double maxHz, int maxCount) {
    std::vector<double> amps;
    for (int k = 1; k <= maxCount && k * f0 < maxHz; ++k) amps.push_back(1.0 / std::pow(k, slope));
    return amps;
}

}  // namespace fw::platform::synth
