#pragma once
// The main scene's controller, on the main camera. At creation it builds the drive from the
// profile: the current truck with its paint and bolt-on items where it was left, the accepted
// job's trailer, the dashboard bindings. On its first frame it applies the settings, hides the map
// pieces, lays the job's route, starts the opening and enables the ads. Every frame it fades the
// scene in and runs the opening camera flight. It saves the drive when the app pauses, resumes or
// quits. Other components reach it as the Init of the main camera.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/base/math.h"
#include "platform/render/post_processing.h"
#include "platform/core/task.h"
#include "catalogue/custom.h"

namespace fw::platform {
class Image;
class Material;
class SkyController;
class Text;
}  // namespace fw::platform

namespace fw {

class VehicleCameraController;

class Init final : public platform::ComponentOf<Init> {
  public:
    /// Progress of one piece of the job's route.
    struct NavPercentage {
        /// The piece's object name.
        std::string Name;
        /// Driven to at least 99 %.
        bool Completed = false;
        /// The piece's length when the record was made.
        float Lenght = 0;
    };

    /// Force the touch controls also in the editor (a scene setting).
    bool setMobileButtons = false;
    platform::Ref<platform::SkyController> sky;
    /// The camera controller on this object.
    platform::Ref<VehicleCameraController> vcc;
    /// The player's truck.
    platform::Ref<platform::GameObject> truck;
    /// The spawned job trailer.
    platform::Ref<platform::GameObject> trailerTransform;
    /// The engine-start sequence has run.
    bool isEngineStarted = false;
    /// The opening flight has ended and the camera controller took over.
    bool isCamActivated = false;
    /// A coupled trailer was spawned (the opening flight frames truck and trailer).
    bool isTrailer = false;
    /// Cab interior and steering-wheel materials, which glow with the fog colour.
    std::shared_ptr<platform::Material> interior, wheel;
    /// The colour grading's settings; the post-exposure is written here.
    platform::PostProcessing::ColorGrading cgm;
    /// The opening animation runs (on a device).
    bool startAnimate = false;
    bool isColorGradingOn = false, isBloomOn = false;
    /// Restore the saved truck position and trailer rotation.
    bool RememberPosition = true;
    /// The route object "NavigationPath".
    platform::Ref<platform::GameObject> _navPath;
    /// Route progress text loaded from the profile.
    std::string savedPercentage;
    std::vector<NavPercentage> navperc;
    /// The route progress task may run.
    bool _calculatePerc = false;
    /// Job distance in km, for the km-left text.
    float _percTotatlKm = 0;
    float _navPercTotalLength = 0;
    float _navPercFinishedLength = 0;
    /// Route progress in percent, 0 … 100.
    float _navYuzde = 0;
    /// Km-left labels outside and in the cabin.
    platform::Ref<platform::Text> KMLeft, KMLeftInside;
    /// The cabin camera is active (the km text goes to the cabin label).
    bool isInside = false;
    /// The route progress bar.
    platform::Ref<platform::Image> NavPercImage;
    /// The fade-in has finished.
    bool isLoaded = false;
    /// The first-frame set-up has finished; the fade-in may start.
    bool isMapSet = false;
    /// Opacity of the black fade-in panel.
    float clor = 1;
    /// The full-screen black panel.
    platform::Ref<platform::GameObject> Transition;
    /// Where the opening camera approach heads.
    platform::Vec3 animateTo{0, 0, 0};
    /// Speed factor of the opening camera flight.
    float t = 10;
    /// Seconds between two runs of the lighting task.
    float shortWait = 1;
    /// The sun/moon light is enabled.
    bool isEnabled = true;
    /// The cab interior is in view: its materials follow the fog colour.
    bool isInterior = true;
    float exposure = 0;
    /// Day exposure (0) or night exposure (1.5) has been reached.
    bool daySet = false, nightSet = false;
    /// The sky's day/night blend at the last lighting update.
    float lerp = 0;

    /// Joins the main camera of the main scene: the camera controller (disabled until the opening
    /// hands over), a post-processing stack when it has none, and Init.
    static void AttachTo(platform::GameObject& mainCamera);

    /// Paints the truck and fits its bolt-on items from the profile.
    void SetUpgrade();
    /// Rebinds to the truck the market put in the scene.
    void SetTruck();

    /// Puts the accepted job's trailer into the scene; throws when it cannot (the caller decides).
    void SpawnTrailer();

    /// Lays the job's route (`instantiate`), shown and measured when `setActive`.
    void SetNavigation(bool instantiate, bool setActive);
    /// Ends the route of a finished or cancelled job.
    void FinishJob();
    /// The route's total length and the saved progress, one second after the route is shown.
    platform::Task CalculateNavigationLength();
    /// Measures the progress every three seconds while the trailer is coupled.
    platform::Task CalculateLeftLength();
    /// The saved progress text of `records` ("Name:True:12,5|…" in the current number notation).
    static std::string NavPercentageText(const std::vector<NavPercentage>& records);
    /// The records of a saved progress text; parts with fewer than three fields are skipped.
    static std::vector<NavPercentage> ParseNavPercentage(std::string_view text);

    /// The opening: the camera looks at the parked truck and the start-engine button shows.
    void SetStartAnim();
    /// After the engine was started by the button: the dashboard returns, the cab shakes and the
    /// camera swings behind the truck.
    void StartEngine();
    /// Waits `wait` seconds and plays `item`'s default animation.
    platform::Task StartAnim(float wait, platform::Ref<platform::GameObject> item);
    /// The cab shakes for a second as the engine catches.
    platform::Task ShakeMotor();

    /// Writes the clock, the truck's placement, the trailer's angle, the route progress and the
    /// fuel level to the profile.
    void SaveGame();

    /// Renders at the recorded native size divided by `res`.
    void SetResolution(float res);
    /// Applies the stored quality, shadow, post-effect, gearbox, volume and steering settings.
    void LoadSettings();
    /// Applies the stored colour grading and bloom.
    void _setPostEffects();
    /// Renders the reflection cube map from above the truck.
    void RenderCubeMap();
    /// The lighting task: UpdateReflectionIntensityNow at once and then every `shortWait` seconds.
    platform::Task UpdateReflectionIntensity();
    /// Reflection strength, cab glow, post-exposure and the sun/moon light from the sky.
    void UpdateReflectionIntensityNow();

    int ExecutionOrder() const override { return -1000; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    platform::GameObject* Truck() const;
    void PlaceTruck();
    void BindDashboard();
    void FitItem(const char* slotPath, const char* slotName, int item,
                 std::span<const Custom::UpgradePos> table);
    /// The steps of SpawnTrailer after the copy is made; throws when a part is missing.
    void PlaceTrailer(platform::GameObject& trailer);
    void DropJob(const char* why);
    void SetTrailerShader(platform::GameObject& trailer);
    void HideMapPieces();
    void ApproachStep();
    void FlightStep();
    /// The editor's start (and the fallback when the opening cannot be set up): the camera
    /// controller takes over and the engine is toggled at once.
    void StartWithoutOpening();

    /// The saved progress has not yet been read back into `navperc`: a save keeps the saved text.
    bool navRestorePending_ = false;
    platform::TaskHandle leftLengthTask_;
    /// The cab material this truck paints (its own copy of the model's).
    std::weak_ptr<platform::Material> ownCab_;
};

}  // namespace fw
