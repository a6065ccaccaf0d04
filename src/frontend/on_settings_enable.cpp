/*
 * Opens and closes a panel that holds the game while it is up. Opening is a row of guarded steps:
 * option controls are muted, menu mode starts, stored values go onto the controls, board, garage
 * and profile are refreshed, time stops, and the controls are released. Muting must come before
 * the values are written and releasing after, or showing a setting would run its command. The
 * paused flag and the pause reference set on opening decide how closing gives time back.
 */
#include "frontend/on_settings_enable.h"
#include "catalogue/scene_paths.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "frontend/menu_enable.h"
#include "frontend/setting_menu_buttons.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"

namespace fw {
namespace {

using platform::GameObject;

// A null page, a path that leads nowhere and a missing component all give nullptr, so the setters
// below skip a widget the page does not have.
template <typename T>
T* At(GameObject* page, std::string_view path) {
    platform::Transform* t = page ? page->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

void Select(GameObject* page, const std::string& path) {
    if (auto* toggle = At<platform::Toggle>(page, path)) toggle->SetIsOn(true);
}

void SetSlider(GameObject* page, std::string_view path, float value) {
    if (auto* slider = At<platform::Slider>(page, path)) slider->SetValue(value);
}

void SetText(GameObject* page, std::string_view path, std::string text) {
    if (auto* label = At<platform::Text>(page, path)) label->text = std::move(text);
}

// Counts UTF-8 characters, not bytes, so a Chinese name is cut between characters.
std::string CutToCharacters(std::string_view text, std::size_t count) {
    // Continuation bytes look like 10xxxxxx and are passed over, so `seen` counts lead bytes. The
    // cut falls at the first lead byte past the limit: with a limit of 24 and thirty three-byte
    // characters, that is byte 72. Text of exactly 24 characters comes back whole.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;
        if (seen++ == count) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

}  // namespace

std::string OnSettingsEnable::ShownName(std::string_view name) {
    constexpr std::string_view kBlank = " \t\r\n";
    const std::size_t first = name.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return "Guest";
    // For "  Bob " the first kept byte is 2 and the last is 4, so the length is 4 - 2 + 1 = 3.
    // Trimming before the cut keeps leading blanks from using up the limit.
    name = name.substr(first, name.find_last_not_of(kBlank) - first + 1);
    return CutToCharacters(name, kNameLength);
}

// Looks exactly two levels down: a control directly on a child, or deeper than a grandchild, keeps
// its flag. A null item is skipped.
void OnSettingsEnable::SetTrigger(int trigger, GameObject* item) {
    if (!item) return;
    for (platform::Transform* child : item->transform().children())
        for (platform::Transform* grandchild : child->children())
            for (SettingMenuButtons* b :
                 grandchild->gameObject().GetComponents<SettingMenuButtons>())
                b->triggerChange = trigger == 1;
}

void OnSettingsEnable::Step(int index, const char* name, const std::function<void()>& step) {
    // Each step on its own: a board or garage that fails must not leave the game running behind
    // the panel or its settings dead.
    try {
        step();
    } catch (const std::exception& e) {
        // The set also holds the method names from Tell; the "step" prefix keeps the two kinds of
        // key apart. insert reports true only for a new key, so a step that fails on each opening
        // is logged once.
        if (reported_.insert(fmt::format("step {}", index)).second)
            platform::LogError("{}: opening: {} failed: {}", gameObject().Path(), name, e.what());
    }
}

// A null target is passed over in silence; the warning needs a target whose SendMessage returns
// false. The key is the method alone, so the same message unanswered by a second target is not
// logged again.
void OnSettingsEnable::Tell(GameObject* target, std::string_view method,
                            std::string_view argument) {
    if (!target || target->SendMessage(method, argument)) return;
    if (reported_.insert(std::string(method)).second)
        platform::LogWarning("{}: nothing on \"{}\" answers {}", gameObject().Path(),
                             target->Path(), method);
}

void OnSettingsEnable::OnEnable() {
    GameObject* const pages[] = {settings.get(), nav.get(), controls.get(), garage.get()};
    Step(1, "holding the settings", [&] {
        for (GameObject* page : pages) SetTrigger(0, page);
    });
    Step(2, "menu mode", [&] {
        pause = platform::Find(paths::kPause);
        if (auto* menu = pause ? pause->GetComponent<MenuEnable>() : nullptr) menu->Enabled();
    });
    Step(3, "showing the settings", [&] { ShowStoredSettings(); });
    Step(4, "the job board and the garage", [&] { RefreshBoardAndGarage(); });
    Step(5, "pausing", [&] { Pause(); });
    Step(6, "the profile", [&] { FillProfile(); });
    // A step of its own, so the controls are released even when showing the settings threw.
    Step(7, "releasing the settings", [&] {
        for (GameObject* page : pages) SetTrigger(1, page);
    });
    Step(8, "the garage list", [&] {
        GameObject* page = garage.get();
        // The list is asked for only while the garage page is on screen; step 4 sends the current
        // truck either way.
        if (page && page->activeInHierarchy()) {
            platform::Transform* market = page->transform().Find("Garage");
            Tell(market ? &market->gameObject() : nullptr, "SetList", {});
        }
    });
    Step(9, "the fade panel", [&] {
        if (GameObject* transition = platform::Find(paths::kTransition))
            transition->SetActive(false);
    });
    // Only what nothing references goes: assets of a live scene stay.
    Step(11, "unused resources", [] { platform::Resources::UnloadUnusedAssets(); });
}

// The choices end in a fallback, so an unexpected stored value still selects an option: a
// controller of 7 shows Steering, an unknown quality shows Low.
void OnSettingsEnable::ShowStoredSettings() {
    GameObject* c = controls.get();
    const int controller = Prefs::Controller();
    Select(c, std::string("Controllers/") + (controller == 0   ? "Button"
                                             : controller == 1 ? "Tilt"
                                                               : "Steering"));
    Select(c, Prefs::Gear() == "Auto" ? "Gear/Auto" : "Gear/Manual");
    SetSlider(c, "Sensitivity/Slider", Prefs::Sensitivity());

    GameObject* s = settings.get();
    const float resolution = Prefs::Resolution();
    Select(s, std::string("Resolution/") + (resolution == 1      ? "100"
                                            : resolution == 1.5f ? "75"
                                                                 : "50"));
    const std::string quality = Prefs::Quality();
    Select(s, "Graphics/" + (quality == "High" || quality == "Medium" ? quality : "Low"));
    Select(s, Prefs::Shadows() == "On" ? "Shadows/On" : "Shadows/Off");
    SetSlider(s, "Sound/Slider", Prefs::Audio());
    Select(s, Prefs::Grass() == "On" ? "Grass/On" : "Grass/Off");
    Select(s, Prefs::ColorGrading() ? "ImageEffects/On" : "ImageEffects/Off");
    Select(s, Prefs::Bloom() ? "Bloom/On" : "Bloom/Off");
    Select(s, Prefs::Autodrive() ? "Autodrive/On" : "Autodrive/Off");
}

void OnSettingsEnable::RefreshBoardAndGarage() {
    Tell(nav.get(), "SetCurrentJobMenu", {});
    GameObject* page = garage.get();
    platform::Transform* market = page ? page->transform().Find("Garage") : nullptr;
    Tell(market ? &market->gameObject() : nullptr, "SetNavTruck", Prefs::CurrentTruck());
}

void OnSettingsEnable::Pause() {
    platform::Time::SetTimeScale(0);
    platform::Time::SetFixedDeltaTime(0);
    paused_ = true;
}

void OnSettingsEnable::FillProfile() {
    GameObject* board = nav.get();
    SetText(board, "Panel/Profile/Panel/Balance", TsTools::MoneyStr(Prefs::Money()));
    SetText(board, "Panel/Profile/Panel/Experience", fmt::format("{}", Prefs::Level()));
    if (auto* name = At<platform::Text>(board, "Panel/Header/Name")) {
        // A name is shown as typed: markup in it is not obeyed.
        name->richText = false;
        name->text = ShownName(Prefs::Player());
    }
    // A stored level below 1 would ask for no experience at all (or a negative amount).
    const int needed = TsTools::XpToLevelUp(TsTools::PlayingLevel(Prefs::Level()));
    if (auto* ring = At<platform::Image>(board, "Panel/Profile/Panel/Logo/Ring"))
        ring->SetFillAmount(static_cast<float>(Prefs::Xp()) / static_cast<float>(needed));
}

void OnSettingsEnable::OnDisable() {
    // Cleared before either way out, so that a later close without a pause does not restart time.
    const bool held = std::exchange(paused_, false);
    if (auto* menu = pause ? pause->GetComponent<MenuEnable>() : nullptr) {
        menu->Disabled();
        return;
    }
    // The scene is going with the panel open: the next one must not start paused.
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    // Without the pause object's menu, time is restored only if this panel stopped it and an
    // engine still exists.
    if (!held || !engine) return;
    engine->time().timeScale = 1;
    engine->time().fixedDeltaTime = platform::VehicleSettings::Get().fixedTimeStep;
}

// A new object reference in this class needs a line here as well, or it is left out when the
// others are remapped.
void OnSettingsEnable::RemapReferences(const platform::CloneMap& map) {
    settings = map.Remap(settings);
    nav = map.Remap(nav);
    controls = map.Remap(controls);
    garage = map.Remap(garage);
    pause = map.Remap(pause);
}

}  // namespace fw
