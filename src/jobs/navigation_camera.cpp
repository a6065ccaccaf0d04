/*
 * Keeps a camera above and behind the truck and renders it at timed intervals. Start finds the
 * camera and the truck and launches a loop; each round waits, then Follow turns and places the
 * camera, refreshes the route line and renders. Without a camera the loop is not started.
 */
#include "jobs/navigation_camera.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"
#include "platform/vehicle/vehicle_controller.h"

namespace fw {

void NavigationCamera::Start() {
    cam = gameObject().GetComponent<platform::Camera>();
    if (!cam) {
        platform::LogWarning("{}: the navigation view has no camera", gameObject().Path());
        return;
    }
    cam->cullingMask |= platform::LayerBit(NavigationLine::kLayer);
    if (navShader) {
        cam->SetReplacementShader(navShader, "RenderType");
        // A map has no haze: far roads read as clearly as near ones.
        cam->lighting.fog = false;
    }
    if (auto* truck = platform::FindComponent<platform::VehicleController>())
        target = &truck->gameObject();
    currentRotationAngle = transform().eulerAngles().y;
    StartTask(RenderLoop(), "RenderLoop");
}

void NavigationCamera::Follow(float dt) {
    platform::Camera* camera = cam.get();
    platform::GameObject* truck = target.get();
    if (!camera || !truck) return;
    const platform::Vec3 at = truck->transform().position();
    // Closes part of the remaining angle, the short way round: with dt at 1/60 the share is 0.25,
    // so a view at 350 degrees following a truck at 10 moves to 355.
    currentRotationAngle =
        platform::LerpAngle(currentRotationAngle, truck->transform().eulerAngles().y, dt * 15);
    const float yaw = glm::radians(currentRotationAngle);
    // This vector points along the heading and is subtracted below: at yaw 0 the camera stands 80
    // behind on z and 70 up.
    const platform::Vec3 back(std::sin(yaw) * distance, 0, std::cos(yaw) * distance);
    transform().SetPosition(at + platform::Vec3(0, height, 0) - back);
    transform().LookAt(at);
    // Refreshed before rendering, so a new or removed route is already right in this picture.
    route_.Refresh();
    camera->Render();
}

platform::Task NavigationCamera::RenderLoop() {
    for (;;) {
        // Game time: the view stands still while the game is paused.
        co_await platform::WaitForSeconds{shortWait};
        Follow(platform::Time::deltaTime());
    }
}

}  // namespace fw
