#pragma once
// The driving screen's navigation view: a camera high above and behind the truck, turning with it,
// that renders into the minimap about 11.5 times a second instead of every frame, with the job's
// route drawn over the roads.

#include "jobs/navigation_line.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace fw::platform {
class Camera;
class Shader;
}  // namespace fw::platform

namespace fw {

class NavigationCamera final : public platform::ComponentOf<NavigationCamera> {
  public:
    /// Optional: the view renders with it, matched by the shader tag "RenderType".
    const platform::Shader* navShader = nullptr;
    platform::Ref<platform::Camera> cam;
    /// The truck: the vehicle controller's object, found on the first frame.
    platform::Ref<platform::GameObject> target;
    /// The view's yaw in degrees, following the truck's.
    float currentRotationAngle = 0;
    float distance = 80;
    float height = 70;
    /// Game seconds between two renders.
    float shortWait = 0.0866667f;

    void Start() override;
    /// Moves the camera to its place over `target` after `dt` seconds of turning and renders once.
    void Follow(float dt);

  private:
    platform::Task RenderLoop();

    NavigationLine route_;
};

}  // namespace fw
