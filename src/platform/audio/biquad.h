#pragma once
// A second-order filter for the sound synthesiser (the usual cookbook forms), and filtering a
// buffer of samples with one.

#include <vector>

namespace fw::platform::synth {

enum class FilterKind { LowPass, HighPass, BandPass };

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    /// The filter's state.
    double z1 = 0, z2 = 0;
    float Run(float x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
};

/// A filter at `freq` hertz for the synthesiser's sample rate; a band-pass is 0 dB at the centre.
Biquad MakeFilter(FilterKind kind, double freq, double q);
/// Filters `b` in place. For a loop the filter first runs through the whole buffer once, so that
/// it starts the real pass in the state it would have coming round from the end: no seam at the
/// wrap.
void Filter(std::vector<float>& b, FilterKind kind, double freq, double q, bool loop);

}  // namespace fw::platform::synth
