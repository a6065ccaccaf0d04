#pragma once
// One way the driving camera follows the truck. The camera controller owns its modes and runs
// one of them each frame; the base versions of the steps do nothing.

#include <string_view>

#include "platform/base/math.h"

namespace fw::platform {
class Transform;
}

namespace fw {

class CameraMode {
  public:
    virtual ~CameraMode() = default;

    /// Once, when the camera controller is enabled.
    virtual void Initialize(platform::Transform& /*camera*/) {}
    /// The mode becomes the current one. `target` is the truck (null when there is none).
    virtual void OnEnter(platform::Transform& /*camera*/, platform::Transform* /*target*/,
                         const platform::Vec3& /*targetOffset*/) {}
    virtual void OnReset(platform::Transform& /*camera*/, platform::Transform* /*target*/,
                         const platform::Vec3& /*targetOffset*/) {}
    /// Every frame while current; the last argument is not used by any mode.
    virtual void Update(platform::Transform& /*camera*/, platform::Transform* /*target*/,
                        const platform::Vec3& /*targetOffset*/, float /*unused*/) {}
    virtual void OnLeave(platform::Transform& /*camera*/, platform::Transform* /*target*/,
                         const platform::Vec3& /*targetOffset*/) {}

    /// The named input axis ("Mouse X" …); 0 for an empty name.
    static float GetInputForAxis(std::string_view axis);
};

}  // namespace fw
