#pragma once
// The sound synthesiser's building blocks: buffers of samples at kSampleRate, decaying sines, noise
// bursts and the finishing of a loop or a one-shot. Loops are written with wrapping indices, so a
// tail spills over to the start and the loop repeats without a seam. With the oscillators
// (sine_table.h, wavetable.h), filters (biquad.h) and random numbers (synth_random.h) these make
// an app's sounds; sound_synth.h turns them into clips.

#include <cstdint>
#include <vector>

#include "platform/audio/synth_random.h"

namespace fw::platform::synth {

inline constexpr int kSampleRate = 44100;

/// A sound's samples at kSampleRate, in [-1, 1].
using Samples = std::vector<float>;

int SamplesFor(double seconds);

/// Adds v at index i; a looping buffer wraps the index round, so tails spill over to the start.
inline void AddAt(Samples& b, long i, float v, bool wrap) {
    const long n = static_cast<long>(b.size());
    if (wrap) {
        if (i >= n || i < 0) {  // rarely: most writes land inside
            i %= n;
            if (i < 0) i += n;
        }
    } else if (i < 0 || i >= n) {
        return;
    }
    b[static_cast<std::size_t>(i)] += v;
}

/// `n` samples of white noise.
Samples Noise(int n, SynthRandom& rng);
/// A decaying sine from `start` (seconds): amplitude `amp`, time constant `tau` seconds.
void AddDampedSine(Samples& b, double start, double freq, double amp, double tau, bool wrap,
                   double phase = 0);
/// A burst of noise from `start`, decaying with `tau`, through a band-pass at `freq`.
void AddNoiseBurst(Samples& b, double start, double amp, double tau, double freq, double q,
                   SynthRandom& rng, bool wrap);

void RemoveDc(Samples& b);
/// Scales `b` to the peak `peak`; silence stays silent.
void Normalize(Samples& b, float peak);
/// Raised-cosine fades, so a one-shot starts and ends at rest (no click).
void FadeEdges(Samples& b, double inSeconds, double outSeconds);
/// Finishes a loop: no DC, peak `peak`.
Samples FinishLoop(Samples b, float peak);
/// Finishes a one-shot: peak `peak`, faded in and out.
Samples FinishOneShot(Samples b, float peak, double fadeIn = 0.002, double fadeOut = 0.02);

/// The frequency of a MIDI note number (69 is A at 440 Hz).
double MidiHz(int note);

}  // namespace fw::platform::synth
