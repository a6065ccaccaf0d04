/*
 * Dresses a truck in the stored choices: two paint colours and one bolt-on item for each of three
 * slots. Apply first gives the truck a cab material of its own, then paints the body and the head,
 * and last has FitItem empty and refill each slot. It can be run again on the same truck, since
 * the cab copy is recognised and the old items are removed.
 */
#include "scene/truck_outfit.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/scene_paths.h"
#include "platform/base/log.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/render/rendering.h"
#include "profile/prefs.h"

namespace fw {

using platform::Child;
using platform::ChildComponent;
using platform::GameObject;

namespace {

// "Grey" is the bare paint: no detail texture at all.
bool PaintTexture(std::string_view colour, std::shared_ptr<platform::Texture>& out) {
    if (colour == "Grey") {
        out = nullptr;
        return true;
    }
    // A colour is also the name of its texture. When that cannot be loaded the result is false,
    // and the caller must leave the present paint alone.
    const std::string path = "Truck/Colors/" + std::string(colour);
    out = platform::Resources::LoadAsset<platform::Texture>(path);
    if (!out)
        platform::LogWarning("paint \"{}\" has no texture \"{}\": left as it is", colour, path);
    return out != nullptr;
}

}  // namespace

void TruckOutfit::Apply(GameObject& truck) {
    GameObject* t = &truck;
    auto* body = ChildComponent<platform::MeshRenderer>(t, paths::kChassisBody);
    auto* head = ChildComponent<platform::MeshRenderer>(t, paths::kChassisHead);
    const std::string top = Prefs::TruckTopColor();
    const std::string bottom = Prefs::TruckBottomColor();

    // ownCab_ does not keep the copy alive. While the head still wears it, a repeated Apply
    // repaints that copy; once it is gone, lock() gives null and a new copy is made.
    if (head && head->sharedMaterialPtr() && head->sharedMaterialPtr() != ownCab_.lock()) {
        // The cab material starts out as the truck model's, shared with every other copy of the
        // model (the garage preview, the showroom): this truck paints a copy of its own, used by
        // every part of it that used the model's.
        const auto model = head->sharedMaterialPtr();
        auto own = std::make_shared<platform::Material>(*model);
        for (auto* r : t->GetComponentsInChildren<platform::MeshRenderer>(true)) {
            auto materials = r->sharedMaterials();
            bool uses = false;
            // A renderer can hold several materials, so just the entries that match the model's
            // are exchanged and the others stay.
            for (auto& m : materials)
                if (m == model) {
                    m = own;
                    uses = true;
                }
            if (uses) r->SetSharedMaterials(std::move(materials));
        }
        ownCab_ = own;
    }

    std::shared_ptr<platform::Texture> paint;
    if (body) {
        if (bottom != top) {
            if (PaintTexture(bottom, paint)) body->material().SetTexture("_DetailAlbedoMap", paint);
        } else if (head) {
            // With equal colours the body wears the head's material itself, so the one SetTexture
            // below paints both. This must come after the copying above, or the body could take on
            // the model's shared material.
            body->SetSharedMaterial(head->sharedMaterialPtr());
        }
    }
    if (head && head->sharedMaterial() && PaintTexture(top, paint))
        head->sharedMaterial()->SetTexture("_DetailAlbedoMap", paint);

    FitItem(truck, paths::kMiddleSlot, "Middle", Prefs::TruckMiddleItem(),
            Custom::MiddleItemsPos());
    FitItem(truck, paths::kBottomSlot, "Bottom", Prefs::TruckBottomItem(),
            Custom::BottomItemsPos());
    FitItem(truck, paths::kTopSlot, "Top", Prefs::TruckTopItem(), Custom::TopItemsPos());
}

// Empties the slot and then fits `item`, placed by its entry in `table` for the current truck.
void TruckOutfit::FitItem(GameObject& truck, const char* slotPath, const char* slotName, int item,
                          std::span<const Custom::UpgradePos> table) {
    GameObject* slot = Child(&truck, slotPath);
    if (!slot) {
        platform::LogWarning("truck \"{}\" has no slot \"{}\"", truck.name(), slotPath);
        return;
    }
    // The children are copied to a list of their own, so that destroying them cannot disturb the
    // loop.
    const std::vector<platform::Transform*> old = slot->transform().children();
    for (platform::Transform* child : old) platform::Destroy(&child->gameObject());
    // Item 0 means nothing is fitted; it is tested after the clearing so that choosing it removes
    // the old item.
    if (item == 0) return;
    const std::string path = fmt::format("Truck/Upgrade/{}/{}", slotName, item);
    GameObject* model = platform::Resources::Load(path);
    if (!model) {
        platform::LogWarning("no bolt-on item \"{}\": the slot stays empty", path);
        return;
    }
    GameObject& fitted = platform::Instantiate(*model, &slot->transform());
    // An item without an entry for this truck keeps the placement it was created with.
    if (const Custom::UpgradePos* p = Custom::Find(table, Prefs::CurrentTruck(), item)) {
        fitted.transform().SetLocalPosition(p->pos);
        fitted.transform().SetLocalEulerAngles(p->rot);
        fitted.transform().SetLocalScale(p->scale);
    }
}

}  // namespace fw
