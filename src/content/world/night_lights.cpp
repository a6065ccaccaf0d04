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
    // Every town has its lamps: each looking the sky up anew would walk the scene many times
    // a second.
    platform::Ref<platform::SkyController> known;
    for (;;) {
        platform::SkyController* sky = known.get();
        if (!sky || !sky->isActiveAndEnabled()) {
            sky = platform::FindComponent<platform::SkyController>();
            known = sky;
        }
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
