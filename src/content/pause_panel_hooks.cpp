/*
 * Connects the pause panel's built objects to the components that give them behaviour.
 * AddPausePanelHooks registers one function per scene path, and each function later receives its
 * object and adds and fills a component while the scene is being built. Behaviour that reaches
 * beyond the panel goes in as callbacks, which look up the camera or the steering wheel when they
 * are called.
 */
#include "content/pause_panel_hooks.h"
#include "catalogue/scene_paths.h"

#include <string>

#include "content/main_scene.h"
#include "content/sprites.h"
#include "content/ui/ui_action.h"
#include "frontend/button_click.h"
#include "frontend/menu_change.h"
#include "frontend/menu_enable.h"
#include "frontend/on_settings_enable.h"
#include "frontend/setting_menu_buttons.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "scene/init.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw {
namespace {

using platform::GameObject;

// The main camera's controller, at the moment of use.
Init* SceneController() {
    GameObject* camera = platform::FindWithTag("MainCamera");
    // Null both when no camera carries the tag and when it has no Init, so one test at the caller
    // covers both cases.
    return camera ? camera->GetComponent<Init>() : nullptr;
}

// The callbacks capture nothing, so no pointer to a scene object is kept between calls. If the
// target is missing, the command does nothing.
SettingMenuButtons::SceneActions SettingsActions() {
    return {
        .setResolution =
            [](float res) {
                if (Init* i = SceneController()) i->SetResolution(res);
            },
        .setPostEffects =
            [] {
                if (Init* i = SceneController()) i->_setPostEffects();
            },
        .steeringChanged =
            [] {
                GameObject* wheel = platform::Find(paths::kControlsSteeringWheel);
                if (auto* w = wheel ? wheel->GetComponent<SteeringWheel>() : nullptr)
                    w->SetChanges();
            },
    };
}

// Gives the panel its four pages, then turns the matching UiActions below it into settings
// commands.
void AttachPanel(GameObject& panel) {
    auto& opening = panel.AddComponent<OnSettingsEnable>();
    opening.settings = platform::Child(&panel, "Settings");
    opening.nav = platform::Child(&panel, "Navigation");
    opening.controls = platform::Child(&panel, "Controls");
    opening.garage = platform::Child(&panel, "Garage");
    // Each control that sends itself a settings command carries the command's component.
    for (UiAction* action : panel.GetComponentsInChildren<UiAction>(true)) {
        // Only a message "OnClicked" with an empty target, one sent to the control itself, is a
        // settings command. Other actions keep their controls as they are.
        if (action->kind != UiAction::Kind::Message || action->method != "OnClicked" ||
            !action->target.empty())
            continue;
        auto& command = action->gameObject().AddComponent<SettingMenuButtons>();
        // The action's argument tells the otherwise identical components apart.
        command.Button = action->argument;
        command.SetSceneActions(SettingsActions());
    }
}

// The child names are the same four as in AttachPanel, but here they are looked up under the
// header. A renamed tab must change in both places.
void AttachHeader(GameObject& header) {
    auto& tabs = header.AddComponent<MenuChange>();
    tabs.settings = platform::Child(&header, "Settings");
    tabs.nav = platform::Child(&header, "Navigation");
    tabs.controls = platform::Child(&header, "Controls");
    tabs.garage = platform::Child(&header, "Garage");
    tabs.settingsSelected = sprites::DarkIconSprite(sprites::Icon::Settings);
    tabs.navSelected = sprites::DarkIconSprite(sprites::Icon::MapPin);
    tabs.controlsSelected = sprites::DarkIconSprite(sprites::Icon::SteeringWheel);
    tabs.garageSelected = sprites::DarkIconSprite(sprites::Icon::Garage);
}

// A missing child, or one without the expected component, leaves its field without an object to
// work on.
void AttachReward(GameObject& reward) {
    auto& click = reward.AddComponent<ButtonClick>();
    if (GameObject* video = platform::Child(&reward, "Video"))
        click.BtnAd = video->GetComponent<platform::Button>();
    if (GameObject* money = platform::Child(&reward, "Money"))
        click.moneyText = money->GetComponent<platform::Text>();
}

// The clip and the map are looked up once, as the hook runs; the camera controller is looked up
// again on each setOrbit call.
void AttachMenuMode(GameObject& pauseButton) {
    auto& menu = pauseButton.AddComponent<MenuEnable>();
    menu.song = platform::Resources::LoadAsset<platform::AudioClip>("Sounds/MenuTune");
    menu.MenuNav = platform::Find(paths::kMenuNavigation);
    menu.SetSceneActions({.setOrbit = [](bool on) {
        GameObject* camera = platform::FindWithTag("MainCamera");
        if (auto* c = camera ? camera->GetComponent<VehicleCameraController>() : nullptr)
            c->mouseOrbit.orbit = on;
    }});
}

}  // namespace

// Each call adds all four hooks again, so a second call would attach a second set of components.
void AddPausePanelHooks() {
    AddMainSceneHook(paths::kSettingsPanel, AttachPanel);
    AddMainSceneHook(paths::kSettingsHeader, AttachHeader);
    AddMainSceneHook(paths::kSettingsReward, AttachReward);
    AddMainSceneHook(paths::kPause, AttachMenuMode);
}

}  // namespace fw
