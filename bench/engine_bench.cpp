// What the engine core costs: one frame with a big scene, path and type lookups, a timed task's
// whole life, and copying a template.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"

namespace fw::platform {
namespace {

constexpr float kFrame = 1.f / 60;

class Spinner : public ComponentOf<Spinner> {
  public:
    float angle = 0;
    void Update() override { angle += 90.f * Time::deltaTime(); }
};

// Has no per-frame callbacks: the engine should stop visiting it after its first frame.
class Plain : public ComponentOf<Plain> {};

class Needle : public ComponentOf<Needle> {};

// 100 roots "Area<i>", each with 9 "Block<j>", each with 10 "Item<k>": 10 000 objects whose names
// repeat across areas, as the rows of a list or the parts of many cars do.
std::vector<GameObject*> BuildScene(int updaters) {
    std::vector<GameObject*> all;
    all.reserve(10000);
    for (int i = 0; i < 100; ++i) {
        GameObject& area = NewObject("Area" + std::to_string(i));
        all.push_back(&area);
        for (int j = 0; j < 9; ++j) {
            GameObject& block = NewObject("Block" + std::to_string(j), &area.transform());
            all.push_back(&block);
            for (int k = 0; k < 10; ++k)
                all.push_back(&NewObject("Item" + std::to_string(k), &block.transform()));
        }
    }
    for (std::size_t n = 0; n < all.size(); n += 5) all[n]->AddComponent<Plain>();
    const std::size_t stride = updaters > 0 ? all.size() / static_cast<std::size_t>(updaters) : 0;
    for (int u = 0; u < updaters; ++u)
        all[static_cast<std::size_t>(u) * stride]->AddComponent<Spinner>();
    return all;
}

void EngineStep(benchmark::State& state) {
    Engine engine;
    BuildScene(static_cast<int>(state.range(0)));
    engine.Step(kFrame);  // first frame: Start, and components without Update leave the list
    for (auto _ : state) engine.Step(kFrame);  // the time per iteration is the time per frame
}
BENCHMARK(EngineStep)->ArgName("updaters")->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void FindDeepPath(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> all = BuildScene(0);
    // A unique chain eight deep under one of the areas, as "UI/DashBoard/Fuel/Radial" is.
    Transform* at = &all[5000]->transform();
    for (const char* name :
         {"UI", "DashBoard", "Gauges", "Fuel", "Dial", "Radial", "Needle", "Tip"})
        at = &NewObject(name, at).transform();
    for (auto _ : state)
        benchmark::DoNotOptimize(Find("UI/DashBoard/Gauges/Fuel/Dial/Radial/Needle/Tip"));
}
BENCHMARK(FindDeepPath);

// The worst kind of path: its last name is shared by 900 objects and 100 of them match, so the
// first in hierarchy order has to be chosen among them.
void FindSharedLastName(benchmark::State& state) {
    Engine engine;
    BuildScene(0);
    for (auto _ : state) benchmark::DoNotOptimize(Find("Block3/Item5"));
}
BENCHMARK(FindSharedLastName)->Unit(benchmark::kMicrosecond);

// "The vehicle controller in the scene": a type lookup whose only match comes last.
void FindComponentLast(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> all = BuildScene(0);
    all.back()->AddComponent<Needle>();
    for (auto _ : state) benchmark::DoNotOptimize(FindComponent<Needle>());
}
BENCHMARK(FindComponentLast)->Unit(benchmark::kMicrosecond);

class Owner : public ComponentOf<Owner> {
  public:
    int ticks = 0;
    Task OneFrame() {
        ++ticks;
        co_await NextFrame{};
        ++ticks;
    }
    Task Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

// Start (runs to the first wait), resume on the next frame (runs to the end), free.
void TaskCycle(benchmark::State& state) {
    Engine engine;
    Owner& owner = NewObject("Owner").AddComponent<Owner>();
    TaskScheduler& tasks = engine.tasks();
    std::uint64_t frame = 0;
    for (auto _ : state) {
        owner.StartTask(owner.OneFrame());
        ++frame;
        tasks.ResumeDue(static_cast<double>(frame) * kFrame, static_cast<double>(frame) * kFrame,
                        frame);
    }
    benchmark::DoNotOptimize(owner.ticks);
}
BENCHMARK(TaskCycle);

// One frame's pass over running tasks: the cost per task waiting on the next frame.
void TaskResumeMany(benchmark::State& state) {
    Engine engine;
    Owner& owner = NewObject("Owner").AddComponent<Owner>();
    for (int i = 0; i < state.range(0); ++i) owner.StartTask(owner.Forever());
    TaskScheduler& tasks = engine.tasks();
    std::uint64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        tasks.ResumeDue(static_cast<double>(frame) * kFrame, static_cast<double>(frame) * kFrame,
                        frame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TaskResumeMany)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Lamp : public ComponentOf<Lamp> {
  public:
    Ref<GameObject> bulb;
    float intensity = 1;
    void RemapReferences(const CloneMap& map) override { bulb = map.Remap(bulb); }
};

// A truck-sized template: a root, 7 parts, 6 pieces under each (50 objects), a component with a
// reference into the tree on every part and a plain component on every piece.
void InstantiateTemplate(benchmark::State& state) {
    Engine engine;
    Resources::RegisterTemplate("Bench/Truck", [](GameObject& root) {
        World& w = root.world();
        for (int p = 0; p < 7; ++p) {
            GameObject& part = w.Create("Part" + std::to_string(p), &root.transform());
            GameObject* first = nullptr;
            for (int q = 0; q < 6; ++q) {
                GameObject& piece = w.Create("Piece" + std::to_string(q), &part.transform());
                piece.AddComponent<Plain>();
                if (!first) first = &piece;
            }
            part.AddComponent<Lamp>().bulb = first;
        }
    });
    const GameObject* prefab = Resources::Load("Bench/Truck");
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.push_back(&Instantiate(*prefab));
        if (made.size() == 64) {
            state.PauseTiming();
            for (GameObject* o : made) Destroy(o);
            made.clear();
            engine.Step(kFrame);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fw::platform
