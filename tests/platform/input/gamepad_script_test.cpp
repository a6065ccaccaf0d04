// The input scripts' gamepad lines: how they read, and what they do to the engine's Input.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/input.h"
#include "platform/engine_fixture.h"
#include "platform/input/input_script.h"

namespace fw::platform {
namespace {

using test::EngineTest;

// Axis and button names are matched without regard to case: "leftx" and "LeftTrigger" both read,
// as do "dpadleft" and "DpadLeft".
TEST(GamepadScriptParse, ReadsThePadLines) {
    const ScriptParseResult r = ParseScript(
        "0 pad connect\n"
        "0.5 pad axis LeftTrigger 0.8\n"
        "1 pad axis leftx -1\n"
        "1 pad button a press\n"
        "2 pad button dpadleft down\n"
        "2.5 pad button DpadLeft release\n"
        "3 pad button start up\n"
        "4 pad disconnect\n");
    ASSERT_TRUE(r.ok()) << r.errors[0];
    const auto& e = r.script.events;
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].verb, ScriptVerb::PadConnect);
    EXPECT_EQ(e[1].verb, ScriptVerb::PadAxis);
    EXPECT_EQ(e[1].padAxis, PadAxis::LeftTrigger);
    EXPECT_FLOAT_EQ(e[1].value, 0.8f);
    EXPECT_EQ(e[2].padAxis, PadAxis::LeftX);
    EXPECT_FLOAT_EQ(e[2].value, -1);
    EXPECT_EQ(e[3].verb, ScriptVerb::PadButton);
    EXPECT_EQ(e[3].padButton, PadButton::A);
    EXPECT_EQ(e[3].action, ScriptAction::Press);
    EXPECT_EQ(e[4].action, ScriptAction::Down);
    EXPECT_EQ(e[5].padButton, PadButton::DpadLeft);
    EXPECT_EQ(e[5].action, ScriptAction::Up) << "release is up";
    EXPECT_EQ(e[6].action, ScriptAction::Up);
    EXPECT_EQ(e[7].verb, ScriptVerb::PadDisconnect);
}

TEST(GamepadScriptParse, BadPadLinesSayWhatIsWrong) {
    // The cases cover missing words, extra words, unknown names and bad values. "nan" is in the
    // list because number parsers commonly accept it, and it must still be refused as an axis
    // value.
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"1 pad", "usage: pad connect"},
        {"1 pad plug", "usage: pad connect"},
        {"1 pad connect now", "usage: pad connect"},
        {"1 pad axis lefttrigger", "usage: pad axis"},
        {"1 pad axis throttle 1", "unknown pad axis 'throttle'"},
        {"1 pad axis leftx full", "must be a number"},
        {"1 pad axis leftx nan", "must be a number"},
        {"1 pad button a", "usage: pad button"},
        {"1 pad button z press", "unknown pad button 'z'"},
        {"1 pad button a hold", "down, up or press"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParseResult r = ParseScript(std::string("0 pad connect\n") + c.line + "\n");
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(r.errors[0].find("script:2: "), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.why), std::string::npos) << r.errors[0];
        EXPECT_EQ(r.script.events.size(), 1u);
    }
}

class GamepadScriptPlayerTest : public EngineTest {
  protected:
    // Parses the text, adds a player for it to the engine and returns the one the engine now
    // holds. A parse error marks the test as failed but does not stop it, so the player then runs
    // with the events that could be read.
    ScriptPlayer& Play(std::string_view text) {
        const ScriptParseResult r = ParseScript(text, "pad.txt");
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.errors[0]);
        engine.AddSystem(MakeScriptPlayer(r.script));
        return *engine.GetSystem<ScriptPlayer>();
    }
    // The target is a point on the engine's clock, not a duration. The small margin keeps rounding
    // in the summed frame times from costing an extra frame when the clock lands just short of the
    // target.
    void RunUntil(double seconds) {
        while (engine.time().realtimeSinceStartup + 1e-6 < seconds) engine.Step(test::kFrame);
    }
    Input& in() { return engine.input(); }
};

TEST_F(GamepadScriptPlayerTest, PlugsThePadInPressesForAFrameAndPullsItOut) {
    // There is no connect line here on purpose: the axis line at 0.2 has to plug the pad in by
    // itself, and the check at 0.1 shows it was not connected before.
    ScriptPlayer& player = Play(
        "0.2 pad axis righttrigger 0.54\n"
        "0.5 pad button y press\n"
        "1 pad button b down\n"
        "2 pad disconnect\n");
    RunUntil(0.1);
    EXPECT_FALSE(in().padConnected());
    RunUntil(0.25);
    EXPECT_TRUE(in().padConnected()) << "the first pad line plugs the pad in";
    // 0.54 comes back as 0.5, so the dead zone also shifts values that lie outside it.
    EXPECT_NEAR(in().GetPadAxis(PadAxis::RightTrigger), 0.5f, 1e-4f) << "the dead zone applies";

    int framesHeld = 0;
    // Steps singly to count the frames, since a press could be missed between two later checks.
    // The stretch contains the press at 0.5 and ends before the next line at 1.
    while (engine.time().realtimeSinceStartup < 0.9) {
        engine.Step(test::kFrame);
        if (in().GetPadButton(PadButton::Y)) ++framesHeld;
    }
    EXPECT_EQ(framesHeld, 1) << "a press is down for one frame";

    RunUntil(1.5);
    EXPECT_TRUE(in().GetPadButton(PadButton::B));
    // The script neither lets go of B nor returns the trigger to 0, so both readings must be
    // cleared by the disconnect itself.
    RunUntil(2.1);
    EXPECT_FALSE(in().padConnected());
    EXPECT_FALSE(in().GetPadButton(PadButton::B));
    EXPECT_EQ(in().GetPadAxis(PadAxis::RightTrigger), 0.f);
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(player.warnings().empty());
}

}  // namespace
}  // namespace fw::platform
