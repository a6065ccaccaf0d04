/*
 * Tests sound at three levels: sources and listener against a null backend that records the voices
 * it is given, the synthesiser with its background worker, and OpenAL. Sources change their own
 * state at once, while the backend learns of it in the next frame, so tests step a frame before
 * they look at a voice. Synthesised clips outlive a test, so those tests number their paths. The
 * loopback tests render the mix on demand and judge it by loudness and by how often the wave
 * crosses zero.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <limits>
#include <numeric>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/biquad.h"
#include "platform/audio/sound_synth.h"
#include "platform/audio/synth.h"
#include "platform/audio/wavetable.h"
#include "platform/core/application.h"
#include "platform/core/resources.h"
#include "platform/desktop/openal_audio.h"
#include "platform/engine_fixture.h"
#include "platform/sound_shape.h"

namespace fw::platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine at half of full scale, one sample per step of the rate, so Tone(1) holds 44100 samples
// and lasts one second. A fractional sample count is cut off.
std::shared_ptr<const AudioClip> Tone(float seconds, float hz = 440, int rate = 44100) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * static_cast<float>(std::sin(2 * kPi * hz * i / rate));
    return std::make_shared<AudioClip>("Tone", std::move(s), rate);
}

class AudioModelTest : public test::EngineTest {
  protected:
    // Installing the model gives back the system, which starts with the null backend that heard()
    // reads.
    AudioModelTest() : audio(InstallAudioModel(engine)) {}

    AudioSource& Source(const char* name, std::shared_ptr<const AudioClip> clip,
                        bool loop = false) {
        AudioSource& s = NewObject(name).AddComponent<AudioSource>();
        // Off, so a source makes no sound until the test calls Play, and the counted starts are
        // the test's own.
        s.playOnAwake = false;
        s.SetClip(std::move(clip));
        s.SetLoop(loop);
        return s;
    }
    // Dereferences without a check, so it is only for tests that keep the null backend.
    NullAudioBackend& heard() { return *audio.nullBackend(); }

    AudioSystem& audio;
};

TEST_F(AudioModelTest, AOneShotEndsAfterItsLengthInRealTimeALoopDoesNot) {
    struct Case {
        const char* what;
        bool loop;
        float pitch;
        float timeScale;
        int framesPlaying;  // still playing after this many frames
        int framesEnded;    // and ended (or not, for a loop) after this many
    };
    // The one-second tone ends at frame 60, or at frame 30 with pitch 2. Looking two frames before
    // and two after leaves room for the end falling on either side of a frame. The loop is still
    // running after 200 frames, more than three lengths.
    const Case cases[] = {
        {"one second at pitch 1", false, 1.f, 1.f, 58, 62},
        {"pitch 2 plays it in half the time", false, 2.f, 1.f, 28, 32},
        {"game time paused: sound still runs on real time", false, 1.f, 0.f, 58, 62},
        {"looping", true, 1.f, 1.f, 58, 200},
    };
    for (const Case& c : cases) {
        engine.time().timeScale = c.timeScale;
        AudioSource& s = Source(c.what, Tone(1.f), c.loop);
        s.SetPitch(c.pitch);
        s.Play();
        Frames(c.framesPlaying);
        EXPECT_TRUE(s.isPlaying()) << c.what;
        ASSERT_NE(heard().VoiceOf(s), nullptr) << c.what;
        EXPECT_TRUE(heard().VoiceOf(s)->playing) << c.what;
        // Both counts run from Play, so only the difference is stepped here.
        Frames(c.framesEnded - c.framesPlaying);
        EXPECT_EQ(s.isPlaying(), c.loop) << c.what;
        EXPECT_EQ(heard().VoiceOf(s)->playing, c.loop) << c.what;
        EXPECT_EQ(heard().StartsOf(s), 1) << c.what;
        if (!c.loop) {
            // A sound that has ended is back at its beginning; for a loop the position depends on
            // the frame and is not checked.
            EXPECT_EQ(s.time(), 0.f) << c.what;
        }
        Destroy(&s.gameObject());
    }
}

TEST_F(AudioModelTest, PlayRestartsPauseHoldsAndStopSilences) {
    AudioSource& s = Source("Horn", Tone(1.f));
    s.Play();
    Frames(30);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Remembered to show that the position stands still through the 60 paused frames, a full
    // length of the tone.
    const float at = s.time();
    Frames(60);
    EXPECT_FLOAT_EQ(s.time(), at);
    EXPECT_TRUE(heard().VoiceOf(s)->paused);
    s.UnPause();
    Frames(25);  // 0.5 s played before the pause + 25 frames: not yet at the end
    EXPECT_TRUE(s.isPlaying());
    s.Play();  // from the start again
    Frames(1);
    // Play on a running sound counts as a new start, while UnPause did not: two Play calls, two
    // starts.
    EXPECT_EQ(heard().StartsOf(s), 2);
    EXPECT_LT(s.time(), 0.05f);
    s.Stop();
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(heard().VoiceOf(s)->playing);
}

TEST_F(AudioModelTest, HidingTheObjectOrDisablingTheSourceStopsIt) {
    // The number of starts tells the outcome: 1 is the test's own Play, 2 means that showing or
    // enabling the source started it again.
    struct Case {
        const char* what;
        bool hideObject;
        bool playOnAwake;
        int startsAfterShowing;
    };
    const Case cases[] = {
        {"hidden and shown, played by code", true, false, 1},
        {"hidden and shown, plays on awake", true, true, 2},
        {"disabled and enabled, plays on awake", false, true, 2},
    };
    for (const Case& c : cases) {
        // Looping, so the source cannot fall silent by reaching its end and be mistaken for one
        // that was stopped.
        AudioSource& s = Source(c.what, Tone(1.f), true);
        s.playOnAwake = c.playOnAwake;
        s.Play();
        Frames(1);
        if (c.hideObject)
            s.gameObject().SetActive(false);
        else
            s.SetEnabled(false);
        // Checked before a frame runs: the source stops at once, and the backend follows one frame
        // later.
        EXPECT_FALSE(s.isPlaying()) << c.what;
        Frames(1);
        EXPECT_FALSE(heard().VoiceOf(s)->playing) << c.what;
        if (c.hideObject)
            s.gameObject().SetActive(true);
        else
            s.SetEnabled(true);
        Frames(1);
        EXPECT_EQ(s.isPlaying(), c.startsAfterShowing == 2) << c.what;
        EXPECT_EQ(heard().StartsOf(s), c.startsAfterShowing) << c.what;
    }
}

TEST_F(AudioModelTest, VolumePitchAndMuteReachTheBackendClamped) {
    AudioSource& s = Source("Retarder", Tone(1.f), true);
    s.SetVolume(0.4f);
    s.SetPitch(1.5f);
    s.Play();
    Frames(1);
    const VoiceState* v = heard().VoiceOf(s);
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->gain, 0.4f);
    EXPECT_FLOAT_EQ(v->pitch, 1.5f);
    EXPECT_TRUE(v->loop);
    EXPECT_EQ(heard().Audible().size(), 1u);

    s.SetMute(true);
    Frames(1);
    EXPECT_FLOAT_EQ(heard().VoiceOf(s)->gain, 0.f);
    EXPECT_TRUE(s.isPlaying());  // a muted sound goes on, unheard
    EXPECT_TRUE(heard().Audible().empty());
    s.SetMute(false);

    struct Clamp {
        float volume, pitch;
        float gain, rate;
    };
    // Volume is held to 0..1 and pitch to 0..3. Not-a-number must become 0 explicitly, because
    // each comparison with it is false and a plain clamp would let it through to the device.
    const Clamp clamps[] = {
        {2.f, 5.f, 1.f, 3.f},
        {-1.f, -2.f, 0.f, 0.f},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0.f,
         0.f},
    };
    for (const Clamp& c : clamps) {
        s.SetVolume(c.volume);
        s.SetPitch(c.pitch);
        Frames(1);
        EXPECT_FLOAT_EQ(heard().VoiceOf(s)->gain, c.gain) << c.volume;
        EXPECT_FLOAT_EQ(heard().VoiceOf(s)->pitch, c.rate) << c.pitch;
    }
    // Pitch 0 holds the sound where it is: the device is told to pause, the clip does not move on.
    const float held = s.time();
    Frames(30);
    EXPECT_FLOAT_EQ(s.time(), held);
    EXPECT_TRUE(heard().VoiceOf(s)->paused);
}

TEST_F(AudioModelTest, TheListenerGivesTheMasterVolumeAndWhereTheEarsAre) {
    GameObject& camera = NewObject("Main Camera");
    camera.AddComponent<AudioListener>();
    camera.transform().SetPosition({1, 2, 3});
    camera.transform().SetEulerAngles({0, 90, 0});
    AudioSource& s = Source("Horn", Tone(1.f), true);
    // Fully spatial, so the voice carries its position to the backend.
    s.SetSpatialBlend(1);
    s.transform().SetPosition({5, 0, 0});
    s.Play();

    AudioListener::SetVolume(0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    const ListenerState& l = heard().listener();
    EXPECT_FLOAT_EQ(l.gain, 0.25f);
    EXPECT_NEAR(glm::distance(l.position, Vec3(1, 2, 3)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(l.forward, Vec3(1, 0, 0)), 0.f, 1e-5f);  // yaw 90 faces +x
    EXPECT_TRUE(heard().VoiceOf(s)->spatial);
    EXPECT_NEAR(glm::distance(heard().VoiceOf(s)->position, Vec3(5, 0, 0)), 0.f, 1e-5f);

    // Bad master volumes end up as silence, the same rule as for a single source.
    for (float bad : {-3.f, std::numeric_limits<float>::quiet_NaN()}) {
        AudioListener::SetVolume(bad);
        Frames(1);
        EXPECT_FLOAT_EQ(heard().listener().gain, 0.f) << bad;
    }
    AudioListener::SetVolume(7.f);
    // Read back without a frame: the value is clamped when it is set, not when it is sent.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);

    // The background silences the gain sent to the device but leaves the volume setting at 1, so
    // the sound is back at full level on return.
    engine.app().SetPaused(true);  // the app goes to the background
    Frames(1);
    EXPECT_FLOAT_EQ(heard().listener().gain, 0.f);
    engine.app().SetPaused(false);
    Frames(1);
    EXPECT_FLOAT_EQ(heard().listener().gain, 1.f);
}

// The pause menu mutes everything and unmutes it again; the rain that was muted outside the cab on
// purpose must stay muted, and the menu's own music must be heard.
TEST_F(AudioModelTest, TheMenuMuteLayerRestoresEachSourcesOwnMute) {
    AudioSource& rain = Source("Weather", Tone(1.f), true);
    rain.SetMute(true);
    AudioSource& engineSound = Source("Engine", Tone(1.f), true);
    AudioSource& horn = Source("Horn", Tone(1.f), true);
    // Hidden before the mute, so it shows that inactive sources are reached as well.
    horn.gameObject().SetActive(false);
    rain.Play();
    engineSound.Play();
    Frames(1);

    // Acts on the sources that exist at this moment. The music made after it is untouched and
    // keeps a gain of 1.
    MuteAllSources();
    AudioSource& music = Source("Pause", Tone(1.f), true);
    music.Play();
    horn.gameObject().SetActive(true);
    horn.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(heard().VoiceOf(engineSound)->gain, 0.f);
    EXPECT_FLOAT_EQ(heard().VoiceOf(horn)->gain, 0.f);  // it was hidden when the menu muted
    EXPECT_FLOAT_EQ(heard().VoiceOf(music)->gain, 1.f);
    // The menu's mute is a layer of its own and leaves this flag alone. If the menu wrote to the
    // flag, unmuting would turn the rain on.
    EXPECT_TRUE(rain.mute());

    UnmuteAllSources();
    Frames(1);
    EXPECT_FLOAT_EQ(heard().VoiceOf(rain)->gain, 0.f);
    EXPECT_FLOAT_EQ(heard().VoiceOf(engineSound)->gain, 1.f);
    EXPECT_FLOAT_EQ(heard().VoiceOf(horn)->gain, 1.f);
    EXPECT_EQ(AllAudioSources().size(), 4u);
    horn.gameObject().SetActive(false);
    // Hidden sources are left out unless asked for: three of four without the argument, four with
    // true.
    EXPECT_EQ(AllAudioSources().size(), 3u);
    EXPECT_EQ(AllAudioSources(true).size(), 4u);
}

TEST_F(AudioModelTest, AHiddenOrClipLessSourceStaysSilentAndSaysSoOnce) {
    AudioSource& noClip = Source("Stick", nullptr);
    noClip.Play();
    // Each faulty call is made twice, so the counts of 1 below show that the log is not flooded.
    noClip.Play();
    AudioSource& hidden = Source("Reverse", Tone(1.f));
    hidden.gameObject().SetActive(false);
    hidden.Play();
    hidden.Play();
    Frames(1);
    EXPECT_FALSE(noClip.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());
    EXPECT_TRUE(heard().starts().empty());
    EXPECT_EQ(LoggedWith({"Stick", "cannot play", "no clip"}), 1);
    EXPECT_EQ(LoggedWith({"Reverse", "cannot play", "hidden"}), 1);
    // A sound that cannot be found leaves the earlier clip in place.
    EXPECT_FALSE(hidden.SetClip("Sounds/NoSuchSound"));
    EXPECT_EQ(hidden.clip()->name(), "Tone");
}

TEST_F(AudioModelTest, ADestroyedSourceLeavesTheBackendAndACopyStartsSilent) {
    AudioSource& s = Source("Blinker", Tone(1.f), true);
    s.SetVolume(0.3f);
    s.Play();
    Frames(1);
    // A copy takes over settings such as the volume, but neither the playing state nor the voice
    // id. With a shared id the backend could not tell the two apart.
    AudioSource& copy = Instantiate(s.gameObject()).RequireComponent<AudioSource>();
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_FLOAT_EQ(copy.volume(), 0.3f);
    EXPECT_NE(copy.voiceId(), s.voiceId());
    // Saved now, since the source must not be touched once it is destroyed.
    const std::uint64_t id = s.voiceId();
    Destroy(&s.gameObject());
    Frames(1);
    const auto audible = heard().Audible();
    EXPECT_TRUE(std::none_of(audible.begin(), audible.end(),
                             [&](const VoiceState* v) { return v->id == id; }));
    EXPECT_EQ(heard().VoiceOf(copy), nullptr);  // never played: the backend never heard of it
}

// --- the synthesiser ---

TEST(SoundSynth, ARegisteredRecipeIsAnAssetMadeOnceAndNamedAfterItsPath) {
    Engine engine;
    // Made clips are kept for the whole process (they never change), so each run of this test
    // names a sound of its own.
    static int run = 0;
    const std::string path = "SynthTest/Beep" + std::to_string(++run);
    const std::string name = "Beep" + std::to_string(run);
    int made = 0;
    // The recipe refers to a local counter, which works because the sound is made, for the one
    // time it is needed, inside this test.
    RegisterSynthesizedSound(path, [&made] {
        ++made;
        return synth::FinishOneShot(synth::Samples(4410, 0.5f), 0.8f);
    });
    EXPECT_EQ(made, 0) << "made when first asked for";
    auto clip = Resources::LoadAsset<AudioClip>(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->frequency(), kSynthSampleRate);
    // 4410 samples at 44100 a second.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    // The same clip object, so a second request shares the finished sound and does not run the
    // recipe again.
    EXPECT_EQ(SynthesizeSound(path), clip);
    PreloadSounds();
    // Preloading skips what is already made; a second run of the recipe would give 2.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(SynthesizeSound("SynthTest/NoSuchSound"), nullptr);
    EXPECT_EQ(Resources::LoadAsset<AudioClip>("SynthTest/NoSuchSound"), nullptr);
}

// Sounds made on the worker for the length of a test, with a recipe that waits for the test's word,
// so the test decides when the sound is made.
class HeldSound {
  public:
    explicit HeldSound(const std::string& path) {
        // A shared_future can be copied along with the recipe that captures it, whereas a plain
        // future can only be moved.
        std::shared_future<void> word = go_.get_future().share();
        RegisterSynthesizedSound(path, [word] {
            word.wait();
            return synth::Samples(kSynthSampleRate / 2, 0.25f);
        });
        MakeSoundsInBackground();
    }
    ~HeldSound() {
        // Released first, so the worker is not left waiting inside the recipe when background
        // making is switched off, even if a test stopped early.
        Release();
        MakeSoundsInBackground(false);
    }
    void Release() {
        // Setting a promise twice throws, and the destructor calls this again after a test has
        // done so.
        if (!released_) go_.set_value();
        released_ = true;
    }

  private:
    std::promise<void> go_;
    bool released_ = false;
};

// Polls in real time, because the worker runs on its own thread and not on engine frames. It gives
// up after 20000 waits of a millisecond, about 20 seconds, and returns false instead of hanging
// the test.
bool BecomesReady(const AudioClip& clip) {
    for (int i = 0; i < 20000 && !clip.ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return clip.ready();
}

TEST_F(AudioModelTest, ASoundStillBeingMadeHoldsItsSourceAtItsStartThenPlaysWhole) {
    static int run = 0;
    const std::string path = "SynthTest/Held" + std::to_string(++run);
    HeldSound held(path);
    AudioSource& s = NewObject("Held").AddComponent<AudioSource>();
    s.playOnAwake = false;
    ASSERT_TRUE(s.SetClip(path));  // at once, though the sound is not made yet
    const std::shared_ptr<const AudioClip> clip = s.clip();
    EXPECT_FALSE(clip->ready());
    // The length is unknown until the samples exist, so it reads 0; code that measures progress
    // has to expect that.
    EXPECT_EQ(clip->length(), 0.f);
    s.Play();
    Frames(60);  // longer than the sound will be
    EXPECT_TRUE(s.isPlaying());
    // The source counts as playing but waits at 0. If time ran on, the half-second sound would be
    // over before it was made.
    EXPECT_EQ(s.time(), 0.f);

    held.Release();
    ASSERT_TRUE(BecomesReady(*clip));
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // 24 frames are 0.4 s of the 0.5 s sound; the 12 after that bring it to 0.6 s and past the
    // end.
    Frames(24);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4f, 0.02f);
    Frames(12);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(heard().VoiceOf(s)->playing);
    // The wait and the late beginning together count as one start.
    EXPECT_EQ(heard().StartsOf(s), 1);
}

// PreloadSounds promises every sound made when it returns, even those the worker has not reached.
TEST(SoundSynth, PreloadingMakesTheSoundsStillWaitingForTheWorker) {
    Engine engine;
    static int run = 0;
    const std::string held = "SynthTest/Blocking" + std::to_string(++run);
    const std::string queued = "SynthTest/Queued" + std::to_string(run);
    HeldSound holding(held);
    RegisterSynthesizedSound(queued, [] { return synth::Samples(441, 0.5f); });
    // Asked for first, so it keeps the worker busy in its recipe while the second sound waits
    // behind it.
    const auto blocking = SynthesizeSound(held);
    const auto waiting = SynthesizeSound(queued);
    ASSERT_NE(waiting, nullptr);
    // The release has to come from another thread, because PreloadSounds blocks this one until the
    // held sound is made. The 50 ms let the preloading begin first.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        holding.Release();
    });
    PreloadSounds();
    release.join();
    // Checked without polling: both must be ready the moment PreloadSounds has returned.
    EXPECT_TRUE(blocking->ready());
    EXPECT_TRUE(waiting->ready());
    EXPECT_EQ(waiting->samples().size(), 441u);
}

// A loop filtered and finished as a loop comes round without a seam; a one-shot starts and ends at
// rest; the same seed makes the same sound.
TEST(SoundSynth, LoopsCloseOneShotsRestAndSeedsRepeat) {
    // Mixes filtered noise, a tone and a damped sine into half a second. At 220 Hz that is 110
    // whole cycles, so the tone itself closes at the seam. The damped sine begins at 0.45 s and
    // runs over the end, which tests the wrapping. Only the noise depends on the seed.
    auto make = [](std::uint64_t seed) {
        synth::SynthRandom rng(seed);
        synth::Samples b = synth::Noise(synth::SamplesFor(0.5), rng);
        synth::Filter(b, synth::FilterKind::LowPass, 800, 0.707, true);
        const synth::Wavetable tone(synth::Harmonics(220, 1, 4000));
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] += 0.3f * tone.At(220.0 * static_cast<double>(i) / synth::kSampleRate);
        synth::AddDampedSine(b, 0.45, 440, 0.5, 0.02, true);  // its tail wraps round
        return synth::FinishLoop(std::move(b), 0.8f);
    };
    const synth::Samples loop = make(7);
    EXPECT_LT(fw::test::SeamScore(loop), 1.0);
    EXPECT_FLOAT_EQ(fw::test::Measure(loop).peak, 0.8f);
    // Equal sample for sample, not just alike; a different seed must give a different buffer.
    EXPECT_EQ(make(7), loop);
    EXPECT_NE(make(8), loop);
    synth::Samples cut = loop;
    // The counter-check: dropping 150 samples breaks the join, and the score must rise clearly, or
    // the low score above would prove nothing.
    cut.resize(cut.size() - 150);
    EXPECT_GT(fw::test::SeamScore(cut), 2.5);

    synth::SynthRandom rng(3);
    synth::Samples shot(static_cast<std::size_t>(synth::SamplesFor(0.2)), 0.f);
    synth::AddNoiseBurst(shot, 0, 2.0, 0.02, 3000, 1.0, rng, false);
    shot = synth::FinishOneShot(std::move(shot), 0.7f);
    EXPECT_LT(std::abs(shot.front()), 1e-3f);
    EXPECT_LT(std::abs(shot.back()), 1e-3f);
    // Keeps the two checks before it from passing on a buffer that is silent throughout.
    EXPECT_GT(fw::test::Measure(shot).rms, 0.01f);
}

// --- OpenAL ---

class OpenALTest : public test::EngineTest {
  protected:
    // OpenAL Soft reads its driver list once, at its first call in the process.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
};

TEST_F(OpenALTest, InstallAudioOpensTheDeviceAndPlaysAClipToItsEnd) {
    desktop::InstallAudio(engine, true);
    // The cast shows which backend was installed; without an OpenAL device it gives null and the
    // test is skipped, not failed.
    auto* device = dynamic_cast<desktop::OpenALAudio*>(&Audio()->backend());
    if (!device) GTEST_SKIP() << "no OpenAL device, not even the null driver";
    AudioSource& s = NewObject("Horn").AddComponent<AudioSource>();
    s.SetClip(Tone(0.25f));
    s.Play();
    Frames(1);
    EXPECT_EQ(device->PlayingSources(), 1);
    EXPECT_EQ(device->BufferCount(), 1);
    // With the frame before, 21 frames or 0.35 s, which is past the 0.25 s of the clip, so the
    // device must have given its source back.
    Frames(20);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(device->PlayingSources(), 0);
}

TEST_F(OpenALTest, HeadlessInstallNeverOpensADevice) {
    desktop::InstallAudio(engine, false);
    EXPECT_NE(Audio()->nullBackend(), nullptr);
}

// A loopback device mixes on demand, so the test hears exactly what the player would.
class OpenALLoopbackTest : public OpenALTest {
  protected:
    // Done in SetUp and not in a constructor, because a skip here also keeps the test body from
    // running with a null device.
    void SetUp() override {
        auto loopback = desktop::OpenALAudio::OpenLoopback(kRate);
        if (!loopback) GTEST_SKIP() << "OpenAL without loopback support";
        // Taken before the move; from then on the audio system owns the backend and this pointer
        // only looks at it.
        device = loopback.get();
        InstallAudioModel(engine).SetBackend(std::move(loopback));
        listener = &NewObject("Main Camera").AddComponent<AudioListener>();
    }
    // What one listening found: the root mean square of each channel, and the zero crossings a
    // second, which are twice the frequency of a pure tone.
    struct Heard {
        double left = 0, right = 0;
        double crossingsPerSecond = 0;
        double rms() const { return std::sqrt((left * left + right * right) / 2); }
    };
    // Sends the model's state, lets the mixer settle, then listens for a tenth of a second.
    Heard Listen() {
        Frames(1);
        std::vector<float> out;
        device->Render(out, 2048);
        device->Render(out, kRate / 10);
        Heard h;
        int crossings = 0;
        // The samples are interleaved, left then right, so a frame is two floats.
        const std::size_t frames = out.size() / 2;
        for (std::size_t i = 0; i < frames; ++i) {
            h.left += double(out[2 * i]) * out[2 * i];
            h.right += double(out[2 * i + 1]) * out[2 * i + 1];
            const float mono = out[2 * i] + out[2 * i + 1];
            // Compares the sign of left plus right with that of the frame before; the first frame
            // has none and is skipped.
            if (i && (mono >= 0) != (out[2 * i - 2] + out[2 * i - 1] >= 0)) ++crossings;
        }
        h.left = std::sqrt(h.left / frames);
        h.right = std::sqrt(h.right / frames);
        h.crossingsPerSecond = crossings * double(kRate) / frames;
        return h;
    }
    static constexpr int kRate = 44100;
    desktop::OpenALAudio* device = nullptr;
    AudioListener* listener = nullptr;
};

TEST_F(OpenALLoopbackTest, GainPitchMuteAndMasterVolumeReachTheMix) {
    AudioSource& s = NewObject("Tone").AddComponent<AudioSource>();
    s.SetClip(Tone(2.f, 440));
    s.SetLoop(true);
    s.Play();
    // The reference level. Later loudness is taken as a ratio to it, so the test does not depend
    // on the mixer's absolute gain.
    const Heard full = Listen();
    EXPECT_GT(full.rms(), 0.05);
    EXPECT_NEAR(full.crossingsPerSecond, 880, 60);  // two per cycle of 440 Hz

    s.SetPitch(2);
    EXPECT_NEAR(Listen().crossingsPerSecond, 1760, 100);
    // Each setting is put back before the next is tried, so the checks stay independent.
    s.SetPitch(1);

    s.SetVolume(0.5f);
    EXPECT_NEAR(Listen().rms() / full.rms(), 0.5, 0.05);
    s.SetVolume(1);

    s.SetMute(true);
    EXPECT_LT(Listen().rms(), 1e-3);
    s.SetMute(false);

    AudioListener::SetVolume(0);
    EXPECT_LT(Listen().rms(), 1e-3);
    AudioListener::SetVolume(1);
    EXPECT_GT(Listen().rms(), 0.05);

    s.Stop();
    EXPECT_LT(Listen().rms(), 1e-3);
    EXPECT_EQ(device->PlayingSources(), 0);
}

TEST_F(OpenALLoopbackTest, SpatialSoundsComeFromTheirSideAndFadeWithDistance) {
    AudioSource& s = NewObject("Horn").AddComponent<AudioSource>();
    s.SetClip(Tone(2.f, 300));
    s.SetLoop(true);
    s.SetSpatialBlend(1);
    s.Play();
    struct Case {
        float listenerYaw;
        Vec3 source;
        bool rightLouder;
    };
    // +x is the listener's right when facing +z; turned round, it is the left.
    const Case cases[] = {{0, {3, 0, 0}, true},
                          {0, {-3, 0, 0}, false},
                          {180, {3, 0, 0}, false},
                          {90, {0, 0, -3}, true}};
    for (const Case& c : cases) {
        listener->transform().SetEulerAngles({0, c.listenerYaw, 0});
        s.transform().SetPosition(c.source);
        const Heard h = Listen();
        const double louder = c.rightLouder ? h.right : h.left,
                     softer = c.rightLouder ? h.left : h.right;
        // The softer ear still hears the sound, so a clear margin is asked for and not silence.
        EXPECT_GT(louder, 1.3 * softer)
            << "yaw " << c.listenerYaw << " source x " << c.source.x << " z " << c.source.z;
    }
    listener->transform().SetEulerAngles({0, 0, 0});
    // Straight ahead both times, so only the distance changes between the two measurements: at 30
    // units less than a fifth of the level at 2 may be left.
    s.transform().SetPosition({0, 0, 2});
    const double near = Listen().rms();
    s.transform().SetPosition({0, 0, 30});
    EXPECT_LT(Listen().rms(), near / 5);
}

}  // namespace
}  // namespace fw::platform
