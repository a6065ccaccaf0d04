// Off the road in the game's main scene: the truck is warped onto a straight motorway's lane, onto
// the open grass beside it or left on Berlin's yard street, an input script holds the throttle,
// and the speed it reaches and the surface under its tyres are read.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "content/world/road_network.h"
#include "content/world/terrain.h"
#include "content/world/world_layout.h"
#include "content/world/world_physics.h"
#include "platform/base/math.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/input/input_script.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/rendering.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"

namespace fw {
namespace {

using platform::Vec3;

/// A straight, level run: where it starts and which way it goes.
struct Stretch {
    Vec3 start;
    Vec3 forward;
};

/// Metres a run must stay clear, straight and level: more than 20 s at full throttle covers.
constexpr float kRunLength = 560.f;
/// Out from the road's centre line to the middle of the grass run: clear of the shoulder, on the
/// ground flattened beside the road.
constexpr float kGrassOffset = 26.f;

enum class Place { Road, Grass, Yard };

struct Drive {
    const char* name;
    Place place;
    /// Seconds of full throttle.
    float seconds;
    /// The speed reached, km/h: at least, at most.
    float least, most;
    /// The tyres stand on the open ground's surface (else on paving).
    bool onGround;
};

class OffroadTest : public test::GameSceneTest, public testing::WithParamInterface<Drive> {
  protected:
    void SetUp() override {
        Prefs::SetFirstRun(false);
        const Drive& drive = GetParam();
        // The engine started, the truck warped where the drive goes (the yard's stays where a new
        // driver starts), then the throttle held.
        const std::string script = fmt::format(
            "2 click UI/StartEngine\n{}5 hold UI/Controls/Gas\n{} release UI/Controls/Gas\n",
            drive.place == Place::Yard ? "" : "4.5 warp OffroadStart\n", 5 + drive.seconds);
        const platform::ScriptParseResult parsed =
            platform::ParseScript(script, "offroad", &platform::ScriptVerbs::Of(engine));
        ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
        engine.AddSystem(platform::MakeScriptPlayer(parsed.script));
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        truck_ = engine.scene().FindComponent<platform::VehicleController>();
        ASSERT_NE(truck_, nullptr);
        // An empty road: a car ahead in the lane would set the speed, not the ground.
        if (platform::GameObject* traffic = engine.scene().Find(paths::kTrafficSpawner))
            traffic->SetActive(false);
        for (const RoadDef& def : WorldRoads())
            if (platform::GameObject* lanes =
                    engine.scene().Find("/Map/" + std::string(def.name) + "/Traffic"))
                lanes->SetActive(false);
        if (drive.place == Place::Yard) return;
        const std::optional<Stretch> run = FindStretch(drive.place);
        ASSERT_TRUE(run) << "no straight, level and clear run for " << drive.name;
        platform::GameObject& marker = platform::NewObject("OffroadStart");
        marker.transform().SetPositionAndRotation(run->start, platform::LookRotation(run->forward));
    }

    /// A run along a straight, level motorway stretch away from towns and tunnels, in the right
    /// lane or on the grass beside it, with nothing standing in the way.
    std::optional<Stretch> FindStretch(Place place) {
        const RoadNetwork& net = Network();
        for (const RoadGeometry& road : net.roads)
            for (float s = 400.f; s + kRunLength + 400.f < road.length; s += 50.f) {
                const RoadSample a = road.At(s);
                const Vec3 forward = glm::normalize(Vec3(a.tangent.x, 0, a.tangent.z));
                for (float side : {1.f, -1.f}) {
                    if (place == Place::Road && side < 0) continue;  // keep right
                    const float offset = place == Place::Road ? kLaneOffset : kGrassOffset;
                    const Vec3 start = a.point + RightOf(forward) * (side * offset);
                    if (Suits(road, s, start, forward, place) && Clear(start, forward))
                        return Stretch{start + Vec3(0, 0.3f, 0), forward};
                }
            }
        return std::nullopt;
    }

    static bool Suits(const RoadGeometry& road, float s, const Vec3& start, const Vec3& forward,
                      Place place) {
        const WorldTerrain& terrain = Terrain();
        for (const TunnelSpan& t : road.tunnels)
            if (t.s1 > s - 100.f && t.s0 < s + kRunLength + 100.f) return false;
        for (float d = 0; d <= kRunLength; d += 20.f) {
            const Vec3 p = start + forward * d;
            // Straight: the road keeps beside the line (off it a lane run would leave the lane).
            const RoadNear near = terrain.NearestRoad(p.x, p.z);
            if (near.road != static_cast<int>(&road - Network().roads.data())) return false;
            // On the paving (the lanes and their gravel shoulders) all the way, or on the grass
            // clear of the shoulders and on the ground flattened beside the road.
            if (place == Place::Road ? near.distance > 4.f
                                     : near.distance < 16.f || near.distance > 40.f)
                return false;
            // Level.
            if (std::abs(terrain.Surface(p.x, p.z) - terrain.Surface(start.x, start.z)) >
                0.012f * kRunLength)
                return false;
            for (const NodeLayout& node : Network().nodes)
                if (glm::length(Vec3(p.x - node.hub.x, 0, p.z - node.hub.z)) < 600.f) return false;
        }
        return true;
    }
    /// Nothing solid across the truck's path: rays at knee and cab height along both its sides,
    /// with the map pieces shown that a truck at its end and at its start would see. Those at its
    /// start are left shown, as where the truck stands.
    bool Clear(const Vec3& start, const Vec3& forward) {
        platform::PhysicsSystem* physics = platform::Physics();
        if (!physics) return false;
        const std::uint32_t mask =
            platform::kAllLayers & ~(platform::LayerBit(platform::layer::Ground) |
                                     platform::LayerBit(platform::layer::Road) |
                                     platform::LayerBit(platform::layer::Trigger) |
                                     platform::LayerBit(platform::layer::FarPlane) |
                                     platform::LayerBit(platform::layer::Vehicle));
        for (const Vec3& around : {start + forward * kRunLength, start}) {
            ShowPiecesAround(engine.scene(), around);
            physics->SyncTransforms();
            for (float lateral : {-2.f, 0.f, 2.f})
                for (float up : {0.8f, 2.5f}) {
                    const Vec3 from = start + RightOf(forward) * lateral + Vec3(0, up, 0);
                    platform::RaycastHit hit;
                    if (physics->Raycast(from, forward, kRunLength, hit, mask)) return false;
                }
        }
        return true;
    }

    platform::VehicleController* truck_ = nullptr;
};

TEST_P(OffroadTest, FullThrottleReachesTheSurfacesSpeed) {
    const Drive& drive = GetParam();
    RunUntil(4.9);
    ASSERT_TRUE(truck_->engineRunning);
    RunUntil(5 + drive.seconds - 0.05);
    const float kmh = truck_->speed();
    int grounded = 0, onGround = 0;
    for (const platform::WheelCollider* wheel : truck_->wheels()) {
        grounded += wheel->isGrounded();
        onGround += wheel->isGrounded() && wheel->surface() == GroundSurface();
    }
    std::printf("%s: %.1f km/h after %.0f s of full throttle\n", drive.name, kmh, drive.seconds);
    EXPECT_GE(kmh, drive.least);
    EXPECT_LE(kmh, drive.most);
    EXPECT_EQ(grounded, static_cast<int>(truck_->wheels().size()));
    EXPECT_EQ(onGround, drive.onGround ? grounded : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, OffroadTest,
    testing::Values(Drive{"motorway", Place::Road, 20, 90, 101, false},
                    Drive{"grass", Place::Grass, 20, 25, 60, true},
                    Drive{"motorway_pulling_away", Place::Road, 8, 55, 70, false},
                    Drive{"yard_pulling_away", Place::Yard, 8, 55, 70, false},
                    Drive{"grass_pulling_away", Place::Grass, 8, 25, 45, true}),
    [](const testing::TestParamInfo<Drive>& info) { return std::string(info.param.name); });

using OffroadWorldTest = test::GameSceneTest;

// Buildings stop the truck wherever they stand: every one drawn in the towns and yards of the
// map, shown or not, has a solid collider of its own.
TEST_F(OffroadWorldTest, EveryBuildingIsSolid) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
    platform::GameObject& map = engine.scene().Require(paths::FromRoot(paths::kMap));
    int buildings = 0;
    for (const platform::MeshRenderer* r :
         map.GetComponentsInChildren<platform::MeshRenderer>(true)) {
        const platform::GameObject& o = r->gameObject();
        if (o.layer() != platform::layer::Buildings) continue;
        ++buildings;
        bool solid = false;
        for (const platform::Collider* c : o.GetComponents<platform::Collider>())
            solid = solid || !c->isTrigger();
        EXPECT_TRUE(solid) << o.transform().parent()->gameObject().name() << "/" << o.name();
    }
    EXPECT_GT(buildings, 100);
}

}  // namespace
}  // namespace fw
