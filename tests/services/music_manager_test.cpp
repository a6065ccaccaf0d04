// The sound switch: the stored "music" decides the master volume every frame, and with the sound
// on the player's volume setting is the volume.

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "profile/prefs.h"
#include "services/music_manager.h"
#include "services_fixture.h"

namespace fw {
namespace {

// Checks how the stored switch and the audio preference combine into the listener's master volume
// and the two indicator objects. MakeSwitch builds the component inside a scene load, Frames steps
// the engine, and the assertions read the result afterwards. Preferences and volume are set before
// the frame that is examined, because the switch does its work during that frame.
class MusicManagerTest : public test::ServicesTest {
  protected:
    MusicManagerTest() { platform::InstallAudioModel(engine); }
    MusicManager& MakeSwitch() {
        engine.scene().BeginLoad();
        auto& music = platform::NewObject("Sound").AddComponent<MusicManager>();
        // Both indicators are assigned before EndLoad closes the load, so no frame runs without
        // them.
        music.music_on = &platform::NewObject("On");
        music.music_off = &platform::NewObject("Off");
        engine.scene().EndLoad();
        return music;
    }
    static bool Shown(const char* name) { return platform::Find(name)->activeSelf(); }
};

TEST_F(MusicManagerTest, TheSwitchStartsOnUnlessTheSoundWasSwitchedOff) {
    MakeSwitch();
    // The fallback of -1 would come back if the key were absent, so 1 shows that it was stored
    // before any frame ran.
    EXPECT_EQ(platform::PlainPrefs::GetInt("music", -1), 1);
    Frames(1);
    EXPECT_TRUE(Shown("On"));
    EXPECT_FALSE(Shown("Off"));
}

struct VolumeCase {
    const char* name;
    int music;
    float audio;   // the volume setting
    float volume;  // master volume after a frame; the previous 0.3 when unchanged
    bool on, off;  // indicators shown (both shown: unchanged)
};

class MusicVolumeTest : public MusicManagerTest,
                        public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MusicVolumeTest, TheStoredSwitchAndTheVolumeSettingGiveTheMasterVolume) {
    const VolumeCase& c = GetParam();
    platform::PlainPrefs::SetInt("music", c.music);
    Prefs::SetAudio(c.audio);
    // 0.3 differs from what the other cases expect, so still reading 0.3 in the case with music 7
    // means nobody wrote the volume.
    platform::AudioListener::SetVolume(0.3f);
    MakeSwitch();
    Frames(1);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), c.volume);
    EXPECT_EQ(Shown("On"), c.on);
    EXPECT_EQ(Shown("Off"), c.off);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicVolumeTest,
    ::testing::Values(VolumeCase{"OnFollowsTheSetting", 1, 0.4f, 0.4f, true, false},
                      VolumeCase{"OnAtFullSetting", 1, 1.f, 1.f, true, false},
                      VolumeCase{"OffSilences", 0, 0.8f, 0.f, false, true},
                      VolumeCase{"OtherValueChangesNothing", 7, 0.9f, 0.3f, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicManagerTest, SwitchedOffTheVolumeStaysZeroEveryFrameUntilSwitchedOn) {
    MusicManager& music = MakeSwitch();
    Prefs::SetAudio(0.6f);
    music.setMusic(0);
    for (int i = 0; i < 5; ++i) {
        // Raising the volume before each frame catches a switch that silences only once, inside
        // setMusic.
        platform::AudioListener::SetVolume(1);  // the settings slider, say
        Frames(1);
        EXPECT_EQ(platform::AudioListener::volume(), 0.f);
    }
    music.setMusic(1);
    Frames(1);
    // The loop last wrote 1, so 0.6 can only come from the stored setting.
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.6f);
    EXPECT_TRUE(Shown("On"));
    EXPECT_FALSE(Shown("Off"));
}

}  // namespace
}  // namespace fw
