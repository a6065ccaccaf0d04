// The game's own main scene through the executable: a fresh profile's first drive, a second start
// from where the first one stopped, and a profile whose job trailer cannot be spawned.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/executable_run.h"
#include "platform/base/date_time.h"
#include "platform/base/math.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every test owns a directory named after the process and the test, so runs side by side don't
// share a profile. The data folder in it outlives a single Run, which is what lets a later start
// pick up what an earlier one stored.
class MainSceneRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               fmt::format("fw-main-{}-{}", getpid(),
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and process ids come round again, so a
        // leftover directory of the same name is possible.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A short trial run. The test is skipped when the run fails and also names the missing
        // scene; another kind of failure lets the test go on, so that it shows up there and isn't
        // hidden as a skip.
        if (Run("--headless --scene Main --seconds 0.1") != 0 &&
            Contains(Read("err.txt"), "there is no scene \"Main\""))
            GTEST_SKIP() << "the executable has no main scene yet";
        // The trial run may have written a profile, and with it the next drive would no longer be
        // the first.
        fs::remove_all(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs share the data folder and the two capture files, so whatever a test wants from a run's
    // log has to be read before the next run, and Profile() is a run too.
    int Run(const std::string& args) {
        return RunExecutable(args, dir_ / "data", dir_ / "out.txt", dir_ / "err.txt");
    }
    /// Drives for `seconds` and returns the scene as it was at the end.
    json Drive(double seconds) {
        // ASSERT_ macros need a function returning void, so a failed run is recorded here with its
        // error text and the parsing below still goes ahead.
        EXPECT_EQ(Run(fmt::format(
                      "--headless --scene Main --seconds {} --dump-scene \"{}\" --stats \"{}\"",
                      seconds, (dir_ / "scene.json").string(), (dir_ / "stats.json").string())),
                  0)
            << Read("err.txt");
        EXPECT_EQ(json::parse(Read("stats.json"))["scene"], "Main");
        return json::parse(Read("scene.json"));
    }
    // Asks the executable itself for the stored profile, so the values have been through the disk
    // and don't come from this process.
    json Profile() {
        EXPECT_EQ(Run("profile dump"), 0);
        return json::parse(Read("out.txt"));
    }
    /// Writes into the profile while the game is not running.
    void EditProfile(const std::function<void()>& edit) {
        auto db = platform::ProfileDatabase::Open(dir_ / "data");
        // The Prefs setters take no database and work on the current one. It is unset again before
        // db goes out of scope, so no pointer to a closed database stays behind, and the file is
        // released before the next run opens it.
        platform::ProfileDatabase::SetCurrent(db.get());
        edit();
        platform::ProfileDatabase::SetCurrent(nullptr);
    }
    std::string Read(const char* name) { return ReadText(dir_ / name); }
    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    static platform::Vec3 Position(const json& object) {
        return {object["position"][0].get<float>(), object["position"][1].get<float>(),
                object["position"][2].get<float>()};
    }
    // The profile dump writes a vector as an object with x, y and z; the scene dump, read by
    // Position, writes an array of three.
    static platform::Vec3 Vec(const json& v) {
        return {v["x"].get<float>(), v["y"].get<float>(), v["z"].get<float>()};
    }

    fs::path dir_;
};

TEST_F(MainSceneRunTest, AFreshProfilesFirstDriveStartsAtTheSpawnPointAtNoon) {
    const std::int64_t noon = platform::DateTime::TodayAtNoon().Ticks();
    const json scene = Drive(10);
    const json profile = Profile();
    const json& p = profile["properties"];
    EXPECT_EQ(p["FirstRun"], false);
    EXPECT_EQ(profile["obscured"]["TruckBought(Renault)"], true);
    EXPECT_EQ(profile["obscured"]["TruckBought(CurtainSide)"], true);
    // Ten seconds of driving move the game's clock on by ten minutes from noon today.
    EXPECT_GE(p["Time"].get<std::int64_t>(), noon);
    // Ten game minutes are expected, so the limit of one hour leaves room for a slow start yet
    // still catches a clock that began at another time of day.
    EXPECT_LT(p["Time"].get<std::int64_t>(), noon + platform::kTicksPerHour);
    EXPECT_FLOAT_EQ(p["Fuel"].get<float>(), 1);
    const json* spawn =
        FindDumpedObject(scene, [](const json& o) { return o["tag"] == "SpawnPoint"; });
    ASSERT_NE(spawn, nullptr);
    // Nobody touches the controls in a headless run, so after ten seconds the truck may have
    // settled on its wheels but not driven off.
    EXPECT_LT(glm::distance(Vec(p["LastPosition"]), Position(*spawn)), 1.0f);
}

TEST_F(MainSceneRunTest, ASecondStartResumesWhereTheFirstStopped) {
    Drive(3);
    const platform::Vec3 saved = Vec(Profile()["properties"]["LastPosition"]);
    const json scene = Drive(1);
    const json* truck =
        FindDumpedObject(scene, [](const json& o) { return o["path"] == "Truck/Renault"; });
    ASSERT_NE(truck, nullptr);
    EXPECT_LT(glm::distance(Position(*truck), saved), 0.5f);
    // The tutorial belongs to the first run; its absence shows that the second start recognised
    // the stored profile.
    EXPECT_EQ(FindDumpedObject(scene, [](const json& o) { return o["name"] == "Tutorial(Clone)"; }),
              nullptr);
}

TEST_F(MainSceneRunTest, AJobWhoseTrailerCannotBeSpawnedIsDropped) {
    // This drive creates the profile, so the job written next is met by an ordinary later start
    // and not by a first run.
    Drive(1);
    EditProfile([] {
        Prefs::Job::SetName("NoSuchTrailer");
        Prefs::Job::SetFrom("Berlin");
        Prefs::Job::SetTo("Munich");
        Prefs::Job::SetJobID(3);
        // Marked as coupled on purpose: dropping the job has to clear this flag as well as the job
        // id, or the profile would claim a trailer that doesn't exist.
        Prefs::SetIsTrailerContacted(true);
    });
    const json scene = Drive(2);
    // Read before Profile(), whose own run also writes to err.txt.
    const std::string log = Read("err.txt");
    const json profile = Profile();
    const json& p = profile["properties"];
    EXPECT_EQ(p["Job.JobID"], 0);
    EXPECT_EQ(p["IsTrailerContacted"], false);
    EXPECT_EQ(FindDumpedObject(scene, [](const json& o) { return o["tag"] == "Trailer"; }),
              nullptr);
    EXPECT_TRUE(Contains(log, "the job is dropped")) << log;
}

TEST_F(MainSceneRunTest, AJobsTrailerIsSpawnedCoupledOrAtItsStartCity) {
    // Both rounds go through the same steps with a fresh profile; the coupled flag alone decides
    // where the trailer appears and whether the route is active.
    for (const bool coupled : {false, true}) {
        Drive(1);
        EditProfile([coupled] {
            Prefs::Job::SetName("CurtainSide");
            Prefs::Job::SetFrom("Berlin");
            Prefs::Job::SetTo("Munich");
            Prefs::Job::SetKm(585);
            Prefs::Job::SetJobID(1);
            Prefs::SetIsTrailerContacted(coupled);
        });
        const json scene = Drive(3);
        const std::string log = Read("err.txt");
        EXPECT_FALSE(Contains(log, "failed")) << log;
        const json* trailer =
            FindDumpedObject(scene, [](const json& o) { return o["tag"] == "Trailer"; });
        ASSERT_NE(trailer, nullptr) << coupled;
        EXPECT_EQ((*trailer)["path"], "Truck/CurtainSide");
        const json* truck =
            FindDumpedObject(scene, [](const json& o) { return o["path"] == "Truck/Renault"; });
        const json* spot = FindDumpedObject(scene, [](const json& o) {
            return o["path"] == "Areas/SpawnPoints/Berlin/TrailerSpawn";
        });
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(spot, nullptr);
        // The distance is measured between the two objects' origins, so a coupled trailer is still
        // some metres from the truck. An uncoupled one has to stand on its spawn point within half
        // a metre.
        if (coupled)
            EXPECT_LT(glm::distance(Position(*trailer), Position(*truck)), 12.f);
        else
            EXPECT_LT(glm::distance(Position(*trailer), Position(*spot)), 0.5f);
        const json* route =
            FindDumpedObject(scene, [](const json& o) { return o["path"] == "NavigationPath"; });
        ASSERT_NE(route, nullptr);
        EXPECT_EQ((*route)["active"], coupled);
        EXPECT_EQ(Profile()["properties"]["Job.JobID"], 1);
        // Without this the second round would start from the first round's profile, with its job
        // and last position.
        fs::remove_all(dir_ / "data");
    }
}

}  // namespace
}  // namespace fw::test
