/*
 * Renders the mirror's picture from a repeating task that runs only while the component is
 * enabled, the first one without waiting.
 */
#include "vehicle/mirror_camera.h"

#include "platform/core/game_object.h"
#include "platform/render/rendering.h"

namespace fw {

void MirrorCamera::OnEnable() {
    cam = gameObject().GetComponent<platform::Camera>();
    StopAllTasks();
    StartTask(RenderLoop(), "RenderLoop");
}

void MirrorCamera::OnDisable() {
    StopAllTasks();
}

platform::Task MirrorCamera::RenderLoop() {
    for (;;) {
        if (platform::Camera* c = cam.get()) {
            c->Render();
            ++renders_;
        }
        // Waits even without a camera, as the loop would otherwise never yield.
        co_await platform::WaitForSeconds{shortWait};
    }
}

}  // namespace fw
