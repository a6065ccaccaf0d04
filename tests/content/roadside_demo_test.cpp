// The roadside demo through the executable on a fresh profile: the truck ends in the A9's lay-by
// between Berlin and Leipzig, unhurt, with the motorway's piece and its roadside shown, seen from
// the cabin.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/executable_run.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the executable twice on one temporary profile: first the scripted drive, which dumps its
// scene as JSON, then a profile dump that shows what the drive saved. The checks read only those
// texts, looking objects up by the end of their path or by tag. The script is found relative to
// this source file, so the source tree must be there at run time.
const fs::path kDemos = fs::path(__FILE__).parent_path() / "../../scripts/demo";

class RoadsideDemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("fw-roadsidedemo-{}", getpid());
        // A folder left by an earlier process with the same id would make the profile not fresh.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Compares only the end of the path, so parents in front of it do not matter. An object without a
// path counts as an empty one and does not match.
const json* Ending(const json& scene, const std::string& end) {
    return FindDumpedObject(scene, [&](const json& o) {
        const std::string path = o.value("path", "");
        return path.size() >= end.size() && path.ends_with(end);
    });
}

float FlatDistance(const json& a, const json& b) {
    // Elements 0 and 2 are x and z; height is left out. From (3, 1, 4) to (0, 9, 0) the result is
    // 5.
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

TEST_F(RoadsideDemoTest, TheTruckStandsInTheLayByUnhurtAndTheRoadsideIsShown) {
    const fs::path data = dir_ / "profile", dump = dir_ / "scene.json";
    const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    ASSERT_EQ(RunExecutable(fmt::format("--headless --scene Main --seconds 900 --script \"{}\" "
                                        "--dump-scene \"{}\"",
                                        (kDemos / "roadside.txt").string(), dump.string()),
                            data, out, err),
              0)
        << ReadText(err);
    // An exit code of 0 does not settle it: this message in the error text fails the test as well.
    EXPECT_EQ(ReadText(err).find("the script goes on"), std::string::npos) << ReadText(err);
    const json scene = json::parse(ReadText(dump));

    const json* layBy = Ending(scene, "Map/A9/Roadside/LayBy");
    const json* truck =
        FindDumpedObject(scene, [](const json& o) { return o.value("tag", "") == "Player"; });
    ASSERT_TRUE(layBy);
    ASSERT_TRUE(truck);
    EXPECT_LT(FlatDistance((*truck)["position"], (*layBy)["position"]), 6.f);
    for (const char* shown : {"Map/A9/Roadside/Barriers", "Map/A9/Roadside/Signs",
                              "Map/A9/Roadside/Lamps", "Map/A9/Roadside/Copses"}) {
        const json* group = Ending(scene, shown);
        ASSERT_TRUE(group) << shown;
        // A missing key reads as false and fails too.
        EXPECT_TRUE(group->value("activeInHierarchy", false)) << shown;
    }
    const json* label = Ending(scene, "UI/DashBoard/Change Camera Button/Text");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->value("text", ""), "3/3");

    // Must use the same data folder as the drive; out and err are written afresh.
    ASSERT_EQ(RunExecutable("profile dump", data, out, err), 0);
    const json profile = json::parse(ReadText(out))["properties"];
    // Here 1 stands for the unhurt truck.
    EXPECT_EQ(profile["TruckDamage"], 1);
}

}  // namespace
}  // namespace fw::test
