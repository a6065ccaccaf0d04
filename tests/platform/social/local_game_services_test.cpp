// The local game services on a real profile file: scores and achievements survive closing and
// reopening it, a garbled row is logged and left out, ids it does not know are refused, answers
// come a frame later, and its two screens list what is stored and close with their button.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/social/game_services_screen.h"
#include "platform/social/local_game_services.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"

namespace fw::platform {
namespace {

namespace fs = std::filesystem;

// One step at 60 frames a second.
constexpr float kFrame = 1.f / 60;

// The ids the services will accept; the tests use others to provoke a refusal. One leaderboard has
// no formatter and the other turns 1200 into "1200 KM".
LocalServicesCatalogue TestCatalogue() {
    LocalServicesCatalogue c;
    c.leaderboards = {{"jobs", "Jobs done", {}},
                      {"km", "Distance", [](std::int64_t v) { return std::to_string(v) + " KM"; }}};
    c.achievements = {
        {"first", "First", "One job"}, {"far", "Far", "Many km"}, {"rich", "Rich", "Much money"}};
    return c;
}

// Runs the services on a profile in a temporary directory of its own. Helpers report or load, then
// step one frame and hand back the answer, so tests read as if the calls were synchronous.
class LocalGameServicesTest : public ::testing::Test {
  protected:
    LocalGameServicesTest() {
        std::string pattern = (fs::temp_directory_path() / "fw_social_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
        // literal.
        dir_ = mkdtemp(pattern.data());
        SetLogSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) warnings.emplace_back(text);
        });
        Reopen();
    }
    ~LocalGameServicesTest() override {
        // The engine, which holds the services, goes before the profile they store into. The sink
        // goes after both, so warnings on closing are still taken, and the directory last, once
        // nothing has the file open.
        engine_.reset();
        profile_.reset();
        SetLogSink({});
        fs::remove_all(dir_);
    }

    /// Closes the profile and the engine (as quitting the game does) and opens both again.
    void Reopen() {
        // Both are closed before the profile is opened again, so the new one reads what really
        // reached the disk.
        engine_.reset();
        profile_.reset();
        profile_ = ProfileDatabase::Open(dir_);
        // Made current before the services are created, so they find this profile and not the
        // closed one.
        ProfileDatabase::SetCurrent(profile_.get());
        engine_ = std::make_unique<Engine>();
        InstallUiSystem(*engine_);
        // The engine takes ownership, so this pointer is good only until the next Reopen, which
        // replaces it. The cast is sound because the object passed in is of that type. The name is
        // read through a callback, so a test can change playerName at any time and the next ask
        // sees it.
        services = &static_cast<LocalGameServices&>(
            InstallGameServices(*engine_, std::make_unique<LocalGameServices>(LocalServicesSettings{
                                              .playerId = "me",
                                              .playerName = [this] { return playerName; },
                                              .catalogue = &TestCatalogue,
                                          })));
    }
    /// Closes the profile and changes its file by hand.
    void EditFile(const char* sql) {
        // The services and the profile are closed first, so no open connection works on the file
        // while it is changed from outside.
        engine_.reset();
        profile_.reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "profile.db").string().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        // Closed before Reopen, which opens the same file.
        sqlite3_close(db);
        Reopen();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Step(kFrame);
    }
    /// What a report answers, once its frame has come.
    std::optional<bool> Score(const char* id, std::int64_t value) {
        // Empty means not answered yet, so a report that never answers compares equal to neither
        // true nor false. The callback writes to this local, which is valid because the frame that
        // delivers the answer is stepped before returning.
        std::optional<bool> answer;
        services->ReportScore(id, value, [&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        Frames(1);
        return answer;
    }
    std::optional<bool> Progress(const char* id, double percent) {
        std::optional<bool> answer;
        services->ReportProgress(id, percent, [&](bool ok) { answer = ok; });
        Frames(1);
        return answer;
    }
    // Loads one board and waits for the answer. A refused load and an empty board both give a page
    // without scores; pass success to tell them apart.
    LeaderboardPage Load(const char* id, bool* success = nullptr) {
        LeaderboardPage page;
        services->LoadScores(id, LeaderboardView::Top, 7, [&](bool ok, const LeaderboardPage& p) {
            page = p;
            if (success) *success = ok;
        });
        Frames(1);
        return page;
    }
    World& scene() { return engine_->scene(); }
    // The text shown at a path below the screen's root object.
    std::string Label(const std::string& path) {
        return scene()
            .Require(std::string(GameServicesScreen::kName) + "/" + path)
            .RequireComponent<Text>()
            .text;
    }
    // Presses and releases in separate frames, so the UI sees both states. The position is taken
    // first, as the tap may remove the object.
    void Tap(const std::string& path) {
        const Vec2 at = ScreenCenterOf(scene().Require(path));
        engine_->input().TouchDown(3, at);
        Frames(1);
        engine_->input().TouchUp(3);
        Frames(1);
    }

    const fs::path& dir() const { return dir_; }

    std::string playerName = "Anna";
    LocalGameServices* services = nullptr;
    std::vector<std::string> warnings;

  private:
    fs::path dir_;
    // Members are destroyed in reverse order, so the engine would go before the profile here as
    // well.
    std::unique_ptr<ProfileDatabase> profile_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(LocalGameServicesTest, ScoresAndAchievementsSurviveReopeningTheProfile) {
    EXPECT_EQ(Score("km", 1200), true);
    EXPECT_EQ(Score("km", 800), true);  // a lower score keeps the best
    EXPECT_EQ(Score("jobs", 3), true);
    EXPECT_EQ(Progress("first", 100), true);
    EXPECT_EQ(Progress("far", 40), true);
    // From here on everything comes from the file, not from memory.
    Reopen();

    const LeaderboardPage km = Load("km");
    ASSERT_EQ(km.scores.size(), 1u);
    EXPECT_EQ(km.scores[0].value, 1200);
    EXPECT_EQ(km.scores[0].rank, 1);
    EXPECT_EQ(km.scores[0].userId, "me");
    EXPECT_EQ(km.localUserId, "me");
    ASSERT_TRUE(km.localUserScore.has_value());
    EXPECT_EQ(km.localUserScore->value, 1200);
    EXPECT_EQ(Load("jobs").scores.at(0).value, 3);

    services->ShowAchievementsUI();
    // Unlocked achievements over all those in the catalogue; 40 percent does not count.
    EXPECT_EQ(Label("Panel/Subtitle"), "1 / 3");
    EXPECT_EQ(Label("Panel/Rows/first/Status"), "Unlocked");
    EXPECT_EQ(Label("Panel/Rows/far/Status"), "Locked · 40%");
    // Without any stored progress the percentage is left out.
    EXPECT_EQ(Label("Panel/Rows/rich/Status"), "Locked");
    EXPECT_TRUE(warnings.empty());
}

// Proves that a report is stored by the time it returns, not when the profile closes: a child
// process reports, says so through a pipe and is killed with its database still open.
TEST_F(LocalGameServicesTest, AReportThatReturnedSurvivesAKilledProcess) {
    // A directory of its own, since the fixture's database is open in the parent and an SQLite
    // connection must not be used across a fork.
    const fs::path other = dir() / "killed";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto db = ProfileDatabase::Open(other);
        ProfileDatabase::SetCurrent(db.get());
        SocialTable table;
        // The byte is sent only after both calls have returned, and it carries whether both
        // succeeded.
        const char done = table.SubmitScore("km", 4321) && table.SubmitProgress("first", 100);
        // _exit ends the child without running the parent's exit handlers or the rest of the test
        // suite.
        if (write(ready[1], &done, 1) != 1) _exit(1);
        // Waits to be killed, so no destructor gets a chance to close or flush the database.
        for (;;) pause();
    }
    char done = 0;
    // Blocks until the child has finished its reports, so the kill cannot come too early.
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    EXPECT_TRUE(done);
    kill(child, SIGKILL);
    // Once this returns the child is gone and its file locks with it, so the database can be
    // opened here.
    waitpid(child, nullptr, 0);

    auto db = ProfileDatabase::Open(other);
    ProfileDatabase::SetCurrent(db.get());
    SocialTable table;
    EXPECT_EQ(table.BestScore("km"), 4321);
    EXPECT_EQ(table.ProgressOf("first"), 100);
    db.reset();
}

TEST_F(LocalGameServicesTest, AGarbledRowIsLoggedOnceLeftOutAndReplacedByTheNextReport) {
    EXPECT_EQ(Score("km", 500), true);
    EXPECT_EQ(Progress("first", 100), true);
    // Three ways to garble a row: text in place of a number, a percentage above 100, and a blob
    // for an achievement never reported.
    EditFile(
        "UPDATE social SET value = 'lots' WHERE id = 'km';"
        "UPDATE social SET value = 250 WHERE id = 'first';"
        "INSERT INTO social VALUES (2, 'far', x'00ff');");

    // Starts false, so a true can only come from the answer: a garbled row leaves the board empty
    // but is no failure.
    bool ok = false;
    EXPECT_TRUE(Load("km", &ok).scores.empty());
    EXPECT_TRUE(ok);
    // Loaded again, as the screen is shown again below, to check that the same row is not logged
    // twice.
    EXPECT_TRUE(Load("km").scores.empty());
    services->ShowAchievementsUI();
    EXPECT_EQ(Label("Panel/Rows/first/Status"), "Locked");
    EXPECT_EQ(Label("Panel/Rows/far/Status"), "Locked");
    services->ShowAchievementsUI();
    ASSERT_EQ(warnings.size(), 3u) << "one line per garbled row";
    EXPECT_NE(warnings[0].find("'km'"), std::string::npos);

    // 7 is below the 500 stored first, yet it is kept: a garbled row counts as no score, so there
    // is no best to beat.
    EXPECT_EQ(Score("km", 7), true);
    EXPECT_EQ(Load("km").scores.at(0).value, 7);
    EXPECT_EQ(Progress("first", 100), true);
    services->ShowAchievementsUI();
    EXPECT_EQ(Label("Panel/Rows/first/Status"), "Unlocked");
}

TEST_F(LocalGameServicesTest, WhatItDoesNotKnowIsRefused) {
    EXPECT_EQ(Score("laps", 3), false);
    // The board is known, but negative scores are refused and, as the empty page below shows,
    // leave nothing stored.
    EXPECT_EQ(Score("km", -1), false);
    EXPECT_EQ(Progress("flying", 100), false);
    EXPECT_EQ(Progress("far", std::nan("")), false);
    EXPECT_EQ(Progress("far", 250), true);  // clamped: unlocked
    // Starts true, so the false must come from the answer.
    bool ok = true;
    Load("laps", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Load("km").scores.empty());
    services->ShowAchievementsUI();
    EXPECT_EQ(Label("Panel/Rows/far/Status"), "Unlocked");
}

TEST_F(LocalGameServicesTest, ThePlayerIsSignedInUnderTheProfileName) {
    EXPECT_TRUE(services->IsSignedIn());
    std::optional<bool> signedIn;
    services->SignIn([&](bool ok) { signedIn = ok; });
    EXPECT_FALSE(signedIn.has_value());
    Frames(1);
    EXPECT_EQ(signedIn, true);
    EXPECT_EQ(services->PlayerName(), "Anna");
    playerName = " \t\n ";
    EXPECT_EQ(services->PlayerName(), "Guest");
    playerName = "Anna\nLee";
    // A line break becomes a space, so the name stays on one line.
    EXPECT_EQ(services->PlayerName(), "Anna Lee");
    playerName = "司机司机司机司机司机司机司机司机司机司机司机司机司机";
    // A long name is cut between characters. These take three bytes each in UTF-8, so a cut at any
    // byte could leave half a character.
    EXPECT_EQ(services->PlayerName(), "司机司机司机司机司机司机司机司机司机司机司机司机");

    std::vector<GameServicesUser> users;
    services->LoadUsers({"someone", "me"},
                        [&](const std::vector<GameServicesUser>& u) { users = u; });
    Frames(1);
    // The unknown id is left out of the answer, with no empty entry in its place.
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].id, "me");
}

TEST_F(LocalGameServicesTest, TheLeaderboardScreenListsThePlayersOwnRowsAndCloses) {
    // A name that looks like rich text markup, to show that it is not interpreted.
    playerName = "<color=#ff0000>Bo";
    EXPECT_EQ(Score("km", 5630), true);
    services->ShowLeaderboardUI();
    EXPECT_EQ(Label("Panel/Title"), "Leaderboard");
    EXPECT_EQ(Label("Panel/Rows/km/Title"), "Distance");
    // The catalogue's formatter writes the value.
    EXPECT_EQ(Label("Panel/Rows/km/Status"), "5630 KM");
    EXPECT_EQ(Label("Panel/Rows/km/Detail"), "#1  <color=#ff0000>Bo");
    EXPECT_FALSE(scene()
                     .Require(std::string(GameServicesScreen::kName) + "/Panel/Rows/km/Detail")
                     .RequireComponent<Text>()
                     .richText)
        << "a name is shown as typed";
    // A board without a score still has its row.
    EXPECT_EQ(Label("Panel/Rows/jobs/Status"), "No score yet");

    services->ShowLeaderboardUI();  // opening again keeps one screen
    int screens = 0;
    for (Transform* root : scene().roots())
        screens += root->gameObject().name() == GameServicesScreen::kName;
    EXPECT_EQ(screens, 1);

    // Goes through touch input and the button itself, not through a direct call to close.
    Tap(std::string(GameServicesScreen::kName) + "/Panel/Close");
    EXPECT_EQ(GameServicesScreen::Find(scene()), nullptr);
}

}  // namespace
}  // namespace fw::platform
