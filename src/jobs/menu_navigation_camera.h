#pragma once
// The menu map's camera: it draws the map without the world's fog and under the map's own
// ambient light, leaving the scene's settings to every other camera.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw {

class MenuNavigationCamera final : public platform::ComponentOf<MenuNavigationCamera> {
  public:
    /// The map's ambient light and ambient sky colour.
    platform::Color bcolor{0.8f, 0.8f, 0.8f, 1};

    /// Hands the map's lighting to the camera on this object.
    void Start() override;
};

}  // namespace fw
