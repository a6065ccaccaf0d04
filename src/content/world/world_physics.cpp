#include "content/world/world_physics.h"

#include <memory>
#include <utility>

#include "catalogue/scene_paths.h"
#include "content/world/world_layout.h"
#include "platform/base/strings.h"
#include "platform/physics/collider.h"

namespace fw {

void AddSolidBox(platform::GameObject& object, const platform::Vec3& centre,
                 const platform::Vec3& size) {
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.SetCenter(centre);
    box.SetSize(size);
}

void AddTriggerBox(platform::GameObject& object, const platform::Vec3& centre,
                   const platform::Vec3& size) {
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.SetCenter(centre);
    box.SetSize(size);
    box.SetTrigger(true);
}

platform::SurfaceMaterial GroundSurface() {
    // Grass over soil: a third less grip than paving, fifteen times the rolling resistance of a
    // tyre on asphalt, and bumps that hold back a fast truck much more than a slow one, so a
    // truck leaving the road can crawl back to it but cannot race across the fields.
    return {.grip = 0.65f, .rollingResistance = 15.f, .roughness = 0.012f};
}

void AddMeshCollider(platform::GameObject& object, std::vector<platform::Vec3> vertices,
                     std::vector<std::uint32_t> indices, const platform::SurfaceMaterial& surface) {
    auto mesh = std::make_shared<platform::TriangleMesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    // Kept as long as the collider lives: no slack from growing them.
    mesh->vertices.shrink_to_fit();
    mesh->indices.shrink_to_fit();
    auto& collider = object.AddComponent<platform::MeshCollider>();
    collider.SetMesh(std::move(mesh));
    collider.SetSurface(surface);
}

int ShowPiecesAround(platform::World& world, const platform::Vec3& point) {
    platform::GameObject* map = world.Find(paths::FromRoot(paths::kMap));
    platform::GameObject* volumes = world.Find(paths::FromRoot(paths::kLoadMap));
    if (!map || !volumes) return 0;
    int shown = 0;
    for (platform::Transform* v : volumes->transform().children()) {
        const std::string piece = platform::ReplaceAll(v->gameObject().name(), "Load", "");
        platform::Transform* target =
            map->transform().Find(CityIndex(piece) >= 0 ? "Cities/" + piece : piece);
        const auto* box = v->gameObject().GetComponent<platform::BoxCollider>();
        if (!target || !box) continue;
        const bool inside = box->ContainsPoint(point);
        if (target->gameObject().activeSelf() != inside) target->gameObject().SetActive(inside);
        shown += inside ? 1 : 0;
    }
    return shown;
}

}  // namespace fw
