/*
 * Polls the current language at start and on each update, and swaps the picture when it has
 * changed.
 */
#include "profile/localization_image.h"

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_widgets.h"
#include "profile/localization_manager.h"

namespace fw {

void LocalizationImage::Start() {
    Apply();
}

void LocalizationImage::Update() {
    Apply();
}

void LocalizationImage::Apply() {
    const std::string& language = LocalizationManager::GetInstance().language();
    if (key == language) return;
    auto* image = gameObject().GetComponent<platform::Image>();
    if (!image) {
        if (!reportedNoImage_)
            platform::LogWarning("'{}' has language pictures but no image", gameObject().Path());
        reportedNoImage_ = true;
        return;
    }
    // Stored only once an image was found, so an image added later still gets its picture. A code
    // other than the two known ones leaves the sprite unchanged.
    key = language;
    if (key == LocalizationManager::chinese)
        image->sprite = zh;
    else if (key == LocalizationManager::english)
        image->sprite = en;
}

}  // namespace fw
