#pragma once
// The audio facility (platform/audio): sources, the listener, clips and the synthesiser that makes
// clips from registered recipes, as data a backend plays.
//
// Sound: clips, sources on scene objects, the listener, and the system that hands them to a
// sound device each frame.
//
// The model is complete without a device: a source knows whether it is playing and where in its
// clip it is, from the engine's real-time clock (sound keeps playing while game time is paused,
// as the pause menu's music must), so a one-shot clip ends after its length at any pitch. Hiding a
// source's object or disabling the source stops it. The AudioSystem copies the state of every
// source to an AudioBackend once per frame, after LateUpdate; the default backend plays nothing and
// remembers what it was asked to play, so tests can assert on it. The desktop build puts OpenAL
// behind the same interface (platform/desktop/openal_audio.h).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace fw::platform {

class World;

/// A mono sound in float samples (-1 … 1). Immutable once made, so sources share it. A clip may be
/// handed out before its samples are made (on a worker thread): until then it is pending, with no
/// samples and no length, and a source playing it waits at its start.
class AudioClip {
  public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    /// A pending clip; Fill gives it its samples.
    AudioClip(std::string name, int sampleRate);

    const std::string& name() const { return name_; }
    /// Empty while pending.
    const std::vector<float>& samples() const;
    /// Samples per second.
    int frequency() const { return sampleRate_; }
    int channels() const { return 1; }
    /// Seconds; 0 while pending.
    float length() const { return ready() ? length_ : 0.f; }
    /// The samples are there.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    /// Gives a pending clip its samples, once; any thread may do it.
    void Fill(std::vector<float> samples);

  private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    float length_ = 0;
    std::atomic<bool> ready_{false};
};

/// Plays a clip from a scene object. Spatial sources (spatial blend 0.5 and above) are heard from
/// the object's position and fade with the listener's distance; the others are heard as is.
class AudioSource final : public ComponentOf<AudioSource> {
  public:
    AudioSource();
    AudioSource(const AudioSource& other);  // copies the settings; the copy is silent
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// A different clip stops the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    void SetClip(std::nullptr_t) { SetClip(std::shared_ptr<const AudioClip>()); }
    /// The clip registered as an asset under `path` ("Sounds/Click"); false, logged once, if
    /// unknown.
    bool SetClip(std::string_view path);

    /// Starts the clip from its beginning. A hidden or disabled source, or one without a clip,
    /// stays silent (logged once).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Started, not paused, not stopped, and (unless looping) not yet at the end of its clip.
    bool isPlaying() const;
    bool isPaused() const { return playing_ && paused_; }
    /// Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    /// The source's own mute flag (the pause menu's mute layer is separate, see MuteAllSources).
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    float volume() const { return volume_; }
    /// 0 … 1.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    /// Playback rate, 0 … 3; 0 holds the sound where it is.
    void SetPitch(float pitch);
    float spatialBlend() const { return spatialBlend_; }
    /// 0 heard as is, 1 heard from the object's position.
    void SetSpatialBlend(float blend);
    /// Plays the clip whenever the source becomes enabled (on start and each time its object is
    /// shown).
    bool playOnAwake = true;
    /// Full volume within this distance; fades beyond it.
    float minDistance = 1;
    /// No further fading beyond this distance.
    float maxDistance = 500;

    /// Muted by MuteAllSources until UnmuteAllSources.
    bool menuMuted() const { return menuMuted_; }
    /// Muted by its own flag or by the menu layer.
    bool silenced() const { return mute_ || menuMuted_; }
    /// What the backend knows this source by; unique for the life of the process.
    std::uint64_t voiceId() const { return voiceId_; }
    /// Changes each time the source (re)starts, so a backend can tell a restart from a resume.
    std::uint32_t startSerial() const { return startSerial_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    friend void MuteAllSources(World& world);
    friend void UnmuteAllSources(World& world);
    double Now() const;
    /// Folds the time played so far into position_, so a change of rate starts from here.
    void Fold();
    /// Seconds of clip per real second: the pitch, or 0 while the clip is being made.
    double Rate() const;
    void Unregister();

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;

    bool menuMuted_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;  // seconds into the clip at since_ (unwrapped while looping)
    double since_ = 0;     // real time position_ was taken
    std::uint32_t startSerial_ = 0;
    std::uint64_t voiceId_;
    bool registered_ = false;
    bool reported_ = false;         // the backend has heard of this source
    bool reportedPlaying_ = false;  // … and was last told it plays
    bool warned_ = false;
};

/// The ears of the scene: its object's position and facing place spatial sounds. The master volume
/// belongs to the running engine (with no audio model installed, to the process).
class AudioListener final : public ComponentOf<AudioListener> {
  public:
    ~AudioListener() override;
    /// Master volume, 0 … 1.
    static float volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

/// Every sound source of the world (the running scene), in hierarchy order; hidden objects' sources
/// only with `includeHidden`.
std::vector<AudioSource*> AllAudioSources(const World& world, bool includeHidden = false);
std::vector<AudioSource*> AllAudioSources(bool includeHidden = false);
/// The pause menu's mute: silences every source in the world now, hidden ones included, on top of
/// its own mute flag. Sources added afterwards (the menu music) are not affected. UnmuteAllSources
/// lifts only this layer, so a source muted on purpose (one heard from a single view) stays muted.
void MuteAllSources(World& world);
void UnmuteAllSources(World& world);
void MuteAllSources();
void UnmuteAllSources();

/// What one source asks of the device this frame.
struct VoiceState {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    bool playing = false;           ///< started and not yet stopped or ended; paused counts
    bool paused = false;            ///< paused, or held by pitch 0
    std::uint32_t startSerial = 0;  ///< changes on every restart or seek
    float startTime = 0;            ///< where a restart begins, seconds into the clip
    bool loop = false;
    float gain = 1;  ///< volume, 0 when silenced
    float pitch = 1;
    bool spatial = false;
    Vec3 position{0, 0, 0};  ///< world position (spatial voices)
    float minDistance = 1;
    float maxDistance = 500;
};

struct ListenerState {
    float gain = 1;  ///< master volume
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
};

/// A sound device. The system calls SetListener, then UpdateVoice for every source of the scene,
/// then EndFrame, once per frame.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void SetListener(const ListenerState& listener) = 0;
    virtual void UpdateVoice(const VoiceState& voice) = 0;
    /// The source is gone for good.
    virtual void RemoveVoice(std::uint64_t id) = 0;
    virtual void EndFrame() {}
};

/// Plays nothing; remembers the last state of every voice and every start, for tests.
class NullAudioBackend final : public AudioBackend {
  public:
    struct Start {
        std::uint64_t id;
        std::string clip;
    };
    const char* name() const override { return "null"; }
    void SetListener(const ListenerState& listener) override { listener_ = listener; }
    void UpdateVoice(const VoiceState& voice) override;
    void RemoveVoice(std::uint64_t id) override { voices_.erase(id); }

    const ListenerState& listener() const { return listener_; }
    /// The last state sent for the source; null when none was.
    const VoiceState* VoiceOf(const AudioSource& source) const;
    /// Voices playing, not paused, with gain above 0 (the listener's gain not counted).
    std::vector<const VoiceState*> Audible() const;
    /// Every (re)start heard so far, in order.
    const std::vector<Start>& starts() const { return starts_; }
    int StartsOf(const AudioSource& source) const;

  private:
    ListenerState listener_;
    std::unordered_map<std::uint64_t, VoiceState> voices_;
    std::vector<Start> starts_;
};

/// Hands the scene's sources to the backend each frame; while the application is in the
/// background the listener is silent.
class AudioSystem final : public EngineSystem {
  public:
    AudioSystem();
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    /// The recording backend, when it is the one in use.
    NullAudioBackend* nullBackend();
    /// Replaces the backend (null: back to the recording one); every source is sent afresh.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    /// Sends the current state now (the frame does this after LateUpdate).
    void Sync(Engine& engine);

    int Order() const override { return 900; }
    void LateFrame(Engine& engine) override;

  private:
    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1;
    const World* world_ = nullptr;  // the scene synced last
};

/// Adds the audio model with the recording backend (no device). Idempotent.
AudioSystem& InstallAudioModel(Engine& engine);
/// The running engine's audio system; null when none is installed.
AudioSystem* Audio();

}  // namespace fw::platform
