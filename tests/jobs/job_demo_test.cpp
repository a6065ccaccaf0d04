// The job demo through the executable: on a fresh profile the script takes a job in Berlin; the
// trailer waits at Berlin's trailer spawn and the parking spot at the destination, and a second
// headless run offers and takes the very same job.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/executable_run.h"
#include "catalogue/custom.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays the same script on two separate data directories and compares the jobs recorded in the two
// profiles. A play is two runs of the executable: the demo itself, which saves the profile and
// dumps the scene, and a dump of that profile as JSON. The first scene dump is also measured, to
// see that the trailer and the parking spot lie where the recorded job says.
const fs::path kScript = fs::path(__FILE__).parent_path() / "../../scripts/demo/job.txt";

class JobDemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("fw-jobdemo-{}", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The data directory changes with the play, while the two output files are shared, so they
    // must be read before the next run.
    int Run(const std::string& data, const std::string& args) {
        return RunExecutable(args, dir_ / data, dir_ / "out.txt", dir_ / "err.txt");
    }
    std::string Read(const fs::path& name) { return ReadText(dir_ / name); }
    /// Plays the demo on a fresh profile in `data`; the profile's properties after it.
    json Demo(const std::string& data) {
        // The scene dump is named after the data directory, a.json for "a", so the second play
        // does not overwrite the first one's. A failed run is reported here but does not stop the
        // play.
        EXPECT_EQ(Run(data, fmt::format("--headless --scene Main --seconds 900 --script \"{}\" "
                                        "--dump-scene \"{}\"",
                                        kScript.string(), (dir_ / (data + ".json")).string())),
                  0)
            << Read("err.txt");
        // Needs the same data directory as the demo, since it prints the profile saved there.
        EXPECT_EQ(Run(data, "profile dump"), 0);
        return json::parse(Read("out.txt"))["properties"];
    }

    // Gives null when no dumped object has the path, so callers check the pointer before they use
    // it.
    static const json* AtPath(const json& scene, const std::string& path) {
        return FindDumpedObject(scene, [&](const json& o) { return o.value("path", "") == path; });
    }
    // Straight-line distance between two dumped positions: offsets of 1, 2 and 2 give the root of
    // 9, which is 3.
    static float Distance(const json& a, const json& b) {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            const float d = a["position"][i].get<float>() - b["position"][i].get<float>();
            sum += d * d;
        }
        return std::sqrt(sum);
    }

    fs::path dir_;
};

TEST_F(JobDemoTest, TheDemoTakesAJobFromBerlinAndASecondRunTakesTheSame) {
    const json first = Demo("a");
    EXPECT_EQ(first["CurrentCity"], "Berlin");
    EXPECT_NE(first["Job.JobID"].get<int>(), 0);
    EXPECT_EQ(first["Job.From"], "Berlin");
    const std::string to = first["Job.To"];
    // The destination is not fixed here; it has to be a city the catalogue knows, and not the
    // start.
    EXPECT_TRUE(Custom::CityFromName(to)) << to;
    EXPECT_NE(to, "Berlin");
    EXPECT_GT(first["Job.Reward"].get<float>(), 0);
    EXPECT_GT(first["Job.Km"].get<int>(), 0);
    EXPECT_EQ(first["IsTrailerContacted"], false);

    const json scene = json::parse(Read("a.json"));
    const json* trailer =
        FindDumpedObject(scene, [](const json& o) { return o.value("tag", "") == "Trailer"; });
    const json* spawn = AtPath(scene, "Areas/SpawnPoints/Berlin/TrailerSpawn");
    // Stops the test here, as the distance below reads through both pointers.
    ASSERT_TRUE(trailer && spawn);
    EXPECT_LT(Distance(*trailer, *spawn), 3.f);
    const json* spot = AtPath(scene, "Areas/DeliverAreas/" + to + "/ParkSpot(Clone)");
    const json* park = AtPath(scene, "Areas/DeliverAreas/" + to + "/ParkPoint");
    ASSERT_TRUE(spot && park);
    EXPECT_LT(Distance(*spot, *park), 0.5f);

    // A fresh directory, so nothing saved by the first play can make the jobs agree.
    const json second = Demo("b");
    // Compared as stored, so even the reward must match exactly and not just nearly.
    for (const char* key : {"Job.JobID", "Job.Name", "Job.From", "Job.To", "Job.Km", "Job.Reward"})
        EXPECT_EQ(second[key], first[key]) << key;
}

}  // namespace
}  // namespace fw::test
