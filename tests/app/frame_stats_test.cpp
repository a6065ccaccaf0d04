// The run statistics of a drawn run count the scene's triangles beside its draw calls, so a
// change to the world can be weighed by what it costs to draw.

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

TEST(FrameStatsRun, ADrawnRunReportsTrianglesBesideDrawCalls) {
    const fs::path dir = fs::temp_directory_path() / fmt::format("fw-framestats-{}", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path stats = dir / "stats.json", shot = dir / "shot.png";
    ASSERT_EQ(RunExecutable(fmt::format("--headless --scene Main --seconds 1 --stats \"{}\" "
                                        "--screenshot \"{}\"",
                                        stats.string(), shot.string()),
                            dir / "data", dir / "out.txt", dir / "err.txt"),
              0)
        << ReadText(dir / "err.txt");
    const json s = json::parse(ReadText(stats));
    ASSERT_TRUE(s.contains("triangles"));
    EXPECT_GT(s["draw_calls"]["median"].get<double>(), 0);
    // The yard alone is thousands of triangles; the maximum is never below the median.
    EXPECT_GT(s["triangles"]["median"].get<double>(), 1000);
    EXPECT_GE(s["triangles"]["max"].get<double>(), s["triangles"]["median"].get<double>());
    // A one-second run has no frame past its scene's first second to call slow.
    ASSERT_TRUE(s["slow_frames"]["first"].is_array());
    EXPECT_EQ(s["slow_frames"]["count"].get<int>(), 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fw::test
