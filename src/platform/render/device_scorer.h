#pragma once
// A quick measure of how fast the device is, for picking a graphics quality on first launch, and
// what the graphics device can afford.
//
// Score() runs a fixed mix of the work a frame does (float maths over small arrays, integer
// hashing, dependent loads from a table the size of a core's cache) in rounds of about a
// millisecond, for at most 120 rounds or 150 ms of wall time (about 100 ms here), and keeps the
// fastest round, so a stray interruption does not lower the result (repeat runs here agree to
// ±0.2). The score grows by 3 for every doubling of speed and is 20 on the reference machine (one
// core of the build machine, optimised build). Debug and sanitizer builds run the kernel slower and
// score lower (15.8 here under the sanitizers).
//
// When the frames are drawn on the CPU by a software rasteriser, every pixel costs the cores the
// rest of the frame needs: the device then scores no more than kSoftwareScoreCap (a medium
// device), or kFewCoresSoftwareScoreCap (a low one) when it has no more than kFewCores cores to
// draw on, where only the lowest level holds 60 frames a second; the renderer draws no dearer
// quality level than "Good", whatever level is chosen, and leaves out the bloom.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace fw::platform {

class DeviceScorer {
  public:
    /// Measures the device; empty when no sensible measurement could be made. On a software
    /// rasteriser no more than SoftwareScoreCap(RasteriserCores()).
    static std::optional<float> Score();
    /// The best score of a device that draws on its CPU: the top of the medium tier.
    static constexpr float kSoftwareScoreCap = 15.f;
    /// The best score of one that draws on kFewCores cores or fewer: the top of the low tier.
    static constexpr float kFewCoresSoftwareScoreCap = 12.f;
    static constexpr int kFewCores = 2;
    /// The best score of a software rasteriser drawing on `cores` cores.
    static float SoftwareScoreCap(int cores);
    /// The cores a software rasteriser draws on: those this process may run on, and no more
    /// threads than LP_NUM_THREADS asks llvmpipe for when it is set.
    static int RasteriserCores();

    /// Makes Score() return `score` at once (empty: a failed measurement), for tests and
    /// scripted runs. Stays until ClearFake.
    static void SetFake(std::optional<float> score);
    static void ClearFake();
    static bool HasFake();
    /// Makes Score() return `score` as its measurement for the rest of the process (a recorded
    /// run and its replay: the wall clock's measure differs from run to run). Unlike a fake it
    /// counts as measured.
    static void PinMeasurement(std::optional<float> score);

    /// Work units per millisecond of the fastest round within `budget`; 0 when nothing could be
    /// timed.
    static double MeasureRate(std::chrono::milliseconds budget = std::chrono::milliseconds(150));
    /// The score of a rate: 20 + 3 × log2(rate ÷ the reference machine's rate).
    static float ScoreFromRate(double rate);
    /// The reference machine's rate (score 20).
    static constexpr double kReferenceRate = 165.0;

    /// Records the graphics device by its GL renderer name (the renderer does once it has a
    /// context; tests may pretend another device).
    static void SetGraphicsDevice(std::string_view renderer);
    static std::string GraphicsDevice();
    /// True when the device is a software rasteriser (Mesa's llvmpipe, softpipe or swrast).
    static bool SoftwareGraphics();
    /// The dearest quality level the graphics device draws at 60 frames per second: the last
    /// level on a GPU, kSoftwareQualityLevel on a software rasteriser.
    static int AffordableQualityLevel();
    static constexpr int kSoftwareQualityLevel = 3;
    /// False on a software rasteriser: the bloom's passes over the picture cost more than the
    /// glow is worth there.
    static bool AffordsBloom();
};

}  // namespace fw::platform
