#pragma once
// The autopilot's feet and steering hand: reads the player's truck (where it is, which way it
// faces, how fast it goes, which way the gearbox drives) and works the on-screen pedals, the
// handbrake and the chosen steering control (the wheel, the two steering buttons or the device's
// tilt) to reach a wanted speed and steering.

#include "platform/base/math.h"
#include "platform/core/object.h"

namespace fw::platform {
class Engine;
class GameObject;
class VehicleController;
}  // namespace fw::platform

namespace fw {

class Hands;

/// Degrees per radian.
inline constexpr float kDegrees = 180.f / platform::kPi;

/// `v` laid flat on the ground and made unit length; straight ahead (+z) when it has no length.
inline platform::Vec3 Flat(platform::Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : platform::Vec3(0, 0, 1);
}

/// What the autopilot reads of the truck each frame.
struct TruckState {
    const platform::GameObject* object = nullptr;  ///< the truck's root
    platform::Vec3 position{0, 0, 0};              ///< the truck's origin, world
    platform::Vec3 forward{0, 0, 1};               ///< unit heading on the ground plane
    platform::Vec3 fifthWheel{0, 0, 0};            ///< the coupling point behind the cab
    float kmh = 0;                                 ///< signed: negative while rolling backwards
    int direction = 1;                             ///< the gearbox: 1 forward, −1 reverse
    float steer = 0;                               ///< the truck's steering input now, −1 … 1
    float lockDegrees = 36;                        ///< the wheels' full lock at this speed
    bool changingGear = false;
    /// The fully automatic gearbox: the brake pedal held at a standstill selects reverse, and in
    /// reverse the pedals swap. Otherwise the gear lever changes direction.
    bool fullAutomatic = false;
    bool engineRunning = false;
    bool canControl = false;
};

class Driver {
  public:
    /// The truck (the scene's vehicle controller) as it is now; false when there is none.
    bool Read(TruckState& out);

    /// Works the pedals towards `kmh` along the truck (negative: backwards); 0 stops and holds
    /// the truck on the handbrake.
    void Pedals(platform::Engine& engine, Hands& hands, const TruckState& truck, float kmh);
    /// Works the steering towards an input of −1 (full left) … 1 (full right).
    void Steer(platform::Engine& engine, Hands& hands, const TruckState& truck, float input);
    /// The steering input that turns the truck's wheels by `degrees` (right positive) now.
    static float InputFor(const TruckState& truck, float degrees);
    /// Lets go of every pedal and of the steering.
    void LetGo(platform::Engine& engine, Hands& hands);

  private:
    void Tilt(platform::Engine& engine, const TruckState& truck, float input);
    double nextLever_ = 0;
    float tilt_ = 0;
    /// The truck last read; looked up again only when it is gone or set aside (a scene walk
    /// every frame costs more than the rest of the autopilot).
    platform::Ref<platform::VehicleController> truck_;  ///< sideways tilt it holds the device at, g
    void Press(platform::Engine& engine, Hands& hands, bool gas, bool brake, bool handbrake);
};

/// Wheel angle in degrees (right positive) that pure pursuit asks for: the arc from `reference`,
/// heading `heading`, through `target`, for a truck of wheelbase `wheelbase`.
float PursuitDegrees(const platform::Vec3& reference, const platform::Vec3& heading,
                     const platform::Vec3& target, float wheelbase);

}  // namespace fw
