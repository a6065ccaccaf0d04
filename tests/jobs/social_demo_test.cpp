// The game services' demo through the executable: on a fresh profile the pause panel opens the
// achievement screen, closes it, and leaves the leaderboard screen open with the player's rows.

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

// Two steps up from tests/jobs is the root that holds scripts/demo/social.txt.
const fs::path kScript = fs::path(__FILE__).parent_path() / "../../scripts/demo/social.txt";

TEST(SocialDemoTest, TheLeaderboardScreenIsOpenAtTheEndWithThePlayersRows) {
    // The process id keeps runs going on at the same time apart; clearing the directory first
    // drops what an earlier process with the same id may have left, so the profile under data
    // starts fresh.
    const fs::path dir = fs::temp_directory_path() / fmt::format("fw-socialdemo-{}", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dump = dir / "scene.json";
    // An ASSERT, because the dump parsed next may not exist after a failed run; the program's
    // error output goes into the failure message.
    ASSERT_EQ(RunExecutable(fmt::format("--headless --scene Main --seconds 900 --script \"{}\" "
                                        "--dump-scene \"{}\"",
                                        kScript.string(), dump.string()),
                            dir / "data", dir / "out.txt", dir / "err.txt"),
              0)
        << ReadText(dir / "err.txt");
    const json scene = json::parse(ReadText(dump));
    const auto at = [&](const std::string& path) {
        return FindDumpedObject(scene, [&](const json& o) { return o.value("path", "") == path; });
    };
    const json* title = at("GameServicesScreen/Panel/Title");
    // Stops here on null, since the next check dereferences it.
    ASSERT_NE(title, nullptr) << "the leaderboard screen is open";
    EXPECT_EQ((*title)["text"], "排行榜");
    EXPECT_NE(at("GameServicesScreen/Panel/Rows/leaderboard_km_driven"), nullptr);
    EXPECT_NE(at("GameServicesScreen/Panel/Rows/leaderboard_completed_jobs"), nullptr);
    EXPECT_EQ(at("GameServicesScreen/Panel/Rows/ontheroad"), nullptr) << "achievements closed";
    EXPECT_EQ(ReadText(dir / "err.txt").find("no object"), std::string::npos)
        << ReadText(dir / "err.txt");
    // A failing ASSERT returns before this line, so the outputs of such a run stay on disk.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fw::test
