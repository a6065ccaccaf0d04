// The world built in code: every object the scenes look up is there for every city, every
// ordered pair of cities has a route over "Navigation" pieces that lie on the roads, the roads
// are drivable (nothing covers them, nothing pokes through them), the destination tables are a
// proper distance table, two builds are the same, and the low-poly shapes face outwards (the
// renderer draws only the front of a triangle, so a face wound the wrong way is a hole).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/vehicle_catalogue.h"
#include "content/world/mesh_builder.h"
#include "content/world/road_network.h"
#include "content/world/terrain.h"
#include "content/world/world.h"
#include "content/world/world_layout.h"
#include "content/world/world_meshes.h"
#include "jobs/navigation_path.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/spline.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/ui/scene_dump.h"

namespace fw {
namespace {

namespace fp = platform;
using fp::GameObject;
using fp::Vec3;

/// A headless engine with physics and the world built into its scene.
class WorldTest : public ::testing::Test {
  protected:
    WorldTest() {
        fp::SetLogSink([this](fp::LogLevel level, std::string_view text) {
            if (level >= fp::LogLevel::Warning) warnings.emplace_back(text);
        });
        fp::InstallPhysics(engine);
        built = BuildWorld(engine.scene());
        RegisterNavigationTemplate();
    }
    ~WorldTest() override { fp::SetLogSink({}); }

    GameObject& Get(const std::string& path) { return engine.scene().Require(path); }
    static bool IsTrigger(const GameObject& o) {
        const auto* box = o.GetComponent<fp::BoxCollider>();
        return box && box->isTrigger();
    }
    static bool Inside(const GameObject& volume, const Vec3& p) {
        const auto* box = volume.GetComponent<fp::BoxCollider>();
        return box && box->ContainsPoint(p);
    }
    /// The first solid surface below `from` within `depth`, on the given layers.
    bool Below(const Vec3& from, float depth, fp::RaycastHit& hit,
               std::uint32_t layers = fp::kAllLayers) {
        return fp::Physics()->Raycast(from, Vec3(0, -1, 0), depth, hit, layers);
    }
    /// The route object as route building makes it, with a copy of every template piece.
    GameObject& RouteObjectWithEveryPiece() {
        GameObject& route = engine.scene().Create("NavigationPath");
        route.transform().SetPositionAndRotation(Vec3(0, -2, 0), fp::Euler(180, 0, 0));
        GameObject* nav = fp::Resources::Load("Navigation");
        for (const char* group : {"City", "Roads", "Junction"})
            for (fp::Transform* piece : nav->transform().Find(group)->children())
                fp::Instantiate(piece->gameObject(), &route.transform());
        return route;
    }

    std::vector<std::string> warnings;
    fp::Engine engine;
    BuiltWorld built;
};

/// Start and end of a piece in the direction it is driven: entry pieces and pieces whose arrows
/// are not straight run from their last control point.
std::pair<Vec3, Vec3> DrivenEnds(const GameObject& piece) {
    const auto* nav = piece.GetComponent<NavigationPath>();
    const bool backwards =
        (nav && !nav->IsArrowsStraight) || fp::Contains(fp::ToLower(piece.name()), "enter");
    const auto& points = piece.transform().children();
    const Vec3 first = points.front()->position(), last = points.back()->position();
    return backwards ? std::pair{last, first} : std::pair{first, last};
}

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

TEST_F(WorldTest, EveryCityHasTheObjectsTheGameLooksUp) {
    GameObject* nav = fp::Resources::Load("Navigation");
    ASSERT_NE(nav, nullptr);
    for (std::string_view name : CityNames()) {
        const std::string c(name);
        SCOPED_TRACE(c);
        GameObject& city = Get("/Areas/Cities/" + c);
        GameObject& deliver = Get("/Areas/DeliverAreas/" + c);
        GameObject& load = Get("/Map/LoadMap/" + c + "Load");
        for (GameObject* volume :
             {&city, &deliver, &load, &Get("/Map/Cities/" + c + "/" + c + "Repair"),
              &Get("/Map/Cities/" + c + "/" + c + "Repair/Jobs"),
              &Get("/Map/Cities/" + c + "/" + c + "Gas")})
            EXPECT_TRUE(IsTrigger(*volume)) << volume->Path();

        // Spawn points stand on the yard, inside the city, and spawning there shows the city.
        const Vec3 park = Get("/Areas/DeliverAreas/" + c + "/ParkPoint").transform().position();
        EXPECT_TRUE(Inside(deliver, park + Vec3(0, 1, 0)));
        for (const char* spot : {"TrailerSpawn", "TruckSpawn"}) {
            const Vec3 p = Get("/Areas/SpawnPoints/" + c + "/" + spot).transform().position();
            fp::RaycastHit hit;
            ASSERT_TRUE(Below(p + Vec3(0, 3, 0), 6, hit)) << spot;
            EXPECT_EQ(hit.collider->gameObject().layer(), fp::layer::Road) << spot;
            EXPECT_TRUE(Inside(city, p + Vec3(0, 1, 0))) << spot;
            EXPECT_TRUE(Inside(load, p + Vec3(0, 1, 0))) << spot;
        }
        for (const char* station : {"Repair", "Repair/Jobs", "Gas"})
            EXPECT_TRUE(Inside(
                city,
                Get("/Map/Cities/" + c + "/" + c + station).transform().position() + Vec3(0, 1, 0)))
                << station;

        for (const char* end : {"Exit", "Enter"}) {
            fp::Transform* piece = nav->transform().Find("City/" + c + end);
            ASSERT_NE(piece, nullptr) << end;
            EXPECT_NE(piece->gameObject().GetComponent<fp::Spline>(), nullptr);
            EXPECT_GE(piece->childCount(), 2u);
        }
    }
    GameObject* spawn = engine.scene().FindWithTag("SpawnPoint");
    ASSERT_NE(spawn, nullptr);
    EXPECT_TRUE(Inside(Get("/Areas/Cities/Berlin"), spawn->transform().position() + Vec3(0, 1, 0)));
}

TEST_F(WorldTest, ATrailerSpawnPointStandsAtKingpinHeightOverTheYard) {
    // A trailer's root is its kingpin's height; spawned lower it would sink into the yard and
    // block a truck backing under it.
    for (std::string_view city : CityNames()) {
        const std::string c(city);
        const Vec3 p = Get("/Areas/SpawnPoints/" + c + "/TrailerSpawn").transform().position();
        fp::RaycastHit hit;
        ASSERT_TRUE(Below(p + Vec3(0, 1, 0), 6, hit, fp::LayerBit(fp::layer::Road))) << c;
        EXPECT_NEAR(p.y - hit.point.y, kTrailerOriginHeight, 0.05f) << c;
    }
}

TEST_F(WorldTest, EveryMapPieceHasALoadingVolumeAndTheVolumesNameTheirPieces) {
    GameObject& map = Get("/Map");
    std::set<std::string> pieces;
    for (fp::Transform* child : map.transform().children())
        if (child->gameObject().name() != "Cities" && child->gameObject().name() != "LoadMap")
            pieces.insert(child->gameObject().name());
    for (fp::Transform* child : Get("/Map/Cities").transform().children())
        pieces.insert(child->gameObject().name());
    EXPECT_EQ(pieces.size(), WorldNodes().size() + WorldRoads().size());

    std::set<std::string> loaded;
    for (fp::Transform* v : Get("/Map/LoadMap").transform().children()) {
        const GameObject& volume = v->gameObject();
        EXPECT_TRUE(IsTrigger(volume)) << volume.name();
        // The loading rule: the piece is the name without "Load", under "Cities" for a city.
        const std::string piece = fp::ReplaceAll(volume.name(), "Load", "");
        const bool isCity = CityIndex(piece) >= 0;
        const fp::Transform* found = map.transform().Find(isCity ? "Cities/" + piece : piece);
        ASSERT_NE(found, nullptr) << volume.name();
        EXPECT_EQ(found->parent(), isCity ? &Get("/Map/Cities").transform() : &map.transform())
            << volume.name();
        loaded.insert(piece);
    }
    EXPECT_EQ(loaded, pieces);

    for (const RoadDef& def : WorldRoads()) {
        const std::string road(def.name);
        SCOPED_TRACE(road);
        GameObject& piece = Get("/Map/" + road);
        // The grass setting hides "Grass": the truck must not be standing on it.
        GameObject& grass = Get("/Map/" + road + "/Grass");
        EXPECT_EQ(grass.GetComponentInChildren<fp::Collider>(true), nullptr);
        // The ground is drawn on its own layer (the weather's splat) and is solid on the road's
        // (touching it is no accident).
        for (fp::Transform* tile : piece.transform().Find("Ground")->children()) {
            EXPECT_EQ(tile->gameObject().layer(), fp::layer::Ground);
            const fp::Transform* solid = tile->Find("Collider");
            ASSERT_NE(solid, nullptr) << tile->gameObject().name();
            EXPECT_EQ(solid->gameObject().layer(), fp::layer::Road);
            EXPECT_NE(solid->gameObject().GetComponent<fp::MeshCollider>(), nullptr);
        }
        for (fp::Transform* section : piece.transform().Find("Road")->children()) {
            EXPECT_EQ(section->gameObject().layer(), fp::layer::Road);
            EXPECT_NE(section->gameObject().GetComponent<fp::MeshCollider>(), nullptr);
        }
    }
}

TEST_F(WorldTest, FromAnyRoadOrYardTheGroundInSightIsShown) {
    // What the loading volumes promise: standing anywhere a truck can stand, every piece whose
    // ground lies within sight (600 m) has a volume around that spot, so no hole opens in view.
    const WorldTerrain& terrain = Terrain();
    const RoadNetwork& network = Network();
    const auto volumeOf = [&](int piece) -> GameObject& {
        const bool road = piece < static_cast<int>(network.roads.size());
        const std::string_view name =
            road ? network.roads[static_cast<std::size_t>(piece)].Def().name
                 : network.nodes[static_cast<std::size_t>(piece) - network.roads.size()].Def().name;
        return Get("/Map/LoadMap/" + std::string(name) + "Load");
    };
    std::vector<Vec3> places;
    for (const RoadGeometry& road : network.roads)
        for (float s = 0; s <= road.length; s += 60.f) places.push_back(road.At(s).point);
    for (const NodeLayout& node : network.nodes)
        for (float u = 0; u <= 230.f; u += 46.f)
            for (float v = -50.f; v <= 50.f; v += 25.f) places.push_back(node.At(u, v));
    for (const Vec3& p : places)
        for (int bz = 0; bz < terrain.blocksZ(); ++bz)
            for (int bx = 0; bx < terrain.blocksX(); ++bx) {
                const int owner = terrain.BlockOwner(bx, bz);
                if (owner < 0) continue;
                const glm::vec2 centre =
                    terrain.origin() + glm::vec2(bx + 0.5f, bz + 0.5f) * WorldTerrain::kBlock;
                if (glm::length(centre - glm::vec2(p.x, p.z)) > 600.f) continue;
                GameObject& volume = volumeOf(owner);
                ASSERT_TRUE(Inside(volume, p + Vec3(0, 1, 0)))
                    << volume.name() << " at " << p.x << "," << p.z;
            }
}

TEST_F(WorldTest, TunnelVolumesSpanTheirTunnels) {
    int tunnels = 0;
    for (const RoadGeometry& road : Network().roads)
        for (const TunnelSpan& span : road.tunnels) {
            ++tunnels;
            SCOPED_TRACE(span.name);
            GameObject& volume = Get("/Map/" + std::string(road.Def().name) + "/" + span.name);
            ASSERT_TRUE(IsTrigger(volume));
            EXPECT_LT(
                Flat(Get(volume.Path() + "/Enter").transform().position(), road.At(span.s0).point),
                0.5f);
            EXPECT_LT(
                Flat(Get(volume.Path() + "/Exit").transform().position(), road.At(span.s1).point),
                0.5f);
            for (float f : {0.1f, 0.5f, 0.9f}) {
                const RoadSample p = road.At(glm::mix(span.s0, span.s1, f));
                EXPECT_TRUE(Inside(volume, p.point + Vec3(0, 2, 0))) << f;
                // Under the roof: the tube's ceiling, not open sky.
                fp::RaycastHit hit;
                EXPECT_TRUE(fp::Physics()->Raycast(p.point + Vec3(0, 1, 0), Vec3(0, 1, 0), 20, hit))
                    << f;
            }
        }
    EXPECT_GT(tunnels, 0);
}

TEST_F(WorldTest, RoadsAreOnTopOfTheGroundAndNothingHangsOverThem) {
    for (const RoadGeometry& road : Network().roads) {
        SCOPED_TRACE(std::string(road.Def().name));
        for (float s = 4.f; s < road.length - 4.f; s += 20.f) {
            const RoadSample p = road.At(s);
            for (float x : {-3.5f, 0.f, 3.5f}) {
                const Vec3 q = p.point + RightOf(p.tangent) * x;
                fp::RaycastHit hit;
                ASSERT_TRUE(Below(q + Vec3(0, 1, 0), 3, hit)) << "s " << s << " x " << x;
                EXPECT_TRUE(hit.collider->gameObject().layer() == fp::layer::Road)
                    << "s " << s << " x " << x << " hit " << hit.collider->gameObject().Path();
                EXPECT_NEAR(hit.point.y, q.y, 0.1f) << "s " << s << " x " << x;
                // A truck is 4 m high: the clear height over the lane is at least a tunnel's.
                EXPECT_FALSE(fp::Physics()->Raycast(q + Vec3(0, 0.5f, 0), Vec3(0, 1, 0), 5.5f, hit))
                    << "s " << s << " x " << x << " hit " << hit.collider->gameObject().Path();
            }
        }
    }
}

TEST_F(WorldTest, EveryOrderedCityPairHasARouteOfNavigationPieces) {
    GameObject* nav = fp::Resources::Load("Navigation");
    ASSERT_NE(nav, nullptr);
    for (std::string_view from : CityNames())
        for (std::string_view to : CityNames()) {
            if (from == to) continue;
            SCOPED_TRACE(std::string(from) + " to " + std::string(to));
            // Choose the pieces as route building does: the exit and entry roads, then every road
            // and junction piece once per matching (From, To) entry.
            std::multiset<std::string> chosen{"City/" + std::string(from) + "Exit",
                                              "City/" + std::string(to) + "Enter"};
            for (const char* group : {"Roads", "Junction"})
                for (fp::Transform* piece : nav->transform().Find(group)->children()) {
                    const auto& path = piece->gameObject().RequireComponent<NavigationPath>();
                    for (int n = path.CopiesFor(from, to); n > 0; --n)
                        chosen.insert(std::string(group) + "/" + piece->gameObject().name());
                }
            const std::vector<std::string> route = RouteOf(from, to);
            EXPECT_EQ(chosen, std::multiset<std::string>(route.begin(), route.end()));
            EXPECT_TRUE(std::any_of(route.begin(), route.end(),
                                    [](const std::string& p) { return !fp::Contains(p, "-"); }));
            for (const std::string& p : route) {
                EXPECT_FALSE(fp::Contains(p, ":") || fp::Contains(p, "|")) << p;
                // Only the entry roads are driven from their end.
                if (!fp::StartsWith(p, "City/")) {
                    EXPECT_FALSE(fp::Contains(fp::ToLower(p), "enter")) << p;
                }
            }
            // The stated scale: about a real kilometre to every 10 world metres of measured route.
            float metres = 0;
            for (const std::string& p : route)
                if (!fp::Contains(p, "-"))
                    metres += nav->transform()
                                  .Find(p)
                                  ->gameObject()
                                  .RequireComponent<fp::Spline>()
                                  .Length();
            const float km = static_cast<float>(RealKm(CityIndex(from), CityIndex(to)));
            EXPECT_GT(metres, 0.5f * km * kWorldMetresPerRealKm);
            EXPECT_LT(metres, 2.f * km * kWorldMetresPerRealKm);
            // One piece leads on into the next (a junction piece overlaps the ends of its roads),
            // from the yard to the destination's delivery bay.
            for (std::size_t k = 0; k + 1 < route.size(); ++k) {
                const GameObject& prev = nav->transform().Find(route[k])->gameObject();
                const GameObject& next = nav->transform().Find(route[k + 1])->gameObject();
                const Vec3 end = DrivenEnds(prev).second, start = DrivenEnds(next).first;
                const float gap = std::min(
                    {Flat(end, start), prev.RequireComponent<fp::Spline>().FindNearest(start).gap,
                     next.RequireComponent<fp::Spline>().FindNearest(end).gap});
                EXPECT_LT(gap, 12.f) << route[k] << " then " << route[k + 1];
            }
        }
}

TEST_F(WorldTest, NavigationPiecesUnderTheRouteObjectLieOnTheRoads) {
    GameObject& route = RouteObjectWithEveryPiece();
    ASSERT_GT(route.transform().childCount(), 0u);
    for (fp::Transform* child : route.transform().children()) {
        const GameObject& piece = child->gameObject();
        SCOPED_TRACE(piece.name());
        const auto& spline = piece.RequireComponent<fp::Spline>();
        ASSERT_GT(spline.Length(), 10.f);
        for (float d = 0; d <= spline.Length(); d += 25.f) {
            // A rescue sets the truck down 3 below a control point: the points float just above the
            // lane.
            fp::RaycastHit hit;
            const Vec3 p = spline.PointAtDistance(d);
            ASSERT_TRUE(Below(p, 6, hit, fp::LayerBit(fp::layer::Road)))
                << "at " << d << " m " << p.x << "," << p.y << "," << p.z;
            EXPECT_GT(hit.distance, 2.5f) << "at " << d;
            EXPECT_LT(hit.distance, 4.5f) << "at " << d;
        }
    }
    // The route as a line runs over the roads too, from the yard to the bay.
    const std::vector<Vec3> line = RouteLine("Frankfurt", "Vienna");
    ASSERT_GT(line.size(), 100u);
    EXPECT_LT(
        Flat(line.front(), Get("/Areas/SpawnPoints/Frankfurt/TruckSpawn").transform().position()),
        3.f);
    EXPECT_TRUE(Inside(Get("/Areas/DeliverAreas/Vienna"), line.back() + Vec3(0, 1, 0)));
    for (std::size_t i = 0; i < line.size(); i += 7) {
        fp::RaycastHit hit;
        ASSERT_TRUE(Below(line[i] + Vec3(0, 1, 0), 2, hit, fp::LayerBit(fp::layer::Road))) << i;
    }
    // The destination's entry road ends in its delivery bay.
    for (std::string_view city : CityNames()) {
        const std::string c(city);
        const Vec3 bay = route.transform().Find(c + "Enter(Clone)")->GetChild(0)->position();
        EXPECT_TRUE(Inside(Get("/Areas/DeliverAreas/" + c), bay)) << c;
        const Vec3 start = route.transform().Find(c + "Exit(Clone)")->GetChild(0)->position();
        EXPECT_LT(
            Flat(start, Get("/Areas/SpawnPoints/" + c + "/TruckSpawn").transform().position()), 3.f)
            << c;
    }
}

TEST_F(WorldTest, DestinationTablesAreRealDistancesBothWays) {
    for (std::string_view from : CityNames()) {
        SCOPED_TRACE(std::string(from));
        const auto& table = DestinationsOf(from);
        std::set<std::string> seen;
        for (const CityRoute& row : table) {
            EXPECT_NE(row.city, from);
            EXPECT_GE(CityIndex(row.city), 0) << row.city;
            EXPECT_TRUE(seen.insert(row.city).second) << row.city;
            EXPECT_GT(row.km, 0);
            const auto& back = DestinationsOf(row.city);
            const auto it = std::find_if(back.begin(), back.end(),
                                         [&](const CityRoute& r) { return r.city == from; });
            ASSERT_NE(it, back.end()) << row.city;
            EXPECT_EQ(it->km, row.km) << row.city;
        }
        EXPECT_EQ(seen.size(), CityNames().size() - 1);
        // Nearest first, as the job board lists them.
        EXPECT_TRUE(
            std::is_sorted(table.begin(), table.end(),
                           [](const CityRoute& a, const CityRoute& b) { return a.km < b.km; }));
    }
    EXPECT_EQ(DestinationsOf("Berlin").front().city, "Leipzig");
    EXPECT_EQ(DestinationsOf("Berlin").front().km, 190);

    EXPECT_TRUE(DestinationsOf("Atlantis").empty());
    EXPECT_TRUE(DestinationsOf("Atlantis").empty());
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return fp::Contains(w, "Atlantis"); }),
              1);
    EXPECT_TRUE(RouteOf("Berlin", "Atlantis").empty());
    EXPECT_TRUE(RouteOf("Berlin", "Berlin").empty());
}

TEST_F(WorldTest, TheWorldBuildsTheSameEveryTime) {
    // Each build in an engine of its own, the template library included.
    const auto build = [] {
        fp::Engine other;
        fp::InstallPhysics(other);
        BuildWorld(other.scene());
        RegisterNavigationTemplate();
        EXPECT_NE(fp::Resources::Load("Navigation"), nullptr);
        return fp::DumpSceneJson(other.scene()) + fp::DumpSceneJson(other.templates());
    };
    const std::string first = build();
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(first, build());
}

/// Facets whose front turns towards `inside` rather than away from it.
int FacetsFacingIn(const fp::Mesh& mesh, const Vec3& inside) {
    int wrong = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        const Vec3 front = glm::cross(b - a, c - a);  // clockwise seen from the front
        if (glm::dot(front, (a + b + c) / 3.f - inside) < 0) ++wrong;
    }
    return wrong;
}

TEST(WorldMeshes, ClosedShapesFaceOutwards) {
    struct Case {
        std::string what;
        std::shared_ptr<fp::Mesh> mesh;
        Vec3 inside;
    };
    MeshBuilder b("test");
    b.Box(Vec3(1, 2, 3), Vec3(2, 4, 6), {}, platform::Euler(0, 30, 0), true);
    auto box = b.Finish();
    b.Cylinder(Vec3(0), 1.f, 3.f, 7, {});
    auto prism = b.Finish();
    b.Cylinder(Vec3(0), 1.f, 3.f, 6, {}, 0.f);
    auto cone = b.Finish();
    b.Gable(Vec3(0), 4.f, 6.f, 2.f, {}, platform::Euler(0, 90, 0));
    auto roof = b.Finish();
    b.Blob(Vec3(0, 5, 0), Vec3(2, 1, 2), {});
    auto blob = b.Finish();
    const Case cases[] = {
        {"box", box, Vec3(1, 2, 3)},   {"prism", prism, Vec3(0, 1.5f, 0)},
        {"cone", cone, Vec3(0, 1, 0)}, {"gable roof", roof, Vec3(0, 0.5f, 0)},
        {"blob", blob, Vec3(0, 5, 0)}, {"house", BuildingMesh(0).mesh, Vec3(0, 3, 0)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.mesh->indices.empty()) << c.what;
        EXPECT_EQ(FacetsFacingIn(*c.mesh, c.inside), 0) << c.what;
    }
}

TEST(WorldMeshes, SignsAndGroundFaceTheirViewers) {
    // A sign is read by someone looking along +z: its letters face -z.
    const auto sign = SignMesh("LEIPZIG", SignStyle::Direction);
    int towardsReader = 0, away = 0;
    for (const Vec3& n : sign->normals) {
        if (n.z < -0.9f) ++towardsReader;
        if (n.z > 0.9f) ++away;
    }
    EXPECT_GT(towardsReader, 3 * away);
    // The ground is seen from above.
    const SolidMesh ground = GroundMesh(Terrain(), {{40, 60}, {41, 60}});
    ASSERT_FALSE(ground.mesh->indices.empty());
    for (const Vec3& n : ground.mesh->normals) EXPECT_GT(n.y, 0.f);
    EXPECT_EQ(ground.collision.indices.size(), ground.mesh->indices.size());
}

}  // namespace
}  // namespace fw
