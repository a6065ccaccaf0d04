/*
 * Builds a self-running demo scene in code: a truck circling a ring road among hills, trees and
 * houses, under a sky with a dashboard on top. BuildDemo creates the director first, then passes
 * it to the truck and dashboard builders, which store references to wheels, beams, gauges and
 * texts in it. From then on DemoDirector::Update does all the work each frame, reading keys,
 * moving the truck and camera and writing the gauges. Registration only hands the builder to the
 * scene manager.
 */
#include "content/demo_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/render/post_processing.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/ui/ui.h"

namespace fw {
namespace {

namespace fp = platform;
using fp::Color;
using fp::GameObject;
using fp::kTwoPi;
using fp::Material;
using fp::Mesh;
using fp::Vec2;
using fp::Vec3;

constexpr float kRingRadius = 42.f;
constexpr float kLaneOffset = 2.f;  // the truck keeps to the right-hand lane
// Half the width lies on each side of the ring, so the asphalt covers radii 37.5 to 46.5 and the
// truck's path at 42 + 2 = 44 runs in the outer half.
constexpr float kRoadWidth = 9.f;

// Every call makes a separate material, so parts that are to share one must share the returned
// pointer, as the Palette members do.
std::shared_ptr<Material> MakeMaterial(const char* shader, Color color, float gloss = 0.2f,
                                       const char* name = "") {
    auto m = std::make_shared<Material>(fp::Shader::Find(shader), name);
    m->color = color;
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Position and angles are local to the parent. The layer defaults to Vehicle, which suits the
// truck's parts; scenery has to pass its own layer, as each call in BuildWorld does.
GameObject& Part(GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> material, Vec3 position, Vec3 euler = {0, 0, 0},
                 int layer = fp::layer::Vehicle) {
    GameObject& o = fp::NewObject(name, &parent.transform());
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    o.SetLayer(layer);
    o.AddComponent<fp::MeshFilter>(std::move(mesh));
    o.AddComponent<fp::MeshRenderer>(std::move(material));
    return o;
}

/// Ring points of `radius` round the origin.
std::vector<Vec3> Ring(float radius, int segments) {
    // Starts on +x and turns towards +z. The first point is not repeated at the end, so whoever
    // uses the points must close the loop. With 96 segments at radius 42 the points stand about
    // 2.75 m apart.
    std::vector<Vec3> points;
    for (int i = 0; i < segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        points.emplace_back(std::cos(a) * radius, 0.f, std::sin(a) * radius);
    }
    return points;
}

/// Flat near the ring, rolling hills further out.
float GroundHeight(float x, float z) {
    // Zero up to 75 m from the origin, which keeps the road level, and at full strength from 195
    // m. Squaring the rise makes the slope begin gently: at 135 m the rise is 0.5 and the hills
    // reach a quarter of their height. The bracket ranges within 14 ± 15, so a far hollow can dip
    // slightly below zero.
    const float d = std::sqrt(x * x + z * z);
    const float rise = fp::Clamp01((d - 75.f) / 120.f);
    return rise * rise *
           (9.f * std::sin(x * 0.021f) * std::cos(z * 0.017f) + 14.f +
            6.f * std::sin(x * 0.05f + z * 0.03f));
}

/// Drives the truck round the ring, follows it with the camera and shows its speed and fuel on
/// the dashboard; the demo's keys switch headlights, rain, the time of day and the camera.
class DemoDirector final : public fp::ComponentOf<DemoDirector> {
  public:
    // These references are filled while the scene is built. Update tests each one before using it,
    // so a part that was not set is simply not driven.
    fp::Ref<GameObject> truck;
    fp::Ref<GameObject> camera;
    fp::Ref<fp::Image> speedGauge;
    fp::Ref<fp::Image> fuelGauge;
    fp::Ref<fp::Text> speedText;
    fp::Ref<fp::Text> warning;
    fp::Ref<fp::SkyController> sky;
    std::vector<fp::Ref<fp::Projector>> beams;
    std::vector<fp::Ref<GameObject>> wheels;
    fp::Ref<fp::RainEffect> rain;
    // Radians round the ring, from +x towards +z, matching Ring. It keeps growing and is not
    // wrapped, as only its sine and cosine are used.
    float angle = 0.6f;
    float speed = 12.f;  // m/s
    // A fraction of a full tank. Like speed, it is recomputed in every Update before it is read,
    // so the starting value here does not last.
    float fuel = 0.18f;

    void Update() override {
        const float dt = fp::Time::deltaTime();
        const fp::Input& in = fp::GetInput();
        if (in.GetKeyDown(fp::Key::L))
            for (auto& b : beams)
                if (b) b->SetEnabled(!b->enabled());
        // Handled before the weather block below, so the road and clouds follow the switch within
        // the same frame.
        if (in.GetKeyDown(fp::Key::P) && rain) rain->intensity = rain->intensity > 0 ? 0.f : 0.8f;
        if (in.GetKeyDown(fp::Key::T) && sky) sky->SetHour(sky->hour() + 3.f);
        if (in.GetKeyDown(fp::Key::V)) chase_ = !chase_;
        if (sky) {
            const bool night = sky->IsNight() || sky->DayNightBlend() < 0.35f;
            for (auto& b : beams)
                if (b && !userBeams_) b->SetEnabled(night);
            if (in.GetKeyDown(fp::Key::L)) userBeams_ = true;
        }
        if (rain) {
            // Rain brings its clouds: a grey, hazy sky and a soaked road.
            const float wet = rain->intensity > 0 ? 1.f : 0.f;
            // Written on every frame while there is a rain effect, so a wetness set elsewhere
            // would not survive the next Update.
            fp::RenderSettings::Current().wetness = wet;
            if (sky) {
                // Dry weather gives cover 0.25, brightness 1 and fogginess 0; rain gives 0.9, 0.55
                // and 0.5. The dry cover equals the one BuildDemo sets, so the first Update causes
                // no jump.
                sky->cloudCoverage = 0.25f + 0.65f * wet;
                sky->cloudBrightness = 1.f - 0.45f * wet;
                sky->atmosphereFogginess = 0.5f * wet;
            }
        }

        // The truck: steady speed round the ring, a gentle surge so the gauge moves.
        const float t = static_cast<float>(fp::Time::time());
        // Swings between 9.5 and 14.5 m/s, which the dashboard shows as about 34 to 52 km/h.
        speed = 12.f + 2.5f * std::sin(t * 0.4f);
        const float radius = kRingRadius + kLaneOffset;
        // Distance along an arc divided by its radius is the angle in radians. At 12 m/s on the 44
        // m path that is 0.27 radians a second, or a lap in about 23 seconds.
        angle += speed / radius * dt;
        if (GameObject* body = truck.get()) {
            const Vec3 p(std::cos(angle) * radius, 0.f, std::sin(angle) * radius);
            // The direction in which the position moves as the angle grows, already of unit
            // length. At angle 0 the truck stands at (44, 0, 0) and faces +z.
            const Vec3 heading(-std::sin(angle), 0.f, std::cos(angle));
            body->transform().SetPositionAndRotation(p, fp::LookRotation(heading));
            // Dividing by the wheel radius of 0.5 m gives radians a second, and 57.2958 turns them
            // into degrees. It must change together with the tyre mesh in BuildTruck, or the
            // wheels will appear to slip.
            spin_ += speed / 0.5f * dt * 57.2958f;
            // Setting the angles replaces the whole rotation, so the 90 degrees that lay the
            // cylinder's axis across the truck have to be given again each time.
            for (auto& w : wheels)
                if (w) w->transform().SetLocalEulerAngles({spin_, 0.f, 90.f});
            // Runs after the truck has been placed, so the camera follows this frame's position
            // and does not trail by one frame.
            if (GameObject* cam = camera.get()) {
                // The heading turned a quarter within the ground plane: it equals (cos, 0, sin) of
                // the angle and points from the ring's centre through the truck.
                const Vec3 outward(heading.z, 0.f, -heading.x);
                // The chase view sits 19 m behind the truck, 9 m towards the ring's centre and 7.5
                // m up, so it sees the truck's inner side. The other view stands 30 m up at 1.6
                // times the truck's radius, about 70 m from the centre, looking inwards.
                const Vec3 eye = chase_ ? p - heading * 19.f - outward * 9.f + Vec3(0, 7.5f, 0)
                                        : Vec3(0, 30.f, 0) + p * 1.6f;
                const Vec3 look = chase_ ? p + heading * 4.f + Vec3(0, 1.f, 0) : p;
                // The position has to be set first, because LookAt takes its direction from where
                // the camera stands.
                cam->transform().SetPosition(eye);
                cam->transform().LookAt(look);
            }
        }
        // Drifts slowly between 0.16 and 0.18 so that the needle-thin share on the gauge moves; it
        // does not depend on the distance driven.
        fuel = 0.18f - 0.02f * (0.5f + 0.5f * std::sin(t * 0.15f));
        const float kmh = speed * 3.6f;
        // 120 km/h fills three quarters of the ring. At 43.2 km/h the fill is 0.36 × 0.75 = 0.27.
        if (speedGauge) speedGauge->SetFillAmount(kmh / 120.f * 0.75f);
        if (fuelGauge) fuelGauge->SetFillAmount(fuel);
        if (speedText) speedText->text = std::to_string(fp::RoundToInt(kmh)) + "\nkm/h";
        // The sign of the sine makes a hard blink between alpha 1 and 0.55, with a full cycle of
        // about 1.26 seconds.
        if (warning) warning->color.a = 0.55f + 0.45f * (std::sin(t * 5.f) > 0 ? 1.f : 0.f);
    }

  private:
    // Wheel turn in degrees, shared by all the wheels and summed over the frames.
    float spin_ = 0;
    bool chase_ = true;
    bool userBeams_ = false;
};

// The materials of the whole scene, one of each. BuildDemo's instance is local, but the parts hold
// shared pointers, so the materials outlive it. A change to one shows on each part that uses it.
struct Palette {
    // White, because the tint comes from the colours that grassAt supplies to the ground mesh.
    std::shared_ptr<Material> grass =
        MakeMaterial("Legacy Shaders/Diffuse", {1, 1, 1, 1}, 0.f, "Grass");
    std::shared_ptr<Material> road =
        MakeMaterial("Standard (Specular setup)", Color(0.22f, 0.22f, 0.24f), 0.25f, "Asphalt");
    std::shared_ptr<Material> paint =
        MakeMaterial("Standard", Color(0.95f, 0.95f, 0.9f), 0.3f, "Road paint");
    std::shared_ptr<Material> yellow =
        MakeMaterial("Standard", Color(0.95f, 0.75f, 0.15f), 0.3f, "Kerb paint");
    std::shared_ptr<Material> trunk =
        MakeMaterial("Mobile/Diffuse", Color(0.42f, 0.28f, 0.16f), 0.f, "Bark");
    std::shared_ptr<Material> leaves =
        MakeMaterial("Legacy Shaders/Diffuse", Color(0.2f, 0.5f, 0.2f), 0.f, "Leaves");
    std::shared_ptr<Material> leavesDark =
        MakeMaterial("Legacy Shaders/Diffuse", Color(0.13f, 0.38f, 0.18f), 0.f, "Pine");
    std::shared_ptr<Material> wall =
        MakeMaterial("Standard", Color(0.9f, 0.86f, 0.78f), 0.1f, "Wall");
    std::shared_ptr<Material> roof =
        MakeMaterial("Standard", Color(0.65f, 0.22f, 0.16f), 0.2f, "Roof");
    std::shared_ptr<Material> window =
        MakeMaterial("Standard", Color(0.25f, 0.35f, 0.45f), 0.9f, "Window");
    std::shared_ptr<Material> cab =
        MakeMaterial("Standard (Specular setup)", Color(0.75f, 0.08f, 0.07f), 0.75f, "Cab paint");
    std::shared_ptr<Material> chrome =
        MakeMaterial("Standard", Color(0.8f, 0.8f, 0.82f), 0.9f, "Chrome");
    std::shared_ptr<Material> chassis =
        MakeMaterial("Standard", Color(0.12f, 0.12f, 0.13f), 0.3f, "Chassis");
    std::shared_ptr<Material> tyre =
        MakeMaterial("Mobile/Diffuse", Color(0.06f, 0.06f, 0.06f), 0.f, "Tyre");
    std::shared_ptr<Material> glass =
        MakeMaterial("Standard", Color(0.1f, 0.14f, 0.2f), 0.95f, "Glass");
    std::shared_ptr<Material> box =
        MakeMaterial("Standard", Color(0.92f, 0.93f, 0.95f), 0.4f, "Trailer box");
    std::shared_ptr<Material> stripe =
        MakeMaterial("Standard", Color(0.1f, 0.35f, 0.75f), 0.5f, "Trailer stripe");
    std::shared_ptr<Material> lamp =
        MakeMaterial("Unlit", Color(1.f, 0.97f, 0.85f), 0.f, "Head lamp");
    std::shared_ptr<Material> tail =
        MakeMaterial("Unlit", Color(0.9f, 0.1f, 0.05f), 0.f, "Tail lamp");
    std::shared_ptr<Material> post =
        MakeMaterial("Mobile/Diffuse", Color(0.55f, 0.55f, 0.58f), 0.f, "Post");
    std::shared_ptr<Material> sign =
        MakeMaterial("Standard", Color(0.1f, 0.45f, 0.2f), 0.3f, "Sign");
    Palette() {
        // The member initialisers have run by now, so the pointers are set. Only the asphalt and
        // its white paint get this value, which stays at 1; the part that changes with the rain is
        // the wetness in the render settings.
        road->SetFloat("_Wet", 1.f);
        road->SetColor("_SpecColor", Color(0.12f, 0.12f, 0.12f));
        paint->SetFloat("_Wet", 1.f);
        cab->SetColor("_SpecColor", Color(0.35f, 0.35f, 0.35f));
        chrome->SetFloat("_Metallic", 1.f);
        lamp->SetColor("_EmisColor", Color(0.6f, 0.6f, 0.5f));
    }
};

// All parts are direct children in the truck's own frame, with +z forward and y = 0 on the road.
// The trailer hangs on the same root and so moves rigidly with the cab, without bending at the
// coupling. Wheels and beams are also entered in the director, which has to exist before this
// runs.
void BuildTruck(GameObject& truck, const Palette& p, DemoDirector& director) {
    truck.SetTag("Player");
    auto boxMesh = [](Vec3 size) { return Mesh::Box(size); };
    GameObject& chassis =
        Part(truck, "Chassis", boxMesh({2.1f, 0.35f, 6.2f}), p.chassis, {0, 0.85f, 0.4f});
    (void)chassis;
    // The cab: body, roof spoiler, windscreen, grille, lamps.
    Part(truck, "Cab", boxMesh({2.45f, 2.3f, 2.2f}), p.cab, {0, 2.2f, 2.35f});
    Part(truck, "Spoiler", Mesh::Wedge({2.4f, 0.9f, 1.6f}), p.cab, {0, 3.8f, 2.1f}, {0, 180, 0});
    Part(truck, "Windscreen", boxMesh({2.2f, 0.95f, 0.06f}), p.glass, {0, 2.75f, 3.47f},
         {-8, 0, 0});
    // The cab's front face lies at 2.35 + 1.1 = 3.45. The grille reaches 3.495, since faces in
    // exactly the same plane would flicker.
    Part(truck, "Grille", boxMesh({1.9f, 0.8f, 0.05f}), p.chrome, {0, 1.55f, 3.47f});
    Part(truck, "Bumper", boxMesh({2.5f, 0.35f, 0.3f}), p.chassis, {0, 0.85f, 3.5f});
    // The cab is 1.225 wide to each side, and the panes reach 1.265, again just proud of the
    // surface.
    Part(truck, "SideWindowL", boxMesh({0.05f, 0.75f, 1.0f}), p.glass, {-1.24f, 2.75f, 2.8f});
    Part(truck, "SideWindowR", boxMesh({0.05f, 0.75f, 1.0f}), p.glass, {1.24f, 2.75f, 2.8f});
    Part(truck, "Exhaust", Mesh::Cylinder(0.09f, 2.2f, 8), p.chrome, {1.15f, 2.6f, 1.15f});
    // Turned about x so that the upright cylinder lies along the truck.
    Part(truck, "TankL", Mesh::Cylinder(0.35f, 1.3f, 10), p.chrome, {-1.05f, 0.9f, 1.0f},
         {90, 0, 0});
    // The trailer: a box on its own chassis, coupled behind the cab.
    Part(truck, "TrailerBox", boxMesh({2.5f, 2.9f, 11.5f}), p.box, {0, 2.75f, -5.4f});
    // The box side is at 1.25 and the stripe fills 1.25 to 1.27, so it lies on the outside. A
    // wider box needs both stripes moved out with it.
    Part(truck, "TrailerStripeL", boxMesh({0.02f, 0.5f, 11.3f}), p.stripe, {-1.26f, 2.2f, -5.4f});
    Part(truck, "TrailerStripeR", boxMesh({0.02f, 0.5f, 11.3f}), p.stripe, {1.26f, 2.2f, -5.4f});
    Part(truck, "TrailerChassis", boxMesh({1.9f, 0.3f, 11.f}), p.chassis, {0, 1.15f, -5.4f});
    const auto tyre = Mesh::Cylinder(0.5f, 0.38f, 14);
    // Two axles under the cab unit and two under the trailer; with a wheel on each side that makes
    // eight, all sharing one mesh.
    const float wheelZ[] = {2.55f, -0.65f, -8.2f, -9.6f};
    for (float z : wheelZ)
        for (float side : {-1.f, 1.f}) {
            // The height of 0.5 equals the tyre's radius, so the wheels just touch the road at y =
            // 0.
            GameObject& w = Part(truck, "Wheel", tyre, p.tyre, {side * 1.08f, 0.5f, z}, {0, 0, 90});
            director.wheels.emplace_back(&w);
        }
    Part(truck, "LampL", boxMesh({0.35f, 0.18f, 0.05f}), p.lamp, {-0.85f, 1.15f, 3.66f});
    Part(truck, "LampR", boxMesh({0.35f, 0.18f, 0.05f}), p.lamp, {0.85f, 1.15f, 3.66f});
    // The trailer box ends at -5.4 - 5.75 = -11.15, and the lamps' rear faces stand a little
    // behind that at -11.195.
    Part(truck, "TailL", boxMesh({0.3f, 0.15f, 0.05f}), p.tail, {-1.0f, 1.1f, -11.17f});
    Part(truck, "TailR", boxMesh({0.3f, 0.15f, 0.05f}), p.tail, {1.0f, 1.1f, -11.17f});
    for (float side : {-0.85f, 0.85f}) {
        GameObject& beam = fp::NewObject("Projector", &truck.transform());
        beam.transform().SetLocalPosition({side, 1.2f, 3.7f});
        // Pitched down 7 degrees from 1.2 m up, the beam's centre meets a level road about 9.8 m
        // ahead, well within the 55 m reach set below.
        beam.transform().SetLocalEulerAngles({7, 0, 0});
        auto& projector = beam.AddComponent<fp::Projector>();
        projector.farClipPlane = 55;
        projector.fieldOfView = 60;
        projector.intensity = 1.8f;
        // Starts dark; the director's Update decides from the sky whether the beams are on.
        projector.SetEnabled(false);
        director.beams.emplace_back(&projector);
    }
}

void BuildWorld(const Palette& p) {
    GameObject& world = fp::NewObject("World");
    // The fixed seed gives the same forest on every run. The trees draw from it in a fixed order
    // (angle, distance, scale, turn), so one more draw anywhere shifts all the trees after it.
    fp::Random random(2024);
    // Ground: grass in patches, browner on the hills.
    const auto grassAt = [&](const Vec3& pos, const Vec3& n) {
        // Runs from 0 to 1 in broad waves across the field, and brightens the green where it is
        // high.
        const float patch = 0.5f + 0.5f * std::sin(pos.x * 0.13f) * std::cos(pos.z * 0.11f);
        // Full hill tint from 20 m upwards. At 10 m, half of it applies: red gains 0.06 and green
        // loses 0.04.
        const float hill = fp::Clamp01(pos.y / 20.f);
        Color c(0.34f + 0.10f * patch, 0.47f + 0.07f * patch, 0.22f, 1);
        c = {c.r + hill * 0.12f, c.g - hill * 0.08f, c.b + hill * 0.04f, 1};
        // The normal's upward part is 1 on level ground. Steeper ground loses up to 15 percent of
        // red and green, while blue is left alone.
        const float flat = fp::Clamp01(n.y);
        return Color(c.r * (0.85f + 0.15f * flat), c.g * (0.85f + 0.15f * flat), c.b, 1);
    };
    // In 100 m pieces, so the renderer skips the ones out of view. Every piece has the same grid,
    // so the edges of neighbours meet without cracks.
    GameObject& ground = fp::NewObject("Ground", &world.transform());
    // Nine by nine pieces cover -450 to 450 m on both axes.
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) {
            const Vec3 centre(100.f * static_cast<float>(i), 0.f, 100.f * static_cast<float>(j));
            const int cells = 7;
            // The grid asks in coordinates local to the piece. Adding the centre gives world
            // coordinates, so neighbours compute the same height along a shared edge.
            const auto height = [centre](float x, float z) {
                return GroundHeight(x + centre.x, z + centre.z);
            };
            const auto colour = [&grassAt, centre](const Vec3& pos, const Vec3& n) {
                return grassAt(pos + centre, n);
            };
            GameObject& piece =
                Part(ground, "Piece", Mesh::Grid({100, 100}, cells, cells, height, colour), p.grass,
                     centre, {0, 0, 0}, fp::layer::Ground);
            piece.GetComponent<fp::MeshRenderer>()->isStatic = true;
            piece.GetComponent<fp::MeshRenderer>()->castShadows = false;
        }

    // The ring road, its edge lines, the dashed centre line and a yellow kerb inside.
    GameObject& road = fp::NewObject("Road", &world.transform());
    // One set of points serves all five ribbons, so the lines and kerb follow the asphalt's curve
    // exactly.
    const auto ring = Ring(kRingRadius, 96);
    const auto ribbon = [&](const char* name, Mesh::RibbonOptions o, std::shared_ptr<Material> m) {
        // Joins the last point to the first, which Ring leaves open.
        o.closed = true;
        GameObject& g = Part(road, name, Mesh::Ribbon(ring, o), std::move(m), {0, 0, 0}, {0, 0, 0},
                             fp::layer::Road);
        g.GetComponent<fp::MeshRenderer>()->isStatic = true;
        g.GetComponent<fp::MeshRenderer>()->castShadows = false;
    };
    // The lifts put the layers above the flat ground in order: asphalt 0.03, paint 0.045, kerb
    // 0.08. Equal heights would make the surfaces flicker through each other.
    ribbon("Asphalt", {.width = kRoadWidth, .lift = 0.03f}, p.road);
    // An offset of -4.15 puts this line at radius 37.85, on the inner side; its partner is at
    // 46.15.
    ribbon("EdgeLeft", {.width = 0.18f, .offset = -kRoadWidth * 0.5f + 0.35f, .lift = 0.045f},
           p.paint);
    ribbon("EdgeRight", {.width = 0.18f, .offset = kRoadWidth * 0.5f - 0.35f, .lift = 0.045f},
           p.paint);
    ribbon("CentreLine", {.width = 0.15f, .lift = 0.045f, .dash = 3.f, .gap = 4.f}, p.paint);
    // Centred at -4.75 and 0.5 wide, it covers radii 37 to 37.5 and so touches the asphalt's inner
    // edge without lying on it.
    ribbon("Kerb",
           {.width = 0.5f,
            .offset = -kRoadWidth * 0.5f - 0.25f,
            .lift = 0.08f,
            .dash = 1.f,
            .gap = 1.f},
           p.yellow);

    // Trees: two kinds, shared meshes and materials, so the renderer draws each kind at once.
    const auto trunkMesh = Mesh::Cylinder(0.22f, 2.4f, 6);
    const auto crownMesh = Mesh::Sphere(1.7f, 7, 5);
    const auto pineMesh = Mesh::Cylinder(1.6f, 4.8f, 7, {}, 0.f);
    GameObject& trees = fp::NewObject("Trees", &world.transform());
    for (int i = 0; i < 260; ++i) {
        const float a = random.Range(0.f, kTwoPi);
        // Every fourth tree, 65 of the 260, stands inside the ring.
        const bool inside = i % 4 == 0;
        // Inner trees keep to 5 to 31 m and outer ones to 51 to 260 m. The asphalt begins at 37.5
        // and ends at 46.5, so even the widest round crown, 1.7 × 1.5 = 2.55 m, stays clear of it.
        const float d =
            inside ? random.Range(5.f, kRingRadius - 11.f) : random.Range(kRingRadius + 9.f, 260.f);
        const Vec3 at(std::cos(a) * d, 0.f, std::sin(a) * d);
        GameObject& tree = fp::NewObject("Tree", &trees.transform());
        // Sunk by 0.1 m, so that the foot of the trunk does not show a gap on sloping ground.
        tree.transform().SetLocalPosition({at.x, GroundHeight(at.x, at.z) - 0.1f, at.z});
        const float s = random.Range(0.8f, 1.5f);
        tree.transform().SetLocalScale({s, s, s});
        tree.transform().SetLocalEulerAngles({0, random.Range(0.f, 360.f), 0});
        tree.SetLayer(fp::layer::Tree);
        // The trunk is 2.4 high and centred at 1.2, so its foot is at the tree's origin and
        // scaling the tree leaves it on the ground.
        Part(tree, "Trunk", trunkMesh, p.trunk, {0, 1.2f, 0}, {0, 0, 0}, fp::layer::Tree);
        // Every third tree is a pine, chosen independently of the inside test, so both kinds occur
        // on both sides of the road. Each crown starts below the trunk's top at 2.4 and hides it.
        if (i % 3 == 0)
            Part(tree, "Crown", pineMesh, p.leavesDark, {0, 4.2f, 0}, {0, 0, 0}, fp::layer::Tree);
        else
            Part(tree, "Crown", crownMesh, p.leaves, {0, 3.4f, 0}, {0, 0, 0}, fp::layer::Tree);
    }

    // A few houses and a road sign.
    GameObject& houses = fp::NewObject("Houses", &world.transform());
    const auto houseMesh = Mesh::Box({7, 4, 9});
    const auto roofMesh = Mesh::Wedge({7.6f, 2.4f, 4.8f});
    const auto windowMesh = Mesh::Box({0.05f, 1.1f, 1.3f});
    for (int i = 0; i < 9; ++i) {
        // One house every 40 degrees, with the whole circle turned by 0.35 radians.
        const float a = kTwoPi * static_cast<float>(i) / 9.f + 0.35f;
        // Cycles through 70, 84 and 98 m, so the houses do not stand in a plain circle.
        const float d = 70.f + static_cast<float>(i % 3) * 14.f;
        GameObject& house = fp::NewObject("House", &houses.transform());
        house.transform().SetLocalPosition({std::cos(a) * d, 0, std::sin(a) * d});
        // Turning by minus the angle points the house's local +x away from the centre. The windows
        // on its -x side therefore look towards the road.
        house.transform().SetLocalEulerAngles({0, -a * 57.2958f, 0});
        house.SetLayer(fp::layer::Buildings);
        Part(house, "Walls", houseMesh, p.wall, {0, 2, 0}, {0, 0, 0}, fp::layer::Buildings);
        // The wedges are 2.4 high and centred at 5.2, so they begin at 4, the top of the walls.
        // The second is turned half round, and the two overlap by 0.4 m in the middle, leaving no
        // slit.
        Part(house, "RoofFront", roofMesh, p.roof, {0, 5.2f, 2.2f}, {0, 0, 0},
             fp::layer::Buildings);
        Part(house, "RoofBack", roofMesh, p.roof, {0, 5.2f, -2.2f}, {0, 180, 0},
             fp::layer::Buildings);
        // The wall's face is at -3.5 and the panes reach -3.545, so they show in front of it.
        for (float z : {-2.5f, 0.f, 2.5f})
            Part(house, "Window", windowMesh, p.window, {-3.52f, 2.3f, z}, {0, 0, 0},
                 fp::layer::Buildings);
    }
    GameObject& sign = fp::NewObject("Sign", &world.transform());
    sign.transform().SetLocalPosition({kRingRadius + 7.f, 0, -6.f});
    // The quarter turn lays the board's 3 m width along world z, with its faces towards the road
    // and away from it.
    sign.transform().SetLocalEulerAngles({0, 90, 0});
    sign.SetLayer(fp::layer::Props);
    Part(sign, "Post", Mesh::Cylinder(0.08f, 3.f, 6), p.post, {-1.1f, 1.5f, 0}, {0, 0, 0},
         fp::layer::Props);
    Part(sign, "Post", Mesh::Cylinder(0.08f, 3.f, 6), p.post, {1.1f, 1.5f, 0}, {0, 0, 0},
         fp::layer::Props);
    Part(sign, "Board", Mesh::Box({3.f, 1.4f, 0.08f}), p.sign, {0, 2.8f, 0}, {0, 0, 0},
         fp::layer::Props);
}

std::shared_ptr<fp::Sprite> Shape(fp::SpriteShape shape, float radius = 0, float thickness = 0.2f) {
    auto s = std::make_shared<fp::Sprite>();
    s->shape = shape;
    s->radius = radius;
    s->thickness = thickness;
    return s;
}

fp::RectTransform& UiNode(fp::Transform& parent, const char* name, Vec2 anchor, Vec2 position,
                          Vec2 size) {
    fp::RectTransform& rt = fp::CreateUiObject(fp::Engine::Current().scene(), name, &parent);
    // Both anchors are the same point, so the rectangle does not stretch with its parent and
    // sizeDelta is its real size.
    rt.SetAnchors(anchor, anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

fp::Text& Label(fp::Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                std::string text, int fontSize, Color color,
                fp::TextAnchor alignment = fp::TextAnchor::MiddleCenter) {
    fp::Text& t =
        UiNode(parent, name, anchor, position, size).gameObject().AddComponent<fp::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    // Text takes no pointer hits, so a label cannot block a control beneath it.
    t.raycastTarget = false;
    return t;
}

// Leaves raycastTarget at its default. Callers using the image as mere decoration switch it off on
// the returned reference.
fp::Image& Picture(fp::Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                   std::shared_ptr<fp::Sprite> sprite, Color color) {
    fp::Image& i =
        UiNode(parent, name, anchor, position, size).gameObject().AddComponent<fp::Image>();
    i.sprite = std::move(sprite);
    i.color = color;
    return i;
}

// Returns the filled ring and not the gauge's own node, because the ring is what the director
// updates. Callers reach the node through the ring's parent.
fp::Image& Gauge(fp::Transform& parent, const char* name, Vec2 position, float size, Color color,
                 float fill) {
    fp::Transform& g = UiNode(parent, name, {0.5f, 0.5f}, position, {size, size}).transform();
    Picture(g, "Back", {0.5f, 0.5f}, {0, 0}, {size, size}, Shape(fp::SpriteShape::Circle),
            Color(0.05f, 0.06f, 0.08f, 0.85f))
        .raycastTarget = false;
    // Same size and thickness as the coloured ring, so the faint track shows where that one is not
    // filled.
    Picture(g, "Track", {0.5f, 0.5f}, {0, 0}, {size * 0.86f, size * 0.86f},
            Shape(fp::SpriteShape::Ring, 0, 0.16f), Color(1, 1, 1, 0.12f))
        .raycastTarget = false;
    fp::Image& radial = Picture(g, "Radial", {0.5f, 0.5f}, {0, 0}, {size * 0.86f, size * 0.86f},
                                Shape(fp::SpriteShape::Ring, 0, 0.16f), color);
    radial.type = fp::ImageType::Filled;
    radial.fillMethod = fp::FillMethod::Radial360;
    radial.fillOrigin = fp::fill_origin::Radial360Bottom;
    radial.SetFillAmount(fill);
    radial.raycastTarget = false;
    return radial;
}

void BuildDashboard(DemoDirector& director) {
    fp::World& scene = fp::Engine::Current().scene();
    GameObject& ui = scene.Create("UI");
    ui.SetLayer(fp::layer::UI);
    ui.AddComponent<fp::RectTransform>();
    ui.AddComponent<fp::Canvas>();
    fp::Transform& root = ui.transform();
    const Vec2 bottom{0.5f, 0.f};
    fp::Transform& dash =
        Picture(root, "DashBoard", bottom, {0, 150}, {1020, 250},
                Shape(fp::SpriteShape::RoundedRect, 40), Color(0.04f, 0.05f, 0.07f, 0.72f))
            .transform();
    fp::Image& speed =
        Gauge(dash, "Speed", {-330, 0}, 210, Color::FromBytes(102, 255, 41, 230), 0.3f);
    director.speedGauge = &speed;
    // The label goes beside the ring under the gauge's node. Its text is only a first value, 12
    // m/s being 43 km/h, until Update writes the real one.
    director.speedText = &Label(*speed.transform().parent(), "Text", {0.5f, 0.5f}, {0, 0},
                                {180, 120}, "43\nkm/h", 40, Color(1, 1, 1, 1));
    fp::Image& fuel = Gauge(dash, "Fuel", {330, 0}, 210, Color::FromBytes(255, 90, 40, 235), 0.18f);
    director.fuelGauge = &fuel;
    Label(*fuel.transform().parent(), "Text", {0.5f, 0.5f}, {0, -10}, {180, 80},
          "<color=#ffcc66ff>FUEL</color>\n18%", 30, Color(1, 1, 1, 1));
    fp::Text& warning = Label(dash, "Warning", {0.5f, 0.5f}, {0, 42}, {420, 130},
                              "Low fuel!\n燃油不足", 52, Color::FromBytes(255, 70, 50));
    warning.fontStyle = fp::FontStyle::Bold;
    // The director rewrites this text's alpha in every frame to make it blink; the red, green and
    // blue set here remain.
    director.warning = &warning;
    // These letters repeat the keys tested in DemoDirector::Update and must be changed together
    // with them.
    Label(dash, "Hint", {0.5f, 0.5f}, {0, -72}, {440, 60},
          "<color=#66ff29ff>L</color> lights  <color=#66ff29ff>P</color> rain  "
          "<color=#66ff29ff>T</color> +3h  "
          "<color=#66ff29ff>V</color> camera",
          22, Color(0.85f, 0.88f, 0.92f, 1));
    // Dashboard buttons along the top right, as the driving screen has them.
    const char* icons[] = {"Headlights Button", "Wiper Button", "Change Camera Button"};
    // Paired by index with the names above; the loop count of 3 has to match both arrays.
    const fp::SpriteShape shapes[] = {fp::SpriteShape::Circle, fp::SpriteShape::Ring,
                                      fp::SpriteShape::ArrowRight};
    for (int i = 0; i < 3; ++i) {
        // Placed from the top right corner leftwards at -90, -240 and -390. The step of 150 leaves
        // 30 between buttons 120 wide.
        fp::Image& button = Picture(
            root, icons[i], {1, 1}, {-90.f - 150.f * static_cast<float>(i), -80}, {120, 120},
            Shape(fp::SpriteShape::RoundedRect, 28), Color(0.04f, 0.05f, 0.07f, 0.7f));
        button.gameObject().AddComponent<fp::Button>();
        Picture(button.transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {56, 56},
                Shape(shapes[i], 0, 0.3f), Color::FromBytes(255, 255, 255, 200))
            .raycastTarget = false;
    }
    Label(root, "Title", {0, 1}, {260, -60}, {480, 70}, "Fifth Wheel · 第五轮", 40,
          Color(1, 1, 1, 0.92f), fp::TextAnchor::MiddleLeft);
}

void BuildDemo() {
    fp::Engine& engine = fp::Engine::Current();
    fp::InstallUiSystem(engine);
    const Palette palette;

    // Made before the truck and dashboard, whose builders write their references into it.
    GameObject& director = fp::NewObject("Demo");
    auto& d = director.AddComponent<DemoDirector>();

    GameObject& skyDome = fp::NewObject("Sky Dome");
    GameObject& sun = fp::NewObject("Light", &skyDome.transform());
    auto& light = sun.AddComponent<fp::Light>();
    light.type = fp::LightType::Directional;
    light.shadows = fp::LightShadows::Hard;
    auto& sky = skyDome.AddComponent<fp::SkyController>();
    sky.SetLight(&light);
    sky.minutesPerSecond = 0.5f;
    sky.cloudCoverage = 0.25f;
    sky.SetHour(16.5f);
    d.sky = &sky;

    fp::RenderSettings& rs = fp::RenderSettings::Current();
    rs.fog = true;
    // Fog closes at 420 m, roughly where the ground runs out 450 m from the centre, so its edge
    // fades from view instead of ending sharply.
    rs.fogStartDistance = 60;
    rs.fogEndDistance = 420;

    BuildWorld(palette);
    GameObject& truck = fp::NewObject("Truck");
    BuildTruck(truck, palette, d);
    d.truck = &truck;

    GameObject& rain = fp::NewObject("Rain");
    d.rain = &rain.AddComponent<fp::RainEffect>();

    GameObject& camera = fp::NewObject("Main Camera");
    camera.SetTag("MainCamera");
    auto& cam = camera.AddComponent<fp::Camera>();
    cam.fieldOfView = 55;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 900;
    auto& post = camera.AddComponent<fp::PostProcessing>();
    post.bloom.enabled = true;
    post.bloom.threshold = 0.8f;
    post.bloom.intensity = 0.5f;
    post.colorGrading.enabled = true;
    d.camera = &camera;

    BuildDashboard(d);
}

}  // namespace

void RegisterDemoScene() {
    fp::SceneManager::Register("Demo", BuildDemo);
}

}  // namespace fw
