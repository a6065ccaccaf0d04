// Recording a run through the executable and replaying the recording headless on a copy of the
// starting profile: the same drive to the centimetre and the same profile values, with frames of
// many lengths, keys, the pad, tilt, the wheel and a first launch through the welcome screen.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/executable_run.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A drive whose frames last from 4 ms to a fifth of a second, as a busy window's do.
constexpr const char* kDrive = R"(# frames of many lengths, the on-screen controls, keys and the pad
0    frames 0.016 0.031 0.004 0.2 0.0167 0.009 0.05
0.5  click "UI/Tutorial(Clone)/Start/Close"
1.0  click UI/StartEngine
4.0  hold  UI/Controls/Gas
6.0  frames 0.0213 0.0071 0.0333
8.0  drag  "UI/Controls/SteeeringWheel/Steering Wheel" 120 0 0.5 0 120
10.0 key D down
11.3 key D up
12.0 frames 0.011
13.0 pad axis leftx -0.7
14.5 pad axis leftx 0
15.0 tilt -0.3
16.0 release UI/Controls/Gas
16.5 key S down
18.0 key S up
18.5 key L press
19.0 quit
)";

class RecordReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("fw-record-{}", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "recorded");
        fs::create_directories(dir_ / "replayed");
    }
    void TearDown() override { fs::remove_all(dir_); }

    int Run(const std::string& args, const std::string& data) {
        return RunExecutable(args, dir_ / data, dir_ / "out.txt", dir_ / "err.txt");
    }
    json Profile(const std::string& data) {
        EXPECT_EQ(Run("profile dump", data), 0);
        return json::parse(ReadText(dir_ / "out.txt"));
    }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = dir_ / name;
        std::ofstream(file) << text;
        return file;
    }
    // The truck's chassis in a scene dump.
    static json Truck(const fs::path& dump) {
        const json tree = json::parse(ReadText(dump));
        const json* chassis = FindDumpedObject(tree, [](const json& o) {
            const std::string path = o.value("path", "");
            return o.value("tag", "") == "Player" && path.ends_with("/Chassis");
        });
        return chassis ? (*chassis)["position"] : json();
    }
    static double Apart(const json& a, const json& b) {
        double sum = 0;
        for (int i = 0; i < 3; ++i) sum += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
        return std::sqrt(sum);
    }
    // Records `args` into recorded/, replays the recording into replayed/ with no other option
    // than the dump, and returns the recording.
    std::string RecordAndReplay(const std::string& args) {
        const fs::path recording = dir_ / "recording.txt";
        EXPECT_EQ(Run(fmt::format("--headless {} --record \"{}\" --dump-scene \"{}\"", args,
                                  recording.string(), (dir_ / "recorded.json").string()),
                      "recorded"),
                  0)
            << ReadText(dir_ / "err.txt");
        EXPECT_EQ(Run(fmt::format("--headless --script \"{}\" --dump-scene \"{}\"",
                                  recording.string(), (dir_ / "replayed.json").string()),
                      "replayed"),
                  0)
            << ReadText(dir_ / "err.txt");
        return ReadText(recording);
    }

    fs::path dir_;
};

TEST_F(RecordReplayTest, AReplayDrivesTheSameDriveWithTheRecordedFrameLengths) {
    const fs::path drive = Write("drive.txt", kDrive);
    const std::string recording =
        RecordAndReplay(fmt::format("--scene Main --script \"{}\"", drive.string()));

    // The recording says how the run began and how long each frame took.
    EXPECT_NE(recording.find("0 seed 5489\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("0 scene Main\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find(" frames 0.016 0.031 0.004 0.2 0.0167 0.009 0.05"), std::string::npos)
        << recording;
    EXPECT_NE(recording.find(" frames 0.0213 0.0071 0.0333"), std::string::npos);
    EXPECT_NE(recording.find(" key D down\n"), std::string::npos);
    EXPECT_NE(recording.find(" pad axis leftx -0.7\n"), std::string::npos);
    EXPECT_NE(recording.find(" quit\n"), std::string::npos);

    const json recorded = Truck(dir_ / "recorded.json");
    const json replayed = Truck(dir_ / "replayed.json");
    ASSERT_TRUE(recorded.is_array() && replayed.is_array());
    EXPECT_LT(Apart(recorded, replayed), 0.01) << recorded << " / " << replayed;

    // Not a truck that stood still: the same script at a steady 1/60 s ends elsewhere, since
    // the frame lengths are part of the drive.
    std::string steadyText;
    std::istringstream lines(kDrive);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" frames ") == std::string::npos) steadyText += line + "\n";
    const fs::path steadyDrive = Write("steady.txt", steadyText);
    ASSERT_EQ(Run(fmt::format("--headless --scene Main --script \"{}\" --dump-scene \"{}\"",
                              steadyDrive.string(), (dir_ / "steady.json").string()),
                  "steady"),
              0);
    const json steady = Truck(dir_ / "steady.json");
    const json start = [&] {
        EXPECT_EQ(Run(fmt::format("--headless --scene Main --seconds 0.1 --dump-scene \"{}\"",
                                  (dir_ / "start.json").string()),
                      "start"),
                  0);
        return Truck(dir_ / "start.json");
    }();
    EXPECT_GT(Apart(start, recorded), 20.0) << "the truck drove off";
    EXPECT_GT(Apart(steady, recorded), 0.01) << "steady frames drive another drive";

    const json a = Profile("recorded");
    const json b = Profile("replayed");
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.empty());
}

// A plain launch goes through the splash and the welcome screen, where a first name is typed and
// the graphics quality is chosen from the device's measure: the replay starts there too, with
// the same measure, and ends with the same profile.
TEST_F(RecordReplayTest, AFirstLaunchThroughTheWelcomeScreenReplaysToTheSameProfile) {
    const fs::path script = Write("welcome.txt", R"(0 frames 0.02 0.013
4.0  type  UI/EnterName/Bg/InputField Max
4.5  click UI/EnterName/Bg/Ok
5.5  click UI/Quality/Bg/Ok
6.5  click UI/Buttons/Play
14.0 click "UI/Tutorial(Clone)/Start/Close"
15.0 click UI/StartEngine
17.0 hold  UI/Controls/Gas
24.0 quit
)");
    const std::string recording = RecordAndReplay(fmt::format("--script \"{}\"", script.string()));
    EXPECT_EQ(recording.find(" scene "), std::string::npos) << "the plain launch is kept";
    EXPECT_NE(recording.find("0 device "), std::string::npos) << recording;
    EXPECT_NE(recording.find(" type UI/EnterName/Bg/InputField Max\n"), std::string::npos)
        << recording;

    const json a = Profile("recorded");
    EXPECT_EQ(a, Profile("replayed"));
    EXPECT_NE(a.dump().find("\"Max\""), std::string::npos) << a.dump(1);
    const json recorded = Truck(dir_ / "recorded.json");
    const json replayed = Truck(dir_ / "replayed.json");
    ASSERT_TRUE(recorded.is_array() && replayed.is_array());
    EXPECT_LT(Apart(recorded, replayed), 0.01);
}

// In a window the frames last what the machine takes to draw them, the seed is fresh and a
// real sound device may play: the headless replay still drives the same drive.
TEST_F(RecordReplayTest, AWindowRunReplaysHeadlessToTheCentimetre) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    const fs::path script = Write("window.txt", R"(0.5 click "UI/Tutorial(Clone)/Start/Close"
1.0 click UI/StartEngine
3.0 hold  UI/Controls/Gas
5.0 key D down
6.0 key D up
7.0 pad axis leftx 0.6
8.0 release UI/Controls/Gas
9.0 quit
)");
    const fs::path recording = dir_ / "recording.txt";
    ASSERT_EQ(
        Run(fmt::format("--scene Main --script \"{}\" --record \"{}\" --dump-scene \"{}\"",
                        script.string(), recording.string(), (dir_ / "recorded.json").string()),
            "recorded"),
        0)
        << ReadText(dir_ / "err.txt");
    ASSERT_EQ(Run(fmt::format("--headless --script \"{}\" --dump-scene \"{}\"", recording.string(),
                              (dir_ / "replayed.json").string()),
                  "replayed"),
              0)
        << ReadText(dir_ / "err.txt");
    const std::string text = ReadText(recording);
    EXPECT_EQ(text.find("0 seed 5489\n"), std::string::npos) << "a window seeds afresh";
    EXPECT_NE(text.find(" screen "), std::string::npos) << text;
    const json recorded = Truck(dir_ / "recorded.json");
    const json replayed = Truck(dir_ / "replayed.json");
    ASSERT_TRUE(recorded.is_array() && replayed.is_array());
    EXPECT_LT(Apart(recorded, replayed), 0.01) << recorded << " / " << replayed;
    EXPECT_EQ(Profile("recorded"), Profile("replayed"));
}

TEST_F(RecordReplayTest, ARecordingThatCannotBeWrittenStopsTheRunAtOnce) {
    EXPECT_EQ(Run("--headless --scene Main --seconds 1 --record /no-such-folder/r.txt", "recorded"),
              1);
    EXPECT_NE(ReadText(dir_ / "err.txt").find("cannot write the recording"), std::string::npos)
        << ReadText(dir_ / "err.txt");
    EXPECT_EQ(Run("--headless --scene Main --seconds 1 --record", "recorded"), 2)
        << "--record needs a file";
}

}  // namespace
}  // namespace fw::test
