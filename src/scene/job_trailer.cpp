/*
 * Puts the trailer of the stored job into the scene. Spawn checks the job, copies the template and
 * hands the copy to Place, which either joins it to the truck or parks it at the start city,
 * depending on whether the profile says it is coupled. Any missing required part throws, and Spawn
 * then undoes the copy and the scene changes before passing the exception on. The order inside the
 * coupled branch matters, because the joint is connected while truck and trailer share a heading
 * and the trailer is moved to the fifth wheel afterwards.
 */
#include "scene/job_trailer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui_widgets.h"
#include "platform/vehicle/follow.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "vehicle/truck_damage.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw {

using platform::Child;
using platform::FindOptional;
using platform::FindOptionalComponent;
using platform::GameObject;
using platform::SetActive;
using platform::Vec3;

namespace {

// Radius of the sphere around the trailer's spawn point in which the truck counts as standing in
// the way.
constexpr float kSpawnClearance = 7;

// The single way out for a missing part or a bad job name. It does not return, so code after a
// call can rely on the condition it tested.
[[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why);
}

// The stored job names resources and scene objects: each must be one the game has.
void CheckJob(const std::string& trailer, const std::string& from, const std::string& to) {
    // The name is appended to "Trailer/" to form a resource path, so one containing a slash, such
    // as "a/b", would point into another folder and is refused before the lookup.
    if (trailer.empty() || platform::Contains(trailer, "/") ||
        !platform::Resources::HasTemplate("Trailer/" + trailer))
        Fail(fmt::format("no trailer \"{}\"", trailer));
    if (!Custom::CityFromName(from)) Fail(fmt::format("no start city \"{}\"", from));
    if (!Custom::CityFromName(to)) Fail(fmt::format("no destination \"{}\"", to));
}

// For parts that coupling cannot do without: the result is a reference, so callers need no null
// test, and the message names both the parent and the missing path.
GameObject& RequireChild(GameObject& parent, std::string_view path) {
    GameObject* o = Child(&parent, path);
    if (!o) Fail(fmt::format("\"{}\" has no \"{}\"", parent.name(), path));
    return *o;
}

}  // namespace

GameObject* JobTrailer::trailer() const {
    return trailer_.get();
}

// The job and the truck are checked before anything is copied, so a throw from those checks leaves
// the scene untouched. From the copy onwards, failures go through the catch block below.
void JobTrailer::Spawn(GameObject* truck, VehicleCameraController* vcc, bool rememberPosition) {
    const std::string name = Prefs::Job::Name();
    const std::string from = Prefs::Job::From();
    CheckJob(name, from, Prefs::Job::To());
    GameObject* tractor = truck;
    if (!tractor) Fail("there is no truck");

    GameObject* parent = FindOptional(paths::kTruck);
    GameObject& trailer = platform::Instantiate(*platform::Resources::Load("Trailer/" + name),
                                                parent ? &parent->transform() : nullptr);
    trailer.SetName(name);
    // Recorded before placing, so trailer() already answers during Place; the catch block has to
    // clear it again.
    trailer_ = &trailer;
    trailer.AddComponent<TruckDamage>().isTrailer = true;

    try {
        Place(trailer, *tractor, vcc, rememberPosition);
    } catch (...) {
        // Nothing of a trailer that could not be placed stays behind: no half-spawned trailer
        // in the scene, no arrow pointing at it, the truck's coupling parts as they were.
        platform::Destroy(&trailer);
        trailer_ = nullptr;
        // Place sets this flag before it looks for the joint and the connection points, so a
        // failure there would otherwise leave a destroyed trailer reported as coupled.
        coupled_ = false;
        SetActive(Child(tractor, paths::kStatic), true);
        SetActive(platform::Find(paths::kTruckArrow), false);
        throw;
    }
}

// Runs with the copy already in the scene. It may throw halfway, after it has changed the truck's
// parts or the flag, and relies on Spawn to put those back. The shader and the dashboard line are
// handled first because both branches need them.
void JobTrailer::Place(GameObject& trailer, GameObject& truck, VehicleCameraController* vcc,
                       bool rememberPosition) {
    GameObject* tractor = &truck;
    const std::string from = Prefs::Job::From();
    const std::string& name = trailer.name();
    SetShader(trailer);

    if (auto* line = FindOptionalComponent<platform::Text>(paths::kDashboardCurrentJob))
        line->text = "To: " + Prefs::Job::To() + ", " + TsTools::MoneyStr(Prefs::Job::Reward());

    auto* body = trailer.GetComponent<platform::Rigidbody>();
    if (!body) Fail(fmt::format("trailer \"{}\" has no body", name));

    if (Prefs::IsTrailerContacted()) {
        // Coupled, the static parts of both vehicles are hidden; the parked branch shows them
        // again.
        coupled_ = true;
        SetActive(Child(tractor, paths::kStatic), false);
        SetActive(Child(&trailer, paths::kStatic), false);

        const platform::Quat saved = Prefs::LastTrailerRotation();
        // An identity rotation counts as nothing saved. In that case, or when the caller does not
        // want the saved angle, the trailer lines up with the truck.
        trailer.transform().SetRotation(!platform::IsIdentity(saved) && rememberPosition
                                            ? saved
                                            : tractor->transform().rotation());

        auto* joint = trailer.GetComponent<platform::ConfigurableJoint>();
        auto* truckBody = tractor->GetComponent<platform::Rigidbody>();
        // Tested before the truck is turned, so a throw here cannot leave it with the trailer's
        // heading.
        if (!joint || !truckBody) Fail("the trailer's kingpin or the truck's body is missing");
        GameObject& fifthWheel = RequireChild(*tractor, paths::kConnectPoint);
        GameObject& kingpin = RequireChild(trailer, paths::kConnectPoint);
        const Vec3 fifth = fifthWheel.transform().localPosition();

        // The joint's rest pose is how the bodies lie when it connects: straight ahead, so the
        // truck takes the trailer's heading for that moment.
        const platform::Quat keep = tractor->transform().rotation();
        // The truck is turned only for the connection and gets its own rotation back three lines
        // on. Connecting at the saved angle instead would make that bent pose the joint's
        // straight-ahead position.
        tractor->transform().SetRotation(trailer.transform().rotation());
        joint->SetConnectedBody(truckBody);
        joint->SetConnectedAnchor({0, fifth.y, fifth.z});
        tractor->transform().SetRotation(keep);

        // The kingpin meets the fifth wheel, the trailer lying behind it.
        const Vec3 pin = kingpin.transform().localPosition();
        // Turning the offset by the heading less 180 places the trailer's origin so that the pin
        // lands on the fifth wheel. With a trailer heading of 180 this is no rotation: a pin at
        // (0, -1.2, 4) puts the origin at the fifth wheel plus (0, 1.2, 4), and the pin, seen from
        // the turned trailer, lies at (0, -1.2, -4) from there, which cancels out.
        const platform::Quat r = platform::Euler(0, trailer.transform().eulerAngles().y - 180, 0);
        trailer.transform().SetPosition(fifthWheel.transform().position() +
                                        r * Vec3(0, std::abs(pin.y), pin.z));

        // The body is handed to the physics only now that it stands in its coupled pose; the
        // anchor is then set once more after the move.
        body->SetKinematic(false);
        joint->SetConnectedAnchor({0, fifth.y, fifth.z});
        if (auto* tc = trailer.GetComponent<platform::TrailerController>()) {
            // Coupled, the trailer brakes with the truck instead of holding its parking brake.
            tc->Bind(tractor->GetComponent<platform::VehicleController>());
            tc->connected = true;
        }
        if (vcc) vcc->SetTrailer();
    } else {
        GameObject* spawn = platform::Find("Areas/SpawnPoints/" + from + "/TrailerSpawn");
        if (!spawn) Fail(fmt::format("{} has no trailer spawn point", from));
        const Vec3 spot = spawn->transform().position();
        if (platform::PhysicsSystem* physics = platform::Physics()) {
            // This runs before the trailer is put on the spot, so a truck waiting there is moved
            // out first and the two bodies do not overlap.
            for (platform::Collider* c : physics->OverlapSphere(spot, kSpawnClearance)) {
                if (c->gameObject().name() != "PlayerTraffic") continue;
                // The truck stands on the spot: it goes to the start city's truck spawn point.
                if (GameObject* away = platform::Find("Areas/SpawnPoints/" + from + "/TruckSpawn"))
                    tractor->transform().SetPositionAndRotation(away->transform().position(),
                                                                away->transform().rotation());
                else
                    platform::LogWarning("{} has no truck spawn point: the truck stays", from);
            }
        }
        // Kinematic, the parked trailer is not pushed about by forces or collisions.
        body->SetKinematic(true);
        trailer.transform().SetPositionAndRotation(spot, spawn->transform().rotation());
        SetActive(Child(tractor, paths::kStatic), true);
        SetActive(Child(&trailer, paths::kStatic), true);

        // Measured after the truck may have been moved above. A city without a delivery area or
        // box collider leaves this false, so the arrow is shown.
        bool inside = false;
        if (GameObject* area = FindOptional("Areas/DeliverAreas/" + from))
            if (auto* box = area->GetComponent<platform::BoxCollider>())
                inside = box->ContainsPoint(tractor->transform().position());
        if (!inside) {
            if (GameObject* arrow = Child(FindOptional(paths::kTruck), "Arrow")) {
                // The targets are set before the arrow is switched on, so it does not appear
                // pointing at an earlier one.
                if (auto* look = arrow->GetComponent<platform::LookAtTarget>())
                    look->SetTarget(&trailer);
                if (auto* follow = arrow->GetComponent<platform::FollowTarget>())
                    follow->SetTarget(Child(tractor, paths::kChassisHead));
                arrow->SetActive(true);
            }
        }
    }

    // These parts are optional, unlike those of the coupling: a template without a chassis or
    // wheel models is left as it is and nothing throws, since the trailer is already in place.
    if (vcc && vcc->mode == 0 && platform::FindWithTag("Trailer")) {
        GameObject* shadow = Child(&trailer, paths::kChassisShadow);
        SetActive(shadow, false);
        if (GameObject* chassis = Child(&trailer, paths::kChassis))
            chassis->SetLayerRecursively(platform::layer::Default);
        SetActive(shadow, true);
        if (GameObject* wheels = Child(&trailer, "Wheel Models"))
            wheels->SetLayerRecursively(platform::layer::Default);
    }
}

// Low quality gets the cheap diffuse shader and every other setting the standard one. A trailer
// without a chassis body is left alone.
void JobTrailer::SetShader(GameObject& trailer) {
    const platform::Shader* shader =
        platform::Shader::Find(Prefs::Quality() == "Low" ? "Mobile/Diffuse" : "Standard");
    GameObject* body = Child(&trailer, paths::kChassisBody);
    if (!body) return;
    auto set = [shader](GameObject& o) {
        if (auto* r = o.GetComponent<platform::MeshRenderer>())
            if (platform::Material* m = r->sharedMaterial()) m->SetShader(shader);
    };
    set(*body);
    // Only the direct children are visited; anything nested deeper keeps its shader.
    for (platform::Transform* child : body->transform().children()) set(child->gameObject());
}

}  // namespace fw
