#pragma once
// The pictures of the driving screen, made in code: plain shapes the renderer draws itself
// (rounded panels, discs, rings, arrows) and icons rasterised once into small white textures, so
// an Image's colour tints them (the dashboard's on/off colours). Every sprite is made on first
// use and shared for the rest of the run.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/texture.h"

namespace fw::sprites {

using SpritePtr = std::shared_ptr<platform::Sprite>;

/// A panel with corners rounded by `radius` canvas units.
SpritePtr Rounded(float radius);
SpritePtr Circle();
/// A circle outline `thickness` (a share of the radius) wide: radial gauges.
SpritePtr Ring(float thickness);
SpritePtr ArrowLeft();
SpritePtr ArrowRight();
SpritePtr ArrowUp();
SpritePtr ArrowDown();

enum class Icon {
    Headlights,
    IndicatorLeft,
    IndicatorRight,
    Hazard,
    Wipers,
    Camera,
    Fuel,
    Engine,
    Horn,
    GasPedal,
    BrakePedal,
    SteeringWheel,
    Handbrake,
    Retarder,
    Cruise,
    Pause,
    Rescue,
    Coupling,
    Wrench,
    Settings,
    MapPin,
    Garage,
    Truck,
    Clock,
    Close,
    Check,
    More,
    Video,
    GearUp,
    GearDown,
};

/// A white icon on a transparent ground; with `disc`, set on a dark round badge (tinting the image
/// colours the icon and leaves the badge dark).
SpritePtr IconSprite(Icon icon, bool disc = false);
/// The icon in dark grey: a selected tab's icon on its light ground.
SpritePtr DarkIconSprite(Icon icon);
/// Exact signed distance from `p` to a simple polygon: negative inside (even-odd test). The
/// pictures drawn in code are built from such distances.
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& polygon);

/// The icon in mid grey, for dashboard lamps: tinted white it reads as dark, tinted green as lit.
SpritePtr LampSprite(Icon icon);

}  // namespace fw::sprites
