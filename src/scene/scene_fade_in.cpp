/*
 * Thins a black panel out a little each frame once MapSet has been called, and destroys it when it
 * is nearly clear.
 */
#include "scene/scene_fade_in.h"

#include "catalogue/scene_paths.h"
#include "platform/base/mathf.h"
#include "platform/core/lookup.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace fw {

using platform::SetActive;

platform::GameObject* SceneFadeIn::panel() const {
    return panel_.get();
}

void SceneFadeIn::Cover(platform::GameObject* panel) {
    panel_ = panel;
    SetActive(panel_.get(), true);
}

bool SceneFadeIn::Update() {
    // False both before the fade starts and after it ends; isMapSet() and isLoaded() tell the two
    // apart.
    if (isLoaded_ || !isMapSet_) return false;
    // Each frame takes off a share equal to the frame time: at 0.02 s, 1 becomes 0.98, then
    // 0.9604.
    clor_ = platform::Lerp(clor_, 0, platform::Time::deltaTime());
    if (platform::GameObject* panel = panel_.get())
        if (auto* image = panel->GetComponent<platform::Image>()) image->color = {0, 0, 0, clor_};
    if (clor_ < 0.05f) {
        if (platform::GameObject* panel = panel_.get()) platform::Destroy(panel);
        isLoaded_ = true;
    }
    // The opening is held back until the scene is mostly visible.
    return clor_ > 0.7f;
}

}  // namespace fw
