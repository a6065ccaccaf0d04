#pragma once
// The view controller of the menu map, on the job board's map picture "Nav/RawImage": a finger
// held on the picture pans the map camera rig, two fingers pinch its zoom, and every frame the
// view is clamped to the map and applied to the rig.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/event_system.h"

namespace fw::platform {
class GameObject;
}

namespace fw {

class OrbitMap final : public platform::ComponentOf<OrbitMap>,
                       public platform::IPointerDownHandler,
                       public platform::IPointerUpHandler {
  public:
    /// The rig's wanted position in its parent's local x (east) and y (north).
    float m_orbitX = 1039;
    float m_orbitY = -1065;
    /// The map camera's field of view in degrees: the zoom.
    float distance = 70;
    float MinD = 40;
    float MaxD = 90;
    /// The rig's x and y limits at the widest zoom; closer views may go further west, south and
    /// north.
    float MinX = 790;
    float MaxX = 1200;
    float MinY = -1500;
    float MaxY = -1245;
    float horizontalSpeed = 20;
    float verticalSpeed = 20;
    /// Zoom per unit of the editor's mouse wheel.
    float distanceSpeed = 50;
    /// The last zoom input.
    float zoomFactor = 0;
    /// The map camera rig; its child "MenuNavCam" is the camera.
    platform::Ref<platform::GameObject> NavCam;
    /// A pointer is held down on the map picture.
    bool clicked = false;

    void Awake() override;
    void Update() override;
    /// Clamps the view to the map at its zoom and moves the rig and its camera there.
    void SetOrbit();
    /// How the job board frames the map: the route between the pins of `from` and `to`, or the
    /// pin of `from` alone when `to` is empty, closer in; the whole map when `from` is empty or
    /// names no pin.
    void FrameJob(std::string_view from, std::string_view to);

    void OnPointerDown(const platform::PointerEvent& event) override;
    void OnPointerUp(const platform::PointerEvent& event) override;
    void RemapReferences(const platform::CloneMap& map) override;

  private:
    void ReadInput();
    void Pan(platform::Vec2 motion);
};

}  // namespace fw
