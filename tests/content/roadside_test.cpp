// The roadside of the motorways in the built world: nothing solid stands on a carriageway or its
// shoulders while the barriers beside them stop a truck, the signs count down to the cities
// ahead, the lay-by is driven on like the road, farms and villages stand solid and clear of the
// roads with no tree inside them, and the hills rise in the open country but not under the
// towns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/world/road_network.h"
#include "content/world/roadside.h"
#include "content/world/terrain.h"
#include "content/world/world.h"
#include "content/world/world_layout.h"
#include "platform/base/strings.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace fw {
namespace {

namespace fp = platform;
using fp::GameObject;
using fp::Vec3;

class RoadsideTest : public ::testing::Test {
  protected:
    RoadsideTest() {
        fp::InstallPhysics(engine);
        BuildWorld(engine.scene());
    }

    GameObject& Get(const std::string& path) { return engine.scene().Require(path); }
    static std::string RoadsideOf(const RoadGeometry& road) {
        return "/Map/" + std::string(road.Def().name) + "/Roadside";
    }
    static bool Under(const GameObject& o, const std::string& group) {
        return fp::Contains(o.Path(), "/Roadside/" + group + "/");
    }

    fp::Engine engine;
};

TEST_F(RoadsideTest, NothingSolidStandsOnTheCarriagewayAndTheBarriersBesideItStopATruck) {
    // Rays across the road at bumper and cab height, from the centre line out to either side: the
    // first solid thing they meet lies beyond the asphalt and a truck's mirror, on every road.
    const float clear = kRoadHalfWidth + 0.8f;
    for (const RoadGeometry& road : Network().roads) {
        SCOPED_TRACE(std::string(road.Def().name));
        int barrierHits = 0;
        for (float s = kPlateauRadius; s < road.length - kPlateauRadius; s += 3.f) {
            const RoadSample p = road.At(s);
            for (float side : {-1.f, 1.f})
                for (float height : {0.4f, 1.2f}) {
                    fp::RaycastHit hit;
                    if (!fp::Physics()->Raycast(p.point + Vec3(0, height, 0),
                                                RightOf(p.tangent) * side, 12.f, hit))
                        continue;
                    ASSERT_GE(hit.distance, clear) << "s " << s << " side " << side << " hits "
                                                   << hit.collider->gameObject().Path();
                    if (Under(hit.collider->gameObject(), "Barriers")) {
                        ++barrierHits;
                        EXPECT_NEAR(hit.distance, kBarrierOffset, 0.5f) << "s " << s;
                    }
                }
        }
        // Every road has barriers where it nears its towns, and they are solid to a truck.
        EXPECT_GT(barrierHits, 0);
        const Roadside plan(road);
        ASSERT_FALSE(plan.barriers().empty());
        for (const Roadside::BarrierRun& run : plan.barriers()) {
            EXPECT_FALSE(road.InTunnel(run.s0) || road.InTunnel(run.s1)) << run.s0;
            EXPECT_GE(run.s0, kPlateauRadius) << run.s0;
            EXPECT_LE(run.s1, road.length - kPlateauRadius) << run.s1;
        }
    }
}

TEST_F(RoadsideTest, DistanceSignsCountDownToTheCitiesAhead) {
    // Leaving Berlin on the A9 the sign names Leipzig first, nearer than the whole road's 190 km
    // by what has been driven of it (less than half); leaving Leipzig on it, Berlin.
    const auto& roads = Network().roads;
    const auto a9 = std::find_if(roads.begin(), roads.end(), [](const RoadGeometry& r) {
        return std::string_view(r.Def().name) == "A9";
    });
    ASSERT_NE(a9, roads.end());
    const Roadside plan(*a9);
    ASSERT_EQ(plan.signs().size(), 2u);
    for (const Roadside::DistanceSign& sign : plan.signs()) {
        ASSERT_FALSE(sign.lines.empty());
        const std::string nearest = sign.forward ? "LEIPZIG" : "BERLIN";
        EXPECT_EQ(sign.lines.front().city, nearest);
        EXPECT_GT(sign.lines.front().km, 95);
        EXPECT_LT(sign.lines.front().km, 190);
    }
    // Every sign on every road: nearest first, each a city ahead by the way the job board counts,
    // never one behind, and standing in its road's piece.
    for (const RoadGeometry& road : roads) {
        SCOPED_TRACE(std::string(road.Def().name));
        const Roadside roadside(road);
        for (const Roadside::DistanceSign& sign : roadside.signs()) {
            EXPECT_TRUE(
                std::is_sorted(sign.lines.begin(), sign.lines.end(),
                               [](const SignLine& a, const SignLine& b) { return a.km < b.km; }));
            const int here = sign.forward ? road.Def().from : road.Def().to;
            for (const SignLine& line : sign.lines) {
                int city = -1;
                for (int c = 0; c < kCityCount; ++c)
                    if (UpperName(CityNames()[static_cast<std::size_t>(c)]) == line.city) city = c;
                ASSERT_GE(city, 0) << line.city;
                EXPECT_NE(city, here);
                const RouteLeg first = RouteLegs(here, city).front();
                EXPECT_EQ(first.road, road.def) << line.city;
                EXPECT_EQ(first.forward, sign.forward) << line.city;
                EXPECT_GT(line.km, 0);
            }
        }
        if (!roadside.signs().empty()) {
            EXPECT_NE(engine.scene().Find(RoadsideOf(road) + "/Signs/Distance"), nullptr);
        }
    }
}

TEST_F(RoadsideTest, TheLayByIsDrivenOnLikeTheRoadBesideTheLanes) {
    int layBys = 0;
    for (const RoadGeometry& road : Network().roads) {
        SCOPED_TRACE(std::string(road.Def().name));
        GameObject* layBy = engine.scene().Find(RoadsideOf(road) + "/LayBy");
        if (!layBy) continue;
        ++layBys;
        const Vec3 at = layBy->transform().position();
        const RoadNear near = Terrain().NearestRoad(at.x, at.z);
        EXPECT_EQ(near.road, road.def);
        // Beyond the right-hand lane, facing the way its traffic drives.
        EXPECT_GT(near.distance, kRoadHalfWidth + 2.f);
        EXPECT_LT(near.distance, 11.5f);
        EXPECT_GT(glm::dot(layBy->transform().forward(), road.At(near.s).tangent), 0.99f);
        fp::RaycastHit hit;
        ASSERT_TRUE(fp::Physics()->Raycast(at + Vec3(0, 3, 0), Vec3(0, -1, 0), 6.f, hit));
        EXPECT_EQ(hit.collider->gameObject().layer(), fp::layer::Road)
            << hit.collider->gameObject().Path();
        EXPECT_NEAR(hit.point.y, near.height, 0.1f);
    }
    EXPECT_GT(layBys, 0);
}

TEST_F(RoadsideTest, FarmsAndVillagesStandSolidAndClearOfTheRoadsWithNoTreeInside) {
    int buildings = 0;
    for (const RoadGeometry& road : Network().roads) {
        SCOPED_TRACE(std::string(road.Def().name));
        const Roadside plan(road);
        GameObject& roadside = Get(RoadsideOf(road));
        for (fp::BoxCollider* box : roadside.GetComponentsInChildren<fp::BoxCollider>(true)) {
            GameObject* o = &box->gameObject();
            if (o->name() != "Building") continue;
            ++buildings;
            const Vec3 at = o->transform().position();
            EXPECT_GT(Terrain().NearestRoad(at.x, at.z).distance, 50.f) << o->Path();
            // A truck driving at its front meets its wall.
            const Vec3 size = box->size(), ahead = o->transform().forward();
            const Vec3 from = at + Vec3(0, size.y * 0.5f, 0) - ahead * (size.z * 0.5f + 1.5f);
            fp::RaycastHit hit;
            ASSERT_TRUE(fp::Physics()->Raycast(from, ahead, 3.f, hit)) << o->Path();
            EXPECT_EQ(&hit.collider->gameObject(), o) << hit.collider->gameObject().Path();
        }
        for (fp::Transform* tree :
             Get("/Map/" + std::string(road.Def().name) + "/Trees").transform().children()) {
            const Vec3 p = tree->position();
            for (const Roadside::Lot& lot : plan.lots())
                EXPECT_GE(glm::length(glm::vec2(p.x, p.z) - lot.centre), lot.radius);
        }
    }
    EXPECT_GT(buildings, 10);
}

TEST(RoadsideTerrain, HillsRiseInTheOpenCountryButNotUnderTheRoadsOrTheTowns) {
    const WorldTerrain& terrain = Terrain();
    float highest = 0;
    for (int iz = 0; iz < terrain.pointsZ(); iz += 4)
        for (int ix = 0; ix < terrain.pointsX(); ix += 4) {
            const Vec3 p = terrain.Point(ix, iz);
            if (terrain.NearestRoad(p.x, p.z).distance < 500.f || p.z < -2600.f) continue;
            highest = std::max(highest, p.y - LowlandHeight(p.x, p.z));
        }
    EXPECT_GT(highest, 20.f);
    // The towns' plateaus stay level, the roads lie on their own profile.
    for (const NodeLayout& node : Network().nodes)
        for (float r : {0.f, 120.f, 240.f})
            for (float a = 0; a < 360.f; a += 45.f) {
                const float x = node.hub.x + r * std::cos(glm::radians(a)),
                            z = node.hub.z + r * std::sin(glm::radians(a));
                EXPECT_NEAR(terrain.Surface(x, z), node.elevation - WorldTerrain::kUnderRoad, 0.05f)
                    << node.Def().name << " r " << r << " a " << a;
            }
    for (const RoadGeometry& road : Network().roads)
        for (float s = 0; s < road.length; s += 50.f) {
            const RoadSample p = road.At(s);
            if (road.InTunnel(s, 30.f)) continue;
            EXPECT_NEAR(terrain.Surface(p.point.x, p.point.z), p.point.y - WorldTerrain::kUnderRoad,
                        0.2f)
                << road.Def().name << " s " << s;
        }
}

}  // namespace
}  // namespace fw
