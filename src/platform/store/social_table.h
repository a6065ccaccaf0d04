#pragma once
// The local game services' table in the profile file: each leaderboard's best score and each
// achievement's progress. It lives beside the preference stores and is written the same way, every
// change its own committed transaction, so it is as durable as the profile.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fw::platform {

class ProfileDatabase;

class SocialTable {
  public:
    struct Score {
        std::string leaderboardId;
        std::int64_t value = 0;
    };
    struct Progress {
        std::string achievementId;
        /// 0 to 100; 100 is unlocked.
        double percent = 0;
    };

    /// Works on the database current at each call (ProfileDatabase::Current).
    SocialTable() = default;

    /// Keeps `value` when it beats the stored best (or there is none); false when it could not
    /// be saved.
    bool SubmitScore(std::string_view leaderboardId, std::int64_t value);
    /// Keeps `percent` (clamped to 0…100) when it is more than the stored progress; false when it
    /// could not be saved.
    bool SubmitProgress(std::string_view achievementId, double percent);

    /// The stored best; empty when there is none or the row cannot be read.
    std::optional<std::int64_t> BestScore(std::string_view leaderboardId);
    /// The stored progress; empty when there is none or the row cannot be read.
    std::optional<double> ProgressOf(std::string_view achievementId);

    /// Every readable row, by id. A row that cannot be read is logged once and left out; the next
    /// report for its id replaces it.
    std::vector<Score> Scores();
    std::vector<Progress> Achievements();

  private:
    /// The kind column: never renumber, the numbers are in the file.
    enum class Kind : int { Score = 1, Achievement = 2 };
    struct Row {
        std::string id;
        /// Empty when the stored value is not a number of the row's kind.
        std::optional<double> number;
        std::optional<std::int64_t> integer;
    };
    std::vector<Row> Read(Kind kind, std::optional<std::string_view> id);
    bool Submit(Kind kind, std::string_view id, double number, std::int64_t integer);
    void ReportGarbled(Kind kind, const std::string& id, std::string_view what);
    void ReportFailure(std::string_view what, int code);
    /// Rows already logged as unreadable, "kind:id".
    std::set<std::string> reported_;
    bool failureReported_ = false;
};

}  // namespace fw::platform
