#pragma once
// A semi-trailer: its wheels brake with the truck it is bound to, and it holds its parking brake
// while it is not coupled.
//
// What a trailer template must contain (under the object carrying this component):
//  - a Rigidbody (8–15 t for a loaded trailer) with solid colliders below it;
//  - a ConfigurableJoint on the same object for the kingpin: anchor = the local position of its
//    own "Static/ConnectPoint", linear motion locked, angular X (pitch) limited to a few degrees,
//    Y (yaw) limited to about ±85° so a jack-knife stops at the cab, Z (roll) limited to a few
//    degrees (ConfigureKingpin sets exactly this);
//  - WheelColliders under "Wheel Colliders" (not steered, not driven), with optional models;
//  - "Static/ConnectPoint": the kingpin, on the trailer's centre line and below the trailer's
//    origin (local y < 0): the game's placement P + R·(0, |y|, z) then puts it on the fifth wheel.
//
// Coupling is the game's: it connects the joint to the truck's body (with the truck turned to the
// trailer's heading for that moment, so that straight ahead is the rest pose), places the trailer,
// makes its body dynamic and sets `connected`. Connect and Disconnect do those steps in one call.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw::platform {

class ConfigurableJoint;
class VehicleController;
class WheelCollider;

class TrailerController : public ComponentOf<TrailerController> {
  public:
    /// The coupling state, as the game marks it.
    bool connected = false;
    /// The chase camera keeps at least this far back while the trailer is coupled, m.
    int minCameraDistance = 20;
    /// m/s² the trailer's own brakes give it at full brake input.
    float brakeDeceleration = 6.f;
    /// Share of the full brake held while uncoupled (the spring brake).
    float parkingBrake = 1.f;

    /// The truck whose service brake the trailer's wheels follow while connected. Binding is also
    /// how the trailer's wheels are rebound to a new truck (null unbinds); a connected trailer
    /// bound to another truck (the old one replaced) has its kingpin joint hooked onto it.
    VehicleController* truck() const;
    void Bind(VehicleController* truck);

    /// Couples to `truck`: binds, connects the kingpin joint with the truck turned to the trailer's
    /// heading for the moment, sets the connected anchor to (0, y, z) of the truck's
    /// "Static/ConnectPoint", puts the trailer behind the fifth wheel, makes its body dynamic and
    /// sets `connected`. False (with a log line) when a part is missing.
    bool Connect(VehicleController& truck);
    /// Uncouples: the joint now holds the kingpin where it is, as landing legs would (the trailer
    /// may turn about it), `connected` is cleared and the parking brake holds; the binding stays.
    void Disconnect();
    /// Gives `joint` the kingpin's limits: ball joint, pitch ±pitchDegrees, yaw ±yawDegrees,
    /// roll ±rollDegrees, no drives.
    static void ConfigureKingpin(ConfigurableJoint& joint, float pitchDegrees = 8.f,
                                 float yawDegrees = 85.f, float rollDegrees = 4.f);

    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    bool AttachJoint(ConfigurableJoint& joint, VehicleController& truck);
    Ref<VehicleController> truck_;
};

}  // namespace fw::platform
