// The cities' own streets in the built world: in every city the streets, the yard street and
// the motorways make one network; every junction has a sign on the ways into it, naming the
// city's motorways with arrows; houses keep off the streets and their pavements and stand
// solid; and a truck leaving the yard from either spawn point has a clear way straight ahead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "content/world/city_streets.h"
#include "content/world/road_network.h"
#include "content/world/world.h"
#include "content/world/world_layout.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace fw {
namespace {

namespace fp = platform;
using fp::Vec2;
using fp::Vec3;

// Projects p onto the line through a and b and clamps the result, so a point beyond an end is
// measured to that end. For a = (0,0), b = (10,0), p = (13,4), t is 130 / 100 = 1.3, clamped to 1,
// and the distance is 5. A segment of no length keeps t at 0, which avoids a division by zero and
// measures to a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

std::vector<Vec2> Points(const CityStreet& s) {
    // Works on a copy, since a closed street gets its first point again at the end: loops over
    // neighbouring pairs then cover the segment back to the start too. A closed street must have
    // at least one point.
    std::vector<Vec2> p = s.points;
    if (s.closed) p.push_back(p.front());
    return p;
}

/// Whether two street lines meet or cross: some point of one (every metre) lies on the other.
bool Meet(const CityStreet& a, const CityStreet& b) {
    const std::vector<Vec2> pa = Points(a), pb = Points(b);
    for (std::size_t i = 1; i < pa.size(); ++i) {
        const float len = glm::length(pa[i] - pa[i - 1]);
        // The metre step goes with the 1 m limit below. On a 10.6 m segment the last sample is at
        // 10 m, so its end is 0.6 m away and a street that only touches there is still found.
        for (float t = 0; t <= len; t += 1.f) {
            const Vec2 p = glm::mix(pa[i - 1], pa[i], len > 0 ? t / len : 0.f);
            for (std::size_t j = 1; j < pb.size(); ++j)
                if (SegmentDistance(p, pb[j - 1], pb[j]) < 1.f) return true;
        }
    }
    return false;
}

std::vector<const NodeLayout*> Cities() {
    // The pointers go into the network's own node list, so they hold only as long as that list is
    // neither destroyed nor resized.
    std::vector<const NodeLayout*> out;
    for (const NodeLayout& node : Network().nodes)
        if (node.Def().isCity) out.push_back(&node);
    return out;
}

TEST(CityStreets, InEveryCityTheStreetsTheYardStreetAndTheMotorwaysAreOneNetwork) {
    for (const NodeLayout* node : Cities()) {
        SCOPED_TRACE(std::string(node->Def().name));
        const CityStreets& streets = StreetsOf(*node);
        const auto& all = streets.allStreets;
        ASSERT_GE(streets.streets.size(), 2u) << "both rings";
        // Disjoint sets: each street holds the index of its parent and starts as its own, a group
        // of one.
        std::vector<int> group(all.size());
        std::iota(group.begin(), group.end(), 0);
        // Follows the parents up to the street that is its own parent, which stands for the whole
        // group.
        const auto root = [&](int i) {
            while (group[static_cast<std::size_t>(i)] != i) i = group[static_cast<std::size_t>(i)];
            return i;
        };
        // Joins root to root, not street to street. If 0 meets 2 and 1 meets 2, the first join
        // puts 2 under 0 and the second puts 0 under 1, so all three share root 1. Setting the
        // parent of 2 directly would cut 0 off again.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if (Meet(all[i], all[j]))
                    group[static_cast<std::size_t>(root(static_cast<int>(j)))] =
                        root(static_cast<int>(i));
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(root(static_cast<int>(i)), root(0)) << "street " << i << " stands apart";
    }
}

TEST(CityStreets, EveryJunctionHasSignsNamingTheCitysMotorwaysWithArrows) {
    for (const NodeLayout* node : Cities()) {
        SCOPED_TRACE(std::string(node->Def().name));
        const CityStreets& streets = StreetsOf(*node);
        ASSERT_FALSE(streets.junctions.empty());
        // A set, because the same destination may stand on several signs.
        std::set<std::string> named;
        for (const StreetJunction& j : streets.junctions) {
            // Each way in has its sign before the junction, facing the drivers coming in.
            int signs = 0;
            for (const StreetSign& s : streets.signs) {
                const Vec2 at(s.position.x, s.position.z);
                // Goes from the sign along its facing, as far as the junction is away. A sign that
                // points at the junction ends up on it; at 30 m, the 6 m tolerance allows about 11
                // degrees of error.
                const Vec2 ahead = at + Vec2(s.facing.x, s.facing.z) * glm::length(j.at - at);
                if (glm::length(j.at - at) < 40.f && glm::length(ahead - j.at) < 6.f) ++signs;
            }
            EXPECT_GE(signs, j.streets - 1) << "junction at " << j.at.x << "," << j.at.y;
        }
        for (const StreetSign& s : streets.signs) {
            ASSERT_FALSE(s.lines.empty());
            for (const std::string& line : s.lines) {
                // The left and ahead arrows lead the line, while the right arrow closes it, so the
                // name is cut from a different end below: "< A9 LEIPZIG" gives "A9 LEIPZIG" and
                // "A2 BREMEN >" gives "A2 BREMEN". Exactly one arrow is allowed per line.
                const bool left = line.starts_with("< "), ahead = line.starts_with("^ "),
                           right = line.ends_with(" >");
                EXPECT_EQ(int(left) + int(ahead) + int(right), 1) << line;
                const std::string name =
                    right ? line.substr(0, line.size() - 2) : line.substr(2, std::string::npos);
                EXPECT_NE(std::find(streets.destinations.begin(), streets.destinations.end(), name),
                          streets.destinations.end())
                    << line;
                named.insert(name);
            }
        }
        // Each name was checked against the destinations above, so equal counts mean that none of
        // them is left unsigned.
        EXPECT_EQ(named.size(), streets.destinations.size()) << "every motorway and the depot";
    }
}

TEST(CityStreets, BerlinsYardStreetSignsTheMotorwaysBeforeThePlaza) {
    const NodeLayout& berlin = Network().nodes[static_cast<std::size_t>(NodeIndex("Berlin"))];
    const CityStreets& streets = StreetsOf(berlin);
    // Picks the sign by its place: facing against the node's along direction to within about 8
    // degrees, and less than 40 m from the hub. If several matched, the last would be taken.
    const StreetSign* plaza = nullptr;
    for (const StreetSign& s : streets.signs)
        if (glm::dot(s.facing, -berlin.along) > 0.99f &&
            glm::length(Vec2(s.position.x - berlin.hub.x, s.position.z - berlin.hub.z)) < 40.f)
            plaza = &s;
    ASSERT_NE(plaza, nullptr);
    EXPECT_EQ(plaza->lines, (std::vector<std::string>{"< A9 LEIPZIG", "A2 BREMEN >"}));
}

class CityStreetsWorldTest : public ::testing::Test {
  protected:
    // The tests here never step the engine, so the transforms are synced by hand once the world is
    // built and before physics is queried. Each test gets a new fixture and so a world of its own.
    CityStreetsWorldTest() {
        fp::InstallPhysics(engine);
        BuildWorld(engine.scene());
        fp::Physics()->SyncTransforms();
    }
    fp::Engine engine;
};

TEST_F(CityStreetsWorldTest, HousesStandSolidOffTheStreetsAndTheirPavements) {
    for (const NodeLayout* node : Cities()) {
        const std::string city(node->Def().name);
        SCOPED_TRACE(city);
        const CityStreets& streets = StreetsOf(*node);
        const auto& houses =
            engine.scene().Require("Map/Cities/" + city + "/Buildings").transform().children();
        // Keeps the loop below from passing on an empty or nearly empty town.
        ASSERT_GT(houses.size(), 60u);
        for (const fp::Transform* house : houses) {
            const auto* box = house->gameObject().GetComponent<fp::BoxCollider>();
            ASSERT_NE(box, nullptr) << "solid";
            ASSERT_FALSE(box->isTrigger());
            // The box turned with the house: its footprint's corners.
            const Vec3 c = box->center(), e = box->size() * 0.5f;
            for (float x : {-e.x, e.x})
                for (float z : {-e.z, e.z}) {
                    // The corners are taken in the house's own space and then transformed, so a
                    // turned house is measured by its real footprint and not by an upright box
                    // round it.
                    const Vec3 p = house->TransformPoint(c + Vec3(x, 0, z));
                    EXPECT_GT(streets.DistanceToStreet(Vec2(p.x, p.z)),
                              kStreetHalfWidth + kPavementWidth)
                        << "a house on a street at " << p.x << "," << p.z;
                }
        }
    }
}

TEST_F(CityStreetsWorldTest, FromBothSpawnPointsTheWayStraightAheadIsClearOutOfTown) {
    for (const std::string path : {"Areas/SpawnPoint", "Areas/SpawnPoints/Berlin/TruckSpawn"}) {
        SCOPED_TRACE(path);
        const fp::Transform& spawn = engine.scene().Require(path).transform();
        const Vec3 ahead = spawn.forward();
        // Low and at the truck's width either side: what a pull-away could run into.
        constexpr std::uint32_t kSolid = ~(1u << fp::layer::Road) & ~(1u << fp::layer::Trigger);
        // Three parallel rays, 1.2 m above the spawn point, span a width of 2.6 m.
        for (float side : {-1.3f, 0.f, 1.3f}) {
            const Vec3 from = spawn.position() + Vec3(0, 1.2f, 0) + RightOf(ahead) * side;
            fp::RaycastHit hit;
            // The message reads the hit only when the check fails, which is when the ray has
            // struck something and filled it in.
            EXPECT_FALSE(fp::Physics()->Raycast(from, ahead, 450.f, hit, kSolid))
                << hit.collider->gameObject().Path() << " " << hit.distance << " m ahead";
        }
    }
}

}  // namespace
}  // namespace fw
