// The autopilot through the executable, on a fresh profile and a plain launch (the splash, the
// welcome scene, then driving): it delivers a first job by the controls alone, and the profile
// shows the pay, the experience and the distance, with one log line per stage.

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

class AutodriveRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("fw-autodrive-{}", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(AutodriveRunTest, AFreshProfileGetsAFirstDeliveryDoneAndPaid) {
    // The first job from Berlin takes about twelve and a half minutes of game time.
    ASSERT_EQ(RunExecutable("--headless --autodrive --seconds 900", dir_ / "data", dir_ / "out.txt",
                            dir_ / "err.txt"),
              0)
        << ReadText(dir_ / "err.txt");
    const std::string log = ReadText(dir_ / "out.txt") + ReadText(dir_ / "err.txt");
    for (const char* stage :
         {"pressed Play in the welcome scene", "took the job Berlin to", "coupled the trailer",
          "on the road to", "parked automatically at", "delivered to"})
        EXPECT_NE(log.find(stage), std::string::npos) << stage << "\n" << log;
    EXPECT_EQ(log.find("cancelling the job"), std::string::npos) << log;

    ASSERT_EQ(RunExecutable("profile dump", dir_ / "data", dir_ / "out.txt", dir_ / "err.txt"), 0);
    const json p = json::parse(ReadText(dir_ / "out.txt"))["properties"];
    EXPECT_GE(p["CompetedJobs"].get<int>(), 1);
    const float earnt = p["MoneyEarnt"].get<float>();
    EXPECT_GT(earnt, 0);
    // Nothing was forfeited: the balance is the starting money plus the pay, less what each road
    // rescue the log tells of cost.
    int rescues = 0;
    for (std::size_t at = log.find("the road rescue set the truck"); at != std::string::npos;
         at = log.find("the road rescue set the truck", at + 1))
        ++rescues;
    EXPECT_NEAR(p["Money"].get<float>(), 10000.f + earnt - p["MoneySpent"].get<float>(), 1.f);
    EXPECT_NEAR(p["MoneySpent"].get<float>(), rescues * 500.f, 1.f);
    EXPECT_TRUE(p["Xp"].get<int>() > 0 || p["Level"].get<int>() > 1);
    EXPECT_GT(p["DistanceDriven"].get<int>(), 0);
    // Delivered, then on with a new job (or none yet): never the delivered one still pending.
    EXPECT_NE(p["CurrentCity"], "Berlin");
}

}  // namespace
}  // namespace fw::test
