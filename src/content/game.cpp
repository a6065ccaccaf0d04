/*
 * Starts the game on a running engine and joins game components to scene objects that are built
 * elsewhere. InstallGame is the way in: it runs RegisterContent once per engine, then installs the
 * engine's systems, the sounds and the services. RegisterContent mostly pairs an object path with
 * a small function that receives the object at that path and adds components to it. Behaviour that
 * a component needs from another layer, such as the job board's scene actions or achievement
 * reports, is passed in as a callback, so the lower layer does not have to include the higher one.
 */
#include "content/game.h"

#include <cassert>
#include <stdexcept>

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "catalogue/sounds.h"
#include "content/delivery_hooks.h"
#include "content/demo_scene.h"
#include "content/game_sounds.h"
#include "content/garage_hooks.h"
#include "content/health_scene.h"
#include "content/main_scene.h"
#include "content/menu_map.h"
#include "content/pause_panel_hooks.h"
#include "content/stations.h"
#include "content/templates/vehicle_templates.h"
#include "content/vehicle_cards.h"
#include "content/weather_hooks.h"
#include "content/welcome_scene.h"
#include "content/world/world.h"
#include "content/world/world_preview.h"
#include "frontend/company_stats.h"
#include "frontend/profile_card.h"
#include "jobs/job_list.h"
#include "jobs/load_map.h"
#include "jobs/menu_navigation_camera.h"
#include "jobs/navigation_camera.h"
#include "jobs/orbit_map.h"
#include "jobs/route_strip.h"
#include "jobs/set_city.h"
#include "jobs/social_ts.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/traffic/traffic.h"
#include "platform/ui/event_system.h"
#include "profile/localization_manager.h"
#include "scene/init.h"
#include "scene/rescue_truck.h"
#include "scene/truck_warp.h"
#include "services/bridge_settings.h"
#include "services/constant.h"
#include "services/game_services_setup.h"
#include "services/social_report.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/dashboard_inputs.h"
#include "vehicle/gamepad_controls.h"
#include "vehicle/keyboard_controls.h"
#include "vehicle/ligtning.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/truck_damage.h"
#include "vehicle/tunnel_enter_exit.h"
#include "vehicle/vehicle_camera_controller.h"
#include "vehicle/weather_ts.h"
#include "vehicle/wiper_switch.h"

namespace fw {
namespace {
// The board sits below the scene's controller: what it needs of it is handed in here.
void BindJobBoard(platform::GameObject& page) {
    // Camera and components are looked up once, when the hook runs, and the lambdas below keep
    // their own copies of the refs. A component put on the camera afterwards would not be seen by
    // these actions.
    platform::GameObject* eye = platform::Find(kMainCameraName);
    const platform::Ref<Init> init = eye ? eye->GetComponent<Init>() : nullptr;
    const platform::Ref<VehicleCameraController> cameras =
        eye ? eye->GetComponent<VehicleCameraController>() : nullptr;
    // With no Init, spawning a trailer throws, while the other actions degrade quietly: navigation
    // and finishing do nothing, progress reads 0 and the truck is null. Keep the null checks when
    // adding an action, because the board is bound even if the camera was not found.
    page.AddComponent<JobList>().SetSceneActions({
        .spawnTrailer =
            [init] {
                if (!init) throw std::runtime_error("the main camera has no Init");
                init->SpawnTrailer();
            },
        .setNavigation =
            [init](bool instantiate, bool setActive) {
                if (init) init->SetNavigation(instantiate, setActive);
            },
        .finishJob =
            [init] {
                if (init) init->FinishJob();
            },
        .navProgress = [init] { return init ? init->_navYuzde() : 0.f; },
        .truck = [init] { return init ? init->truck() : nullptr; },
        .trailerChanged =
            [cameras] {
                if (cameras) cameras->mouseOrbit.SetTrailer();
            },
    });
}

// The tunnels' volumes are the map's objects with an "Enter" and an "Exit" below them.
void AddTunnelVolumes(platform::GameObject& parent) {
    // Walks the tree depth first and stops descending at a match, so nothing nested inside a
    // tunnel gets a second volume. An object named "Tunnel..." that lacks either "Enter" or "Exit"
    // counts as a plain group and its children are searched instead.
    for (platform::Transform* child : parent.transform().children()) {
        platform::GameObject& o = child->gameObject();
        if (o.name().starts_with("Tunnel") && child->Find("Enter") && child->Find("Exit"))
            o.AddComponent<TunnelEnterExit>();
        else
            AddTunnelVolumes(o);
    }
}

// The functions registered here capture nothing, so they stay valid after this returns. What they
// look up or load is fetched when they run, not at registration.
void RegisterContent() {
    RegisterHealthScene();
    RegisterWelcomeScene();
    RegisterDemoScene();
    RegisterVehicleTemplates();
    RegisterVehicleCards();
    RegisterNavigationTemplate();
    RegisterWorldPreviewScene();
    // The main scene's objects are built by the content; its behaviour joins them here.
    SetSceneLogicHook(&Init::AttachTo);
    // Each direct child is its own load volume; the parent gets no component.
    AddMainSceneHook(paths::kLoadMap, [](platform::GameObject& volumes) {
        for (auto* c : volumes.transform().children()) c->gameObject().AddComponent<LoadMap>();
    });
    AddMainSceneHook(paths::kControlsSteeringWheel,
                     [](platform::GameObject& wheel) { wheel.AddComponent<SteeringWheel>(); });
    AddMainSceneHook(paths::kControls, [](platform::GameObject& controls) {
        controls.AddComponent<MobileButtons>();
        controls.AddComponent<KeyboardControls>();
        controls.AddComponent<GamepadControls>();
    });
    AddMainSceneHook(paths::kDashboard, [](platform::GameObject& dashboard) {
        dashboard.AddComponent<DashboardInputs>();
        dashboard.AddComponent<DashboardButtons>();
        dashboard.AddComponent<RouteStrip>();
    });
    // The object's name is the key into the route table, so renaming a city object changes which
    // jobs it offers. Rows whose city name does not resolve are skipped, and a city left without
    // rows still gets its SetCity, with no jobs added.
    AddMainSceneHook("Areas/Cities", [](platform::GameObject& cities) {
        for (auto* c : cities.transform().children()) {
            auto& city = c->gameObject().AddComponent<SetCity>();
            for (const CityRoute& row : DestinationsOf(c->gameObject().name()))
                if (const auto to = Custom::CityFromName(row.city))
                    city.jobs.push_back({*to, row.km});
        }
    });
    AddMainSceneHook(paths::kNavigationPage, &BindJobBoard);
    // Desktop players read the key layout on the pause panel's controls page.
    AddMainSceneHook(paths::kSettingsKeys, [](platform::GameObject& keys) {
        // On Android the object is not touched and keeps whatever active state it was built with.
        if (!platform::Engine::Current().app().isAndroid()) keys.SetActive(true);
    });
    AddPausePanelHooks();
    // A completed job and a completed collection reach the game services through these.
    AddDeliveryHooks([] { SocialTs(platform::Engine::Current()); });
    AddGarageHooks([](std::string_view achievement, std::string_view flag) {
        ReportAchievement(achievement, flag);
    });
    AddMainSceneHook(paths::kNavigationCamera, [](platform::GameObject& eye) {
        eye.AddComponent<NavigationCamera>().navShader = platform::Shader::Find("Navigation/Map");
    });
    AddMainSceneHook(paths::kMenuNavigationCamera, [](platform::GameObject& eye) {
        eye.AddComponent<MenuNavigationCamera>().bcolor = kMenuMapAmbient;
    });
    AddMainSceneHook(paths::kNavigationMapPicture, [](platform::GameObject& picture) {
        picture.AddComponent<OrbitMap>().NavCam = platform::FindOptional(paths::kMenuNavigationRig);
    });
    AddMainSceneHook(paths::kNavigationCompany,
                     [](platform::GameObject& page) { page.AddComponent<CompanyStats>(); });
    AddMainSceneHook(paths::kNavigationCurrentJob,
                     [](platform::GameObject& panel) { panel.AddComponent<ProfileCard>(); });
    AddMainSceneHook(paths::kWeather, [](platform::GameObject& weather) {
        weather.AddComponent<WiperSwitch>();
        weather.AddComponent<WeatherTs>().RoadMaterials = MainSceneWorld().roadMaterials;
    });
    // Loading has to stay inside the hook: InstallGame calls RegisterContent before
    // RegisterGameSounds, which is what gives these two paths their recipes.
    AddMainSceneHook(paths::kLigtning, [](platform::GameObject& flash) {
        flash.AddComponent<Ligtning>().strikeSound = {
            platform::Resources::LoadAsset<platform::AudioClip>(sounds::kThunder),
            platform::Resources::LoadAsset<platform::AudioClip>(sounds::kThunder2)};
    });
    AddMainSceneHook(paths::kMap, [](platform::GameObject& map) { AddTunnelVolumes(map); });
    AddMainSceneHook(paths::kRescueMenu,
                     [](platform::GameObject& window) { window.AddComponent<RescueTruck>(); });
    AddStationHooks();
    AddWeatherHooks();
    RegisterMainScene();
    // The channel is asked for on each query rather than stored here.
    LocalizationManager::SetChannelQuery([] { return Constant::instance().getChannel(); });
}
}  // namespace

// RegisterContent takes no engine and RegisterGameSounds uses the current one, hence the demand
// that `engine` be the running one. The assert disappears when NDEBUG is defined, so callers must
// keep to this themselves.
void InstallGame(platform::Engine& engine) {
    // The registrations go to the running engine, once: its hooks would run twice otherwise.
    assert(&engine == platform::Engine::CurrentOrNull() &&
           "the game installs into the running engine");
    // An empty type used as a flag in the engine's own state. A static bool would last across
    // engines, and a second engine in the same process would then get no content.
    struct Installed {};
    if (!engine.FindState<Installed>()) {
        engine.State<Installed>();
        RegisterContent();
        platform::ScriptVerbs::Of(engine).Add(
            "warp",
            [](platform::Engine&, const std::string& path) { return TruckWarp::WarpTo(path); });
    }
    // From here on the calls are outside the flag and run on every InstallGame; RegisterGameSounds
    // keeps a similar flag of its own.
    platform::InstallUiSystem(engine);
    platform::InstallPhysics(engine);
    platform::InstallTraffic(engine);
    platform::InstallAudioModel(engine);
    RegisterGameSounds();
    platform::InstallAnimation(engine);
    InstallDesktopBridge(engine);
    InstallLocalGameServices(engine);
    TruckDamage::SetAchievementReport(engine, [](std::string_view name, std::string_view flag) {
        ReportAchievement(name, flag);
    });
}

}  // namespace fw
