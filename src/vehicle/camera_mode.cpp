/*
 * Fetches an input axis by name, answering an empty name without asking the input system.
 */
#include "vehicle/camera_mode.h"

#include "platform/core/input.h"
#include "platform/core/scene.h"

namespace fw {

float CameraMode::GetInputForAxis(std::string_view axis) {
    if (axis.empty()) return 0;
    return platform::GetInput().GetAxis(axis);
}

}  // namespace fw
