/*
 * Gives plain scene objects the physics a test drive needs, working on roots the caller has
 * already built. The truck and trailer helpers look up the chassis body below the root and
 * dereference it unchecked, so that child must exist before they run; the trailer needs its
 * connect point as well. Volumes are trigger boxes, while the ground and the two chassis boxes
 * stay solid.
 */
#include "scene/main_scene_physics.h"

#include "catalogue/scene_paths.h"
#include "jobs/load_map.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace fw::test {

using namespace platform;

void InstallFixturePhysics(Engine& engine) {
    InstallPhysics(engine);
}

void AddTruckPhysics(GameObject& root) {
    World& w = root.world();
    root.AddComponent<Rigidbody>().SetMass(7800);
    // The body's collider counts as the truck for the map and city volumes.
    GameObject& body = root.transform().Find(paths::kChassisBody)->gameObject();
    body.AddComponent<BoxCollider>().SetSize({2.5f, 1.2f, 6.8f});
    body.SetTag("Player");
    GameObject& traffic = w.Create("PlayerTraffic", &root.transform());
    traffic.transform().SetLocalPosition({0, 1, 0});
    traffic.SetTag("PlayerTraffic");
    auto& box = traffic.AddComponent<BoxCollider>();
    box.SetSize({2.6f, 2, 7});
    box.SetTrigger(true);
    auto& vc = root.AddComponent<VehicleController>();
    vc.engineRunning = false;
    vc.fuelInput = 0;
    // Two axles by two sides make four wheels. The sign of z picks the last three flags: at 2.2
    // they are true, false, false, and at -1.6 they are false, true, true.
    for (float z : {2.2f, -1.6f})
        for (float x : {-1.0f, 1.0f})
            vc.AddWheel(z > 0 ? "Front" : "Rear", {x, 0.52f, z}, 0.52f, z > 0, z < 0, z < 0);
}

void AddTrailerPhysics(GameObject& root) {
    World& w = root.world();
    root.AddComponent<Rigidbody>().SetMass(12000);
    root.transform()
        .Find(paths::kChassisBody)
        ->gameObject()
        .AddComponent<BoxCollider>()
        .SetSize({2.5f, 2.6f, 13.6f});
    auto& joint = root.AddComponent<ConfigurableJoint>();
    TrailerController::ConfigureKingpin(joint);
    // The local position is relative to the point's own parent, so it fits as an anchor as long as
    // nothing between the point and the root is moved, turned or scaled.
    joint.SetAnchor(root.transform().Find(paths::kConnectPoint)->localPosition());
    GameObject& holder = w.Create("Wheel Colliders", &root.transform());
    for (float z : {-4.0f, -5.3f})
        for (float x : {-1.0f, 1.0f}) {
            GameObject& wheel = w.Create("Wheel", &holder.transform());
            wheel.transform().SetLocalPosition({x, -0.7f, z});
            wheel.AddComponent<WheelCollider>().radius = 0.5f;
        }
    root.AddComponent<TrailerController>().minCameraDistance = 20;
}

void AddGround(World& world) {
    GameObject& ground = world.Create("Ground");
    ground.SetLayer(layer::Road);
    // The box is centred on its object: at y = -1 with a height of 2, the top lies at -1 + 2 / 2 =
    // 0.
    ground.transform().SetPosition({0, -1, 0});
    ground.AddComponent<BoxCollider>().SetSize({4000, 2, 4000});
}

void AddLoadingVolume(GameObject& object, Vec3 size) {
    AddVolume(object, size);
    object.AddComponent<LoadMap>();
}

void AddVolume(GameObject& object, Vec3 size) {
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
}

}  // namespace fw::test
