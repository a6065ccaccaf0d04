/*
 * Rates the device by timing a fixed synthetic workload and turning its speed into a logarithmic
 * score, which is capped when the graphics are drawn in software. Score() prefers a fake, then a
 * pinned value, and only then measures. The graphics device is process-wide state, so it has to be
 * recorded before Score() for the cap to apply. Until then the device counts as a GPU.
 */
#include "platform/render/device_scorer.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/rendering.h"

namespace fw::platform {

namespace {

// The outer optional says whether a fake is set; the inner one is its score, empty for a failed
// measurement. SetFake with an empty score therefore still counts as having a fake.
std::optional<std::optional<float>>& Fake() {
    static std::optional<std::optional<float>> fake;
    return fake;
}

std::optional<std::optional<float>>& Pinned() {
    static std::optional<std::optional<float>> pinned;
    return pinned;
}

struct Graphics {
    std::string renderer;
    bool software = false;
};

Graphics& Device() {
    static Graphics device;
    return device;
}

bool IsSoftwareRasteriser(std::string_view renderer) {
    // Matched as a case-sensitive part of the name, since drivers add details around it.
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

constexpr int kBodies = 64;
constexpr std::size_t kTableSize = 1 << 16;  // 256 KB of uint32: about one core's L2
constexpr int kLoadsPerUnit = 2048;

struct Kernel {
    std::array<float, kBodies> x{}, v{};
    std::vector<std::uint32_t> table = std::vector<std::uint32_t>(kTableSize);
    std::uint32_t walk = 1;

    Kernel() {
        // The xorshift seed must not be zero, or every table entry would be zero. A fixed seed
        // gives each run the same work.
        std::uint32_t s = 2463534242u;
        for (auto& t : table) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            t = s;
        }
        for (int i = 0; i < kBodies; ++i) {
            x[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.1f;
            v[static_cast<std::size_t>(i)] = 0;
        }
    }

    /// One unit of work; returns something that depends on all of it so nothing is skipped.
    std::uint32_t Unit() {
        // Springs between neighbours, integrated like a physics step.
        for (int step = 0; step < 16; ++step) {
            for (std::size_t i = 0; i < kBodies; ++i) {
                // The bodies form a ring. The starting ramp from 0 to 6.3 is even inside but jumps
                // at the seam, so body 0 feels (6.3 + 0.1 - 0) × 40 = 256 and sets the rest
                // moving.
                const float left = x[(i + kBodies - 1) % kBodies], right = x[(i + 1) % kBodies];
                const float force = (left + right - 2.f * x[i]) * 40.f - v[i] * 0.5f;
                v[i] += force * (1.f / 60.f);
            }
            // Positions move in a second pass so that all forces of a step see the same positions.
            for (std::size_t i = 0; i < kBodies; ++i) x[i] += v[i] * (1.f / 60.f);
        }
        // Dependent loads through the table, as scene lookups chase pointers.
        std::uint32_t w = walk;
        for (int i = 0; i < kLoadsPerUnit; ++i) {
            // Each index depends on the value just loaded, so the processor cannot overlap the
            // loads. The mask works only while kTableSize is a power of two.
            w = table[w & (kTableSize - 1)] ^ (w * 2654435761u);
        }
        walk = w;
        std::uint32_t bits;
        static_assert(sizeof bits == sizeof x[0]);
        __builtin_memcpy(&bits, &x[7], sizeof bits);
        return w ^ bits;
    }
};

}  // namespace

void DeviceScorer::SetFake(std::optional<float> score) {
    Fake() = score;
}
void DeviceScorer::ClearFake() {
    Fake().reset();
}
bool DeviceScorer::HasFake() {
    return Fake().has_value();
}

double DeviceScorer::MeasureRate(std::chrono::milliseconds budget) {
    using Clock = std::chrono::steady_clock;
    constexpr int kUnitsPerRound = 128;  // about a millisecond on the reference machine
    constexpr int kMaxRounds = 120;
    Kernel kernel;
    // Volatile writes oblige the compiler to keep the results, and with them the timed work.
    volatile std::uint32_t sink = 0;
    sink = sink + kernel.Unit();  // warm the caches and the clock up
    const auto start = Clock::now();
    double best = 0;  // fastest round, seconds per round (0 = none yet)
    for (int round = 0; round < kMaxRounds; ++round) {
        const auto t0 = Clock::now();
        std::uint32_t acc = 0;
        for (int u = 0; u < kUnitsPerRound; ++u) acc ^= kernel.Unit();
        const auto t1 = Clock::now();
        sink = sink + acc;
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        if (seconds > 0 && (best == 0 || seconds < best)) best = seconds;
        // Checked after the round, so even a zero budget gets one round, and the last may run past
        // the limit.
        if (t1 - start >= budget) break;
    }
    if (!(best > 0)) return 0;
    // A best round of 0.0008 s gives 128 / 0.8 = 160 units per millisecond.
    return kUnitsPerRound / (best * 1000.0);
}

float DeviceScorer::ScoreFromRate(double rate) {
    // The negated comparison also catches NaN.
    if (!(rate > 0) || !std::isfinite(rate)) return 0;
    // A rate of 330 scores 23 and 82.5 scores 17; very low rates go below zero.
    return static_cast<float>(20.0 + 3.0 * std::log2(rate / kReferenceRate));
}

void DeviceScorer::PinMeasurement(std::optional<float> score) {
    Pinned() = score;
}

std::optional<float> DeviceScorer::Score() {
    if (Fake()) return *Fake();
    if (Pinned()) return *Pinned();
    // The result is not stored, so each call without a fake or a pin measures again.
    const double rate = MeasureRate();
    if (!(rate > 0)) {
        LogWarning("device score: the clock did not advance; no score");
        return std::nullopt;
    }
    const float score = ScoreFromRate(rate);
    if (SoftwareGraphics()) {
        const int cores = RasteriserCores();
        const float cap = SoftwareScoreCap(cores);
        if (score > cap) {
            LogInfo(
                "device score {:.1f} ({:.0f} units/ms), {:.0f} as the frames are drawn in software "
                "on {} cores",
                score, rate, cap, cores);
            return cap;
        }
    }
    LogInfo("device score {:.1f} ({:.0f} units/ms)", score, rate);
    return score;
}

float DeviceScorer::SoftwareScoreCap(int cores) {
    return cores <= kFewCores ? kFewCoresSoftwareScoreCap : kSoftwareScoreCap;
}

int DeviceScorer::RasteriserCores() {
    int cores = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
    // hardware_concurrency may report 0 when it does not know, hence the floor of 1.
    if (cores <= 0) cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // llvmpipe draws on this many threads besides the caller's (0: on the caller's alone).
    if (const char* threads = std::getenv("LP_NUM_THREADS")) {
        int n = -1;
        const char* end = threads + std::strlen(threads);
        // The whole value must be a number: "4x" is ignored, and empty or overflowing text leaves
        // n at -1. The setting can only lower the count: 8 on 4 cores stays 4, and 0 counts as 1.
        if (std::from_chars(threads, end, n).ptr == end && n >= 0)
            cores = std::min(cores, std::max(1, n));
    }
    return cores;
}

void DeviceScorer::SetGraphicsDevice(std::string_view renderer) {
    Graphics& d = Device();
    const bool software = IsSoftwareRasteriser(renderer);
    // Compared before the old name is overwritten, so recording the same software device again
    // does not repeat the message.
    if (software && (!d.software || d.renderer != renderer))
        LogInfo(
            "{} rasterises in software: quality levels above {} are drawn as level {}, "
            "without bloom",
            renderer, kSoftwareQualityLevel, kSoftwareQualityLevel);
    d.renderer = renderer;
    d.software = software;
}

std::string DeviceScorer::GraphicsDevice() {
    return Device().renderer;
}

bool DeviceScorer::SoftwareGraphics() {
    return Device().software;
}

bool DeviceScorer::AffordsBloom() {
    return !SoftwareGraphics();
}

int DeviceScorer::AffordableQualityLevel() {
    return SoftwareGraphics() ? kSoftwareQualityLevel : QualitySettings::kLevelCount - 1;
}

}  // namespace fw::platform
