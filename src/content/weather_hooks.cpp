/*
 * Ties the weather to the rest of the game through callbacks, so nothing is looked up until the
 * road materials are asked for or the main scene's hooks run. The map hook gives ground pieces a
 * SplatChange with the near materials; the splat volume hook narrows what the Ground layer meets
 * and adds the CheckSplat.
 */
#include "content/weather_hooks.h"

#include "catalogue/scene_paths.h"
#include "content/main_scene.h"
#include "content/world/world.h"
#include "frontend/setting_menu_buttons.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "vehicle/check_splat.h"
#include "vehicle/splat_change.h"
#include "vehicle/weather_ts.h"

namespace fw {
namespace {

namespace layer = platform::layer;

// The ground pieces carry no solid collider of their own (the land's is on the road's layer),
// so their layer meets the splat volume alone: nothing else pays for their boxes.
void KeepGroundToItself() {
    platform::PhysicsSystem* physics = platform::Physics();
    if (!physics) return;
    for (int other = 0; other < 32; ++other)
        if (other != layer::Ground) physics->IgnoreLayerCollision(layer::Ground, other);
}

// The search takes in inactive pieces too. A piece needs the Ground layer, a trigger box and a
// renderer; one that already has a SplatChange is skipped, so a second run adds no duplicates.
void AddSplatChanges(platform::GameObject& map) {
    const auto& full = MainSceneWorld().groundNearMaterials;
    for (auto* box : map.GetComponentsInChildren<platform::BoxCollider>(true)) {
        platform::GameObject& piece = box->gameObject();
        if (piece.layer() != layer::Ground || !box->isTrigger() ||
            !piece.GetComponent<platform::MeshRenderer>() || piece.GetComponent<SplatChange>())
            continue;
        piece.AddComponent<SplatChange>().materials = full;
    }
}

}  // namespace

void AddWeatherHooks() {
    SettingMenuButtons::SetRoadMaterials([]() -> std::vector<std::shared_ptr<platform::Material>> {
        // Looked up at each call; with no weather object the list is empty.
        if (auto* weather = platform::FindOptionalComponent<WeatherTs>(paths::kWeather))
            return weather->RoadMaterials;
        return {};
    });
    AddMainSceneHook(paths::kMap, &AddSplatChanges);
    AddMainSceneHook(paths::kSplatVolume, [](platform::GameObject& volume) {
        KeepGroundToItself();
        volume.AddComponent<CheckSplat>().grass = MainSceneWorld().groundMaterial;
    });
}

}  // namespace fw
