// The garage on the game's own main scene: changing the driven truck (the new one put in the old
// one's place, everything that follows the truck rebound, the menu map's model rebuilt) and
// building the customisation preview for it. Each is one press of a button, so it should fit in
// a frame's time (16 ms) with room for the frame itself.

#include <benchmark/benchmark.h>

#include <memory>

#include "catalogue/scene_paths.h"
#include "content/game.h"
#include "content/main_scene.h"
#include "garage/truck_detail.h"
#include "garage/truck_list.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

namespace {

namespace fp = fw::platform;

constexpr float kFrame = 1.f / 60;

/// The headless game on "Main" with a profile owning the Renault and the Volvo.
class GarageRun {
  public:
    GarageRun() : profile_(fp::ProfileDatabase::OpenInMemory()) {
        fp::ProfileDatabase::SetCurrent(profile_.get());
        engine_ = std::make_unique<fp::Engine>(fp::EngineOptions{.headless = true});
        fw::InstallGame(*engine_);
        fw::Prefs::SetFirstRun(false);
        fw::Prefs::SetTruckBought("Renault");
        fw::Prefs::SetTruckBought("Volvo");
        engine_->scenes().LoadSceneNow(fw::kMainScene);
        for (int i = 0; i < 60; ++i) engine_->Step(kFrame);
    }
    ~GarageRun() {
        engine_->Quit();
        engine_.reset();
        fp::ProfileDatabase::SetCurrent(nullptr);
    }
    fw::TruckList& Market() {
        return engine_->scene().Require(fw::paths::kGarageMarket).RequireComponent<fw::TruckList>();
    }
    fw::TruckDetail& Customise() {
        return engine_->scene().Require(fw::paths::kCustomise).RequireComponent<fw::TruckDetail>();
    }
    void Frame() { engine_->Step(kFrame); }

  private:
    std::unique_ptr<fp::ProfileDatabase> profile_;
    std::unique_ptr<fp::Engine> engine_;
};

const char* Other() {
    return fw::Prefs::CurrentTruck() == "Volvo" ? "Renault" : "Volvo";
}

void GarageDrive(benchmark::State& state) {
    GarageRun run;
    for (auto _ : state) {
        run.Market().Drive(Other());
        state.PauseTiming();
        run.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(GarageDrive)->Unit(benchmark::kMillisecond);

void GaragePreview(benchmark::State& state) {
    GarageRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run.Market().Drive(Other());
        run.Frame();
        state.ResumeTiming();
        run.Customise().SetTruck();
    }
}
BENCHMARK(GaragePreview)->Unit(benchmark::kMillisecond);

}  // namespace
