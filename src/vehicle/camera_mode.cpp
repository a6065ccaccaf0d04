/*
 * Asks for an axis only when a camera mode names one.
 */
#include "vehicle/camera_mode.h"

#include "platform/input.h"
#include "platform/scene.h"

namespace fw {

float CameraMode::GetInputForAxis(std::string_view axis) {
    if (axis.empty()) return 0;
    return platform::GetInput().GetAxis(axis);
}

}  // namespace fw
