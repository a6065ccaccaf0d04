/*
 * Builds a vehicle's child objects, meshes and materials under a given root. BuildVehicleLook
 * takes either the car and van path or the truck path, and both go through the same stages: a body
 * mesh merged from boxes, then wheels, then lamps. Offsets are local to the object that owns the
 * mesh, with the ground at y 0 and +z ahead. Body and tyre colours go into the mesh pieces, so one
 * material can cover paint and glass together. The lamp groups are left inactive for other code to
 * switch.
 */
#include "platform/traffic/traffic_models.h"

#include <glm/gtc/matrix_transform.hpp>
#include <initializer_list>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/rendering.h"

namespace fw::platform::traffic_detail {

namespace {

constexpr Color kGlass{0.12f, 0.16f, 0.22f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.08f, 1};
constexpr Color kTrailerSide{0.86f, 0.87f, 0.88f, 1};
constexpr Color kFrame{0.18f, 0.18f, 0.2f, 1};

Mat4 At(const Vec3& p) {
    return glm::translate(Mat4(1.f), p);
}

GameObject& Child(GameObject& parent, const char* name) {
    return parent.world().Create(name, &parent.transform());
}

// Callers that reuse a mesh or material pass a copy of the shared pointer, so only that copy is
// moved from and the objects go on sharing one resource.
void Draw(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    o.AddComponent<MeshFilter>(std::move(mesh));
    o.AddComponent<MeshRenderer>(std::move(material));
}

// A van is one tall box; a car is a slab up to the waist with a narrower cabin on it. At height
// 1.45 the waist is 0.75 and the cabin is 0.7 tall, centred at 1.1. A car's height must exceed
// 0.75 or the cabin has no height.
std::shared_ptr<Mesh> CarBody(const VehicleLook& look) {
    auto m = std::make_shared<Mesh>();
    const float w = look.width, l = look.bodyLength, h = look.height;
    const float floor = 0.3f;
    if (look.van) {
        m->Append(*Mesh::Box({w, h - floor, l}, look.paint), At({0, floor + (h - floor) / 2, 0}));
        // Slightly wider than the body and 0.05 ahead of its front face, so the glass stands out
        // of the paint instead of lying inside it.
        m->Append(*Mesh::Box({w * 1.01f, 0.5f, 0.2f}, kGlass), At({0, h - 0.55f, l / 2 - 0.05f}));
    } else {
        const float waist = floor + 0.45f;
        m->Append(*Mesh::Box({w, waist - floor, l}, look.paint), At({0, (floor + waist) / 2, 0}));
        const float cabin = l * 0.48f;
        m->Append(*Mesh::Box({w * 0.9f, h - waist, cabin}, look.paint),
                  At({0, (waist + h) / 2, -l * 0.06f}));
        // Wider than the cabin but shorter, so the glass shows only along the sides. It covers the
        // cabin from 15% to 75% of its height.
        m->Append(*Mesh::Box({w * 0.91f, (h - waist) * 0.6f, cabin * 0.9f}, kGlass),
                  At({0, waist + (h - waist) * 0.45f, -l * 0.06f}));
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> TractorBody(const VehicleLook& look) {
    auto m = std::make_shared<Mesh>();
    const float w = look.width, l = look.bodyLength, h = look.height;
    const float cab = 2.3f;
    m->Append(*Mesh::Box({w, h - 0.9f, cab}, look.paint),
              At({0, 0.9f + (h - 0.9f) / 2, l / 2 - cab / 2}));
    m->Append(*Mesh::Box({w * 1.01f, 0.8f, 0.2f}, kGlass), At({0, h - 0.9f, l / 2 - 0.05f}));
    // The frame spans y 0.625 to 0.975 and so overlaps the cab's underside at 0.9, leaving no gap.
    m->Append(*Mesh::Box({w * 0.8f, 0.35f, l}, kFrame), At({0, 0.8f, 0}));
    m->MarkChanged();
    return m;
}

// In `places`, x is the side (-1 left, +1 right) and y is the distance along z.
void AddWheels(GameObject& parent, const char* group, float width, float radius,
               const std::initializer_list<std::pair<const char*, Vec2>>& places,
               const std::shared_ptr<Material>& material) {
    GameObject& wheels = Child(parent, group);
    auto tyre = Mesh::Cylinder(radius, 0.3f, 10, kTyre);
    for (const auto& [name, xz] : places) {
        GameObject& wheel = Child(wheels, name);
        // The tyre is 0.3 wide, so moving it in by 0.15 puts its outer face flush with the body:
        // at width 1.8 its centre is at 0.75. A height of `radius` rests it on the ground.
        wheel.transform().SetLocalPosition({xz.x * (width / 2 - 0.15f), radius, xz.y});
        wheel.transform().SetLocalRotation(Euler(0, 0, 90));
        Draw(wheel, tyre, material);
    }
}

// The lamps' glow: head lamps and tail lamps shine, the brake lamps brighter still.
std::shared_ptr<Material> LampMaterial(const std::string& name, const Color& color) {
    auto m = std::make_shared<Material>(Shader::Find("Unlit"), name);
    m->color = color;
    m->SetColor("_EmissionColor", color);
    return m;
}

// A pair of lamp glows `across` apart at height `y` and `z`, facing along `facing` (+1 ahead).
std::shared_ptr<Mesh> LampPair(float across, float y, float z, float facing, Vec2 size) {
    auto m = std::make_shared<Mesh>();
    // The 0.05 thick box is centred 0.03 beyond `z`, which keeps its inner face 0.005 clear of the
    // body.
    for (float side : {-1.f, 1.f})
        m->Append(*Mesh::Box({size.x, size.y, 0.05f}),
                  At({side * across / 2, y, z + facing * 0.03f}));
    m->MarkChanged();
    return m;
}

// "IndicatorLeft" and "IndicatorRight" under `lights`: amber corner lamps at each (z, facing)
// of `ends`, hidden until the traffic blinks them.
void AddIndicators(GameObject& lights, std::initializer_list<Vec2> ends, float width, float y) {
    auto amber = LampMaterial("Traffic indicator lamps", {1.f, 0.55f, 0.05f, 1});
    for (const auto& [name, side] :
         {std::pair{"IndicatorLeft", -1.f}, std::pair{"IndicatorRight", 1.f}}) {
        auto m = std::make_shared<Mesh>();
        // Here x is the z position and y the facing. Both ends of a car go into one mesh, so one
        // SetActive switches front and rear together.
        for (const Vec2& end : ends)
            m->Append(*Mesh::Box({0.2f, 0.12f, 0.05f}),
                      At({side * (width / 2 - 0.1f), y + 0.16f, end.x + end.y * 0.04f}));
        m->MarkChanged();
        GameObject& lamp = Child(lights, name);
        Draw(lamp, m, amber);
        lamp.SetActive(false);
    }
}

// "Lights" under `front` and `rear` (the car, or a truck's tractor and trailer): "Head" (glass
// and beam), "Tail", "Brake" and the indicators, hidden until the traffic switches them.
void AddLamps(GameObject& front, float frontZ, GameObject& rear, float rearZ, float width,
              float y) {
    GameObject& lights = Child(front, "Lights");
    GameObject& head = Child(lights, "Head");
    Draw(head, LampPair(width * 0.7f, y, frontZ, 1, {0.3f, 0.14f}),
         LampMaterial("Traffic head lamps", {1.f, 0.95f, 0.8f, 1}));
    GameObject& beamFrom = Child(head, "Beam");
    beamFrom.transform().SetLocalPosition({0, y, frontZ + 0.1f});
    beamFrom.transform().SetLocalRotation(Euler(5, 0, 0));
    auto& beam = beamFrom.AddComponent<Projector>();
    beam.farClipPlane = 35;
    beam.fieldOfView = 50;
    beam.intensity = 1.6f;
    head.SetActive(false);
    // A truck's trailer gets a "Lights" object of its own, so its rear lamps swing with it; a car
    // keeps them all under one.
    GameObject& back = &rear == &front ? lights : Child(rear, "Lights");
    GameObject& tail = Child(back, "Tail");
    Draw(tail, LampPair(width * 0.75f, y, rearZ, -1, {0.3f, 0.12f}),
         LampMaterial("Traffic tail lamps", {0.55f, 0.04f, 0.03f, 1}));
    tail.SetActive(false);
    GameObject& brake = Child(back, "Brake");
    // Larger than the tail lamps and 0.01 further back, so the brake glow covers them when both
    // are on.
    Draw(brake, LampPair(width * 0.75f, y + 0.02f, rearZ - 0.01f, -1, {0.32f, 0.16f}),
         LampMaterial("Traffic brake lamps", {1.f, 0.08f, 0.05f, 1}));
    brake.SetActive(false);
    if (&back == &lights) {
        AddIndicators(lights, {{frontZ, 1.f}, {rearZ, -1.f}}, width, y);
    } else {
        AddIndicators(lights, {{frontZ, 1.f}}, width, y);
        AddIndicators(back, {{rearZ, -1.f}}, width, y);
    }
}

}  // namespace

void BuildVehicleLook(GameObject& root, const VehicleLook& look) {
    // Every copy shares these materials, so the quality settings' shader swap on one vehicle
    // reaches the vehicles spawned after it too.
    auto paint = std::make_shared<Material>(Shader::Find("Standard"), root.name() + " Paint");
    auto rubber =
        std::make_shared<Material>(Shader::Find("Legacy Shaders/Diffuse"), root.name() + " Tyres");
    GameObject& chassis = Child(root, "Chassis");
    const float half = look.bodyLength / 2;
    if (!look.truck) {
        Draw(chassis, CarBody(look), paint);
        const float r = look.van ? 0.38f : 0.33f;
        // The axles are measured from the ends of the body: at length 4.4 they sit at z 1.3 and
        // -1.35.
        AddWheels(root, "Wheels", look.width, r,
                  {{"FL", {-1, half - 0.9f}},
                   {"FR", {1, half - 0.9f}},
                   {"RL", {-1, -half + 0.85f}},
                   {"RR", {1, -half + 0.85f}}},
                  rubber);
        AddLamps(root, half, root, -half, look.width, look.van ? 0.9f : 0.7f);
        return;
    }
    Draw(chassis, TractorBody(look), paint);
    AddWheels(root, "Wheels", look.width, 0.52f,
              {{"FL", {-1, half - 1.2f}},
               {"FR", {1, half - 1.2f}},
               {"RL", {-1, -half + 1.3f}},
               {"RR", {1, -half + 1.3f}}},
              rubber);

    GameObject& trailer = Child(root, "TrafficTrailer");
    // The trailer's origin is the kingpin, so turning this object pivots it there. The box starts
    // 1.2 ahead of that point, which leaves 0.8 behind the cab at any tractor length.
    trailer.transform().SetLocalPosition({0, 0, half - kTractorKingpinFromFront});
    GameObject& body = Child(trailer, "Chassis");
    auto box = std::make_shared<Mesh>();
    const float floor = 1.25f;
    box->Append(*Mesh::Box({kTrailerWidth, kTrailerHeight - floor, kTrailerLength}, kTrailerSide),
                At({0, floor + (kTrailerHeight - floor) / 2, kTrailerFront - kTrailerLength / 2}));
    // A painted band just larger than the box, so it shows on the sides and ends.
    box->Append(*Mesh::Box({kTrailerWidth * 1.005f, 0.35f, kTrailerLength * 1.002f}, look.paint),
                At({0, floor + 0.2f, kTrailerFront - kTrailerLength / 2}));
    box->MarkChanged();
    auto sides = std::make_shared<Material>(Shader::Find("Legacy Shaders/Diffuse"),
                                            root.name() + " Trailer");
    Draw(body, box, sides);
    GameObject& axles = Child(body, "Axles");
    auto tyres = std::make_shared<Mesh>();
    auto tyre = Mesh::Cylinder(0.5f, 0.35f, 10, kTyre);
    // Axles at z -9.8, -8.5 and -7.2, merged into one mesh, so these wheels cannot turn singly.
    // The rotation must stay on the right of the product: it lays the tyre on its side before the
    // offset is applied.
    for (float z : {-kTrailerWheelbase - 1.3f, -kTrailerWheelbase, -kTrailerWheelbase + 1.3f})
        for (float side : {-1.f, 1.f})
            tyres->Append(*tyre, At({side * (kTrailerWidth / 2 - 0.2f), 0.5f, z}) *
                                     glm::rotate(Mat4(1.f), glm::radians(90.f), Vec3(0, 0, 1)));
    tyres->MarkChanged();
    Draw(axles, tyres, rubber);
    AddLamps(root, half, body, kTrailerFront - kTrailerLength, look.width, 1.0f);
}

}  // namespace fw::platform::traffic_detail
