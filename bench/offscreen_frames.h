#pragma once
// What the rendering benchmarks share: a 1280x720 offscreen host drawing through Mesa, one
// frame of the game drawn, and the draw figures of the last frame as counters.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/desktop/desktop_host.h"

namespace fw::bench {

/// The host, or null (the benchmark then reports the skip) where no GL context can be made.
inline std::unique_ptr<platform::desktop::DesktopHost> OffscreenHost(benchmark::State& state) {
    platform::HostOptions options;
    options.headless = true;
    options.render = true;
    options.width = 1280;
    options.height = 720;
    options.audio = false;
    auto host = platform::desktop::CreateDesktopHost(options);
    if (!host) state.SkipWithError("no EGL device for an offscreen GL context");
    return host;
}

/// One 60 Hz frame: input, the simulation, the picture.
inline void DrawFrame(platform::desktop::DesktopHost& host, platform::Engine& engine) {
    host.BeginFrame(engine);
    engine.Step(1.f / 60);
    host.EndFrame(engine);
}

/// fps over the iterations run, and the last frame's draw calls and triangles.
inline void ReportDrawFigures(benchmark::State& state, const platform::desktop::DesktopHost& host) {
    const platform::desktop::DrawStats s = host.LastDrawStats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["ui_draw_calls"] = s.uiDrawCalls;
    state.counters["triangles"] = s.triangles;
}

// The peak resident memory starts again from what is resident now (Linux: clear_refs 5), after
// the memory the cases before freed is handed back, so each case's peak is its own.
inline void ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

inline double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

}  // namespace fw::bench
