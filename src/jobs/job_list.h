#pragma once
// Jobs (jobs), rank 2: city tracking, the job board, map pieces and the route's camera; what they
// need of the scene's controller is handed in.
//
// The job board, the "Navigation" page of the pause panel ("UI/SettingsPanel/Navigation"): it
// makes the freight jobs that start in the truck's city from the city's destination table and the
// trailer catalogue, lets the player pick one on the menu map and accept it (or unlock a refused
// one with a video), shows the running job with its progress, and cancels it for a fifth of its
// reward. The panel runs with the game time stopped, so its only timer counts real time.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/task.h"

namespace fw::platform {
struct Sprite;
class SplineFollower;
}  // namespace fw::platform

namespace fw {

class JobList final : public platform::ComponentOf<JobList> {
  public:
    /// One job offer.
    struct Job {
        /// Catalogue name of the trailer, also the name of its template.
        std::string Name;
        /// Position in the list, from 1; 0 names no job.
        int JobID = 0;
        /// The trailer's level.
        int RequiredLevel = 1;
        std::string From;
        std::string To;
        /// Payment in euros.
        float Reward = 0;
        int Km = 0;
        /// Cargo text of the entry; the board makes none.
        std::string Load;
        std::shared_ptr<platform::Sprite> TrailerSprite;
    };

    /// A trailer of the garage's catalogue, as the board needs it.
    struct Trailer {
        std::string Name;
        int Level = 1;
        std::shared_ptr<platform::Sprite> Image;
    };

    /// What the main scene's controller does for the board. It sits above the board, so the
    /// content hands these in; a missing one is logged and skipped (a missing spawn refuses the
    /// job).
    struct SceneActions {
        /// Puts the accepted job's trailer into the scene; throws when it cannot.
        std::function<void()> spawnTrailer;
        /// Lays the job's route: (instantiate, setActive).
        std::function<void(bool, bool)> setNavigation;
        /// Ends the route of a finished or cancelled job.
        std::function<void()> finishJob;
        /// Route progress in percent.
        std::function<float()> navProgress;
        /// The player's truck.
        std::function<platform::GameObject*()> truck;
        /// The job trailer came or went: the orbit camera re-reads it.
        std::function<void()> trailerChanged;
    };
    void SetSceneActions(SceneActions actions) { scene_ = std::move(actions); }
    const SceneActions& sceneActions() const { return scene_; }

    /// Where the trailers come from; by default the market catalogue.
    std::function<std::vector<Trailer>()> catalogue;

    /// The jobs on offer.
    std::vector<Job> jobs;
    /// The trailer catalogue, read when the list is opened.
    std::vector<Trailer> trailers;
    /// Template of one list entry ("Jobs/SampleJob" unless the scene sets another).
    platform::Ref<platform::GameObject> sampleJob;
    /// Seconds left on the refresh block.
    int wfs = 3;
    /// List builds since the last reset; 0: the next build shows no block.
    int refreshedTime = 0;
    /// The list has never been opened.
    bool canRefresh = true;
    /// The city whose jobs the list shows.
    std::string city;
    /// The job last asked for (the video unlock accepts it).
    int lastJobID = 0;
    /// Moves the tractor marker of the menu map.
    platform::Ref<platform::SplineFollower> sc;
    /// The marker's relative position on its route.
    float pos = 0;
    platform::Ref<platform::GameObject> tractor;
    /// The marker's position when the job panel was built, and its latest one.
    platform::Vec3 tracPos{0, 0, 0}, newTracPos{0, 0, 0};
    /// The route spline runs from the job's start to its destination.
    bool isDirectionCorrect = false;
    /// The marker is still being placed.
    bool _update = false;

    /// Opens the list, building it when the city changed.
    void SetList();
    /// Builds a new list for the current city.
    void RefreshList();
    /// Selects a job; `sure` has no effect.
    void ShowJob(int JobID, bool sure);
    /// Clears the selection and the map route.
    void CancelSelection();
    /// Checks a job and asks to confirm (`sure` false) or accepts it; `isRewarded` waives the
    /// level and ownership checks.
    void GetJob(int JobID, bool sure, bool isRewarded);
    /// The job of that id on the list; null when there is none.
    const Job* GetJobByID(int ID) const;
    /// Shows the running job, or the panel that offers to find one.
    void SetCurrentJobMenu();
    /// Cancels the running job for a fifth of its reward.
    void CancelJob();
    /// Asks for a video that unlocks the refused job.
    void WatchAd();
    /// The video was watched: shows the unlock panel, then (`getJobNow`) accepts the job.
    void GetJobFromAd(bool getJobNow);
    /// The refresh block: covers the list header for three seconds of real time, counting down.
    platform::Task SetBlock();

    /// Shows or hides the job station of `city` (none for a name that is not a city's).
    static void ShowJobStation(std::string_view city, bool shown);

    /// The market catalogue's trailers, in its order, with their levels and card pictures.
    static std::vector<Trailer> CatalogueTrailers();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    /// "SetList", "SetCurrentJobMenu", "CancelJob", "WatchAd", "GetJobFromAd" ("true"/"false").
    bool OnMessage(std::string_view method, std::string_view argument) override;

  private:
    platform::GameObject* Page(std::string_view relative) const;
    void Accept(const Job& job);
    void Refuse(const Job& job, bool levelOk, bool owned);
    /// The route splines of the menu map.
    static std::vector<platform::GameObject*> Routes();
    static void ResetPins();

    SceneActions scene_;
    platform::TaskHandle block_;
    std::function<void()> videoAction_;
};

}  // namespace fw
