/*
 * Couples a trailer to a truck through a ConfigurableJoint and brakes the trailer's wheels.
 * Connect checks the parts, sets up the joint, moves the trailer onto the truck and only then sets
 * truck_ and connected; FixedUpdate reads those two to choose between the truck's brake and the
 * parking brake. Disconnect pins the same joint to the world instead of removing it, so a later
 * Connect reuses it.
 */
#include "platform/vehicle/trailer_controller.h"

#include <cassert>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace fw::platform {

VehicleController* TrailerController::truck() const {
    return truck_.get();
}

void TrailerController::Bind(VehicleController* truck) {
    truck_ = truck;
    // A coupled trailer handed to another truck (the old one replaced) hooks onto it where it is.
    if (!truck || !connected) return;
    auto* joint = gameObject().GetComponent<ConfigurableJoint>();
    // A joint already on this truck's body is left as it is.
    if (joint && truck->rigidbody() && joint->connectedBody() != truck->rigidbody())
        AttachJoint(*joint, *truck);
}

bool TrailerController::AttachJoint(ConfigurableJoint& joint, VehicleController& truck) {
    Transform* fifthWheel = truck.transform().Find("Static/ConnectPoint");
    if (!fifthWheel || !truck.rigidbody()) return false;
    // Straight ahead is the rest pose: the truck takes the trailer's heading while connecting.
    const Quat keep = truck.transform().rotation();
    // Turned only while the joint is hooked up; the real heading is put back below, before
    // returning.
    truck.transform().SetRotation(transform().rotation());
    joint.SetConnectedBody(truck.rigidbody());
    const Vec3 fifth = fifthWheel->localPosition();
    // Dropping x puts the anchor on the truck's centreline. The value is local to Static, so it
    // fits only while Static shares the body's frame.
    joint.SetConnectedAnchor({0, fifth.y, fifth.z});
    truck.transform().SetRotation(keep);
    return true;
}

void TrailerController::RemapReferences(const CloneMap& map) {
    truck_ = map.Remap(truck_);
}

void TrailerController::ConfigureKingpin(ConfigurableJoint& joint, float pitch, float yaw,
                                         float roll) {
    assert(std::isfinite(pitch) && std::isfinite(yaw) && std::isfinite(roll));
    joint.SetAxis({1, 0, 0});
    joint.SetSecondaryAxis({0, 1, 0});
    joint.SetLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    joint.SetAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
    // The main axis is x, so the X limits bound pitch, Y yaw and Z roll; abs keeps lower below
    // upper for either sign of pitch.
    joint.SetAngularXLimits(-std::abs(pitch), std::abs(pitch));
    joint.SetAngularYLimit(yaw);
    joint.SetAngularZLimit(roll);
    // Zero drives leave no spring pulling the trailer straight; it swings freely between the
    // limits.
    joint.SetAngularXDrive({0, 0, 0});
    joint.SetAngularYZDrive({0, 0, 0});
    joint.SetEnableCollision(false);
}

bool TrailerController::Connect(VehicleController& truck) {
    assert(&truck.gameObject() != &gameObject() && "a trailer couples to another object's truck");
    Rigidbody* own = gameObject().GetComponent<Rigidbody>();
    Rigidbody* truckBody = truck.rigidbody();
    Transform* fifthWheel = truck.transform().Find("Static/ConnectPoint");
    Transform* kingpin = transform().Find("Static/ConnectPoint");
    // Checked before anything is changed, so a failed call leaves truck, trailer and joint as they
    // were.
    if (!own || !truckBody || !fifthWheel || !kingpin) {
        LogError("trailer '{}' cannot couple to '{}': {} missing", gameObject().Path(),
                 truck.gameObject().Path(),
                 !own          ? "its Rigidbody"
                 : !truckBody  ? "the truck's Rigidbody"
                 : !fifthWheel ? "the truck's Static/ConnectPoint"
                               : "its Static/ConnectPoint");
        return false;
    }
    ConfigurableJoint* joint = gameObject().GetComponent<ConfigurableJoint>();
    // An existing joint keeps its own limits; only a new one gets the defaults.
    if (!joint) {
        joint = &gameObject().AddComponent<ConfigurableJoint>();
        ConfigureKingpin(*joint);
    }
    joint->SetAnchor(kingpin->localPosition());
    AttachJoint(*joint, truck);

    const Vec3 p = fifthWheel->position();
    const Vec3 l = kingpin->localPosition();
    // The half turn makes +z point out of the trailer's back. With yaw 0 and a kingpin at (0, -1,
    // 5), the origin goes to p + (0, 1, -5), which puts the kingpin exactly on p.
    const Quat r = Euler(0, transform().eulerAngles().y - 180.f, 0);
    transform().SetPosition(p + r * Vec3(0, std::abs(l.y), l.z));
    // Released to physics only once it stands in place.
    own->SetKinematic(false);
    truck_ = &truck;
    connected = true;
    return true;
}

void TrailerController::Disconnect() {
    // The joint holds the kingpin where it is, like the landing legs would.
    if (auto* joint = gameObject().GetComponent<ConfigurableJoint>()) {
        // Read while the truck is still attached; with no connected body, the anchor is a world
        // point.
        const Vec3 at = joint->WorldAnchor();
        joint->SetConnectedBody(nullptr);
        joint->SetConnectedAnchor(at);
    }
    connected = false;
}

void TrailerController::FixedUpdate() {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb) return;
    const VehicleController* t = truck_.get();
    // A coupled trailer brakes fully while its truck cannot be controlled. If the truck is gone,
    // the parking brake applies even though connected is still true.
    const float brake =
        connected && t ? (t->canControl ? t->serviceBrake() : 1.f) : Clamp01(parkingBrake);
    std::vector<WheelCollider*> wheels;
    for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>(true)) {
        Rigidbody* above = nullptr;
        // Finds the nearest Rigidbody, starting at the wheel itself, so wheels of another body
        // nested below are left out.
        for (const Transform* p = &w->transform(); p && !above; p = p->parent())
            above = p->gameObject().GetComponent<Rigidbody>();
        if (above == rb) wheels.push_back(w);
    }
    if (wheels.empty()) return;
    const float n = static_cast<float>(wheels.size());
    for (WheelCollider* w : wheels) {
        w->motorTorque = 0;
        w->steerAngle = 0;
        // Braking force is shared evenly, then times radius gives torque: 8000 kg at 5 m/s² over 4
        // wheels of 0.5 m is 5000 each at full brake.
        w->brakeTorque = brake * brakeDeceleration * rb->mass() / n * w->radius;
    }
}

}  // namespace fw::platform
