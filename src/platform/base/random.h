#pragma once
// Seeded random numbers. The engine is a Mersenne Twister and every mapping to a range is our own
// arithmetic, so one seed gives the same numbers on every platform and standard library.

#include <cstdint>
#include <iterator>
#include <random>
#include <ranges>
#include <utility>

namespace fw::platform {

class Random {
  public:
    /// The seed every generator starts with, so that runs are repeatable by default.
    static constexpr std::uint32_t kDefaultSeed = 5489;

    explicit Random(std::uint32_t seed = kDefaultSeed) : engine_(seed), seed_(seed) {}
    /// Restarts the sequence from `seed`.
    void Seed(std::uint32_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    /// The seed the sequence last started from.
    std::uint32_t seed() const { return seed_; }
    /// A seed from the operating system's entropy, for play sessions that should differ.
    static std::uint32_t EntropySeed();

    /// The next raw 32-bit value.
    std::uint32_t NextU32() { return static_cast<std::uint32_t>(engine_()); }
    /// A value in [0, 1], both ends included.
    float Value();
    /// A value between a and b, both included (either order).
    float Range(float a, float b);
    /// A whole number in [lo, hi], both ends included, every value equally likely.
    int Range(int lo, int hi);

    /// Shuffles in place, every order equally likely: for k from n down to 2, element k-1 is
    /// swapped with one of the first k.
    template <std::ranges::random_access_range R>
    void Shuffle(R&& items) {
        const auto n = std::ranges::distance(items);
        auto first = std::ranges::begin(items);
        for (auto k = n; k >= 2; --k) {
            const auto j = Range(0, static_cast<int>(k - 1));
            using std::swap;
            swap(first[k - 1], first[j]);
        }
    }

  private:
    std::mt19937 engine_;
    std::uint32_t seed_;
};

/// The generator the game draws from (main thread only): the running engine's, else one of the
/// process's own for code that runs without an engine.
Random& GlobalRandom();
/// Makes `random` the one GlobalRandom returns (null: the process's own) and returns the one it
/// replaces. The engine installs its own while it runs.
Random* SetGlobalRandom(Random* random);

}  // namespace fw::platform
