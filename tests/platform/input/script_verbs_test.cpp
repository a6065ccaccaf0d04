// Verbs added to the script language: a verb an engine's layers added parses with its PATH and
// plays through its handler at its time, whose complaint is warned about with the script line; a
// verb nobody added stays a bad line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_fixture.h"
#include "platform/input/input_script.h"

namespace fw::platform {
namespace {

using test::EngineTest;

class ScriptVerbsTest : public EngineTest {
  protected:
    ScriptVerbsTest() {
        ScriptVerbs::Of(engine).Add("warp", [this](Engine&, const std::string& path) {
            played.push_back(path);
            return path == "Nowhere" ? std::string("no object \"Nowhere\"") : std::string();
        });
    }
    void RunUntil(double seconds) {
        while (engine.time().realtimeSinceStartup + 1e-6 < seconds) engine.Step(test::kFrame);
    }
    std::vector<std::string> played;
};

TEST_F(ScriptVerbsTest, AnAddedVerbPlaysItsPathAtItsTime) {
    const ScriptParseResult r =
        ParseScript("1 warp \"Areas/Deliver Areas/Milan\"\n2 warp Nowhere\n", "warp.txt",
                    &ScriptVerbs::Of(engine));
    ASSERT_TRUE(r.ok()) << r.errors[0];
    ASSERT_EQ(r.script.events.size(), 2u);
    EXPECT_EQ(r.script.events[0].verb, ScriptVerb::Added);
    EXPECT_EQ(r.script.events[0].added, "warp");
    engine.AddSystem(MakeScriptPlayer(r.script));

    RunUntil(0.9);
    EXPECT_TRUE(played.empty());
    RunUntil(1.1);
    EXPECT_EQ(played, std::vector<std::string>{"Areas/Deliver Areas/Milan"});
    RunUntil(2.1);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(LoggedWith({"warp.txt:2", "no object \"Nowhere\""}), 1);
    EXPECT_TRUE(engine.GetSystem<ScriptPlayer>()->finished());
}

TEST_F(ScriptVerbsTest, AVerbNobodyAddedIsABadLine) {
    for (const ScriptVerbs* verbs : {static_cast<const ScriptVerbs*>(nullptr),
                                     static_cast<const ScriptVerbs*>(&ScriptVerbs::Of(engine))}) {
        const ScriptParseResult r = ParseScript("1 teleport Truck\n2 warp\n", "bad.txt", verbs);
        ASSERT_EQ(r.errors.size(), 2u);
        EXPECT_NE(r.errors[0].find("bad.txt:1: unknown verb 'teleport'"), std::string::npos)
            << r.errors[0];
        EXPECT_NE(r.errors[1].find("bad.txt:2:"), std::string::npos) << r.errors[1];
    }
}

}  // namespace
}  // namespace fw::platform
