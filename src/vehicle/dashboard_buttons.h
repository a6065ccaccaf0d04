#pragma once
// Driving (vehicle), rank 2: the touch, key and pad controls, the dashboard and the cameras; what
// they need of the scene's controller is handed in.
//
// The driving screen's buttons that are not pedals or steering, on "UI/DashBoard": camera,
// headlights, turn signals and hazard lights, wipers, the fold-out group, engine start and stop,
// the gear lever and manual gears, trailer coupling, cruise control, the roadside fuel and repair
// services, and leaving to the welcome scene. Every button sends its command word to OnClick.

#include <functional>
#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/task.h"

namespace fw::platform {
class AudioSource;
class GameObject;
class Image;
class VehicleController;
}  // namespace fw::platform

namespace fw {

class MobileButtons;
class WiperSwitch;

class DashboardButtons final : public platform::ComponentOf<DashboardButtons> {
  public:
    static constexpr const char* kObjectPath = paths::kDashboard;
    /// The roadside service's fixed fee on top of the fuel or the repair.
    static constexpr int kServiceFee = 500;
    /// A turn-signal button at rest: a dark lamp, so that it is not read as a white steering
    /// arrow. The controls are built in this colour.
    static constexpr platform::Color kSignalIdle = platform::Color::FromBytes(60, 130, 40, 220);

    platform::Ref<platform::VehicleController> carController;
    /// The coupled trailer; null when none is coupled.
    platform::Ref<platform::GameObject> trailer;
    /// Icons and lamps; the scene may set them, else they are found by their scene paths.
    platform::Ref<platform::Image> Headlights, leftIndicator, rightIndicator;
    /// The turn-signal buttons of the steering method in use (set by MobileButtons).
    platform::Ref<platform::Image> leftIndicatorButton, rightIndicatorButton;
    platform::Ref<platform::Image> hazardButton, wiperButton;
    /// The truck's and the coupled trailer's turn-signal lamps.
    platform::Ref<platform::GameObject> truckLeftIndicator, truckRightIndicator;
    platform::Ref<platform::GameObject> trailerLeftIndicator, trailerRightIndicator;
    /// The gear lever shows reverse.
    bool gearReverse = false;
    /// The truck's "Sounds/Stick" lever click.
    platform::Ref<platform::AudioSource> stick;
    /// The weather's wiper switch on "Assets/Weather".
    platform::Ref<WiperSwitch> wt;
    /// Wiper step 0 … 2.
    int wipers = 0;
    /// The fold-out group is open.
    bool otherButtons = false;
    /// The tank ran dry (set by the dashboard's fuel gauge) / the truck is wrecked (set by the
    /// truck's damage): each keeps "StartStop" from starting the engine until its service has run.
    bool fuelRunOut = false;
    bool wrecked = false;
    bool isWreckOrFuelOut() const { return fuelRunOut || wrecked; }
    /// The fuel gauge reports the tank dry, or refilled.
    void SetFuelRunOut(bool dry) { fuelRunOut = dry; }
    /// Points the turn signals at the buttons of the steering method in use.
    void SetIndicatorButtons(platform::Image* left, platform::Image* right);
    /// Cruise-control target speed, km/h.
    float ccSpeed = 0;
    /// The blink tick, seconds.
    float shortWait = 0.5f;
    /// Seconds between two cruise-control checks.
    float ccCheckWait = 0.25f;
    /// Cruise-control feedback: throttle per km/h of error, and per km/h held for a second.
    float ccGain = 0.3f;
    float ccIntegralGain = 0.05f;
    /// The active signal: "left", "right", "hazard" or empty.
    std::string signal;
    /// Blink ticks since the signal was last switched.
    int signalTime = 0;
    /// The blinking task is running.
    bool blinking = false;

    /// What the main scene's controller does for the dashboard. It sits above the dashboard, so
    /// it hands these in when it binds the dashboard; an empty one is logged and skipped.
    struct SceneActions {
        /// The opening's engine start, after the start button.
        std::function<void()> startEngine;
        /// Shows the job's route once the trailer is coupled (may throw).
        std::function<void()> showRoute;
        /// Saves the drive before leaving for the welcome scene (may throw).
        std::function<void()> saveDrive;
    };
    void SetSceneActions(SceneActions actions) { scene_ = std::move(actions); }

    /// Runs a command word (an unknown or empty one does nothing).
    void OnClick(std::string_view button);
    /// Binds to the current truck and trailer (first frame, after coupling, after a truck change).
    void SetButtons();
    /// Switches the signal `direction` ("left", "right", "hazard") on, or off when it is the one
    /// on.
    void SignalClick(std::string_view direction);
    /// Lights (`isOn`) or darkens the lamps of the active signal; the argument is not used.
    void Signal(std::string_view direction, bool isOn);

    /// Switches cruise control off; with `warn` the icon flashes red even when it was off.
    void CancelCC(bool warn);
    /// Fills the tank on the spot; charges `cost` plus the fee unless a video paid for it.
    void GasService(bool isRewarded, int cost);
    /// Repairs the truck on the spot; charges `cost2` plus the fee unless a video paid for it.
    void RepairService(bool isRewarded, int cost2);

    void Start() override;
    /// "OnClick" (a command word); "GasService" and "RepairService" ("true,0": rewarded, cost).
    bool OnMessage(std::string_view method, std::string_view argument) override;

  private:
    SceneActions scene_;
    void PlayClick();
    void Camera();
    void Headlight();
    void Wiper();
    void ToggleOtherButtons();
    void StartStop();
    void Gear();
    void GearUp();
    void GearDown();
    void StartEngine();
    void ConnectTrailer();
    void Quit();
    void ReverseLamps(bool on);
    void ReverseSound(bool on);
    platform::Task Blink();

    void CruiseControl();
    platform::Task CruiseCheck();
    platform::Task ShowCruiseIdle();
    enum class CruiseIcon { Idle, On, Cancelled };
    void SetCruiseIcon(CruiseIcon state);
    MobileButtons* Controls() const;

    enum class Service { Fuel, Repair };
    void OpenServiceDialog(Service service);
    void CloseService(Service service, bool isRewarded, int cost);

    platform::TaskHandle blinkTask_, cruiseTask_, cruiseIdleTask_;
    /// The speed error at the last cruise check, km/h.
    float ccLastError_ = 0;
    bool warnedWipers_ = false, warnedMaxSpeed_ = false;
};

}  // namespace fw
