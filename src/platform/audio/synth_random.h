#pragma once
// The sound synthesiser's random numbers (xorshift64*): a generator of its own, so making sounds
// never moves the app's random sequence, and a sound made from a fixed seed is the same every run.

#include <cstdint>

namespace fw::platform::synth {

class SynthRandom {
  public:
    explicit SynthRandom(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    /// In [0, 1).
    double Uniform() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return static_cast<double>((s_ * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
    }
    /// In [-1, 1).
    float Signed() { return static_cast<float>(Uniform() * 2 - 1); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

  private:
    std::uint64_t s_;
};

}  // namespace fw::platform::synth
