/*
 * Keeps the highlight and icon of four tabs in step with the page name it receives, and passes
 * pause and resume on to the host as state numbers. The icons found at startup serve as the unlit
 * look, and every later change picks between those and the selected set. Buttons reach these
 * methods by name through the message handler.
 */
#include "frontend/menu_change.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "services/constant.h"

namespace fw {
namespace {

// Host states: driving, paused.
constexpr int kDriving = 2;
constexpr int kPaused = 4;

platform::Image* Icon(platform::GameObject* tab) {
    platform::Transform* image = tab ? tab->transform().Find("Image") : nullptr;
    return image ? image->gameObject().GetComponent<platform::Image>() : nullptr;
}

// A tab without an icon child yields a null sprite, so an incomplete panel still starts up.
MenuChange::SpritePtr IconSprite(platform::GameObject* tab) {
    const platform::Image* icon = Icon(tab);
    return icon ? icon->sprite : nullptr;
}

// The tab's own image is its highlight; its icon child shows which page is open.
void Light(platform::GameObject* tab, bool lit, const MenuChange::SpritePtr& sprite) {
    if (!tab) return;
    if (auto* own = tab->GetComponent<platform::Image>())
        own->color = platform::Color(1, 1, 1, lit ? 1.f : 0.f);
    if (platform::Image* icon = Icon(tab)) icon->sprite = sprite;
}

}  // namespace

// The icons must be read before the first tab is lit; otherwise Navigation's selected icon would
// be remembered as its normal one.
void MenuChange::Awake() {
    settingsSprite = IconSprite(settings.get());
    navSprite = IconSprite(nav.get());
    controlsSprite = IconSprite(controls.get());
    garageSprite = IconSprite(garage.get());
    OnMenuChanged("Navigation");
}

void MenuChange::OnMenuChanged(std::string_view Button) {
    // The table holds references to the sprite members, so it is valid only during this call and
    // copies no shared pointers.
    const struct {
        std::string_view name;
        platform::GameObject* tab;
        const SpritePtr& selected;
        const SpritePtr& normal;
    } tabs[] = {{"Settings", settings.get(), settingsSelected, settingsSprite},
                {"Navigation", nav.get(), navSelected, navSprite},
                {"Controls", controls.get(), controlsSelected, controlsSprite},
                {"Garage", garage.get(), garageSelected, garageSprite}};
    // The name is checked before anything is touched, because the loop below would darken all four
    // tabs for an unknown word.
    bool known = false;
    for (const auto& t : tabs) known = known || t.name == Button;
    if (!known) return;
    for (const auto& t : tabs) {
        // For "Garage", that tab gets full alpha and its selected icon, while the other three get
        // alpha 0 and their normal icons.
        const bool lit = t.name == Button;
        Light(t.tab, lit, lit ? t.selected : t.normal);
    }
}

void MenuChange::clickPause() {
    Constant::instance().changeState(kPaused);
}

void MenuChange::hidePause() {
    Constant::instance().changeState(kDriving);
}

bool MenuChange::OnMessage(std::string_view method, std::string_view argument) {
    if (method == "OnMenuChanged") {
        OnMenuChanged(argument);
        return true;
    }
    if (method == "clickPause") {
        clickPause();
        return true;
    }
    if (method == "hidePause") {
        hidePause();
        return true;
    }
    return false;
}

void MenuChange::RemapReferences(const platform::CloneMap& map) {
    settings = map.Remap(settings);
    nav = map.Remap(nav);
    controls = map.Remap(controls);
    garage = map.Remap(garage);
}

}  // namespace fw
