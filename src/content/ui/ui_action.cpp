/*
 * Ties a scene control to one action: Awake subscribes to the control on the same object, and each
 * use calls Run, which finds the target and shows it, hides it or sends it a message. The control
 * must be on the object before Awake looks for it, while the action's fields are read only in Run
 * and may be set later.
 */
#include "content/ui/ui_action.h"

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_controls.h"

namespace fw {

void UiAction::Awake() {
    // The listener holds a weak handle: once this component is gone the control does nothing.
    const platform::Ref<UiAction> self(this);
    auto run = [self] {
        if (UiAction* a = self.get()) a->Run();
    };
    // The first kind found wins. The new value is dropped, so a toggle runs the action when it
    // goes off as well as on.
    if (auto* button = gameObject().GetComponent<platform::Button>())
        button->onClick.AddListener(run);
    else if (auto* toggle = gameObject().GetComponent<platform::Toggle>())
        toggle->onValueChanged.AddListener([run](bool) { run(); });
    else if (auto* slider = gameObject().GetComponent<platform::Slider>())
        slider->onValueChanged.AddListener([run](float) { run(); });
    else
        platform::LogWarning("'{}' has an action but no button, toggle or slider",
                             gameObject().Path());
}

void UiAction::Run() {
    platform::GameObject* object = target.empty() ? &gameObject() : platform::Find(target);
    if (!object) {
        if (!reported_)
            platform::LogWarning("'{}': there is no \"{}\"", gameObject().Path(), target);
        reported_ = true;
        return;
    }
    switch (kind) {
        case Kind::Show:
            object->SetActive(true);
            return;
        case Kind::Hide:
            object->SetActive(false);
            return;
        case Kind::Message:
            if (!object->SendMessage(method, argument)) {
                // The flag is shared with the missing-target warning, so Run logs at most one of
                // the two.
                if (!reported_)
                    platform::LogWarning("'{}': nothing on \"{}\" answers {}({})",
                                         gameObject().Path(), object->Path(), method, argument);
                reported_ = true;
            }
            return;
    }
}

}  // namespace fw
