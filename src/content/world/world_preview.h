#pragma once
// "WorldPreview": a debug view of the world map. The camera glides along the motorways from
// Bremen to Venice and back, above the right-hand lane, at the height of a truck's cab roof.

#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw {

/// Flies its object along `path` at `speed`, looking ahead, there and back for ever, showing the
/// map pieces around it.
class PreviewFlight final : public platform::ComponentOf<PreviewFlight> {
  public:
    std::vector<platform::Vec3> path;
    float speed = 30.f;      ///< metres per second
    float height = 3.6f;     ///< above the lane (a cab roof: under a tunnel's ceiling)
    float lookAhead = 45.f;  ///< metres
    float distance = 0;      ///< along the path, there and back
    /// Show only the map pieces around the camera, as the game does around the truck.
    bool streaming = true;

    void Update() override;
};

/// Adds the "WorldPreview" scene to the game.
void RegisterWorldPreviewScene();

}  // namespace fw
