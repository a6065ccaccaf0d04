/*
 * Models sound playback from the engine's real-time clock and copies the result to a backend.
 * Play, Pause, SetTime and the other setters only change fields of a source; its place in the clip
 * is worked out on demand from position_, taken at real time since_, plus the time since then at
 * the current rate. Anything that changes the rate or wrapping must therefore call Fold first.
 * Sources and listeners enter a process-wide registry, and AudioSystem::Sync walks it for its own
 * scene: removals first, then the listener, then the voices, then EndFrame. A changed startSerial_
 * marks a restart or seek for the backend.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace fw::platform {
namespace {

// Sources and listeners of every live scene, in the order they woke. A process-wide list keeps the
// model working whether or not (and whenever) an AudioSystem is installed; each system only looks
// at its own scene's entries.
struct Registry {
    // Plain pointers that own nothing, so a source must take itself out through Unregister before
    // its memory goes.
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    // Holds the id rather than the source, which no longer exists when the next Sync passes the
    // removal on.
    struct Removal {
        const World* world;
        std::uint64_t id;
    };
    std::vector<Removal> removed;  // sources a backend has heard of and that are gone
};
Registry& Reg() {
    static Registry registry;
    return registry;
}

// Counting starts at 1, so the default id 0 of a VoiceState belongs to no source.
std::uint64_t g_nextVoiceId = 1;
// The master volume while no audio system is installed: the running engine's (else the process's).
float& VolumeWithoutAudio() {
    struct Volume {
        float value = 1;
    };
    static Volume withoutEngine;
    Engine* engine = Engine::CurrentOrNull();
    return (engine ? engine->State<Volume>() : withoutEngine).value;
}

// Keeps the order of the remaining entries and does nothing when the value is absent, so repeated
// removal is harmless.
template <typename T>
void EraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

// --- AudioClip ---

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
    assert(sampleRate_ > 0 && "an audio clip needs a sample rate");
    length_ = static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
    // The release store pairs with the acquire load in ready(): a thread that sees true also sees
    // the finished samples_ and length_. It has to stay the last write.
    ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int sampleRate)
    : name_(std::move(name)), sampleRate_(sampleRate) {
    assert(sampleRate_ > 0 && "an audio clip needs a sample rate");
}

// Returns a shared empty vector while pending, so a reader never touches samples_ while another
// thread is filling it.
const std::vector<float>& AudioClip::samples() const {
    static const std::vector<float> kNone;
    return ready() ? samples_ : kNone;
}

void AudioClip::Fill(std::vector<float> samples) {
    assert(!ready() && "an audio clip is filled once");
    samples_ = std::move(samples);
    length_ = static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
    ready_.store(true, std::memory_order_release);
}

// --- AudioSource ---

AudioSource::AudioSource() : voiceId_(g_nextVoiceId++) {}

// Registration, playback, the menu mute and the backend flags keep their defaults, so the copy
// enters the registry through its own Awake. It takes a new voice id because the backend tells
// voices apart by id.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      playOnAwake(other.playOnAwake),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      clip_(other.clip_),
      loop_(other.loop_),
      mute_(other.mute_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      spatialBlend_(other.spatialBlend_),
      voiceId_(g_nextVoiceId++) {}

AudioSource::~AudioSource() {
    Unregister();
}

double AudioSource::Now() const {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->time().realtimeSinceStartup : 0.0;
}

// With position_ 2, pitch 1.5 and 4 seconds elapsed, the new position is 8; looping a 5 second
// clip, it wraps to 3. The length check keeps fmod from dividing by zero, which would give NaN.
void AudioSource::Fold() {
    if (!playing_ || paused_) return;
    const double now = Now();
    position_ += (now - since_) * Rate();
    since_ = now;
    if (loop_ && clip_ && clip_->length() > 0)
        position_ = std::fmod(position_, double(clip_->length()));
}

// At rate 0 Fold moves since_ forward and leaves position_ alone, so time spent waiting for a
// pending clip is not counted as played.
double AudioSource::Rate() const {
    return clip_ && clip_->ready() ? pitch_ : 0.0;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

// An unknown path leaves the present clip and its playback untouched. The warned_ flag is shared
// with Play, so a source logs one warning in total, whichever of the two fails first.
bool AudioSource::SetClip(std::string_view path) {
    auto clip = Resources::LoadAsset<AudioClip>(path);
    if (!clip) {
        if (!warned_)
            LogWarning("sound source '{}': there is no sound \"{}\"", gameObject().name(), path);
        warned_ = true;
        return false;
    }
    SetClip(std::shared_ptr<const AudioClip>(std::move(clip)));
    return true;
}

// Calling this on a source that already plays restarts it. A pending clip is accepted, since its
// samples may still come; a ready clip without samples counts as no clip.
void AudioSource::Play() {
    const char* why = nullptr;
    if (!isActiveAndEnabled())
        why = "its object is hidden or the source is disabled";
    else if (!clip_ || (clip_->ready() && clip_->samples().empty()))
        why = "it has no clip";
    if (why) {
        if (!warned_) LogWarning("sound source '{}' cannot play: {}", gameObject().Path(), why);
        warned_ = true;
        return;
    }
    playing_ = true;
    paused_ = false;
    position_ = 0;
    since_ = Now();
    ++startSerial_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

// Fold has to run before paused_ is set, because it returns early for a paused source and the time
// played would be lost.
void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    Fold();
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // Restarts the count from now, so the time spent paused is not added to the position.
    since_ = Now();
}

// A 2 second clip at pitch 2 ends after 1 real second. A looping source, or one whose clip is
// pending, has no end to reach. playing_ itself stays true past the end until Sync calls Stop.
bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip_) return false;
    if (loop_ || !clip_->ready()) return true;
    const double played = position_ + (Now() - since_) * pitch_;
    return played < clip_->length();
}

// Computes the position without folding, so reading it changes nothing. A source that does not
// loop reads 0 once it reaches the end.
float AudioSource::time() const {
    if (!clip_) return 0;
    double t = position_;
    if (playing_ && !paused_) t += (Now() - since_) * Rate();
    const double length = clip_->length();
    if (loop_) return length > 0 ? static_cast<float>(std::fmod(t, length)) : 0.f;
    return t < length ? static_cast<float>(t) : 0.f;
}

// With no clip or a pending one the length is 0, so any seek lands at the start. The new serial
// makes a playing or paused voice count as restarted from this position.
void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.f;
    position_ = Clamp(seconds, 0.f, length);
    since_ = Now();
    if (playing_) ++startSerial_;
}

// Folding wraps the position under the old flag. After 12 seconds of a looping 5 second clip it
// becomes 2, so switching the loop off plays the remaining 3 seconds; unfolded, 12 would already
// lie past the end.
void AudioSource::SetLoop(bool loop) {
    Fold();
    loop_ = loop;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
}

// Folding charges the elapsed time at the old pitch: 2 seconds at pitch 1 and then 1 second at
// pitch 2 give position 4, where a late change of rate would give 6.
void AudioSource::SetPitch(float pitch) {
    Fold();
    pitch_ = Clamp(pitch, 0.f, 3.f);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Clamp01(blend);
}

void AudioSource::Awake() {
    if (registered_) return;
    registered_ = true;
    Reg().sources.push_back(this);
}

void AudioSource::OnEnable() {
    // Testing clip_ here spares a source without a clip the warning that Play would log.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Unregister();
}

// Reached from both OnDestroy and the destructor; registered_ makes the second call do nothing.
// Only a source the backend has heard of leaves a removal behind.
void AudioSource::Unregister() {
    if (!registered_) return;
    registered_ = false;
    Registry& reg = Reg();
    EraseValue(reg.sources, this);
    if (reported_) reg.removed.push_back({&gameObject().world(), voiceId_});
    reported_ = false;
}

// --- AudioListener ---

float AudioListener::volume() {
    if (const AudioSystem* audio = Audio()) return audio->masterVolume();
    return VolumeWithoutAudio();
}

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* audio = Audio())
        audio->SetMasterVolume(volume);
    else
        VolumeWithoutAudio() = Clamp01(volume);
}

AudioListener::~AudioListener() {
    EraseValue(Reg().listeners, this);
}

// Listeners join when enabled, not when woken, so one that is switched off and on again goes to
// the back. Sync uses the first active one of its scene.
void AudioListener::OnEnable() {
    Reg().listeners.push_back(this);
}
void AudioListener::OnDisable() {
    EraseValue(Reg().listeners, this);
}

// --- enumeration and the menu mute layer ---

std::vector<AudioSource*> AllAudioSources(const World& world, bool includeHidden) {
    if (!includeHidden) return world.FindAllComponents<AudioSource>();
    std::vector<AudioSource*> out;
    world.VisitAll([&](GameObject& o) {
        for (AudioSource* s : o.GetComponents<AudioSource>()) out.push_back(s);
        return true;
    });
    return out;
}

std::vector<AudioSource*> AllAudioSources(bool includeHidden) {
    return AllAudioSources(Engine::Current().scene(), includeHidden);
}

// Sets a flag only; the backend hears of it as gain 0 at the next Sync, and the sources keep
// advancing meanwhile.
void MuteAllSources(World& world) {
    for (AudioSource* s : AllAudioSources(world, true)) s->menuMuted_ = true;
}
void UnmuteAllSources(World& world) {
    for (AudioSource* s : AllAudioSources(world, true)) s->menuMuted_ = false;
}
void MuteAllSources() {
    MuteAllSources(Engine::Current().scene());
}
void UnmuteAllSources() {
    UnmuteAllSources(Engine::Current().scene());
}

// --- NullAudioBackend ---

void NullAudioBackend::UpdateVoice(const VoiceState& voice) {
    auto it = voices_.find(voice.id);
    // Compared with the stored state before that is overwritten below. A voice resumed from pause
    // keeps its serial and is not counted as a new start.
    const bool started = voice.playing && (it == voices_.end() || !it->second.playing ||
                                           it->second.startSerial != voice.startSerial);
    if (started) starts_.push_back({voice.id, voice.clip ? voice.clip->name() : std::string()});
    voices_[voice.id] = voice;
}

const VoiceState* NullAudioBackend::VoiceOf(const AudioSource& source) const {
    auto it = voices_.find(source.voiceId());
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<const VoiceState*> NullAudioBackend::Audible() const {
    std::vector<const VoiceState*> out;
    for (const auto& [id, v] : voices_)
        if (v.playing && !v.paused && v.gain > 0) out.push_back(&v);
    // The map has no fixed order; sorting by id gives the order in which the sources were created.
    std::sort(out.begin(), out.end(),
              [](const VoiceState* a, const VoiceState* b) { return a->id < b->id; });
    return out;
}

int NullAudioBackend::StartsOf(const AudioSource& source) const {
    return static_cast<int>(std::count_if(
        starts_.begin(), starts_.end(), [&](const Start& s) { return s.id == source.voiceId(); }));
}

// --- AudioSystem ---

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // Sources of this scene that outlive the system must not carry its bookkeeping to the next.
    Registry& reg = Reg();
    // world_ is null until the first Sync; before that this system has reported nothing.
    if (world_) {
        std::erase_if(reg.removed, [&](const Registry::Removal& r) { return r.world == world_; });
        for (AudioSource* s : reg.sources)
            if (&s->gameObject().world() == world_) s->reported_ = s->reportedPlaying_ = false;
    }
}

NullAudioBackend* AudioSystem::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

// The new backend knows none of the old ids, so pending removals for this scene are dropped.
// Clearing the flags means a source that is already stopped is not sent until it plays again.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    Registry& reg = Reg();
    if (world_)
        std::erase_if(reg.removed, [&](const Registry::Removal& r) { return r.world == world_; });
    for (AudioSource* s : reg.sources)
        if (!world_ || &s->gameObject().world() == world_)
            s->reported_ = s->reportedPlaying_ = false;
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = Clamp01(volume);
}

void AudioSystem::Sync(Engine& engine) {
    const World& scene = engine.scene();
    world_ = &scene;
    Registry& reg = Reg();

    std::erase_if(reg.removed, [&](const Registry::Removal& r) {
        if (r.world != &scene) return false;
        backend_->RemoveVoice(r.id);
        return true;
    });

    ListenerState listener;
    // In the background (a phone's home button) the game is silent; the model plays on.
    listener.gain = engine.app().paused() ? 0.f : masterVolume_;
    // With no active listener in the scene, the position and facing keep the ListenerState
    // defaults.
    for (AudioListener* l : reg.listeners) {
        if (&l->gameObject().world() != &scene || !l->isActiveAndEnabled()) continue;
        const Transform& t = l->transform();
        listener.position = t.position();
        listener.forward = t.forward();
        listener.up = t.up();
        break;
    }
    backend_->SetListener(listener);

    for (AudioSource* s : reg.sources) {
        if (&s->gameObject().world() != &scene) continue;
        // Must come before the test below: Stop clears playing_ while reportedPlaying_ is still
        // set, so the backend gets one final update saying that the voice has stopped. After that
        // the source is skipped.
        if (s->playing_ && !s->paused_ && !s->isPlaying()) s->Stop();  // a one-shot came to its end
        // A clip still being made holds its source at the start, so it is heard whole once made.
        if (s->clip_ && !s->clip_->ready()) s->Fold();
        if (!s->playing_ && !s->reportedPlaying_) continue;
        VoiceState v;
        v.id = s->voiceId_;
        v.clip = s->clip_;
        v.playing = s->playing_;
        v.paused = s->paused_ || s->pitch_ <= 0;
        v.startSerial = s->startSerial_;
        v.startTime = s->time();
        v.loop = s->loop_;
        v.gain = s->silenced() ? 0.f : s->volume_;
        v.pitch = s->pitch_;
        v.spatial = s->spatialBlend_ >= 0.5f;
        if (v.spatial && v.playing) v.position = s->transform().position();
        v.minDistance = std::max(0.f, s->minDistance);
        // Keeps the range ordered for the backend: a minimum of 10 with a maximum of 5 is sent as
        // 10 and 10.
        v.maxDistance = std::max(v.minDistance, s->maxDistance);
        backend_->UpdateVoice(v);
        s->reported_ = true;
        s->reportedPlaying_ = v.playing;
    }
    backend_->EndFrame();
}

void AudioSystem::LateFrame(Engine& engine) {
    Sync(engine);
}

AudioSystem& InstallAudioModel(Engine& engine) {
    if (AudioSystem* existing = engine.GetSystem<AudioSystem>()) return *existing;
    auto system = std::make_unique<AudioSystem>();
    // Taken before the move; ownership passes to the engine while the object stays at the same
    // address.
    AudioSystem& ref = *system;
    engine.AddSystem(std::move(system));
    return ref;
}

AudioSystem* Audio() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

}  // namespace fw::platform
