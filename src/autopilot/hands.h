#pragma once
// The autopilot's fingers on the screen: taps, holds and a wheel grip on UI objects named by scene
// path, fed into the frame's input exactly as an input script's fingers are, so every control
// reacts to them as to a player's.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace fw::platform {
class Engine;
class GameObject;
}  // namespace fw::platform

namespace fw {

class Hands {
  public:
    /// The object at `path` is shown and on a canvas, so a finger can reach it.
    static bool CanReach(std::string_view path);
    /// Shown, reachable and, when it is a button or another pressable widget, interactable.
    static bool CanPress(std::string_view path);

    /// Taps the object's centre; false (and nothing pressed) when it cannot be reached.
    bool Click(platform::Engine& engine, std::string_view path);
    /// Puts a finger down on the object and keeps it there; holding an already held path is
    /// nothing new.
    bool Hold(platform::Engine& engine, std::string_view path);
    /// Lifts the finger holding `path`, if any.
    void Release(platform::Engine& engine, std::string_view path);
    bool Holding(std::string_view path) const;

    /// Grips the wheel at `path` and turns it to `degrees` clockwise from where it was gripped,
    /// the finger moving round its centre; false when it cannot be reached.
    bool TurnWheel(platform::Engine& engine, std::string_view path, float degrees);
    /// Lets go of the wheel (it springs back to the centre by itself).
    void LetGoOfWheel(platform::Engine& engine);
    bool OnWheel() const { return wheel_.id != 0; }
    /// Where the finger on the wheel is, degrees clockwise from where it gripped.
    float wheelDegrees() const { return wheel_.degrees; }

    /// Puts a finger down on the object and moves it by `screenDelta` pixels over `seconds` of
    /// real time, then lifts it (a swipe that scrolls a list); false when it cannot be reached.
    bool Drag(platform::Engine& engine, std::string_view path, platform::Vec2 screenDelta,
              double seconds);
    /// Moves the dragging fingers on; call once a frame before anything else presses.
    void Update(platform::Engine& engine);
    bool Dragging() const { return !drags_.empty(); }

    /// Lifts every finger (a scene change, the autopilot switched off).
    void LiftAll(platform::Engine& engine);
    /// Forgets every finger without touching the input (the input went with the scene).
    void Forget();

  private:
    struct Finger {
        int id = 0;
        std::string path;
    };
    struct WheelGrip {
        int id = 0;
        std::string path;
        platform::Vec2 centre{0, 0};
        float degrees = 0;
    };
    struct DragFinger {
        int id = 0;
        platform::Vec2 start{0, 0}, delta{0, 0};
        double startTime = 0, seconds = 0;
    };
    int NextId() { return nextId_++; }
    std::vector<Finger> fingers_;
    std::vector<DragFinger> drags_;
    WheelGrip wheel_;
    // Far from the script player's ids and from a backend's real fingers.
    int nextId_ = 50000;
};

}  // namespace fw
