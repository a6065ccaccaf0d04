#pragma once
// Widgets a finger works: buttons, toggles, sliders, input fields, scroll views, hold buttons
// and touch areas. Setting a value in code fires the same change listeners as a finger (only when
// the value actually changes); the ...WithoutNotify forms do not.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/event_system.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_widgets.h"

namespace fw::platform {

/// A selectable's look, multiplied into its target graphic's colour.
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color pressed = Color::FromBytes(200, 200, 200);
    Color disabled = Color::FromBytes(200, 200, 200, 128);
};
enum class SelectionState { Normal, Pressed, Disabled };

/// Base of the widgets a finger presses. Tracks which pointers hold it.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    Selectable() = default;
    Selectable(const Selectable& other);

    bool interactable() const { return interactable_; }
    /// A non-interactable widget still catches fingers (nothing behind it is hit) but does nothing.
    void SetInteractable(bool interactable);
    /// Interactable, enabled and shown.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

    /// The graphic that shows the state (default: the first Graphic on this object).
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    /// Held by at least one pointer (and interactable).
    bool isPressed() const { return !pointers_.empty(); }
    SelectionState state() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void RemapReferences(const CloneMap& map) override;

  protected:
    /// The first pointer went down / the last one let go (or the widget was disabled or hidden).
    virtual void OnPressed() {}
    virtual void OnReleased() {}
    void ReleaseAll();
    void UpdateLook();

  private:
    bool interactable_ = true;
    std::vector<int> pointers_;
};

class Button final : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
  public:
    /// Runs on a click while interactable. `onClick.Invoke()` "presses" the button from code.
    UiEvent<> onClick;
    void OnPointerClick(const PointerEvent& event) override;
};

class ToggleGroup;

/// An on/off switch. A click flips it while interactable.
class Toggle final : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
  public:
    bool isOn() const { return isOn_; }
    /// Fires onValueChanged when the value changes; in a group, switching on turns the others
    /// off (firing theirs), and the last one on cannot be switched off unless the group allows it.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    UiEvent<bool> onValueChanged;
    /// Shown (enabled) while on: the check mark.
    Ref<Graphic> graphic;

    ToggleGroup* group() const { return group_.get(); }
    /// Joins a group (null leaves it).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& event) override;
    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

/// At most one toggle of the group is on.
class ToggleGroup final : public ComponentOf<ToggleGroup> {
  public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other)
        : ComponentOf(other), allowSwitchOff(other.allowSwitchOff) {}
    /// Whether the toggle that is on may be switched off, leaving none on.
    bool allowSwitchOff = false;

    /// The members, in the order they joined.
    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;
    /// The first member that is on; null when none.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);

  private:
    friend class Toggle;
    void Add(Toggle& t);
    void Remove(Toggle& t);
    void NotifyToggleOn(Toggle& on, bool notify);
    std::vector<Ref<Toggle>> members_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between min and max set by pressing or dragging along the slider's rect.
class Slider final : public ComponentOf<Slider, Selectable>, public IDragHandler {
  public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    /// Changing the range or rounding re-clamps the value (firing onValueChanged if it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    /// Clamped to the range (NaN gives the minimum), rounded when whole numbers; fires
    /// onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0 at the minimum, 1 at the maximum (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    UiEvent<float> onValueChanged;

    SliderDirection direction = SliderDirection::LeftToRight;
    /// Optional: stretched from the start to the value (its anchors are set).
    Ref<RectTransform> fillRect;
    /// Optional: placed at the value (its anchors are set).
    Ref<RectTransform> handleRect;

    void Awake() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void RemapReferences(const CloneMap& map) override;

  private:
    float Sanitize(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

/// A line of text the player types. A click focuses it; the desktop backend forwards typed text
/// through UiSystem::TypeText; Return, or pressing elsewhere, ends the edit.
class InputField final : public ComponentOf<InputField, Selectable>, public IPointerClickHandler {
  public:
    InputField() = default;
    InputField(const InputField& other);

    const std::string& text() const { return text_; }
    /// Fires onValueChanged when the text changes (not onEndEdit).
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    /// Characters (code points) allowed; 0 means no limit.
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    /// The edit is over (focus lost or Return): the text as typed.
    UiEvent<const std::string&> onEndEdit;
    /// The label showing the text, and the one shown while it is empty.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    /// Ends the edit: fires onEndEdit when it was focused.
    void DeactivateInputField();
    /// Appends typed UTF-8 text (cut at the character limit).
    void TypeText(std::string_view utf8);
    /// Removes the last character.
    void Backspace();

    void Awake() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent& event) override;
    void RemapReferences(const CloneMap& map) override;

  private:
    void Apply(std::string text, bool notify);
    std::string text_;
    bool focused_ = false;
};

/// A scrolling view: dragging inside it moves `content` within `viewport`.
class ScrollRect final : public ComponentOf<ScrollRect>, public IDragHandler {
  public:
    Ref<RectTransform> content;
    /// The visible area (default: this object's rect).
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    /// Keep the content covering the viewport instead of letting it be dragged away.
    bool clamped = true;
    /// Fires with the content's anchored position after a drag moved it.
    UiEvent<Vec2> onValueChanged;

    /// Puts the content back at anchored position (0, 0).
    void ResetPosition();

    void OnDrag(const PointerEvent& event) override;
    void RemapReferences(const CloneMap& map) override;
};

/// A touch button reporting `pressing` while a finger or the mouse holds it (gas, brake,
/// retarder, steer left/right, handbrake, horn).
class HoldButton final : public ComponentOf<HoldButton, Selectable> {
  public:
    bool pressing() const { return isPressed(); }
    UiEvent<> onDown;
    UiEvent<> onUp;

  protected:
    void OnPressed() override;
    void OnReleased() override;
};

/// A held area for camera orbits and pans: the first pointer that goes down on it holds it; its
/// movement is summed per frame. Put an invisible Image on the object so fingers hit it.
class TouchArea final : public ComponentOf<TouchArea>,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler {
  public:
    TouchArea() = default;
    TouchArea(const TouchArea& other)
        : ComponentOf(other), onDown(other.onDown), onUp(other.onUp) {}

    bool held() const { return pointerId_.has_value(); }
    /// The holding pointer (meaningless when not held).
    int pointerId() const { return pointerId_.value_or(0); }
    /// Screen-pixel movement of the holding pointer during this frame's dispatch.
    Vec2 delta() const;
    /// Where the holding pointer is, screen pixels.
    Vec2 position() const { return position_; }
    UiEvent<const PointerEvent&> onDown;
    UiEvent<const PointerEvent&> onUp;

    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

  private:
    std::optional<int> pointerId_;
    Vec2 position_{0, 0};
    Vec2 delta_{0, 0};
    std::uint64_t deltaFrame_ = 0;
};

}  // namespace fw::platform
