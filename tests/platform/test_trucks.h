#pragma once
// A tractor unit and a loaded semi-trailer built in code the way the truck templates are, a flat
// test ground, and the handling runs the vehicle tests check and the handling benchmark prints.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/mathf.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace fw::platform::test {

inline constexpr float kStep = 1.f / 60;

struct Rig {
    VehicleController* truck = nullptr;
    Rigidbody* truckBody = nullptr;
    TrailerController* trailer = nullptr;
    Rigidbody* trailerBody = nullptr;
    ConfigurableJoint* kingpin = nullptr;
};

/// A flat static floor, top at y = 0.
inline GameObject& MakeGround(World& world, float size = 4000.f) {
    GameObject& g = world.Create("Ground");
    g.SetLayer(layer::Road);
    g.transform().SetPosition({0, -1, 0});
    g.AddComponent<BoxCollider>().SetSize({size, 2, size});
    return g;
}

inline GameObject& MakeBox(World& world, const std::string& name, const Vec3& at, const Vec3& size,
                           float mass, Transform* parent = nullptr) {
    GameObject& o = world.Create(name, parent);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().SetSize(size);
    if (mass > 0) o.AddComponent<Rigidbody>().SetMass(mass);
    return o;
}

/// A 6x4 tractor: 7.8 t, front axle steered, both rear axles driven, a sprung cab on a joint, the
/// fifth wheel "Static/ConnectPoint" 1.2 m above the road ahead of the drive axles.
inline VehicleController& MakeTruck(World& world, const Vec3& at = {0, 1.05f, 0}, float yaw = 0) {
    GameObject& root = world.Create("Truck");
    root.SetLayer(VehicleSettings::Get().vehicleLayer);
    root.transform().SetPositionAndRotation(at, Euler(0, yaw, 0));
    auto& rb = root.AddComponent<Rigidbody>();
    rb.SetMass(7800);
    GameObject& chassis = world.Create("Chassis", &root.transform());
    // The cab's box and a low frame under the fifth wheel, clear of a trailer's floor.
    GameObject& body = world.Create("Body", &chassis.transform());
    body.SetLayer(root.layer());
    body.transform().SetLocalPosition({0, 1.1f, 2.1f});
    body.AddComponent<BoxCollider>().SetSize({2.5f, 2.6f, 2.4f});
    GameObject& frame = world.Create("Frame", &chassis.transform());
    frame.SetLayer(root.layer());
    frame.transform().SetLocalPosition({0, 0, -0.6f});
    frame.AddComponent<BoxCollider>().SetSize({1.0f, 0.3f, 6.8f});
    GameObject& com = world.Create("COM", &root.transform());
    com.transform().SetLocalPosition({0, 0.1f, -0.6f});
    GameObject& stat = world.Create("Static", &root.transform());
    GameObject& fifth = world.Create("ConnectPoint", &stat.transform());
    fifth.transform().SetLocalPosition({0, 0.15f, -1.75f});

    auto& vc = root.AddComponent<VehicleController>();
    const float r = 0.52f;
    const struct {
        const char* name;
        Vec3 at;
        bool steered, driven;
    } wheels[] = {
        {"WheelFL", {-1.0f, -0.2f, 2.2f}, true, false},
        {"WheelFR", {1.0f, -0.2f, 2.2f}, true, false},
        {"WheelRL1", {-1.0f, -0.2f, -1.5f}, false, true},
        {"WheelRR1", {1.0f, -0.2f, -1.5f}, false, true},
        {"WheelRL2", {-1.0f, -0.2f, -2.85f}, false, true},
        {"WheelRR2", {1.0f, -0.2f, -2.85f}, false, true},
    };
    for (const auto& w : wheels) vc.AddWheel(w.name, w.at, r, w.steered, w.driven, !w.steered);

    // The cab rocks on its own light body about its centre; its drives are the game's
    // outside-view values, which must outweigh the cab's weight times the anchor's depth below it.
    GameObject& head = world.Create("Head", &chassis.transform());
    head.transform().SetLocalPosition({0, 1.6f, 1.7f});
    head.AddComponent<Rigidbody>().SetMass(60);
    auto& cab = head.AddComponent<ConfigurableJoint>();
    cab.SetAnchor({0, 0, 0});
    cab.SetConnectedBody(&rb);
    cab.SetConnectedAnchor({0, 1.6f, 1.7f});
    cab.SetAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
    cab.SetAngularXLimits(-4, 4);
    cab.SetAngularYLimit(1);
    cab.SetAngularZLimit(4);
    cab.SetAngularYZDrive({400, 100});
    cab.SetAngularXDrive({120, 20});
    return vc;
}

/// A loaded 13.6 m semi-trailer, 12 t, three axles grouped behind the middle, kingpin joint.
inline TrailerController& MakeTrailer(World& world, const Vec3& at = {0, 1.5f, -9}, float yaw = 0) {
    GameObject& root = world.Create("Trailer");
    root.SetTag("Trailer");
    root.SetLayer(VehicleSettings::Get().vehicleLayer);
    root.transform().SetPositionAndRotation(at, Euler(0, yaw, 0));
    root.AddComponent<Rigidbody>().SetMass(12000);
    GameObject& chassis = world.Create("Chassis", &root.transform());
    GameObject& body = world.Create("Body", &chassis.transform());
    body.SetLayer(root.layer());
    body.transform().SetLocalPosition({0, 1.25f, 0});
    body.AddComponent<BoxCollider>().SetSize({2.5f, 2.5f, 13.6f});
    GameObject& stat = world.Create("Static", &root.transform());
    GameObject& kingpin = world.Create("ConnectPoint", &stat.transform());
    kingpin.transform().SetLocalPosition({0, -0.3f, 5.7f});
    auto& joint = root.AddComponent<ConfigurableJoint>();
    TrailerController::ConfigureKingpin(joint);
    joint.SetAnchor(kingpin.transform().localPosition());
    GameObject& holder = world.Create("Wheel Colliders", &root.transform());
    int i = 0;
    for (float z : {-0.5f, -1.8f, -3.1f})
        for (float x : {-1.0f, 1.0f}) {
            GameObject& w = world.Create("Wheel" + std::to_string(i++), &holder.transform());
            w.SetLayer(root.layer());
            w.transform().SetLocalPosition({x, -0.75f, z});
            w.AddComponent<WheelCollider>().radius = 0.5f;
        }
    return root.AddComponent<TrailerController>();
}

/// Ground, truck and a coupled trailer on a fresh engine with physics, settled on their wheels.
inline Rig MakeRig(Engine& engine, bool withTrailer = true) {
    if (!Physics()) InstallPhysics(engine);
    World& world = engine.scene();
    MakeGround(world);
    Rig rig;
    rig.truck = &MakeTruck(world);
    rig.truckBody = rig.truck->rigidbody();
    if (withTrailer) {
        rig.trailer = &MakeTrailer(world);
        rig.trailer->Connect(*rig.truck);
        rig.trailerBody = rig.trailer->gameObject().GetComponent<Rigidbody>();
        rig.kingpin = rig.trailer->gameObject().GetComponent<ConfigurableJoint>();
    }
    for (int i = 0; i < 90; ++i) engine.Step(kStep);
    return rig;
}

inline float Yaw(const Transform& t) {
    const Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

/// Truck heading minus trailer heading, degrees in (-180, 180].
inline float HitchAngle(const Rig& rig) {
    float d = Yaw(rig.truck->transform()) - Yaw(rig.trailer->transform());
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return d;
}

inline float KingpinGap(const Rig& rig) {
    return rig.kingpin
               ? glm::length(rig.kingpin->WorldAnchor() - rig.kingpin->WorldConnectedAnchor())
               : 0.f;
}

inline float ForwardKmh(const Rig& rig) {
    return rig.truck->forwardSpeed() * 3.6f;
}

struct Handling {
    float zeroTo60 = -1;     ///< s
    float topSpeed = 0;      ///< km/h
    float brake60To0 = -1;   ///< m
    float laneDrift = 0;     ///< m sideways over 20 s hands off at top speed
    int laneSwings = 0;      ///< yaw-rate reversals after a steering pulse at top speed
    float bendOffset = 0;    ///< m the trailer's axles run inside the tractor's path, 50 m bend
    float bendGap = 0;       ///< m, widest kingpin gap in the bend
    float reverseKmh = 0;    ///< steady reversing speed
    float reverseHitch = 0;  ///< degrees, hitch angle after 15 m straight back
    bool reverseOk = false;
    int upshifts = 0;
    bool sawShifting = false;
};

/// Full throttle from rest: time to 60 km/h and the top speed reached (held for 5 s).
inline void RunAcceleration(Engine& engine, Rig& rig, Handling& h) {
    rig.truck->throttleInput = 1;
    int gear = rig.truck->currentGear();
    float best = 0, bestAt = 0;
    for (int i = 0; i < 150 * 60; ++i) {
        engine.Step(kStep);
        const float t = static_cast<float>(i + 1) * kStep;
        h.sawShifting = h.sawShifting || rig.truck->changingGear();
        if (rig.truck->currentGear() > gear) ++h.upshifts;
        gear = rig.truck->currentGear();
        const float kmh = ForwardKmh(rig);
        if (h.zeroTo60 < 0 && kmh >= 60) h.zeroTo60 = t;
        if (kmh > best + 0.05f) {
            best = kmh;
            bestAt = t;
        }
        if (t - bestAt > 8) break;
    }
    h.topSpeed = best;
}

/// From 60 km/h: full brake, distance to a stop.
inline void RunBraking(Engine& engine, Rig& rig, Handling& h) {
    rig.truck->throttleInput = 1;
    for (int i = 0; i < 60 * 60 && ForwardKmh(rig) < 60; ++i) engine.Step(kStep);
    rig.truck->throttleInput = 0;
    rig.truck->brakeInput = 1;
    const Vec3 from = rig.truck->transform().position();
    for (int i = 0; i < 30 * 60 && rig.truck->forwardSpeed() > 0.05f; ++i) engine.Step(kStep);
    h.brake60To0 = glm::length(rig.truck->transform().position() - from);
    rig.truck->brakeInput = 0;
}

/// At top speed: drift with the wheel let go, then the swings after a short steering pulse.
inline void RunLaneHold(Engine& engine, Rig& rig, Handling& h) {
    rig.truck->throttleInput = 1;
    for (int i = 0; i < 90 * 60 && ForwardKmh(rig) < rig.truck->maxSpeed - 2; ++i)
        engine.Step(kStep);
    const Vec3 start = rig.truck->transform().position();
    const Vec3 ahead = rig.truck->transform().forward();
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), ahead));
    for (int i = 0; i < 20 * 60; ++i) {
        engine.Step(kStep);
        h.laneDrift = std::max(h.laneDrift,
                               std::abs(glm::dot(rig.truck->transform().position() - start, side)));
    }
    rig.truck->steerInput = 0.4f;
    for (int i = 0; i < 30; ++i) engine.Step(kStep);
    rig.truck->steerInput = 0;
    float last = 0;
    for (int i = 0; i < 15 * 60; ++i) {
        engine.Step(kStep);
        const float rate = glm::degrees(rig.truckBody->angularVelocity().y);
        if (std::abs(rate) > 0.3f) {
            if (last != 0 && (rate > 0) != (last > 0)) ++h.laneSwings;
            last = rate;
        }
    }
    rig.truck->throttleInput = 0;
}

/// A right-hand bend of 50 m radius at 40 km/h, steered by pure pursuit on the drive axles.
inline void RunBend(Engine& engine, Rig& rig, Handling& h) {
    const float radius = 50.f;
    const Transform& t = rig.truck->transform();
    const Vec3 centre = t.position() + t.right() * radius;
    const float wheelbase = 4.375f, lookahead = 12.f;
    for (int i = 0; i < 60 * 60; ++i) {
        const float kmh = ForwardKmh(rig);
        rig.truck->throttleInput = Clamp01((40.f - kmh) * 0.2f);
        rig.truck->brakeInput = Clamp01((kmh - 43.f) * 0.2f);
        const Vec3 rear = t.TransformPoint({0, 0, -2.175f});
        const Vec3 fromCentre = rear - centre;
        const float angle = std::atan2(fromCentre.x, fromCentre.z) + lookahead / radius;
        const Vec3 target = centre + Vec3(std::sin(angle), 0, std::cos(angle)) * radius;
        const Vec3 local = glm::inverse(t.rotation()) * (target - rear);
        const float alpha = std::atan2(local.x, local.z);
        const float delta = glm::degrees(std::atan(2.f * wheelbase * std::sin(alpha) / lookahead));
        const float lock =
            std::max(rig.truck->highSpeedSteerAngle,
                     rig.truck->lowSpeedSteerAngle /
                         (1.f + std::pow(std::abs(kmh) / rig.truck->steerFadeSpeed, 2.f)));
        rig.truck->steerInput = Clamp(delta / lock, -1.f, 1.f);
        engine.Step(kStep);
        h.bendGap = std::max(h.bendGap, KingpinGap(rig));
        if (i > 30 * 60) {
            const Vec3 axles = rig.trailer->transform().TransformPoint({0, 0, -1.8f});
            h.bendOffset =
                std::max(h.bendOffset,
                         radius - glm::length(Vec3(axles.x - centre.x, 0, axles.z - centre.z)));
        }
    }
    rig.truck->throttleInput = 0;
    rig.truck->steerInput = 0;
}

/// Straight back from rest with the gear lever in reverse.
inline void RunReverse(Engine& engine, Rig& rig, Handling& h) {
    rig.truck->semiAutomaticGear = true;
    rig.truck->brakeInput = 1;
    for (int i = 0; i < 5 * 60 && rig.truck->speed() > 0.3f; ++i) engine.Step(kStep);
    rig.truck->brakeInput = 0;
    rig.truck->RestartGearChange(-1);
    for (int i = 0; i < 60; ++i) engine.Step(kStep);
    rig.truck->throttleInput = 0.5f;
    const Vec3 from = rig.truck->transform().position();
    float travelled = 0;
    for (int i = 0; i < 40 * 60 && travelled < 15.f; ++i) {
        engine.Step(kStep);
        travelled =
            -glm::dot(rig.truck->transform().position() - from, rig.truck->transform().forward());
        h.reverseKmh = std::max(h.reverseKmh, -ForwardKmh(rig));
    }
    h.reverseHitch = rig.trailer ? HitchAngle(rig) : 0.f;
    h.reverseOk =
        travelled >= 15.f && rig.truck->direction() == -1 && std::abs(h.reverseHitch) < 10.f;
    rig.truck->throttleInput = 0;
    rig.truck->brakeInput = 1;
    for (int i = 0; i < 3 * 60; ++i) engine.Step(kStep);
    rig.truck->brakeInput = 0;
}

}  // namespace fw::platform::test
