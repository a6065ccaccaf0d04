/*
 * Turns a filter kind, frequency and Q into Biquad coefficients and runs a buffer through them,
 * the filter's state passing from each sample to the next.
 */
#include "platform/audio/biquad.h"

#include <cmath>

#include "platform/audio/sine_table.h"
#include "platform/audio/synth.h"

namespace fw::platform::synth {

Biquad MakeFilter(FilterKind kind, double freq, double q) {
    // Radians per sample: 11025 Hz at a rate of 44100 is a quarter turn, so cw is 0 and a low-pass
    // gets b0 = 0.5 / a0.
    const double w = kTau * freq / kSampleRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    // Each coefficient is divided by a0, which lets Run use y unscaled.
    const double a0 = 1 + alpha;
    Biquad f;
    switch (kind) {
        case FilterKind::LowPass:
            f.b0 = (1 - cw) / 2 / a0;
            f.b1 = (1 - cw) / a0;
            f.b2 = f.b0;
            break;
        case FilterKind::HighPass:
            f.b0 = (1 + cw) / 2 / a0;
            f.b1 = -(1 + cw) / a0;
            f.b2 = f.b0;
            break;
        case FilterKind::BandPass:
            f.b0 = alpha / a0;
            f.b1 = 0;
            f.b2 = -alpha / a0;
            break;
    }
    f.a1 = -2 * cw / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

void Filter(std::vector<float>& b, FilterKind kind, double freq, double q, bool loop) {
    Biquad f = MakeFilter(kind, freq, q);
    if (loop)
        for (float x : b) f.Run(x);
    for (float& x : b) x = f.Run(x);
}

}  // namespace fw::platform::synth
