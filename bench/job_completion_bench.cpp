// Settling a delivered job on the game's main scene, with the profile in a real file: the pay,
// experience, level and statistics written, the drive saved and the completion panel filled, all
// inside the frame that delivers. Budget: one 60 Hz frame (16.7 ms). JobCompletion reports the
// median, the 99th percentile and the worst settling in milliseconds.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/game.h"
#include "content/main_scene.h"
#include "jobs/job_functions.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/desktop/openal_audio.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

namespace {

namespace fs = std::filesystem;
namespace fp = fw::platform;
using Clock = std::chrono::steady_clock;
using fw::Prefs;

constexpr float kFrame = 1.f / 60;

void GiveCoupledJob() {
    Prefs::Job::SetName("CurtainSide");
    Prefs::Job::SetFrom("Berlin");
    Prefs::Job::SetTo("Milan");
    Prefs::Job::SetKm(1040);
    Prefs::Job::SetReward(9000);
    Prefs::Job::SetJobID(2);
    Prefs::SetIsTrailerContacted(true);
    Prefs::SetTrailerDamage(0.9f);
}

void JobCompletion(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "fw_completion_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path dir = pattern;
    {
        auto profile = fp::ProfileDatabase::Open(dir);
        fp::ProfileDatabase::SetCurrent(profile.get());
        auto engine = std::make_unique<fp::Engine>(fp::EngineOptions{.headless = true});
        fw::InstallGame(*engine);
        fp::desktop::InstallAudio(*engine, false);
        GiveCoupledJob();
        engine->scenes().LoadSceneNow(fw::kMainScene);
        for (int i = 0; i < 120; ++i) engine->Step(kFrame);
        auto* panel = engine->scene().Require("UI/JobDone").GetComponent<fw::JobFunctions>();
        if (!panel) std::abort();

        std::vector<double> ms;
        for (auto _ : state) {
            state.PauseTiming();
            GiveCoupledJob();
            engine->Step(kFrame);
            state.ResumeTiming();
            const auto t0 = Clock::now();
            panel->AutoPark(false);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) {
            return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
        };
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["worst_ms"] = ms.back();
        state.counters["budget_ms"] = 1000.0 / 60;
        engine->Quit();
        engine.reset();
        fp::ProfileDatabase::SetCurrent(nullptr);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(JobCompletion)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
