#include "content/ui/main_ui.h"

#include "content/ui/ui_kit.h"
#include "frontend/profile_notice.h"
#include "platform/core/scene.h"

namespace fw::ui {

void BuildMainUi(const ScreenTextures& textures) {
    platform::RectTransform& root =
        platform::CreateUiObject(platform::Engine::Current().scene(), "UI", nullptr);
    root.gameObject().AddComponent<platform::Canvas>();
    platform::Transform& ui = root.transform();
    // In drawing order: the orbit area lies under everything, the fade panel over everything.
    BuildScreenButtons(ui, textures);
    BuildDashboard(ui);
    BuildControls(ui);
    BuildDialogs(ui);
    BuildSettingsPanel(ui, textures);
    // What became of the profile, said once at the top of the screen; hidden until then.
    platform::RectTransform& notice = Node(ui, "ProfileNotice", At(0, -20, 1240, 84, kTop, kTop));
    platform::Image& noticePanel = Panel(notice.transform(), "Panel", At(0, 0, 1240, 84), kPanel);
    Label(noticePanel.transform(), "Text", At(0, 0, 1200, 76), 26,
          platform::TextAnchor::MiddleCenter, kAccent);
    notice.gameObject().AddComponent<ProfileNotice>();
    // The black panel the scene fades in from; it never catches a finger, so a press made while
    // it fades still reaches the screen.
    platform::RectTransform& transition = Fill(ui, "Transition");
    auto& black = transition.gameObject().AddComponent<platform::Image>();
    black.color = Color(0, 0, 0, 1);
    black.raycastTarget = false;
    transition.gameObject().SetActive(false);
}

}  // namespace fw::ui
