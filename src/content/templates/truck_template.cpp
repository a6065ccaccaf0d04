#include <algorithm>
#include <string>

#include "catalogue/sounds.h"
#include "content/game_sounds.h"
#include "content/templates/template_builders.h"
#include "content/templates/vehicle_models.h"
#include "jobs/connect_collider.h"
#include "platform/audio/audio.h"
#include "platform/core/layers.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace fw::templates {

namespace {

namespace fp = platform;
using fp::Vec3;

// The sprung cab: a light body of its own on soft drives (the outside view's; the cabin view
// stiffens them). Its centre of mass is its pivot, so it rocks with the chassis, never on its own.
constexpr float kCabMass = 60.f;
constexpr float kCabPitchLimit = 3.f, kCabYawLimit = 1.f, kCabRollLimit = 3.f;
const fp::JointDrive kCabRollYawDrive{400, 100};
const fp::JointDrive kCabPitchDrive{120, 20};

// Suspension: travel below the mounts, springs per axle (the rear ones carry the trailer).
constexpr float kTravel = 0.3f;
constexpr float kFrontSpring = 400000.f, kRearSpring = 600000.f;
// Centre of mass, low and between the axles: a tractor carries most of its own weight in front.
const Vec3 kCentreOfMass{0, 1.0f, 0.5f};

GameObject& Child(GameObject& parent, std::string name, const Vec3& position = Vec3(0),
                  const fp::Quat& rotation = fp::kIdentity) {
    GameObject& o = parent.world().Create(std::move(name), &parent.transform());
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(rotation);
    return o;
}

fp::BoxCollider& Box(GameObject& o, const Vec3& centre, const Vec3& size, bool trigger = false) {
    auto& box = o.AddComponent<fp::BoxCollider>();
    box.SetCenter(centre);
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

// The static load on one wheel of an axle at `z`, with the centre of mass at kCentreOfMass.
float WheelLoad(float mass, float z, float otherZ) {
    const float share = (kCentreOfMass.z - otherZ) / (z - otherZ);
    return std::clamp(share, 0.f, 1.f) * mass * 9.81f * 0.5f;
}

void AddSound(GameObject& parent, const char* name, std::string_view clip, float volume,
              float nearby) {
    GameObject& o = Child(parent, name);
    auto& source = o.AddComponent<fp::AudioSource>();
    source.SetClip(fp::Resources::LoadAsset<fp::AudioClip>(clip));
    bool loops = false;
    for (const SoundInfo& s : kSounds) loops = loops || (s.path == clip && s.loops);
    source.SetLoop(loops);
    source.SetVolume(volume);
    source.SetSpatialBlend(1);
    source.minDistance = nearby;
    source.maxDistance = 300;
    source.playOnAwake = false;
}

void AddWheels(GameObject& root, fp::VehicleController& vc, const TruckType& t) {
    GameObject& models = Child(root, "Wheel Models");
    struct Axle {
        float z;
        const char* left;
        const char* right;
        bool front, driven;
    };
    std::vector<Axle> axles{{kFrontAxleZ, "FL", "FR", true, false},
                            {kDriveAxleZ, "RL", "RR", false, true}};
    if (t.axles > 2) axles.push_back({kTagAxleZ, "RL2", "RR2", false, false});
    const float mass = t.massKg;
    const float rearZ = t.axles > 2 ? (kDriveAxleZ + kTagAxleZ) * 0.5f : kDriveAxleZ;
    for (const Axle& a : axles) {
        const float spring = a.front ? kFrontSpring : kRearSpring;
        const float load =
            a.front ? WheelLoad(mass, kFrontAxleZ, rearZ)
                    : WheelLoad(mass, rearZ, kFrontAxleZ) / static_cast<float>(t.axles - 1);
        // Mounted so that the wheel centre rests one radius above the road.
        const float mountY = kTruckWheelRadius + kTravel - load / spring;
        const float x = a.front ? 1.02f : 0.95f;
        for (float side : {-1.f, 1.f}) {
            const char* name = side < 0 ? a.left : a.right;
            GameObject& model = Child(models, name, {side * x, kTruckWheelRadius, a.z});
            models::TruckWheel(model, t, a.front);
            fp::WheelCollider& w = vc.AddWheel(name, {side * x, mountY, a.z}, kTruckWheelRadius,
                                               a.front, a.driven, !a.front);
            w.suspensionDistance = kTravel;
            w.spring = spring;
            w.damper = a.front ? 40000.f : 50000.f;
            w.model = &model;
        }
    }
}

void TuneDriving(fp::VehicleController& vc, const TruckType& t) {
    // A parked truck: the player starts the engine.
    vc.engineRunning = false;
    vc.fuelInput = 0;
    // The stock curve is a 500 hp diesel's; a stronger engine pulls harder at every speed.
    const float k = t.horsePower / 500.f;
    for (fp::Vec2& p : vc.torqueCurve.points) p.y *= k;
    vc.maxSpeed = t.maxSpeedKmh;
    vc.finalDrive = t.maxSpeedKmh > 104 ? 2.5f : 2.64f;
    vc.engineBrakeTorque = 300.f + 0.2f * t.horsePower;
}

}  // namespace

void BuildTruck(GameObject& root, const TruckType& t) {
    RegisterGameSounds();
    const int vehicleLayer = fp::VehicleSettings::Get().vehicleLayer;
    root.SetLayer(vehicleLayer);
    auto& body = root.AddComponent<fp::Rigidbody>();
    body.SetMass(t.massKg);

    // The body colliders hang under objects tagged "Player" and carry the tag themselves: that is
    // what the world's volumes know the truck by. The chassis box stays below the trailer's floor,
    // so the truck can back under a trailer; the cab has a box of its own outside "Chassis" (model
    // copies of "Chassis" keep no collider once they drop the body's).
    GameObject& chassis = Child(root, "Chassis");
    chassis.SetTag("Player");
    const float rear = RearEndZ(t), front = 3.62f;
    GameObject& bodyPart = Child(chassis, "Body");
    bodyPart.SetTag("Player");
    models::TruckBody(bodyPart, t);
    Box(bodyPart, {0, 0.75f, (front + rear) * 0.5f}, {t.cabWidth, 0.6f, front - rear});
    GameObject& colliders = Child(root, "Colliders");
    colliders.SetTag("Player");
    GameObject& cabBox = Child(colliders, "Cab");
    cabBox.SetTag("Player");
    const float cabBack = kCabFront - t.cabLength;
    Box(cabBox, {0, (1.05f + t.roofHeight) * 0.5f, (kCabFront + cabBack) * 0.5f},
        {t.cabWidth, t.roofHeight - 1.05f, t.cabLength + 0.07f});

    const fp::Quat cabRest = fp::Euler(t.cabPitch, 0, 0);
    const fp::Quat upright = glm::inverse(cabRest);
    GameObject& head = Child(chassis, "Head", kCabRestPosition, cabRest);
    models::Cab(head, t);
    head.AddComponent<fp::Rigidbody>().SetMass(kCabMass);
    auto& joint = head.AddComponent<fp::ConfigurableJoint>();
    joint.SetAxis({1, 0, 0});
    joint.SetSecondaryAxis(upright * Vec3(0, 1, 0));
    joint.SetLinearMotion(fp::JointMotion::Locked, fp::JointMotion::Locked,
                          fp::JointMotion::Locked);
    joint.SetAngularMotion(fp::JointMotion::Limited, fp::JointMotion::Limited,
                           fp::JointMotion::Limited);
    joint.SetAngularXLimits(-kCabPitchLimit, kCabPitchLimit);
    joint.SetAngularYLimit(kCabYawLimit);
    joint.SetAngularZLimit(kCabRollLimit);
    joint.SetAngularXDrive(kCabPitchDrive);
    joint.SetAngularYZDrive(kCabRollYawDrive);
    joint.SetAnchor({0, 0, 0});
    joint.SetConnectedBody(&body);
    joint.SetConnectedAnchor(kCabRestPosition);

    GameObject& interior = Child(head, "Interior", Vec3(0), upright);
    models::Interior(interior, t);
    GameObject& cabSlots = Child(head, "Upgrade", Vec3(0), upright);
    Child(cabSlots, "Top", kTopSlot);
    GameObject& slots = Child(chassis, "Upgrade");
    Child(slots, "Middle", kMiddleSlot);
    Child(slots, "Bottom", kBottomSlot);
    models::TruckLights(Child(chassis, "Lights"), t);
    models::Shadow(Child(chassis, "Shadow", {0, 0.03f, (front + rear) * 0.5f}),
                   {t.cabWidth + 0.4f, front - rear + 0.6f});

    auto& vc = root.AddComponent<fp::VehicleController>();
    TuneDriving(vc, t);
    AddWheels(root, vc, t);

    // The fifth wheel; its trigger meets the trailer's "ConnectCollider" while coupling is offered.
    GameObject& coupling = Child(root, "Static");
    GameObject& fifth = Child(coupling, "ConnectPoint", {0, kFifthWheelHeight, FifthWheelZ(t)});
    auto& reach = fifth.AddComponent<fp::SphereCollider>();
    reach.SetRadius(0.5f);
    reach.SetTrigger(true);
    fifth.AddComponent<ConnectCollider>();

    GameObject& sounds = Child(root, "Sounds");
    AddSound(sounds, "AirBrake", sounds::kAirBrake, 0.9f, 20);
    AddSound(sounds, "BrakeOff", sounds::kBrakeOff, 0.9f, 20);
    AddSound(sounds, "Retarder", sounds::kRetarder, 0.5f, 20);
    AddSound(sounds, "Horn", sounds::kHorn, 1, 30);
    AddSound(sounds, "Stick", sounds::kStick, 1, 20);
    AddSound(sounds, "Reverse", sounds::kReverse, 0.8f, 20);
    AddSound(sounds, "Blinker", sounds::kBlinker, 0.8f, 20);
    // The reversing beeper is shown with reverse gear and hidden with drive.
    sounds.transform().Find("Reverse")->gameObject().SetActive(false);
    GameObject& engine = Child(root, "All Audio Sources");
    AddSound(engine, "Engine", sounds::kEngine, 1, 25);
    AddSound(engine, "EngineLoad", sounds::kEngineLoad, 0, 25);
    AddSound(engine, "EngineStart", sounds::kEngineStart, 1, 25);
    Child(root, "All Contact Particles");

    // The driver's eye, on the left, looking a little down over the dials.
    GameObject& eyes = Child(root, "CameraPos");
    Child(eyes, "1", {-0.55f, 2.55f, 2.45f}, fp::Euler(8, 0, 0));
    Child(root, "COM", kCentreOfMass);

    // What traffic keeps its distance from and the job stations see: the whole truck.
    GameObject& traffic = Child(root, "PlayerTraffic");
    traffic.SetTag("PlayerTraffic");
    Box(traffic, {0, (0.3f + t.roofHeight) * 0.5f, (front + 0.1f + rear) * 0.5f},
        {t.cabWidth + 0.1f, t.roofHeight - 0.3f, front + 0.1f - rear}, true);

    root.SetLayerRecursively(vehicleLayer);
    // The cabin camera leaves the vehicle layer out; the inside must stay visible to it.
    interior.SetLayerRecursively(fp::layer::Default);
    interior.SetActive(false);
}

}  // namespace fw::templates
