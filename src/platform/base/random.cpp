#include "platform/base/random.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace fw::platform {

std::uint32_t Random::EntropySeed() {
    return std::random_device{}();
}

float Random::Value() {
    // Dividing by 2^32 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0);
}

float Random::Range(float a, float b) {
    const double v = static_cast<double>(NextU32()) / 4294967295.0;
    const float r = static_cast<float>(a + (static_cast<double>(b) - a) * v);
    // Rounding to float may step just past an end; keep the promise of [a, b].
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

int Random::Range(int lo, int hi) {
    assert(lo <= hi && "Random::Range needs lo <= hi");
    if (lo > hi) std::swap(lo, hi);
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    std::uint64_t draw = NextU32();
    if (span <= 0xFFFFFFFFull) {
        // Drawing again when the value falls in the incomplete last block keeps every result
        // equally likely (a bare modulo would favour the low ones).
        const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
        while (draw >= limit) draw = NextU32();
        draw %= span;
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw));
}

namespace {
Random* g_installed = nullptr;
}  // namespace

Random& GlobalRandom() {
    if (g_installed) return *g_installed;
    static Random instance;
    return instance;
}

Random* SetGlobalRandom(Random* random) {
    return std::exchange(g_installed, random);
}

}  // namespace fw::platform
