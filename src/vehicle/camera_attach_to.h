#pragma once
// The cabin view: the camera sits at the driver's eye and looks around by drag. Entering it
// reconfigures the truck (interior shown, exterior culled, stiffer cab, engine sounds moved off,
// wheels hidden), the dashboard (cabin needles and readouts) and the sound; leaving undoes it.

#include <cstdint>
#include <functional>

#include "platform/core/object.h"
#include "vehicle/camera_mode.h"

namespace fw::platform {
class GameObject;
class TouchArea;
}  // namespace fw::platform

namespace fw {

class CameraAttachTo final : public CameraMode {
  public:
    /// The truck's "CameraPos/1", the driver's eye point.
    platform::Ref<platform::GameObject> attachTarget;
    /// Mouse input instead of touch.
    bool isEditor = false;
    /// The touch area ("UI/OrBitArea") that must be held for looking around.
    platform::Ref<platform::TouchArea> orbitArea;
    /// Look-around yaw and pitch offsets, degrees (positive turns right and looks down).
    float m_orbitX = 0, m_orbitY = 0;
    /// The right mirror's local x when first seen.
    float mx = 0;
    /// The right mirror "Chassis/Head/Interior/Mirror/Sag".
    platform::Ref<platform::GameObject> mirror;
    /// The camera's full culling mask.
    std::uint32_t lm = 0;
    /// Told true on entering and false on leaving, for what the camera cannot reach (the
    /// scene's controller keeps its cabin flags there).
    std::function<void(bool)> onInside;

    void Initialize(platform::Transform& camera) override;
    void OnEnter(platform::Transform& camera, platform::Transform* target,
                 const platform::Vec3& targetOffset) override;
    void Update(platform::Transform& camera, platform::Transform* target,
                const platform::Vec3& targetOffset, float unused) override;
    void OnLeave(platform::Transform& camera, platform::Transform* target,
                 const platform::Vec3& targetOffset) override;

  private:
    void ReadInput();
    /// The dashboard, the sound and the truck's parts for the cabin (`inside`) or the outside.
    void Configure(platform::Transform& camera, platform::GameObject* truck, bool inside);
};

}  // namespace fw
