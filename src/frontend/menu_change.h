#pragma once
// The pause panel's tab buttons on "UI/SettingsPanel/Header" (Settings, Navigation, Controls,
// Garage): the tab of the page shown is lit and shows its selected icon. The pages themselves are
// switched by the tab buttons. It also tells the host when the game is paused and resumed.

#include <memory>
#include <string_view>

#include "platform/core/component.h"

namespace fw::platform {
class GameObject;
struct Sprite;
}  // namespace fw::platform

namespace fw {

class MenuChange final : public platform::ComponentOf<MenuChange> {
  public:
    using SpritePtr = std::shared_ptr<platform::Sprite>;

    /// The four tab buttons; each has an icon child "Image".
    platform::Ref<platform::GameObject> settings, nav, controls, garage;
    /// The icons of the lit tab.
    SpritePtr settingsSelected, navSelected, controlsSelected, garageSelected;
    /// The tabs' own icons, read when the component is created.
    SpritePtr settingsSprite, navSprite, controlsSprite, garageSprite;

    /// Lights the tab "Settings", "Navigation", "Controls" or "Garage"; any other word changes
    /// nothing.
    void OnMenuChanged(std::string_view Button);
    /// The pause button: the host hears that the game is paused.
    void clickPause();
    /// The panel's close button: the host hears that driving goes on.
    void hidePause();

    void Awake() override;
    /// "OnMenuChanged" (a tab's name), "clickPause", "hidePause".
    bool OnMessage(std::string_view method, std::string_view argument) override;
    void RemapReferences(const platform::CloneMap& map) override;
};

}  // namespace fw
