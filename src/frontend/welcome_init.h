#pragma once
// The welcome scene's controller, on "Bg/RenderCam": the showroom picture of the current truck
// with the job's trailer, the first-launch values, the header with the player's name, level and
// picture, the one-time graphics quality from the device's score, and the leaderboard rows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/social/game_services.h"

namespace fw::platform {
struct AnimatorController;
struct RenderTexture;
struct Sprite;
}  // namespace fw::platform

namespace fw {

class WelcomeInit final : public platform::ComponentOf<WelcomeInit> {
  public:
    /// The wheel-turning animation the showroom's wheels (and the road's cars) run.
    std::shared_ptr<const platform::AnimatorController> spin;
    /// What the showroom camera draws into.
    std::shared_ptr<platform::RenderTexture> rt;
    /// The showroom copy of the current truck.
    platform::Ref<platform::GameObject> truck;
    /// The showroom copy of the trailer.
    platform::Ref<platform::GameObject> trailer;
    /// The leaderboard's row template.
    platform::Ref<platform::GameObject> user;
    /// Background of the player's own row.
    std::shared_ptr<platform::Sprite> selected;
    /// The view loaded last: "Me" or "Top".
    std::string lastLeaderBoard = "Me";
    /// The player's own score, for the own row when no profile matches it.
    std::optional<platform::LeaderboardScore> localUserScore;

    /// What the scene above hands in: the paint-and-items procedure of the driving scene.
    struct SceneActions {
        std::function<void(platform::GameObject& truck)> setUpgrade;
    };
    void SetSceneActions(SceneActions actions) { scene_ = std::move(actions); }

    /// The trailer shown when no job trailer is stored, and the truck when the stored one is
    /// not a truck of the game.
    static constexpr const char* kDefaultTrailer = "Container";
    static constexpr const char* kDefaultTruck = "Renault";
    /// How many leaderboard rows fit; they show the distance driven.
    static constexpr int kRows = 7;
    /// Picture checks: every 2 seconds, 10 times.
    static constexpr float kImageWait = 2.f;
    static constexpr int kImageTries = 10;

    /// Creation: showroom, first-launch values, resolution, header, camera, clock, paint.
    void Awake() override;
    /// First frame: sign-in and the leaderboard, then the quality choice.
    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// The one-time quality choice from the device's score.
    void SetQuality();
    /// Paint and bolt-on items of the showroom truck, from the profile.
    void SetUpgrade();
    /// Puts the leaderboard panel into its loading (or error) state and asks for the rows.
    void LoadLeaderBoard(const std::string& type);
    /// Reloads when the "Me"/"Top" toggle changed the view.
    void ChangeLeaderBoard(const std::string& leader);
    /// Builds the rows of a score answer.
    void SetLeaderList(const std::vector<std::string>& userIds,
                       const std::vector<platform::LeaderboardScore>& scores,
                       const std::string& userId);

    /// The stored truck and trailer names as the showroom uses them: names of the game's own
    /// templates, or the defaults.
    static std::string ShowroomTruck();
    static std::string ShowroomTrailer();
    /// The "Distance" text of a row; `own` for the player's row.
    static std::string DistanceText(std::int64_t km, bool own);

  private:
    void BuildTruck();
    void BuildTrailer();
    void FirstLaunch();
    void SetHeader();
    void RequestScores(const std::string& type);
    platform::Task LoadImage();
    platform::Task LoadImageLeaderBoard(std::string userId,
                                        platform::Ref<platform::GameObject> row);

    SceneActions scene_;
    /// Answers of an earlier request are dropped once a newer one is made.
    int request_ = 0;
};

}  // namespace fw
