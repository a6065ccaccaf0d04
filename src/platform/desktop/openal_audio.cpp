/*
 * Plays the engine's voices through OpenAL, on the default output device or on a loopback device
 * that renders into memory. UpdateVoice receives the wanted state of one voice and brings its
 * OpenAL source in line, taking sources from a pool and sample buffers from a cache keyed by clip
 * address. RemoveVoice returns a source to the pool, and EndFrame now and then frees the buffers
 * of clips that are gone. OpenAL calls act on the current context, so the methods that use sources
 * or buffers make their own context current first.
 */
#include "platform/desktop/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/audio/sound_synth.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"

namespace fw::platform::desktop {

// Owns the device, the context and every source and buffer made in it. A source is either in
// voices or in pool, never in both.
struct OpenALAudio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;  // loopback devices only
    std::string deviceName;

    struct Buffer {
        // Weak, so the cache does not keep a clip alive, and so a new clip at a freed one's
        // address can be recognised.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers;

    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while it plays
        // The startSerial last acted on; a different one asks for a restart even when the clip is
        // the same.
        std::uint32_t serial = 0;
        bool started = false;
        bool paused = false;
    };
    std::unordered_map<std::uint64_t, Voice> voices;
    // Idle sources, stopped and without a buffer, ready for the next voice.
    std::vector<ALuint> pool;
    unsigned frames = 0;
    bool warnedSources = false, warnedBuffers = false;

    // OpenAL has one current context per process; another backend (a test's) may have taken it.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALuint Acquire() {
        if (!pool.empty()) {
            const ALuint s = pool.back();
            pool.pop_back();
            return s;
        }
        // Clears any earlier error, so the check below sees only the outcome of alGenSources.
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedSources)
                LogWarning("sound: no more OpenAL sources; further sounds stay silent");
            warnedSources = true;
            return 0;
        }
        return s;
    }

    // Ends a voice but keeps its source for reuse. The entry is erased, so the iterator and any
    // reference to the voice are invalid afterwards.
    void Release(std::unordered_map<std::uint64_t, Voice>::iterator it) {
        const ALuint s = it->second.source;
        alSourceStop(s);
        // Allowed only once the source has stopped. Without detaching, OpenAL would refuse to
        // delete the buffer later, because a source still used it.
        alSourcei(s, AL_BUFFER, 0);
        pool.push_back(s);
        voices.erase(it);
    }

    // Returns the cached buffer of the clip, or converts its samples to 16 bits and uploads them.
    // Returns 0 when OpenAL reports an error; nothing is cached then.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.id;
            // A freed clip's address was reused: nothing plays the old buffer any more.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        const std::vector<float>& samples = clip->samples();
        // Clamping comes before the cast, so a sample of 1.5 becomes 32767 rather than wrapping to
        // a negative value; 0.25 becomes 8192 (from 8191.75).
        std::vector<std::int16_t> pcm(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(RoundToInt(Clamp(samples[i], -1.f, 1.f) * 32767.f));
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() == AL_NO_ERROR) {
            alBufferData(id, AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                         clip->frequency());
            if (alGetError() == AL_NO_ERROR) {
                buffers[clip.get()] = {clip, id};
                return id;
            }
            alDeleteBuffers(1, &id);
        }
        if (!warnedBuffers)
            LogWarning("sound: OpenAL could not take the clip \"{}\"", clip->name());
        warnedBuffers = true;
        return 0;
    }

    void SweepBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            // A voice holds a shared pointer to its clip, so the buffer of a clip still in use by
            // a voice cannot expire here.
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    ~Impl() {
        // MakeContext leaves context null after a failure and has closed the device itself, so
        // nothing remains to be freed.
        if (!context) return;
        MakeCurrent();
        // Sources go before buffers, since a buffer attached to a source cannot be deleted. The
        // context is then released and destroyed before its device is closed.
        for (auto& [id, v] : voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (ALuint s : pool) alDeleteSources(1, &s);
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

namespace {
// The engine is left-handed with +z forward; OpenAL is right-handed with -z forward.
void ToAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Negating one axis switches the handedness: (1, 2, 3) becomes (1, 2, -3). Directions and
    // positions convert alike.
    out[2] = -v.z;
}

// Takes over the device: on failure it is closed here, so callers must not close it again.
std::unique_ptr<OpenALAudio::Impl> MakeContext(ALCdevice* device, const ALCint* attributes) {
    auto impl = std::make_unique<OpenALAudio::Impl>();
    impl->device = device;
    impl->context = alcCreateContext(device, attributes);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        if (impl->context) alcDestroyContext(impl->context);
        impl->context = nullptr;
        alcCloseDevice(device);
        return nullptr;
    }
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) impl->deviceName = name;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return impl;
}
}  // namespace

OpenALAudio::OpenALAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALAudio::~OpenALAudio() = default;

// Opens the default device. Returns null on failure, with the warning given once per process
// however often this is tried.
std::unique_ptr<OpenALAudio> OpenALAudio::Open() {
    static bool warned = false;
    ALCdevice* device = alcOpenDevice(nullptr);
    auto impl = device ? MakeContext(device, nullptr) : nullptr;
    if (!impl) {
        if (!warned)
            LogWarning("sound: no audio device could be opened; the game carries on without sound");
        warned = true;
        return nullptr;
    }
    LogInfo("sound: OpenAL on \"{}\"", impl->deviceName);
    return std::unique_ptr<OpenALAudio>(new OpenALAudio(std::move(impl)));
}

// Opens a device that plays nothing and produces samples only when Render asks for them. Returns
// null when the extension or one of its functions is not available.
std::unique_ptr<OpenALAudio> OpenALAudio::OpenLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) return nullptr;
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    // Stereo floats match the two floats per frame that Render provides room for. The list ends
    // with 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    auto impl = render ? MakeContext(device, attributes) : nullptr;
    if (!impl) {
        // Without the render function MakeContext was never called, so the device is still ours to
        // close; otherwise MakeContext has already closed it.
        if (!render) alcCloseDevice(device);
        return nullptr;
    }
    impl->render = render;
    return std::unique_ptr<OpenALAudio>(new OpenALAudio(std::move(impl)));
}

const std::string& OpenALAudio::deviceName() const {
    return impl_->deviceName;
}

void OpenALAudio::SetListener(const ListenerState& listener) {
    impl_->MakeCurrent();
    ALfloat p[3], orientation[6];
    ToAl(listener.position, p);
    // OpenAL takes the orientation as six floats, the forward vector followed by the up vector.
    ToAl(listener.forward, orientation);
    ToAl(listener.up, orientation + 3);
    alListenerf(AL_GAIN, Clamp01(listener.gain));
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

// Safe to repeat with the same state: gain, pitch, looping and position are set on each call,
// while the buffer and start offset change only on a restart. A voice that is not playing, or has
// no samples, gives its source back.
void OpenALAudio::UpdateVoice(const VoiceState& v) {
    Impl& im = *impl_;
    im.MakeCurrent();
    auto it = im.voices.find(v.id);
    if (!v.playing || !v.clip || v.clip->samples().empty()) {
        if (it != im.voices.end()) im.Release(it);
        return;
    }
    if (it == im.voices.end()) {
        const ALuint s = im.Acquire();
        // No source is left, so the voice stays silent; a later update tries again.
        if (!s) return;
        it = im.voices.emplace(v.id, Impl::Voice{s}).first;
    }
    Impl::Voice& voice = it->second;
    const ALuint s = voice.source;
    // True for a new voice, for a new play request and for a changed clip.
    const bool restart = !voice.started || voice.serial != v.startSerial || voice.clip != v.clip;
    if (restart) {
        const ALuint buffer = im.BufferFor(v.clip);
        if (!buffer) {
            // This erases the voice that the reference above points to, so the method has to
            // return at once.
            im.Release(it);
            return;
        }
        // A playing or paused source does not accept another buffer; rewinding puts it in the
        // initial state, where it does.
        alSourceRewind(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        // Set after the buffer, as the offset applies to it. An offset past the end is an error,
        // so a start at 5 s in a 2 s clip becomes 1.999 s; the inner maximum covers clips shorter
        // than a millisecond.
        alSourcef(s, AL_SEC_OFFSET,
                  Clamp(v.startTime, 0.f, std::max(0.f, v.clip->length() - 0.001f)));
        voice.clip = v.clip;
        voice.serial = v.startSerial;
        voice.started = true;
    }
    alSourcef(s, AL_GAIN, Clamp01(v.gain));
    // OpenAL refuses a pitch of 0; a held voice is paused below instead.
    alSourcef(s, AL_PITCH, std::max(v.pitch, 0.01f));
    alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    if (v.spatial) {
        ALfloat p[3];
        ToAl(v.position, p);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(s, AL_POSITION, p);
        // With the inverse clamped model and rolloff 1, gain is min / (min + distance - min): a
        // minimum of 2 heard from 8 gives 2 / 8 = 0.25. Nearer than the minimum it stays at 1, and
        // past the maximum it stops falling rather than reaching silence.
        alSourcef(s, AL_REFERENCE_DISTANCE, std::max(v.minDistance, 0.01f));
        alSourcef(s, AL_MAX_DISTANCE, std::max(v.maxDistance, v.minDistance));
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.f);
    } else {
        // Placed on the listener and without rolloff, the sound is neither panned nor weakened by
        // distance.
        const ALfloat zero[3] = {0, 0, 0};
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(s, AL_POSITION, zero);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
    }
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    // A voice restarted while paused is not played yet: its source stays in the initial state with
    // the start offset set. On resuming, that state is not AL_STOPPED, so it plays from there.
    if (v.paused) {
        if (state == AL_PLAYING) alSourcePause(s);
        voice.paused = true;
    } else if (restart || (voice.paused && state != AL_STOPPED)) {
        // A one-shot the device has already finished stays finished on resuming.
        alSourcePlay(s);
        voice.paused = false;
    } else {
        voice.paused = false;
    }
}

// An id without a voice is ignored, so removing twice does no harm.
void OpenALAudio::RemoveVoice(std::uint64_t id) {
    impl_->MakeCurrent();
    if (auto it = impl_->voices.find(id); it != impl_->voices.end()) impl_->Release(it);
}

void OpenALAudio::EndFrame() {
    // Clips go rarely (UnloadUnusedAssets); looking a few times a second is plenty.
    if (++impl_->frames % 30 == 0) {
        // Reached on every 30th call, twice a second at 60 frames a second.
        impl_->MakeCurrent();
        impl_->SweepBuffers();
    }
}

// Asks OpenAL for each source's state, so paused voices and finished one-shots are not counted.
int OpenALAudio::PlayingSources() const {
    impl_->MakeCurrent();
    int playing = 0;
    for (const auto& [id, v] : impl_->voices) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++playing;
    }
    return playing;
}

// Counts cached buffers, including those of freed clips that the next sweep has yet to remove.
int OpenALAudio::BufferCount() const {
    return static_cast<int>(impl_->buffers.size());
}

// Replaces stereo with interleaved left and right samples, so 480 frames give 960 floats. Returns
// false and leaves the vector alone on an ordinary device or for a count of zero or less.
bool OpenALAudio::Render(std::vector<float>& stereo, int frames) {
    if (!impl_->render || frames <= 0) return false;
    impl_->MakeCurrent();
    stereo.assign(static_cast<std::size_t>(frames) * 2, 0.f);
    impl_->render(impl_->device, stereo.data(), frames);
    return true;
}

// Sets up the audio model first, then replaces its backend if a device is wanted and can be
// opened. If OpenAL is already the backend, no second device is opened; if opening fails, the
// current backend stays and no sounds are preloaded.
void InstallAudio(Engine& engine, bool openDevice) {
    AudioSystem& audio = InstallAudioModel(engine);
    if (!openDevice || dynamic_cast<OpenALAudio*>(&audio.backend())) return;
    auto device = OpenALAudio::Open();
    if (!device) return;
    PreloadSoundsInBackground();
    audio.SetBackend(std::move(device));
}

}  // namespace fw::platform::desktop
