#pragma once
// The social facility (platform/social): sign-in, leaderboards and achievements behind one
// interface, so the game never knows which service answers.
//
// Every call answers later, on the main thread, at the start of a frame (never inside the call),
// as an online service does; an answer that is not wanted may be left empty. Three services stand
// behind this interface: the local one (local_game_services.h: scores and achievements in the
// profile file, screens drawn with the engine's UI), a scripted one for tests
// (scripted_game_services.h), and whatever online service a platform build plugs in.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace fw::platform {

/// A player as the service knows them.
struct GameServicesUser {
    std::string id;
    std::string name;
    /// Null while the picture has not arrived, or when the player has none.
    std::shared_ptr<Texture> picture;
};

/// One row of a leaderboard.
struct LeaderboardScore {
    std::string userId;
    std::int64_t value = 0;
    /// 1 for the best score.
    int rank = 0;
};

/// Which rows of a leaderboard to load.
enum class LeaderboardView {
    Top,  ///< the best scores
    Me,   ///< the rows around the player's own
};

/// The answer to a score request.
struct LeaderboardPage {
    std::string leaderboardId;
    /// In rank order.
    std::vector<LeaderboardScore> scores;
    /// The signed-in player, so a caller can pick out their own row.
    std::string localUserId;
    /// The player's own score, also when it is not among `scores`.
    std::optional<LeaderboardScore> localUserScore;
};

class GameServices {
  public:
    using Answer = std::function<void(bool success)>;
    using ScoresAnswer = std::function<void(bool success, const LeaderboardPage& page)>;
    /// The profiles found, in no particular order; ids the service does not know are left out.
    using UsersAnswer = std::function<void(const std::vector<GameServicesUser>& users)>;

    virtual ~GameServices() = default;

    /// Asks the player to sign in; `done` tells whether they are signed in afterwards.
    virtual void SignIn(Answer done) = 0;
    virtual bool IsSignedIn() const = 0;
    /// The signed-in player's id; empty when signed out.
    virtual std::string PlayerId() const = 0;
    /// The signed-in player's name; empty when signed out.
    virtual std::string PlayerName() const = 0;
    /// The signed-in player's picture; null until it has arrived or when there is none.
    virtual std::shared_ptr<Texture> PlayerPicture() const = 0;

    /// Sends a score; a leaderboard keeps each player's best.
    virtual void ReportScore(std::string_view leaderboardId, std::int64_t score, Answer done) = 0;
    /// Sends an achievement's progress in percent; 100 unlocks it.
    virtual void ReportProgress(std::string_view achievementId, double percent, Answer done) = 0;
    /// Loads at most `maxRows` rows of a leaderboard.
    virtual void LoadScores(std::string_view leaderboardId, LeaderboardView view, int maxRows,
                            ScoresAnswer done) = 0;
    /// Loads the profiles of `userIds`.
    virtual void LoadUsers(const std::vector<std::string>& userIds, UsersAnswer done) = 0;

    /// Opens the service's own achievement screen over the game.
    virtual void ShowAchievementsUI() = 0;
    /// Opens the service's own leaderboard screen over the game.
    virtual void ShowLeaderboardUI() = 0;

    /// Runs the answers that are due. The engine calls it at the start of every frame.
    virtual void DeliverAnswers();

  protected:
    /// Queues an answer for the next delivery. Safe from any thread: an online service answers
    /// from its own.
    void Post(std::function<void()> answer);

  private:
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

/// Gives `engine` its game services (replacing earlier ones); their answers are then delivered at
/// the start of every frame. Returns the installed services.
GameServices& InstallGameServices(Engine& engine, std::unique_ptr<GameServices> services);
/// The game services of `engine`; null when none were installed.
GameServices* GameServicesOf(const Engine& engine);
/// The running engine's game services; null when there is no engine or no services.
GameServices* CurrentGameServices();

}  // namespace fw::platform
