#pragma once
// The menu map "Assets/MenuNavigation": a small model of the road map, far from the world, that
// the job board shows through its camera rig. It holds one route spline per pair of cities
// ("Navs/BerlinPrague" runs from Berlin to Prague along the roads), a pin per city
// ("Canvas/Pins/<city>" with "Image" and the destination mark "To"), the tractor marker
// ("Tractor", a spline follower with its "Shadow") and the rig "NavFrame/NavCam/MenuNavCam".
//
// The rig lies in a frame whose x and y run along the map's east and north and whose origin is
// (17000, ·, 332) in the world, so a rig position (x, y) looks down on the world point
// (17000 + x, 332 + y): the board frames a pin at (px, pz) with x = px − 17000, y = pz − 332.

#include <memory>

#include "platform/base/math.h"

namespace fw::platform {
class Transform;
struct RenderTexture;
}  // namespace fw::platform

namespace fw {

/// World metres of the road map per unit of the menu map.
inline constexpr float kMenuMapScale = 0.1f;
/// Where the rig's frame has its origin.
inline constexpr platform::Vec3 kMenuMapFrameOrigin{17000, 0, 332};
/// Height of the rig above the board.
inline constexpr float kMenuMapCameraHeight = 420;
/// The light the map's camera sees the board and the tractor marker in.
inline constexpr platform::Color kMenuMapAmbient{0.85f, 0.85f, 0.85f, 1};

/// The menu map's point for a world point of the road map (x east, z north).
platform::Vec3 MenuMapPoint(platform::Vec2 world);

/// Builds "MenuNavigation" (hidden) under `assets`; its camera draws into `target`.
void BuildMenuNavigation(platform::Transform& assets,
                         std::shared_ptr<platform::RenderTexture> target);

}  // namespace fw
