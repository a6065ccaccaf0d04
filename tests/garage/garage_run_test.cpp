// The garage through the executable, as a player's runs leave it: the paint demo on a fresh
// profile, buying and driving the Volvo with money the profile holds, and customising it, which
// a second run starts with.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/executable_run.h"
#include "catalogue/market_catalogue.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Built from the location of this source file, so the demo is found whatever directory the tests
// are started in.
const fs::path kPaintDemo = fs::path(__FILE__).parent_path() / "../../scripts/demo/paint.txt";

// Each test runs the executable as a separate process and judges it by what it leaves on disk: the
// exit code, the error output, the picture, the scene dump and the profile dump. State passes from
// one run to the next only through the profile folder named by `data`.
class GarageRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Ids are reused, so leftovers under the same name are removed first.
        dir_ = fs::temp_directory_path() / fmt::format("fw-garage-{}", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Writes into the profile in `data` through the game's own store, as play would have.
    void Seed(const std::string& data, const std::function<void()>& write) {
        auto db = platform::ProfileDatabase::Open(dir_ / data);
        platform::ProfileDatabase::SetCurrent(db.get());
        write();
        // Cleared before db goes out of scope, so the current database never points at a closed
        // one. The profile is closed on return, before Play starts another process on it.
        platform::ProfileDatabase::SetCurrent(nullptr);
    }
    fs::path Script(const std::string& name, const std::string& lines) {
        const fs::path file = dir_ / name;
        // The temporary stream is flushed and closed at the end of this statement, so the script
        // is complete when the executable reads it.
        std::ofstream(file) << lines;
        return file;
    }
    /// Plays `script` on the profile in `data`, with a screenshot and a scene dump named after
    /// `run`; the profile dump after it.
    json Play(const std::string& data, const fs::path& script, const std::string& run) {
        // The scripts written in this file end with quit, long before the 900 seconds given here.
        // Checks in this method are EXPECTs because ASSERT cannot be used in a function that
        // returns a value.
        const int code = RunExecutable(
            fmt::format("--headless --scene Main --seconds 900 --script \"{}\" --screenshot "
                        "\"{}\" --dump-scene \"{}\"",
                        script.string(), (dir_ / (run + ".png")).string(),
                        (dir_ / (run + ".json")).string()),
            dir_ / data, dir_ / "out.txt", dir_ / "err.txt");
        EXPECT_EQ(code, 0) << ReadText(dir_ / "err.txt");
        EXPECT_EQ(ReadText(dir_ / "err.txt").find("[warning]"), std::string::npos)
            << ReadText(dir_ / "err.txt");
        EXPECT_GT(fs::file_size(dir_ / (run + ".png")), 10000u) << "a picture of the drive";
        EXPECT_EQ(RunExecutable("profile dump", dir_ / data, dir_ / "out.txt", dir_ / "err.txt"),
                  0);
        return json::parse(ReadText(dir_ / "out.txt"));
    }
    json Scene(const std::string& run) { return json::parse(ReadText(dir_ / (run + ".json"))); }
    // The result points into `scene`, so the caller must keep that object alive for as long as it
    // reads through the pointer. Null means that no object has this path.
    static const json* AtPath(const json& scene, const std::string& path) {
        return FindDumpedObject(scene, [&](const json& o) { return o.value("path", "") == path; });
    }

    fs::path dir_;
};

TEST_F(GarageRunTest, ThePaintDemoFitsARoofPartOnTheFirstTruckOfAFreshProfile) {
    const json profile = Play("fresh", kPaintDemo, "demo");
    const json& p = profile["properties"];
    EXPECT_EQ(p["CurrentTruck"], "Renault");
    EXPECT_EQ(p["TruckTopItem"], 1);
    // Nothing is seeded, so these numbers start from the money of a new profile: 10000 less 2500
    // for the roof part leaves 7500.
    EXPECT_EQ(p["Money"], 10000 - 2500);
    EXPECT_EQ(p["MoneySpent"], 2500);
    EXPECT_EQ(profile["obscured"]["BoughtTopItem(Renault, 1)"], true);
    EXPECT_TRUE(AtPath(Scene("demo"), "Truck/Renault/Chassis/Head/Upgrade/Top/1(Clone)"));
}

TEST_F(GarageRunTest, TheVolvoBoughtWithTheProfilesMoneyIsDrivenOnTheRoad) {
    Seed("rich", [] {
        Prefs::SetMoney(200000);
        Prefs::SetLevel(6);
    });
    // The first run flag is left as it is, so the tutorial has to be closed before the engine can
    // be started. The number opening each line is its time in seconds.
    const fs::path script = Script("buy.txt", R"(0.5  click "UI/Tutorial(Clone)/Start/Close"
1.0  click UI/StartEngine
5.0  click UI/Pause
6.0  click UI/SettingsPanel/Header/Garage
7.0  click UI/SettingsPanel/Garage/Garage/ScrollView/Viewport/Content/Volvo
8.0  click UI/SettingsPanel/Garage/Garage/Detail/Panel/BuyButton
9.0  click UI/SettingsPanel/Garage/Buy/Sure/Yes
10.0 click UI/SettingsPanel/Garage/Garage/Detail/Panel/DriveButton
11.0 click UI/SettingsPanel/Header/Resume
12.0 hold UI/Controls/Gas
14.0 click UI/Warn/Ok
20.0 release UI/Controls/Gas
22.0 quit
)");
    const json profile = Play("rich", script, "volvo");
    // Read from the catalogue, so the test survives a change of price as long as the seeded 200000
    // covers it.
    const float price = MarketCatalogue::Find("Volvo")->price;
    EXPECT_EQ(profile["obscured"]["TruckBought(Volvo)"], true);
    EXPECT_EQ(profile["properties"]["CurrentTruck"], "Volvo");
    EXPECT_EQ(profile["properties"]["Money"], 200000 - price);
    EXPECT_EQ(profile["properties"]["MoneySpent"], price);

    const json scene = Scene("volvo");
    const json* volvo = AtPath(scene, "Truck/Volvo");
    // Asserted, since the next line reads through the pointer.
    ASSERT_TRUE(volvo);
    EXPECT_TRUE(volvo->value("active", false));
    EXPECT_FALSE(AtPath(scene, "Truck/Renault")) << "the Renault is gone from the road";
    // The spawner hangs below the truck, so the Volvo that replaces the Renault must have one of
    // its own.
    EXPECT_TRUE(AtPath(scene, "Truck/Volvo/TrafficSpawner"));
}

TEST_F(GarageRunTest, ABlueBodyAndARoofPartArePaidStoredAndThereOnTheNextDrive) {
    Seed("volvo", [] {
        // With the first run over, the script needs no step for the tutorial.
        Prefs::SetFirstRun(false);
        Prefs::SetTruckBought("Renault");
        Prefs::SetTruckBought("Volvo");
        Prefs::SetCurrentTruck("Volvo");
        Prefs::SetMoney(20000);
        Prefs::SetLevel(6);
    });
    const fs::path script = Script("custom.txt", R"(1.0  click UI/StartEngine
5.0  click UI/Pause
6.0  click UI/SettingsPanel/Header/Garage
7.0  click UI/SettingsPanel/Garage/CustomiseTab
8.0  click UI/SettingsPanel/Garage/Customise/Colors/Body/Blue
9.0  click UI/SettingsPanel/Garage/Customise/TopSlot
10.0 click UI/SettingsPanel/Garage/Customise/Options/Top/1
11.0 click UI/SettingsPanel/Garage/Customise/Apply
12.0 click UI/SettingsPanel/Garage/Customise/Sure/Yes
13.0 click UI/SettingsPanel/Header/Resume
16.0 quit
)");
    const json first = Play("volvo", script, "custom");
    EXPECT_EQ(first["properties"]["TruckBottomColor"], "Blue");
    // Only the body was repainted, so the top keeps the red it had.
    EXPECT_EQ(first["properties"]["TruckTopColor"], "Red");
    EXPECT_EQ(first["properties"]["TruckTopItem"], 1);
    // One Apply pays for both changes: 500 for the paint and 2500 for the roof part leave 17000.
    EXPECT_EQ(first["properties"]["Money"], 20000 - 500 - 2500);
    EXPECT_EQ(first["obscured"]["BoughtTopItem(Volvo, 1)"], true);

    // The same profile folder without seeding: this run only starts the engine and quits. Equal
    // money shows that nothing is charged twice, and the roof part can come only from what the
    // first run stored.
    const json second =
        Play("volvo", Script("again.txt", "1.0 click UI/StartEngine\n4.0 quit\n"), "again");
    EXPECT_EQ(second["properties"]["Money"], first["properties"]["Money"]);
    EXPECT_TRUE(AtPath(Scene("again"), "Truck/Volvo/Chassis/Head/Upgrade/Top/1(Clone)"));
}

}  // namespace
}  // namespace fw::test
