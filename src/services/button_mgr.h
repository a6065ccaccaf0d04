#pragma once
// A channel button (exit, privacy page, more games, customer service, age rating, language,
// rewarded video): shown only where the host channel wants it. The scene binds its click to one
// of the click operations below.

#include <functional>

#include "platform/core/component.h"

namespace fw {

class ButtonMgr final : public platform::ComponentOf<ButtonMgr> {
  public:
    enum class BTN { REWARD = 0, MOREGAME = 2, YINSI = 3, KEFU = 4, EXIT = 5, AGE = 6, LANG = 7 };
    /// Which button this is.
    BTN name = BTN::REWARD;

    /// Where the age-rating pictures are, followed by the age in decimal digits.
    static constexpr const char* kAgePictures = "My/Textrues/";

    /// Hides the button, then shows it again when its channel rule holds.
    void Awake() override;

    void exit();
    /// The privacy policy page.
    void clickYS();
    void more();
    /// Switches between Chinese and English.
    void changeLang();
    /// A rewarded video whose reward is only a log line, and `rewarded` once it was watched.
    void clickReward();
    /// What the scene shows once the video of clickReward was watched.
    std::function<void()> rewarded;

  private:
    bool Visible();
    void ShowAgeRating();
};

}  // namespace fw
