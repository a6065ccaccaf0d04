/*
 * Decides whether a channel button is shown and passes its clicks on. Awake applies the visibility
 * rule for the button's kind, asking the bridge for the channel or the reward offer, and then
 * prepares the age rating if it is that button. The click methods hold no logic of their own
 * beyond forwarding to Constant or the localization manager, except that a rewarded video also
 * runs the scene's own callback.
 */
#include "services/button_mgr.h"

#include <string>

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/ui_widgets.h"
#include "profile/localization_manager.h"
#include "services/constant.h"

namespace fw {
namespace {
constexpr int kAdultAge = 18;
}  // namespace

void ButtonMgr::Awake() {
    gameObject().SetActive(false);
    if (Visible()) gameObject().SetActive(true);
    // The rating's label or picture is chosen even while the button stays hidden (test mode
    // reports channel "none"), so the button is right whenever the scene shows it.
    if (name == BTN::AGE) ShowAgeRating();
}

// In test mode the bridge answers channel "none" and no rewards, so EXIT is the one kind that
// stays visible. A new button kind needs its own case here, or it stays hidden.
bool ButtonMgr::Visible() {
    Constant& bridge = Constant::instance();
    switch (name) {
        case BTN::REWARD:
            return bridge.getReward();
        case BTN::MOREGAME:
            return bridge.getChannel() == "oppo";
        case BTN::YINSI: {
            const std::string c = bridge.getChannel();
            // Shown on every named channel but "overseas"; "none" means that no channel is known.
            return c != "none" && c != "overseas";
        }
        case BTN::KEFU: {
            const std::string c = bridge.getChannel();
            return c == "oppo" || c == "vivo" || c == "hwedu";
        }
        case BTN::EXIT:
            return true;
        case BTN::AGE: {
            const std::string c = bridge.getChannel();
            return c == "vivo" || c == "oppo";
        }
        case BTN::LANG:
            return bridge.getChannel() == "hw";
    }
    // Reached when the scene's number matches no kind, such as 1, which the enum skips.
    return false;
}

// Shows either the picture or the label. The picture needs an age from 0 to 17, a sprite for it
// and an "img" child with an Image; if one of these is lacking, the label is shown. Either child
// may be absent.
void ButtonMgr::ShowAgeRating() {
    const int age = Constant::instance().getAge();
    platform::Transform* labelAt = transform().Find("Text");
    platform::Transform* pictureAt = transform().Find("img");
    platform::GameObject* label = labelAt ? &labelAt->gameObject() : nullptr;
    platform::GameObject* picture = pictureAt ? &pictureAt->gameObject() : nullptr;
    // The host's number names a resource: only ages with a picture replace the label.
    std::shared_ptr<platform::Sprite> sprite;
    // Age 8 loads "My/Textrues/8". For 18 and above, or a negative number, nothing is loaded.
    if (age >= 0 && age < kAdultAge)
        sprite =
            platform::Resources::LoadAsset<platform::Sprite>(kAgePictures + std::to_string(age));
    auto* image = picture ? picture->GetComponent<platform::Image>() : nullptr;
    if (sprite && image) {
        if (label) label->SetActive(false);
        image->sprite = std::move(sprite);
        picture->SetActive(true);
        return;
    }
    // Adults have no picture by design, so they cause no warning, and neither does a button that
    // is hidden.
    if (age < kAdultAge && gameObject().activeSelf())
        platform::LogWarning("no age-rating picture for age {} at \"{}{}\"; showing the label", age,
                             kAgePictures, age);
    if (picture) picture->SetActive(false);
    if (label) label->SetActive(true);
}

void ButtonMgr::exit() {
    Constant::instance().exit();
}

void ButtonMgr::clickYS() {
    Constant::instance().clickYS();
}

void ButtonMgr::more() {
    Constant::instance().moreGame();
}

void ButtonMgr::changeLang() {
    LocalizationManager::GetInstance().ToggleLanguage();
}

void ButtonMgr::clickReward() {
    // The video may end after this button is gone, so the callback holds a Ref and checks it
    // instead of capturing a bare pointer.
    Constant::instance().openVideo([target = platform::Ref<ButtonMgr>(this)] {
        platform::LogInfo("激励回调成功");
        if (ButtonMgr* button = target.get(); button && button->rewarded) button->rewarded();
    });
}

}  // namespace fw
