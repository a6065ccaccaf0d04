#pragma once
// The main scene (scene), rank 3: its controller Init and the parts it owns.
//
// The main scene's controller, on the main camera. At creation it builds the drive from the
// profile: the current truck with its paint and bolt-on items where it was left, the accepted
// job's trailer, the dashboard bindings. On its first frame it applies the settings, hides the map
// pieces, lays the job's route, starts the opening and enables the ads. Every frame it fades the
// scene in and runs the opening camera flight. It saves the drive when the app pauses, resumes or
// quits. Other components reach it as the Init of the main camera.
//
// Init is the facade: the opening flight, the route progress, the lighting, the fade-in, the
// truck's outfit, the job trailer and the save are small classes it owns and forwards to.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/task.h"
#include "platform/render/post_processing.h"
#include "scene/drive_autosave.h"
#include "scene/job_trailer.h"
#include "scene/opening_flight.h"
#include "scene/route_progress.h"
#include "scene/scene_fade_in.h"
#include "scene/scene_lighting.h"
#include "scene/truck_outfit.h"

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
    using NavPercentage = fw::NavPercentage;

    /// Force the touch controls also in the editor (a scene setting).
    bool setMobileButtons = false;
    /// Restore the saved truck position and trailer rotation (a scene setting).
    bool RememberPosition = true;
    /// Seconds between two runs of the lighting task.
    float shortWait = 1;

    platform::SkyController* sky() const;
    /// The camera controller on this object.
    VehicleCameraController* vcc() const;
    /// The player's truck.
    platform::GameObject* truck() const;
    /// The spawned job trailer.
    platform::GameObject* trailerTransform() const;
    /// A coupled trailer was spawned (the opening flight frames truck and trailer).
    bool isTrailer() const { return trailer_.coupled(); }

    /// The opening animation runs (on a device).
    bool startAnimate() const { return opening_.startAnimate(); }
    /// The engine-start sequence has run.
    bool isEngineStarted() const { return opening_.isEngineStarted(); }
    /// The opening flight has ended and the camera controller took over.
    bool isCamActivated() const { return opening_.isCamActivated(); }
    /// Where the opening camera approach heads.
    const platform::Vec3& animateTo() const { return opening_.animateTo(); }
    /// Speed factor of the opening camera flight.
    float t() const { return opening_.t(); }

    /// Cab interior and steering-wheel materials, which glow with the fog colour.
    const std::shared_ptr<platform::Material>& interior() const { return lighting_.interior(); }
    const std::shared_ptr<platform::Material>& wheel() const { return lighting_.wheel(); }
    /// The colour grading's settings, with the post-exposure for the time of day.
    const platform::PostProcessing::ColorGrading& cgm() const { return lighting_.cgm(); }
    bool isColorGradingOn() const { return lighting_.isColorGradingOn(); }
    bool isBloomOn() const { return lighting_.isBloomOn(); }
    /// The sun/moon light is enabled.
    bool isEnabled() const { return lighting_.isEnabled(); }
    /// The cab interior is in view: its materials follow the fog colour.
    bool isInterior() const { return lighting_.isInterior(); }
    void SetInterior(bool inView) { lighting_.SetInterior(inView); }
    float exposure() const { return lighting_.exposure(); }
    /// Day exposure (0) or night exposure (1.5) has been reached.
    bool daySet() const { return lighting_.daySet(); }
    bool nightSet() const { return lighting_.nightSet(); }
    /// The sky's day/night blend at the last lighting update.
    float lerp() const { return lighting_.lerp(); }

    /// The route object "NavigationPath".
    platform::GameObject* _navPath() const;
    /// Route progress text loaded from the profile.
    const std::string& savedPercentage() const { return route_.savedPercentage(); }
    /// Progress records of the route's measured pieces.
    const std::vector<NavPercentage>& navperc() const { return route_.records(); }
    /// The route progress task may run.
    bool _calculatePerc() const { return route_.calculating(); }
    /// Job distance in km, for the km-left text (misspelt "total km").
    float _percTotatlKm() const { return route_.totalKm(); }
    /// Length of the route's measured pieces.
    float _navPercTotalLength() const { return route_.totalLength(); }
    /// How much of that has been driven.
    float _navPercFinishedLength() const { return route_.finishedLength(); }
    /// Route progress in percent, 0 … 100 ("yüzde": percent).
    float _navYuzde() const { return route_.percent(); }
    /// Km-left labels outside and in the cabin.
    platform::Text* KMLeft() const;
    platform::Text* KMLeftInside() const;
    /// The cabin camera is active (the km text goes to the cabin label).
    bool isInside() const { return route_.isInside(); }
    void SetInside(bool inside) { route_.SetInside(inside); }
    /// The route progress bar.
    platform::Image* NavPercImage() const;

    /// The fade-in has finished.
    bool isLoaded() const { return fadeIn_.isLoaded(); }
    /// The first-frame set-up has finished; the fade-in may start.
    bool isMapSet() const { return fadeIn_.isMapSet(); }
    /// Opacity of the black fade-in panel (misspelt "colour").
    float clor() const { return fadeIn_.clor(); }
    /// The full-screen black panel.
    platform::GameObject* Transition() const;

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
    /// The saved progress text of `records` ("Name:True:12.5|…"), lengths in the invariant
    /// notation.
    static std::string NavPercentageText(const std::vector<NavPercentage>& records);
    /// The records of a saved progress text; parts with fewer than three fields are skipped, and a
    /// length reads in the invariant notation or else the device's (older saves), else as 0.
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
    // The steps of Awake, in their order.
    void WelcomeOnFirstRun();
    void ShowFuel();
    void ShowMapPieces();
    void BindSky();
    void ChooseControls();
    void SpawnTruck();
    void PlaceTruck();
    void MoveTrafficSpawner();
    void SpawnJobTrailer();
    void BindDashboard();

    void DropJob(const char* why);
    void HideMapPieces();
    /// The editor's start (and the fallback when the opening cannot be set up): the camera
    /// controller takes over and the engine is toggled at once.
    void StartWithoutOpening();

    platform::Ref<platform::SkyController> sky_;
    platform::Ref<VehicleCameraController> vcc_;
    platform::Ref<platform::GameObject> truck_;
    JobTrailer trailer_;

    OpeningFlight opening_;
    RouteProgress route_;
    SceneLighting lighting_;
    SceneFadeIn fadeIn_;
    TruckOutfit outfit_;
    DriveAutosave autosave_;
};

}  // namespace fw
