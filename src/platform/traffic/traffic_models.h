#pragma once
// The built-in traffic vehicles' looks (internal to the traffic system): low-poly, flat-shaded
// bodies and wheels made in code. The traffic system adds the bodies, colliders and TrafficCar.

#include "platform/base/math.h"

namespace fw::platform {

class GameObject;

namespace traffic_detail {

struct VehicleLook {
    bool truck = false;
    float bodyLength = 4.4f;
    float width = 1.8f;
    float height = 1.45f;
    Color paint{0.8f, 0.1f, 0.1f, 1};
    bool van = false;  ///< a tall box body instead of bonnet, cabin and boot
};

/// The truck trailer's size, with its origin at the kingpin: the body runs from kFront ahead of
/// it to kFront − kLength behind it.
inline constexpr float kTrailerLength = 13.6f;
inline constexpr float kTrailerFront = 1.2f;
inline constexpr float kTrailerWidth = 2.5f;
inline constexpr float kTrailerHeight = 4.0f;
inline constexpr float kTrailerWheelbase = 8.5f;
inline constexpr float kTractorKingpinFromFront = 4.3f;

/// Adds "Chassis" (the body's renderer) and "Wheels" ("FL", "FR", "RL", "RR") under `root`,
/// and for a truck "TrafficTrailer" with its own "Chassis" and "Axles".
void BuildVehicleLook(GameObject& root, const VehicleLook& look);

}  // namespace traffic_detail
}  // namespace fw::platform
