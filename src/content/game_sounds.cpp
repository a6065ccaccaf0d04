#include "content/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/sounds.h"
#include "platform/audio/biquad.h"
#include "platform/audio/sine_table.h"
#include "platform/audio/sound_synth.h"
#include "platform/audio/synth.h"
#include "platform/audio/synth_random.h"
#include "platform/audio/wavetable.h"
#include "platform/core/engine.h"

namespace fw {
namespace {

using namespace platform::synth;
using Buffer = Samples;
using Rng = SynthRandom;
constexpr int kRate = kSampleRate;

// --- the diesel ---

// One cylinder firing: the pressure thump that carries the engine's low note, the knock of diesel
// combustion (a short ring in the block) and a breath of combustion roar.
struct Firing {
    double thumpHz = 75, thumpTau = 0.006;
    double knockHz = 1100, knockTau = 0.0016, knock = 0.35;
    double roar = 0.25, roarTau = 0.004, roarHz = 1800;
};

void AddFiring(Buffer& b, double at, double amp, const Firing& f, Rng& rng, bool wrap) {
    AddDampedSine(b, at, f.thumpHz, amp, f.thumpTau, wrap);
    AddDampedSine(b, at + 0.0004, f.knockHz * rng.Range(0.93, 1.07), amp * f.knock, f.knockTau,
                  wrap);
    AddNoiseBurst(b, at, amp * f.roar * 6, f.roarTau, f.roarHz, 0.8, rng, wrap);
}

// Six cylinders at kEngineClipRpm, a whole number of firings in the loop. Each cylinder fires a
// little differently (and each firing wanders a little), which gives the uneven, lumpy diesel note
// rather than a buzz.
Buffer EngineLoop(bool load) {
    constexpr double kLoop = 1.2;                      // 10 engine cycles at 1000 rpm
    constexpr double kCycle = 120.0 / kEngineClipRpm;  // two crank turns
    const int n = SamplesFor(kLoop);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    Rng rng(load ? 0xE1A7u : 0xE1A6u);
    constexpr double kCylinderGain[6] = {1.0, 0.84, 0.95, 0.78, 1.06, 0.9};
    Firing f;
    if (load) {
        f.thumpTau = 0.0045;
        f.knock = 0.55;
        f.roar = 0.6;
        f.roarHz = 2400;
    }
    const int cycles = static_cast<int>(std::lround(kLoop / kCycle));
    for (int c = 0; c < cycles; ++c)
        for (int cyl = 0; cyl < 6; ++cyl) {
            // Half a firing interval in, so the loop's ends meet between two firings.
            const double at = (c + (cyl + 0.5) / 6.0) * kCycle + rng.Range(-0.0004, 0.0004);
            AddFiring(b, at, kCylinderGain[cyl] * rng.Range(0.92, 1.08), f, rng, true);
        }
    // Exhaust and block resonances colour the pulses.
    Buffer low = b, mid = b;
    Filter(low, FilterKind::BandPass, 110, 1.6, true);
    Filter(mid, FilterKind::BandPass, 340, 2.5, true);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        b[k] = 0.6f * b[k] + 1.6f * low[k] + 0.9f * mid[k];
    }
    // Timing-gear whine and, under load, turbo hiss and whistle: whole cycles in the loop.
    const Wavetable gear({1.0, 0.3});
    Buffer hiss = Noise(n, rng);
    Filter(hiss, FilterKind::BandPass, load ? 4200 : 3000, 0.9, true);
    const double firingHz = 6 / kCycle;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const auto k = static_cast<std::size_t>(i);
        const float pulse = 0.6f + 0.4f * Sin(firingHz * t + 0.25);
        b[k] += 0.04f * gear.At(725 * t);
        b[k] += (load ? 0.22f : 0.07f) * hiss[k] * pulse;
        if (load) b[k] += 0.025f * Sin(2500 * t);
    }
    Filter(b, FilterKind::LowPass, load ? 6000 : 4500, 0.707, true);
    return FinishLoop(std::move(b), 0.85f);
}

// The starter turns the engine over (compression strokes lean on the motor), then the engine
// catches, flares and settles towards idle.
Buffer EngineStart() {
    constexpr double kLength = 2.2, kCatch = 0.85;
    const int n = SamplesFor(kLength);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    Rng rng(0x57A27u);
    const Wavetable starter(Harmonics(1, 1.2, 12));
    double phase = 0;
    for (int i = 0; i < SamplesFor(kCatch + 0.1); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double compression = 0.5 + 0.5 * Sin(10 * t + 0.25);  // ~200 rpm cranking
        const double hz = 150 + 40 * std::min(t / 0.3, 1.0) - 25 * compression;
        phase += hz / kRate;
        const double fade = t > kCatch ? std::max(0.0, 1 - (t - kCatch) / 0.1) : 1.0;
        b[static_cast<std::size_t>(i)] +=
            static_cast<float>(0.25 * starter.At(phase) * (0.6 + 0.4 * compression) * fade);
    }
    for (double t = 0.05; t < kCatch; t += 0.1)
        AddDampedSine(b, t, 60, 0.5, 0.02, false, kTau * 0.25);
    // Firing from the catch: rpm rises to a flare of 1100 and falls back to 700.
    Firing f;
    int cyl = 0;
    for (double t = kCatch; t < kLength;) {
        const double u = t - kCatch;
        const double rpm =
            u < 0.35 ? 300 + 800 * (u / 0.35) : 700 + 400 * std::exp(-(u - 0.35) / 0.35);
        AddFiring(b, t, (cyl % 6 == 3 ? 0.8 : 1.0) * rng.Range(0.9, 1.1), f, rng, false);
        t += 120.0 / rpm / 6;
        ++cyl;
    }
    Buffer low = b;
    Filter(low, FilterKind::BandPass, 110, 1.6, false);
    for (std::size_t k = 0; k < b.size(); ++k) b[k] = 0.7f * b[k] + 1.4f * low[k];
    Filter(b, FilterKind::LowPass, 4500, 0.707, false);
    return FinishOneShot(std::move(b), 0.85f, 0.005, 0.35);
}

// --- horns, brakes and the cab ---

// Two trumpets a major third apart, each doubled by a slightly detuned twin, with a slow vibrato.
// Every frequency is a whole number of hertz in a one-second loop, so the loop closes exactly.
Buffer Horn() {
    const int n = SamplesFor(1.0);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    struct Voice {
        double hz, amp, vibrato;
    };
    const Voice voices[] = {
        {185, 0.5, 0.035}, {186, 0.3, 0.03}, {233, 0.45, 0.04}, {232, 0.25, 0.03}};
    for (const Voice& v : voices) {
        // A brassy spectrum with the bell's resonance lifting the band around 1–2.5 kHz.
        std::vector<double> amps = Harmonics(v.hz, 0.8, 9000);
        for (std::size_t k = 0; k < amps.size(); ++k) {
            const double hz = v.hz * static_cast<double>(k + 1);
            amps[k] *= 1 + 1.5 * std::exp(-std::pow((hz - 1600) / 900, 2));
        }
        const Wavetable tone(amps);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // A quarter cycle in, so the loop's ends meet between the waveform's steep edges.
            const double cycles = 0.25 + v.hz * t + v.vibrato * Sin(6 * t);
            b[static_cast<std::size_t>(i)] += static_cast<float>(v.amp * tone.At(cycles));
        }
    }
    Rng rng(0x4024u);
    Buffer air = Noise(n, rng);
    Filter(air, FilterKind::BandPass, 2200, 0.8, true);
    for (std::size_t k = 0; k < b.size(); ++k) b[k] += 0.15f * air[k];
    Filter(b, FilterKind::LowPass, 7000, 0.707, true);
    return FinishLoop(std::move(b), 0.8f);
}

// A burst of compressed air: a valve thump, then a hiss whose colour sinks as the pressure falls.
Buffer AirHiss(double length, double hold, double tau, double highHz, double lowHz, double flutter,
               std::uint64_t seed) {
    const int n = SamplesFor(length);
    Rng rng(seed);
    Buffer high = Noise(n, rng), low = Noise(n, rng);
    Filter(high, FilterKind::HighPass, 1200, 0.707, false);
    Filter(high, FilterKind::BandPass, highHz, 0.7, false);
    Filter(low, FilterKind::BandPass, lowHz, 0.9, false);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    const double decay = std::exp(-1.0 / (tau * kRate));
    double fall = 1;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(t / 0.012, 1.0);
        if (t >= hold) fall *= decay;
        const double env = attack * fall;
        const double sink = std::min(t / length, 1.0);
        const double wobble = 1 + flutter * Sin(23 * t);
        const auto k = static_cast<std::size_t>(i);
        b[k] = static_cast<float>(env * wobble * ((1 - sink) * high[k] + (0.3 + sink) * low[k]));
    }
    AddDampedSine(b, 0, 90, 0.5, 0.025, false, kTau * 0.25);
    return FinishOneShot(std::move(b), 0.85f, 0.002, 0.08);
}

Buffer BrakeOff() {
    const int n = SamplesFor(0.55);
    Rng rng(0xB0FFu);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    AddDampedSine(b, 0, 2100, 0.6, 0.004, false);
    AddNoiseBurst(b, 0.004, 1.6, 0.12, 3200, 0.9, rng, false);
    AddNoiseBurst(b, 0.004, 0.8, 0.06, 1500, 1.2, rng, false);
    return FinishOneShot(std::move(b), 0.8f, 0.001, 0.05);
}

// The eddy-current retarder: a gear-like whine over a low rumble, both whole cycles in the loop.
Buffer Retarder() {
    const int n = SamplesFor(1.0);
    Rng rng(0x2E7Au);
    Buffer rumble = Noise(n, rng);
    Filter(rumble, FilterKind::LowPass, 150, 0.9, true);
    Filter(rumble, FilterKind::LowPass, 150, 0.9, true);
    const Wavetable whine({1.0, 0.35, 0.15, 0.08});
    Buffer b(static_cast<std::size_t>(n), 0.f);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = 1 + 0.12 * Sin(3 * t);
        const auto k = static_cast<std::size_t>(i);
        b[k] = static_cast<float>(0.45 * swell * whine.At(440 * t)) + 0.2f * Sin(55 * t) +
               0.2f * Sin(110 * t) + 3.0f * rumble[k];
    }
    return FinishLoop(std::move(b), 0.8f);
}

// The lever leaves one gate with a clack and drops into the next detent.
Buffer Stick() {
    const int n = SamplesFor(0.16);
    Rng rng(0x571Cu);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    AddDampedSine(b, 0.001, 110, 0.5, 0.015, false, kTau * 0.25);
    AddNoiseBurst(b, 0.001, 2.5, 0.002, 3500, 1.5, rng, false);
    AddDampedSine(b, 0.001, 2200, 0.35, 0.006, false);
    AddNoiseBurst(b, 0.055, 1.5, 0.0015, 4200, 1.5, rng, false);
    AddDampedSine(b, 0.055, 2800, 0.25, 0.005, false);
    AddDampedSine(b, 0.055, 160, 0.25, 0.01, false, kTau * 0.25);
    return FinishOneShot(std::move(b), 0.8f, 0.0005, 0.02);
}

// Half a second of beep in every second, starting just after the loop does (so the loop's ends
// meet in the silence); the beep's edges ramp so it does not click.
Buffer Reverse() {
    const int n = SamplesFor(1.0);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    const Wavetable square({1.0, 0, 1.0 / 3, 0, 1.0 / 5});
    const int lead = SamplesFor(0.05), beep = SamplesFor(0.5), ramp = SamplesFor(0.008);
    for (int i = 0; i < beep; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double edge = std::min(
            {1.0, static_cast<double>(i) / ramp, static_cast<double>(beep - 1 - i) / ramp});
        b[static_cast<std::size_t>(lead + i)] = static_cast<float>(edge * square.At(1200 * t));
    }
    Normalize(b, 0.7f);
    return b;
}

// The flasher relay: a small plastic-and-metal tick.
Buffer Blinker() {
    const int n = SamplesFor(0.2);
    Rng rng(0xB1Cu);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    AddDampedSine(b, 0.001, 1800, 0.5, 0.003, false);
    AddDampedSine(b, 0.001, 3100, 0.3, 0.002, false);
    AddDampedSine(b, 0.001, 420, 0.3, 0.008, false, kTau * 0.25);
    AddNoiseBurst(b, 0.001, 2.0, 0.001, 5000, 1.0, rng, false);
    return FinishOneShot(std::move(b), 0.75f, 0.0005, 0.03);
}

// Rubber over wet glass: two sweeps per loop, loudest mid-sweep where the blade is fastest, a soft
// thunk at each reversal and the motor's hum underneath.
Buffer Wiper() {
    const int n = SamplesFor(kWiperCycleSeconds);
    Rng rng(0x3193u);
    Buffer swish = Noise(n, rng);
    Filter(swish, FilterKind::BandPass, 1800, 1.1, true);
    Filter(swish, FilterKind::HighPass, 600, 0.707, true);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    const double sweep = kWiperCycleSeconds / 2;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double u = std::fmod(t, sweep) / sweep;
        const double half = std::max(0.f, Sin(0.5 * u));
        const double env = half * std::sqrt(half);
        const auto k = static_cast<std::size_t>(i);
        b[k] = static_cast<float>(env * swish[k] * 3) + 0.05f * Sin(100 * t) + 0.02f * Sin(200 * t);
    }
    for (int s = 0; s < 2; ++s) AddDampedSine(b, s * sweep, 150, 0.25, 0.02, true, kTau * 0.25);
    return FinishLoop(std::move(b), 0.7f);
}

// A steady hiss of rain with slow gusts, and drops ticking on the roof and glass.
Buffer Rain() {
    constexpr double kLoop = 4.0;
    const int n = SamplesFor(kLoop);
    Rng rng(0x2A17u);
    Buffer b = Noise(n, rng);
    Filter(b, FilterKind::LowPass, 7000, 0.707, true);
    Filter(b, FilterKind::HighPass, 400, 0.707, true);
    Buffer roof = Noise(n, rng);
    Filter(roof, FilterKind::LowPass, 300, 0.707, true);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Gusts: whole cycles in the loop.
        const double gust = 1 + 0.12 * Sin(0.25 * t) + 0.08 * Sin(0.75 * t + 0.2);
        const auto k = static_cast<std::size_t>(i);
        b[k] = static_cast<float>(gust * (0.35 * b[k] + 1.2 * roof[k]));
    }
    for (int d = 0; d < 1400; ++d)
        AddDampedSine(b, rng.Range(0, kLoop), rng.Range(1500, 5500), rng.Range(0.02, 0.12),
                      rng.Range(0.001, 0.004), true);
    return FinishLoop(std::move(b), 0.75f);
}

// Thunder: (close by) a tearing crack, then the roll: low noise in a few swells as the sound comes
// in from different parts of the bolt, dying away.
Buffer Thunder(bool close, std::uint64_t seed) {
    const double length = close ? 6.0 : 7.0;
    const int n = SamplesFor(length);
    Rng rng(seed);
    Buffer rumble(static_cast<std::size_t>(n));
    double brown = 0;
    for (float& x : rumble) {
        brown = 0.995 * brown + 0.05 * rng.Signed();
        x = static_cast<float>(brown);
    }
    Filter(rumble, FilterKind::LowPass, close ? 220 : 130, 0.8, false);
    struct Swell {
        double at, width, amp;
    };
    std::vector<Swell> swells;
    for (int i = 0; i < (close ? 5 : 6); ++i)
        swells.push_back({rng.Range(close ? 0.15 : 0.4, close ? 3.5 : 4.5), rng.Range(0.3, 0.9),
                          rng.Range(0.4, 1.0)});
    // The envelope moves slowly: work it out every 64 samples and draw straight lines between.
    auto envelope = [&](double t) {
        double env = close ? 0.3 : 0.15 * std::min(t / 0.4, 1.0);
        for (const Swell& s : swells) env += s.amp * std::exp(-std::pow((t - s.at) / s.width, 2));
        return env * std::exp(-t / (close ? 1.8 : 2.4));
    };
    constexpr int kStep = 64;
    Buffer b(static_cast<std::size_t>(n), 0.f);
    for (int i0 = 0; i0 < n; i0 += kStep) {
        const double e0 = envelope(static_cast<double>(i0) / kRate);
        const double e1 = envelope(static_cast<double>(i0 + kStep) / kRate);
        for (int i = i0; i < std::min(n, i0 + kStep); ++i) {
            const double env = e0 + (e1 - e0) * (i - i0) / kStep;
            b[static_cast<std::size_t>(i)] =
                static_cast<float>(env * rumble[static_cast<std::size_t>(i)]);
        }
    }
    Normalize(b, 1.f);
    if (close) {
        Buffer crack = Noise(n, rng);
        Filter(crack, FilterKind::HighPass, 500, 0.707, false);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate - 0.03;
            if (t < 0) continue;
            if (t > 0.8) break;
            const double flicker = 0.6 + 0.4 * Sin(31 * t);
            b[static_cast<std::size_t>(i)] += static_cast<float>(
                0.9 * std::exp(-t / 0.08) * flicker * crack[static_cast<std::size_t>(i)]);
        }
    }
    return FinishOneShot(std::move(b), 0.9f, 0.003, 0.6);
}

Buffer Click() {
    const int n = SamplesFor(0.06);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    AddDampedSine(b, 0.0005, 1500, 0.6, 0.006, false);
    AddDampedSine(b, 0.0005, 700, 0.4, 0.01, false);
    return FinishOneShot(std::move(b), 0.6f, 0.0005, 0.015);
}

// --- menu music ---

// Four bars at 120 beats a minute in D major (D, A, Bm, G): a plucked bell melody over a soft pad,
// a bass and a light kit. Notes ringing past the end spill over to the start, so it loops.
Buffer MenuTune() {
    constexpr double kBeat = 0.5, kEighth = kBeat / 2, kBar = 4 * kBeat, kLoop = 4 * kBar;
    const int n = SamplesFor(kLoop);
    Buffer b(static_cast<std::size_t>(n), 0.f);
    Rng rng(0x7E2Eu);

    struct Note {
        int eighth, length, midi;
    };
    const std::vector<Note> melody[4] = {
        {{0, 2, 78}, {2, 1, 74}, {3, 1, 76}, {4, 2, 78}, {6, 1, 76}, {7, 1, 74}},
        {{0, 2, 76}, {2, 1, 73}, {3, 1, 69}, {4, 3, 73}, {7, 1, 76}},
        {{0, 2, 74}, {2, 1, 71}, {3, 1, 74}, {4, 2, 78}, {6, 2, 76}},
        {{0, 1, 74}, {1, 1, 71}, {2, 2, 67}, {4, 1, 69}, {5, 1, 71}, {6, 2, 73}},
    };
    const int chords[4][3] = {{62, 66, 69}, {61, 64, 69}, {62, 66, 71}, {62, 67, 71}};
    const int roots[4] = {38, 45, 47, 43};

    // A note from `start`: the voice gives sample after sample; the gate holds, then releases.
    auto render = [&b](double start, double hold, double release, auto&& voice) {
        const long first = std::lround(start * kRate);
        const int held = SamplesFor(hold), length = held + SamplesFor(release);
        const double fade = 1.0 / std::max(1, length - held);
        for (int i = 0; i < length; ++i) {
            const double gate = i < held ? 1.0 : 1 - (i - held) * fade;
            AddAt(b, first + i, static_cast<float>(gate) * voice(static_cast<double>(i) / kRate),
                  true);
        }
    };
    // exp(-t / tau) one sample at a time.
    auto decay = [](double tau) { return std::exp(-1.0 / (tau * kRate)); };

    const Wavetable pad({1.0, 0.45, 0.25, 0.12, 0.06});
    const Wavetable bass({1.0, 0.4, 0.15});
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * kBar;
        // Melody: two-operator FM, the brightness fading as the note rings.
        for (const Note& note : melody[bar]) {
            const double hz = MidiHz(note.midi);
            render(
                barStart + note.eighth * kEighth, note.length * kEighth, 0.12,
                [hz, env = 1.0, bright = 1.0, k = decay(0.45), kb = decay(0.12)](double t) mutable {
                    const double index = 0.4 + 2.2 * bright;
                    const double v = 0.32 * std::min(t / 0.004, 1.0) * env *
                                     Sin(hz * t + index * Sin(2 * hz * t) / kTau);
                    env *= k;
                    bright *= kb;
                    return static_cast<float>(v);
                });
        }
        // Pad: the bar's chord, swelling in and out.
        for (int v = 0; v < 3; ++v) {
            const double hz = MidiHz(chords[bar][v]);
            render(barStart, kBar, 0.25, [&pad, hz](double t) {
                return static_cast<float>(0.07 * std::min(t / 0.15, 1.0) * pad.At(hz * t));
            });
        }
        // Bass: eighth notes on the root, the off-beats an octave up.
        for (int e = 0; e < 8; ++e) {
            const double hz = MidiHz(roots[bar] + (e % 2 ? 12 : 0));
            render(barStart + e * kEighth, kEighth * 0.8, 0.03,
                   [&bass, hz, env = 1.0, k = decay(0.15)](double t) mutable {
                       const double v = 0.28 * std::min(t / 0.003, 1.0) * env * bass.At(hz * t);
                       env *= k;
                       return static_cast<float>(v);
                   });
        }
        // Kit: kick on 1 and 3, snare on 2 and 4, hats on the off-beats.
        for (int beat = 0; beat < 4; ++beat) {
            const double at = barStart + beat * kBeat;
            if (beat % 2 == 0) {
                render(
                    at, 0.25, 0.01,
                    [env = 1.0, k = decay(0.08), drop = 1.0, kd = decay(0.03)](double t) mutable {
                        // The pitch falls from 120 Hz to 50 Hz; the phase is its integral.
                        const double v = 0.55 * env * Sin(50 * t + 70 * 0.03 * (1 - drop));
                        env *= k;
                        drop *= kd;
                        return static_cast<float>(v);
                    });
            } else {
                AddNoiseBurst(b, at, 0.9, 0.06, 1800, 0.7, rng, true);
                AddDampedSine(b, at, 190, 0.15, 0.03, true, kTau * 0.25);
            }
            Biquad hat = MakeFilter(FilterKind::HighPass, 7000, 0.707);
            const long first = std::lround((at + kEighth) * kRate);
            double env = 0.25;
            const double k = decay(0.015);
            for (int i = 0; i < SamplesFor(0.08); ++i, env *= k)
                AddAt(b, first + i, hat.Run(static_cast<float>(env * rng.Signed())), true);
        }
    }
    return FinishLoop(std::move(b), 0.8f);
}

}  // namespace

void RegisterGameSounds() {
    // Once per engine: the asset factories are the engine's.
    struct Registered {};
    platform::Engine& engine = platform::Engine::Current();
    if (engine.FindState<Registered>()) return;
    engine.State<Registered>();
    const std::pair<std::string_view, platform::SoundRecipe> recipes[] = {
        {sounds::kEngine, [] { return EngineLoop(false); }},
        {sounds::kEngineLoad, [] { return EngineLoop(true); }},
        {sounds::kEngineStart, EngineStart},
        {sounds::kHorn, Horn},
        {sounds::kAirBrake, [] { return AirHiss(1.3, 0.22, 0.3, 5200, 2400, 0.0, 0xA1B1u); }},
        {sounds::kAirBrake2, [] { return AirHiss(1.7, 0.35, 0.42, 4300, 1900, 0.15, 0xA1B2u); }},
        {sounds::kBrakeOff, BrakeOff},
        {sounds::kRetarder, Retarder},
        {sounds::kStick, Stick},
        {sounds::kReverse, Reverse},
        {sounds::kBlinker, Blinker},
        {sounds::kWiper, Wiper},
        {sounds::kRain, Rain},
        {sounds::kThunder, [] { return Thunder(true, 0x7401u); }},
        {sounds::kThunder2, [] { return Thunder(false, 0x7402u); }},
        {sounds::kClick, Click},
        {sounds::kMenuTune, MenuTune},
    };
    static_assert(std::extent_v<decltype(recipes)> == kSounds.size(), "every sound has its recipe");
    for (const auto& [path, make] : recipes)
        platform::RegisterSynthesizedSound(std::string(path), make);
}

}  // namespace fw
