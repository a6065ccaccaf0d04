// The frame figures every change is compared by, in one run: the main scene drawn at 1280x720
// offscreen (Mesa's llvmpipe where there is no GPU) in three places, at each of the game's three
// quality settings, as a player's profile chooses them (Init applies the stored "Low", "Medium" or
// "High" on load). Each case reports the frame time (simulation and picture) as median, p99 and
// max, the draw calls of the last frame (all, and the UI's), and the peak resident memory while it
// ran.
//
//   yard        the first launch: the truck in Berlin's yard, the tutorial dialog over it
//   motorway    midday on a long two-way road of the map, engine on, pulling away
//   night_rain  the same road at half past ten at night, raining, headlights on
//
//   build/fifthwheel_bench --benchmark_filter=FrameFigures
//   (with FW_SHOT_DIR set, the last frame of each case is kept there as a PNG)
//   LP_NUM_THREADS=2 taskset -c 0,1 build/fifthwheel_bench --benchmark_filter=FrameFigures

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "content/game.h"
#include "content/main_scene.h"
#include "offscreen_frames.h"
#include "platform/base/date_time.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/core/spline.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/openal_audio.h"
#include "platform/input/input_script.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/store/prefs_store.h"
#include "platform/traffic/traffic.h"
#include "profile/prefs.h"

namespace {

namespace fp = fw::platform;

enum Place { kYard, kMotorway, kNightRain };
constexpr const char* kTiers[] = {"Low", "Medium", "High"};

constexpr const char* kYardScript = R"(
0.5  click "UI/Tutorial(Clone)/Start/Close"
)";
constexpr const char* kDriveScript = R"(
1.0  click UI/StartEngine
2.0  key L press
4.0  hold  UI/Controls/Gas
7.0  click UI/Warn/Ok
)";

// Frames before the measured ones: shaders compiled, the opening flight over, the drives a few
// seconds into the throttle.
constexpr int kWarmFrames = 480;
constexpr int kMeasuredFrames = 300;

struct Spot {
    fp::Vec3 position;
    fp::Quat rotation;
};

// 300 m along the first long two-way road of the map, in the right-hand lane.
std::optional<Spot> MotorwaySpot(fp::Engine& engine) {
    if (!engine.scenes().LoadSceneNow(fw::kMainScene)) return std::nullopt;
    for (auto* road :
         engine.scene().Require("Map").GetComponentsInChildren<fp::TrafficRoad>(true)) {
        const fp::Spline* s = road->spline();
        if (!s || s->Length() < 900 || road->lanesForward < 1 || road->lanesBackward < 1) continue;
        const fp::Vec3 tangent = glm::normalize(s->TangentAtDistance(300));
        const fp::Vec3 right = glm::normalize(glm::cross(fp::Vec3(0, 1, 0), tangent));
        return Spot{s->PointAtDistance(300) + right * 1.75f + fp::Vec3(0, 0.4f, 0),
                    fp::LookRotation(tangent)};
    }
    return std::nullopt;
}

void FrameFigures(benchmark::State& state) {
    const auto place = static_cast<Place>(state.range(0));
    const char* tier = kTiers[state.range(1)];
    const std::string name = std::string(place == kYard       ? "yard"
                                         : place == kMotorway ? "motorway"
                                                              : "night_rain") +
                             "_" + tier;
    state.SetLabel(name);
    fw::bench::ResetPeakMemory();
    auto profile = fp::ProfileDatabase::OpenInMemory();
    fp::ProfileDatabase::SetCurrent(profile.get());
    {
        fp::Engine engine(fp::EngineOptions{.headless = true});
        fw::InstallGame(engine);
        fp::desktop::InstallAudio(engine, false);
        fw::Prefs::SetQuality(tier);
        std::optional<Spot> spot;
        if (place != kYard) {
            fw::Prefs::SetFirstRun(false);
            spot = MotorwaySpot(engine);
            if (!spot) state.SkipWithError("no long two-way road on the map");
        }
        if (spot) {
            fw::Prefs::SetLastPosition(spot->position);
            fw::Prefs::SetLastRotation(spot->rotation);
            const int hour = place == kNightRain ? 22 : 12;
            fw::Prefs::SetTime(fp::DateTime::FromCalendar(2027, 1, 2, hour, 30).Ticks());
        }
        auto host = (place == kYard || spot) ? fw::bench::OffscreenHost(state) : nullptr;
        if (host) {
            engine.scenes().LoadSceneNow(fw::kMainScene);
            engine.AddSystem(fp::MakeScriptPlayer(
                fp::ParseScript(place == kYard ? kYardScript : kDriveScript).script));
            if (place == kNightRain) {
                if (fp::GameObject* rain = fp::Find("Assets/Rain")) {
                    rain->SetActive(true);
                    if (auto* effect = rain->GetComponent<fp::RainEffect>())
                        effect->intensity = 0.8f;
                }
            }
            for (int i = 0; i < kWarmFrames; ++i) fw::bench::DrawFrame(*host, engine);
            std::vector<double> frameMs;
            frameMs.reserve(kMeasuredFrames);
            for (auto _ : state) {
                const auto t0 = std::chrono::steady_clock::now();
                fw::bench::DrawFrame(*host, engine);
                frameMs.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
            }
            state.counters["frame_ms_median"] = fw::bench::Percentile(frameMs, 0.5);
            state.counters["frame_ms_p99"] = fw::bench::Percentile(frameMs, 0.99);
            state.counters["frame_ms_max"] = *std::max_element(frameMs.begin(), frameMs.end());
            state.counters["draw_calls"] = host->LastDrawStats().drawCalls;
            state.counters["ui_draw_calls"] = host->LastDrawStats().uiDrawCalls;
            state.counters["quality_level"] = fp::QualitySettings::Current().level;
            state.counters["peak_mb"] = fw::bench::PeakMemoryMb();
            if (const char* dir = std::getenv("FW_SHOT_DIR"))
                host->SaveScreenshot(std::string(dir) + "/frame_figures_" + name + ".png");
        }
        engine.Quit();
    }
    fp::ProfileDatabase::SetCurrent(nullptr);
}

BENCHMARK(FrameFigures)
    ->ArgNames({"place", "tier"})
    ->ArgsProduct({{kYard, kMotorway, kNightRain}, {0, 1, 2}})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
