// A new driver's first drive through the executable, each on a fresh profile: the first-drive
// demo (throttle and steering only) leaves Berlin's yard and stands on the A9 towards Leipzig
// within 90 s, with pictures of the sign before the plaza and of the motorway; and the throttle
// alone from the first start runs clear of every wall for 30 s, out along the avenue.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "app/executable_run.h"
#include "content/world/city_streets.h"
#include "content/world/road_network.h"
#include "content/world/world_layout.h"
#include "content/world/yard_layout.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::Vec2;
using platform::Vec3;

const fs::path kScript = fs::path(__FILE__).parent_path() / "../../scripts/demo/first_drive.txt";

const NodeLayout& Berlin() {
    return Network().nodes[static_cast<std::size_t>(NodeIndex("Berlin"))];
}

class FirstDriveDemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("fw-firstdrive-{}", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Plays `script` on a fresh profile in `data`, the last frame kept as `shot` if one is
    /// named (the frames are then drawn, which takes longer); the profile's properties after it.
    json Play(const fs::path& script, const std::string& data, const std::string& shot = "") {
        const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        std::string args =
            fmt::format("--headless --scene Main --seconds 900 --script \"{}\"", script.string());
        if (!shot.empty()) args += fmt::format(" --screenshot \"{}\"", (dir_ / shot).string());
        EXPECT_EQ(RunExecutable(args, dir_ / data, out, err), 0) << ReadText(err);
        if (!shot.empty()) {
            EXPECT_GT(fs::file_size(dir_ / shot), 10000u) << "a picture of the drive";
            if (const char* keep = std::getenv("FW_SHOT_DIR"))
                fs::copy_file(dir_ / shot, fs::path(keep) / shot,
                              fs::copy_options::overwrite_existing);
        }
        EXPECT_EQ(RunExecutable("profile dump", dir_ / data, out, err), 0);
        return json::parse(ReadText(out))["properties"];
    }
    /// The demo's lines before `seconds`, and a quit then.
    fs::path Cut(double seconds) {
        std::ifstream in(kScript);
        std::stringstream cut;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            double at = 0;
            if (!(words >> at)) continue;  // a comment
            if (at < seconds) cut << line << '\n';
        }
        cut << seconds << " quit\n";
        const fs::path file = dir_ / "cut.txt";
        std::ofstream(file) << cut.str();
        return file;
    }
    static Vec2 Position(const json& profile) {
        return {profile["LastPosition"]["x"].get<float>(),
                profile["LastPosition"]["z"].get<float>()};
    }

    fs::path dir_;
};

/// Where a point lies along the A9 from Berlin, and how far off its centre line.
std::pair<float, float> OnTheA9(Vec2 at) {
    const RoadGeometry* a9 = nullptr;
    for (const RoadGeometry& road : Network().roads)
        if (road.Def().name == std::string_view("A9")) a9 = &road;
    EXPECT_NE(a9, nullptr);
    EXPECT_EQ(WorldNodes()[static_cast<std::size_t>(a9->Def().from)].name, "Berlin");
    float nearest = std::numeric_limits<float>::infinity(), along = 0;
    for (const RoadSample& s : a9->samples) {
        const float d = glm::length(Vec2(s.point.x, s.point.z) - at);
        if (d < nearest) nearest = d, along = s.s;
    }
    return {along, nearest};
}

TEST_F(FirstDriveDemoTest, TheDemoLeavesTheYardAndStandsOnTheMotorwayTowardsLeipzig) {
    const auto [along, off] = OnTheA9(Position(Play(kScript, "drive")));
    EXPECT_LT(off, kRoadHalfWidth + 1.f) << "on the A9's asphalt";
    EXPECT_GT(along, kInnerRingRadius) << "past the plaza and the inner ring, out of the yard";
    // The picture of the motorway, from the drive as it stands there at half a minute.
    const auto [later, lane] = OnTheA9(Position(Play(Cut(30), "shot", "first_drive_motorway.png")));
    EXPECT_LT(lane, kRoadHalfWidth + 1.f);
    EXPECT_GT(later, kInnerRingRadius);
}

TEST_F(FirstDriveDemoTest, OnTheWayTheSignBeforeThePlazaIsInSight) {
    // The truck on the yard street with the plaza's sign ahead (the picture is for the eye).
    const json profile = Play(Cut(12.6), "sign", "first_drive_sign.png");
    const NodeLayout& berlin = Berlin();
    const Vec2 d = Position(profile) - Vec2(berlin.hub.x, berlin.hub.z);
    const float u = glm::dot(d, Vec2(berlin.along.x, berlin.along.z));
    EXPECT_GT(u, kPlazaRadius + 10.f) << "before the sign";
    EXPECT_LT(u, kYardGate) << "out of the gate";
}

TEST_F(FirstDriveDemoTest, TheThrottleAloneFromTheFirstStartMeetsNoWallForHalfAMinute) {
    const fs::path script = dir_ / "throttle.txt";
    std::ofstream(script) << "0.5 click \"UI/Tutorial(Clone)/Start/Close\"\n"
                             "1.0 click UI/StartEngine\n"
                             "4.0 hold UI/Controls/Gas\n"
                             "8.0 click UI/Warn/Ok\n"
                             "34.0 quit\n";
    const json profile = Play(script, "throttle");
    EXPECT_FLOAT_EQ(profile["TruckDamage"].get<float>(), 1.f) << "no crash";
    const NodeLayout& berlin = Berlin();
    const Vec3 start = berlin.At(kFirstStart.x, kFirstStart.y);
    const Vec2 run = Position(profile) - Vec2(start.x, start.z);
    const Vec2 ahead(-berlin.along.x, -berlin.along.z);
    EXPECT_GT(glm::dot(run, ahead), 300.f) << "straight out through the gate, far down the avenue";
    EXPECT_LT(std::abs(run.x * ahead.y - run.y * ahead.x), kStreetHalfWidth)
        << "and in its lane the whole way";
}

}  // namespace
}  // namespace fw::test
