#pragma once
// The completion panel "UI/JobDone": it settles a delivered job (pay with the parking bonus and
// the cargo deduction, experience and level-ups, statistics, save), shows the result in slow
// motion with the experience ring filling on real time, doubles the pay for a video and hands the
// drive back. It also switches the parking panel "UI/Autopark" between its three modes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace fw::platform {
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace fw::platform

namespace fw {

class JobFunctions final : public platform::ComponentOf<JobFunctions> {
  public:
    /// What the scene's controller and the other driving parts do for the panel; the content
    /// hands them in. A missing one is skipped.
    struct SceneActions {
        /// Ends the route of the finished job.
        std::function<void()> finishJob;
        /// Writes the drive (truck, trailer, clock, route, fuel) to the profile.
        std::function<void()> saveGame;
        /// The player's truck.
        std::function<platform::GameObject*()> truck;
        /// The job trailer went: the orbit camera re-reads it.
        std::function<void()> trailerChanged;
        /// The pause menu's music, which the panel plays while it is shown.
        std::function<std::shared_ptr<const platform::AudioClip>()> menuSong;
        /// The achievement and leaderboard reports of a completed job; a failure is ignored.
        std::function<void()> socialReports;
    };
    void SetSceneActions(SceneActions actions) { scene_ = std::move(actions); }
    const SceneActions& sceneActions() const { return scene_; }

    /// The money, experience and parking bonus of one delivery.
    struct Settlement {
        /// Parking bonus: 100 when parked by hand.
        float park = 0;
        /// Cargo deduction, at most a fifth of the reward, never positive.
        float damage = 0;
        float total = 0;
        float rewardXp = 0;
        float damageXp = 0;
        float totalXp = 0;
    };
    /// The settlement of `reward` with cargo condition `cargo` (below 0 counts as 0).
    static Settlement Settle(float reward, float cargo, bool isAutoPark);

    /// A job has been completed in this scene run (the host channel has been told).
    bool gameOver = false;
    /// Experience after the job and the requirement of the level after it (for the ring).
    float xp = 0;
    float xp2lvl = 1;
    /// Real time at the previous frame, and the real seconds since it.
    float lastRealTime = 0;
    float time = 0;
    /// The ring animation runs.
    bool startAnimate = false;
    /// Level-ups still to be animated.
    int lvlRaised = 0;
    /// Experience needed for the level being animated.
    int xpToLevelUp = 1;
    /// The level and the experience counter being animated.
    int lvlBefore = 1;
    int xpBefore = 0;
    /// The player's game-service picture is on the panel.
    bool isProfileImgSet = false;
    /// Money paid for the job, kept for doubling.
    float totalRew = 0;

    /// Settles the running job (parked by hand unless `isAutoPark`) and shows the panel; nothing
    /// when no job runs, so a second press or a late trigger cannot pay twice.
    void AutoPark(bool isAutoPark);
    /// After 0.35 s of game time: every sound muted under the menu music, the game at 2 %.
    platform::Task TimeStop();
    /// Closes the panel: the delivered trailer goes, the game's sounds and full speed come back.
    void Continue();
    /// Asks for a rewarded video that doubles the pay.
    void Double();
    /// The video was watched: the job's money is paid a second time.
    void DoubleReward();
    /// The parking panel's mode: "slider", "wrong", or any other word for the button.
    void ShowParkUi(std::string_view item);

    void Update() override;
    /// "AutoPark" ("true"/"false"), "Continue", "Double", "DoubleReward", "ShowParkUi" (mode).
    bool OnMessage(std::string_view method, std::string_view argument) override;

  private:
    platform::GameObject* Panel(std::string_view relative);
    void SetLabel(std::string_view relative, const std::string& text);
    void ShowPanel();
    void SetDoubleButton(bool doubled);
    void AnimateRing();
    void EndSlowMotion();

    SceneActions scene_;
    platform::Ref<platform::Image> ring_;
    platform::Ref<platform::Text> xpText_;
    platform::Ref<platform::AudioSource> music_;
    platform::TaskHandle timeStop_;
    /// Slow motion is on (TimeStop ran and Continue has not yet undone it).
    bool slowed_ = false;
    /// The pay of the shown completion has been doubled.
    bool doubled_ = false;
    std::function<void()> videoAction_;
};

}  // namespace fw
