#include "content/world/night_lights.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"

namespace fw {

void NightLights::Start() {
    StartTask(Watch(), "Watch");
}

platform::Task NightLights::Watch() {
    for (;;) {
        const auto* sky = platform::FindComponent<platform::SkyController>();
        Switch(sky && sky->DayNightBlend() < 0.6f);
        co_await platform::WaitForSeconds{1};
    }
}

void NightLights::Switch(bool on) {
    if (on == lit_) return;
    lit_ = on;
    for (platform::Light* l : gameObject().GetComponentsInChildren<platform::Light>(true))
        l->SetEnabled(on);
}

}  // namespace fw
