/*
 * Builds trucks, trailers, bolt-on parts and parking bays in code, as meshes, materials and child
 * objects. A builder fills Shape objects with boxes, cylinders and flat faces, Join makes one mesh
 * with a sub-mesh per Shape, and Draw puts mesh and materials on a game object; shapes and
 * materials must be listed in the same order. Shared hands out the one Palette of materials and
 * keyed meshes, so that many copies use the same ones. Measurements are in the truck's or
 * trailer's frame, with x to the right, y up and z forward, and cab parts are then shifted into
 * the cab's frame.
 */
#include "content/templates/vehicle_models.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/base/mathf.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/render/rendering.h"
#include "vehicle/mirror_camera.h"
#include "vehicle/wiper_anim.h"

namespace fw::models {

namespace {

namespace fp = platform;
using fp::Color;
using fp::kPi;
using fp::Mat4;
using fp::Material;
using fp::Mesh;
using fp::Vec2;
using fp::Vec3;

// Vertex colours of the shared trim material.
constexpr Color kGlass{0.08f, 0.11f, 0.15f};
constexpr Color kDark{0.07f, 0.07f, 0.08f};
constexpr Color kRubber{0.05f, 0.05f, 0.05f};
constexpr Color kFrame{0.16f, 0.16f, 0.17f};
constexpr Color kSteel{0.45f, 0.46f, 0.48f};
constexpr Color kAlloy{0.74f, 0.76f, 0.78f};
constexpr Color kChrome{0.86f, 0.88f, 0.9f};
constexpr Color kLens{0.88f, 0.9f, 0.92f};
constexpr Color kRedLens{0.55f, 0.05f, 0.04f};
constexpr Color kAmberLens{0.85f, 0.45f, 0.05f};
constexpr Color kTyre{0.06f, 0.06f, 0.065f};
// Leaves the colour to the material: paint, glows, needles and the steering wheel are modelled in
// white and get their look from there.
constexpr Color kWhite{1, 1, 1};
constexpr Color kRoadPaint{0.95f, 0.95f, 0.92f};
constexpr Color kRoadYellow{0.95f, 0.78f, 0.15f};

// The bare paint: "Grey" is what shows without a detail texture.
constexpr Color kBarePaint{0.6f, 0.61f, 0.63f};

Mat4 At(const Vec3& p) {
    return glm::translate(Mat4(1.f), p);
}
// Turns about the part's own origin first and moves it afterwards, so the part's centre lands on
// `p` whatever the angles are. Angles are in degrees.
Mat4 At(const Vec3& p, const Vec3& euler) {
    return At(p) * glm::mat4_cast(fp::Euler(euler));
}
// Alpha is kept and nothing is clamped, so a factor above 1, such as the 1.6 of the grille slats,
// can carry a channel past 1.
Color Scale(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Triangles added in a frame: flat normals, planar uvs, vertex colours.
class Shape {
  public:
    // The frame is applied to each piece as it is added, so `mesh` holds finished positions at any
    // moment and a builder can work in whatever coordinates suit the part.
    explicit Shape(const Mat4& frame = Mat4(1.f)) : frame_(frame) {}

    Mesh mesh;

    // `outward` only has to point roughly to the visible side, in the shape's coordinates before
    // the frame. With a = (0,0,0), b = (1,0,0), c = (0,1,0) the normal is (0,0,1); for an
    // `outward` of (0,0,-1) the dot product is negative, so b and c change places and the face
    // looks the other way.
    void Tri(Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, const Color& color) {
        Vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no normal, and normalising it would divide by zero. Dropping
        // it here lets callers pass quads that have collapsed to a line.
        if (glm::length(n) < 1e-10f) return;
        if (glm::dot(n, outward) < 0) {
            std::swap(b, c);
            n = -n;
        }
        Push({a, b, c}, glm::normalize(n), color);
    }
    // Four points in order round the edge.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward,
              const Color& color) {
        // Split along the diagonal from a to c, each half oriented on its own. Corners listed
        // crosswise instead of round the edge would give two overlapping triangles.
        Tri(a, b, c, outward, color);
        Tri(a, c, d, outward, color);
    }
    void Box(const Vec3& centre, const Vec3& size, const Color& color,
             const Vec3& euler = Vec3(0)) {
        // Box and cylinder meshes come ready-made and bypass Tri, so their normals and uvs are not
        // the ones Push works out. The part is placed by At first and carried through the frame
        // second.
        mesh.Append(*Mesh::Box(size, color), frame_ * At(centre, euler));
    }
    // An upright cylinder (axis y before `euler` turns it); `top` < 0 keeps the radius.
    void Cylinder(const Vec3& centre, const Vec3& euler, float radius, float height, int segments,
                  const Color& color, float top = -1.f) {
        mesh.Append(*Mesh::Cylinder(radius, height, segments, color, top),
                    frame_ * At(centre, euler));
    }
    // A cylinder lying along x, y or z.
    void Rod(const Vec3& centre, int axis, float radius, float length, int segments,
             const Color& color) {
        // A cylinder stands along y, so 90 degrees about z lays it along x and 90 about x lays it
        // along z. Any axis other than 0 and 2 leaves it upright.
        const Vec3 turn = axis == 0 ? Vec3(0, 0, 90) : axis == 2 ? Vec3(90, 0, 0) : Vec3(0);
        Cylinder(centre, turn, radius, length, segments, color);
    }
    // A side profile (z, y), convex, extruded across x from x0 to x1.
    void Prism(const std::vector<Vec2>& zy, float x0, float x1, const Color& color) {
        // The mean of the corners lies inside a convex outline. It is the hub of both end caps,
        // and the direction from it to the middle of an edge tells Tri which side is out: for a
        // unit square the bottom edge gives (0, -0.5), that is down. The corners may therefore run
        // either way round, but a hollow outline could get faces turned inwards.
        Vec2 mid(0);
        for (const Vec2& p : zy) mid += p;
        mid /= static_cast<float>(zy.size());
        for (std::size_t i = 0; i < zy.size(); ++i) {
            // In these points x holds a z and y holds a y, hence the swapped order in the corners
            // below.
            const Vec2 p = zy[i], q = zy[(i + 1) % zy.size()];
            const Vec2 edgeMid = (p + q) * 0.5f - mid;
            Quad({x0, p.y, p.x}, {x1, p.y, p.x}, {x1, q.y, q.x}, {x0, q.y, q.x},
                 {0, edgeMid.y, edgeMid.x}, color);
            Tri({x0, mid.y, mid.x}, {x0, p.y, p.x}, {x0, q.y, q.x}, {-1, 0, 0}, color);
            Tri({x1, mid.y, mid.x}, {x1, p.y, p.x}, {x1, q.y, q.x}, {1, 0, 0}, color);
        }
    }
    // A cross-section (x, y), convex, extruded along z from z0 to z1.
    void Extrude(const std::vector<Vec2>& xy, float z0, float z1, const Color& color,
                 bool caps = true) {
        Vec2 mid(0);
        for (const Vec2& p : xy) mid += p;
        mid /= static_cast<float>(xy.size());
        for (std::size_t i = 0; i < xy.size(); ++i) {
            const Vec2 p = xy[i], q = xy[(i + 1) % xy.size()];
            const Vec2 edgeMid = (p + q) * 0.5f - mid;
            Quad({p.x, p.y, z0}, {p.x, p.y, z1}, {q.x, q.y, z1}, {q.x, q.y, z0},
                 {edgeMid.x, edgeMid.y, 0}, color);
            // Without caps only the walls are made and both ends stay open.
            if (!caps) continue;
            Tri({mid.x, mid.y, z0}, {p.x, p.y, z0}, {q.x, q.y, z0}, {0, 0, -1}, color);
            Tri({mid.x, mid.y, z1}, {p.x, p.y, z1}, {q.x, q.y, z1}, {0, 0, 1}, color);
        }
    }
    // A plan (x, z), convex, extruded up from y0 to y1.
    void Plate(const std::vector<Vec2>& xz, float y0, float y1, const Color& color) {
        // Works as Prism does with the axes exchanged: the second number of a point is its z here,
        // and the walls rise from y0 to y1.
        Vec2 mid(0);
        for (const Vec2& p : xz) mid += p;
        mid /= static_cast<float>(xz.size());
        for (std::size_t i = 0; i < xz.size(); ++i) {
            const Vec2 p = xz[i], q = xz[(i + 1) % xz.size()];
            const Vec2 edgeMid = (p + q) * 0.5f - mid;
            Quad({p.x, y0, p.y}, {q.x, y0, q.y}, {q.x, y1, q.y}, {p.x, y1, p.y},
                 {edgeMid.x, 0, edgeMid.y}, color);
            Tri({mid.x, y0, mid.y}, {p.x, y0, p.y}, {q.x, y0, q.y}, {0, -1, 0}, color);
            Tri({mid.x, y1, mid.y}, {p.x, y1, p.y}, {q.x, y1, q.y}, {0, 1, 0}, color);
        }
    }
    // A flat rectangle of `size` in the plane facing `normal` (one of the axes), centred at
    // `centre`.
    void Panel(const Vec3& centre, const Vec2& size, const Vec3& normal, const Color& color) {
        // Which way `size` runs depends on the normal: (x, z) for a face looking up or down, (z,
        // y) for one looking sideways and (x, y) for front and back. A stripe along the truck's
        // side thus gives its length first and its height second.
        const Vec3 u = std::abs(normal.y) > 0.5f   ? Vec3(1, 0, 0)
                       : std::abs(normal.x) > 0.5f ? Vec3(0, 0, 1)
                                                   : Vec3(1, 0, 0);
        const Vec3 v = std::abs(normal.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Vec3 a = u * (size.x * 0.5f), b = v * (size.y * 0.5f);
        Quad(centre - a - b, centre + a - b, centre + a + b, centre - a + b, normal, color);
    }

  private:
    void Push(std::initializer_list<Vec3> corners, const Vec3& n, const Color& color) {
        // Three new vertices per triangle, shared with no other, so each face keeps its own flat
        // normal and colour.
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        // The inverse transpose keeps normals square to their faces when the frame scales
        // unevenly. It needs a frame that can be inverted, so no scale in it may be 0.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(frame_)));
        const Vec3 wn = glm::normalize(normals * n);
        // Finds the axis the face looks along most and leaves it out of the uvs. A normal of (0,
        // 0.8, 0.6) drops y and maps by x and z, so the texture is not squeezed on a sloping face.
        const int drop = std::abs(n.x) > std::abs(n.y) ? (std::abs(n.x) > std::abs(n.z) ? 0 : 2)
                                                       : (std::abs(n.y) > std::abs(n.z) ? 1 : 2);
        for (const Vec3& p : corners) {
            mesh.positions.push_back(Vec3(frame_ * fp::Vec4(p, 1.f)));
            mesh.normals.push_back(wn);
            mesh.colors.push_back(color);
            const Vec2 uv = drop == 0   ? Vec2(p.z, p.y)
                            : drop == 1 ? Vec2(p.x, p.z)
                                        : Vec2(p.x, p.y);
            // Half a repeat per unit, so the texture spans two units. The uvs come from the
            // position before the frame, which lets neighbouring faces with the same dropped axis
            // continue one pattern.
            mesh.uvs.push_back(uv * 0.5f);
        }
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
        // A mirroring frame turns the winding inside out.
        if (glm::determinant(glm::mat3(frame_)) < 0)
            std::swap(mesh.indices[mesh.indices.size() - 1], mesh.indices[mesh.indices.size() - 2]);
    }
    Mat4 frame_;
};

// One mesh of the parts, each part one sub-mesh (drawn with material i), moved by `frame`.
std::shared_ptr<Mesh> Join(std::string name, std::initializer_list<const Shape*> parts,
                           const Mat4& frame = Mat4(1.f)) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    bool first = true;
    for (const Shape* p : parts) {
        // The first shape goes into the mesh as it starts out, and only the later ones open a new
        // sub-mesh. That keeps shape i on material i.
        if (!first) m->BeginSubMesh();
        first = false;
        m->Append(p->mesh, frame);
    }
    m->MarkChanged();
    return m;
}

// Gives a new material on each call. Whatever many objects should share belongs in the Palette
// instead; truck paint and mirror glass call this directly because each needs colours or a picture
// of its own.
std::shared_ptr<Material> MakeMaterial(std::string_view shader, std::string name,
                                       const Color& color, float gloss) {
    auto m = std::make_shared<Material>(fp::Shader::Find(shader), std::move(name));
    m->color = color;
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Materials and meshes every template of the library shares (one set per engine: the library is
// cleared with the engine). Copies keep pointing at them, so a scene full of trucks and trailers
// draws with a handful of materials.
struct Palette {
    std::shared_ptr<Material> trim = MakeMaterial("Standard", "Vehicle trim", kWhite, 0.45f);
    std::shared_ptr<Material> wheel = MakeMaterial("Standard", "Wheel", kWhite, 0.2f);
    std::shared_ptr<Material> interior = MakeMaterial("Standard", "Cab interior", kWhite, 0.15f);
    std::shared_ptr<Material> steering =
        MakeMaterial("Standard", "Steering wheel", {0.12f, 0.12f, 0.13f}, 0.3f);
    std::shared_ptr<Material> dial = MakeMaterial("Unlit", "Dials", kWhite, 0);
    std::shared_ptr<Material> needle = MakeMaterial("Unlit", "Needles", {1, 0.32f, 0.08f}, 0);
    std::shared_ptr<Material> brake =
        MakeMaterial("Unlit/Transparent", "Brake light", {0.7f, 0.02f, 0.01f, 0.35f}, 0);
    std::shared_ptr<Material> indicator =
        MakeMaterial("Unlit/Transparent", "Indicator light", {1, 0.55f, 0.05f, 0.9f}, 0);
    std::shared_ptr<Material> reverse =
        MakeMaterial("Unlit/Transparent", "Reverse light", {1, 1, 0.95f, 0.85f}, 0);
    std::shared_ptr<Material> head =
        MakeMaterial("Unlit/Transparent", "Head light", {1, 1, 1, 0.3f}, 0);
    std::shared_ptr<Material> roofLight =
        MakeMaterial("Unlit/Transparent", "Roof light", {1, 0.9f, 0.6f, 0.9f}, 0);
    std::shared_ptr<Material> shadow =
        MakeMaterial("Unlit/Transparent", "Vehicle shadow", {0, 0, 0, 1}, 0);
    std::shared_ptr<Material> drops =
        MakeMaterial("Unlit/Transparent", "Rain drops", {1, 1, 1, 0}, 0);
    std::shared_ptr<Material> trailerFrame =
        MakeMaterial("Standard", "Trailer frame", kWhite, 0.3f);
    std::shared_ptr<Material> upgrade = MakeMaterial("Standard", "Bolt-on parts", kWhite, 0.7f);
    std::shared_ptr<Material> lines = MakeMaterial("Standard", "Parking lines", kWhite, 0.1f);
    std::shared_ptr<const fp::AnimatorController> wiper;
    // A key has to spell out each value that the mesh's form or colours depend on. If one is left
    // out, a second truck silently gets the mesh made for the first.
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;

    // The initialisers above have already made the materials when this body runs, so it only adds
    // what MakeMaterial cannot set.
    Palette() {
        drops->mainTexture = DropsTexture();
        lines->SetFloat("_Wet", 1);
        wiper = WiperSweep();
    }

    // One mesh per key, made once.
    template <typename Make>
    std::shared_ptr<Mesh> MeshFor(const std::string& key, Make make) {
        // On a hit `make` is not called, so anything it would do besides building the mesh would
        // happen only the first time.
        auto it = meshes.find(key);
        if (it != meshes.end()) return it->second;
        return meshes[key] = make();
    }

  private:
    static std::shared_ptr<fp::Texture> DropsTexture() {
        auto t = std::make_shared<fp::Texture>("Rain drops", 64, 64);
        // A fixed start gives the same drops on each run. It must not be 0: shifting and xoring 0
        // gives 0 again, and all the drops would land on one spot.
        std::uint32_t seed = 0x9e3779b9u;
        const auto next = [&seed] {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            return seed;
        };
        for (int i = 0; i < 90; ++i) {
            const int cx = static_cast<int>(next() % 64), cy = static_cast<int>(next() % 64);
            const int r = 1 + static_cast<int>(next() % 2);
            for (int y = -r; y <= r; ++y)
                for (int x = -r; x <= r; ++x) {
                    // Cuts the square down to a disc. For radius 1 the corners have 1 + 1 = 2 and
                    // fall out, leaving a cross of five texels.
                    if (x * x + y * y > r * r) continue;
                    // Adding 64 before the remainder keeps it from going negative and wraps a drop
                    // over the border, so the texture tiles without a seam: column 0 - 2 becomes
                    // 62. Each texel takes four bytes.
                    const std::size_t at = (static_cast<std::size_t>((cy + y + 64) % 64) * 64 +
                                            static_cast<std::size_t>((cx + x + 64) % 64)) *
                                           4;
                    t->pixels[at] = t->pixels[at + 1] = 220;
                    t->pixels[at + 2] = 235;
                    // A dense centre with a thinner rim. Where drops overlap, the later one
                    // overwrites the earlier rather than adding to it.
                    t->pixels[at + 3] = static_cast<std::uint8_t>(x == 0 && y == 0 ? 200 : 120);
                }
        }
        t->MarkChanged();
        return t;
    }
    // One back-and-forth of a blade from its parked angle, with the events the blade's
    // behaviour hears at the start and the end of each sweep.
    static std::shared_ptr<const fp::AnimatorController> WiperSweep() {
        // The blade goes from -85 to 5 degrees in 0.8 seconds and is back at 1.6. First and last
        // key are equal, so the loop closes without a jump, and -85 is also the angle Interior
        // gives the resting blades.
        auto clip = std::make_shared<fp::AnimationClip>("Wiper", fp::WrapMode::Loop);
        clip->AddCurve("", fp::AnimatedProperty::LocalEulerAngles,
                       {{0, {0, 0, -85}}, {0.8f, {0, 0, 5}}, {1.6f, {0, 0, -85}}},
                       fp::Interpolation::Ease);
        clip->AddEvent(0, "StartFrame");
        clip->AddEvent(1.6f, "EndFrame");
        // The length, the last key and the "EndFrame" event all stand at 1.6 seconds; if the
        // timing changes, they have to move together.
        clip->SetLength(1.6f);
        auto controller = std::make_shared<fp::AnimatorController>();
        controller->name = "Wiper";
        controller->clip = std::move(clip);
        return controller;
    }
};

// Kept in the library's asset cache, so a new engine or cleared caches make a fresh palette; the
// engine holds the one in use.
Palette& Shared() {
    struct Held {
        std::shared_ptr<Palette> palette;
    };
    fp::Engine& engine = fp::Engine::Current();
    Held* held = engine.FindState<Held>();
    if (!held) {
        // Runs once per engine, when its state has no Held yet, so the way to make a palette is
        // registered before the first load below.
        held = &engine.State<Held>();
        fp::Resources::RegisterAsset<Palette>("Vehicles/Palette",
                                              [] { return std::make_shared<Palette>(); });
    }
    // Asked for on each call, so that after the cache is cleared the next caller gets a new
    // palette and the engine's pointer moves on to it. The old palette may be freed at that point:
    // take the reference anew in each builder and do not store it. Objects already built keep
    // their materials through their own pointers.
    held->palette = fp::Resources::LoadAsset<Palette>("Vehicles/Palette");
    return *held->palette;
}

GameObject& Child(GameObject& parent, std::string name, const Vec3& position = Vec3(0),
                  const Vec3& euler = Vec3(0)) {
    // Position and angles are relative to the parent, so nested children add up: a dial needle is
    // placed 0.12 from the middle of its canvas, wherever the canvas is.
    GameObject& o = parent.world().Create(std::move(name), &parent.transform());
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    return o;
}

void Draw(GameObject& o, std::shared_ptr<Mesh> mesh,
          std::vector<std::shared_ptr<Material>> materials) {
    // Adds the components without looking for existing ones, so an object should come here once.
    // `materials` needs one entry per shape that was given to Join.
    o.AddComponent<fp::MeshFilter>(std::move(mesh));
    o.AddComponent<fp::MeshRenderer>().SetSharedMaterials(std::move(materials));
}

// A lamp's glow: a flat quad facing `normal` just in front of the lens.
void Glow(Shape& s, const Vec3& centre, const Vec2& size, const Vec3& normal) {
    s.Panel(centre, size, normal, kWhite);
}

// The paint of one part of one truck: base colour, gloss and the tint of its first colour.
std::shared_ptr<Material> Paint(const TruckType& t, const char* part) {
    // Each call makes a separate material, so cab and body of a truck can be repainted without
    // touching the trim that all vehicles share.
    auto m = MakeMaterial("Standard (Specular setup)", fmt::format("{} {} paint", t.name, part),
                          kBarePaint, 0.72f);
    m->SetColor("_SpecColor", {0.25f, 0.25f, 0.25f, 1});
    m->SetFloat("_SpecularHighlights", 1);
    if (t.firstPaint != "Grey")
        m->SetTexture("_DetailAlbedoMap", fp::Resources::LoadAsset<fp::Texture>(
                                              "Truck/Colors/" + std::string(t.firstPaint)));
    return m;
}

// The cab's rest frame: its parts are made upright in the truck's frame and turned into the cab's.
Mat4 CabFrame(const TruckType& t) {
    // Read from right to left: the cab's rest position moves to the origin, then the cab's pitch
    // is undone. An object placed there with that pitch shows the parts upright again, where they
    // were modelled.
    return glm::mat4_cast(glm::inverse(fp::Euler(t.cabPitch, 0, 0))) * At(-kCabRestPosition);
}

// The outline that shell, interior and lamps all measure from, so that they line up. Front and
// back are z values, `half` is half the width, the others are heights.
struct CabLines {
    float front, back, bottom, window, screenTop, roof, half;
};
CabLines LinesOf(const TruckType& t) {
    // Filled by position, so the order must follow the fields of CabLines.
    return {kCabFront,    kCabFront - t.cabLength, 1.15f, t.windowLine, ScreenTop(t),
            t.roofHeight, t.cabWidth * 0.5f};
}

// Lamps in the lower corners of the cab front, inside the bevelled corners.
float HeadlightX(const TruckType& t) {
    // For a cab 2.5 wide with a corner of 0.1 this gives 0.93, so the bezel, 0.42 wide, runs from
    // 0.72 to 1.14, and the indicator at 1.12 ends at 1.145. Both stay inside 1.15, where the
    // bevel starts.
    return t.cabWidth * 0.5f - t.corner - 0.22f;
}
float IndicatorX(const TruckType& t) {
    return t.cabWidth * 0.5f - t.corner - 0.03f;
}
// The 1.15 is the cab's lower edge from LinesOf. Changing one without the other would shift the
// lamps against the shell.
constexpr float kLampHeight = 1.15f + 0.28f;

void Grille(Shape& s, const TruckType& t, const CabLines& c) {
    // `gw` is half the grille's width, with 0.45 left beside it for the lamps. For a cab 2.5 wide
    // with a corner of 0.1 it is 0.7, just short of the headlight bezel that starts at 0.72. Bars
    // are placed as fractions of the height `h`, so that a style fits cabs with different window
    // lines.
    const float gw = c.half - t.corner - 0.45f, y0 = c.bottom + 0.12f, y1 = c.window - 0.1f,
                z = c.front + 0.012f;
    const float h = y1 - y0, cy = (y0 + y1) * 0.5f;
    s.Box({0, cy, z - 0.01f}, {gw * 2, h, 0.02f}, kDark);
    const Color bar = t.grilleColor;
    switch (t.grille) {
        case GrilleStyle::HorizontalSlats:
            // The five slats are centred from 15% to 0.15 + 4 × 0.175 = 85% of the height.
            for (int i = 0; i < 5; ++i)
                s.Box({0, y0 + h * (0.15f + 0.175f * static_cast<float>(i)), z},
                      {gw * 2 - 0.06f, 0.04f, 0.03f}, Scale(bar, 1.6f));
            break;
        case GrilleStyle::ChromeBars:
            for (int i = 0; i < 4; ++i)
                s.Box({0, y0 + h * (0.18f + 0.21f * static_cast<float>(i)), z},
                      {gw * 2, 0.07f, 0.04f}, bar);
            s.Box({-gw, cy, z}, {0.05f, h, 0.04f}, bar);
            s.Box({gw, cy, z}, {0.05f, h, 0.04f}, bar);
            break;
        case GrilleStyle::Honeycomb:
            for (int i = 0; i < 4; ++i)
                s.Box({0, y0 + h * (0.12f + 0.25f * static_cast<float>(i)), z},
                      {gw * 2, 0.03f, 0.03f}, kFrame);
            // Bars stand in the middle of seven equal columns: for a `gw` of 0.7 they go from -0.6
            // to 0.6 in steps of 0.2, none on the rim.
            for (int i = 0; i < 7; ++i)
                s.Box({-gw + gw * 2 * (static_cast<float>(i) + 0.5f) / 7, cy, z}, {0.03f, h, 0.03f},
                      kFrame);
            s.Box({0, y1 + 0.03f, z}, {gw * 2 + 0.1f, 0.06f, 0.04f}, {0.5f, 0.5f, 0.52f});
            break;
        case GrilleStyle::Framed:
            s.Box({0, y1, z}, {gw * 2 + 0.1f, 0.06f, 0.05f}, bar);
            s.Box({0, y0, z}, {gw * 2 + 0.1f, 0.06f, 0.05f}, bar);
            s.Box({-gw - 0.02f, cy, z}, {0.06f, h, 0.05f}, bar);
            s.Box({gw + 0.02f, cy, z}, {0.06f, h, 0.05f}, bar);
            for (int i = 1; i <= 3; ++i)
                s.Box({0, y0 + h * 0.25f * static_cast<float>(i), z}, {gw * 2, 0.035f, 0.03f},
                      kFrame);
            break;
        case GrilleStyle::TwoBars:
            s.Box({0, y0 + h * 0.62f, z}, {gw * 2, 0.12f, 0.05f}, bar);
            s.Box({0, y0 + h * 0.3f, z}, {gw * 2 - 0.2f, 0.1f, 0.05f}, bar);
            break;
        case GrilleStyle::VerticalSlats:
            for (int i = 0; i < 9; ++i)
                s.Box({-gw + gw * 2 * (static_cast<float>(i) + 0.5f) / 9, cy - 0.05f, z},
                      {0.05f, h - 0.15f, 0.03f}, kFrame);
            s.Box({0, y1 - 0.02f, z}, {gw * 2 + 0.05f, 0.1f, 0.05f}, kChrome);
            break;
    }
}

}  // namespace

// Models the shell and its trim in the truck's frame and moves them into the cab's frame only when
// joining. Paint and trim are kept in two shapes because they need different materials.
void Cab(GameObject& head, const TruckType& t) {
    const CabLines c = LinesOf(t);
    Shape paint, trim;
    const float F = c.front, B = c.back, hw = c.half, rake = t.rake;
    // Points are (z, y), from the lower back corner round the front and over the roof. Each roof
    // style must finish with a point at the back `B`, since the bevel code takes the first and
    // last points as the back edge and the rest as the front.
    std::vector<Vec2> profile{{B, c.bottom}, {F, c.bottom}, {F, c.window}, {F - rake, c.screenTop}};
    switch (t.roof) {
        case RoofStyle::Rounded:
            profile.insert(
                profile.end(),
                {{F - rake - 0.05f, c.roof - 0.35f}, {F - rake - 0.4f, c.roof}, {B, c.roof}});
            break;
        case RoofStyle::Flat:
            profile.insert(profile.end(), {{F - rake - 0.05f, c.roof}, {B, c.roof}});
            break;
        case RoofStyle::Raised:
        case RoofStyle::Spoiler: {
            // These two styles keep the shell low, just over the screen, and set a narrower second
            // piece on top. That piece starts 0.02 below the roof line, so the two overlap and no
            // gap shows between them.
            const float low = c.screenTop + (t.roof == RoofStyle::Raised ? 0.12f : 0.1f);
            profile.insert(profile.end(), {{F - rake - 0.06f, low}, {B, low}});
            if (t.roof == RoofStyle::Raised)
                paint.Prism({{B, low - 0.02f},
                             {F - rake + 0.1f, low - 0.02f},
                             {F - rake + 0.1f, c.roof - 0.12f},
                             {F - rake - 0.02f, c.roof},
                             {B, c.roof}},
                            -hw + 0.08f, hw - 0.08f, kWhite);
            else
                paint.Prism(
                    {{F - rake - 0.3f, low - 0.02f}, {B + 0.02f, low - 0.02f}, {B + 0.02f, c.roof}},
                    -hw + 0.1f, hw - 0.1f, kWhite);
            break;
        }
    }
    // The shell, its front corners bevelled: a middle block and two side strips set back by the
    // bevel, joined by slanted faces along the front edges.
    const float bevel = t.corner;
    paint.Prism(profile, -hw + bevel, hw - bevel, kWhite);
    std::vector<Vec2> strip = profile;
    // Only the points between the two back corners move back by the bevel; the back edge stays
    // where the middle block has it.
    for (std::size_t i = 1; i + 1 < strip.size(); ++i) strip[i].x -= bevel;
    for (float side : {-1.f, 1.f}) {
        paint.Prism(strip, side < 0 ? -hw : hw - bevel, side < 0 ? -hw + bevel : hw, kWhite);
        // Each pass joins edge i to i + 1 of the middle block with the same edge of the side
        // strip. The last edge, over the roof to the back, is left out, as is the first, along the
        // bottom. With a corner of 0 the quads collapse and Tri drops them.
        for (std::size_t i = 1; i + 2 < profile.size(); ++i) {
            const Vec2 a = profile[i], b = profile[i + 1], a2 = strip[i], b2 = strip[i + 1];
            // Every bevel face looks sideways first.
            paint.Quad({side * (hw - bevel), a.y, a.x}, {side * (hw - bevel), b.y, b.x},
                       {side * hw, b2.y, b2.x}, {side * hw, a2.y, a2.x}, Vec3(side, 0, 0.5f),
                       kWhite);
        }
    }

    // Glass: windscreen and door windows, a hair proud of the shell.
    const Vec3 up = glm::normalize(Vec3(0, c.screenTop - c.window, -rake));
    // Square to `up`, since rake × height - height × rake is 0. Moving the pane along this
    // direction keeps its distance from the sloping shell even; in the same plane as the paint it
    // would flicker.
    const Vec3 out = glm::normalize(Vec3(0, rake, c.screenTop - c.window));
    const Vec3 s0 = Vec3(0, c.window, F) + out * 0.012f,
               len = up * glm::length(Vec2(rake, c.screenTop - c.window));
    const float gx = hw - bevel - 0.06f;
    // From 5% to 95% of the slope, which leaves a painted border above and below the glass.
    trim.Quad(s0 + Vec3(-gx, 0, 0) + len * 0.05f, s0 + Vec3(gx, 0, 0) + len * 0.05f,
              s0 + Vec3(gx, 0, 0) + len * 0.95f, s0 + Vec3(-gx, 0, 0) + len * 0.95f, out, kGlass);
    for (float side : {-1.f, 1.f}) {
        const float x = side * (hw + 0.008f);
        const float top = c.screenTop - 0.08f, bottom = c.window + 0.04f;
        // The upper front corner lies further back by the rake, so the window's front edge runs
        // parallel to the windscreen.
        trim.Quad({x, bottom, F - bevel - 0.12f}, {x, bottom, F - 1.12f}, {x, top, F - 1.12f},
                  {x, top, F - rake - bevel - 0.12f}, {side, 0, 0}, kGlass);
        // The door's rear seam.
        trim.Panel({x, (c.bottom + c.window) * 0.5f, F - 1.2f}, {0.02f, c.window - c.bottom - 0.1f},
                   {side, 0, 0}, kFrame);
        // Side stripe, door handle, the mirror on its arm (well forward, where the driver sees it).
        trim.Panel({side * (hw + 0.006f), c.window - 0.14f, (F + B) * 0.5f},
                   {t.cabLength - 0.2f, 0.07f}, {side, 0, 0}, t.stripeColor);
        trim.Panel({side * (hw + 0.007f), c.window - 0.3f, F - 1.0f}, {0.22f, 0.04f}, {side, 0, 0},
                   kDark);
        trim.Box({side * (hw + 0.12f), c.window + 0.3f, F + 0.05f}, {0.26f, 0.04f, 0.04f},
                 t.trimColor, {0, side * 25.f, 0});
        // Interior works out the mirror glass and its camera from this same position, so the
        // housing cannot be moved here alone.
        trim.Box({side * (hw + 0.3f), c.window + 0.35f, F + 0.15f}, {0.26f, 0.44f, 0.1f},
                 t.trimColor);
        trim.Panel({side * (hw + 0.3f), c.window + 0.35f, F + 0.098f}, {0.22f, 0.4f}, {0, 0, -1},
                   kGlass);
        trim.Box({side * (hw + 0.3f), c.window + 0.02f, F + 0.15f}, {0.2f, 0.16f, 0.09f},
                 t.trimColor);
        // Headlight, indicator and their bezel in the lower corners of the front.
        const float lx = side * HeadlightX(t), ly = kLampHeight;
        // The layers step forward from the cab's front: the bezel's face at 0.03, the lenses at
        // 0.031, and the glows of TruckLights at 0.04 and 0.045. Reordering them would hide one
        // behind another.
        trim.Box({lx, ly, F + 0.005f}, {0.42f, 0.24f, 0.05f}, kDark);
        trim.Panel({lx, ly, F + 0.031f}, {0.34f, 0.17f}, {0, 0, 1}, kLens);
        trim.Panel({side * IndicatorX(t), ly, F + 0.031f}, {0.05f, 0.16f}, {0, 0, 1}, kAmberLens);
        trim.Panel({side * (hw + 0.005f), c.bottom + 0.45f, F - 0.5f}, {0.12f, 0.05f}, {side, 0, 0},
                   kAmberLens);
        // A parked wiper.
        trim.Box({side * 0.35f - 0.1f, c.window + 0.04f, F + 0.02f}, {0.8f, 0.025f, 0.025f}, kDark,
                 {0, 0, side * 4.f});
    }
    Grille(trim, t, c);
    if (t.visor) {
        trim.Box({0, c.screenTop + 0.06f, F - rake + 0.16f}, {c.half * 2 - 0.06f, 0.04f, 0.38f},
                 t.trimColor, {-14, 0, 0});
        // The row of five lamps goes with the visor, so a truck with an exhaust stack but no visor
        // does not get it.
        if (t.exhaustStack)
            for (int i = -2; i <= 2; ++i)
                trim.Box({static_cast<float>(i) * 0.3f, c.screenTop + 0.035f, F - rake + 0.33f},
                         {0.1f, 0.04f, 0.04f}, kAmberLens);
    }
    // The back of the cab: a dark panel and the air lines' coil.
    trim.Box({0, (c.bottom + c.window) * 0.5f + 0.2f, B - 0.01f}, {hw * 1.4f, 0.9f, 0.02f}, kFrame);

    Draw(head, Join(std::string(t.name) + " cab", {&paint, &trim}, CabFrame(t)),
         {Paint(t, "cab"), Shared().trim});
}

// Modelled directly in the frame of `body`, without the shift and turn that the cab needs.
void TruckBody(GameObject& body, const TruckType& t) {
    const CabLines c = LinesOf(t);
    Shape paint, trim;
    const float hw = c.half, rear = RearEndZ(t), fifth = FifthWheelZ(t);
    // Painted: the bumper and the panels that cover the cab steps.
    const float cut = std::min(t.corner * 0.8f, 0.18f), bx = hw - 0.01f;
    // The bumper seen from above as (x, z), from 3.4 at the back to 3.62 at its face. The corner
    // cut is limited to 0.18 so that it stays within this depth of 0.22. The top at 1.15 meets the
    // cab's lower edge.
    paint.Plate({{-bx, 3.4f},
                 {bx, 3.4f},
                 {bx, 3.62f - cut},
                 {bx - cut, 3.62f},
                 {-bx + cut, 3.62f},
                 {-bx, 3.62f - cut}},
                0.5f, 1.15f, kWhite);
    for (float side : {-1.f, 1.f})
        paint.Box({side * (hw - 0.04f), 0.8f, 3.07f}, {0.07f, 0.7f, 0.66f}, kWhite);

    trim.Box({0, 0.44f, 3.5f}, {t.cabWidth - 0.12f - 2 * cut, 0.12f, 0.2f}, t.trimColor);
    trim.Panel({0, 0.86f, 3.622f}, {t.cabWidth * 0.45f, 0.1f}, {0, 0, 1}, kDark);
    for (float side : {-1.f, 1.f}) {
        trim.Panel({side * (hw - cut - 0.25f), 0.62f, 3.622f}, {0.2f, 0.09f}, {0, 0, 1}, kLens);
        // Steps let into the panels.
        trim.Panel({side * (hw + 0.002f), 0.62f, 3.07f}, {0.42f, 0.05f}, {side, 0, 0}, kDark);
        trim.Panel({side * (hw + 0.002f), 0.92f, 3.07f}, {0.42f, 0.05f}, {side, 0, 0}, kDark);
        // Chassis rails and mudguards.
        trim.Box({side * 0.43f, 0.93f, (rear + 3.35f) * 0.5f}, {0.1f, 0.24f, 3.35f - rear}, kFrame);
        trim.Box({side * 1.02f, 1.11f, kFrontAxleZ}, {0.42f, 0.05f, 1.15f}, kDark);
        for (float axle : {kDriveAxleZ, kTagAxleZ}) {
            // The exact comparison of floats works because `axle` is a copy of that very constant.
            // A truck with two axles has nothing to cover there.
            if (axle == kTagAxleZ && t.axles < 3) continue;
            trim.Box({side * 0.95f, 1.1f, axle}, {0.68f, 0.05f, 1.25f}, kDark);
            trim.Box({side * 0.95f, 0.86f, axle - 0.62f}, {0.66f, 0.45f, 0.03f}, kRubber);
        }
        // Rear lamps: tail, indicator, reverse.
        trim.Panel({side * 0.95f, 0.85f, rear - 0.055f}, {0.22f, 0.12f}, {0, 0, -1}, kRedLens);
        // TruckLights lays a glow over each of the three lamps, repeating their x and height 0.025
        // further back. A lamp moved here needs its glow moved there.
        trim.Panel({side * 1.12f, 0.85f, rear - 0.055f}, {0.1f, 0.12f}, {0, 0, -1}, kAmberLens);
        trim.Panel({side * 0.75f, 0.85f, rear - 0.055f}, {0.1f, 0.12f}, {0, 0, -1}, kLens);
    }
    for (float z : {0.3f, kDriveAxleZ + 0.5f, rear + 0.1f})
        trim.Box({0, 0.93f, z}, {0.86f, 0.1f, 0.1f}, kFrame);
    trim.Box({0, 0.85f, rear - 0.02f}, {2.3f, 0.16f, 0.06f}, kFrame);
    // The deck behind the cab and the fifth wheel.
    trim.Box({0, 1.07f, 0.72f}, {1.5f, 0.04f, 0.95f}, kSteel);
    trim.Box({0, 1.1f, fifth}, {0.9f, 0.1f, 0.9f}, kFrame);
    trim.Cylinder({0, 1.17f, fifth}, Vec3(0), 0.5f, 0.06f, 10, {0.22f, 0.22f, 0.24f});
    // Fuel tank on the left, battery box on the right.
    trim.Rod({-0.95f, 0.72f, 0.5f}, 2, 0.32f, 1.3f, 10, kAlloy);
    for (float z : {0.05f, 0.95f}) trim.Box({-0.95f, 0.72f, z}, {0.66f, 0.67f, 0.05f}, kFrame);
    trim.Box({0.92f, 0.72f, 0.55f}, {0.5f, 0.45f, 0.9f}, kFrame);
    if (t.exhaustStack) {
        // 1.7 long about a height of 2.0, so the pipe goes from 1.15, level with the cab's lower
        // edge, up to 2.85.
        trim.Cylinder({hw - 0.35f, 2.0f, c.back - 0.13f}, Vec3(0), 0.08f, 1.7f, 8, kChrome);
        trim.Box({0.92f, 0.72f, 0.05f}, {0.5f, 0.3f, 0.1f}, kSteel);
    }
    Draw(body, Join(std::string(t.name) + " body", {&paint, &trim}),
         {Paint(t, "body"), Shared().trim});
}

// Fills `interior` with the room, steering wheel, dials, mirrors and wipers. Places are given in
// the truck's frame and kCabRestPosition is subtracted from each; unlike CabFrame, no pitch is
// undone.
void Interior(GameObject& interior, const TruckType& t) {
    Palette& p = Shared();
    const CabLines c = LinesOf(t);
    const Mat4 upright = At(-kCabRestPosition);  // "Interior" stands upright at the cab's origin
    // `driver` is the middle of the left seat; the steering wheel, the instrument cluster and the
    // dials are all lined up on it.
    const float F = c.front, B = c.back, hw = c.half, driver = -0.55f;

    Shape room(upright);
    const Color panel{0.32f, 0.33f, 0.35f}, dash{0.16f, 0.17f, 0.18f}, seat{0.2f, 0.22f, 0.27f};
    room.Box({0, c.bottom + 0.09f, (F + B) * 0.5f}, {hw * 2 - 0.14f, 0.08f, t.cabLength - 0.1f},
             {0.12f, 0.12f, 0.13f});
    room.Box({0, 1.95f, F - 0.22f}, {hw * 2 - 0.14f, 0.4f, 0.3f}, dash);
    room.Box({0, 2.13f, F - 0.2f}, {hw * 2 - 0.16f, 0.05f, 0.3f}, {0.22f, 0.23f, 0.24f},
             {-8, 0, 0});
    // The instrument cluster behind the wheel.
    room.Box({driver, 2.13f, F - 0.37f}, {0.64f, 0.34f, 0.12f}, dash, {20, 0, 0});
    room.Box({0.05f, 1.6f, F - 0.55f}, {0.35f, 0.5f, 0.5f}, dash);
    for (float side : {-1.f, 1.f}) {
        room.Box({side * 0.55f, c.bottom + 0.58f, 2.3f}, {0.52f, 0.14f, 0.5f}, seat);
        room.Box({side * 0.55f, c.bottom + 1.0f, 2.02f}, {0.52f, 0.75f, 0.12f}, seat, {-8, 0, 0});
        room.Box({side * (hw - 0.06f), (c.bottom + c.window) * 0.5f + 0.05f, F - 0.65f},
                 {0.04f, c.window - c.bottom - 0.1f, 1.0f}, panel);
        // Windscreen pillars.
        const float lean = glm::degrees(std::atan2(t.rake, c.screenTop - c.window));
        // `lean` is the screen's tilt from upright: a rake of 0.3 over a height of 0.8 gives about
        // 20.6 degrees. It is negative because a positive turn about x would tip the top forward.
        room.Box({side * (hw - 0.08f), (c.window + c.screenTop) * 0.5f, F - t.rake * 0.5f - 0.04f},
                 {0.05f, c.screenTop - c.window, 0.06f}, dash, {-lean, 0, 0});
    }
    room.Box({0, (c.bottom + c.roof) * 0.5f, B + 0.06f},
             {hw * 2 - 0.14f, c.roof - c.bottom - 0.2f, 0.04f}, {0.25f, 0.22f, 0.2f});
    room.Box({0, c.screenTop + 0.04f, F - t.rake - 0.1f}, {hw * 2 - 0.14f, 0.08f, 0.25f}, dash);
    // Mirror housings as the driver sees them through the side windows.
    for (float side : {-1.f, 1.f}) {
        // The housing's rear face is at F + 0.115 and the mirror glass at F + 0.098, nearer the
        // driver, so the housing does not cover the picture.
        room.Box({side * (hw + 0.3f), c.window + 0.35f, F + 0.16f}, {0.27f, 0.45f, 0.09f}, kDark);
        room.Box({side * (hw + 0.12f), c.window + 0.3f, F + 0.05f}, {0.26f, 0.04f, 0.04f}, kDark,
                 {0, side * 25.f, 0});
    }
    GameObject& cabin = Child(interior, "Interior");
    Draw(cabin, Join(std::string(t.name) + " interior", {&room}), {p.interior});
    // The material belongs to the Palette, so this sets the value for the cabs of all trucks, not
    // only for the one being built.
    p.interior->SetColor("_EmisColor", {0, 0, 0, 1});

    // The steering wheel, a ring of eight segments on three spokes.
    GameObject& wheel =
        Child(interior, "Wheel", Vec3(driver, 2.02f, F - 0.67f) - kCabRestPosition, {55, 0, 0});
    // Nothing in the wheel depends on the truck, so a plain key is enough and the mesh is made
    // once for all of them.
    Draw(wheel,
         p.MeshFor("steering wheel",
                   [] {
                       Shape s;
                       for (int i = 0; i < 8; ++i) {
                           const float a = 2 * kPi * static_cast<float>(i) / 8;
                           // Turned by its own angle, the box has its long side along the rim: the
                           // one at angle 0 stands upright at x = 0.22.
                           s.Box({std::cos(a) * 0.22f, std::sin(a) * 0.22f, 0},
                                 {0.035f, 0.175f, 0.035f}, kWhite, {0, 0, glm::degrees(a)});
                       }
                       for (float a : {-30.f, 90.f, 210.f}) {
                           // Here the long side is x, so the same turn points a spoke along the
                           // radius, from 0.01 to 0.21, where it meets the rim.
                           const float r = glm::radians(a);
                           s.Box({std::cos(r) * 0.11f, std::sin(r) * 0.11f, 0.01f},
                                 {0.2f, 0.03f, 0.02f}, kWhite, {0, 0, a});
                       }
                       s.Rod({0, 0, 0.02f}, 2, 0.06f, 0.05f, 8, kWhite);
                       // The column reaches from 0.025 to 0.475 along the wheel's z, which the
                       // tilt of 55 degrees points forward and down, into the dash.
                       s.Rod({0, 0, 0.25f}, 2, 0.04f, 0.45f, 6, kWhite);
                       return Join("Steering wheel", {&s});
                   }),
         {p.steering});
    p.steering->SetColor("_EmisColor", {0, 0, 0, 1});

    // Dials: the needles turn about their z. Revolutions: 100 − rpm ÷ 70 degrees (0 at 100°,
    // 2,100 at 70°); speed: 136 − km/h × 1.6 degrees.
    GameObject& canvas =
        Child(interior, "Canvas", Vec3(driver, 2.2f, F - 0.45f) - kCabRestPosition, {20, 0, 0});
    Draw(canvas,
         p.MeshFor("dials",
                   [] {
                       Shape s;
                       // Angles start at straight up and grow towards the left, as the y axis of
                       // an object turned about z does: 90 gives (-1, 0). Ticks and needles
                       // therefore agree when both use the same number of degrees. The tick runs
                       // from radius `inner` to `outer`.
                       const auto tick = [&](float cx, float deg, float inner, float outer,
                                             const Color& col) {
                           const float a = glm::radians(deg);
                           const Vec3 d(-std::sin(a), std::cos(a), 0);
                           const Vec3 side(-d.y, d.x, 0);
                           // Depths are stacked towards the driver: the dial's face ends at -0.01,
                           // the ticks lie at -0.011 and the needle around -0.016.
                           const Vec3 o(cx, 0, -0.011f);
                           s.Quad(o + d * inner - side * 0.003f, o + d * outer - side * 0.003f,
                                  o + d * outer + side * 0.003f, o + d * inner + side * 0.003f,
                                  {0, 0, -1}, col);
                       };
                       for (float cx : {-0.12f, 0.12f}) {
                           s.Rod({cx, 0, 0}, 2, 0.1f, 0.02f, 14, {0.05f, 0.05f, 0.06f});
                       }
                       // A tick each 250, longer at multiples of 500 because it starts nearer the
                       // centre. The red ones are those at 2,000, 2,250 and 2,500.
                       for (int rpm = 0; rpm <= 2500; rpm += 250)
                           tick(-0.12f, 100.f - static_cast<float>(rpm) / 70.f,
                                rpm % 500 == 0 ? 0.06f : 0.075f, 0.092f,
                                rpm >= 1900 ? Color{0.9f, 0.15f, 0.1f} : kWhite);
                       // The scale goes from 136 degrees at 0 to 136 - 224 = -88 at 140, clockwise
                       // across the top.
                       for (int kmh = 0; kmh <= 140; kmh += 10)
                           tick(0.12f, 136.f - static_cast<float>(kmh) * 1.6f,
                                kmh % 20 == 0 ? 0.06f : 0.075f, 0.092f, kWhite);
                       return Join("Dials", {&s});
                   }),
         {p.dial});
    // Drawn pointing up with its pivot at the origin, a little of it below, so the object's z
    // angle is directly the reading. Both dials use the one mesh.
    const auto needle = p.MeshFor("needle", [] {
        Shape s;
        s.Box({0, 0.035f, -0.016f}, {0.006f, 0.085f, 0.004f}, kWhite);
        return Join("Needle", {&s});
    });
    // The starting angles are those of a reading of 0 on each dial; they must match the tick
    // formulas above.
    Draw(Child(canvas, "RpmNeedle", {-0.12f, 0, 0}, {0, 0, 100}), needle, {p.needle});
    Draw(Child(canvas, "KmhNeedle", {0.12f, 0, 0}, {0, 0, 136}), needle, {p.needle});

    // Side mirrors: each glass shows its camera's picture, turned the way a mirror turns it. The
    // cameras render only when their behaviour asks (they are disabled); "Sag" is the right one.
    GameObject& mirror = Child(interior, "Mirror");
    for (float side : {1.f, -1.f}) {
        const bool right = side > 0;
        // Made anew for each mirror and each truck and not kept in the Palette, since no two
        // mirrors show the same picture.
        auto target =
            std::make_shared<fp::RenderTexture>(right ? "Right mirror" : "Left mirror", 192, 256);
        auto glass =
            MakeMaterial("Unlit", right ? "Right mirror glass" : "Left mirror glass", kWhite, 0);
        glass->mainTexture = target;
        // A scale of -1 with an offset of 1 turns u into 1 - u, so 0.25 reads the picture at 0.75
        // and left and right change places.
        glass->mainTextureScale = {-1, 1};
        glass->mainTextureOffset = {1, 0};
        const Vec3 at = Vec3(side * (hw + 0.3f), c.window + 0.35f, F + 0.15f) - kCabRestPosition;
        GameObject& face =
            Child(mirror, right ? "RightGlass" : "LeftGlass", at + Vec3(0, 0, -0.052f));
        Draw(face,
             p.MeshFor("mirror glass",
                       [] {
                           Shape s;
                           s.Panel({0, 0, 0}, {0.23f, 0.4f}, {0, 0, -1}, kWhite);
                           return Join("Mirror glass", {&s});
                       }),
             {glass});
        // The camera looks back from just behind the glass, three degrees down and three outwards:
        // the yaw is 177 on the right and 183 on the left.
        GameObject& eye =
            Child(mirror, right ? "Sag" : "Sol", at + Vec3(0, 0, -0.06f), {3, 180 - side * 3, 0});
        auto& cam = eye.AddComponent<fp::Camera>();
        cam.fieldOfView = 28;
        cam.nearClipPlane = 0.5f;
        cam.farClipPlane = 400;
        cam.cullingMask =
            fp::kAllLayers & ~fp::LayerBit(fp::layer::UI) & ~fp::LayerBit(fp::layer::Upgrade);
        // `target` is empty after this line, so the glass has to take its own pointer first, as it
        // does above.
        cam.targetTexture = std::move(target);
        cam.SetEnabled(false);
        eye.AddComponent<MirrorCamera>();
    }

    // Wipers and the drops on the screen, laid in the screen's plane from its bottom edge.
    const float lean = std::atan2(t.rake, c.screenTop - c.window);
    const float screen = glm::length(Vec2(t.rake, c.screenTop - c.window));
    // The same direction as `out` in Cab, found from the angle this time. Tilting the "Wiper"
    // object by it makes its y run up the glass and its z point out of it, so the children below
    // can be placed flat.
    const Vec3 out(0, std::sin(lean), std::cos(lean));
    GameObject& wiper =
        Child(interior, "Wiper", Vec3(0, c.window, F) + out * 0.03f - kCabRestPosition,
              {-glm::degrees(lean), 0, 0});
    const float w = hw * 2 - 0.3f;
    for (const char* name : {"Rain", "Rain2"}) {
        // For "Rain" index 4 is the terminating zero, still part of the literal, so the test needs
        // no length check.
        const bool second = name[4] == '2';
        // Counted from the wiper plane at 0.03, the layers lie 0.008 and 0.002 off the shell,
        // behind the windscreen glass at 0.012. Different depths keep the two from flickering
        // against each other.
        GameObject& drops = Child(wiper, name, {0, screen * 0.5f, second ? -0.028f : -0.022f});
        Draw(drops,
             p.MeshFor(fmt::format("drops {} {} {}", second, w, screen),
                       [second, w, screen] {
                           Shape s;
                           s.Panel({0, 0, 0}, {w, screen * 0.9f}, {0, 0, -1}, kWhite);
                           // Panel gives half a repeat per unit, so doubling makes it one. The
                           // second layer swaps the axes, scales them unevenly and shifts them, so
                           // that the same drops do not fall on top of the first layer's.
                           for (Vec2& uv : s.mesh.uvs)
                               uv = second ? Vec2(uv.y * 3.1f + 0.37f, uv.x * 2.3f) : uv * 2.f;
                           return Join("Drops", {&s});
                       }),
             {p.drops});
        drops.SetActive(false);
    }
    for (const char* name : {"Wiper1", "Wiper2"}) {
        GameObject& blade =
            Child(wiper, name, {name[5] == '1' ? -0.5f : 0.32f, 0.02f, 0.005f}, {0, 0, -85});
        Draw(blade,
             p.MeshFor(fmt::format("wiper blade {}", screen),
                       [screen] {
                           Shape s;
                           // The blade reaches up from its pivot at 0, so turning the object
                           // swings the tip. It is 90% of the screen but at most 0.95: a screen of
                           // 0.8 gives 0.72, one of 1.2 gives 0.95.
                           const float l = std::min(screen * 0.9f, 0.95f);
                           s.Box({0, l * 0.5f, 0}, {0.018f, l, 0.015f}, kDark);
                           s.Box({0, l * 0.55f, 0.007f}, {0.01f, l * 0.9f, 0.01f}, kRubber);
                           return Join("Wiper blade", {&s});
                       }),
             {p.trim});
        // The controller is shared, while each blade has an Animator of its own to play it.
        blade.AddComponent<fp::Animator>().SetController(p.wiper);
        blade.AddComponent<WiperAnim>();
        blade.SetActive(false);
    }
}

// Makes one child per switchable light, with flat glows laid just in front of the lenses that Cab
// and TruckBody model. The numbers repeat theirs and have to follow them.
void TruckLights(GameObject& lights, const TruckType& t) {
    Palette& p = Shared();
    const CabLines c = LinesOf(t);
    const float hw = c.half, rear = RearEndZ(t), ly = kLampHeight;
    const Vec3 ahead(0, 0, 1), back(0, 0, -1);

    // The group holds a child of the same name that carries the mesh, whereas indicators and
    // reverse light are drawn on the group object itself.
    GameObject& brake = Child(lights, "Brake");
    Shape tail;
    for (float side : {-1.f, 1.f})
        Glow(tail, {side * 0.95f, 0.85f, rear - 0.08f}, {0.26f, 0.16f}, back);
    Draw(Child(brake, "Brake"), Join("Brake glow", {&tail}), {p.brake});

    for (float side : {-1.f, 1.f}) {
        // Front, rear and side glow of one side go into one mesh, so switching a single object
        // lights all three.
        Shape s;
        Glow(s, {side * IndicatorX(t), ly, kCabFront + 0.04f}, {0.09f, 0.2f}, ahead);
        Glow(s, {side * 1.12f, 0.85f, rear - 0.08f}, {0.14f, 0.16f}, back);
        Glow(s, {side * (hw + 0.02f), c.bottom + 0.45f, kCabFront - 0.5f}, {0.16f, 0.08f},
             {side, 0, 0});
        GameObject& o = Child(lights, side < 0 ? "IndicatorLeft" : "IndicatorRight");
        Draw(o, Join("Indicator glow", {&s}), {p.indicator});
    }
    GameObject& reverse = Child(lights, "Reverse");
    Shape white;
    for (float side : {-1.f, 1.f})
        Glow(white, {side * 0.75f, 0.85f, rear - 0.08f}, {0.14f, 0.16f}, back);
    Draw(reverse, Join("Reverse glow", {&white}), {p.reverse});

    GameObject& headLight = Child(lights, "HeadLight");
    // One beam from the middle of the front stands for both headlights, pitched six degrees down
    // to fall on the road.
    GameObject& beam = Child(headLight, "Projector", {0, ly, kCabFront + 0.1f}, {6, 0, 0});
    auto& projector = beam.AddComponent<fp::Projector>();
    projector.farClipPlane = 50;
    projector.fieldOfView = 70;
    projector.aspectRatio = 2.2f;
    projector.ignoreLayers = fp::LayerBit(fp::layer::UI);
    Shape glow;
    for (float side : {-1.f, 1.f})
        Glow(glow, {side * HeadlightX(t), ly, kCabFront + 0.045f}, {0.4f, 0.22f}, ahead);
    Draw(Child(headLight, "Head"), Join("Head glow", {&glow}), {p.head});

    // Comes last, when all the groups exist, so each light starts off. Only the direct children
    // are switched; what hangs below them stays active and shows as soon as its group does.
    for (fp::Transform* group : lights.transform().children()) group->gameObject().SetActive(false);
}

void TruckWheel(GameObject& model, const TruckType& t, bool front) {
    const Color rim = t.rimColor;
    // Contains what the mesh varies with, the twin form and the rim's colour, so trucks with equal
    // rims share one wheel.
    const std::string key = fmt::format("truck wheel {} {} {} {}", front, rim.r, rim.g, rim.b);
    Draw(model,
         Shared().MeshFor(key,
                          [front, rim] {
                              Shape s;
                              const float r = kTruckWheelRadius;
                              // A rear wheel is a twin pair, made as one wide tyre.
                              const float width = front ? 0.32f : 0.6f;
                              // Rim and hub are wider than the tyre and come out of it on both
                              // sides: 0.32, 0.332 and 0.38 for a front wheel. Being the same on
                              // both faces, the model serves left and right alike.
                              s.Rod({0, 0, 0}, 0, r, width, 10, kTyre);
                              s.Rod({0, 0, 0}, 0, r * 0.6f, width + 0.012f, 8, rim);
                              s.Rod({0, 0, 0}, 0, 0.14f, width + 0.06f, 6, kChrome);
                              return Join(front ? "Front wheel" : "Twin wheel", {&s});
                          }),
         {Shared().wheel});
}

void Shadow(GameObject& shadow, Vec2 size) {
    // fmt writes a float with as many digits as it takes to tell it apart, so two different sizes
    // do not end up with the same key.
    const std::string key = fmt::format("shadow {} {}", size.x, size.y);
    Draw(shadow,
         Shared().MeshFor(
             key,
             [size] {
                 // Filled by hand because Shape gives a triangle one colour, and the soft edge
                 // needs an alpha that changes between corners.
                 auto m = std::make_shared<Mesh>();
                 m->name = "Shadow";
                 // A soft-edged rounded rectangle: an opaque core fading out over a ring.
                 const int n = 16;
                 const auto ring = [&](float scale, float alpha) {
                     for (int i = 0; i < n; ++i) {
                         const float a =
                             2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
                         const float cx = std::cos(a), cz = std::sin(a);
                         // Squash a circle towards a rectangle.
                         const float k = 1.f / std::max(std::abs(cx), std::abs(cz));
                         // `k` would push the circle's point all the way out to a square, and 0.7
                         // of that is mixed with 0.3 of the circle. The point at 33.75 degrees
                         // goes from (0.83, 0.56) to (0.95, 0.63). The larger of the two is never
                         // 0 on a circle, so the division above holds.
                         const float mix = 0.7f;
                         const float px = cx * (mix * k + (1 - mix)),
                                     pz = cz * (mix * k + (1 - mix));
                         m->positions.emplace_back(px * size.x * 0.5f * scale, 0,
                                                   pz * size.y * 0.5f * scale);
                         m->normals.emplace_back(0, 1, 0);
                         m->colors.push_back({0, 0, 0, alpha});
                         m->uvs.emplace_back(0, 0);
                     }
                 };
                 // Vertex 0 is the centre, 1 to 16 the inner ring and 17 to 32 the outer one. The
                 // index sums below rely on this order of adding.
                 m->positions.emplace_back(0, 0, 0);
                 m->normals.emplace_back(0, 1, 0);
                 m->colors.push_back({0, 0, 0, 0.55f});
                 m->uvs.emplace_back(0, 0);
                 // Alpha falls slightly from 0.55 in the middle to 0.5 at 80% of the size, then to
                 // 0 at the edge, so the blur lies in the outer fifth.
                 ring(0.8f, 0.5f);
                 ring(1.f, 0.f);
                 // Each triangle wound to face up, as the engine's own builders wind them.
                 const auto tri = [&](int a, int b, int c) {
                     const auto& P = m->positions;
                     const Vec3 n = glm::cross(
                         P[static_cast<std::size_t>(b)] - P[static_cast<std::size_t>(a)],
                         P[static_cast<std::size_t>(c)] - P[static_cast<std::size_t>(a)]);
                     if (n.y < 0) std::swap(b, c);
                     m->indices.insert(m->indices.end(), {static_cast<std::uint32_t>(a),
                                                          static_cast<std::uint32_t>(b),
                                                          static_cast<std::uint32_t>(c)});
                 };
                 // Each step adds one triangle of the core and two of the fading band. The
                 // remainder in `j` joins the last step to the first and closes the ring.
                 for (int i = 0; i < n; ++i) {
                     const int j = (i + 1) % n;
                     tri(0, 1 + i, 1 + j);
                     tri(1 + i, 1 + j, 1 + n + j);
                     tri(1 + i, 1 + n + j, 1 + n + i);
                 }
                 m->MarkChanged();
                 return m;
             }),
         {Shared().shadow});
    // The dark patch already is the shadow and must not cast another one.
    if (auto* r = shadow.GetComponent<fp::MeshRenderer>()) r->castShadows = false;
}

namespace {

// The y of the road in a trailer's frame.
constexpr float kRoad = -kTrailerOriginHeight;

// White, because the vertex colours carry the load's paint; only the gloss differs from part to
// part.
std::shared_ptr<Material> BodyMaterial(const TrailerType& t, const char* part, float gloss) {
    return MakeMaterial("Standard", fmt::format("{} {}", t.name, part), kWhite, gloss);
}

// A child of the trailer's body drawn with a material of its own.
void Part(GameObject& body, const char* name, const TrailerType& t, const Shape& shape,
          float gloss) {
    // `name` goes into the child, its mesh and its material. The body object itself already
    // carries the frame, which is why the load needs a child.
    Draw(Child(body, name), Join(fmt::format("{} {}", t.name, name), {&shape}),
         {BodyMaterial(t, name, gloss)});
}

// Vertical strips down both sides of a box body: curtain straps, container ribs.
void SideStrips(Shape& s, float halfWidth, float y0, float y1, float z0, float z1, float pitch,
                float width, const Color& color) {
    // Starting half a pitch in centres each strip in its bay: from -6 with a pitch of 0.62 the
    // first is at -5.69. The panels lie 0.006 outside the wall so that they do not flicker against
    // it.
    for (float z = z0 + pitch * 0.5f; z < z1; z += pitch)
        for (float side : {-1.f, 1.f})
            s.Panel({side * (halfWidth + 0.006f), (y0 + y1) * 0.5f, z}, {width, y1 - y0},
                    {side, 0, 0}, color);
}

void Car(Shape& s, const Vec3& at, const Color& paint, float pitch) {
    const Mat4 m = At(at, {pitch, 0, 0});
    Shape car(m);
    car.Box({0, 0.38f, 0}, {1.76f, 0.55f, 4.1f}, paint);
    car.Box({0, 0.85f, -0.2f}, {1.6f, 0.45f, 2.1f}, paint);
    car.Box({0, 0.86f, -0.2f}, {1.62f, 0.3f, 1.9f}, kGlass);
    for (float x : {-0.78f, 0.78f})
        for (float z : {-1.3f, 1.3f}) car.Rod({x, 0.18f, z}, 0, 0.3f, 0.2f, 8, kTyre);
    // Goes straight into the mesh, so a frame set on `s` would not be applied. The car's own frame
    // has already placed and pitched it, wheels included.
    s.mesh.Append(car.mesh);
}

// `deck` is the height of the surface under the tracks, and all other heights are counted from it.
void Machine(Shape& s, const Color& paint, float deck) {
    for (float x : {-0.8f, 0.8f}) s.Box({x, deck + 0.35f, -1.0f}, {0.6f, 0.7f, 3.6f}, kFrame);
    s.Box({0, deck + 1.0f, -1.0f}, {2.2f, 0.7f, 2.6f}, paint);
    s.Box({-0.5f, deck + 1.8f, -0.3f}, {0.95f, 0.95f, 1.0f}, paint);
    s.Box({-0.5f, deck + 1.85f, -0.3f}, {0.97f, 0.6f, 0.9f}, kGlass);
    s.Box({0.45f, deck + 1.7f, 1.0f}, {0.35f, 0.35f, 2.8f}, paint, {-20, 0, 0});
    s.Box({0.45f, deck + 1.0f, 2.7f}, {0.3f, 1.3f, 0.3f}, paint, {25, 0, 0});
    s.Box({0.45f, deck + 0.35f, 3.0f}, {1.0f, 0.6f, 0.8f}, kFrame);
    s.Box({0, deck + 1.2f, -2.55f}, {1.9f, 0.8f, 0.5f}, kFrame);
}

// The low beds carry their load on a deck dropped between the neck and the rear.
bool LowBed(const TrailerType& t) {
    return t.body == TrailerBody::LowLoader || t.body == TrailerBody::HeavyLoad;
}
float DeckHeight(const TrailerType& t) {
    // The deck clears the tops of the wheels by 0.06: with the road at -1.2 and a radius of 0.35
    // it lies at -0.44. The frame uses -deck as a length for the step at the neck, which needs a
    // deck below the origin. Other bodies have theirs at 0.
    return LowBed(t) ? kRoad + 2 * TrailerWheelRadius(t) + 0.06f : 0.f;
}
// Where the raised neck ends and the dropped deck begins, as a z value; rails and boards both
// split here.
constexpr float kNeckRear = kKingpinZ - 2.4f;
// Half the width of the box bodies.
constexpr float kBoxHalfWidth = 1.275f;

// Both sides of the frame: the rails (dropped behind the neck on a low bed), landing legs,
// guards, mudguards and rear lamps.
void FrameSides(Shape& frame, const TrailerType& t) {
    const float half = kTrailerLength * 0.5f, r = TrailerWheelRadius(t);
    const std::array<float, 4> axles = TrailerAxleZ(t);
    // Uses the first and the last axle the trailer has and ignores the unused entries behind them.
    // It needs at least one axle, because a count of 0 would index far outside the array, and a
    // list running from front to rear, or the span would lose length instead of gaining it.
    const float axleMid = (axles[0] + axles[static_cast<std::size_t>(t.axles - 1)]) * 0.5f;
    const float axleSpan = axles[0] - axles[static_cast<std::size_t>(t.axles - 1)] + 2 * r + 0.2f;
    const bool low = LowBed(t);
    const float deck = DeckHeight(t);
    for (float side : {-1.f, 1.f}) {
        if (low) {
            // Each rail is given by its middle and its length: this one from the neck's end to the
            // front, the next from the rear to the neck's end at deck height, and the slanted
            // piece joins them.
            frame.Box({side * 0.5f, -0.18f, (kNeckRear + half) * 0.5f},
                      {0.16f, 0.34f, half - kNeckRear}, kFrame);
            frame.Box({side * 0.5f, deck - 0.2f, (kNeckRear - half) * 0.5f},
                      {0.16f, 0.4f, half + kNeckRear}, kFrame);
            frame.Box({side * 0.5f, (deck - 0.2f) * 0.5f - 0.1f, kNeckRear - 0.3f},
                      {0.16f, -deck + 0.1f, 0.8f}, kFrame, {-20, 0, 0});
        } else {
            frame.Box({side * 0.5f, -0.2f, 0}, {0.16f, 0.36f, kTrailerLength - 0.3f}, kFrame);
        }
        // Landing leg, raised clear of the road; side guard; mudguards over the axle group.
        frame.Box({side * 0.9f, -0.6f, 4.2f}, {0.12f, 0.95f, 0.12f}, kSteel);
        frame.Box({side * 0.9f, -1.07f, 4.2f}, {0.28f, 0.04f, 0.28f}, kSteel);
        if (!low) {
            for (float y : {-0.55f, -0.3f})
                frame.Box({side * 1.22f, y, 1.8f}, {0.04f, 0.1f, 4.1f}, kSteel);
            frame.Box({side * 1.0f, kRoad + 2 * r + 0.06f, axleMid}, {0.5f, 0.04f, axleSpan},
                      kRubber);
        }
        // Rear lamps: tail, indicator, reverse.
        frame.Box({side * 1.0f, -0.38f, -half + 0.04f}, {0.3f, 0.13f, 0.04f}, kRedLens);
        // TrailerLights repeats the x and height of these lamps for its glows, so a lamp and its
        // glow have to be moved together.
        frame.Box({side * 1.2f, -0.38f, -half + 0.04f}, {0.1f, 0.13f, 0.04f}, kAmberLens);
        frame.Box({side * 0.75f, -0.38f, -half + 0.04f}, {0.12f, 0.13f, 0.04f}, kLens);
        frame.Box({side * 1.27f, -0.1f, 5.5f}, {0.02f, 0.06f, 0.12f}, kAmberLens);
    }
}

// Across the frame: the rear bar and underrun guard, the kingpin plate, the cross members.
void FrameCrossMembers(Shape& frame) {
    const float half = kTrailerLength * 0.5f;
    frame.Box({0, -0.38f, -half + 0.06f}, {2.5f, 0.16f, 0.06f}, kFrame);
    frame.Box({0, -0.72f, -half + 0.2f}, {2.3f, 0.12f, 0.12f}, kSteel);
    for (float side : {-1.f, 1.f})
        frame.Box({side * 0.7f, -0.5f, -half + 0.22f}, {0.08f, 0.35f, 0.08f}, kSteel);
    frame.Box({0, -0.03f, kKingpinZ}, {1.6f, 0.05f, 1.8f}, kSteel);
    frame.Cylinder({0, -0.09f, kKingpinZ}, Vec3(0), 0.05f, 0.1f, 6, kSteel);
    for (float z = -half + 1.5f; z < half - 0.5f; z += 2.2f)
        frame.Box({0, -0.08f, z}, {2.4f, 0.08f, 0.1f}, kFrame);
}

// The floor boards of the open bodies, stepped down on a low bed.
void FrameDecking(Shape& frame, const TrailerType& t) {
    const float half = kTrailerLength * 0.5f;
    const bool low = LowBed(t);
    const float deck = DeckHeight(t);
    // These bodies get no boards. On the others the floor is 0 to 0.12 high, which is why the
    // builders of open bodies start their loads at 0.12.
    const bool decked = t.body != TrailerBody::Curtain && t.body != TrailerBody::Reefer &&
                        t.body != TrailerBody::Container && t.body != TrailerBody::FoodTank &&
                        t.body != TrailerBody::CementSilo;
    const Color boards{0.42f, 0.3f, 0.2f};
    if (decked && !low) frame.Box({0, 0.06f, 0}, {2.5f, 0.12f, kTrailerLength}, boards);
    if (low) {
        frame.Box({0, 0.06f, (kNeckRear + half) * 0.5f}, {2.5f, 0.12f, half - kNeckRear}, boards);
        // The top is at deck + 0.12, the height at which BuildLowLoader and BuildHeavyLoad set
        // down their loads.
        frame.Box({0, deck + 0.06f, (kNeckRear - half) * 0.5f}, {2.5f, 0.12f, half + kNeckRear},
                  boards);
        frame.Box({0, (deck + 0.12f) * 0.5f + 0.02f, kNeckRear - 0.15f}, {2.5f, -deck + 0.1f, 0.3f},
                  t.color);
    }
}

void TrailerFrame(GameObject& body, const TrailerType& t) {
    // The three steps add to one shape, so the whole frame is a single mesh with the shared
    // material.
    Shape frame;
    FrameSides(frame, t);
    FrameCrossMembers(frame);
    FrameDecking(frame, t);
    Draw(body, Join(fmt::format("{} frame", t.name), {&frame}), {Shared().trailerFrame});
}

// A curtain-sided box with its straps and end frames.
void BuildCurtain(GameObject& body, const TrailerType& t) {
    const float half = kTrailerLength * 0.5f;
    const float h = t.height, hw = kBoxHalfWidth;
    Shape s;
    s.Box({0, h * 0.5f + 0.02f, 0}, {hw * 2, h, kTrailerLength}, t.color);
    // The end frames are 0.02 wider than the box and stand out 0.01 on each side, so their sides
    // do not lie in the plane of the curtains.
    s.Box({0, h * 0.5f + 0.02f, half - 0.02f}, {hw * 2 + 0.02f, h, 0.06f}, {0.85f, 0.86f, 0.87f});
    s.Box({0, h * 0.5f + 0.02f, -half + 0.03f}, {hw * 2 + 0.02f, h, 0.08f}, {0.8f, 0.81f, 0.82f});
    for (float x : {-0.35f, 0.35f})
        s.Box({x, h * 0.5f, -half - 0.02f}, {0.05f, h - 0.2f, 0.04f}, kSteel);
    for (float side : {-1.f, 1.f}) {
        s.Box({side * (hw + 0.01f), h + 0.0f, 0}, {0.06f, 0.1f, kTrailerLength}, kAlloy);
        s.Box({side * (hw + 0.01f), 0.08f, 0}, {0.06f, 0.16f, kTrailerLength}, kAlloy);
    }
    SideStrips(s, hw, 0.16f, h - 0.05f, -half, half, 0.62f, 0.045f, Scale(t.color, 0.55f));
    s.Box({0, h + 0.04f, 0}, {hw * 2 - 0.04f, 0.04f, kTrailerLength - 0.1f}, {0.78f, 0.8f, 0.82f});
    Part(body, "Box", t, s, 0.15f);
}

// A shipping container, ribbed, on the flat frame.
void BuildContainer(GameObject& body, const TrailerType& t) {
    Shape s;
    // The container's size is fixed and does not follow the trailer's height. `z` is its middle,
    // 0.35 behind that of the trailer.
    const float len = 12.19f, ch = 2.59f, z = -0.35f;
    s.Box({0, 0.12f + ch * 0.5f, z}, {2.44f, ch, len}, t.color);
    SideStrips(s, 1.22f, 0.2f, 0.12f + ch - 0.08f, z - len * 0.5f, z + len * 0.5f, 0.3f, 0.1f,
               Scale(t.color, 0.78f));
    for (float x : {-1.17f, 1.17f})
        for (float zz : {z - len * 0.5f + 0.05f, z + len * 0.5f - 0.05f})
            s.Box({x, 0.12f + ch * 0.5f, zz}, {0.12f, ch, 0.12f}, Scale(t.color, 0.6f));
    for (float x : {-0.9f, -0.3f, 0.3f, 0.9f})
        s.Box({x, 0.12f + ch * 0.5f, z - len * 0.5f - 0.03f}, {0.04f, ch - 0.2f, 0.04f}, kSteel);
    Part(body, "Container", t, s, 0.25f);
}

// A polished food-grade tank with its walkway and hatches.
void BuildFoodTank(GameObject& body, const TrailerType& t) {
    Shape s;
    // Adding the radius puts the underside of the barrel at 0.25, just above the saddles, which
    // end at 0.24.
    const float rr = 1.15f, len = 11.6f, y = 0.25f + rr;
    s.Rod({0, y, -0.3f}, 2, rr, len, 16, t.color);
    // The end caps are cylinders narrowing to 60%. A turn of 90 degrees about x points the narrow
    // end forward, one of -90 backward, and the offset of half their depth makes the wide end meet
    // the barrel.
    s.Cylinder({0, y, -0.3f + len * 0.5f + 0.15f}, {90, 0, 0}, rr, 0.3f, 16, t.color, rr * 0.6f);
    s.Cylinder({0, y, -0.3f - len * 0.5f - 0.15f}, {-90, 0, 0}, rr, 0.3f, 16, t.color, rr * 0.6f);
    s.Box({0, y + rr + 0.03f, -0.3f}, {0.5f, 0.04f, len - 1.0f}, kSteel);
    for (float z : {-3.5f, 0.f, 3.5f})
        s.Cylinder({0, y + rr + 0.08f, z}, Vec3(0), 0.25f, 0.12f, 10, kChrome);
    for (float z : {-4.5f, -1.5f, 1.5f, 4.5f}) s.Box({0, 0.12f, z}, {1.8f, 0.24f, 0.25f}, kFrame);
    for (float x : {-0.25f, 0.25f})
        s.Box({x, y, -0.3f - len * 0.5f - 0.35f}, {0.04f, rr * 2, 0.04f}, kSteel);
    Part(body, "Tank", t, s, 0.85f);
}

// A powder silo: a fat barrel over two deep discharge hoppers and an air line.
void BuildCementSilo(GameObject& body, const TrailerType& t) {
    const float h = t.height;
    Shape s;
    // Here the height sets the top: h - rr places the crown of the barrel at `h`, where walkway
    // and hatches are put.
    const float rr = 1.25f, len = 10.2f, y = h - rr;
    s.Rod({0, y, -0.4f}, 2, rr, len, 14, t.color);
    s.Cylinder({0, y, -0.4f + len * 0.5f + 0.35f}, {90, 0, 0}, rr, 0.7f, 14, t.color, 0.35f);
    s.Cylinder({0, y, -0.4f - len * 0.5f - 0.35f}, {-90, 0, 0}, rr, 0.7f, 14, t.color, 0.35f);
    for (float z : {3.2f, 0.6f}) {
        // Turned upside down, so that the narrow end, given last as 0.22, points to the road and
        // the wide one reaches into the barrel.
        s.Cylinder({0, y - rr * 0.55f - 0.55f, z}, {180, 0, 0}, 1.05f, 1.5f, 10,
                   Scale(t.color, 0.85f), 0.22f);
        s.Rod({0, y - rr - 1.05f, z}, 0, 0.1f, 2.3f, 6, kSteel);
    }
    s.Rod({-1.1f, 0.25f, -0.4f}, 2, 0.08f, len, 6, kSteel);
    for (float z : {-4.0f, -1.5f, 1.8f, 4.4f})
        s.Cylinder({0, h + 0.05f, z}, Vec3(0), 0.22f, 0.12f, 8, kSteel);
    s.Box({0, h + 0.03f, -0.4f}, {0.45f, 0.04f, len - 1}, kSteel);
    Part(body, "Silo", t, s, 0.35f);
}

// A refrigerated box with the cooling unit on its front.
void BuildReefer(GameObject& body, const TrailerType& t) {
    const float half = kTrailerLength * 0.5f;
    const float h = t.height, hw = kBoxHalfWidth;
    Shape s;
    s.Box({0, h * 0.5f + 0.02f, 0}, {hw * 2 + 0.02f, h, kTrailerLength}, t.color);
    for (float side : {-1.f, 1.f})
        for (float y : {0.08f, h})
            s.Box({side * (hw + 0.02f), y, 0}, {0.05f, 0.08f, kTrailerLength}, kAlloy);
    s.Panel({0, 0.55f, 0}, {kTrailerLength - 0.4f, 0.18f}, {1, 0, 0}, {0.12f, 0.4f, 0.75f});
    s.Panel({0, 0.55f, 0}, {kTrailerLength - 0.4f, 0.18f}, {-1, 0, 0}, {0.12f, 0.4f, 0.75f});
    Part(body, "Box", t, s, 0.35f);
    Shape unit;
    // The unit begins 0.005 in front of the box and ends at 0.455; the slats below, centred at
    // 0.46, stand half out of its face.
    unit.Box({0, h - 0.85f, half + 0.23f}, {2.0f, 1.5f, 0.45f}, {0.3f, 0.31f, 0.33f});
    for (int i = 0; i < 6; ++i)
        unit.Box({0, h - 1.4f + 0.2f * static_cast<float>(i), half + 0.46f}, {1.7f, 0.05f, 0.02f},
                 kDark);
    Part(body, "Unit", t, unit, 0.3f);
}

// Stakes and two stacks of logs.
void BuildLogs(GameObject& body, const TrailerType& t) {
    Shape s;
    for (float z : {-5.8f, -3.6f, -2.2f, 2.2f, 3.6f, 5.8f})
        for (float side : {-1.f, 1.f})
            s.Box({side * 1.2f, 1.05f, z}, {0.09f, 1.95f, 0.09f}, kFrame);
    for (float cz : {-2.9f, 2.9f}) {
        const float y0 = 0.12f + 0.28f;
        // The rows hold four, three and two logs. A 9 only fills up the table, and the test for x
        // < 5 skips it.
        const float rows[3][4] = {
            {-0.9f, -0.3f, 0.3f, 0.9f}, {-0.6f, 0, 0.6f, 9}, {-0.3f, 0.3f, 9, 9}};
        // Rows are 0.48 apart although a log is 0.56 thick, because an upper log sits between two
        // lower ones: 0.3 sideways and 0.48 up make a distance of 0.566, so they just touch.
        for (int row = 0; row < 3; ++row)
            for (float x : rows[row])
                if (x < 5)
                    s.Rod({x, y0 + 0.48f * static_cast<float>(row), cz}, 2, 0.28f, 5.2f, 7,
                          Scale(t.color, row == 1 ? 0.9f : 1.f));
    }
    Part(body, "Load", t, s, 0.05f);
}

// Pallet loads strapped down on the deck.
void BuildDeck(GameObject& body, const TrailerType& t) {
    Shape s;
    for (float z : {-4.6f, -1.6f, 1.4f, 4.4f}) {
        s.Box({0, 0.12f + 0.62f, z}, {2.3f, 1.24f, 2.6f}, t.color);
        s.Box({0, 0.12f + 1.3f, z + 0.4f}, {1.4f, 0.12f, 1.4f}, Scale(t.color, 0.8f));
        for (float dz : {-0.7f, 0.7f}) {
            // The straps lie just outside the main block, at 1.37 over its top of 1.36 and at
            // 1.155 beside its side of 1.15.
            s.Panel({0, 1.37f, z + dz}, {2.32f, 0.06f}, {0, 1, 0}, {0.9f, 0.7f, 0.1f});
            for (float side : {-1.f, 1.f})
                s.Panel({side * 1.155f, 0.75f, z + dz}, {0.06f, 1.25f}, {side, 0, 0},
                        {0.9f, 0.7f, 0.1f});
        }
    }
    Part(body, "Load", t, s, 0.1f);
}

// A machine on the dropped deck.
void BuildLowLoader(GameObject& body, const TrailerType& t) {
    const float deck = DeckHeight(t);
    Shape s;
    Machine(s, t.color, deck + 0.12f);
    Part(body, "Load", t, s, 0.4f);
}

// Two decks of cars.
void BuildCarDecks(GameObject& body, const TrailerType& t) {
    const float half = kTrailerLength * 0.5f;
    Shape s;
    for (float z = -half + 0.4f; z <= half - 0.3f; z += 2.2f)
        for (float side : {-1.f, 1.f}) s.Box({side * 1.2f, 1.2f, z}, {0.1f, 2.3f, 0.12f}, t.color);
    for (float side : {-1.f, 1.f}) {
        s.Box({side * 0.95f, 1.48f, 0}, {0.5f, 0.06f, kTrailerLength}, Scale(t.color, 1.3f));
        s.Box({side * 1.2f, 2.38f, 0}, {0.1f, 0.1f, kTrailerLength}, t.color);
    }
    const Color paints[6] = {{0.75f, 0.1f, 0.1f},   {0.9f, 0.9f, 0.92f},  {0.1f, 0.2f, 0.5f},
                             {0.15f, 0.15f, 0.16f}, {0.6f, 0.62f, 0.64f}, {0.1f, 0.45f, 0.3f}};
    // Car i of the lower deck takes colour i, the one above it colour i + 3. More cars per deck
    // would need a longer table.
    for (int i = 0; i < 3; ++i) {
        const float z = 4.4f - 4.4f * static_cast<float>(i);
        Car(s, {0, 0.12f, z}, paints[i], 0);
        // The upper deck's surface is at 1.51. The front car is pitched by -4 degrees, which
        // raises its nose.
        Car(s, {0, 1.52f, z - 0.3f}, paints[i + 3], i == 0 ? -4.f : 0.f);
    }
    Part(body, "Decks", t, s, 0.5f);
}

// An open box heaped with its load.
void BuildOpenBox(GameObject& body, const TrailerType& t) {
    const float half = kTrailerLength * 0.5f;
    const float hw = kBoxHalfWidth;
    Shape s;
    const float wall = 1.45f;
    for (float side : {-1.f, 1.f}) {
        s.Box({side * (hw - 0.04f), 0.12f + wall * 0.5f, 0}, {0.08f, wall, kTrailerLength},
              t.color);
        for (float z = -half + 1.1f; z < half; z += 1.7f)
            s.Box({side * (hw + 0.01f), 0.12f + wall * 0.5f, z}, {0.06f, wall, 0.1f},
                  Scale(t.color, 0.7f));
    }
    for (float z : {-half + 0.04f, half - 0.04f})
        s.Box({0, 0.12f + wall * 0.5f, z}, {hw * 2, wall, 0.08f}, t.color);
    s.Box({0, 0.12f + 0.55f, 0}, {hw * 2 - 0.2f, 1.1f, kTrailerLength - 0.2f},
          {0.76f, 0.66f, 0.45f});
    // The heap begins at 1.22, where the block of load below it ends, and its ridge at 1.6 comes
    // just over the walls, which are 1.57 high.
    s.Extrude({{-hw + 0.1f, 1.22f}, {hw - 0.1f, 1.22f}, {0.4f, 1.6f}, {-0.4f, 1.6f}}, -half + 0.6f,
              half - 0.6f, {0.8f, 0.7f, 0.48f});
    Part(body, "Box", t, s, 0.1f);
}

// A tipping body with its tailgate and ram.
void BuildTipper(GameObject& body, const TrailerType& t) {
    const float half = kTrailerLength * 0.5f;
    Shape s;
    // `z` is the middle of a body 9.6 long whose rear end lies 0.2 in front of the trailer's end.
    const float len = 9.6f, z = -half + 0.2f + len * 0.5f;
    s.Extrude({{-1.25f, 1.75f},
               {-1.25f, 0.95f},
               {-0.95f, 0.32f},
               {-0.35f, 0.12f},
               {0.35f, 0.12f},
               {0.95f, 0.32f},
               {1.25f, 0.95f},
               {1.25f, 1.75f}},
              z - len * 0.5f, z + len * 0.5f, t.color);
    // Extrude also closes the outline from its last point to its first, which makes a lid at 1.75.
    // This panel, 0.01 above it, is the surface of the load.
    s.Panel({0, 1.76f, z}, {2.4f, len - 0.3f}, {0, 1, 0}, {0.45f, 0.38f, 0.3f});
    s.Box({0, 1.0f, z + len * 0.5f + 0.05f}, {2.5f, 1.9f, 0.1f}, Scale(t.color, 0.8f));
    s.Cylinder({0, 0.9f, z + len * 0.5f + 0.35f}, {-15, 0, 0}, 0.12f, 1.5f, 8, kChrome);
    Part(body, "Body", t, s, 0.3f);
}

// A heavy load with its warning boards.
void BuildHeavyLoad(GameObject& body, const TrailerType& t) {
    const float half = kTrailerLength * 0.5f;
    const float deck = DeckHeight(t);
    Shape s;
    const float top = deck + 0.12f;
    // Stands on the deck and is 2.0 high; the three tapered cylinders further down, 0.7 long about
    // 2.35, rise from its top.
    s.Box({0, top + 1.0f, -1.6f}, {2.4f, 2.0f, 4.6f}, t.color);
    for (float z = -3.6f; z <= 0.4f; z += 0.5f)
        for (float side : {-1.f, 1.f})
            s.Box({side * 1.25f, top + 0.95f, z}, {0.12f, 1.7f, 0.06f}, Scale(t.color, 0.75f));
    for (float x : {-0.7f, 0.f, 0.7f})
        s.Cylinder({x, top + 2.35f, -1.6f}, Vec3(0), 0.12f, 0.7f, 8, {0.85f, 0.82f, 0.75f}, 0.07f);
    for (float z : {-half + 0.05f, half - 0.05f})
        for (int i = 0; i < 5; ++i)
            s.Panel({-1.0f + 0.5f * static_cast<float>(i), 0.1f, z + (z > 0 ? 0.01f : -0.01f)},
                    {0.25f, 0.3f}, {0, 0, z > 0 ? 1.f : -1.f},
                    i % 2 ? kDark : Color{0.95f, 0.8f, 0.1f});
    s.Box({0, top + 0.1f, 2.5f}, {2.4f, 0.2f, 2.2f}, {0.4f, 0.3f, 0.2f});
    Part(body, "Load", t, s, 0.3f);
}
}  // namespace

void TrailerBody(GameObject& body, const TrailerType& t) {
    // The frame is drawn on `body` itself and the load on children of it, so this is meant for a
    // body that has nothing drawn on it yet. A kind without a case below would be left with the
    // bare frame.
    TrailerFrame(body, t);
    switch (t.body) {
        case TrailerBody::Curtain:
            BuildCurtain(body, t);
            break;
        case TrailerBody::Container:
            BuildContainer(body, t);
            break;
        case TrailerBody::FoodTank:
            BuildFoodTank(body, t);
            break;
        case TrailerBody::CementSilo:
            BuildCementSilo(body, t);
            break;
        case TrailerBody::Reefer:
            BuildReefer(body, t);
            break;
        case TrailerBody::Logs:
            BuildLogs(body, t);
            break;
        case TrailerBody::Deck:
            BuildDeck(body, t);
            break;
        case TrailerBody::LowLoader:
            BuildLowLoader(body, t);
            break;
        case TrailerBody::CarDecks:
            BuildCarDecks(body, t);
            break;
        case TrailerBody::OpenBox:
            BuildOpenBox(body, t);
            break;
        case TrailerBody::TipperBody:
            BuildTipper(body, t);
            break;
        case TrailerBody::HeavyLoad:
            BuildHeavyLoad(body, t);
            break;
    }
}

void TrailerLights(GameObject& lights, const TrailerType&) {
    Palette& p = Shared();
    // Behind the trailer's end by 0.005, which is 0.025 off the lamps' rear faces. The groups bear
    // the names that TruckLights uses, so brake, indicator and reverse lights are found by the
    // same names on both.
    const float z = -kTrailerLength * 0.5f - 0.005f;
    const Vec3 back(0, 0, -1);
    GameObject& brake = Child(lights, "Brake");
    Shape tail;
    for (float side : {-1.f, 1.f}) Glow(tail, {side * 1.0f, -0.38f, z}, {0.34f, 0.17f}, back);
    Draw(Child(brake, "Brake"), Join("Trailer brake glow", {&tail}), {p.brake});
    for (float side : {-1.f, 1.f}) {
        Shape s;
        // Rear and side glow share a mesh, so an indicator side is switched as one object, as on
        // the truck.
        Glow(s, {side * 1.2f, -0.38f, z}, {0.14f, 0.17f}, back);
        Glow(s, {side * 1.285f, -0.1f, 5.5f}, {0.16f, 0.08f}, {side, 0, 0});
        Draw(Child(lights, side < 0 ? "IndicatorLeft" : "IndicatorRight"),
             Join("Trailer indicator glow", {&s}), {p.indicator});
    }
    Shape white;
    for (float side : {-1.f, 1.f}) Glow(white, {side * 0.75f, -0.38f, z}, {0.16f, 0.17f}, back);
    Draw(Child(lights, "Reverse"), Join("Trailer reverse glow", {&white}), {p.reverse});
    for (fp::Transform* group : lights.transform().children()) group->gameObject().SetActive(false);
}

void TrailerWheel(GameObject& model, const TrailerType& t) {
    const float r = TrailerWheelRadius(t);
    // The radius is the only thing that varies between these wheels, so it is the whole key apart
    // from the prefix.
    Draw(model,
         Shared().MeshFor(fmt::format("trailer wheel {}", r),
                          [r] {
                              Shape s;
                              s.Rod({0, 0, 0}, 0, r, 0.38f, 12, kTyre);
                              s.Rod({0, 0, 0}, 0, r * 0.62f, 0.39f, 8, kAlloy);
                              s.Rod({0, 0, 0}, 0, 0.12f, 0.42f, 6, kSteel);
                              return Join("Trailer wheel", {&s});
                          }),
         {Shared().wheel});
}

void UpgradeItem(GameObject& root, UpgradeSlot slot, int item) {
    Palette& p = Shared();
    const ItemFrame rest = ItemRestFrame(slot, item);
    // Made upright and real-sized about the point the item is fitted to, then turned back into the
    // item's rest frame.
    const Mat4 frame = glm::scale(Mat4(1.f), Vec3(1.f / rest.scale)) *
                       glm::mat4_cast(glm::inverse(fp::Euler(rest.rot))) * At(-rest.origin);
    // The frame shifts by -origin, undoes the rotation and divides by the scale, the exact inverse
    // of placing an object with these three. At a scale of 0.5 a bar 2 long is stored 4 long and
    // comes out right. The scale must not be 0. `glow` takes the same frame to stay on its lamps.
    Shape s(frame), glow(frame);
    const Color lamp{0.95f, 0.93f, 0.8f};
    // In each slot a number without a branch of its own falls into the last one, so an unknown
    // item still gets a model.
    switch (slot) {
        case UpgradeSlot::Top:
            if (item == 1) {
                for (float x : {-0.7f, 0.7f})
                    s.Box({x, 0.08f, -0.1f}, {0.06f, 0.16f, 0.08f}, kFrame);
                s.Box({0, 0.23f, -0.08f}, {1.9f, 0.15f, 0.16f}, kDark);
                for (float x : {-0.66f, -0.22f, 0.22f, 0.66f}) {
                    s.Box({x, 0.23f, 0.005f}, {0.36f, 0.11f, 0.02f}, kChrome);
                    s.Box({x, 0.23f, 0.012f}, {0.3f, 0.08f, 0.02f}, lamp);
                    Glow(glow, {x, 0.23f, 0.03f}, {0.34f, 0.12f}, {0, 0, 1});
                }
            } else {
                s.Box({0, 0.03f, -0.25f}, {1.4f, 0.05f, 0.4f}, kFrame);
                // Turned to lie along z with the wide end, 0.1 against 0.045, facing forward.
                for (float x : {-0.22f, 0.22f})
                    s.Cylinder({x, 0.14f, -0.3f}, {90, 0, 0}, 0.045f, 0.6f, 8, kChrome, 0.1f);
                for (float x : {-0.62f, 0.62f}) {
                    s.Cylinder({x, 0.1f, -0.25f}, Vec3(0), 0.11f, 0.05f, 8, kFrame);
                    s.Cylinder({x, 0.2f, -0.25f}, Vec3(0), 0.09f, 0.15f, 8, kAmberLens);
                    // A box slightly larger than the lamp, 0.2 against a diameter of 0.18, so the
                    // glow encloses it and shows from all sides.
                    glow.Box({x, 0.2f, -0.25f}, {0.2f, 0.16f, 0.2f}, kWhite);
                }
            }
            break;
        case UpgradeSlot::Middle:
            if (item == 1) {
                for (float x : {-0.55f, 0.55f}) {
                    s.Cylinder({x, -0.05f, 0.13f}, Vec3(0), 0.045f, 0.9f, 8, kChrome);
                    s.Box({x, 0.0f, 0.06f}, {0.08f, 0.08f, 0.14f}, kFrame);
                }
                s.Rod({0, 0.4f, 0.16f}, 0, 0.045f, 2.0f, 8, kChrome);
                s.Rod({0, 0.0f, 0.15f}, 0, 0.04f, 1.7f, 8, kChrome);
                s.Rod({0, -0.35f, 0.13f}, 0, 0.04f, 1.3f, 8, kChrome);
            } else if (item == 2) {
                s.Box({0, 0.45f, 0.12f}, {2.0f, 0.08f, 0.08f}, kDark);
                s.Box({0, -0.35f, 0.12f}, {1.6f, 0.08f, 0.08f}, kDark);
                for (float x : {-0.7f, 0.7f}) s.Box({x, 0.05f, 0.12f}, {0.08f, 0.9f, 0.08f}, kDark);
                for (float x : {-0.45f, 0.45f}) {
                    s.Rod({x, 0.57f, 0.16f}, 2, 0.11f, 0.1f, 10, kChrome);
                    s.Rod({x, 0.57f, 0.2f}, 2, 0.085f, 0.02f, 10, lamp);
                }
            } else {
                s.Box({0, -0.58f, 0.02f}, {2.35f, 0.1f, 0.28f}, kFrame);
                s.Box({0, -0.53f, 0.155f}, {2.2f, 0.03f, 0.02f}, kChrome);
                for (float x : {-0.9f, -0.5f, 0.5f, 0.9f})
                    s.Box({x, -0.585f, 0.16f}, {0.12f, 0.05f, 0.03f}, kAmberLens);
            }
            break;
        case UpgradeSlot::Bottom:
            for (float side : {-1.f, 1.f}) {
                if (item == 2) {
                    for (float y : {0.1f, -0.15f})
                        s.Rod({side * 1.2f, y, 0}, 2, 0.04f, 2.4f, 8, kChrome);
                    for (float z : {-0.8f, 0.f, 0.8f})
                        s.Box({side * 1.225f, 0.1f, z}, {0.03f, 0.06f, 0.12f}, kAmberLens);
                    for (float z : {-1.0f, 1.0f})
                        s.Box({side * 1.08f, -0.02f, z}, {0.25f, 0.05f, 0.05f}, kFrame);
                } else {
                    s.Box({side * 1.21f, 0, 0}, {0.04f, item == 3 ? 0.55f : 0.5f, 2.5f},
                          {0.3f, 0.31f, 0.33f});
                    if (item == 3) {
                        s.Box({side * 1.235f, 0.2f, 0}, {0.02f, 0.04f, 2.5f}, kChrome);
                        s.Box({side * 1.232f, -0.05f, 0.75f}, {0.02f, 0.18f, 0.5f}, kDark);
                    }
                }
            }
            break;
    }
    Draw(Child(root, "Model"), Join(fmt::format("{} item {}", static_cast<int>(slot), item), {&s}),
         {p.upgrade});
    // Only the top items put anything into `glow`; for the other slots the mesh would be empty.
    if (slot == UpgradeSlot::Top) {
        GameObject& light = Child(root, "Light");
        Draw(light, Join("Roof light glow", {&glow}), {p.roofLight});
        light.SetActive(false);
    }
}

void ParkSpotLines(GameObject& lines, Vec2 size) {
    Shape s;
    const float hx = size.x * 0.5f, hz = size.y * 0.5f, y = 0.02f, w = 0.15f;
    for (float side : {-1.f, 1.f}) s.Box({side * hx, y, 0}, {w, 0.01f, size.y}, kRoadPaint);
    // Longer by one line width, so that it covers the outer halves of the side lines and the
    // corners come out square.
    s.Box({0, y, hz}, {size.x + w, 0.01f, w}, kRoadPaint);
    // The trailer's rear goes in first: a yellow stop bar and hatching at the closed end.
    s.Box({0, y + 0.002f, hz - 0.6f}, {size.x - 0.3f, 0.01f, 0.3f}, kRoadYellow);
    for (int i = 0; i < 4; ++i) {
        // Spreads four strokes evenly between half a unit from each side: a bay 4 wide gets them
        // at -1.5, -0.5, 0.5 and 1.5.
        const float x = -hx + 0.5f + static_cast<float>(i) * (size.x - 1.f) / 3.f;
        s.Box({x, y, hz - 1.4f}, {0.12f, 0.01f, 1.1f}, kRoadYellow, {0, 35, 0});
    }
    // At the open end each corner gets a mark one unit long, which leaves an entry of the width
    // minus 2 between them.
    for (float side : {-1.f, 1.f})
        s.Box({side * (hx - 0.5f), y, -hz}, {1.0f, 0.01f, w}, kRoadPaint);
    Draw(lines, Join("Parking bay", {&s}), {Shared().lines});
    // Lines painted on the ground have no height that could cast a shadow.
    if (auto* r = lines.GetComponent<fp::MeshRenderer>()) r->castShadows = false;
}

std::shared_ptr<fp::Texture> PaintTexture(std::string_view colour) {
    // Twice the texel is the tint (the detail map doubles), with a fine flake so the paint
    // does not look like plastic.
    struct Tint {
        std::string_view name;
        Color color;
    };
    static constexpr Tint kTints[] = {{"Red", {0.7f, 0.066f, 0.05f}},
                                      {"Yellow", {0.8f, 0.64f, 0.066f}},
                                      {"Orange", {0.8f, 0.34f, 0.04f}},
                                      {"Green", {0.1f, 0.49f, 0.16f}},
                                      {"Blue", {0.08f, 0.23f, 0.67f}}};
    // Stays for a name that is not in the table; doubled it is 1, so the base paint shows
    // unchanged.
    Color tint{0.5f, 0.5f, 0.5f};
    for (const Tint& k : kTints)
        if (k.name == colour) tint = k.color;
    auto t = std::make_shared<fp::Texture>(fmt::format("Paint {}", colour), 16, 16);
    std::uint32_t seed = 2166136261u;
    // An FNV-1a hash of the name, so each colour has its own pattern of flakes and gets the same
    // one on each run.
    for (char ch : colour) seed = (seed ^ static_cast<std::uint8_t>(ch)) * 16777619u;
    for (std::size_t i = 0; i < t->pixels.size(); i += 4) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after a few steps.
        // It makes a factor from 0.96 to 1.04.
        const float flake = 0.96f + 0.08f * static_cast<float>(seed >> 24) / 255.f;
        const float c[3] = {tint.r, tint.g, tint.b};
        // One factor for all three channels changes the brightness and keeps the hue. The first
        // channel of "Red" varies from 171 to 186. The clamp keeps the cast to a byte in range if
        // a brighter tint is added.
        for (int k = 0; k < 3; ++k)
            t->pixels[i + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(fp::Clamp(fp::RoundToInt(c[k] * flake * 255.f), 0, 255));
        t->pixels[i + 3] = 255;
    }
    t->MarkChanged();
    return t;
}

}  // namespace fw::models
