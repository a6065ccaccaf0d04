#include "content/pause_panel_hooks.h"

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
    return camera ? camera->GetComponent<Init>() : nullptr;
}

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
                GameObject* wheel = platform::Find("UI/Controls/SteeeringWheel/Steering Wheel");
                if (auto* w = wheel ? wheel->GetComponent<SteeringWheel>() : nullptr)
                    w->SetChanges();
            },
    };
}

GameObject* Child(GameObject& parent, const char* path) {
    platform::Transform* t = parent.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void AttachPanel(GameObject& panel) {
    auto& opening = panel.AddComponent<OnSettingsEnable>();
    opening.settings = Child(panel, "Settings");
    opening.nav = Child(panel, "Navigation");
    opening.controls = Child(panel, "Controls");
    opening.garage = Child(panel, "Garage");
    // Each control that sends itself a settings command carries the command's component.
    for (UiAction* action : panel.GetComponentsInChildren<UiAction>(true)) {
        if (action->kind != UiAction::Kind::Message || action->method != "OnClicked" ||
            !action->target.empty())
            continue;
        auto& command = action->gameObject().AddComponent<SettingMenuButtons>();
        command.Button = action->argument;
        command.SetSceneActions(SettingsActions());
    }
}

void AttachHeader(GameObject& header) {
    auto& tabs = header.AddComponent<MenuChange>();
    tabs.settings = Child(header, "Settings");
    tabs.nav = Child(header, "Navigation");
    tabs.controls = Child(header, "Controls");
    tabs.garage = Child(header, "Garage");
    tabs.settingsSelected = sprites::DarkIconSprite(sprites::Icon::Settings);
    tabs.navSelected = sprites::DarkIconSprite(sprites::Icon::MapPin);
    tabs.controlsSelected = sprites::DarkIconSprite(sprites::Icon::SteeringWheel);
    tabs.garageSelected = sprites::DarkIconSprite(sprites::Icon::Garage);
}

void AttachReward(GameObject& reward) {
    auto& click = reward.AddComponent<ButtonClick>();
    if (GameObject* video = Child(reward, "Video"))
        click.BtnAd = video->GetComponent<platform::Button>();
    if (GameObject* money = Child(reward, "Money"))
        click.moneyText = money->GetComponent<platform::Text>();
}

void AttachMenuMode(GameObject& pauseButton) {
    auto& menu = pauseButton.AddComponent<MenuEnable>();
    menu.song = platform::Resources::LoadAsset<platform::AudioClip>("Sounds/MenuTune");
    menu.MenuNav = platform::Find("Assets/MenuNavigation");
    menu.SetSceneActions({.setOrbit = [](bool on) {
        GameObject* camera = platform::FindWithTag("MainCamera");
        if (auto* c = camera ? camera->GetComponent<VehicleCameraController>() : nullptr)
            c->mouseOrbit.orbit = on;
    }});
}

}  // namespace

void AddPausePanelHooks() {
    AddMainSceneHook("UI/SettingsPanel", AttachPanel);
    AddMainSceneHook("UI/SettingsPanel/Header", AttachHeader);
    AddMainSceneHook("UI/SettingsPanel/Settings/Reward", AttachReward);
    AddMainSceneHook("UI/Pause", AttachMenuMode);
}

}  // namespace fw
