// What an engine keeps of its own: scenes, templates, assets, texts, settings and random numbers.
// A new engine starts from nothing, an engine made while another runs shares nothing with it,
// and nothing of an engine outlives it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/render/rendering.h"
#include "platform/vehicle/vehicle_settings.h"

namespace fw::platform {
namespace {

// One kind of engine-owned state. The changed check must be false in a new engine and true once
// change has run there. Both are plain function pointers, so the lambdas in the table cannot
// capture anything and must reach the state through the global accessors.
struct Facility {
    const char* name;
    void (*change)();
    bool (*changed)();
};

// The next number GlobalRandom would give, left for the game to draw.
std::uint32_t PeekGlobalRandom() {
    // Draws from a copy so that looking does not advance the engine's own sequence. The test
    // checks twice after one Seed(99), and the second look must still find the first number of
    // that sequence.
    Random copy = GlobalRandom();
    return copy.NextU32();
}

const Facility kFacilities[] = {
    {"scenes", [] { SceneManager::Register("StateTest.Scene", [] {}); },
     [] { return SceneManager::Exists("StateTest.Scene"); }},
    {"templates", [] { Resources::RegisterTemplate("StateTest/Template", [](GameObject&) {}); },
     [] { return Resources::HasTemplate("StateTest/Template"); }},
    {"texts", [] { Resources::RegisterText("StateTest/Text", "text"); },
     [] { return Resources::LoadText("StateTest/Text").has_value(); }},
    {"assets",
     [] {
         Resources::RegisterAsset<Texture>("StateTest/Asset",
                                           [] { return std::make_shared<Texture>("t", 1, 1); });
     },
     [] { return Resources::LoadAsset<Texture>("StateTest/Asset") != nullptr; }},
    {"vehicle settings", [] { VehicleSettings::Get().speedUnit = SpeedUnit::Mph; },
     [] { return VehicleSettings::Get().speedUnit == SpeedUnit::Mph; }},
    {"render settings", [] { RenderSettings::Current().fogEndDistance = 42; },
     [] { return RenderSettings::Current().fogEndDistance == 42; }},
    {"quality", [] { QualitySettings::Current().SetQualityLevel(6); },
     [] { return QualitySettings::Current().level == 6; }},
    {"post effects", [] { PostEffects::Current().bloom = true; },
     [] { return PostEffects::Current().bloom; }},
    {"random numbers", [] { GlobalRandom().Seed(99); },
     [] { return PeekGlobalRandom() == Random(99).NextU32(); }},
};

class EngineStateTest : public ::testing::TestWithParam<Facility> {};

TEST_P(EngineStateTest, EachEngineHasItsOwnAndNothingOutlivesIt) {
    const Facility& f = GetParam();
    // Held in an optional so that it can be ended by hand further down, while the test goes on to
    // make another engine.
    std::optional<Engine> outer(std::in_place);
    ASSERT_FALSE(f.changed()) << "a new engine starts fresh";
    f.change();
    ASSERT_TRUE(f.changed());
    {
        Engine inner;
        EXPECT_FALSE(f.changed()) << "an engine made while another runs starts fresh";
        // The inner engine is changed too, so its end has something to clean up. That cleanup must
        // leave the outer engine's value alone.
        f.change();
    }
    EXPECT_TRUE(f.changed()) << "the running engine keeps its own";
    // The outer engine has to be gone before the next one is made; otherwise the last check would
    // only repeat the nested case above.
    outer.reset();
    Engine next;
    EXPECT_FALSE(f.changed()) << "nothing of an ended engine is left";
}

INSTANTIATE_TEST_SUITE_P(Facilities, EngineStateTest, ::testing::ValuesIn(kFacilities),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "render settings" becomes "render_settings".
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// Writes its name down when it goes.
struct Goes {
    std::vector<std::string>* gone = nullptr;
    std::string name;
    ~Goes() {
        // The pointer stays null until the test sets it, so an object destroyed before that writes
        // nothing.
        if (gone) gone->push_back(name);
    }
};
// Two distinct types, because the engine keeps its state by type and State<First>() called twice
// must give the same object.
struct First : Goes {};
struct Second : Goes {};

TEST(EngineState, IsMadeOnceOnFirstUseAndGoesWithTheEngineTheLastMadeFirst) {
    // Declared outside the engine's block because the destructors write here while the engine is
    // going.
    std::vector<std::string> gone;
    {
        Engine engine;
        // FindState only looks: before the first State call it gives null and makes nothing.
        EXPECT_EQ(engine.FindState<First>(), nullptr);
        First& first = engine.State<First>();
        first.gone = &gone;
        first.name = "first";
        EXPECT_EQ(&engine.State<First>(), &first);
        EXPECT_EQ(engine.FindState<First>(), &first);
        Second& second = engine.State<Second>();
        second.gone = &gone;
        second.name = "second";
        EXPECT_TRUE(gone.empty());
    }
    // The reverse order lets a state made later still use an earlier one while it is being
    // destroyed.
    EXPECT_EQ(gone, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
}  // namespace fw::platform
