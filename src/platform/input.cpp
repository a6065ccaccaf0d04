/*
 * Turns events that arrive at any moment between frames into a state that stays fixed for a whole
 * frame. The feeding methods write to pending values and raw touches, and BeginFrame copies these
 * into the values that the getters read, keeping the previous key and button states so that edges
 * can be told. Nothing fed in, except acceleration, is visible before the next BeginFrame.
 */
#include "platform/input.h"

#include <algorithm>
#include <array>

namespace fw::platform {
namespace {
// The names must stand in the order of the Key enum, since both lookups use the position as the
// key's value.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "LeftShift", "E", "R", "H", "L",
    "F", "P", "C", "V", "T", "Q", "[", "]", "Escape", "F11", "Return", "Delete"};
}  // namespace

Key KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    if (name == "Esc") return Key::Escape;
    if (name == "Shift") return Key::LeftShift;
    // A lower-case letter is retried once as its capital: "w" finds W, while "z" becomes "Z",
    // which is not in the table, and ends as Key::Count.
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

bool Input::AnyKeyHeld() const { return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; }); }

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseDelta_.x;
    if (name == "Mouse Y") return mouseDelta_.y;
    if (name == "Mouse ScrollWheel") return scrollFrame_;
    // Two keys for one direction count once and opposite ones cancel: D with Right gives 1, D with
    // Left gives 0.
    if (name == "Horizontal")
        return (GetKey(Key::D) || GetKey(Key::Right) ? 1.f : 0.f) - (GetKey(Key::A) || GetKey(Key::Left) ? 1.f : 0.f);
    if (name == "Vertical")
        return (GetKey(Key::W) || GetKey(Key::Up) ? 1.f : 0.f) - (GetKey(Key::S) || GetKey(Key::Down) ? 1.f : 0.f);
    return 0.f;
}

void Input::SetKey(Key key, bool down) {
    // Count is one past the last element of the key arrays.
    if (key == Key::Count) return;
    pending_[Index(key)] = down;
    if (down) latched_[Index(key)] = true;  // a tap between two frames is still seen for a frame
}
void Input::SetMousePosition(Vec2 position) { pendingMouse_ = position; }
void Input::SetMouseButton(int button, bool down) {
    if (Valid(button)) pendingButtons_[static_cast<std::size_t>(button)] = down;
}

void Input::TouchDown(int fingerId, Vec2 position) {
    // A finger that comes down again while its entry is still here reuses it, so an id appears
    // once in the list.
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
    // The entry stays, marked as up, until BeginFrame has reported the end of the touch.
    for (auto& t : raw_)
        if (t.fingerId == fingerId) t.down = false;
}

void Input::BeginFrame() {
    prevHeld_ = held_;
    // For a tap between two frames pending is false but latched is true, so the key is held for
    // this frame; in the next both are false and GetKeyUp reports the release.
    for (std::size_t i = 0; i < held_.size(); ++i) held_[i] = pending_[i] || latched_[i];
    latched_ = {};
    prevButtons_ = buttons_;
    buttons_ = pendingButtons_;
    // This must come before mouse_ is overwritten, as it needs last frame's position.
    mouseDelta_ = pendingMouse_ - mouse_;
    mouse_ = pendingMouse_;
    scrollFrame_ = scrollPending_;
    scrollPending_ = 0;

    std::vector<Touch> next;
    for (const RawTouch& raw : raw_) {
        auto prev = std::find_if(touches_.begin(), touches_.end(),
                                 [&](const Touch& t) { return t.fingerId == raw.fingerId; });
        // A touch that ended last frame counts as new, so a finger reusing its id begins again
        // instead of carrying on.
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
            // A release wins over movement: a finger that moved and lifted is Ended, with the
            // movement still in deltaPosition.
            t.phase = !raw.down ? TouchPhase::Ended
                      : (t.deltaPosition != Vec2(0, 0)) ? TouchPhase::Moved
                                                        : TouchPhase::Stationary;
        }
        next.push_back(t);
    }
    touches_ = std::move(next);
    raw_.erase(std::remove_if(raw_.begin(), raw_.end(),
                              [&](const RawTouch& r) {
                                  // A lifted finger is removed only once touches_ shows it as
                                  // Ended. After a quick tap it shows Began, so the entry survives
                                  // one more frame to be reported as Ended.
                                  if (r.down) return false;
                                  for (const Touch& t : touches_)
                                      if (t.fingerId == r.fingerId) return t.phase == TouchPhase::Ended;
                                  return true;
                              }),
               raw_.end());
}

}  // namespace fw::platform
