#pragma once
// What the player's hands do this frame: keys, mouse, touches, tilt, a gamepad. Backends and
// input scripts feed events in; game code reads the state. Edges (down/up this frame) are computed
// when the frame begins.

#include <array>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace fw::platform {

enum class Key {
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    LeftShift,
    E,
    R,
    H,
    L,
    F,
    P,
    C,
    V,
    T,
    Q,
    LeftBracket,
    RightBracket,
    Escape,
    F11,
    Return,
    Delete,
    Count
};
/// Key by its script name ("W", "Space", "LeftShift", "[", "Escape" …); Key::Count when unknown.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class PadButton {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftStick,
    RightStick,
    Count
};
/// Sticks: x right, y up. Triggers rest at 0.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
/// By script name, any case ("a", "leftshoulder", "dpadleft", "start" …); Count when unknown.
PadButton PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
/// By script name, any case ("leftx", "lefty", "rightx", "righty", "lefttrigger",
/// "righttrigger"); Count when unknown.
PadAxis PadAxisFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};       ///< screen pixels, origin bottom-left
    Vec2 deltaPosition{0, 0};  ///< movement since last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return held_[Index(key)] && !prevHeld_[Index(key)]; }
    bool GetKeyUp(Key key) const { return !held_[Index(key)] && prevHeld_[Index(key)]; }
    bool AnyKeyHeld() const;

    Vec2 mousePosition() const { return mouse_; }
    bool GetMouseButton(int button) const { return Valid(button) && buttons_[button]; }
    bool GetMouseButtonDown(int button) const {
        return Valid(button) && buttons_[button] && !prevButtons_[button];
    }
    bool GetMouseButtonUp(int button) const {
        return Valid(button) && !buttons_[button] && prevButtons_[button];
    }
    float scrollDelta() const { return scrollFrame_; }
    /// Named axes: "Mouse X", "Mouse Y" (movement this frame), "Mouse ScrollWheel",
    /// "Horizontal", "Vertical" (keys). An empty or unknown name gives 0.
    float GetAxis(std::string_view name) const;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    /// Device acceleration in g; x is sideways tilt.
    Vec3 acceleration() const { return acceleration_; }

    /// A stick rests within this radius of its centre; beyond it the travel is scaled to 0 … 1.
    static constexpr float kPadStickDeadZone = 0.2f;
    /// A trigger reads 0 below this pull; beyond it the travel is scaled to 0 … 1.
    static constexpr float kPadTriggerDeadZone = 0.08f;
    /// The player's gamepad is plugged in.
    bool padConnected() const { return padConnected_; }
    /// Sticks −1 … 1, triggers 0 … 1, dead zones applied; 0 without a pad.
    float GetPadAxis(PadAxis axis) const;
    bool GetPadButton(PadButton b) const { return Valid(b) && padHeld_[Index(b)]; }
    bool GetPadButtonDown(PadButton b) const {
        return Valid(b) && padHeld_[Index(b)] && !padPrevHeld_[Index(b)];
    }
    bool GetPadButtonUp(PadButton b) const {
        return Valid(b) && !padHeld_[Index(b)] && padPrevHeld_[Index(b)];
    }

    // --- fed by backends and scripts ---
    void SetKey(Key key, bool down);
    void SetMousePosition(Vec2 position);
    void SetMouseButton(int button, bool down);
    void AddScroll(float delta) { scrollPending_ += delta; }
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId);
    void SetAcceleration(Vec3 a) { acceleration_ = a; }
    /// Unplugging lets go of every button and centres every axis; a pad that is not plugged in
    /// feeds nothing.
    void SetPadConnected(bool connected);
    /// The raw axis: sticks −1 … 1 (y up), triggers 0 … 1; out-of-range values are clamped, a
    /// value that is not a number reads as rest.
    void SetPadAxis(PadAxis axis, float value);
    void SetPadButton(PadButton button, bool down);
    /// Called by the engine at the start of each frame.
    void BeginFrame();

  private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static std::size_t Index(PadButton b) { return static_cast<std::size_t>(b); }
    static bool Valid(int b) { return b >= 0 && b < 3; }
    static bool Valid(PadButton b) { return Index(b) < kPadButtons; }
    static constexpr std::size_t kPadButtons = static_cast<std::size_t>(PadButton::Count);
    static constexpr std::size_t kPadAxes = static_cast<std::size_t>(PadAxis::Count);
    struct RawTouch {
        int fingerId;
        Vec2 position;
        bool down;
    };
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{}, prevHeld_{}, pending_{},
        latched_{};
    std::array<bool, 3> buttons_{}, prevButtons_{}, pendingButtons_{}, latchedButtons_{};
    std::array<Vec2, 3> pressMouse_{};  ///< where each latched button went down
    Vec2 mouse_{0, 0}, pendingMouse_{0, 0}, mouseDelta_{0, 0};
    float scrollPending_ = 0, scrollFrame_ = 0;
    std::vector<RawTouch> raw_;
    std::vector<Touch> touches_;
    Vec3 acceleration_{0, 0, 0};
    bool padConnected_ = false;
    std::array<bool, kPadButtons> padHeld_{}, padPrevHeld_{}, padPending_{}, padLatched_{};
    std::array<float, kPadAxes> padRaw_{}, padAxes_{};
};

}  // namespace fw::platform
