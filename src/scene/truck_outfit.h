#pragma once
// The player's truck as the profile has it: the cab paint on top and at the bottom, and the bolt-on
// items in their slots. The truck paints a copy of the model's cab material of its own, so the
// other copies of the model (the garage preview, the showroom) keep theirs.

#include <memory>
#include <span>

#include "catalogue/custom.h"

namespace fw::platform {
class GameObject;
class Material;
}  // namespace fw::platform

namespace fw {

class TruckOutfit {
  public:
    /// Paints `truck` and fits its bolt-on items from the profile; again after a change.
    void Apply(platform::GameObject& truck);

  private:
    void FitItem(platform::GameObject& truck, const char* slotPath, const char* slotName, int item,
                 std::span<const Custom::UpgradePos> table);

    /// The cab material this truck paints (its own copy of the model's).
    std::weak_ptr<platform::Material> ownCab_;
};

}  // namespace fw
