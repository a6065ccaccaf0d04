/*
 * Turns requests on UI objects named by scene path into touch events on the engine's input. A
 * press first resolves its path to an active object on a canvas, then puts a finger with a fresh
 * id at the object's screen centre, or on a circle round it for the wheel. Holds, timed drags and
 * the single wheel grip are recorded separately, each with the id its touch-up needs. Drags move
 * and end only through Update, while holds and the grip last until they are let go.
 */
#include "autopilot/hands.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/lookup.h"
#include "platform/ui/ui.h"

namespace fw {

namespace {

using platform::GameObject;
using platform::Vec2;

/// How far from the wheel's centre the finger grips it, screen pixels.
constexpr float kGripRadius = 40.f;
/// The most the finger moves round the wheel in one frame, so its angle is never ambiguous.
constexpr float kMostDegreesPerFrame = 60.f;

GameObject* Reachable(std::string_view path) {
    // Looked up quietly: asking whether a panel is up is no fault when it is not.
    GameObject* o = platform::Engine::Current().scene().Find(path);
    if (!o || !o->activeInHierarchy() || !platform::PlacementOf(*o).canvas) return nullptr;
    return o;
}

// Sine goes on x and cosine on y, so 0 degrees lies at (0, +40) from the centre and 90 degrees at
// (+40, 0): clockwise where screen y grows upwards.
Vec2 OnCircle(Vec2 centre, float degrees) {
    const float a = degrees * 3.14159265f / 180.f;
    return centre + Vec2(std::sin(a), std::cos(a)) * kGripRadius;
}

}  // namespace

bool Hands::CanReach(std::string_view path) {
    return Reachable(path) != nullptr;
}

bool Hands::CanPress(std::string_view path) {
    GameObject* o = Reachable(path);
    if (!o) return false;
    // An object without a Selectable has no disabled state to ask about, so being reachable is
    // enough.
    if (auto* s = o->GetComponent<platform::Selectable>()) return s->IsInteractable();
    return true;
}

bool Hands::Click(platform::Engine& engine, std::string_view path) {
    GameObject* o = Reachable(path);
    if (!o) return false;
    // Down and up are both sent within this call, so a tap leaves no record for Release or LiftAll
    // to clear.
    const int id = NextId();
    engine.input().TouchDown(id, platform::ScreenCenterOf(*o));
    engine.input().TouchUp(id);
    return true;
}

bool Hands::Hold(platform::Engine& engine, std::string_view path) {
    // Keeps one finger per path, which Release relies on because it lifts just the first match. A
    // path already held returns true without checking that its object can still be reached.
    if (Holding(path)) return true;
    GameObject* o = Reachable(path);
    if (!o) return false;
    Finger f{NextId(), std::string(path)};
    engine.input().TouchDown(f.id, platform::ScreenCenterOf(*o));
    fingers_.push_back(std::move(f));
    return true;
}

void Hands::Release(platform::Engine& engine, std::string_view path) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.path == path; });
    if (it == fingers_.end()) return;
    engine.input().TouchUp(it->id);
    fingers_.erase(it);
}

bool Hands::Holding(std::string_view path) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.path == path; });
}

bool Hands::TurnWheel(platform::Engine& engine, std::string_view path, float degrees) {
    if (wheel_.id != 0 && wheel_.path != path) LetGoOfWheel(engine);
    if (wheel_.id == 0) {
        GameObject* o = Reachable(path);
        if (!o) return false;
        wheel_.id = NextId();
        wheel_.path = std::string(path);
        wheel_.centre = platform::ScreenCenterOf(*o);
        wheel_.degrees = 0;
        engine.input().TouchDown(wheel_.id, OnCircle(wheel_.centre, 0));
        return true;  // the wheel sees the grip this frame; it turns from the next
    }
    if (!Reachable(path)) {
        LetGoOfWheel(engine);
        return false;
    }
    // The target is approached over several calls: asked for 150 degrees, the finger goes to 60,
    // 120 and then 150 in the three calls after the gripping one.
    const float step =
        std::clamp(degrees - wheel_.degrees, -kMostDegreesPerFrame, kMostDegreesPerFrame);
    wheel_.degrees += step;
    engine.input().TouchMove(wheel_.id, OnCircle(wheel_.centre, wheel_.degrees));
    return true;
}

void Hands::LetGoOfWheel(platform::Engine& engine) {
    if (wheel_.id == 0) return;
    engine.input().TouchUp(wheel_.id);
    wheel_ = WheelGrip{};
}

bool Hands::Drag(platform::Engine& engine, std::string_view path, Vec2 screenDelta,
                 double seconds) {
    GameObject* o = Reachable(path);
    if (!o) return false;
    DragFinger d{NextId(), platform::ScreenCenterOf(*o), screenDelta,
                 engine.time().realtimeSinceStartup, seconds};
    engine.input().TouchDown(d.id, d.start);
    drags_.push_back(d);
    return true;
}

void Hands::Update(platform::Engine& engine) {
    const double now = engine.time().realtimeSinceStartup;
    for (auto it = drags_.begin(); it != drags_.end();) {
        // Half a second into a two-second drag gives 0.25 of the delta. A duration of zero or less
        // completes on the first Update.
        const double t = it->seconds > 0 ? std::min(1.0, (now - it->startTime) / it->seconds) : 1.0;
        // The move comes before the lift, so the last one, at t = 1, puts the finger on the full
        // delta.
        engine.input().TouchMove(it->id, it->start + it->delta * static_cast<float>(t));
        if (t >= 1.0) {
            engine.input().TouchUp(it->id);
            it = drags_.erase(it);
        } else {
            ++it;
        }
    }
}

void Hands::LiftAll(platform::Engine& engine) {
    for (const Finger& f : fingers_) engine.input().TouchUp(f.id);
    fingers_.clear();
    for (const DragFinger& d : drags_) engine.input().TouchUp(d.id);
    drags_.clear();
    LetGoOfWheel(engine);
}

// Ids keep counting up from where they were, so a forgotten finger's id is not handed out again.
void Hands::Forget() {
    fingers_.clear();
    drags_.clear();
    wheel_ = WheelGrip{};
}

}  // namespace fw
