#pragma once
// Game services that answer as a test tells them: signed in or not, each report a success or a
// failure, chosen scores and profiles. Every call is written down. Answers arrive at the start of
// the next frame, as the real services' do.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/social/game_services.h"

namespace fw::platform {

class ScriptedGameServices final : public GameServices {
  public:
    struct ScoreReport {
        std::string leaderboardId;
        std::int64_t score = 0;
    };
    struct ProgressReport {
        std::string achievementId;
        double percent = 0;
    };

    /// Signed in (or out) now, without a sign-in call.
    void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
    /// What SignIn answers; a success signs the player in.
    void SetSignInAnswer(bool success) { signInAnswer_ = success; }
    /// What every report answers while signed in (a report while signed out always fails).
    void SetReportAnswer(bool success) { reportAnswer_ = success; }
    /// What reports for this one id answer, overriding SetReportAnswer.
    void SetReportAnswer(std::string id, bool success) { answers_[std::move(id)] = success; }
    void SetPlayer(GameServicesUser player) { player_ = std::move(player); }
    /// What LoadScores answers for `leaderboardId` in both views (a failure for any other).
    void SetScores(std::string leaderboardId, LeaderboardPage page);
    /// What LoadScores answers for `leaderboardId` in `view` only.
    void SetScores(std::string leaderboardId, LeaderboardView view, LeaderboardPage page);
    /// The profiles LoadUsers picks from.
    void SetUsers(std::vector<GameServicesUser> users) { users_ = std::move(users); }

    void SignIn(Answer done) override;
    bool IsSignedIn() const override { return signedIn_; }
    std::string PlayerId() const override { return signedIn_ ? player_.id : std::string(); }
    std::string PlayerName() const override { return signedIn_ ? player_.name : std::string(); }
    std::shared_ptr<Texture> PlayerPicture() const override {
        return signedIn_ ? player_.picture : nullptr;
    }
    void ReportScore(std::string_view leaderboardId, std::int64_t score, Answer done) override;
    void ReportProgress(std::string_view achievementId, double percent, Answer done) override;
    void LoadScores(std::string_view leaderboardId, LeaderboardView view, int maxRows,
                    ScoresAnswer done) override;
    void LoadUsers(const std::vector<std::string>& userIds, UsersAnswer done) override;
    void ShowAchievementsUI() override { ++achievementScreens_; }
    void ShowLeaderboardUI() override { ++leaderboardScreens_; }

    /// Every report made, in order (also those made while signed out).
    const std::vector<ScoreReport>& scoreReports() const { return scoreReports_; }
    const std::vector<ProgressReport>& progressReports() const { return progressReports_; }
    /// How many times `achievementId` was reported.
    int ProgressCount(std::string_view achievementId) const;
    int signInCalls() const { return signInCalls_; }
    int achievementScreens() const { return achievementScreens_; }
    int leaderboardScreens() const { return leaderboardScreens_; }
    /// Forgets the reports written down so far.
    void ClearReports();

  private:
    bool AnswerFor(std::string_view id) const;
    bool signedIn_ = true;
    bool signInAnswer_ = true;
    bool reportAnswer_ = true;
    std::map<std::string, bool, std::less<>> answers_;
    GameServicesUser player_{"player-1", "Player", nullptr};
    /// By view: Top, then Me.
    std::map<std::string, LeaderboardPage, std::less<>> pages_[2];
    std::vector<GameServicesUser> users_;
    std::vector<ScoreReport> scoreReports_;
    std::vector<ProgressReport> progressReports_;
    int signInCalls_ = 0;
    int achievementScreens_ = 0;
    int leaderboardScreens_ = 0;
};

}  // namespace fw::platform
