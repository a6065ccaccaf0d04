// The delivery demo through the executable: on a fresh profile the script takes a job in Berlin,
// couples its trailer, delivers it to Milan with automatic parking and doubles the pay; the
// completion panel shows the amounts and the experience and the profile holds them.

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

// Runs the game's executable twice on one data directory: first headless with the demo script,
// dumping the scene, then with "profile dump" to print what the first run saved. The expected pay,
// distance and experience are worked out from the reward and kilometres in that profile, so no
// particular offer is fixed here. The dumped scene is then searched by object path to compare the
// panel with the same figures.
const fs::path kScript = fs::path(__FILE__).parent_path() / "../../scripts/demo/deliver.txt";

class DeliverDemoTest : public ::testing::Test {
  protected:
    // The process id keeps parallel runs apart, and removing the directory first clears what an
    // aborted run with the same id left, so the profile starts fresh.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fmt::format("fw-deliverdemo-{}", getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int Run(const std::string& args) {
        return RunExecutable(args, dir_ / "data", dir_ / "out.txt", dir_ / "err.txt");
    }
    std::string Read(const fs::path& name) { return ReadText(dir_ / name); }
    // An absent object reads as "(missing)", which a failed comparison tells apart from an empty
    // label.
    std::string Text(const json& scene, const std::string& path) {
        const json* o =
            FindDumpedObject(scene, [&](const json& n) { return n.value("path", "") == path; });
        return o ? o->value("text", "") : "(missing)";
    }
    bool Active(const json& scene, const std::string& path) {
        const json* o =
            FindDumpedObject(scene, [&](const json& n) { return n.value("path", "") == path; });
        return o && o->value("active", false);
    }

    fs::path dir_;
};

TEST_F(DeliverDemoTest, TheDemoDeliversAJobAndTheProfileKeepsItsPay) {
    ASSERT_EQ(Run(fmt::format("--headless --scene Main --seconds 900 --script \"{}\" "
                              "--dump-scene \"{}\"",
                              kScript.string(), (dir_ / "scene.json").string())),
              0)
        << Read("err.txt");
    // A zero exit code is not enough: this message in the error output also fails the test.
    EXPECT_EQ(Read("err.txt").find("the script goes on"), std::string::npos) << Read("err.txt");
    ASSERT_EQ(Run("profile dump"), 0);
    const json p = json::parse(Read("out.txt"))["properties"];

    // Settling clears the job id to 0 but leaves the destination in the profile, so both can be
    // checked.
    EXPECT_EQ(p["Job.JobID"], 0);
    EXPECT_EQ(p["Job.To"], "Milan");
    EXPECT_EQ(p["IsTrailerContacted"], false);
    EXPECT_EQ(p["CompetedJobs"], 1);
    const float reward = p["Job.Reward"].get<float>();
    // Parked automatically with intact cargo: the reward alone, paid twice with the video.
    EXPECT_NEAR(p["MoneyEarnt"].get<float>(), reward, 0.01f);
    // The doubling reaches the balance but not the earnings. With a reward of 3000 the balance is
    // 16000 and the earnings 3000.
    EXPECT_NEAR(p["Money"].get<float>(), 10000 + 2 * reward, 0.01f);
    // The distance counted may differ from the job's by -10 to +9: a 250 km job counts 240 to 259.
    const int km = p["Job.Km"].get<int>(), driven = p["DistanceDriven"].get<int>();
    EXPECT_GE(driven, km - 10);
    EXPECT_LE(driven, km + 9);
    // A sixth of the reward, cut to whole points: 10000 gives 1666, which is level 2 with 666 left
    // over.
    const int xp = static_cast<int>(reward / 6);
    EXPECT_EQ(p["Level"].get<int>(), 1 + xp / 1000);
    EXPECT_EQ(p["Xp"].get<int>(), xp % 1000);

    const json scene = json::parse(Read("scene.json"));
    EXPECT_TRUE(Active(scene, "UI/JobDone"));
    EXPECT_FALSE(Active(scene, "UI/Autopark"));
    EXPECT_EQ(Text(scene, "UI/JobDone/Panel/Content/Park"), "-");
    // With no parking bonus and no deduction, the total experience is that of the reward.
    EXPECT_EQ(Text(scene, "UI/JobDone/Panel/Content/TotalXP"),
              Text(scene, "UI/JobDone/Panel/Content/RewardXP"));
    EXPECT_EQ(Text(scene, "UI/JobDone/Panel/Top/Dist/Text"), fmt::format("{} KM", driven));
    EXPECT_NE(Text(scene, "UI/JobDone/Panel/Content/Total"),
              Text(scene, "UI/JobDone/Panel/Content/Reward"));
    // The Chinese label of a doubled reward, as this run does not choose English.
    EXPECT_EQ(Text(scene, "UI/JobDone/Panel/Double/Text"), "已领取");
}

}  // namespace
}  // namespace fw::test
