// The crash, station and rescue demos through the executable, each on a fresh profile: the crash
// wrecks the truck, the station fills the tank for money, the tow takes the truck to Berlin's
// depot for money.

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

// Built from the path of this source file, so the scripts come from the source tree and not from
// beside the test program.
const fs::path kDemos = fs::path(__FILE__).parent_path() / "../../scripts/demo";

class DamageDemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Ids get reused, so a folder left by an earlier run is removed before the new one is
        // made.
        dir_ = fs::temp_directory_path() / fmt::format("fw-damagedemo-{}", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Plays the demo `name` on a fresh profile; the scene at the end and the profile after it.
    void Demo(const std::string& name) {
        const fs::path data = dir_ / name;
        const fs::path dump = dir_ / (name + ".json");
        EXPECT_EQ(RunExecutable(fmt::format("--headless --scene Main --seconds 900 --script "
                                            "\"{}\" --dump-scene \"{}\"",
                                            (kDemos / (name + ".txt")).string(), dump.string()),
                                data, dir_ / "out.txt", dir_ / "err.txt"),
                  0)
            << ReadText(dir_ / "err.txt");
        log_ = ReadText(dir_ / "out.txt") + ReadText(dir_ / "err.txt");
        scene_ = json::parse(ReadText(dump));
        // The second run reads the same data folder, so it prints the profile as the demo left it.
        // It writes to the same two output files, which is why the demo's own output is read
        // before this point.
        EXPECT_EQ(RunExecutable("profile dump", data, dir_ / "out.txt", dir_ / "err.txt"), 0);
        profile_ = json::parse(ReadText(dir_ / "out.txt"))["properties"];
    }
    // Returns a pointer into scene_, good until the next Demo replaces the dump, or null when no
    // object has that path.
    const json* At(const std::string& path) const {
        return FindDumpedObject(scene_, [&](const json& o) { return o.value("path", "") == path; });
    }
    // Distance over the ground in x and z, with height left out, from the saved position to the
    // object. A missing object gives 1e9, so a "closer than" check fails instead of reading
    // through null.
    float DistanceToPath(const std::string& path) const {
        const json* o = At(path);
        if (!o) return 1e9f;
        const json& p = profile_["LastPosition"];
        const float dx = p["x"].get<float>() - (*o)["position"][0].get<float>();
        const float dz = p["z"].get<float>() - (*o)["position"][2].get<float>();
        return std::sqrt(dx * dx + dz * dz);
    }

    fs::path dir_;
    std::string log_;
    json scene_, profile_;
};

TEST_F(DamageDemoTest, TheCrashDemoWrecksTheTruck) {
    Demo("crash");
    // The stored value runs down towards 0 as the truck is wrecked, hence the upper bound.
    EXPECT_LE(profile_["TruckDamage"].get<float>(), 0.05f);
    const json* wreck = At("UI/DashBoard/TruckDamage/Wreck");
    ASSERT_NE(wreck, nullptr);
    EXPECT_TRUE((*wreck)["activeInHierarchy"].get<bool>()) << "the repair button is offered";
    const json* dialog = At("UI/RepairGas");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE((*dialog)["activeInHierarchy"].get<bool>()) << "and pressed: the repair dialog";
}

TEST_F(DamageDemoTest, TheStationDemoFillsTheTankForMoney) {
    Demo("station");
    EXPECT_FLOAT_EQ(profile_["Fuel"].get<float>(), 1);
    EXPECT_GT(profile_["MoneySpent"].get<float>(), 0);
    // What is left and what was spent must add up to the 10000 the profile starts with, whatever
    // the fuel cost.
    EXPECT_FLOAT_EQ(profile_["Money"].get<float>() + profile_["MoneySpent"].get<float>(), 10000);
}

TEST_F(DamageDemoTest, TheRescueDemoTowsTheTruckToTheDepot) {
    Demo("rescue");
    EXPECT_LT(DistanceToPath("Areas/SpawnPoints/Berlin/TruckSpawn"), 1);
    EXPECT_FLOAT_EQ(profile_["MoneySpent"].get<float>(), 500);
    EXPECT_FLOAT_EQ(profile_["Money"].get<float>(), 9500);
}

}  // namespace
}  // namespace fw::test
