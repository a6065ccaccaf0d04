// What sound and animation cost per frame: handing every sound source of the scene to the backend
// (the truck's dozen sources plus traffic engines) and advancing every animated wheel and blade.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalogue/sounds.h"
#include "content/game_sounds.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace fw::platform {
namespace {

void BM_AudioSyncPerFrame(benchmark::State& state) {
    Engine engine;
    AudioSystem& audio = InstallAudioModel(engine);
    NewObject("Main Camera").AddComponent<AudioListener>();
    RegisterGameSounds();
    const auto clip = SynthesizeSound(sounds::kEngine);
    const int sources = static_cast<int>(state.range(0));
    for (int i = 0; i < sources; ++i) {
        AudioSource& s = NewObject("Source" + std::to_string(i)).AddComponent<AudioSource>();
        s.SetClip(clip);
        s.SetLoop(true);
        s.SetSpatialBlend(1);
        s.transform().SetPosition({float(i), 0, float(i % 7)});
        // Half of them play, as on the road: the truck's idle sounds and the cars nearby.
        if (i % 2 == 0) s.Play();
    }
    for (auto _ : state) {
        engine.time().realtimeSinceStartup += 1.0 / 60;
        audio.Sync(engine);
    }
    state.counters["sources"] = sources;
}
BENCHMARK(BM_AudioSyncPerFrame)->Arg(16)->Arg(64)->Arg(256);

/// Takes the blades' sweep events, as the wiper component does.
class SweepReceiver : public ComponentOf<SweepReceiver> {
  public:
    bool OnMessage(std::string_view method, std::string_view) override {
        return method == "Half" && ++heard > 0;
    }
    int heard = 0;
};

void BM_AnimationPerFrame(benchmark::State& state) {
    Engine engine;
    InstallAnimation(engine);
    auto spin = std::make_shared<AnimationClip>("spin", WrapMode::Loop);
    spin->AddCurve("", AnimatedProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {1, {360, 0, 0}}});
    spin->AddEvent(0.5f, "Half");
    auto controller = std::make_shared<AnimatorController>(AnimatorController{"spin", spin});
    const int wheels = static_cast<int>(state.range(0));
    for (int i = 0; i < wheels; ++i) {
        GameObject& wheel = NewObject("Wheel" + std::to_string(i));
        wheel.AddComponent<SweepReceiver>();
        wheel.AddComponent<Animator>().SetController(controller);
    }
    AnimationSystem& system = *engine.GetSystem<AnimationSystem>();
    for (auto _ : state) system.Advance(engine, 1.f / 60, 1.f / 60);
    state.counters["animators"] = wheels;
}
BENCHMARK(BM_AnimationPerFrame)->Arg(16)->Arg(64)->Arg(256);

}  // namespace
}  // namespace fw::platform
