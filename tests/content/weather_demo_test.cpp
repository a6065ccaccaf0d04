// The camera and rain demos through the executable, each on a fresh profile: the camera demo ends
// in the cabin view with that choice stored, the rain demo in the rain with the wipers sweeping.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/executable_run.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Built from this source file's own path, so the demo scripts are found whatever the working
// directory, but the source tree must still be there at run time.
const fs::path kDemos = fs::path(__FILE__).parent_path() / "../../scripts/demo";

class WeatherDemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir_ = fs::temp_directory_path() / fmt::format("fw-weatherdemo-{}", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Plays `script` on a fresh profile; the scene at its end and the profile's properties.
    std::pair<json, json> Demo(const std::string& script) {
        // SetUp creates only dir_, so the profile directory starts out absent; playing the same
        // script twice in one test would reuse its profile.
        const fs::path data = dir_ / script, dump = dir_ / (script + ".json");
        const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        // ASSERT_* needs a void function, so a failed run is only recorded here and the parsing
        // below still goes ahead.
        EXPECT_EQ(RunExecutable(fmt::format("--headless --scene Main --seconds 900 --script "
                                            "\"{}\" --dump-scene \"{}\"",
                                            (kDemos / (script + ".txt")).string(), dump.string()),
                                data, out, err),
                  0)
            << ReadText(err);
        // Has to be read before the second run, which is given the same err file.
        EXPECT_EQ(ReadText(err).find("the script goes on"), std::string::npos) << ReadText(err);
        EXPECT_EQ(RunExecutable("profile dump", data, out, err), 0);
        return {json::parse(ReadText(dump)), json::parse(ReadText(out))["properties"]};
    }
    static const json* Ending(const json& scene, const std::string& end) {
        return FindDumpedObject(scene, [&](const json& o) {
            // An object without a path counts as an empty one and matches no ending used here.
            const std::string path = o.value("path", "");
            return path.size() >= end.size() && path.ends_with(end);
        });
    }

    fs::path dir_;
};

TEST_F(WeatherDemoTest, TheCameraDemoEndsInTheCabinViewAndStoresIt) {
    const auto [scene, profile] = Demo("cameras");
    // The stored number and the label count differently: the cabin view is 0 in the profile and
    // 3/3 on the button.
    EXPECT_EQ(profile["Camera"], 0);
    const json* label = Ending(scene, "UI/DashBoard/Change Camera Button/Text");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->value("text", ""), "3/3");
    const json* cabin = Ending(scene, "UI/DashBoard/InCam");
    ASSERT_TRUE(cabin);
    EXPECT_TRUE(cabin->value("activeInHierarchy", false));
}

TEST_F(WeatherDemoTest, TheRainDemoEndsInTheRainWithTheWipersOn) {
    const auto [scene, profile] = Demo("rain");
    const json* rain = Ending(scene, "Assets/Rain");
    ASSERT_TRUE(rain);
    // A missing field reads as false, so it fails the test instead of throwing.
    EXPECT_TRUE(rain->value("activeInHierarchy", false));
    for (const char* blade : {"Interior/Wiper/Wiper1", "Interior/Wiper/Wiper2"}) {
        const json* b = Ending(scene, blade);
        ASSERT_TRUE(b) << blade;
        EXPECT_TRUE(b->value("activeInHierarchy", false)) << blade;
    }
}

}  // namespace
}  // namespace fw::test
