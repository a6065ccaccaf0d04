#pragma once
// Pointer events for the UI: hit testing and dispatch of fingers and the mouse to widgets.
//
// Each frame (at BeginFrame, before any other system) the UI system reads Input: every touch is a
// pointer of its own (its finger id), and the mouse is pointer -1 while no touch is down. For each
// pointer:
//   down  → the topmost raycast target under it (higher canvas sort order first, then later in
//           hierarchy order = on top) among active, enabled graphics, clipped by RectMasks; from
//           that object upwards the first component handling pointer-down gets OnPointerDown.
//   move  → the first drag handler above the hit object gets OnDrag every frame it moves. When
//           that handler sits on the pressed object (a slider, a touch area) it follows from the
//           first pixel; otherwise (a list under a button) the drag starts once the pointer has
//           moved `dragThreshold` pixels, and the pressed button is released and cannot click.
//   up    → the pressed handler gets OnPointerUp; when the same object that was pressed handles
//           clicks and is under the pointer again, it gets OnPointerClick.
// Handlers are components that also derive from the interfaces below; only active, enabled
// components receive events. A handler that throws is logged once and the dispatch goes on.

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_layout.h"

namespace fw::platform {

class Graphic;
class InputField;

struct PointerEvent {
    int pointerId = 0;         ///< finger id, or -1 for the mouse
    Vec2 position{0, 0};       ///< screen pixels, origin bottom-left
    Vec2 delta{0, 0};          ///< movement since the last event of this pointer
    Vec2 pressPosition{0, 0};  ///< where it went down
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

/// One drawn graphic, for the renderer and for hit testing.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Mat3 localToScreen{1.f};  ///< from the graphic's own space to screen pixels
    Rect rect;                ///< the graphic's own-space rect
    bool clipped = false;
    Rect clip;  ///< screen-pixel clip rect when `clipped`
    int sortOrder = 0;
    float canvasScale = 1;  ///< screen pixels per canvas unit (font sizes are canvas units)
};
/// Every drawn graphic of the world's canvases, back to front.
std::vector<UiDrawItem> CollectUiDrawList(const World& world);
/// The topmost raycast target at a screen point; null when none.
Graphic* RaycastUi(const World& world, Vec2 screenPoint);

class UiSystem final : public EngineSystem {
  public:
    static constexpr int kOrder = -1000;
    int Order() const override { return kOrder; }
    void BeginFrame(Engine& engine) override;
    void SceneUnloading(Engine& engine) override;

    /// Pixels a pointer must move before a drag takes it away from the pressed object.
    float dragThreshold = 10;

    /// Whether the pointer went down on a UI object and is still held.
    bool IsPointerOverUi(int pointerId) const;
    /// The object the pointer went down on (null when none or released).
    GameObject* PressedObject(int pointerId) const;
    /// The input field being typed into; null when none.
    InputField* focusedInputField() const;
    void SetFocusedInputField(InputField* field);
    /// Text typed on a keyboard, for the focused input field.
    void TypeText(std::string_view utf8);

    /// The running engine's UI system; null when none is installed.
    static UiSystem* Current();

    // Pointer transitions as the frame applies them (public for backends that synthesise input).
    void PointerDown(Engine& engine, int pointerId, Vec2 position);
    void PointerMove(Engine& engine, int pointerId, Vec2 position);
    void PointerUp(Engine& engine, int pointerId, Vec2 position);

  private:
    struct Pointer {
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        Ref<GameObject> hit;
        Ref<Component> press;  // the pointer-down handler
        Ref<Component> click;  // the click handler eligible on release
        Ref<Component> drag;
        bool dragging = false;
    };
    std::unordered_map<int, Pointer> pointers_;
    Ref<Component> focused_;
    bool mouseDown_ = false;
};

/// Adds the UI system to the engine unless it has one.
void InstallUiSystem(Engine& engine);

}  // namespace fw::platform
