// Cost of one profile read or write on a real file, as the game pays it at the moment of use.
// Each benchmark reports the median and the 99th percentile of single operations in microseconds.

#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fw::Prefs;
using fw::platform::ObscuredPrefs;
using fw::platform::PlainPrefs;
using fw::platform::ProfileDatabase;

// A profile in a fresh temporary data directory, current while the benchmark runs.
class TemporaryProfile {
  public:
    TemporaryProfile() {
        std::string pattern = (fs::temp_directory_path() / "fw_prefs_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        db_ = ProfileDatabase::Open(dir_);
        ProfileDatabase::SetCurrent(db_.get());
    }
    ~TemporaryProfile() {
        db_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    TemporaryProfile(const TemporaryProfile&) = delete;
    TemporaryProfile& operator=(const TemporaryProfile&) = delete;

  private:
    fs::path dir_;
    std::unique_ptr<ProfileDatabase> db_;
};

// Times every iteration on its own and reports the percentiles as counters.
template <typename Operation>
void MeasureEach(benchmark::State& state, Operation operation) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        operation(i++);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

void BM_PlainWrite(benchmark::State& state) {
    TemporaryProfile profile;
    MeasureEach(state, [](int i) {
        PlainPrefs::SetFloat("f33o495959ldsall3Renault", static_cast<float>(i));
    });
}

void BM_PlainRead(benchmark::State& state) {
    TemporaryProfile profile;
    PlainPrefs::SetFloat("f33o495959ldsall3Renault", 0.5f);
    MeasureEach(state, [](int) {
        benchmark::DoNotOptimize(PlainPrefs::GetFloat("f33o495959ldsall3Renault", 1.f));
    });
}

void BM_ObscuredWrite(benchmark::State& state) {
    TemporaryProfile profile;
    MeasureEach(state,
                [](int i) { ObscuredPrefs::SetFloat("s5sad342kksd", static_cast<float>(i)); });
}

void BM_ObscuredRead(benchmark::State& state) {
    TemporaryProfile profile;
    ObscuredPrefs::SetFloat("s5sad342kksd", 12345.f);
    MeasureEach(state, [](int) {
        benchmark::DoNotOptimize(ObscuredPrefs::GetFloat("s5sad342kksd", 10000.f));
    });
}

// A per-truck read costs two store reads: the current truck, then the value under its key.
void BM_PerTruckRead(benchmark::State& state) {
    TemporaryProfile profile;
    Prefs::SetFuel(0.5f);
    MeasureEach(state, [](int) { benchmark::DoNotOptimize(Prefs::Fuel()); });
}

// Everything a completed job writes, with the save that follows it: one frame's budget at most.
void BM_JobCompletionSave(benchmark::State& state) {
    TemporaryProfile profile;
    MeasureEach(state, [](int i) {
        const float f = static_cast<float>(i);
        Prefs::SetMoney(10000.f + f);
        Prefs::SetMoneyEarnt(f);
        Prefs::SetXp(i % 1000);
        Prefs::SetLevel(1 + i / 1000);
        Prefs::SetCompetedJobs(i);
        Prefs::SetDistanceDriven(i * 300);
        Prefs::SetIsTrailerContacted(false);
        Prefs::SetTrailerDamage(1.f);
        Prefs::Job::SetJobID(0);
        Prefs::SetLastPosition({f, 0.f, -f});
        Prefs::SetLastRotation(fw::platform::kIdentity);
        Prefs::SetLastTrailerRotation(fw::platform::kIdentity);
        Prefs::SetTime(638000000000000000 + i);
        Prefs::SetNavPercentage("");
        Prefs::SetFuel(0.5f);
    });
}

BENCHMARK(BM_PlainWrite);
BENCHMARK(BM_PlainRead);
BENCHMARK(BM_ObscuredWrite);
BENCHMARK(BM_ObscuredRead);
BENCHMARK(BM_PerTruckRead);
BENCHMARK(BM_JobCompletionSave);

}  // namespace
