/*
 * Builds a semi-trailer under a given root: a kinematic body with its kingpin joint and
 * controller, then the solid shape, the visible parts, the coupling point and the wheels.
 * Positions are in the root's space, whose origin lies kTrailerOriginHeight above the road. Each
 * wheel is a pair of objects, a model and a collider, tied together by the collider's model
 * pointer.
 */
#include <algorithm>
#include <string>

#include "content/templates/template_builders.h"
#include "content/templates/vehicle_models.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace fw::templates {

namespace {

namespace fp = platform;
using fp::Vec3;

// The road's height seen from the root, hence negative; adding it turns a height above the road
// into a local y.
constexpr float kRoad = -kTrailerOriginHeight;
constexpr float kTravel = 0.25f;
constexpr float kSpring = 500000.f;
constexpr float kWidth = 2.55f;
// Loaded: the weight sits low over the middle of the bed.
const Vec3 kCentreOfMass{0, 0.5f, -0.3f};

GameObject& Child(GameObject& parent, std::string name, const Vec3& position = Vec3(0)) {
    GameObject& o = parent.world().Create(std::move(name), &parent.transform());
    o.transform().SetLocalPosition(position);
    return o;
}

void AddBox(GameObject& o, const Vec3& centre, const Vec3& size) {
    auto& box = o.AddComponent<fp::BoxCollider>();
    box.SetCenter(centre);
    box.SetSize(size);
}

}  // namespace

void BuildTrailer(GameObject& root, const TrailerType& t) {
    const int vehicleLayer = fp::VehicleSettings::Get().vehicleLayer;
    root.SetTag("Trailer");
    root.SetLayer(vehicleLayer);
    auto& body = root.AddComponent<fp::Rigidbody>();
    body.SetMass(t.massKg);
    body.SetCenterOfMass(kCentreOfMass);
    // Parked until a truck couples it (coupling makes it dynamic).
    body.SetKinematic(true);

    const Vec3 kingpin(0, 0, kKingpinZ);
    auto& joint = root.AddComponent<fp::ConfigurableJoint>();
    fp::TrailerController::ConfigureKingpin(joint);
    joint.SetAnchor(kingpin);
    auto& controller = root.AddComponent<fp::TrailerController>();
    controller.minCameraDistance = t.minCameraDistance;

    // The solid shape sits directly under the root, its object on the road under the middle of
    // the body: the parking spot measures the trailer by that object's place and heading.
    GameObject& shape = Child(root, "Collider", {0, kRoad, 0});
    const float half = kTrailerLength * 0.5f;
    const float r = TrailerWheelRadius(t);
    if (t.body == TrailerBody::LowLoader || t.body == TrailerBody::HeavyLoad) {
        // Low bodies need two boxes that meet at neck, 2.4 behind the kingpin: a thin one from
        // there to the front end, and the load from the rear end up to it. The deck clears the
        // wheel tops by 0.06, so a radius of 0.5 puts it 1.06 above the road.
        const float deck = kRoad + 2 * r + 0.06f, neck = kKingpinZ - 2.4f;
        AddBox(shape, {0, -kRoad + 0.15f, (neck + half) * 0.5f}, {kWidth, 0.4f, half - neck});
        AddBox(shape, {0, deck - kRoad + t.height * 0.5f, (neck - half) * 0.5f},
               {kWidth, t.height, half + neck});
    } else {
        // The shape object sits at road level, so -kRoad lifts the box back to the root's origin;
        // a height of 2.7 spans 0 to 2.8 there.
        AddBox(shape, {0, -kRoad + t.height * 0.5f + 0.05f, 0},
               {kWidth, t.height + 0.1f, kTrailerLength});
    }

    GameObject& chassis = Child(root, "Chassis");
    models::TrailerBody(Child(chassis, "Body"), t);
    models::Shadow(Child(chassis, "Shadow", {0, kRoad + 0.03f, 0}),
                   {kWidth + 0.4f, kTrailerLength + 0.6f});
    models::TrailerLights(Child(chassis, "Lights"), t);

    // The kingpin, and the collider the truck's fifth wheel meets while coupling is offered.
    GameObject& coupling = Child(root, "Static");
    Child(coupling, "ConnectPoint", kingpin);
    // The truck's sphere has the same 0.5 radius, so the two touch once their centres are within 1
    // m.
    auto& reach = Child(coupling, "ConnectCollider", kingpin).AddComponent<fp::SphereCollider>();
    reach.SetRadius(0.5f);
    reach.SetTrigger(true);

    GameObject& models = Child(root, "Wheel Models");
    GameObject& wheels = Child(root, "Wheel Colliders");
    const std::array<float, 4> axles = TrailerAxleZ(t);
    // Lever rule about the kingpin, with axles[1] standing for the whole axle group. If the centre
    // of mass were 5 m behind the kingpin and that axle 8 m, the axles would carry 0.625 of the
    // weight.
    const float share =
        std::clamp((kKingpinZ - kCentreOfMass.z) / (kKingpinZ - axles[1]), 0.f, 1.f);
    const float load = share * t.massKg * 9.81f / static_cast<float>(2 * t.axles);
    // An unloaded wheel hangs kTravel below its mount and the load pushes it back up by load /
    // kSpring. At 25000 N that is 0.05, so the mount goes 0.2 above the wheel centre, which then
    // rests one radius above the road. t.axles must be 1 to 4.
    const float mountY = kRoad + r + kTravel - load / kSpring;
    for (int i = 0; i < t.axles; ++i)
        for (bool left : {true, false}) {
            const std::string name(TrailerWheelName(t, i, left));
            const float x = left ? -0.95f : 0.95f, z = axles[static_cast<std::size_t>(i)];
            GameObject& model = Child(models, name, {x, kRoad + r, z});
            models::TrailerWheel(model, t);
            auto& w = Child(wheels, name, {x, mountY, z}).AddComponent<fp::WheelCollider>();
            w.radius = r;
            w.suspensionDistance = kTravel;
            w.spring = kSpring;
            w.damper = 45000;
            w.model = &model;
        }
    root.SetLayerRecursively(vehicleLayer);
}

}  // namespace fw::templates
