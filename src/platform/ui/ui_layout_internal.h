#pragma once
// Layout helpers shared by the UI sources; not for game code.

#include <array>
#include <vector>

#include "platform/ui/ui_layout.h"

namespace fw::platform {

class Graphic;

/// The UI components of one object, found in a single pass over its components (the layout and
/// the draw list visit every UI object each time, so this is their hot path).
struct UiParts {
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
    const RectMask* mask = nullptr;  ///< enabled masks only
    static constexpr int kMaxGraphics = 4;
    Graphic* graphics[kMaxGraphics] = {};
    int graphicCount = 0;
    bool moreGraphics = false;  ///< more than kMaxGraphics: read them with GetComponents
};
UiParts PartsOf(const GameObject& object);
/// The placement of an object with `parts` given its parent's.
UiPlacement Place(const UiPlacement& parent, const GameObject& object, const UiParts& parts);

/// The placement of `child` given its parent's.
UiPlacement ChildPlacement(const UiPlacement& parent, const GameObject& child);
/// Corners of an own-space rect through `m`: bottom-left, top-left, top-right, bottom-right.
std::array<Vec2, 4> CornersOf(const Rect& r, const Mat3& m);
Rect BoundsOf(const std::array<Vec2, 4>& corners);
/// p through the inverse of the affine `m`; false when `m` is degenerate.
bool InverseApply(const Mat3& m, Vec2 p, Vec2& out);
/// The enabled canvases of a world (root and nested), in no particular order.
std::vector<Canvas*> EnabledCanvases(const World& world);

}  // namespace fw::platform
