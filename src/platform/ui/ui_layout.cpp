/*
 * Computes where UI objects lie each time it is asked, by walking from the topmost ancestor down
 * and keeping no cached result. Each step turns anchors, pivot and size into a rect in the
 * object's own space plus a matrix to canvas space; the root canvas starts the chain, and its
 * scale factor links canvas units to screen pixels. The other queries here build on that
 * placement. Enabled canvases are also kept in a shared registry that their enable and disable
 * hooks maintain.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/ui/ui_layout_internal.h"
#include "platform/ui/ui_widgets.h"

namespace fw::platform {
namespace {

Mat3 Translation(Vec2 t) {
    Mat3 m(1.f);
    // glm matrices are stored by column, so the third column holds the translation.
    m[2] = glm::vec3(t, 1.f);
    return m;
}

// The 2D part of the object's own rotation and scale: a rotation about x or y foreshortens, a
// half turn about y mirrors.
Mat3 RotationScale(const Transform& t) {
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const Vec3 s = t.localScale();
    Mat3 m(1.f);
    // Keeps only the x and y of each rotated axis. A half turn about y makes the first column (-1,
    // 0), a mirror; a quarter turn shrinks it to about zero, which InverseApply refuses.
    m[0] = glm::vec3(Vec2(r[0]) * s.x, 0.f);
    m[1] = glm::vec3(Vec2(r[1]) * s.y, 0.f);
    return m;
}

Vec2 Apply(const Mat3& m, Vec2 p) {
    return Vec2(m * glm::vec3(p, 1.f));
}

std::vector<Canvas*>& Registry() {
    // Created on first use and shared by all worlds, which is why EnabledCanvases filters by
    // world.
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

// --- Canvas ---

float Canvas::scaleFactor() const {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return 1.f;
    const float sw = static_cast<float>(engine->app().screenWidth);
    const float sh = static_cast<float>(engine->app().screenHeight);
    const Vec2 ref = rootCanvas().referenceResolution;
    // The negated test also catches NaN; a screen or reference without a real size falls back to
    // scale 1.
    if (!(sw > 0 && sh > 0 && ref.x > 0 && ref.y > 0)) return 1.f;
    const float match = Clamp01(rootCanvas().matchWidthOrHeight);
    // Blending logarithms treats doubling and halving as equal opposites: width ratio 2 and height
    // ratio 0.5 at match 0.5 give 1 and -1, so 0, and a scale of 1. A plain average would give
    // 1.25.
    const float logScale = std::lerp(std::log2(sw / ref.x), std::log2(sh / ref.y), match);
    const float scale = std::exp2(logScale);
    return std::isfinite(scale) && scale > 0 ? scale : 1.f;
}

Vec2 Canvas::size() const {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return rootCanvas().referenceResolution;
    const Application& app = engine->app();
    // Screen size in canvas units, so multiplying by scaleFactor() gives pixels again. Negative
    // sizes count as zero.
    return Vec2(static_cast<float>(std::max(app.screenWidth, 0)),
                static_cast<float>(std::max(app.screenHeight, 0))) /
           scaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const {
    return screenPoint / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    return &rootCanvas() == this;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Climbs all the way up rather than stopping at the nearest canvas, so nested canvases share
    // the topmost one's scale and size.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

void Canvas::OnEnable() {
    auto& r = Registry();
    // The check keeps a canvas from being listed twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void Canvas::OnDisable() {
    std::erase(Registry(), this);
}
void Canvas::OnDestroy() {
    // Erasing an absent entry does nothing, so this may follow OnDisable; it keeps a destroyed
    // canvas's pointer out of the registry.
    std::erase(Registry(), this);
}

std::vector<Canvas*> EnabledCanvases(const World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (&c->gameObject().world() == &world && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// --- placement ---

UiParts PartsOf(const GameObject& object) {
    UiParts parts;
    for (const auto& owned : object.components()) {
        const Component* c = owned.get();
        // Destroyed components can still be in the list and must not take part in layout. Of the
        // rest, the first of each layout type is used.
        if (c->IsDestroyed()) continue;
        // The layout types are final, so a type compare does; graphics need the cast.
        const std::type_info& type = typeid(*c);
        if (type == typeid(RectTransform)) {
            if (!parts.rect) parts.rect = static_cast<const RectTransform*>(c);
        } else if (type == typeid(Canvas)) {
            if (!parts.canvas) parts.canvas = static_cast<const Canvas*>(c);
        } else if (type == typeid(RectMask)) {
            // Unlike the rect and canvas, a mask counts only while enabled; a disabled one lets a
            // later enabled mask be found.
            if (!parts.mask && c->enabled()) parts.mask = static_cast<const RectMask*>(c);
        } else if (auto* g = dynamic_cast<Graphic*>(const_cast<Component*>(c))) {
            // The array is fixed in size; moreGraphics tells callers that some did not fit.
            if (parts.graphicCount < UiParts::kMaxGraphics)
                parts.graphics[parts.graphicCount++] = g;
            else
                parts.moreGraphics = true;
        }
    }
    return parts;
}

UiPlacement Place(const UiPlacement& parent, const GameObject& object, const UiParts& parts) {
    // A root canvas ignores its parent and its own RectTransform. Its rect is centred on zero and
    // the matrix shifts it by half: at 800 x 600, corner (-400, -300) lands on canvas point (0,
    // 0).
    if (parts.canvas && parts.canvas->isRootCanvas()) {
        const Vec2 size = parts.canvas->size();
        return {const_cast<Canvas*>(parts.canvas),
                Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, Translation(size * 0.5f)};
    }
    const RectTransform* rt = parts.rect;
    // An object without a RectTransform is transparent to layout: its children are placed as if
    // directly in the parent.
    if (!rt) return parent;
    const Rect& p = parent.rect;
    // Anchors are fractions of the parent rect. Along x, with the parent at -100..100, both
    // anchors 0.5, sizeDelta 50, pivot 0 and anchoredPosition 10, the size is 50 and the pivot
    // sits at 10. With anchors 0 and 1, sizeDelta -20 gives 180.
    const Vec2 aMin = p.min() + p.size() * rt->anchorMin;
    const Vec2 aMax = p.min() + p.size() * rt->anchorMax;
    const Vec2 size = (aMax - aMin) + rt->sizeDelta;
    const Vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    UiPlacement out;
    out.canvas = parent.canvas;
    // The rect is stored relative to the pivot, so rotation and scale turn about the pivot.
    out.rect = Rect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    const Transform& t = object.transform();
    // Without rotation or scale the full product differs from the parent's matrix only in its
    // translation, so only that column is computed.
    if (IsIdentity(t.localRotation()) && t.localScale() == Vec3(1, 1, 1)) {
        out.localToCanvas = parent.localToCanvas;
        out.localToCanvas[2] = parent.localToCanvas * glm::vec3(pivotPos, 1.f);
    } else {
        out.localToCanvas = parent.localToCanvas * Translation(pivotPos) * RotationScale(t);
    }
    return out;
}

UiPlacement ChildPlacement(const UiPlacement& parent, const GameObject& child) {
    return Place(parent, child, PartsOf(child));
}

UiPlacement PlacementOf(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    // The chain starts from an empty placement, so outside a root canvas the canvas pointer stays
    // null, which callers test for.
    const UiPlacement base = parent ? PlacementOf(parent->gameObject()) : UiPlacement{};
    return ChildPlacement(base, object);
}

// --- RectTransform ---

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Vec2 RectTransform::offsetMin() const {
    // Distance from the lower anchor corner to the rect's lower corner: with size 50, pivot 0.5
    // and position 10 it is -15, and offsetMax is 35.
    return anchoredPosition - sizeDelta * pivot;
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Moves one edge and leaves the other. Setting -25 in that example gives offset -10, so size
    // 60 and position 5; offsetMax is still 5 + 30 = 35.
    const Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vec2(1, 1) - pivot);
}
void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

Rect RectTransform::rect() const {
    return PlacementOf(gameObject()).rect;
}

Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? PlacementOf(parent->gameObject()).rect : Rect{};
}

Mat3 RectTransform::LocalToCanvas() const {
    return PlacementOf(gameObject()).localToCanvas;
}

std::array<Vec2, 4> RectTransform::CanvasCorners() const {
    const UiPlacement p = PlacementOf(gameObject());
    return CornersOf(p.rect, p.localToCanvas);
}

Rect RectTransform::CanvasRect() const {
    const UiPlacement p = PlacementOf(gameObject());
    // For a rotated object this is the upright box around its corners, larger than the rect
    // itself.
    return BoundsOf(CornersOf(p.rect, p.localToCanvas));
}

Rect RectTransform::ScreenRect() const {
    return ScreenRectOf(gameObject());
}

bool RectTransform::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
    const UiPlacement p = PlacementOf(gameObject());
    const float scale = p.canvas ? p.canvas->scaleFactor() : 1.f;
    return InverseApply(p.localToCanvas, screenPoint / scale, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    // Tested in the object's own space, so a rotated rect is hit by its true shape and not by its
    // bounding box.
    return ScreenToLocal(screenPoint, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const {
    return PlacementOf(gameObject()).canvas;
}

// --- helpers shared with the event system ---

std::array<Vec2, 4> CornersOf(const Rect& r, const Mat3& m) {
    // The corners go round the edge from the minimum, so neighbours in the array share a side even
    // after rotation.
    return {Apply(m, r.min()), Apply(m, {r.x, r.y + r.height}), Apply(m, r.max()),
            Apply(m, {r.x + r.width, r.y})};
}

Rect BoundsOf(const std::array<Vec2, 4>& corners) {
    Vec2 mn = corners[0], mx = corners[0];
    for (const Vec2& c : corners) {
        mn = glm::min(mn, c);
        mx = glm::max(mx, c);
    }
    return Rect::FromMinMax(mn, mx);
}

bool InverseApply(const Mat3& m, Vec2 p, Vec2& out) {
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    // Refuses a matrix that flattens the plane, or holds NaN or infinity; `out` is then left
    // untouched, so callers must check the result.
    if (!(std::abs(det) > 1e-12f) || !std::isfinite(det)) return false;
    const Vec2 d = p - Vec2(m[2]);
    out = Vec2((d.x * m[1][1] - d.y * m[1][0]) / det, (d.y * m[0][0] - d.x * m[0][1]) / det);
    return true;
}

// --- free conversions ---

Vec2 CanvasToScreen(const GameObject& uiObject, Vec2 canvasPoint) {
    const UiPlacement p = PlacementOf(uiObject);
    return p.canvas ? p.canvas->CanvasToScreen(canvasPoint) : canvasPoint;
}

Vec2 ScreenToCanvas(const GameObject& uiObject, Vec2 screenPoint) {
    const UiPlacement p = PlacementOf(uiObject);
    return p.canvas ? p.canvas->ScreenToCanvas(screenPoint) : screenPoint;
}

Rect ScreenRectOf(const GameObject& object) {
    const UiPlacement p = PlacementOf(object);
    // Without a canvas there is no scale to pixels, so the rect is empty.
    if (!p.canvas) return {};
    const float scale = p.canvas->scaleFactor();
    Rect r = BoundsOf(CornersOf(p.rect, p.localToCanvas));
    return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

Vec2 ScreenCenterOf(const GameObject& object) {
    const UiPlacement p = PlacementOf(object);
    if (!p.canvas) return {0, 0};
    // Maps the rect's centre and not the pivot, so the result does not depend on where the pivot
    // sits.
    return Apply(p.localToCanvas, p.rect.center()) * p.canvas->scaleFactor();
}

RectTransform& RectOf(GameObject& object) {
    // Reuses an existing RectTransform, so repeated calls return the same one.
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

RectTransform& CreateUiObject(World& world, std::string name, Transform* parent) {
    GameObject& o = world.Create(std::move(name), parent);
    o.SetLayer(layer::UI);
    return o.AddComponent<RectTransform>();
}

}  // namespace fw::platform
