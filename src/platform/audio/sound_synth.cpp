#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stop_token>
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
    /// Pending clips not yet taken by the worker, the next to make first.
    std::deque<std::string> queue;
    /// Signalled when the queue grows or a clip is filled.
    std::condition_variable_any changed;
    bool inBackground = false;
};
Made& MadeSounds() {
    static Made made;
    return made;
}

std::shared_ptr<AudioClip> NewClip(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::make_shared<AudioClip>(std::string(path.substr(slash + 1)), kSynthSampleRate);
}

void MakeQueuedSounds(std::stop_token stop) {
    Made& m = MadeSounds();
    std::unique_lock lock(m.mutex);
    while (m.changed.wait(lock, stop, [&] { return !m.queue.empty(); })) {
        const std::string path = std::move(m.queue.front());
        m.queue.pop_front();
        SoundRecipe make = m.recipes.at(path);
        std::shared_ptr<AudioClip> clip = m.clips.at(path);
        lock.unlock();
        clip->Fill(make());
        lock.lock();
        m.changed.notify_all();
    }
}

// The worker is made after the state it reads, so it is stopped and joined before that state goes
// at exit (statics go in reverse order).
void StartWorker() {
    MadeSounds();
    synth::Sine();
    static std::jthread worker(MakeQueuedSounds);
}

// Hands the clip of `path` to the worker, `first` putting it ahead of those already waiting.
// Called with the lock held, for a registered path with no clip yet.
std::shared_ptr<AudioClip> Queue(Made& m, std::string_view path, bool first) {
    auto clip = NewClip(path);
    m.clips.emplace(std::string(path), clip);
    if (first)
        m.queue.emplace_front(path);
    else
        m.queue.emplace_back(path);
    m.changed.notify_all();
    return clip;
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
    std::unique_lock lock(m.mutex);
    if (auto it = m.clips.find(path); it != m.clips.end()) {
        // Asked for while waiting its turn: it goes to the front.
        if (auto q = std::find(m.queue.begin(), m.queue.end(), path); q != m.queue.end()) {
            std::rotate(m.queue.begin(), q, q + 1);
        }
        return it->second;
    }
    auto recipe = m.recipes.find(path);
    if (recipe == m.recipes.end()) return nullptr;
    if (m.inBackground) {
        auto clip = Queue(m, path, true);
        lock.unlock();
        StartWorker();
        return clip;
    }
    auto clip = NewClip(path);
    clip->Fill(recipe->second());
    m.clips.emplace(std::string(path), clip);
    return clip;
}

void PreloadSounds() {
    Made& m = MadeSounds();
    std::vector<std::string> paths;
    {
        std::lock_guard lock(m.mutex);
        paths = m.paths;
    }
    for (const std::string& path : paths) {
        std::shared_ptr<AudioClip> clip = SynthesizeSound(path);
        std::unique_lock lock(m.mutex);
        // Still waiting for the worker: made here instead, so this returns as soon as it can.
        if (auto q = std::find(m.queue.begin(), m.queue.end(), path); q != m.queue.end()) {
            m.queue.erase(q);
            SoundRecipe make = m.recipes.at(path);
            lock.unlock();
            clip->Fill(make());
            lock.lock();
            m.changed.notify_all();
        }
        m.changed.wait(lock, [&] { return clip->ready(); });
    }
}

SoundRecipe SoundRecipeAt(std::string_view path) {
    Made& m = MadeSounds();
    std::lock_guard lock(m.mutex);
    auto it = m.recipes.find(path);
    return it == m.recipes.end() ? SoundRecipe() : it->second;
}

void MakeSoundsInBackground(bool background) {
    Made& m = MadeSounds();
    std::lock_guard lock(m.mutex);
    m.inBackground = background;
}

void PreloadSoundsInBackground() {
    Made& m = MadeSounds();
    {
        std::lock_guard lock(m.mutex);
        m.inBackground = true;
        for (const std::string& path : m.paths)
            if (!m.clips.contains(path)) Queue(m, path, false);
    }
    StartWorker();
}

}  // namespace fw::platform
