// The game's sounds: each is registered under its path, audible, never clipped, and a loop closes
// without a seam; the engine's clip fires like a six-cylinder at its speed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "catalogue/sounds.h"
#include "content/game_sounds.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/sound_shape.h"

namespace fw {
namespace {

using platform::AudioClip;
using platform::kSynthSampleRate;
using platform::Resources;
using platform::SynthesizeSound;

class GameSoundTest : public ::testing::TestWithParam<SoundInfo> {
  protected:
    GameSoundTest() { RegisterGameSounds(); }
    platform::Engine engine;  // the sounds are the running engine's assets
};

TEST_P(GameSoundTest, IsAudibleUnclippedAndLoopsWithoutASeam) {
    const SoundInfo info = GetParam();
    auto clip = Resources::LoadAsset<AudioClip>(info.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), kSynthSampleRate);
    EXPECT_GT(clip->length(), 0.03f);
    const test::Shape m = test::Measure(clip->samples());
    EXPECT_LE(m.peak, 0.95f);  // headroom: never at full scale
    EXPECT_GT(m.peak, 0.5f);
    EXPECT_GT(m.rms, 0.02f);
    if (info.loops) {
        EXPECT_LT(test::SeamScore(clip->samples()), 1.0);
    } else {
        EXPECT_LT(std::abs(clip->samples().front()), 1e-3f);
        EXPECT_LT(std::abs(clip->samples().back()), 1e-3f);
    }
    EXPECT_EQ(Resources::LoadAsset<AudioClip>(info.path), clip);  // made once, then shared
}

// Made on the worker thread, a sound is bit for bit the one made inline.
TEST_P(GameSoundTest, MadeOnTheWorkerIsTheSoundMadeInline) {
    const SoundInfo info = GetParam();
    const platform::SoundRecipe recipe = platform::SoundRecipeAt(info.path);
    ASSERT_TRUE(recipe);
    const std::vector<float> made = recipe();
    // A path of its own, since a sound once made is kept for the process.
    static int run = 0;
    const std::string path = "OnWorker" + std::to_string(++run) + "/" + std::string(info.path);
    platform::RegisterSynthesizedSound(path, recipe);
    platform::MakeSoundsInBackground();
    const auto clip = SynthesizeSound(path);
    platform::MakeSoundsInBackground(false);
    ASSERT_NE(clip, nullptr);
    for (int i = 0; i < 60000 && !clip->ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(clip->ready());
    ASSERT_EQ(clip->samples().size(), made.size());
    EXPECT_EQ(std::memcmp(clip->samples().data(), made.data(), made.size() * sizeof(float)), 0);
    EXPECT_EQ(clip->name(), info.path.substr(info.path.rfind('/') + 1));
}

INSTANTIATE_TEST_SUITE_P(EverySound, GameSoundTest, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundInfo>& p) {
                             return std::string(p.param.path.substr(p.param.path.find('/') + 1));
                         });

// The seam score does catch a loop cut short, whether its sound is tonal, pulsed or noise.
TEST(GameSounds, ALoopCutShortShowsItsSeam) {
    platform::Engine engine;
    RegisterGameSounds();
    for (std::string_view path :
         {sounds::kEngine, sounds::kEngineLoad, sounds::kHorn, sounds::kRetarder, sounds::kRain})
        for (std::size_t cut : {37u, 150u, 600u}) {
            std::vector<float> s = SynthesizeSound(path)->samples();
            s.resize(s.size() - cut);
            EXPECT_GT(test::SeamScore(s), 2.5) << path << " cut by " << cut;
        }
}

// Normalised autocorrelation of `s` at `lag`.
double Correlation(const std::vector<float>& s, std::size_t lag) {
    double r0 = 0, r = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        r0 += double(s[i]) * s[i];
        r += double(s[i]) * s[(i + lag) % s.size()];
    }
    return r / r0;
}

// The vehicle code sets pitch = rpm / kEngineClipRpm; that only sounds right if the clip fires like
// a six-cylinder four-stroke at that speed. It must also not be a pure buzz.
TEST(EngineSound, FiresAtTheClipsEngineSpeedWithCylinderToCylinderLife) {
    platform::Engine engine;
    RegisterGameSounds();
    const auto clip = SynthesizeSound(sounds::kEngine);
    ASSERT_NE(clip, nullptr);
    const double firingHz = kEngineClipRpm / 60.0 * 6 / 2;
    const auto firing = static_cast<std::size_t>(std::lround(kSynthSampleRate / firingHz));
    const double atFiring = Correlation(clip->samples(), firing);
    EXPECT_GT(atFiring, 0.5);
    EXPECT_LT(atFiring, 0.98);
    EXPECT_GT(atFiring, Correlation(clip->samples(), firing / 2) + 0.3);
}

}  // namespace
}  // namespace fw
