#include "autopilot/bow_probe.h"

#include "autopilot/driver.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace fw {

namespace {

using platform::Vec3;

/// The rays run this high over the ground: over any kerb, under no car's roof, m.
constexpr float kHeight = 0.9f;
/// Half the truck's width, m: the outer rays run along its sides.
constexpr float kHalfWidth = 1.2f;
/// A surface facing up more than this is ground rising ahead (a ramp, a hump), not a thing.
constexpr float kGroundNormal = 0.6f;

/// What stands in the way: the land, the roads and the volumes that only watch are not.
constexpr std::uint32_t kSolid =
    platform::LayerBit(platform::layer::Default) | platform::LayerBit(platform::layer::World) |
    platform::LayerBit(platform::layer::Props) | platform::LayerBit(platform::layer::Buildings) |
    platform::LayerBit(platform::layer::Tree) | platform::LayerBit(platform::layer::Vehicle) |
    platform::LayerBit(platform::layer::Traffic) | platform::LayerBit(platform::layer::PlayerBlock);

std::string PathOf(const platform::GameObject& o) {
    std::string path = o.name();
    for (const platform::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace

BowProbe::Sight BowProbe::Look(const TruckState& truck, float range, bool ahead) {
    const Vec3 heading = ahead ? truck.forward : -truck.forward;
    return Cast(truck, truck.position + heading * (ahead ? kFront : kBack), heading, range);
}

BowProbe::Sight BowProbe::Cast(const TruckState& truck, const Vec3& from, Vec3 direction,
                               float range) {
    Sight sight;
    platform::PhysicsSystem* physics = platform::Physics();
    if (!physics || range <= 0) return sight;
    const Vec3 dir = Flat(direction);
    const Vec3 side(dir.z, 0.f, -dir.x);
    const Vec3 base = from + Vec3(0, kHeight, 0);
    for (float across : {0.f, -kHalfWidth, kHalfWidth}) {
        Vec3 at = base + side * across;
        float gone = 0;
        // The truck's own body and a surface that is only ground rising ahead are looked past.
        for (int tries = 0; tries < 4 && gone < range; ++tries) {
            platform::RaycastHit hit;
            if (!physics->Raycast(at, dir, range - gone, hit, kSolid)) break;
            const platform::GameObject& o = hit.collider->gameObject();
            const bool own = truck.object && (&o == truck.object ||
                                              o.transform().IsChildOf(truck.object->transform()));
            if (!own && hit.normal.y < kGroundNormal) {
                const float metres = gone + hit.distance;
                if (!sight.seen() || metres < sight.metres) {
                    sight.metres = metres;
                    sight.what = PathOf(o);
                }
                break;
            }
            gone += hit.distance + 0.05f;
            at = hit.point + dir * 0.05f;
        }
    }
    return sight;
}

}  // namespace fw
