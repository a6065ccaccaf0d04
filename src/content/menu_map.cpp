#include "content/menu_map.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/ui/mesh_image.h"
#include "content/world/world_layout.h"
#include "platform/base/mathf.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/core/spline.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui_widgets.h"

namespace fw {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Mesh;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;

// The board's middle stands for the middle of the road map; both are fitted to the rig's limits
// (x 790 … 1200, y −1500 … −1245 at the widest zoom), so the whole map fills the widest view.
constexpr Vec2 kWorldCentre{400, -950};
constexpr Vec3 kBoardCentre{17995, 0, -1040};
// Larger than the road map, so land and sea fill every view the rig's limits allow.
constexpr Vec2 kBoardSize{1300, 1700};
// The pins are drawn this much larger than their model, to read from the rig's height.
constexpr float kPinScale = 2.4f;
// How far from a city or junction a route spline's corner points stand, on the board.
constexpr float kCornerInset = 12;

constexpr Color kLowland = Color::FromBytes(92, 140, 74);
constexpr Color kUpland = Color::FromBytes(122, 146, 84);
constexpr Color kAlps = Color::FromBytes(196, 198, 202);
constexpr Color kRoad = Color::FromBytes(214, 214, 206);
constexpr Color kTown = Color::FromBytes(70, 74, 82);
constexpr Color kRoute = Color::FromBytes(255, 150, 20);
constexpr Color kSea = Color::FromBytes(40, 78, 120);
constexpr Color kCoast = Color::FromBytes(196, 188, 140);
constexpr Color kCab = Color::FromBytes(220, 40, 30);
constexpr Color kChassis = Color::FromBytes(40, 40, 44);

std::shared_ptr<platform::Material> Flat(Color color = {1, 1, 1, 1}) {
    auto m = std::make_shared<platform::Material>(platform::Shader::Find("Unlit"));
    m->color = color;
    return m;
}

GameObject& Shape(Transform& parent, std::string name, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<platform::Material> material) {
    GameObject& o = platform::NewObject(std::move(name), &parent);
    o.AddComponent<platform::MeshFilter>(std::move(mesh));
    auto& r = o.AddComponent<platform::MeshRenderer>(std::move(material));
    r.castShadows = false;
    r.receiveShadows = false;
    return o;
}

// A board point relative to the board's middle.
Vec3 OnBoard(Vec2 world) {
    return {(world.x - kWorldCentre.x) * kMenuMapScale, 0,
            (world.y - kWorldCentre.y) * kMenuMapScale};
}

Color GroundAt(const Vec3& p, const Vec3&) {
    // Back to road-map metres: the Alps lie across the south, between Munich and the Po valley.
    const float north = p.z / kMenuMapScale + kWorldCentre.y;
    const float east = p.x / kMenuMapScale + kWorldCentre.x;
    const float ripple = 0.04f * std::sin(east * 0.004f) * std::cos(north * 0.003f);
    auto mix = [](Color a, Color b, float t) {
        t = platform::Clamp01(t);
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1);
    };
    Color c = mix(kLowland, kUpland, (1500 - north) / 3500);
    const float alps = 1 - std::abs(north + 4150) / 800;
    c = mix(c, kAlps, alps * 1.4f);
    c = {c.r + ripple, c.g + ripple, c.b + ripple, 1};
    // The North Sea and the Baltic above Bremen and Berlin, the Adriatic beyond Venice.
    const float shore =
        std::max(north - 4300 + 180 * std::sin(east * 0.0012f),
                 std::min(east - 1500, -5350 - north) + 120 * std::sin(north * 0.002f));
    if (shore > 0) return kSea;
    return mix(c, kCoast, 1 + shore / 60);
}

// A leg from a to b (a excluded): points just after a and just before b keep the curve through
// the corners tight and the legs straight.
void AppendLeg(std::vector<Vec3>& points, Vec3 a, Vec3 b) {
    const float length = glm::length(b - a);
    const Vec3 along = (b - a) / length;
    const float inset = std::min(kCornerInset, length / 3);
    points.push_back(a + along * inset);
    points.push_back(b - along * inset);
    points.push_back(b);
}

Vec3 NodeOnBoard(int node) {
    return OnBoard(WorldNodes()[static_cast<std::size_t>(node)].position);
}

void BuildBoard(Transform& board) {
    auto ground = Mesh::Grid(kBoardSize, 65, 85, {}, GroundAt);
    Shape(board, "Ground", ground, Flat());

    Mesh roads;
    for (const RoadDef& road : WorldRoads()) {
        const std::vector<Vec3> line{NodeOnBoard(road.from), NodeOnBoard(road.to)};
        roads.Append(*Mesh::Ribbon(line, {.width = 3.4f, .lift = 0.3f, .color = kRoad}));
    }
    for (const WorldNode& node : WorldNodes()) {
        const float radius = node.isCity ? 9.f : 4.f;
        roads.Append(
            *Mesh::Cylinder(radius, 0.6f, 16, kTown),
            glm::translate(platform::Mat4(1.f), OnBoard(node.position) + Vec3(0, 0.5f, 0)));
    }
    roads.MarkChanged();
    Shape(board, "Roads", std::make_shared<Mesh>(std::move(roads)), Flat());
}

// One spline per pair of cities, from the first city of the pair to the second along the roads.
void BuildRoutes(Transform& navs) {
    const auto& cities = CityNames();
    for (int a = 0; a < kCityCount; ++a)
        for (int b = a + 1; b < kCityCount; ++b) {
            std::vector<Vec3> points{NodeOnBoard(a)};
            int at = a;
            for (const RouteLeg& leg : RouteLegs(a, b)) {
                const RoadDef& road = WorldRoads()[static_cast<std::size_t>(leg.road)];
                const int next = leg.forward ? road.to : road.from;
                AppendLeg(points, NodeOnBoard(at), NodeOnBoard(next));
                at = next;
            }
            const std::string name = std::string(cities[static_cast<std::size_t>(a)]) +
                                     std::string(cities[static_cast<std::size_t>(b)]);
            GameObject& route =
                Shape(navs, name,
                      Mesh::Ribbon(points, {.width = 6.f, .lift = 0.8f, .color = kRoute}), Flat());
            auto& spline = route.AddComponent<platform::Spline>();
            spline.kind = platform::Spline::Kind::Centripetal;
            for (std::size_t i = 0; i < points.size(); ++i)
                platform::NewObject(std::to_string(i), &route.transform())
                    .transform()
                    .SetLocalPosition(points[i]);
            route.SetActive(false);
        }
}

void BuildPins(Transform& canvas) {
    GameObject& pins = platform::NewObject("Pins", &canvas);
    auto head = std::make_shared<Mesh>();
    head->Append(*Mesh::Cylinder(0.f, 14.f, 10, {}, 4.5f),
                 glm::translate(platform::Mat4(1.f), Vec3(0, 7, 0)));
    head->Append(*Mesh::Sphere(6.5f, 12, 8), glm::translate(platform::Mat4(1.f), Vec3(0, 17, 0)));
    head->MarkChanged();
    auto mark = std::make_shared<Mesh>();
    mark->Append(*Mesh::Cylinder(14.f, 0.8f, 20, kRoute),
                 glm::translate(platform::Mat4(1.f), Vec3(0, 0.8f, 0)));
    mark->Append(*Mesh::Sphere(8.f, 12, 8, kRoute),
                 glm::translate(platform::Mat4(1.f), Vec3(0, 24, 0)));
    mark->Append(*Mesh::Cylinder(1.2f, 18.f, 8, kRoute),
                 glm::translate(platform::Mat4(1.f), Vec3(0, 9, 0)));
    mark->MarkChanged();
    for (int c = 0; c < kCityCount; ++c) {
        GameObject& pin = platform::NewObject(std::string(CityNames()[static_cast<std::size_t>(c)]),
                                              &pins.transform());
        pin.transform().SetLocalPosition(NodeOnBoard(c));
        pin.transform().SetLocalScale(Vec3(kPinScale));
        // The plain pin: the job board colours its Image (white, green for the current city).
        GameObject& image = Shape(pin.transform(), "Image", head, Flat());
        image.AddComponent<platform::Image>();
        image.AddComponent<MeshImage>();
        GameObject& to = Shape(pin.transform(), "To", mark, Flat());
        to.SetActive(false);
    }
}

void BuildTractor(Transform& map) {
    GameObject& tractor = platform::NewObject("Tractor", &map);
    tractor.AddComponent<platform::SplineFollower>();
    GameObject& shadow = Shape(tractor.transform(), "Shadow", Mesh::Cylinder(11.f, 0.3f, 20),
                               Flat(Color::FromBytes(20, 24, 20)));
    shadow.transform().SetLocalPosition({0, 0.5f, 0});
    // Stands for the player's truck until the garage puts a model of it here.
    auto cab = std::make_shared<Mesh>();
    cab->Append(*Mesh::Box({12, 10, 9}, kCab), glm::translate(platform::Mat4(1.f), Vec3(0, 6, 6)));
    cab->Append(*Mesh::Box({12, 5, 12}, kChassis),
                glm::translate(platform::Mat4(1.f), Vec3(0, 3, -5)));
    cab->MarkChanged();
    Shape(tractor.transform(), "Cab", std::move(cab), Flat());
    tractor.SetActive(false);
}

void BuildRig(Transform& map, std::shared_ptr<platform::RenderTexture> target) {
    GameObject& frame = platform::NewObject("NavFrame", &map);
    frame.transform().SetPosition(kMenuMapFrameOrigin);
    // Local x east, local y north, local z down into the board.
    frame.transform().SetLocalEulerAngles({90, 0, 0});
    GameObject& rig = platform::NewObject("NavCam", &frame.transform());
    rig.transform().SetLocalPosition({1039, -1065, -kMenuMapCameraHeight});
    GameObject& eye = platform::NewObject("MenuNavCam", &rig.transform());
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.fieldOfView = 70;
    camera.nearClipPlane = 1;
    camera.farClipPlane = kMenuMapCameraHeight + 200;
    camera.clearFlags = platform::CameraClear::SolidColor;
    camera.backgroundColor = kSea;
    camera.cullingMask = platform::LayerBit(platform::layer::UI);
    camera.targetTexture = std::move(target);
}

}  // namespace

Vec3 MenuMapPoint(Vec2 world) {
    return kBoardCentre + OnBoard(world);
}

void BuildMenuNavigation(Transform& assets, std::shared_ptr<platform::RenderTexture> target) {
    GameObject& map = platform::NewObject("MenuNavigation", &assets);
    map.transform().SetPosition(kBoardCentre);
    GameObject& board = platform::NewObject("Board", &map.transform());
    BuildBoard(board.transform());
    GameObject& navs = platform::NewObject("Navs", &map.transform());
    BuildRoutes(navs.transform());
    GameObject& canvas = platform::NewObject("Canvas", &map.transform());
    BuildPins(canvas.transform());
    BuildTractor(map.transform());
    BuildRig(map.transform(), std::move(target));
    map.SetLayerRecursively(platform::layer::UI);
    // Shown only while a menu shows the map.
    map.SetActive(false);
}

}  // namespace fw
