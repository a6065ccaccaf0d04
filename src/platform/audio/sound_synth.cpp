#include "platform/audio/sound_synth.h"

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/sine_table.h"
#include "platform/core/resources.h"

namespace fw::platform {
namespace {

struct Made {
    std::mutex mutex;
    std::map<std::string, SoundRecipe, std::less<>> recipes;
    /// In the order they were registered, for preloading.
    std::vector<std::string> paths;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};
Made& MadeSounds() {
    static Made made;
    return made;
}

}  // namespace

void RegisterSynthesizedSound(std::string path, SoundRecipe make) {
    Made& m = MadeSounds();
    {
        std::lock_guard lock(m.mutex);
        auto [it, added] = m.recipes.insert_or_assign(path, std::move(make));
        if (added) m.paths.push_back(path);
    }
    Resources::RegisterAsset<AudioClip>(path, [path] { return SynthesizeSound(path); });
}

std::shared_ptr<AudioClip> SynthesizeSound(std::string_view path) {
    Made& m = MadeSounds();
    std::lock_guard lock(m.mutex);
    if (auto it = m.clips.find(path); it != m.clips.end()) return it->second;
    auto recipe = m.recipes.find(path);
    if (recipe == m.recipes.end()) return nullptr;
    const auto slash = path.rfind('/');
    auto clip = std::make_shared<AudioClip>(std::string(path.substr(slash + 1)), recipe->second(),
                                            kSynthSampleRate);
    m.clips.emplace(std::string(path), clip);
    return clip;
}

void PreloadSounds() {
    std::vector<std::string> paths;
    {
        Made& m = MadeSounds();
        std::lock_guard lock(m.mutex);
        paths = m.paths;
    }
    for (const std::string& path : paths) SynthesizeSound(path);
}

void PreloadSoundsInBackground() {
    // Made before the worker, so they outlive it at exit (statics go in reverse order).
    MadeSounds();
    synth::Sine();
    static std::jthread worker;
    if (!worker.joinable()) worker = std::jthread(PreloadSounds);
}

}  // namespace fw::platform
