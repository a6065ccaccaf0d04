#pragma once
// What the player's hands do this frame: keys, mouse, touches, tilt. Backends and input scripts
// feed events in; game code reads the state. Edges (down/up this frame) are computed when the
// frame begins.

#include <array>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace fw::platform {

enum class Key {
    W, A, S, D, Up, Down, Left, Right, Space, LeftShift, E, R, H, L, F, P, C, V, T, Q,
    LeftBracket, RightBracket, Escape, F11, Return, Delete, Count
};
/// Key by its script name ("W", "Space", "LeftShift", "[", "Escape" …); Key::Count when unknown.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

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
    bool GetMouseButtonDown(int button) const { return Valid(button) && buttons_[button] && !prevButtons_[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && !buttons_[button] && prevButtons_[button]; }
    float scrollDelta() const { return scrollFrame_; }
    /// Named axes: "Mouse X", "Mouse Y" (movement this frame), "Mouse ScrollWheel",
    /// "Horizontal", "Vertical" (keys). An empty or unknown name gives 0.
    float GetAxis(std::string_view name) const;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    /// Device acceleration in g; x is sideways tilt.
    Vec3 acceleration() const { return acceleration_; }

    // --- fed by backends and scripts ---
    void SetKey(Key key, bool down);
    void SetMousePosition(Vec2 position);
    void SetMouseButton(int button, bool down);
    void AddScroll(float delta) { scrollPending_ += delta; }
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId);
    void SetAcceleration(Vec3 a) { acceleration_ = a; }
    /// Called by the engine at the start of each frame.
    void BeginFrame();

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static bool Valid(int b) { return b >= 0 && b < 3; }
    struct RawTouch {
        int fingerId;
        Vec2 position;
        bool down;
    };
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{}, prevHeld_{}, pending_{}, latched_{};
    std::array<bool, 3> buttons_{}, prevButtons_{}, pendingButtons_{};
    Vec2 mouse_{0, 0}, pendingMouse_{0, 0}, mouseDelta_{0, 0};
    float scrollPending_ = 0, scrollFrame_ = 0;
    std::vector<RawTouch> raw_;
    std::vector<Touch> touches_;
    Vec3 acceleration_{0, 0, 0};
};

}  // namespace fw::platform
