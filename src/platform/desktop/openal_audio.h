#pragma once
// Sound on a device, through OpenAL Soft, behind the audio model's backend interface.
//
//   fw::platform::desktop::InstallAudio(engine, /*openDevice=*/!headless);
//
// Each clip becomes one 16-bit mono buffer, made when it first plays and freed once the clip is
// gone; each playing source borrows an OpenAL source from a pool and gives it back when it stops.
// The engine's space is left-handed (+z forward) and OpenAL's right-handed, so positions and the
// listener's facing are mirrored in z on the way in. Distance fading is inverse-distance, clamped
// to each source's min and max distance. Set ALSOFT_DRIVERS=null to run on a machine without a
// sound card.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace fw::platform::desktop {

class OpenALAudio final : public AudioBackend {
  public:
    /// The default output device; null (logged once per process) when none opens.
    static std::unique_ptr<OpenALAudio> Open();
    /// A device that mixes only when Render is called, into stereo floats at `sampleRate`; null
    /// when the library lacks loopback support.
    static std::unique_ptr<OpenALAudio> OpenLoopback(int sampleRate = 44100);
    ~OpenALAudio() override;

    const char* name() const override { return "OpenAL"; }
    void SetListener(const ListenerState& listener) override;
    void UpdateVoice(const VoiceState& voice) override;
    void RemoveVoice(std::uint64_t id) override;
    void EndFrame() override;

    const std::string& deviceName() const;
    /// OpenAL sources currently playing.
    int PlayingSources() const;
    /// Buffers currently made (one per clip in use).
    int BufferCount() const;
    /// Loopback devices: mixes `frames` frames of interleaved stereo into `stereo`. False on an
    /// output device.
    bool Render(std::vector<float>& stereo, int frames);

    struct Impl;

  private:
    explicit OpenALAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Installs the audio model (platform/audio.h) and, with `openDevice`, puts OpenAL on the default
/// device behind it and starts making the game's sounds on a worker thread. With no device the
/// game carries on silently on the recording backend. Headless runs pass false and never touch a
/// device.
void InstallAudio(Engine& engine, bool openDevice);

}  // namespace fw::platform::desktop
