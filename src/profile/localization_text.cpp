/*
 * Puts the dictionary text for a key into the Text component on the same object, with both Start
 * and Update going through Apply.
 */
#include "profile/localization_text.h"

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_widgets.h"
#include "profile/localization_manager.h"

namespace fw {

void LocalizationText::Start() {
    Apply();
}

void LocalizationText::Update() {
    Apply();
}

void LocalizationText::Apply() {
    auto* label = gameObject().GetComponent<platform::Text>();
    if (!label) {
        // Apply runs every frame, so the warning is limited to one per component.
        if (!reportedNoLabel_)
            platform::LogWarning("'{}' has a dictionary key but no label", gameObject().Path());
        reportedNoLabel_ = true;
        return;
    }
    const std::string& text = LocalizationManager::GetInstance().GetValue(key);
    if (label->text != text) label->text = text;
}

}  // namespace fw
