/*
 * Moves the player's truck to an object's place and heading in one step, along with a trailer that
 * is coupled at the time. WarpTo finds the target by path and the truck's Init through the main
 * camera, then hands both to Warp. Warp works out the whole pose first, reads the trailer's pose
 * relative to the truck, and only then moves and stops the vehicles. Failures come back as text,
 * and an empty string means success.
 */
#include "scene/truck_warp.h"

#include <fmt/format.h>

#include "catalogue/scene_paths.h"
#include "platform/base/math.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scene/init.h"

namespace fw {
namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

constexpr const char* kCouplingPoint = "ConnectCollider";
// The ground is looked for from this far above the target down to as far below it.
constexpr float kGroundSearch = 30;
// The truck's origin is at its wheels' contact: it stands this little above the ground.
constexpr float kStandClear = 0.05f;

// Casts a ray 60 units long, from 30 above the point to 30 below it. Without a physics system or a
// hit, the point's own height is the answer.
float GroundBelow(const Vec3& at) {
    platform::PhysicsSystem* physics = platform::Physics();
    if (!physics) return at.y;
    // Brings physics up to date with transforms moved earlier in the frame, so the ray meets the
    // scene as it now stands.
    physics->SyncTransforms();
    // Leaves out the vehicle layer, otherwise the ray could land on a truck or trailer at the
    // target instead of the ground.
    const std::uint32_t notVehicles =
        platform::kAllLayers & ~(1u << platform::VehicleSettings::Get().vehicleLayer);
    platform::RaycastHit hit;
    if (physics->Raycast(at + Vec3(0, kGroundSearch, 0), Vec3(0, -1, 0), 2 * kGroundSearch, hit,
                         notVehicles))
        return hit.point.y;
    return at.y;
}

void Settle(GameObject& vehicle) {
    for (platform::Rigidbody* body : vehicle.GetComponentsInChildren<platform::Rigidbody>(true)) {
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
    }
}

}  // namespace

std::string TruckWarp::Warp(Init& init, const GameObject& target) {
    GameObject* truck = init.truck();
    if (!truck) return "there is no truck to warp";
    // Only the turn about the vertical axis is taken, so a tilted target still gives a level
    // truck.
    const Quat heading = platform::Euler(0, target.transform().eulerAngles().y, 0);
    Vec3 at = target.transform().position();
    if (target.name() == kCouplingPoint) {
        // The truck's fifth wheel goes under the kingpin.
        if (GameObject* fifth = platform::Child(truck, paths::kConnectPoint)) {
            // With heading 0 and the fifth wheel at local z -2, the truck's origin goes 2 ahead of
            // the coupling point, which puts the fifth wheel on it. Height is dropped because the
            // ground decides it.
            Vec3 offset = fifth->transform().localPosition();
            offset.y = 0;
            at -= heading * offset;
        }
    }
    // Comes after the fifth-wheel shift, because the ground under the shifted origin may be at
    // another height.
    at.y = GroundBelow(at) + kStandClear;

    GameObject* trailer = init.trailerTransform();
    auto* hitch = trailer ? trailer->GetComponent<platform::TrailerController>() : nullptr;
    // The coupling and the trailer's relative pose must be read before the truck moves; afterwards
    // the offset would span the whole warp.
    const bool carried = hitch && hitch->connected;
    // The trailer keeps its place relative to the truck, so the coupling holds.
    const Vec3 trailerOffset =
        carried ? glm::inverse(truck->transform().rotation()) *
                      (trailer->transform().position() - truck->transform().position())
                : Vec3(0);
    const Quat trailerTurn =
        carried ? glm::inverse(truck->transform().rotation()) * trailer->transform().rotation()
                : platform::kIdentity;

    truck->transform().SetPositionAndRotation(at, heading);
    Settle(*truck);
    if (carried) {
        trailer->transform().SetPositionAndRotation(at + heading * trailerOffset,
                                                    heading * trailerTurn);
        Settle(*trailer);
    }
    if (platform::PhysicsSystem* physics = platform::Physics()) physics->SyncTransforms();
    return {};
}

std::string TruckWarp::WarpTo(const std::string& path) {
    GameObject* target = platform::Find(path);
    if (!target) return fmt::format("no object \"{}\" to warp to", path);
    GameObject* camera = platform::FindWithTag("MainCamera");
    Init* init = camera ? camera->GetComponent<Init>() : nullptr;
    if (!init) return "warp: the scene has no driving truck";
    return Warp(*init, *target);
}

}  // namespace fw
