// The cost of drawing a city: the main scene at 1280x720 offscreen, the camera held still in
// Berlin, so the figures move with what the town draws and not with a drive. At the quality a
// first launch picks on this device. Each case reports the frame time as median, p99 and max,
// the draw calls and triangles of the last frame and the peak resident memory.
//
//   cab_plaza   from the driver's seat on the yard street, 25 m before the sign at the plaza
//   cab_ring    from the driver's seat on the avenue, 30 m before the outer ring
//   above       over the town at 120 m, looking down the avenue across both rings
//
//   LP_NUM_THREADS=2 taskset -c 0,1 build/fifthwheel_bench --benchmark_filter=CityFrames
//   (with FW_SHOT_DIR set, the last frame of each case is kept there as a PNG)

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "content/game.h"
#include "content/main_scene.h"
#include "content/world/city_streets.h"
#include "content/world/road_network.h"
#include "offscreen_frames.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/openal_audio.h"
#include "platform/render/rendering.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"
#include "vehicle/vehicle_camera_controller.h"

namespace {

namespace fp = fw::platform;

enum View { kCabPlaza, kCabRing, kAbove };
constexpr const char* kNames[] = {"cab_plaza", "cab_ring", "above"};

constexpr int kWarmFrames = 360;
constexpr int kMeasuredFrames = 240;

struct Eye {
    fp::Vec3 position, target;
};

Eye EyeOf(View view) {
    const fw::NodeLayout& berlin = fw::Network().nodes[0];
    const fp::Vec3 avenue = -berlin.along;
    switch (view) {
        case kCabPlaza: {
            // The yard street's sign before the plaza, as the first drive meets it.
            const fw::CityStreets& streets = fw::StreetsOf(berlin);
            for (const fw::StreetSign& s : streets.signs) {
                const fp::Vec2 d(s.position.x - berlin.hub.x, s.position.z - berlin.hub.z);
                if (glm::dot(s.facing, avenue) > 0.99f && glm::length(d) < 40.f) {
                    const fp::Vec3 right = fw::RightOf(s.facing);
                    return {s.position - s.facing * 25.f + fp::Vec3(0, 2.6f, 0) + right * 1.75f,
                            s.position + right * 3.f + fp::Vec3(0, 6.f, 0)};
                }
            }
            return {berlin.hub + berlin.along * 60.f + fp::Vec3(0, 2.6f, 0), berlin.hub};
        }
        case kCabRing: {
            const float from = fw::kOuterRingRadius - 30.f;
            const fp::Vec3 right = glm::normalize(glm::cross(avenue, fp::Vec3(0, 1, 0)));
            const fp::Vec3 seat = berlin.hub + avenue * from - right * 1.75f;
            return {fp::Vec3(seat.x, berlin.elevation + 2.6f, seat.z),
                    fp::Vec3(seat.x, berlin.elevation + 1.5f, seat.z) + avenue * 60.f};
        }
        case kAbove:
            return {berlin.hub + berlin.along * 60.f + fp::Vec3(0, 120.f, 0),
                    berlin.hub + avenue * 160.f};
    }
    return {};
}

void CityFrames(benchmark::State& state) {
    const auto view = static_cast<View>(state.range(0));
    state.SetLabel(kNames[view]);
    fw::bench::ResetPeakMemory();
    auto profile = fp::ProfileDatabase::OpenInMemory();
    fp::ProfileDatabase::SetCurrent(profile.get());
    {
        fp::Engine engine(fp::EngineOptions{.headless = true});
        fw::InstallGame(engine);
        fp::desktop::InstallAudio(engine, false);
        fw::Prefs::SetFirstRun(false);
        // No opening flight: the camera is this benchmark's to hold.
        engine.app().isEditor = true;
        auto host = fw::bench::OffscreenHost(state);
        if (host && engine.scenes().LoadSceneNow(fw::kMainScene)) {
            engine.scene().Require("UI").SetActive(false);
            // The pieces in sight streamed in and the shaders compiled first.
            for (int i = 0; i < kWarmFrames / 2; ++i) fw::bench::DrawFrame(*host, engine);
            fp::Camera* camera = fp::Camera::main();
            if (!camera) {
                state.SkipWithError("no main camera");
            } else {
                if (auto* follow = camera->gameObject().GetComponent<fw::VehicleCameraController>())
                    follow->SetEnabled(false);
                const Eye eye = EyeOf(view);
                camera->gameObject().transform().SetPositionAndRotation(
                    eye.position, fp::LookRotation(glm::normalize(eye.target - eye.position)));
            }
            for (int i = 0; i < kWarmFrames / 2; ++i) fw::bench::DrawFrame(*host, engine);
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
            state.counters["triangles"] = host->LastDrawStats().triangles;
            state.counters["quality_level"] = fp::QualitySettings::Current().level;
            state.counters["peak_mb"] = fw::bench::PeakMemoryMb();
            if (const char* dir = std::getenv("FW_SHOT_DIR"))
                host->SaveScreenshot(std::string(dir) + "/city_frames_" + kNames[view] + ".png");
        }
        engine.Quit();
    }
    fp::ProfileDatabase::SetCurrent(nullptr);
}

BENCHMARK(CityFrames)
    ->ArgName("view")
    ->DenseRange(kCabPlaza, kAbove)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
