/*
 * Builds sounds by adding decaying sines and filtered noise into a sample buffer, then levels the
 * result. The generators add to what is there, so layers can be stacked in one buffer before a
 * finishing function removes the offset and scales the peak.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/biquad.h"
#include "platform/audio/sine_table.h"

namespace fw::platform::synth {

int SamplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

Samples Noise(int n, SynthRandom& rng) {
    Samples b(static_cast<std::size_t>(n));
    for (float& x : b) x = rng.Signed();
    return b;
}

// Made with the two-term recurrence of a damped resonator, which needs no sine per sample.
void AddDampedSine(Samples& b, double start, double freq, double amp, double tau, bool wrap,
                   double phase) {
    const double w = kTau * freq / kSampleRate;
    const double r = std::exp(-1.0 / (tau * kSampleRate));
    // After 9.2 time constants the sine is down to about 1/10000 of `amp`. The cap at the buffer's
    // size means a wrapped tail touches no index twice.
    const int length =
        std::min(static_cast<int>(tau * kSampleRate * 9.2) + 1, static_cast<int>(b.size()));
    // Divided by r because going one step back undoes one step of decay.
    double y2 = amp * std::sin(phase - w) / r;  // value one step before the start
    double y1 = amp * std::sin(phase);
    const double c = 2 * r * std::cos(w), r2 = r * r;
    const long first = std::lround(start * kSampleRate);
    for (int i = 0; i < length; ++i) {
        AddAt(b, first + i, static_cast<float>(y1), wrap);
        const double y = c * y1 - r2 * y2;
        y2 = y1;
        y1 = y;
    }
}

void AddNoiseBurst(Samples& b, double start, double amp, double tau, double freq, double q,
                   SynthRandom& rng, bool wrap) {
    Biquad f = MakeFilter(FilterKind::BandPass, freq, q);
    const int length =
        std::min(static_cast<int>(tau * kSampleRate * 7) + 1, static_cast<int>(b.size()));
    const long first = std::lround(start * kSampleRate);
    const double decay = std::exp(-1.0 / (tau * kSampleRate));
    double env = amp;
    for (int i = 0; i < length; ++i) {
        // The envelope scales the noise before the filter, whose state advances even when AddAt
        // drops a sample outside the buffer.
        AddAt(b, first + i, f.Run(static_cast<float>(rng.Signed() * env)), wrap);
        env *= decay;
    }
}

void RemoveDc(Samples& b) {
    double sum = 0;
    for (float x : b) sum += x;
    const float mean = static_cast<float>(sum / static_cast<double>(b.size()));
    for (float& x : b) x -= mean;
}

void Normalize(Samples& b, float peak) {
    float m = 0;
    for (float x : b) m = std::max(m, std::abs(x));
    // Silent and empty buffers stop here, before the division by m.
    if (m <= 0) return;
    const float k = peak / m;
    for (float& x : b) x *= k;
}

void FadeEdges(Samples& b, double inSeconds, double outSeconds) {
    const int n = static_cast<int>(b.size());
    // Capped at n so that a fade longer than the sound stays inside the buffer; where the two
    // overlap, both gains apply.
    const int in = std::min(SamplesFor(inSeconds), n), out = std::min(SamplesFor(outSeconds), n);
    for (int i = 0; i < in; ++i)
        b[static_cast<std::size_t>(i)] *=
            static_cast<float>(0.5 - 0.5 * std::cos(kTau * 0.5 * i / in));
    for (int i = 0; i < out; ++i)
        b[static_cast<std::size_t>(n - 1 - i)] *=
            static_cast<float>(0.5 - 0.5 * std::cos(kTau * 0.5 * i / out));
}

Samples FinishLoop(Samples b, float peak) {
    RemoveDc(b);
    Normalize(b, peak);
    return b;
}

Samples FinishOneShot(Samples b, float peak, double fadeIn, double fadeOut) {
    // The offset goes first because removing it moves the peak. The fades come last and can leave
    // the peak below `peak`.
    RemoveDc(b);
    Normalize(b, peak);
    FadeEdges(b, fadeIn, fadeOut);
    return b;
}

double MidiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

}  // namespace fw::platform::synth
