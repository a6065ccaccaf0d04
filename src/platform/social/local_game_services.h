#pragma once
// The game services of a device with no online service: the player is always signed in, scores
// and achievements are kept in the profile file, and the two screens are drawn with the engine's
// UI over the current scene. An online service plugs in behind the same interface.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/social/game_services.h"
#include "platform/store/social_table.h"

namespace fw::platform {

/// An achievement as the screens show it.
struct LocalAchievement {
    std::string id;
    std::string title;
    /// What it takes to unlock it.
    std::string description;
};

/// A leaderboard as the screens show it.
struct LocalLeaderboard {
    std::string id;
    std::string title;
    /// A score as the player reads it ("1,200 KM"); plain digits when empty.
    std::function<std::string(std::int64_t)> formatScore;
};

/// What the local service knows and shows, in the language of the moment.
struct LocalServicesCatalogue {
    /// Only these are accepted and shown, in this order.
    std::vector<LocalLeaderboard> leaderboards;
    std::vector<LocalAchievement> achievements;
    /// The screens' own texts.
    std::string achievementsTitle = "Achievements";
    std::string leaderboardTitle = "Leaderboard";
    std::string close = "Close";
    std::string unlocked = "Unlocked";
    std::string locked = "Locked";
    std::string noScore = "No score yet";
};

struct LocalServicesSettings {
    /// The player's id on this device.
    std::string playerId = "local";
    /// The player's name, asked each time it is needed (the profile may rename them).
    std::function<std::string()> playerName;
    /// Asked each time a report is checked or a screen opens.
    std::function<LocalServicesCatalogue()> catalogue;
};

class LocalGameServices final : public GameServices {
  public:
    /// The name shown for a player with no name.
    static constexpr const char* kUnnamed = "Guest";
    /// Names are cut to this many characters on the screens.
    static constexpr int kNameLimit = 24;

    explicit LocalGameServices(LocalServicesSettings settings);

    void SignIn(Answer done) override;
    bool IsSignedIn() const override { return true; }
    std::string PlayerId() const override { return settings_.playerId; }
    /// The profile's name on one line, cut to kNameLimit characters; kUnnamed when blank.
    std::string PlayerName() const override;
    std::shared_ptr<Texture> PlayerPicture() const override { return nullptr; }

    /// An id the catalogue does not list, or a negative score, answers false.
    void ReportScore(std::string_view leaderboardId, std::int64_t score, Answer done) override;
    /// An id the catalogue does not list, or a percent that is not a number, answers false.
    void ReportProgress(std::string_view achievementId, double percent, Answer done) override;
    /// Both views hold the player's own row, rank 1, once they have a score.
    void LoadScores(std::string_view leaderboardId, LeaderboardView view, int maxRows,
                    ScoresAnswer done) override;
    void LoadUsers(const std::vector<std::string>& userIds, UsersAnswer done) override;

    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;

  private:
    LocalServicesCatalogue Catalogue() const;
    LocalServicesSettings settings_;
    SocialTable table_;
};

}  // namespace fw::platform
