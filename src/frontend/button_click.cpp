/*
 * Shows the stored balance and pays the video reward into it. Waking hooks the ad button to the
 * video service, whose callback credits the profile and then redraws the label from it. The
 * language switch arrives as a named message.
 */
#include "frontend/button_click.h"

#include <string>

#include <fmt/format.h>

#include "platform/ui/ui.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"
#include "services/constant.h"

namespace fw {
namespace {

// Plain digits, never an exponent, without trailing zeros: "5000", "1234.5".
std::string PlainNumber(float value) {
    std::string s = fmt::format("{:.2f}", value);
    while (s.ends_with('0')) s.pop_back();
    // The two fixed decimals shield the whole part: "5000.00" loses zeros only as far as the
    // point, then the point itself.
    if (s.ends_with('.')) s.pop_back();
    // A tiny negative such as -0.001 is formatted as "-0.00" and trimmed to "-0".
    return s == "-0" ? "0" : s;
}

}  // namespace

void ButtonClick::Awake() {
    ShowMoney();
    platform::Button* button = BtnAd.get();
    if (!button) return;
    // The video may end after this component is gone, so the callback holds a reference and checks
    // it; the money is credited either way.
    const platform::Ref<ButtonClick> self(this);
    button->onClick.AddListener([self] {
        Constant::instance().openVideo([self] {
            Prefs::SetMoney(Prefs::Money() + kVideoMoney);
            if (ButtonClick* b = self.get()) b->ShowMoney();
        });
    });
}

void ButtonClick::OnEnable() {
    ShowMoney();
}

void ButtonClick::ShowMoney() {
    if (platform::Text* text = moneyText.get()) text->text = PlainNumber(Prefs::Money()) + "$";
}

void ButtonClick::onChangeLangClick() {
    LocalizationManager::GetInstance().ToggleLanguage();
}

bool ButtonClick::OnMessage(std::string_view method, std::string_view /*argument*/) {
    if (method != "onChangeLangClick") return false;
    onChangeLangClick();
    return true;
}

void ButtonClick::RemapReferences(const platform::CloneMap& map) {
    BtnAd = map.Remap(BtnAd);
    moneyText = map.Remap(moneyText);
}

}  // namespace fw
