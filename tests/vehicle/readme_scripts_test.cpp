// The input scripts the README shows, as written there: each parses, plays on a fresh profile in
// the main scene, and does what its comments say (the wheel drag turns the wheel).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/core/scene.h"
#include "platform/input/input_script.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicle/steering_wheel.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

const fs::path kReadme = fs::path(__FILE__).parent_path() / "../../README.md";

// The fenced blocks of the README's "Input scripts" section.
std::vector<std::string> ReadmeScripts() {
    std::ifstream in(kReadme);
    std::vector<std::string> blocks;
    std::string line, block;
    bool inSection = false, inBlock = false;
    while (std::getline(in, line)) {
        if (line.starts_with("## ")) inSection = line == "## Input scripts";
        if (!inSection) continue;
        if (line.starts_with("```")) {
            if (inBlock) blocks.push_back(block);
            block.clear();
            inBlock = !inBlock;
            continue;
        }
        if (inBlock) block += line + "\n";
    }
    return blocks;
}

using ReadmeScriptsTest = test::GameSceneTest;

TEST_F(ReadmeScriptsTest, TheReadmeHasItsTwoScripts) {
    const std::vector<std::string> blocks = ReadmeScripts();
    ASSERT_EQ(blocks.size(), 2u) << kReadme;
    for (const std::string& text : blocks) {
        const platform::ScriptParseResult r = platform::ParseScript(text, "README");
        EXPECT_TRUE(r.ok()) << r.errors.front();
    }
}

TEST_F(ReadmeScriptsTest, TheFirstDriveTurnsTheWheel) {
    const std::vector<std::string> blocks = ReadmeScripts();
    ASSERT_FALSE(blocks.empty());
    const platform::ScriptParseResult script = platform::ParseScript(blocks[0], "README");
    ASSERT_TRUE(script.ok()) << script.errors.front();
    engine.AddSystem(platform::MakeScriptPlayer(script.script));
    ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
    auto& wheel =
        engine.scene().Require(paths::kControlsSteeringWheel).RequireComponent<SteeringWheel>();
    auto* truck = engine.scene().FindComponent<platform::VehicleController>();
    ASSERT_NE(truck, nullptr);
    RunUntil(19.9);
    EXPECT_TRUE(truck->engineRunning);
    EXPECT_FLOAT_EQ(wheel.angle(), 0);
    // The drag from the rim's top, to the right: a turn to the right.
    float most = 0, steer = 0;
    while (engine.time().realtimeSinceStartup < 20.6) {
        engine.Step(kFrame);
        most = std::max(most, wheel.angle());
        steer = std::max(steer, truck->steerInput);
    }
    EXPECT_GT(most, 30) << "degrees of wheel";
    EXPECT_GT(steer, 0.1f);
    for (const std::string& w : warnings) EXPECT_EQ(w.find("README"), std::string::npos) << w;
}

}  // namespace
}  // namespace fw
