/*
 * Ties resource paths to the code that builds them; the builders themselves run later, when a path
 * is loaded. Trucks, trailers, bolt-on items and paints take their paths from the catalogue's
 * lists and counts, so a new entry there is registered without a change here. Whatever a builder
 * captures must outlive the registering call.
 */
#include "content/templates/vehicle_templates.h"

#include <memory>
#include <string>

#include "catalogue/vehicle_catalogue.h"
#include "content/templates/template_builders.h"
#include "content/templates/vehicle_models.h"
#include "platform/core/resources.h"
#include "platform/render/texture.h"
#include "vehicle/truck_damage.h"

namespace fw {

namespace {

namespace fp = platform;

// Used for both width and height, since cube map faces must be square.
constexpr int kCubemapSize = 128;

// Numbering starts at 1: "Middle" with a count of 3 gives "Truck/Upgrade/Middle/1" to "/3". The
// builder copies slot and i because both are gone by the time it runs.
void RegisterItems(const char* slotName, UpgradeSlot slot, int count) {
    for (int i = 1; i <= count; ++i)
        fp::Resources::RegisterTemplate(
            std::string("Truck/Upgrade/") + slotName + "/" + std::to_string(i),
            [slot, i](fp::GameObject& root) { templates::BuildUpgrade(root, slot, i); });
}

}  // namespace

void RegisterVehicleTemplates() {
    // The builder holds a reference to the catalogue entry, so Trucks() must return storage that
    // stays in place, not a temporary.
    for (const TruckType& t : Trucks())
        fp::Resources::RegisterTemplate("Truck/" + std::string(t.name), [&t](fp::GameObject& root) {
            templates::BuildTruck(root, t);
            // Every truck wears from its collisions; a job trailer gets its own when it spawns.
            root.AddComponent<TruckDamage>();
        });
    for (const TrailerType& t : Trailers())
        fp::Resources::RegisterTemplate(
            "Trailer/" + std::string(t.name),
            [&t](fp::GameObject& root) { templates::BuildTrailer(root, t); });
    RegisterItems("Top", UpgradeSlot::Top, kTopItems);
    RegisterItems("Middle", UpgradeSlot::Middle, kMiddleItems);
    RegisterItems("Bottom", UpgradeSlot::Bottom, kBottomItems);
    for (std::string_view colour : kPaintColors) {
        // An owned string that the builder copies, so it outlives this loop pass.
        const std::string name(colour);
        fp::Resources::RegisterAsset<fp::Texture>("Truck/Colors/" + name,
                                                  [name] { return models::PaintTexture(name); });
    }
    fp::Resources::RegisterTemplate("Tutorial", templates::BuildTutorial);
    fp::Resources::RegisterTemplate("ParkSpot", templates::BuildParkSpot);
    fp::Resources::RegisterAsset<fp::RenderTexture>("Cubemap", [] {
        auto cube = std::make_shared<fp::RenderTexture>("Cubemap", kCubemapSize, kCubemapSize);
        cube->isCubemap = true;
        return cube;
    });
    // The same cube map for code that asks for it as a plain texture (a material slot).
    fp::Resources::RegisterAsset<fp::Texture>(
        "Cubemap", [] { return fp::Resources::LoadAsset<fp::RenderTexture>("Cubemap"); });
}

}  // namespace fw
