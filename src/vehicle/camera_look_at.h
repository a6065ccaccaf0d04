#pragma once
// The roadside view: the camera waits by the road, turns after the truck as it drives past,
// narrows its field of view as the truck comes near, and leaps ahead once the truck is far away.

#include "platform/core/object.h"
#include "vehicle/camera_mode.h"

namespace fw::platform {
class Camera;
}

namespace fw {

class CameraLookAt final : public CameraMode {
  public:
    /// How fast the view turns after the truck.
    float damping = 6;
    /// The camera among the camera object's children (or on it).
    platform::Ref<platform::Camera> m_camera;
    /// The field of view saved on entering.
    float m_fov = 60;
    /// The last distance to the truck.
    float dist = 0;

    void Initialize(platform::Transform& camera) override;
    void OnEnter(platform::Transform& camera, platform::Transform* target,
                 const platform::Vec3& targetOffset) override;
    void Update(platform::Transform& camera, platform::Transform* target,
                const platform::Vec3& targetOffset, float unused) override;
    void OnLeave(platform::Transform& camera, platform::Transform* target,
                 const platform::Vec3& targetOffset) override;
};

}  // namespace fw
