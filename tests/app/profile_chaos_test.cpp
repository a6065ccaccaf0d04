// The real game killed at random moments: starting, driving, taking a job, inside its saves.
// After each kill the profile opens cleanly and every value committed before the run is intact.

#include "app/executable_run.h"
#include "platform/base/log.h"
#include "platform/store/prefs_store.h"
#include "profile/prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fw {
namespace {

namespace fs = std::filesystem;

// Starts the game on `dataDir` with `script` for `seconds` of play, its output thrown away.
pid_t StartGame(const fs::path& dataDir, const std::string& script, const std::string& seconds) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(FW_EXE_PATH, FW_EXE_PATH, "--headless", "--scene", "Main", "--seconds",
              seconds.c_str(), "--script", script.c_str(), "--data-dir", dataDir.c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

struct Committed {
    float money = 4321.5f;
    int level = 4;
    int jobs = 9;
    std::string player = "Ana";
    std::string quality = "Low";
};

TEST(ProfileChaosTest, AGameKilledAtRandomMomentsLosesNothingCommittedBeforeTheKill) {
    std::string pattern = (fs::temp_directory_path() / "fw_chaos_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path data = root / "data";
    const Committed committed;
    {
        auto db = platform::ProfileDatabase::Open(data);
        platform::ProfileDatabase::SetCurrent(db.get());
        Prefs::SetMoney(committed.money);
        Prefs::SetLevel(committed.level);
        Prefs::SetCompetedJobs(committed.jobs);
        Prefs::SetPlayer(committed.player);
        Prefs::SetQuality(committed.quality);
        platform::ProfileDatabase::SetCurrent(nullptr);
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // From the first moments of the start to well into the drive and its job.
    std::uniform_int_distribution<int> killAfterMs(50, 3500);
    const fs::path demos = fs::path(__FILE__).parent_path() / "../../scripts/demo";
    const std::vector<std::string> scripts{(demos / "drive.txt").string(),
                                           (demos / "job.txt").string()};
    std::int64_t lastClock = 0;
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        const int delay = killAfterMs(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay) +
                     " ms");
        // Every other run quits by itself around the kill, so kills land in its quit save too.
        const std::string seconds = round % 2 ? "120" : std::to_string(1 + round % 3);
        const pid_t game = StartGame(data, scripts[round / 2 % scripts.size()], seconds);
        ASSERT_GT(game, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);

        std::vector<std::string> warnings;
        platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
            if (level >= platform::LogLevel::Warning) warnings.emplace_back(text);
        });
        auto db = platform::ProfileDatabase::Open(data);
        platform::ProfileDatabase::SetCurrent(db.get());
        EXPECT_FALSE(db->File().empty());
        EXPECT_EQ(db->OpenNotice(), platform::ProfileDatabase::Notice::None);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        EXPECT_EQ(Prefs::Money(), committed.money);
        EXPECT_EQ(Prefs::Level(), committed.level);
        EXPECT_EQ(Prefs::CompetedJobs(), committed.jobs);
        EXPECT_EQ(Prefs::Player(), committed.player);
        EXPECT_EQ(Prefs::Quality(), committed.quality);
        // The drive's own values are those of some save: a clock that never goes back and a
        // truck in the world.
        EXPECT_GE(Prefs::Time(), lastClock);
        lastClock = Prefs::Time();
        const platform::Vec3 at = Prefs::LastPosition();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        platform::ProfileDatabase::SetCurrent(nullptr);
        db.reset();
        platform::SetLogSink({});
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace fw
