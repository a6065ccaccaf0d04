// The vehicle templates: the cost of building each truck and trailer template from nothing and of
// copying it into a scene, and each truck's handling with a loaded trailer (0-60 km/h, top speed,
// 60-0 km/h), printed once as a table.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "catalogue/vehicle_catalogue.h"
#include "content/templates/vehicle_templates.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/test_trucks.h"

namespace fw::platform::test {
namespace {

void Quiet() {
    SetMinLogLevel(LogLevel::Error);
}

// A template built afresh: the library forgets what it built (and the shared palette), and the
// old root is freed.
GameObject& BuildFresh(const std::string& path) {
    Resources::ClearCaches();
    GameObject* root = Resources::Load(path);
    return *root;
}

// Builds a template from cold, again and again: `names` are the catalogue, `prefix` its folder.
template <typename Names>
void BuildFromCold(benchmark::State& state, const char* prefix, const Names& names) {
    Quiet();
    const std::string path = prefix + std::string(names[static_cast<std::size_t>(state.range(0))]);
    Engine engine;
    RegisterVehicleTemplates();
    for (auto _ : state) {
        GameObject& root = BuildFresh(path);
        benchmark::DoNotOptimize(&root);
        state.PauseTiming();
        engine.templates().Destroy(root);
        engine.templates().FreeDestroyed();
        state.ResumeTiming();
    }
    state.SetLabel(path);
}

void BM_BuildTruck(benchmark::State& state) {
    BuildFromCold(state, "Truck/", kTruckNames);
}
BENCHMARK(BM_BuildTruck)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_BuildTrailer(benchmark::State& state) {
    BuildFromCold(state, "Trailer/", kTrailerNames);
}
BENCHMARK(BM_BuildTrailer)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_InstantiateTruck(benchmark::State& state) {
    Quiet();
    const std::string path =
        "Truck/" + std::string(kTruckNames[static_cast<std::size_t>(state.range(0))]);
    Engine engine;
    InstallPhysics(engine);
    RegisterVehicleTemplates();
    const GameObject& source = *Resources::Load(path);
    for (auto _ : state) {
        GameObject& copy = engine.scene().Instantiate(source);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        engine.scene().Destroy(copy);
        engine.scene().FreeDestroyed();
        state.ResumeTiming();
    }
    state.SetLabel(path);
    state.counters["objects"] = static_cast<double>(engine.templates().ObjectCount());
}
BENCHMARK(BM_InstantiateTruck)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// The truck and a loaded trailer from the templates, coupled and settled on a flat road.
Rig TemplateRig(Engine& engine, std::string_view truck, std::string_view trailer,
                float ground = 4000.f) {
    InstallPhysics(engine);
    RegisterVehicleTemplates();
    MakeGround(engine.scene(), ground);
    Rig rig;
    GameObject& t = engine.scene().Instantiate(*Resources::Load("Truck/" + std::string(truck)),
                                               Vec3(0), kIdentity);
    rig.truck = t.GetComponent<VehicleController>();
    rig.truckBody = rig.truck->rigidbody();
    const TruckType& truckType = *FindTruck(truck);
    GameObject& tr = engine.scene().Instantiate(
        *Resources::Load("Trailer/" + std::string(trailer)),
        {0, kTrailerOriginHeight, FifthWheelZ(truckType) - kKingpinZ}, kIdentity);
    rig.trailer = tr.GetComponent<TrailerController>();
    rig.trailer->Connect(*rig.truck);
    rig.trailerBody = tr.GetComponent<Rigidbody>();
    rig.kingpin = tr.GetComponent<ConfigurableJoint>();
    rig.truck->KillOrStartEngine();  // delivered parked
    for (int i = 0; i < 90; ++i) engine.Step(kStep);
    return rig;
}

// One fixed step of a coupled truck and loaded trailer cruising on a flat road.
void BM_CoupledRigStep(benchmark::State& state) {
    Quiet();
    Engine engine;
    Rig rig = TemplateRig(engine, kTruckNames[static_cast<std::size_t>(state.range(0))],
                          "Container", 20000.f);
    rig.truck->throttleInput = 1;
    for (int i = 0; i < 20 * 60; ++i) engine.Step(kStep);
    for (auto _ : state) engine.Step(kStep);
    state.counters["kmh"] = ForwardKmh(rig);
    state.counters["kingpin_gap_m"] = KingpinGap(rig);
}
BENCHMARK(BM_CoupledRigStep)->Arg(0)->Arg(6)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_TruckHandling(benchmark::State& state) {
    Quiet();
    const std::string_view truck = kTruckNames[static_cast<std::size_t>(state.range(0))];
    const std::string_view trailer = kTrailerNames[static_cast<std::size_t>(state.range(1))];
    Handling h;
    for (auto _ : state) {
        h = Handling{};
        {
            Engine engine;
            Rig rig = TemplateRig(engine, truck, trailer);
            RunAcceleration(engine, rig, h);
        }
        {
            Engine engine;
            Rig rig = TemplateRig(engine, truck, trailer);
            RunBraking(engine, rig, h);
        }
    }
    state.counters["zero_to_60_s"] = h.zeroTo60;
    state.counters["top_speed_kmh"] = h.topSpeed;
    state.counters["brake_60_0_m"] = h.brake60To0;
    fmt::print("\n{:<9} + {:<11}: 0-60 km/h {:5.1f} s, top {:5.1f} km/h, 60-0 km/h {:5.1f} m\n",
               truck, trailer, h.zeroTo60, h.topSpeed, h.brake60To0);
}

// Every truck with the container trailer (12.5 t), and the first truck with the heaviest one.
BENCHMARK(BM_TruckHandling)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {1}})
    ->Args({0, 11})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace fw::platform::test
