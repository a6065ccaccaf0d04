// The welcome screen through the executable, as a player's shell starts it: a plain launch ends
// there with the first-launch values stored; a name typed there chooses the graphics quality and
// Exit ends the process with the profile kept; the demo leaves a drive for the menu and drives
// again with Play.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/executable_run.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kDemo = fs::path(__FILE__).parent_path() / "../../scripts/demo/welcome.txt";

class WelcomeRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("fw-welcome-{}", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int Run(const std::string& args) {
        return RunExecutable(args, dir_ / "data", dir_ / "out.txt", dir_ / "err.txt");
    }
    json Stats(const std::string& args) {
        EXPECT_EQ(
            Run(fmt::format("--headless {} --stats \"{}\"", args, (dir_ / "stats.json").string())),
            0)
            << ReadText(dir_ / "err.txt");
        return json::parse(ReadText(dir_ / "stats.json"));
    }
    json Profile() {
        EXPECT_EQ(Run("profile dump"), 0);
        return json::parse(ReadText(dir_ / "out.txt"));
    }
    fs::path Script(const std::string& text) {
        const fs::path file = dir_ / "script.txt";
        std::ofstream(file) << text;
        return file;
    }
    static std::vector<std::string> Scenes(const json& stats) {
        std::vector<std::string> names;
        for (const json& s : stats["scenes"]) names.push_back(s["name"]);
        return names;
    }

    fs::path dir_;
};

TEST_F(WelcomeRunTest, APlainLaunchEndsInTheWelcomeScreenWithTheFirstLaunchValues) {
    const json stats = Stats("--seconds 8");
    EXPECT_EQ(stats["scene"], "Welcome");
    EXPECT_EQ(Scenes(stats), (std::vector<std::string>{"health", "Welcome"}));
    const json& welcome = stats["scenes"][1];
    EXPECT_GT(welcome["first_frame_ms"].get<double>(), 0);
    const json profile = Profile();
    const json& flags = profile["plain"];
    EXPECT_GT(flags["width"].get<int>(), 0);
    EXPECT_EQ(profile["properties"]["Player"], "Guest");
    // A guest gets no automatic quality choice: the name dialog waits for a name.
    EXPECT_EQ(flags.value("IsQualitySet", 0), 0);
}

TEST_F(WelcomeRunTest, ANameChoosesTheQualityAndExitEndsTheGameWithTheProfileKept) {
    const fs::path script = Script(
        "1.0 type UI/EnterName/Bg/InputField Max\n"
        "1.5 click UI/EnterName/Bg/Ok\n"
        "2.5 click UI/Quality/Bg/Ok\n"
        "3.5 click UI/Channel/Exit\n");
    const json stats = Stats(fmt::format("--seconds 60 --script \"{}\"", script.string()));
    EXPECT_EQ(stats["scene"], "Welcome");
    EXPECT_LT(stats["frames"].get<int>(), 60 * 10) << "Exit ended the run, not the clock";
    const json profile = Profile();
    EXPECT_EQ(profile["properties"]["Player"], "Max");
    EXPECT_EQ(profile["plain"]["IsQualitySet"], 1);
    EXPECT_EQ(profile["plain"]["IsQualitySet1"], 1);
    const std::string quality = profile["properties"]["Quality"];
    // Drawn on a software rasteriser here, whose score stops at the top of the medium tier.
    EXPECT_TRUE(quality == "Low" || quality == "Medium") << quality;
}

TEST_F(WelcomeRunTest, TheDemoLeavesADriveForTheWelcomeScreenAndPlaysAgain) {
    const json stats =
        Stats(fmt::format("--scene Main --seconds 900 --script \"{}\"", kDemo.string()));
    EXPECT_EQ(stats["scene"], "Main");
    EXPECT_EQ(Scenes(stats), (std::vector<std::string>{"Main", "Welcome", "Main"}));
    const json profile = Profile();
    EXPECT_EQ(profile["properties"]["Player"], "Max");
    EXPECT_EQ(profile["plain"]["IsQualitySet"], 1);
}

}  // namespace
}  // namespace fw::test
