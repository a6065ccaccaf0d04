#pragma once
// The settings page's language switch and its video reward: a watched video adds 5000 to the
// balance, shown beside the button as a plain number with "$".

#include <string_view>

#include "platform/core/component.h"

namespace fw::platform {
class Button;
class Text;
}  // namespace fw::platform

namespace fw {

class ButtonClick final : public platform::ComponentOf<ButtonClick> {
  public:
    static constexpr float kVideoMoney = 5000;

    /// The video button.
    platform::Ref<platform::Button> BtnAd;
    /// The balance beside it.
    platform::Ref<platform::Text> moneyText;

    /// Chinese after English, English after Chinese (and after any other stored language).
    void onChangeLangClick();

    void Awake() override;
    /// The balance may have changed since the page was last shown.
    void OnEnable() override;
    /// "onChangeLangClick".
    bool OnMessage(std::string_view method, std::string_view argument) override;
    void RemapReferences(const platform::CloneMap& map) override;

  private:
    void ShowMoney();
};

}  // namespace fw
