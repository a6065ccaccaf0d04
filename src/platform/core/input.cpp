/*
 * Turns device events that arrive between frames into one steady state per frame. Key, button,
 * pointer, scroll and touch events go into pending, latched or raw fields; BeginFrame carries them
 * over into the fields game code reads and keeps the previous held state, from which down and up
 * edges are told. A latch remembers a press until the next BeginFrame. Names are matched through
 * tables that share their order with the enums.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace fw::platform {
namespace {
// An index into this table is cast straight to Key, so both must keep the same order: "Space" at
// index 8 is Key::Space.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "W",         "A", "S", "D", "Up",     "Down", "Left",   "Right", "Space",
    "LeftShift", "E", "R", "H", "L",      "F",    "P",      "C",     "V",
    "T",         "Q", "[", "]", "Escape", "F11",  "Return", "Delete"};
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kPadButtonNames =
    {"a",     "b",      "x",        "y",        "leftshoulder", "rightshoulder", "back",
     "start", "dpadup", "dpaddown", "dpadleft", "dpadright",    "leftstick",     "rightstick"};
constexpr std::array<std::string_view, static_cast<std::size_t>(PadAxis::Count)> kPadAxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// Folds just the letters A to Z, by hand, so the result does not depend on the locale.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

template <typename E, std::size_t N>
E ByName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (SameLetters(names[i], name)) return static_cast<E>(i);
    return E::Count;
}

// Travel past the dead zone, scaled so that the edge of the dead zone reads 0 and full travel 1.
float PastDeadZone(float travel, float deadZone) {
    // With a dead zone of 0.2, a travel of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap is needed
    // for sticks, whose length can pass 1 on a diagonal.
    return travel <= deadZone ? 0.f : std::min(1.f, (travel - deadZone) / (1.f - deadZone));
}

constexpr std::size_t AxisIndex(PadAxis a) {
    return static_cast<std::size_t>(a);
}
}  // namespace

PadButton PadButtonFromName(std::string_view name) {
    return ByName<PadButton>(kPadButtonNames, name);
}
std::string_view PadButtonName(PadButton button) {
    const auto i = static_cast<std::size_t>(button);
    return i < kPadButtonNames.size() ? kPadButtonNames[i] : std::string_view{};
}
PadAxis PadAxisFromName(std::string_view name) {
    return ByName<PadAxis>(kPadAxisNames, name);
}
std::string_view PadAxisName(PadAxis axis) {
    const auto i = static_cast<std::size_t>(axis);
    return i < kPadAxisNames.size() ? kPadAxisNames[i] : std::string_view{};
}

// Unlike the pad names, case counts here, except for single letters: "w" is raised to "W" and
// looked up once more, while "space" is unknown.
Key KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    if (name == "Esc") return Key::Escape;
    if (name == "Shift") return Key::LeftShift;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        const char upper[2] = {static_cast<char>(name[0] - 'a' + 'A'), 0};
        return KeyFromName(upper);
    }
    return Key::Count;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

bool Input::AnyKeyHeld() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseDelta_.x;
    if (name == "Mouse Y") return mouseDelta_.y;
    if (name == "Mouse ScrollWheel") return scrollFrame_;
    // Each direction is one test, so D and Right together still give 1, and opposite directions
    // cancel to 0.
    if (name == "Horizontal")
        return (GetKey(Key::D) || GetKey(Key::Right) ? 1.f : 0.f) -
               (GetKey(Key::A) || GetKey(Key::Left) ? 1.f : 0.f);
    if (name == "Vertical")
        return (GetKey(Key::W) || GetKey(Key::Up) ? 1.f : 0.f) -
               (GetKey(Key::S) || GetKey(Key::Down) ? 1.f : 0.f);
    return 0.f;
}

void Input::SetKey(Key key, bool down) {
    // Key::Count is what an unknown name yields, and as an index it lies one past the arrays.
    if (key == Key::Count) return;
    pending_[Index(key)] = down;
    if (down) latched_[Index(key)] = true;  // a tap between two frames is still seen for a frame
}

float Input::GetPadAxis(PadAxis axis) const {
    const auto i = AxisIndex(axis);
    return i < padAxes_.size() ? padAxes_[i] : 0.f;
}

void Input::SetPadConnected(bool connected) {
    padConnected_ = connected;
    if (connected) return;
    // Clearing the inputs is enough: the next BeginFrame turns them into up edges for held buttons
    // and into axes at 0.
    padPending_ = {};
    padLatched_ = {};
    padRaw_ = {};
}

void Input::SetPadAxis(PadAxis axis, float value) {
    const auto i = AxisIndex(axis);
    if (!padConnected_ || i >= padRaw_.size()) return;
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    // NaN is tested apart because std::clamp cannot bring it into range.
    padRaw_[i] = std::isnan(value) ? 0.f : std::clamp(value, trigger ? 0.f : -1.f, 1.f);
}

void Input::SetPadButton(PadButton button, bool down) {
    if (!padConnected_ || !Valid(button)) return;
    padPending_[Index(button)] = down;
    if (down) padLatched_[Index(button)] = true;
}

void Input::SetMousePosition(Vec2 position) {
    pendingMouse_ = position;
}
void Input::SetMouseButton(int button, bool down) {
    if (!Valid(button)) return;
    const auto i = static_cast<std::size_t>(button);
    // A click between two frames is still seen for a frame, where it went down.
    if (down && !pendingButtons_[i] && !latchedButtons_[i]) {
        // The first press since the last frame fixes the spot; further clicks before BeginFrame
        // leave it alone.
        latchedButtons_[i] = true;
        pressMouse_[i] = pendingMouse_;
    }
    pendingButtons_[i] = down;
}

void Input::TouchDown(int fingerId, Vec2 position) {
    // Reusing the entry keeps each fingerId unique in raw_. A finger lifted and put back before
    // the next frame simply goes on as the same touch.
    for (auto& t : raw_)
        if (t.fingerId == fingerId) {
            t.position = position;
            t.down = true;
            return;
        }
    raw_.push_back({fingerId, position, true});
}
void Input::TouchMove(int fingerId, Vec2 position) {
    for (auto& t : raw_)
        if (t.fingerId == fingerId) t.position = position;
}
void Input::TouchUp(int fingerId) {
    for (auto& t : raw_)
        if (t.fingerId == fingerId) t.down = false;
}

void Input::BeginFrame() {
    prevHeld_ = held_;
    // A tap between frames has latched true and pending false: held now, released next frame, so
    // it gives one down edge and then one up edge.
    for (std::size_t i = 0; i < held_.size(); ++i) held_[i] = pending_[i] || latched_[i];
    latched_ = {};
    padPrevHeld_ = padHeld_;
    for (std::size_t i = 0; i < padHeld_.size(); ++i)
        padHeld_[i] = padPending_[i] || padLatched_[i];
    padLatched_ = {};
    // The stick's dead zone is round: a stick pushed along a diagonal is not pulled onto an axis.
    for (const auto& [x, y] :
         {std::pair{PadAxis::LeftX, PadAxis::LeftY}, std::pair{PadAxis::RightX, PadAxis::RightY}}) {
        const Vec2 raw(padRaw_[AxisIndex(x)], padRaw_[AxisIndex(y)]);
        // The dead zone applies to the length and both axes are scaled alike, which keeps the
        // direction: (0.36, 0.48) has length 0.6, reads 0.5 and becomes (0.3, 0.4). A centred
        // stick is kept out of the division.
        const float length = glm::length(raw);
        const Vec2 stick =
            length > 0 ? raw * (PastDeadZone(length, kPadStickDeadZone) / length) : Vec2(0, 0);
        padAxes_[AxisIndex(x)] = stick.x;
        padAxes_[AxisIndex(y)] = stick.y;
    }
    for (PadAxis t : {PadAxis::LeftTrigger, PadAxis::RightTrigger})
        padAxes_[AxisIndex(t)] = PastDeadZone(padRaw_[AxisIndex(t)], kPadTriggerDeadZone);
    prevButtons_ = buttons_;
    // A button pressed and let go since the last frame is held for this one at the press, and
    // the pointer reaches where it was let go on the next.
    Vec2 seen = pendingMouse_;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = pendingButtons_[i] || latchedButtons_[i];
        // A click pressed at x 10 and let go at x 30 reads 10 this frame; the next frame reads 30,
        // with a delta of 20.
        if (latchedButtons_[i] && !pendingButtons_[i] && !prevButtons_[i]) seen = pressMouse_[i];
    }
    latchedButtons_ = {};
    mouseDelta_ = seen - mouse_;
    mouse_ = seen;
    scrollFrame_ = scrollPending_;
    scrollPending_ = 0;

    std::vector<Touch> next;
    for (const RawTouch& raw : raw_) {
        auto prev = std::find_if(touches_.begin(), touches_.end(),
                                 [&](const Touch& t) { return t.fingerId == raw.fingerId; });
        // A finger whose last touch has ended counts as new, so a reused id starts with Began and
        // no delta from the old position.
        const bool known = prev != touches_.end() && prev->phase != TouchPhase::Ended &&
                           prev->phase != TouchPhase::Canceled;
        Touch t;
        t.fingerId = raw.fingerId;
        t.position = raw.position;
        if (!known) {
            // A tap shorter than a frame still begins here and ends on the next frame.
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = raw.position - prev->position;
            // Lifting outranks moving: a finger that did both reports Ended, with its last
            // movement still in deltaPosition.
            t.phase = !raw.down                         ? TouchPhase::Ended
                      : (t.deltaPosition != Vec2(0, 0)) ? TouchPhase::Moved
                                                        : TouchPhase::Stationary;
        }
        next.push_back(t);
    }
    touches_ = std::move(next);
    // A lifted finger leaves raw_ once its Ended phase has been reported. A tap within one frame
    // is Began now and stays, becomes Ended on the next frame and is dropped there; touches_,
    // rebuilt from raw_, loses it one frame later.
    raw_.erase(std::remove_if(raw_.begin(), raw_.end(),
                              [&](const RawTouch& r) {
                                  if (r.down) return false;
                                  for (const Touch& t : touches_)
                                      if (t.fingerId == r.fingerId)
                                          return t.phase == TouchPhase::Ended;
                                  return true;
                              }),
               raw_.end());
}

}  // namespace fw::platform
