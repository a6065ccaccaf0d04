/*
 * Turns touches and the mouse button into callbacks on UI components, and builds the list of drawn
 * graphics that hit testing relies on. CollectUiDrawList orders graphics back to front, and
 * RaycastUi reads that list backwards so the topmost one wins. BeginFrame drives PointerDown,
 * PointerMove and PointerUp, which share one record per pointer in `pointers_`: made at the press,
 * erased at the release. The handlers are chosen at the press and kept for the whole gesture, and
 * a move or release without a record does nothing. The focused input field is tracked separately,
 * and a press elsewhere ends its edit.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_layout_internal.h"
#include "platform/ui/ui_widgets.h"

namespace fw::platform {
namespace {

// Bit of Component's once-only failure log used for every pointer callback.
constexpr auto kPointerCallback = Callback::Pointer;

Mat3 Scale(float s) {
    Mat3 m(1.f);
    m[0][0] = s;
    m[1][1] = s;
    return m;
}

// Rects that do not overlap give a zero-size rect, never a negative one: for 0..10 and 20..30 the
// minimum is 20, and the maximum is raised from 10 to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    const Vec2 mn = glm::max(a.min(), b.min());
    const Vec2 mx = glm::max(mn, glm::min(a.max(), b.max()));
    return Rect::FromMinMax(mn, mx);
}

// Walks one canvas depth first, adding an object's graphics before its children's, so children end
// up on top. `out` is shared by the collectors of all canvases.
struct Collector {
    std::vector<UiDrawItem>& out;
    int sortOrder;
    float scale;

    // `clipped` and `clip` are passed by value, so a mask narrows its own subtree and leaves its
    // siblings alone.
    void Visit(const GameObject& o, const UiParts& parts, const UiPlacement& placement,
               bool isCanvasRoot, bool clipped, Rect clip) {
        if (!o.activeInHierarchy()) return;
        // A nested canvas is a layer of its own, drawn at its own sort order.
        if (!isCanvasRoot && parts.canvas) return;
        const Mat3 toScreen = Scale(scale) * placement.localToCanvas;
        if (parts.mask) {
            // The clip is the mask's upright bounding box on screen, so a rotated mask clips to
            // that box and not to its tilted edges. It is set before the graphics are added, so it
            // also applies to the mask's own.
            const Rect box = BoundsOf(CornersOf(placement.rect, toScreen));
            clip = clipped ? Intersect(clip, box) : box;
            clipped = true;
        }
        auto add = [&](Graphic* g) {
            if (g->IsDrawn())
                out.push_back({g, toScreen, placement.rect, clipped, clip, sortOrder, scale});
        };
        if (parts.moreGraphics)
            for (Graphic* g : o.GetComponents<Graphic>()) add(g);
        else
            for (int i = 0; i < parts.graphicCount; ++i) add(parts.graphics[i]);
        for (const Transform* child : o.transform().children()) {
            const GameObject& c = child->gameObject();
            if (!c.activeInHierarchy()) continue;
            const UiParts childParts = PartsOf(c);
            Visit(c, childParts, Place(placement, c, childParts), false, clipped, clip);
        }
    }
};

// The first active, enabled component handling I, from `from` up to its root.
template <typename I>
Component* FindHandler(const GameObject& from) {
    // The nearest object wins; within one object the order of its components decides.
    for (const Transform* t = &from.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
                return c.get();
    return nullptr;
}

template <typename I, typename Fn>
void Send(Component* c, const char* what, Fn fn) {
    // Checked at each send because a handler picked at the press may have been disabled since. The
    // cast below may also fail: a component found for pointer-down need not handle pointer-up, and
    // is then skipped.
    if (!c || !c->isActiveAndEnabled()) return;
    if (I* handler = dynamic_cast<I*>(c))
        c->gameObject().world().Guard(*c, kPointerCallback, what, [&] { fn(*handler); });
}

}  // namespace

std::vector<UiDrawItem> CollectUiDrawList(const World& world) {
    std::vector<Canvas*> canvases = EnabledCanvases(world);
    // Canvases with equal sort orders fall back to world order, which keeps the list, and so the
    // hit results, predictable.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return World::Before(a->gameObject(), b->gameObject());
    });
    std::vector<UiDrawItem> out;
    for (const Canvas* c : canvases) {
        Collector collector{out, c->sortOrder, c->scaleFactor()};
        collector.Visit(c->gameObject(), PartsOf(c->gameObject()), PlacementOf(c->gameObject()),
                        true, false, Rect{});
    }
    return out;
}

Graphic* RaycastUi(const World& world, Vec2 screenPoint) {
    const std::vector<UiDrawItem> items = CollectUiDrawList(world);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (it->clipped && !it->clip.Contains(screenPoint)) continue;
        Vec2 local;
        // The point is taken back into the graphic's own space, so rotated and scaled graphics are
        // tested against their real shape. A transform that cannot be inverted counts as a miss.
        if (InverseApply(it->localToScreen, screenPoint, local) && it->rect.Contains(local))
            return it->graphic;
    }
    return nullptr;
}

// --- UiSystem ---

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::BeginFrame(Engine& engine) {
    const Input& in = engine.input();
    std::vector<int> seen;
    for (const Touch& t : in.touches()) {
        seen.push_back(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(engine, t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                PointerMove(engine, t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Moving first lets a drag receive the last stretch of movement; the release that
                // follows then carries a zero delta.
                PointerMove(engine, t.fingerId, t.position);
                PointerUp(engine, t.fingerId, t.position);
                break;
        }
    }
    // A finger that vanished without ending (a backend reset) lets go where it was last seen.
    std::vector<std::pair<int, Vec2>> lost;
    // Collected first and released afterwards, because PointerUp erases from the map being walked
    // here.
    for (const auto& [id, p] : pointers_)
        if (id != -1 && std::find(seen.begin(), seen.end(), id) == seen.end())
            lost.emplace_back(id, p.position);
    for (const auto& [id, position] : lost) PointerUp(engine, id, position);

    // Once pressed, the mouse is followed until its button lifts, even if a touch arrives
    // meanwhile; a new mouse press needs no touches.
    if (mouseDown_) {
        PointerMove(engine, -1, in.mousePosition());
        if (!in.GetMouseButton(0)) {
            PointerUp(engine, -1, in.mousePosition());
            mouseDown_ = false;
        }
    } else if (in.touchCount() == 0 && in.GetMouseButtonDown(0)) {
        mouseDown_ = true;
        PointerDown(engine, -1, in.mousePosition());
    }

    if (InputField* field = focusedInputField(); field && in.GetKeyDown(Key::Return))
        field->DeactivateInputField();
}

// No release callbacks are sent. `mouseDown_` stays set, so a button still held finds no record
// and does nothing until it is pressed again.
void UiSystem::SceneUnloading(Engine&) {
    // Fingers still down stay unknown until they lift: they press nothing in the new scene.
    pointers_.clear();
    focused_.Reset();
}

void UiSystem::PointerDown(Engine& engine, int pointerId, Vec2 position) {
    // A second press with the same id first releases the earlier one, so its handler still gets
    // OnPointerUp.
    if (pointers_.contains(pointerId)) PointerUp(engine, pointerId, position);
    Pointer p;
    p.position = p.pressPosition = position;
    Component* down = nullptr;
    if (Graphic* g = RaycastUi(engine.scene(), position)) {
        const GameObject& hit = g->gameObject();
        p.hit = const_cast<GameObject*>(&hit);
        down = FindHandler<IPointerDownHandler>(hit);
        Component* click = FindHandler<IPointerClickHandler>(hit);
        // A click handler counts only if nothing handles the press or both are on the same object.
        // A button that handles the press inside a clickable row therefore keeps the row from
        // being clicked.
        if (!down || (click && &click->gameObject() == &down->gameObject())) p.click = click;
        p.press = down;
        p.drag = FindHandler<IDragHandler>(hit);
    }
    // Stored before any callback runs, so a handler asking for PressedObject already sees this
    // press.
    pointers_[pointerId] = p;

    // Pressing anywhere but the field being typed into ends its edit.
    if (InputField* field = focusedInputField(); field && static_cast<Component*>(field) != down)
        field->DeactivateInputField();

    PointerEvent e{pointerId, position, {0, 0}, position};
    Send<IPointerDownHandler>(down, "OnPointerDown",
                              [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void UiSystem::PointerMove(Engine&, int pointerId, Vec2 position) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    const Vec2 delta = position - p.position;
    if (delta == Vec2(0, 0)) return;
    p.position = position;
    const PointerEvent e{pointerId, position, delta, p.pressPosition};
    Component* drag = p.drag.get();
    // Read before the Refs are reset below, so the button that loses the finger can still be sent
    // its OnPointerUp.
    Component* press = p.press.get();
    const bool dragsWhatIsPressed = press && drag && &press->gameObject() == &drag->gameObject();
    // Only a drag that could take the finger away from a pressed button waits for the threshold;
    // a slider, steering wheel or touch area follows the finger from the first pixel.
    if (!p.dragging && drag &&
        (dragsWhatIsPressed || glm::length(position - p.pressPosition) >= dragThreshold)) {
        // With a threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly 10
        // and starts the drag. It stays on until release, even if the pointer returns. The first
        // OnDrag carries only the latest step, not the whole distance.
        p.dragging = true;
        if (press && !dragsWhatIsPressed) {
            // The drag belongs to something else (a list scrolling under a button): the button
            // lets go and cannot be clicked by this finger any more.
            p.press.Reset();
            p.click.Reset();
            Send<IPointerUpHandler>(press, "OnPointerUp",
                                    [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        }
    }
    if (p.dragging) Send<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void UiSystem::PointerUp(Engine& engine, int pointerId, Vec2 position) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Copied and erased before the callbacks, so handlers see this pointer as already released.
    const Pointer p = it->second;
    pointers_.erase(it);
    const PointerEvent e{pointerId, position, position - p.position, p.pressPosition};

    // Found before OnPointerUp is sent, since that handler may move or hide what is under the
    // pointer. The click needs the very component chosen at the press.
    Component* clickUnder = nullptr;
    if (Component* click = p.click.get()) {
        if (Graphic* g = RaycastUi(engine.scene(), position))
            clickUnder = FindHandler<IPointerClickHandler>(g->gameObject());
        if (clickUnder != click) clickUnder = nullptr;
    }
    Send<IPointerUpHandler>(p.press.get(), "OnPointerUp",
                            [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Looked up again: the up handler may have destroyed it.
    if (clickUnder && p.click.get() == clickUnder)
        Send<IPointerClickHandler>(clickUnder, "OnPointerClick",
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

bool UiSystem::IsPointerOverUi(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.hit;
}

GameObject* UiSystem::PressedObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return nullptr;
    // This is the object of the pointer-down handler, which may be an ancestor of the graphic that
    // was hit. It becomes null once a drag takes the pointer away.
    Component* press = it->second.press.get();
    return press ? &press->gameObject() : nullptr;
}

InputField* UiSystem::focusedInputField() const {
    auto* field = dynamic_cast<InputField*>(focused_.get());
    // The stored field may have lost focus by itself, so its own state is checked before it is
    // returned.
    return field && field->isFocused() ? field : nullptr;
}

void UiSystem::SetFocusedInputField(InputField* field) {
    InputField* old = focusedInputField();
    // Stored before the old field is deactivated, so anything that runs during the deactivation
    // already finds the new one.
    focused_ = field;
    if (old && old != field) old->DeactivateInputField();
}

void UiSystem::TypeText(std::string_view utf8) {
    if (InputField* field = focusedInputField()) field->TypeText(utf8);
}

void InstallUiSystem(Engine& engine) {
    if (!engine.GetSystem<UiSystem>()) engine.AddSystem(std::make_unique<UiSystem>());
}

}  // namespace fw::platform
