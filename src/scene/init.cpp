#include "scene/init.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/base/date_time.h"
#include "platform/render/post_processing.h"
#include "platform/store/prefs_store.h"
#include "platform/render/rendering.h"
#include "platform/core/resources.h"
#include "platform/sky/sky_controller.h"
#include "platform/base/strings.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "scene/init_internal.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw {

using namespace init_detail;
using platform::GameObject;
using platform::Vec3;

namespace {

constexpr const char* kFirstTruck = "Renault";
constexpr const char* kFirstTrailer = "CurtainSide";

// A stored truck name is a resource path piece: it must name one of the game's trucks.
bool IsTruckName(std::string_view name) {
    return !name.empty() && !platform::Contains(name, "/") &&
           platform::Resources::HasTemplate("Truck/" + std::string(name));
}

std::shared_ptr<platform::Material> FirstSharedMaterial(GameObject* truck, std::string_view part) {
    auto* r = ChildComponent<platform::MeshRenderer>(truck, part);
    return r ? r->sharedMaterialPtr() : nullptr;
}

// "Grey" is the bare paint: no detail texture at all.
bool PaintTexture(std::string_view colour, std::shared_ptr<platform::Texture>& out) {
    if (colour == "Grey") {
        out = nullptr;
        return true;
    }
    const std::string path = "Truck/Colors/" + std::string(colour);
    out = platform::Resources::LoadAsset<platform::Texture>(path);
    if (!out)
        platform::LogWarning("paint \"{}\" has no texture \"{}\": left as it is", colour, path);
    return out != nullptr;
}

}  // namespace

void Init::AttachTo(GameObject& mainCamera) {
    if (!mainCamera.GetComponent<platform::PostProcessing>())
        mainCamera.AddComponent<platform::PostProcessing>();
    if (!mainCamera.GetComponent<VehicleCameraController>())
        mainCamera.AddComponent<VehicleCameraController>().SetEnabled(false);
    if (!mainCamera.GetComponent<Init>()) mainCamera.AddComponent<Init>();
}

GameObject* Init::Truck() const {
    return truck.get();
}

void Init::Awake() {
    platform::Application& app = platform::App();
    app.targetFrameRate = 60;

    if (Prefs::FirstRun()) {
        Prefs::SetTruckBought(kFirstTruck);
        Prefs::SetTruckBought(kFirstTrailer);
        GameObject* ui = Expect("UI");
        GameObject* tutorial = platform::Resources::Load("Tutorial");
        if (!tutorial) platform::LogWarning("main scene: the \"Tutorial\" template is missing");
        if (ui && tutorial) {
            GameObject& page = platform::Instantiate(*tutorial, &ui->transform());
            if (auto* greeting =
                    ChildComponent<platform::Text>(&page, "Start/Page1/Shadow/Welcome")) {
                // The name is the player's own typing: shown as typed, never read as markup.
                greeting->richText = false;
                greeting->text = "Welcome " + Prefs::Player();
            }
        }
        Prefs::SetFirstRun(false);
    }

    if (auto* fuel = ExpectComponent<platform::Image>("UI/DashBoard/Fuel/Radial"))
        fuel->SetFillAmount(Prefs::Fuel());

    Transition = Child(Expect("UI"), "Transition");
    SetActive(Transition.get(), true);

    // Every map piece exists and is shown while the scene builds; the first frame hides them.
    if (GameObject* map = Expect("Map")) {
        const std::vector<platform::Transform*> pieces = map->transform().children();
        for (platform::Transform* piece : pieces)
            if (piece->gameObject().name() != "Cities" && piece->gameObject().name() != "LoadMap")
                piece->gameObject().SetActive(true);
        if (GameObject* cities = Child(map, "Cities")) {
            const std::vector<platform::Transform*> towns = cities->transform().children();
            for (platform::Transform* city : towns) city->gameObject().SetActive(true);
        }
    }

    sky = platform::FindComponent<platform::SkyController>();
    vcc = gameObject().GetComponent<VehicleCameraController>();
    if (!sky) platform::LogWarning("main scene: no sky controller");

    if (Prefs::Time() == 0) Prefs::SetTime(platform::DateTime::TodayAtNoon().Ticks());
    if (sky) sky->SetTicks(Prefs::Time());

    savedPercentage = Prefs::NavPercentage();
    navRestorePending_ = !savedPercentage.empty();

    platform::VehicleSettings& settings = platform::VehicleSettings::Get();
    if (setMobileButtons) {
        settings.controllerKind = platform::ControllerKind::Mobile;
    } else if (!app.isEditor) {
        settings.controllerKind = platform::ControllerKind::Mobile;
        startAnimate = true;
    } else {
        settings.controllerKind = platform::ControllerKind::Keyboard;
    }

    std::string name = Prefs::CurrentTruck();
    if (!IsTruckName(name)) {
        // A stale or edited name would fail every start from now on: drive the first truck.
        platform::LogWarning("profile names an unknown truck \"{}\": driving the {}", name,
                             kFirstTruck);
        name = kFirstTruck;
        Prefs::SetCurrentTruck(name);
    }
    if (GameObject* model = platform::Resources::Load("Truck/" + name)) {
        GameObject* parent = Expect("Truck");
        GameObject& instance =
            platform::Instantiate(*model, parent ? &parent->transform() : nullptr);
        instance.SetName(name);
        truck = &instance;
    } else {
        platform::LogError("main scene: no truck template \"Truck/{}\"", name);
    }

    SetUpgrade();
    PlaceTruck();

    if (GameObject* spawner = Expect("Truck/Camera/TrafficSpawner"); spawner && Truck()) {
        spawner->transform().SetParent(&Truck()->transform());
        if (GameObject* moved = Child(Truck(), "TrafficSpawner"))
            moved->transform().SetLocalPosition({0, 0, 0});
    }

    if (Prefs::Job::JobID() != 0) {
        try {
            SpawnTrailer();
        } catch (const std::exception& e) {
            DropJob(e.what());
        } catch (...) {
            DropJob("unknown failure");
        }
    }

    BindDashboard();

    if (sky) sky->UpdateCelestials();
    UpdateReflectionIntensityNow();
}

void Init::PlaceTruck() {
    GameObject* t = Truck();
    if (!t) return;
    const Vec3 last = Prefs::LastPosition();
    if (last != Vec3(0, 0, 0) && RememberPosition) {
        t->transform().SetPositionAndRotation(last, Prefs::LastRotation());
    } else if (GameObject* spawn = platform::FindWithTag("SpawnPoint")) {
        t->transform().SetPositionAndRotation(spawn->transform().position(),
                                              spawn->transform().rotation());
    }
}

void Init::BindDashboard() {
    KMLeft = ExpectComponent<platform::Text>("UI/DashBoard/Nav/Text/KmLeft");
    KMLeftInside = ExpectComponent<platform::Text>("UI/DashBoard/InCam/KmLeft");
    NavPercImage = ChildComponent<platform::Image>(Expect("UI/DashBoard"), "NavPercentage");
    interior = FirstSharedMaterial(Truck(), "Chassis/Head/Interior/Interior");
    wheel = FirstSharedMaterial(Truck(), "Chassis/Head/Interior/Wheel");
    if (auto* buttons = platform::FindComponent<DashboardButtons>()) {
        const platform::Ref<Init> self(this);
        buttons->SetSceneActions({
            .startEngine = [self] { if (Init* i = self.get()) i->StartEngine(); },
            .showRoute = [self] { if (Init* i = self.get()) i->SetNavigation(false, true); },
            .saveDrive = [self] { if (Init* i = self.get()) i->SaveGame(); },
        });
    }
}

void Init::DropJob(const char* why) {
    platform::LogWarning("the job's trailer \"{}\" cannot be spawned ({}): the job is dropped",
                         Prefs::Job::Name(), why);
    Prefs::Job::SetJobID(0);
    Prefs::SetIsTrailerContacted(false);
    Prefs::SetNavPercentage("");
    savedPercentage.clear();
    navRestorePending_ = false;
    if (auto* line = platform::Find("UI/DashBoard/BottomBg/CurrentJob"))
        if (auto* text = line->GetComponent<platform::Text>()) text->text.clear();
    const std::string city = Prefs::CurrentCity();
    if (Custom::CityFromName(city))
        SetActive(Child(platform::Find("Map"), "Cities/" + city + "/" + city + "Repair/Jobs"),
                  true);
}

void Init::Start() {
    platform::Application& app = platform::App();
    if (platform::PlainPrefs::GetFloat(Prefs::kSteerX) == 0) {
        if (GameObject* w = Child(Expect("UI/Controls"), "SteeeringWheel/Steering Wheel")) {
            const platform::Vec2 at = platform::ScreenCenterOf(*w);
            platform::PlainPrefs::SetFloat(Prefs::kSteerX, at.x);
            platform::PlainPrefs::SetFloat(Prefs::kSteerY, at.y);
        }
    }
    if (platform::PlainPrefs::GetInt(Prefs::kWidth) == 0) {
        platform::PlainPrefs::SetInt(Prefs::kWidth, app.screenWidth);
        platform::PlainPrefs::SetInt(Prefs::kHeight, app.screenHeight);
    }
    if (Prefs::Resolution() != 1) SetResolution(Prefs::Resolution());
    LoadSettings();
    if (platform::Find("UI"))
        if (auto* gauge = platform::Find("UI/DashBoard/TruckDamage/Radial"))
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
    guarded("hiding the map pieces", [this] { HideMapPieces(); });
    guarded("laying the route", [this] {
        if (Prefs::IsTrailerContacted())
            SetNavigation(true, true);
        else if (Prefs::Job::JobID() != 0)
            SetNavigation(true, false);
    });
    guarded("the opening", [this] {
        if (startAnimate) {
            try {
                SetStartAnim();
                return;
            } catch (...) {
                // Without its opening the drive still starts: the camera is handed over at once.
                startAnimate = false;
                StartWithoutOpening();
                throw;
            }
        }
        StartWithoutOpening();
    });

    isMapSet = true;
    if (GameObject* ads = Expect("Assets/Ads")) {
        if (Prefs::member()) {
            SetActive(Child(ads, "Interstitial"), true);
            SetActive(Child(ads, "Banner"), true);
        }
        SetActive(Child(ads, "RewardedVideo"), true);
    }
    app.sleepTimeout = platform::Application::kNeverSleep;
}

void Init::StartWithoutOpening() {
    if (VehicleCameraController* c = vcc.get()) c->SetEnabled(true);
    if (GameObject* t = Truck())
        if (auto* vc = t->GetComponent<platform::VehicleController>()) vc->KillOrStartEngine();
}

void Init::HideMapPieces() {
    GameObject* map = &platform::Require("Map");
    const bool noGrass = Prefs::Grass() == "Off";
    const std::vector<platform::Transform*> pieces = map->transform().children();
    for (platform::Transform* piece : pieces) {
        GameObject& p = piece->gameObject();
        if (p.name() == "Cities" || p.name() == "LoadMap") continue;
        p.SetActive(false);
        if (noGrass) SetActive(Child(&p, "Grass"), false);
    }
    const std::vector<platform::Transform*> cities =
        platform::Require("Map/Cities").transform().children();
    for (platform::Transform* city : cities) city->gameObject().SetActive(false);
}

void Init::SetUpgrade() {
    GameObject* t = Truck();
    if (!t) return;
    auto* body = ChildComponent<platform::MeshRenderer>(t, "Chassis/Body");
    auto* head = ChildComponent<platform::MeshRenderer>(t, "Chassis/Head");
    const std::string top = Prefs::TruckTopColor();
    const std::string bottom = Prefs::TruckBottomColor();

    if (head && head->sharedMaterialPtr() && head->sharedMaterialPtr() != ownCab_.lock()) {
        // The cab material starts out as the truck model's, shared with every other copy of the
        // model (the garage preview, the showroom): this truck paints a copy of its own, used by
        // every part of it that used the model's.
        const auto model = head->sharedMaterialPtr();
        auto own = std::make_shared<platform::Material>(*model);
        for (auto* r : t->GetComponentsInChildren<platform::MeshRenderer>(true)) {
            auto materials = r->sharedMaterials();
            bool uses = false;
            for (auto& m : materials)
                if (m == model) {
                    m = own;
                    uses = true;
                }
            if (uses) r->SetSharedMaterials(std::move(materials));
        }
        ownCab_ = own;
    }

    std::shared_ptr<platform::Texture> paint;
    if (body) {
        if (bottom != top) {
            if (PaintTexture(bottom, paint)) body->material().SetTexture("_DetailAlbedoMap", paint);
        } else if (head) {
            body->SetSharedMaterial(head->sharedMaterialPtr());
        }
    }
    if (head && head->sharedMaterial() && PaintTexture(top, paint))
        head->sharedMaterial()->SetTexture("_DetailAlbedoMap", paint);

    FitItem("Chassis/Upgrade/Middle", "Middle", Prefs::TruckMiddleItem(), Custom::MiddleItemsPos());
    FitItem("Chassis/Upgrade/Bottom", "Bottom", Prefs::TruckBottomItem(), Custom::BottomItemsPos());
    FitItem("Chassis/Head/Upgrade/Top", "Top", Prefs::TruckTopItem(), Custom::TopItemsPos());
}

void Init::FitItem(const char* slotPath, const char* slotName, int item,
                   std::span<const Custom::UpgradePos> table) {
    GameObject* slot = Child(Truck(), slotPath);
    if (!slot) {
        platform::LogWarning("truck \"{}\" has no slot \"{}\"", Truck()->name(), slotPath);
        return;
    }
    const std::vector<platform::Transform*> old = slot->transform().children();
    for (platform::Transform* child : old) platform::Destroy(&child->gameObject());
    if (item == 0) return;
    const std::string path = fmt::format("Truck/Upgrade/{}/{}", slotName, item);
    GameObject* model = platform::Resources::Load(path);
    if (!model) {
        platform::LogWarning("no bolt-on item \"{}\": the slot stays empty", path);
        return;
    }
    GameObject& fitted = platform::Instantiate(*model, &slot->transform());
    if (const Custom::UpgradePos* p = Custom::Find(table, Prefs::CurrentTruck(), item)) {
        fitted.transform().SetLocalPosition(p->pos);
        fitted.transform().SetLocalEulerAngles(p->rot);
        fitted.transform().SetLocalScale(p->scale);
    }
}

void Init::SetTruck() {
    auto* vc = platform::FindComponent<platform::VehicleController>();
    if (!vc) {
        platform::LogWarning("SetTruck: there is no truck in the scene");
        return;
    }
    truck = &vc->gameObject();
    interior = FirstSharedMaterial(Truck(), "Chassis/Head/Interior/Interior");
    wheel = FirstSharedMaterial(Truck(), "Chassis/Head/Interior/Wheel");
    SetUpgrade();
}

void Init::OnApplicationPause(bool /*paused*/) {
    SaveGame();
}

void Init::OnApplicationQuit() {
    SaveGame();
}

}  // namespace fw
