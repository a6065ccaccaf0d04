#include "content/game.h"

#include <cassert>

#include "content/demo_scene.h"
#include "content/health_scene.h"
#include "content/interim_welcome_scene.h"
#include "content/main_scene.h"
#include "content/templates/vehicle_templates.h"
#include "content/world/world.h"
#include "content/world/world_preview.h"
#include "jobs/load_map.h"
#include "jobs/navigation_camera.h"
#include "platform/animation/animation.h"
#include "platform/core/application.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/host/host_activity.h"
#include "platform/physics/physics.h"
#include "platform/traffic/traffic.h"
#include "profile/localization_manager.h"
#include "scene/init.h"
#include "services/constant.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/dashboard_inputs.h"
#include "vehicle/gamepad_controls.h"
#include "vehicle/keyboard_controls.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/wiper_switch.h"

namespace fw {
namespace {
void RegisterContent() {
    RegisterHealthScene();
    RegisterInterimWelcomeScene();
    RegisterDemoScene();
    RegisterVehicleTemplates();
    RegisterNavigationTemplate();
    RegisterWorldPreviewScene();
    // The main scene's objects are built by the content; its behaviour joins them here.
    SetSceneLogicHook(&Init::AttachTo);
    AddMainSceneHook("Map/LoadMap", [](platform::GameObject& volumes) {
        for (auto* c : volumes.transform().children()) c->gameObject().AddComponent<LoadMap>();
    });
    AddMainSceneHook("UI/Controls/SteeeringWheel/Steering Wheel",
                     [](platform::GameObject& wheel) { wheel.AddComponent<SteeringWheel>(); });
    AddMainSceneHook("UI/Controls", [](platform::GameObject& controls) {
        controls.AddComponent<MobileButtons>();
        controls.AddComponent<KeyboardControls>();
        controls.AddComponent<GamepadControls>();
    });
    AddMainSceneHook("UI/DashBoard", [](platform::GameObject& dashboard) {
        dashboard.AddComponent<DashboardInputs>();
        dashboard.AddComponent<DashboardButtons>();
    });
    // Desktop players read the key layout on the pause panel's controls page.
    AddMainSceneHook("UI/SettingsPanel/Controls/Keys", [](platform::GameObject& keys) {
        if (!platform::Engine::Current().app().isAndroid()) keys.SetActive(true);
    });
    AddMainSceneHook("Navigation Camera",
                     [](platform::GameObject& eye) { eye.AddComponent<NavigationCamera>(); });
    AddMainSceneHook("Assets/Weather", [](platform::GameObject& weather) { weather.AddComponent<WiperSwitch>(); });
    RegisterMainScene();
    LocalizationManager::SetChannelQuery([] { return Constant::instance().getChannel(); });
}
}  // namespace

void InstallGame(platform::Engine& engine) {
    // The registrations go to the running engine, once: its hooks would run twice otherwise.
    assert(&engine == platform::Engine::CurrentOrNull() &&
           "the game installs into the running engine");
    struct Installed {};
    if (!engine.FindState<Installed>()) {
        engine.State<Installed>();
        RegisterContent();
    }
    platform::InstallUiSystem(engine);
    platform::InstallPhysics(engine);
    platform::InstallTraffic(engine);
    platform::InstallAudioModel(engine);
    platform::InstallAnimation(engine);
    platform::InstallHostActivity(engine, platform::DesktopHostActivity::FromEnvironment());
}

}  // namespace fw
