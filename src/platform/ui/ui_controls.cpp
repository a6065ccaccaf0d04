/*
 * Turns pointer events and calls from code into widget state, and widget state into visuals and
 * listener calls. The pressable widgets build on Selectable, which tracks the pointers holding
 * them and tints a graphic; setters and pointer handlers of a widget meet in one private method,
 * so both clamp, redraw and notify alike. Toggles and their group call each other, and rely on a
 * toggle's flag being written before the group is asked. Slider and ScrollRect convert screen
 * positions through the layout placements before using them.
 */
#include "platform/ui/ui_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/base/mathf.h"
#include "platform/base/strings.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui_layout_internal.h"

namespace fw::platform {

// --- Selectable ---

Selectable::Selectable(const Selectable& other)
    : Component(other),
      targetGraphic(other.targetGraphic),
      colors(other.colors),
      interactable_(other.interactable_) {}

// The flag changes before ReleaseAll, so a widget switched off while held already reports Disabled
// when OnReleased runs.
void Selectable::SetInteractable(bool interactable) {
    if (interactable == interactable_) return;
    interactable_ = interactable;
    if (!interactable_) ReleaseAll();
    UpdateLook();
}

SelectionState Selectable::state() const {
    // Disabled wins over pressed. Only the widget's own flag counts here, whereas IsInteractable
    // also needs the object to be active and enabled.
    if (!interactable_) return SelectionState::Disabled;
    return isPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::Awake() {
    // A graphic assigned beforehand is kept; the search only fills an empty reference.
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    UpdateLook();
}

void Selectable::OnEnable() {
    UpdateLook();
}
void Selectable::OnDisable() {
    // Without this, a widget hidden under a finger would still count as pressed when shown again.
    ReleaseAll();
}

void Selectable::OnPointerDown(const PointerEvent& event) {
    // A pointer id is stored once, so a repeated press is ignored and one release is enough to
    // remove it.
    if (!IsInteractable() ||
        std::find(pointers_.begin(), pointers_.end(), event.pointerId) != pointers_.end())
        return;
    pointers_.push_back(event.pointerId);
    UpdateLook();
    // With pointers 1 and 2 both down, OnPressed runs when 1 lands and OnReleased only once both
    // are gone.
    if (pointers_.size() == 1) OnPressed();
}

void Selectable::OnPointerUp(const PointerEvent& event) {
    const auto it = std::find(pointers_.begin(), pointers_.end(), event.pointerId);
    // The id is unknown when its press was refused or ReleaseAll dropped it; returning here keeps
    // OnReleased paired with an earlier OnPressed.
    if (it == pointers_.end()) return;
    pointers_.erase(it);
    UpdateLook();
    if (pointers_.empty()) OnReleased();
}

void Selectable::ReleaseAll() {
    if (pointers_.empty()) return;
    // Clearing comes before the callback, so isPressed() is already false inside OnReleased, and a
    // nested ReleaseAll returns at once.
    pointers_.clear();
    UpdateLook();
    OnReleased();
}

void Selectable::UpdateLook() {
    // Writes only the graphic's tint, leaving its own colour as it was set. Without a target
    // graphic the state still works, just unseen.
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (state()) {
        case SelectionState::Normal:
            g->tint = colors.normal;
            break;
        case SelectionState::Pressed:
            g->tint = colors.pressed;
            break;
        case SelectionState::Disabled:
            g->tint = colors.disabled;
            break;
    }
}

void Selectable::RemapReferences(const CloneMap& map) {
    targetGraphic = map.Remap(targetGraphic);
}

// --- Button ---

void Button::OnPointerClick(const PointerEvent&) {
    // The check applies to pointer clicks only; invoking onClick from code bypasses it.
    if (IsInteractable()) onClick.Invoke();
}

// --- Toggle ---

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Kept to compare at the end: when the group puts a refused switch-off back on, the value
    // equals the old one and no event fires.
    const bool old = isOn_;
    // Must be stored before the group is asked, because the group scans its members, this one
    // included. Say A is the only toggle on: switching A off makes AnyTogglesOn() false, so A goes
    // back on. If B is switched on instead, B already counts as on when the group turns A off, so
    // A may go. A's listeners then run before B's.
    isOn_ = on;
    if (ToggleGroup* g = group_.get()) {
        // The group refuses to be left with none on unless it allows it.
        if (isOn_ || (!g->allowSwitchOff && !g->AnyTogglesOn())) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    if (Graphic* check = graphic.get()) check->SetEnabled(isOn_);
    if (notify && isOn_ != old) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group before joining the new one, so a toggle is listed in one group at a
    // time.
    if (ToggleGroup* old = group_.get()) old->Remove(*this);
    group_ = group;
    if (group) {
        group->Add(*this);
        // Joining while on makes this toggle the group's choice: other members that are on go off
        // and fire their listeners.
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    // Shows the initial value without going through Set, so no listener fires and the group is not
    // involved.
    if (Graphic* check = graphic.get()) check->SetEnabled(isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Remove(*this);
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    graphic = map.Remap(graphic);
    // The copy joins the copied group, or the original's group when that lies outside the copy.
    ToggleGroup* g = map.Remap(group_).get();
    // The copied reference carries no membership, as the group's list does not name the copy.
    // Clearing it lets SetGroup only add, with no group to leave first.
    group_.Reset();
    SetGroup(g);
}

// --- ToggleGroup ---

std::vector<Toggle*> ToggleGroup::toggles() const {
    // A fresh list in joining order, skipping toggles that no longer exist. Loops over it are not
    // disturbed when a listener changes members_.
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : members_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = allowSwitchOff;
    // Without lifting the rule for the loop, the last toggle on would switch itself back on in
    // Toggle::Set. The caller's setting is restored afterwards.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = allow;
}

void ToggleGroup::Add(Toggle& t) {
    // Dead references are dropped on each join, and a toggle already listed keeps its place.
    std::erase_if(members_, [](const Ref<Toggle>& r) { return !r; });
    if (std::find(members_.begin(), members_.end(), &t) == members_.end())
        members_.emplace_back(&t);
}

void ToggleGroup::Remove(Toggle& t) {
    std::erase_if(members_, [&t](const Ref<Toggle>& r) { return !r || r == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // Each switch-off runs through Toggle::Set, which lets it pass because `on` already reads as
    // on. Call this only after that flag is set.
    for (Toggle* t : toggles())
        if (t != &on && t->isOn()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
}

// --- Slider ---

float Slider::Sanitize(float v) const {
    // Ordering the bounds lets a range run backwards: min 10 and max 0 clamp to 0..10.
    v = Clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Sanitize(v);
    // An unchanged value neither redraws nor notifies, so callers that alter the range must redraw
    // themselves.
    if (v == value_) return;
    value_ = v;
    // Visuals are updated first, so listeners find the fill and handle already at the new value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v) || v == min_) return;
    min_ = v;
    Set(value_, true);
    // The value may stay put while its place in the range moves, and Set skips the redraw then.
    // The same holds for the maximum: value 5 in 0..10 sits at 0.5, but at 0.25 once the maximum
    // is 20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v) || v == max_) return;
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == whole_) return;
    whole_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero when both bounds are about equal.
    if (Approximately(min_, max_)) return 0;
    // A backwards range works too, as both differences change sign: value 2.5 from 10 to 0 gives
    // -7.5 / -10 = 0.75.
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
    // The result is still sanitized: 0.26 of 0..10 is 2.6, which becomes 3 with whole numbers.
    Set(min_ + (max_ - min_) * Clamp01(t), true);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    // At n = 0.25 the fill's anchors span 0..0.25 along the axis, or 0.75..1 when reversed. Across
    // the axis they span the full parent.
    if (RectTransform* fill = fillRect.get()) {
        Vec2 mn(0, 0), mx(1, 1);
        if (reversed)
            mn[axis] = 1 - n;
        else
            mx[axis] = n;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 mn(0, 0), mx(1, 1);
        // Both anchors meet at the value, so the handle keeps its own length along the axis and
        // follows the parent across it.
        mn[axis] = mx[axis] = reversed ? 1 - n : n;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The area the handle or fill moves in, else the slider's own rect.
    const GameObject* area = &gameObject();
    if (RectTransform* h = handleRect.get(); h && h->transform().parent())
        area = &h->transform().parent()->gameObject();
    else if (RectTransform* f = fillRect.get(); f && f->transform().parent())
        area = &f->transform().parent()->gameObject();
    const UiPlacement p = PlacementOf(*area);
    if (!p.canvas) return;
    Vec2 local;
    // Dividing by the scale factor turns screen pixels into canvas units; the inverse then gives a
    // point in the area's own space, where p.rect is expressed. A space squashed flat has no
    // inverse, and the value stays.
    if (!InverseApply(p.localToCanvas, screen / p.canvas->scaleFactor(), local)) return;
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = horizontal ? p.rect.width : p.rect.height;
    // Written as a negation so that NaN is rejected along with zero.
    if (!(std::abs(length) > 0)) return;
    // With the rect starting at -100 and 200 long, a local position of 50 gives 150 / 200 = 0.75,
    // or 0.25 when reversed.
    float t = horizontal ? (local.x - p.rect.x) / length : (local.y - p.rect.y) / length;
    if (reversed) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // The base class has recorded the press by now; the value then jumps to the pressed spot
    // without waiting for a drag.
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
}

// --- InputField ---

namespace {
// The first `limit` code points of a UTF-8 text (all of it when limit is 0).
std::string CutToCharacters(std::string text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls on
        // a character's first byte. With limit 1, a two-byte character followed by "a" is cut at
        // index 2, keeping both bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count == limit) {
            text.resize(i);
            break;
        }
        ++count;
    }
    return text;
}
}  // namespace

// Focus is left out: the copy starts unfocused even when the original is being edited.
InputField::InputField(const InputField& other)
    : ComponentOf(other),
      characterLimit(other.characterLimit),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      text_(other.text_) {}

void InputField::Apply(std::string text, bool notify) {
    text = CutToCharacters(std::move(text), characterLimit);
    // Compared after the cut, so typing past the limit changes nothing and fires nothing. The
    // label and placeholder are refreshed regardless, which Awake uses to show the initial text.
    const bool changed = text != text_;
    text_ = std::move(text);
    if (Text* label = textComponent.get()) label->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
    if (notify && changed) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) {
    Apply(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Apply(std::move(text), false);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    // Set before calling UiSystem, so a nested activation returns at the first check.
    focused_ = true;
    if (UiSystem* ui = UiSystem::Current()) ui->SetFocusedInputField(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    // Clears the system's focus only while it still points here, so a field that has taken over
    // keeps it.
    if (UiSystem* ui = UiSystem::Current(); ui && ui->focusedInputField() == this)
        ui->SetFocusedInputField(nullptr);
    // The focused_ check above makes this fire once per edit, however many paths end it.
    onEndEdit.Invoke(text_);
}

void InputField::TypeText(std::string_view utf8) {
    std::string typed;
    // The unsigned cast matters: bytes of multi-byte characters are 0x80 or more and would be
    // negative, thus dropped, where char is signed.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            typed += c;  // one line, no controls
    if (!typed.empty()) Apply(text_ + typed, true);
}

void InputField::Backspace() {
    if (!text_.empty()) Apply(DropLastChar(text_), true);
}

void InputField::Awake() {
    Selectable::Awake();
    // Applies the character limit to the starting text and fills the label without telling
    // listeners.
    Apply(text_, false);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Hiding the field in mid-edit ends the edit, so onEndEdit still runs.
    DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEvent&) {
    ActivateInputField();
}

void InputField::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    textComponent = map.Remap(textComponent);
    placeholder = map.Remap(placeholder);
}

// --- ScrollRect ---

namespace {
// A canvas-space offset expressed in the own space of the placement `p` (rotation and scale
// undone); false when that space is degenerate.
bool CanvasOffsetToLocal(const UiPlacement& p, Vec2 offset, Vec2& out) {
    Vec2 a, b;
    if (!InverseApply(p.localToCanvas, {0, 0}, a) || !InverseApply(p.localToCanvas, offset, b))
        return false;
    // Subtracting the mapped origin cancels the translation. In a space moved by (100, 0) and
    // scaled by 2, offset (10, 0) maps to -45 - (-50) = 5 along x.
    out = b - a;
    return true;
}
}  // namespace

void ScrollRect::OnDrag(const PointerEvent& event) {
    RectTransform* c = content.get();
    if (!c || !c->transform().parent()) return;
    // anchoredPosition is measured in the parent's space, so the drag is converted with the
    // parent's placement, not the content's.
    const UiPlacement parent = PlacementOf(c->transform().parent()->gameObject());
    if (!parent.canvas) return;
    Vec2 d;
    if (!CanvasOffsetToLocal(parent, event.delta / parent.canvas->scaleFactor(), d)) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    c->anchoredPosition += d;

    // The content has already moved; its new bounds are measured in canvas space and any overshoot
    // is pushed back.
    if (clamped) {
        const RectTransform* view = viewport.get();
        const UiPlacement own = PlacementOf(gameObject());
        const Rect v = view ? view->CanvasRect() : BoundsOf(CornersOf(own.rect, own.localToCanvas));
        const Rect r = c->CanvasRect();
        Vec2 shift(0, 0);
        for (int axis = 0; axis < 2; ++axis) {
            const float vMin = v.min()[axis], vMax = v.max()[axis];
            const float cMin = r.min()[axis], cMax = r.max()[axis];
            // Content that fits is placed by its pivot: 40 wide in a view of 0..100 with pivot
            // 0.5, it starts at 30. Larger content may not leave a gap: at 20..220 it shifts by
            // -20, at -150..50 by +50.
            if (cMax - cMin <= vMax - vMin)
                shift[axis] = (vMin + (vMax - vMin - (cMax - cMin)) * c->pivot[axis]) - cMin;
            else if (cMin > vMin)
                shift[axis] = vMin - cMin;
            else if (cMax < vMax)
                shift[axis] = vMax - cMax;
        }
        // An axis that does not scroll keeps its position, even when the content does not cover
        // the view there.
        if (!horizontal) shift.x = 0;
        if (!vertical) shift.y = 0;
        Vec2 local;
        if (shift != Vec2(0, 0) && CanvasOffsetToLocal(parent, shift, local))
            c->anchoredPosition += local;
    }
    onValueChanged.Invoke(c->anchoredPosition);
}

void ScrollRect::ResetPosition() {
    if (RectTransform* c = content.get()) c->anchoredPosition = {0, 0};
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

// --- HoldButton ---

void HoldButton::OnPressed() {
    // Selectable calls this for the first pointer only, and OnReleased also when disabled, so
    // onDown and onUp alternate.
    onDown.Invoke();
}
void HoldButton::OnReleased() {
    onUp.Invoke();
}

// --- TouchArea ---

Vec2 TouchArea::delta() const {
    // The sum counts only in the frame that stamped it, so a still finger reads as zero without a
    // reset each frame.
    return deltaFrame_ == Time::frameCount() ? delta_ : Vec2(0, 0);
}

void TouchArea::OnPointerDown(const PointerEvent& event) {
    if (held()) return;
    pointerId_ = event.pointerId;
    position_ = event.position;
    // Drops movement summed earlier in this frame by a previous holder.
    delta_ = {0, 0};
    onDown.Invoke(event);
}

void TouchArea::OnDrag(const PointerEvent& event) {
    // An empty optional differs from every id, so this also rejects drags while nothing holds the
    // area.
    if (pointerId_ != event.pointerId) return;
    position_ = event.position;
    const std::uint64_t frame = Time::frameCount();
    // The first drag of a frame restarts the sum; later ones add up, so (3, 0) and (2, 1) give (5,
    // 1).
    if (deltaFrame_ != frame) {
        deltaFrame_ = frame;
        delta_ = {0, 0};
    }
    delta_ += event.delta;
}

void TouchArea::OnPointerUp(const PointerEvent& event) {
    if (pointerId_ != event.pointerId) return;
    // Released before the listeners run, so held() is false inside onUp.
    pointerId_.reset();
    onUp.Invoke(event);
}

void TouchArea::OnDisable() {
    if (!held()) return;
    // Builds a release from the last known id and position, so listeners that saw onDown also get
    // onUp when the area is hidden.
    PointerEvent e;
    e.pointerId = *pointerId_;
    e.position = position_;
    pointerId_.reset();
    onUp.Invoke(e);
}

}  // namespace fw::platform
