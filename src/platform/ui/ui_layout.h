#pragma once
// Where UI widgets are: canvases and rect layout.
//
// A Canvas on a root object (the scenes call it "UI") lays its subtree out in canvas units: a
// 1920x1080 reference resolution scaled to the screen, interpolating between matching the width
// and matching the height. Canvas and screen coordinates both have their origin at the bottom-left
// corner with y up; screen units are pixels of Application::screenWidth/screenHeight.
//
// A RectTransform places its object inside the parent's rect: the anchors pick a point or a
// stretch of the parent's rect, `anchoredPosition` moves the pivot from the anchor reference point,
// `sizeDelta` is the size beyond the anchor stretch. Scale and rotation come from the object's own
// Transform (local scale and local rotation; the local position is not used by UI layout). An
// object under a canvas without a RectTransform fills its parent's rect. Everything is computed on
// demand from the current values, so reading a rect right after changing a parent is exact.

#include <array>
#include <string>

#include <glm/mat3x3.hpp>

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw::platform {

class World;
class RectTransform;

using Mat3 = glm::mat3;  ///< 2D affine transforms in homogeneous form

/// An axis-aligned rectangle: bottom-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    static Rect FromMinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// The root of a screen-space UI tree.
class Canvas final : public ComponentOf<Canvas> {
  public:
    Vec2 referenceResolution{1920, 1080};
    /// 0 scales with the screen width, 1 with the height, between them a log blend.
    float matchWidthOrHeight = 0.5f;
    /// Higher draws on top and is hit first.
    int sortOrder = 0;

    /// Screen pixels per canvas unit, from the current screen size.
    float scaleFactor() const;
    /// The screen in canvas units (the root canvas's rect).
    Vec2 size() const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    /// True unless another Canvas sits above this one (a nested canvas only changes sort order).
    bool isRootCanvas() const;
    /// The outermost canvas above (or this one).
    const Canvas& rootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

/// The layout of a UI object inside its parent's rect.
class RectTransform final : public ComponentOf<RectTransform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Anchors 0…1 and no size delta: the object covers its parent's rect.
    void Stretch();
    /// Corners relative to the anchor rect (bottom-left and top-right); setting keeps the other.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    /// The rect in the object's own space (origin at the pivot), e.g. rect().height.
    Rect rect() const;
    /// The parent's rect, in the parent's own space; the whole canvas for a root canvas's child.
    Rect parentRect() const;
    /// From this object's own space to canvas units (anchors, pivot, scale, rotation of the chain).
    Mat3 LocalToCanvas() const;
    /// Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> CanvasCorners() const;
    /// Bounding box of the corners in canvas units / in screen pixels.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    /// A screen point in this object's own space (false when the transform is degenerate, e.g.
    /// scaled to 0).
    bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;
    /// Whether the screen point lies inside the (possibly rotated or scaled) rect.
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    /// The canvas this object is laid out on; null when it is not under one.
    Canvas* canvas() const;
};

/// Clips the drawing and the hit testing of everything below it to its own rect.
class RectMask final : public ComponentOf<RectMask> {};

/// The layout facts of any object under a canvas (with or without a RectTransform).
struct UiPlacement {
    Canvas* canvas = nullptr;  ///< null: not under a canvas, the other fields are meaningless
    Rect rect;                 ///< own-space rect
    Mat3 localToCanvas{1.f};
};
UiPlacement PlacementOf(const GameObject& object);

/// Canvas ↔ screen for the canvas `uiObject` is laid out on (identity when there is none).
Vec2 CanvasToScreen(const GameObject& uiObject, Vec2 canvasPoint);
Vec2 ScreenToCanvas(const GameObject& uiObject, Vec2 screenPoint);
/// Screen-pixel bounding box / centre of a UI object (empty rect / (0,0) when not under a canvas).
Rect ScreenRectOf(const GameObject& object);
Vec2 ScreenCenterOf(const GameObject& object);

/// The object's RectTransform, added when it has none.
RectTransform& RectOf(GameObject& object);
/// A new object on the UI layer with a RectTransform, under `parent` (null: a root).
RectTransform& CreateUiObject(World& world, std::string name, Transform* parent);

}  // namespace fw::platform
