/*
 * Builds the driving scene and keeps it running until the game quits. Awake shows the map, binds
 * the sky and camera, and spawns the truck and the job's trailer. Start applies the settings,
 * hides the map pieces, lays the route of a current job and begins the opening; Update then runs
 * the autosave, the fade and the opening. Much of the work is passed to members such as route_,
 * lighting_ and opening_. Many steps rely on truck_, which SpawnTruck and SetTruck set, so the
 * order of calls in Awake matters.
 */
#include "scene/init.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/scene_paths.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/core/application.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/sky/sky_controller.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "scene/drive_save.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw {

using platform::Child;
using platform::ChildComponent;
using platform::FindOptional;
using platform::FindOptionalComponent;
using platform::GameObject;
using platform::SetActive;
using platform::Vec3;

namespace {

constexpr const char* kFirstTruck = "Renault";
constexpr const char* kFirstTrailer = "CurtainSide";

// A stored truck name is a resource path piece: it must name one of the game's trucks.
bool IsTruckName(std::string_view name) {
    // The slash is refused before the lookup because it would reach into a subfolder:
    // "Volvo/Wheel" would be sought as "Truck/Volvo/Wheel".
    return !name.empty() && !platform::Contains(name, "/") &&
           platform::Resources::HasTemplate("Truck/" + std::string(name));
}

}  // namespace

// Each component is added only when the camera lacks it, so attaching twice adds nothing. Init
// goes last because its setup looks for the camera controller on this same object.
void Init::AttachTo(GameObject& mainCamera) {
    if (!mainCamera.GetComponent<platform::PostProcessing>())
        mainCamera.AddComponent<platform::PostProcessing>();
    // Added switched off, so that it does not steer the camera while the scene is built;
    // StartWithoutOpening switches it on.
    if (!mainCamera.GetComponent<VehicleCameraController>())
        mainCamera.AddComponent<VehicleCameraController>().SetEnabled(false);
    if (!mainCamera.GetComponent<Init>()) mainCamera.AddComponent<Init>();
}

platform::SkyController* Init::sky() const {
    return sky_.get();
}
VehicleCameraController* Init::vcc() const {
    return vcc_.get();
}
GameObject* Init::truck() const {
    return truck_.get();
}
GameObject* Init::trailerTransform() const {
    return trailer_.trailer();
}
GameObject* Init::_navPath() const {
    return route_.navPath();
}
platform::Text* Init::KMLeft() const {
    return route_.kmLeft();
}
platform::Text* Init::KMLeftInside() const {
    return route_.kmLeftInside();
}
platform::Image* Init::NavPercImage() const {
    return route_.bar();
}
GameObject* Init::Transition() const {
    return fadeIn_.panel();
}

void Init::Awake() {
    platform::App().targetFrameRate = 60;
    WelcomeOnFirstRun();
    ShowFuel();
    fadeIn_.Cover(Child(FindOptional(paths::kUi), "Transition"));
    ShowMapPieces();
    // Comes before SpawnJobTrailer, which hands the camera controller found here to the trailer.
    BindSky();
    // Comes before SpawnJobTrailer, whose failure path discards the records loaded here.
    route_.LoadSaved(Prefs::NavPercentage());
    ChooseControls();
    // The truck must exist before it is outfitted, placed, given the traffic spawner, coupled to a
    // trailer or bound to the cab lighting.
    SpawnTruck();
    SetUpgrade();
    PlaceTruck();
    MoveTrafficSpawner();
    SpawnJobTrailer();
    BindDashboard();
    if (platform::SkyController* s = sky()) s->UpdateCelestials();
    // Start's repeating task does the same later; this call sets the value while the scene is
    // still being built.
    UpdateReflectionIntensityNow();
}

void Init::WelcomeOnFirstRun() {
    if (!Prefs::FirstRun()) return;
    Prefs::SetTruckBought(kFirstTruck);
    Prefs::SetTruckBought(kFirstTrailer);
    GameObject* ui = FindOptional(paths::kUi);
    GameObject* tutorial = platform::Resources::Load("Tutorial");
    if (!tutorial) platform::LogWarning("main scene: the \"Tutorial\" template is missing");
    if (ui && tutorial) {
        GameObject& page = platform::Instantiate(*tutorial, &ui->transform());
        if (auto* greeting = ChildComponent<platform::Text>(&page, paths::kTutorialWelcome)) {
            // The name is the player's own typing: shown as typed, never read as markup.
            greeting->richText = false;
            greeting->text = "Welcome " + Prefs::Player();
        }
    }
    // Cleared last, so a welcome cut short by an exception is given again at the next start.
    Prefs::SetFirstRun(false);
}

// DriveSave reads the fuel level back from this same gauge, so it has to show the stored level
// before the first save. Otherwise the image's initial fill would be written to the profile as
// fuel.
void Init::ShowFuel() {
    if (auto* fuel = FindOptionalComponent<platform::Image>(paths::kFuelGauge))
        fuel->SetFillAmount(Prefs::Fuel());
}

// Every map piece exists and is shown while the scene builds; the first frame hides them.
void Init::ShowMapPieces() {
    GameObject* map = FindOptional(paths::kMap);
    if (!map) return;
    // The children are kept in a local vector, so nothing that activation sets off can change the
    // list being walked.
    const std::vector<platform::Transform*> pieces = map->transform().children();
    for (platform::Transform* piece : pieces)
        if (piece->gameObject().name() != "Cities" && piece->gameObject().name() != "LoadMap")
            piece->gameObject().SetActive(true);
    // The Cities object itself keeps its state; only the towns under it are switched on.
    if (GameObject* cities = Child(map, "Cities")) {
        const std::vector<platform::Transform*> towns = cities->transform().children();
        for (platform::Transform* city : towns) city->gameObject().SetActive(true);
    }
}

void Init::BindSky() {
    sky_ = platform::FindComponent<platform::SkyController>();
    vcc_ = gameObject().GetComponent<VehicleCameraController>();
    if (VehicleCameraController* c = vcc()) {
        // The cabin view moves the km text to the cabin's label and lets the interior glow.
        const platform::Ref<Init> self = this;
        // The callback is stored in the camera controller and may be called after this Init is
        // gone, so it holds a Ref and tests it on each call instead of capturing a bare pointer.
        c->attachTo.onInside = [self](bool inside) {
            if (Init* i = self.get()) {
                i->SetInside(inside);
                i->SetInterior(inside);
            }
        };
    }
    if (!sky_) platform::LogWarning("main scene: no sky controller");

    // A stored time of 0 counts as no saved clock: today's noon is written first, and the sky is
    // then set from the profile in either case.
    if (Prefs::Time() == 0) Prefs::SetTime(platform::DateTime::TodayAtNoon().Ticks());
    if (platform::SkyController* s = sky()) s->SetTicks(Prefs::Time());
}

void Init::ChooseControls() {
    platform::VehicleSettings& settings = platform::VehicleSettings::Get();
    // This switch wins over the editor test and leaves the opening's setting as it is; the next
    // branch picks the same controls but also asks for the opening.
    if (setMobileButtons) {
        settings.controllerKind = platform::ControllerKind::Mobile;
    } else if (!platform::App().isEditor) {
        settings.controllerKind = platform::ControllerKind::Mobile;
        opening_.SetAnimate(true);
    } else {
        settings.controllerKind = platform::ControllerKind::Keyboard;
    }
}

void Init::SpawnTruck() {
    std::string name = Prefs::CurrentTruck();
    if (!IsTruckName(name)) {
        // A stale or edited name would fail every start from now on: drive the first truck.
        platform::LogWarning("profile names an unknown truck \"{}\": driving the {}", name,
                             kFirstTruck);
        name = kFirstTruck;
        // Written back so that the profile names the truck that is really driven, and the next
        // start does not fall back again.
        Prefs::SetCurrentTruck(name);
    }
    if (GameObject* model = platform::Resources::Load("Truck/" + name)) {
        GameObject* parent = FindOptional(paths::kTruck);
        GameObject& instance =
            platform::Instantiate(*model, parent ? &parent->transform() : nullptr);
        instance.SetName(name);
        truck_ = &instance;
    } else {
        // truck_ is not set in this case. SetUpgrade, PlaceTruck and MoveTrafficSpawner each test
        // for that and do nothing.
        platform::LogError("main scene: no truck template \"Truck/{}\"", name);
    }
}

void Init::MoveTrafficSpawner() {
    GameObject* spawner = FindOptional(paths::kTrafficSpawner);
    if (!spawner || !truck()) return;
    spawner->transform().SetParent(&truck()->transform());
    // Reparenting comes first, so the zero is measured from the truck: the spawner sits at the
    // truck's origin wherever the truck stands.
    if (GameObject* moved = Child(truck(), "TrafficSpawner"))
        moved->transform().SetLocalPosition({0, 0, 0});
}

void Init::SpawnJobTrailer() {
    if (Prefs::Job::JobID() == 0) return;
    // Whatever the spawn throws ends in DropJob, so a trailer that cannot be built costs the
    // player the job but not the start of the drive.
    try {
        SpawnTrailer();
    } catch (const std::exception& e) {
        DropJob(e.what());
    } catch (...) {
        DropJob("unknown failure");
    }
}

void Init::PlaceTruck() {
    GameObject* t = truck();
    if (!t) return;
    const Vec3 last = Prefs::LastPosition();
    // A position of exactly (0, 0, 0) means none was saved. A stored (12, 0, 5) is used when
    // RememberPosition is set; otherwise the truck goes to the spawn point, and without one it
    // stays where it was created.
    if (last != Vec3(0, 0, 0) && RememberPosition) {
        t->transform().SetPositionAndRotation(last, Prefs::LastRotation());
    } else if (GameObject* spawn = platform::FindWithTag("SpawnPoint")) {
        t->transform().SetPositionAndRotation(spawn->transform().position(),
                                              spawn->transform().rotation());
    }
}

void Init::BindDashboard() {
    route_.BindDashboard();
    lighting_.BindCab(truck());
    if (auto* buttons = platform::FindComponent<DashboardButtons>()) {
        // The buttons keep these actions, so each one checks that Init still exists before calling
        // it.
        const platform::Ref<Init> self(this);
        buttons->SetSceneActions({
            .startEngine =
                [self] {
                    if (Init* i = self.get()) i->StartEngine();
                },
            .showRoute =
                [self] {
                    // Start passes true for instantiate; the button passes false, asking only for
                    // the route to be shown.
                    if (Init* i = self.get()) i->SetNavigation(false, true);
                },
            .saveDrive =
                [self] {
                    if (Init* i = self.get()) i->SaveGame();
                },
        });
    }
}

void Init::DropJob(const char* why) {
    platform::LogWarning("the job's trailer \"{}\" cannot be spawned ({}): the job is dropped",
                         Prefs::Job::Name(), why);
    Prefs::Job::SetJobID(0);
    Prefs::SetIsTrailerContacted(false);
    Prefs::SetNavPercentage("");
    // Clearing the profile alone would not last: route_ loaded the old records earlier in Awake,
    // and the next save would write its text back.
    route_.DropSaved();
    if (auto* line = platform::Find(paths::kDashboardCurrentJob))
        if (auto* text = line->GetComponent<platform::Text>()) text->text.clear();
    const std::string city = Prefs::CurrentCity();
    // The name is checked against the known cities before a map path is built from it.
    if (Custom::CityFromName(city))
        SetActive(Child(platform::Find(paths::kMap), paths::CityJobsBelowMap(city)), true);
}

void Init::Start() {
    platform::Application& app = platform::App();
    // An x of 0 means no wheel position is stored yet; x and y are written together, so testing x
    // is enough.
    if (platform::PlainPrefs::GetFloat(Prefs::kSteerX) == 0) {
        if (GameObject* w =
                Child(FindOptional(paths::kControls), "SteeeringWheel/Steering Wheel")) {
            const platform::Vec2 at = platform::ScreenCenterOf(*w);
            platform::PlainPrefs::SetFloat(Prefs::kSteerX, at.x);
            platform::PlainPrefs::SetFloat(Prefs::kSteerY, at.y);
        }
    }
    // Stored once, while the width is still 0, and ahead of SetResolution below, so the size
    // recorded is the one from before that call.
    if (platform::PlainPrefs::GetInt(Prefs::kWidth) == 0) {
        platform::PlainPrefs::SetInt(Prefs::kWidth, app.screenWidth);
        platform::PlainPrefs::SetInt(Prefs::kHeight, app.screenHeight);
    }
    if (Prefs::Resolution() != 1) SetResolution(Prefs::Resolution());
    LoadSettings();
    if (platform::Find(paths::kUi))
        if (auto* gauge = platform::Find(paths::kDamageGauge))
            if (auto* image = gauge->GetComponent<platform::Image>())
                image->SetFillAmount(Prefs::TruckDamage());
    StartTask(UpdateReflectionIntensity(), "UpdateReflectionIntensity");
    RenderCubeMap();

    // Each of the next steps is guarded on its own: a content gap in one (a map piece, a route
    // piece, a delivery area) must not leave the player in front of a black panel.
    auto guarded = [](const char* step, const auto& run) {
        try {
            run();
        } catch (const std::exception& e) {
            platform::LogError("main scene start: {} failed: {}", step, e.what());
        } catch (...) {
            platform::LogError("main scene start: {} failed", step);
        }
    };
    // HideMapPieces throws when the map or its cities are missing; the guard logs that and the
    // route is still laid.
    guarded("hiding the map pieces", [this] { HideMapPieces(); });
    guarded("laying the route", [this] {
        // A coupled trailer gets its route laid and shown. A job whose trailer is not yet coupled
        // gets it laid but hidden, and without a job nothing is laid.
        if (Prefs::IsTrailerContacted())
            SetNavigation(true, true);
        else if (Prefs::Job::JobID() != 0)
            SetNavigation(true, false);
    });
    guarded("the opening", [this] {
        if (opening_.startAnimate()) {
            try {
                SetStartAnim();
                return;
            } catch (...) {
                // Without its opening the drive still starts: the camera is handed over at once.
                opening_.SetAnimate(false);
                StartWithoutOpening();
                // Passed on so that guarded logs the cause; by now the camera and engine have been
                // seen to.
                throw;
            }
        }
        StartWithoutOpening();
    });

    // Reached even after a failed step, because guarded lets no exception out. It comes after the
    // map and route steps so that the fade learns of the map only once they have run.
    fadeIn_.MapSet();
    if (GameObject* ads = FindOptional(paths::kAds)) {
        if (Prefs::member()) {
            SetActive(Child(ads, "Interstitial"), true);
            SetActive(Child(ads, "Banner"), true);
        }
        SetActive(Child(ads, "RewardedVideo"), true);
    }
    app.sleepTimeout = platform::Application::kNeverSleep;
}

// Hands the drive to the player directly, for a start with no opening or one whose setup threw.
// The camera controller is enabled here because AttachTo adds it disabled.
void Init::StartWithoutOpening() {
    if (VehicleCameraController* c = vcc()) c->SetEnabled(true);
    if (GameObject* t = truck())
        if (auto* vc = t->GetComponent<platform::VehicleController>()) vc->KillOrStartEngine();
}

void Init::HideMapPieces() {
    GameObject* map = &platform::Require(paths::kMap);
    const bool noGrass = Prefs::Grass() == "Off";
    const std::vector<platform::Transform*> pieces = map->transform().children();
    for (platform::Transform* piece : pieces) {
        GameObject& p = piece->gameObject();
        // Cities is left on because its towns are switched off one by one below, so that a single
        // town can be shown later.
        if (p.name() == "Cities" || p.name() == "LoadMap") continue;
        p.SetActive(false);
        // The piece is already hidden, but its grass is switched off as well so that it stays away
        // when the piece is shown again.
        if (noGrass) SetActive(Child(&p, "Grass"), false);
    }
    const std::vector<platform::Transform*> cities =
        platform::Require(paths::kCities).transform().children();
    for (platform::Transform* city : cities) city->gameObject().SetActive(false);
}

void Init::SetUpgrade() {
    if (GameObject* t = truck()) outfit_.Apply(*t);
}

// Takes the vehicle now in the scene as the truck. truck_ must change first, since the cab
// lighting and the outfit are both applied to what truck() returns. With no vehicle found, the old
// truck_ is kept.
void Init::SetTruck() {
    auto* vc = platform::FindComponent<platform::VehicleController>();
    if (!vc) {
        platform::LogWarning("SetTruck: there is no truck in the scene");
        return;
    }
    truck_ = &vc->gameObject();
    lighting_.BindCab(truck());
    SetUpgrade();
}

void Init::Update() {
    // Runs ahead of the fade's early return, so play time is counted and saves are made during the
    // fade too.
    if (autosave_.Due(platform::Time::deltaTime())) SaveGame();
    if (fadeIn_.Update()) return;
    opening_.Update(gameObject(), truck(), vcc(), trailer_.coupled());
}

// Used by the autosave, the dashboard button, pause and quit. Write comes before SavePoint so that
// the save point covers the new values, and Saved() restarts the interval: after a pause save 20
// seconds in, the next timed save is a full 30 seconds away, not 10.
void Init::SaveGame() {
    DriveSave(sky(), truck(), trailerTransform(), route_).Write();
    // The file then holds the whole drive, whatever becomes of its log.
    platform::ProfileDatabase::Current().SavePoint();
    autosave_.Saved();
}

void Init::SpawnTrailer() {
    trailer_.Spawn(truck(), vcc(), RememberPosition);
}

void Init::SetNavigation(bool instantiate, bool setActive) {
    route_.SetNavigation(*this, truck_, instantiate, setActive);
}

void Init::FinishJob() {
    route_.FinishJob(*this);
}

platform::Task Init::CalculateNavigationLength() {
    // Passes truck_ itself rather than the bare pointer from truck(), as the work can stretch over
    // many frames.
    return route_.CalculateNavigationLength(*this, truck_);
}

platform::Task Init::CalculateLeftLength() {
    return route_.CalculateLeftLength(truck_);
}

std::string Init::NavPercentageText(const std::vector<NavPercentage>& records) {
    return RouteProgress::NavPercentageText(records);
}

std::vector<Init::NavPercentage> Init::ParseNavPercentage(std::string_view text) {
    return RouteProgress::ParseNavPercentage(text);
}

void Init::SetStartAnim() {
    GameObject* t = truck();
    // Throwing here makes Start switch the opening off and begin the drive without it.
    if (!t) throw platform::MissingObject("there is no truck to open on");
    opening_.SetUp(gameObject(), *t, route_.bar());
}

void Init::StartEngine() {
    opening_.StartEngine(*this, truck_, route_.bar());
}

platform::Task Init::StartAnim(float wait, platform::Ref<GameObject> item) {
    return OpeningFlight::StartAnim(wait, std::move(item));
}

platform::Task Init::ShakeMotor() {
    return opening_.ShakeMotor(truck_);
}

void Init::_setPostEffects() {
    lighting_.SetPostEffects(gameObject(), sky());
}

void Init::RenderCubeMap() {
    SceneLighting::RenderCubeMap(gameObject(), truck());
}

// Never finishes by itself. The wait in each round is what gives control back to the frame loop,
// and the first update comes before any wait.
platform::Task Init::UpdateReflectionIntensity() {
    for (;;) {
        UpdateReflectionIntensityNow();
        co_await platform::WaitForSeconds{shortWait};
    }
}

void Init::UpdateReflectionIntensityNow() {
    lighting_.Update(sky());
}

void Init::OnApplicationPause(bool /*paused*/) {
    // The flag is ignored, so a call for resuming saves just as one for pausing does.
    SaveGame();
}

void Init::OnApplicationQuit() {
    SaveGame();
}

}  // namespace fw
