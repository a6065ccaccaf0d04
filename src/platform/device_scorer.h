#pragma once
// A quick measure of how fast the device is, for picking a graphics quality on first launch.
//
// Score() runs a fixed mix of the work a frame does (float maths over small arrays, integer
// hashing, dependent loads from a table the size of a core's cache) in rounds of about a
// millisecond, for at most 120 rounds or 150 ms of wall time (about 100 ms here), and keeps the
// fastest round, so a stray interruption does not lower the result (repeat runs here agree to
// ±0.2). The score grows by 3 for every doubling of speed and is 20 on the reference machine (one
// core of the build machine, optimised build). The welcome scene maps it to a quality:
//   ≤ 12     low    — a sixth of the reference speed or slower (entry-level phones)
//   12 … 15  medium — a sixth to a third of it (mid-range phones)
//   ≥ 16     high   — two fifths of it or faster (recent phones, laptops, desktops)
// (scores above 15 and below 16 match no tier: the game leaves the settings alone.) Debug and
// sanitizer builds run the kernel slower and score lower (15.8 here under the sanitizers).

#include <chrono>
#include <optional>

namespace fw::platform {

class DeviceScorer {
  public:
    /// Measures the device; empty when no sensible measurement could be made.
    static std::optional<float> Score();

    /// Makes Score() return `score` at once (empty: a failed measurement), for tests and
    /// scripted runs. Stays until ClearFake.
    static void SetFake(std::optional<float> score);
    static void ClearFake();
    static bool HasFake();

    /// Work units per millisecond of the fastest round within `budget`; 0 when nothing could be
    /// timed.
    static double MeasureRate(std::chrono::milliseconds budget = std::chrono::milliseconds(150));
    /// The score of a rate: 20 + 3 × log2(rate ÷ the reference machine's rate).
    static float ScoreFromRate(double rate);
    /// The reference machine's rate (score 20).
    static constexpr double kReferenceRate = 165.0;
};

}  // namespace fw::platform
