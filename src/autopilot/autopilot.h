#pragma once
// The autopilot (`--autodrive`, or the settings page's switch in a window): plays the job loop
// as a player would, only through the on-screen controls and the panels — takes a job its level
// allows from the pause panel's job board, drives to the trailer and couples it, follows the
// route's road pieces at a safe speed, stopping for traffic ahead and short of anything across
// its bow (going round it when it stays), parks automatically at the destination, continues and
// takes the next job. It reads the scene but never writes game state; one log line per stage,
// with the game time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/driver.h"
#include "autopilot/hands.h"
#include "autopilot/route_track.h"
#include "platform/core/engine.h"

namespace fw {

class Autopilot final : public platform::EngineSystem {
  public:
    enum class Stage {
        Starting,   ///< waiting for the driving scene and a running engine
        TakeJob,    ///< at the job board
        ToTrailer,  ///< lining up in front of the trailer and backing under it
        Route,      ///< on the way to the destination
        Parking,    ///< the parking panel's automatic parking, then the completion panel
        Rescue,     ///< blocked: the road rescue or cancelling the job
        GaveUp,     ///< stuck job after job: it holds the truck until switched off and on
    };

    /// `enabled` says, every frame, whether the autopilot drives (the settings switch); the
    /// command line's `--autodrive` makes it always true.
    explicit Autopilot(std::function<bool()> enabled);
    ~Autopilot() override;

    /// Just before the script player and the UI, so its fingers are seen this frame.
    int Order() const override;
    void BeforeInput(platform::Engine& engine) override;
    void SceneUnloading(platform::Engine& engine) override;

    Stage stage() const { return stage_; }
    /// Every stage line logged so far ("autodrive 00:12:31 coupled the trailer").
    const std::vector<std::string>& lines() const { return lines_; }
    /// Jobs delivered since it started.
    int delivered() const { return delivered_; }
    const RouteTrack& track() const { return track_; }
    /// The speed it aims at now, km/h (negative backwards).
    float wantedKmh() const { return wantedKmh_; }

    /// It gives up after this many jobs cancelled in a row, rather than pay penalty after penalty.
    static constexpr int kMostCancels = 3;
    /// How long without getting anywhere counts as blocked, game seconds.
    static constexpr double kBlockedSeconds = 60;

  private:
    struct UiStep;
    using StepResult = int;  // see autopilot.cpp: done, again, failed

    void Say(platform::Engine& engine, const std::string& text);
    void Enter(platform::Engine& engine, Stage stage);
    bool RunUi(platform::Engine& engine);
    void Queue(std::vector<UiStep> steps, std::function<void(platform::Engine&, bool)> done);
    void Dismiss(platform::Engine& engine);
    void OnWelcome(platform::Engine& engine);

    void StartJobBoard(platform::Engine& engine);
    /// Of the trailers `names`, the cheapest not owned, when the money covers it; else empty
    /// (and says once what it cannot afford).
    std::string CheapestTrailer(platform::Engine& engine, const std::vector<std::string>& names);
    /// Buys the trailer `name` in the garage, from the open pause panel, then returns to the
    /// board.
    void BuyTrailer(platform::Engine& engine, const std::string& name);
    /// Out of town with no job: the road rescue takes the truck to the nearest depot.
    void TowToDepot(platform::Engine& engine);
    /// The dashboard's tow button and the rescue dialog are there to use.
    static bool RescueOffered();
    /// Presses the tow button and the dialog's "Sure", closes a window left open, then `then`.
    void CallRescue(std::function<void(platform::Engine&, bool)> then);
    void ToTrailer(platform::Engine& engine, const TruckState& truck);
    void Route(platform::Engine& engine, const TruckState& truck);
    void Parking(platform::Engine& engine, const TruckState& truck);
    void StartRescue(platform::Engine& engine);
    void CancelJob(platform::Engine& engine, const std::string& why);
    void WatchProgress(platform::Engine& engine, const TruckState& truck);

    /// The speed the traffic ahead in the truck's lane allows, m/s; `blockedBy` gets the metres
    /// along the track of a car standing in the way, or stays negative.
    float TrafficLimit(const TruckState& truck, float* blockedBy = nullptr) const;
    float RoadLimit(const TruckState& truck) const;
    void Drive(platform::Engine& engine, const TruckState& truck, float kmh, float steerDegrees);

    std::function<bool()> enabled_;
    bool wasEnabled_ = false;
    bool switchOn_ = false;
    double nextSwitchRead_ = 0;
    Hands hands_;
    Driver driver_;
    RouteTrack track_;
    /// The yard road back in from the plaza, when the trailer is far from the truck.
    RouteTrack approach_;
    float approachAlong_ = 0;
    /// Jobs cancelled since the last delivery.
    int cancelled_ = 0;
    Stage stage_ = Stage::Starting;
    std::vector<std::string> lines_;
    int delivered_ = 0;
    float wantedKmh_ = 0;

    std::vector<UiStep> ui_;
    std::size_t uiNext_ = 0;
    double uiAt_ = 0, uiGiveUp_ = 0;
    std::function<void(platform::Engine&, bool)> uiDone_;
    double nextDismiss_ = 0, nextWelcome_ = 0, retryAt_ = 0;

    // Lining up with the trailer: 0 forward along its line, 1 backing under it.
    int couplePhase_ = 0;
    int coupleTries_ = 0;
    double stageSince_ = 0;
    float along_ = 0;  // metres along the route track
    bool routeSaid_ = false;
    // Passing a car that stands in the lane: on the other lane until this far along the track,
    // that many metres to the right (negative: to the left).
    float passUntil_ = -1;
    float passShift_ = -3.5f;
    double standingSince_ = -1;
    // Held back against something it cannot see (a car across its bow): since when, and backing
    // off a few metres until when (game seconds).
    double heldSince_ = -1, backUntil_ = -1;
    /// Standing before something the bow probe sees, since when (game s).
    double bowSince_ = -1;
    /// Backing off stops early once the bow probe sees this much room ahead, m.
    float backClear_ = 1e9f;
    // Turning in the yard: the reverse leg of a three-point turn runs until then (game s) or
    // this far from where it began, on this steering (degrees); when the last one ended; pressing
    // on at the nose since.
    double turnBackUntil_ = -1, turnEnded_ = -1e9, pressedSince_ = -1;
    platform::Vec3 turnFrom_{0, 0, 0};
    float turnSteer_ = 0;

    platform::Vec3 markPosition_{0, 0, 0};
    double markTime_ = 0;
    float markAlong_ = -1;
    bool rescueTried_ = false;
    /// The trailer the board's jobs wait for, chosen while at the board.
    std::string buyTrailer_;
    /// The last "cannot afford" line, so it is said once, not every 30 s.
    std::string unaffordableSaid_;
    bool toldNoTow_ = false;
};

/// Installs the autopilot into `engine`; `always` (the command line's --autodrive) drives from
/// the first frame, otherwise it drives while the profile's autodrive setting is on.
void InstallAutopilot(platform::Engine& engine, bool always);

}  // namespace fw
