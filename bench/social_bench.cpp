// Cost of the game services' work at the end of a job, on the local service and a real profile
// file: the after-job reports of a veteran (two scores and eleven achievements written, their
// answers setting the flags) and opening the achievement screen. Both happen inside a frame, so
// each must fit well within one. The percentiles of single runs are reported in microseconds.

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
#include "jobs/social_ts.h"
#include "platform/core/engine.h"
#include "platform/social/game_services.h"
#include "platform/social/game_services_screen.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

namespace {

namespace fs = std::filesystem;
using fw::Prefs;
using fw::platform::ProfileDatabase;

// The game on a profile in a fresh temporary data directory, with the local game services.
class LocalGame {
  public:
    LocalGame() {
        std::string pattern = (fs::temp_directory_path() / "fw_social_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        db_ = ProfileDatabase::Open(dir_);
        ProfileDatabase::SetCurrent(db_.get());
        engine_ = std::make_unique<fw::platform::Engine>();
        fw::InstallGame(*engine_);
        Prefs::SetCompetedJobs(60);
        Prefs::SetDistanceDriven(12000);
        Prefs::SetLevel(15);
        Prefs::SetMoneyEarnt(600000);
    }
    ~LocalGame() {
        engine_.reset();
        db_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    LocalGame(const LocalGame&) = delete;
    LocalGame& operator=(const LocalGame&) = delete;
    fw::platform::Engine& engine() { return *engine_; }

  private:
    fs::path dir_;
    std::unique_ptr<ProfileDatabase> db_;
    std::unique_ptr<fw::platform::Engine> engine_;
};

template <typename Prepare, typename Operation>
void MeasureEach(benchmark::State& state, Prepare prepare, Operation operation) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = Clock::now();
        operation();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

void BM_SocialTsAfterJob(benchmark::State& state) {
    LocalGame game;
    MeasureEach(
        state,
        [] {
            for (const fw::CareerAchievement& a : fw::CareerAchievements())
                fw::platform::PlainPrefs::SetInt(a.flagKey, 0);
        },
        [&] {
            fw::SocialTs(game.engine());
            fw::platform::CurrentGameServices()->DeliverAnswers();
        });
}

void BM_AchievementScreenOpen(benchmark::State& state) {
    LocalGame game;
    fw::SocialTs(game.engine());
    MeasureEach(
        state,
        [&] {
            if (auto* open = fw::platform::GameServicesScreen::Find(game.engine().scene()))
                open->Close();
            game.engine().scene().FreeDestroyed();
        },
        [] { fw::platform::CurrentGameServices()->ShowAchievementsUI(); });
}

}  // namespace

BENCHMARK(BM_SocialTsAfterJob)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AchievementScreenOpen)->Unit(benchmark::kMicrosecond);
