// Cost of the UI per frame on a dashboard-sized canvas: building the draw list the renderer reads,
// one hit test, and a whole headless frame with two fingers held (throttle and steering) and the
// UI system dispatching them.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace {

using namespace fw::platform;  // NOLINT: a benchmark file, not a header

// A canvas like the driving screen: panels of buttons with labels, gauges and two pedals.
struct Dashboard {
    // The scene built here holds 8 panels of 12 buttons, so 96 buttons each with its own text,
    // plus the two pedals; the pedals are made last, which is when the two pointers get their
    // values.
    explicit Dashboard(Engine& engine) {
        InstallUiSystem(engine);
        GameObject& ui = NewObject("UI");
        ui.AddComponent<Canvas>();
        World& w = engine.scene();
        for (int panel = 0; panel < 8; ++panel) {
            RectTransform& p = CreateUiObject(w, "Panel" + std::to_string(panel), &ui.transform());
            // Each panel takes an eighth of the width in the top fifth: panel 3 spans 0.375 to
            // 0.5, and panel 7 ends exactly at 1.
            p.SetAnchors({0.125f * static_cast<float>(panel), 0.8f},
                         {0.125f * static_cast<float>(panel + 1), 1});
            p.sizeDelta = {0, 0};
            p.gameObject().AddComponent<Image>();
            for (int i = 0; i < 12; ++i) {
                RectTransform& b = CreateUiObject(w, "Button" + std::to_string(i), &p.transform());
                // Offsets run from -80 to 85 in steps of 15, so buttons 14 high keep a gap of 1
                // and never overlap.
                b.anchoredPosition = {0, -80.f + 15.f * static_cast<float>(i)};
                b.sizeDelta = {200, 14};
                b.gameObject().AddComponent<Image>();
                b.gameObject().AddComponent<Button>();
                RectTransform& t = CreateUiObject(w, "Text", &b.transform());
                t.Stretch();
                t.gameObject().AddComponent<Text>().text = "Label <color=#ff0000>12</color>";
            }
        }
        gas = &Pedal(w, ui, "Gas", {1, 0});
        left = &Pedal(w, ui, "Left", {0, 0});
    }
    // The one anchor serves as both anchor corners and as the pivot, which puts the pedal's own
    // corner on the canvas corner: {1, 0} for the gas, {0, 0} for the left one.
    static HoldButton& Pedal(World& w, GameObject& ui, const char* name, Vec2 anchor) {
        RectTransform& r = CreateUiObject(w, name, &ui.transform());
        r.SetAnchors(anchor, anchor);
        r.pivot = anchor;
        r.sizeDelta = {250, 300};
        r.gameObject().AddComponent<Image>();
        return r.gameObject().AddComponent<HoldButton>();
    }
    // Not owned: both point at components in the engine's scene, so the Engine has to be declared
    // before the Dashboard and outlive it.
    HoldButton* gas = nullptr;
    HoldButton* left = nullptr;
};

void BM_UiDrawList(benchmark::State& state) {
    Engine engine;
    Dashboard d(engine);
    for (auto _ : state) benchmark::DoNotOptimize(CollectUiDrawList(engine.scene()));
    // Collected once more after the loop, so counting adds nothing to the measured time.
    state.counters["graphics"] = static_cast<double>(CollectUiDrawList(engine.scene()).size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
    Engine engine;
    Dashboard d(engine);
    // Worked out before the loop, so only the raycast is timed.
    const Vec2 p = ScreenCenterOf(d.gas->gameObject());
    for (auto _ : state) benchmark::DoNotOptimize(RaycastUi(engine.scene(), p));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTwoFingersHeld(benchmark::State& state) {
    Engine engine;
    Dashboard d(engine);
    Input& in = engine.input();
    in.TouchDown(1, ScreenCenterOf(d.gas->gameObject()));
    in.TouchDown(2, ScreenCenterOf(d.left->gameObject()));
    // This untimed step takes in both presses, leaving the loop to measure held fingers only.
    engine.Step(1.f / 60);
    float wobble = 0;
    for (auto _ : state) {
        // Runs 1 to 6, then 0, and round again, so the finger's position changes in every frame
        // yet stays near the pedal's centre.
        wobble = wobble > 5 ? 0 : wobble + 1;
        in.TouchMove(2, ScreenCenterOf(d.left->gameObject()) + Vec2(wobble, 0));
        engine.Step(1.f / 60);
    }
    // Had a pedal been released, the timings would describe a different frame, so the run is
    // reported as an error.
    if (!d.gas->pressing() || !d.left->pressing()) state.SkipWithError("the pedals let go");
}
BENCHMARK(BM_FrameWithTwoFingersHeld)->Unit(benchmark::kMicrosecond);

void BM_FrameWithATap(benchmark::State& state) {
    Engine engine;
    Dashboard d(engine);
    Input& in = engine.input();
    const Vec2 p = ScreenCenterOf(d.gas->gameObject());
    int finger = 0;
    for (auto _ : state) {
        // Every tap gets a fresh finger id, starting at 1, and its press and release both arrive
        // before the same step.
        in.TouchDown(++finger, p);
        in.TouchUp(finger);
        engine.Step(1.f / 60);
    }
}
BENCHMARK(BM_FrameWithATap)->Unit(benchmark::kMicrosecond);

}  // namespace
