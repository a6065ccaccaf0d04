/*
 * Translates between layer names and layer numbers, and folds a list of names into one bit mask.
 * Both directions use a single table indexed by layer number, and LayerMask runs each name through
 * NameToLayer and then LayerBit.
 */
#include "platform/core/layers.h"

#include <array>

namespace fw::platform {
namespace {
// A name's position is its layer number, so the order must match the constants in namespace layer:
// "Road" sits at index 8, as layer::Road does. Moving an entry renumbers that layer.
constexpr std::array<std::string_view, 32> kNames = {"Default",
                                                     "TransparentFX",
                                                     "Ignore Raycast",
                                                     "",
                                                     "Water",
                                                     "UI",
                                                     "",
                                                     "",
                                                     "Road",
                                                     "PlayerBlock",
                                                     "Ground",
                                                     "World",
                                                     "Props",
                                                     "Buildings",
                                                     "Tree",
                                                     "FarPlane",
                                                     "Upgrade",
                                                     "Vehicle",
                                                     "Traffic",
                                                     "Trigger",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     ""};
}  // namespace

// The match is exact, including case and spaces: "Road" gives 8, "road" gives -1.
int NameToLayer(std::string_view name) {
    // Turned away before the scan, so a slot without a name can't be returned as a match.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    return -1;
}

// Numbers outside 0..31 give an empty view instead of reading past the table.
std::string_view LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? kNames[static_cast<std::size_t>(layer)] : std::string_view{};
}

std::uint32_t LayerMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // An unknown name gives -1, which LayerBit turns into 0, so it leaves the mask as it was.
    // {"Default", "Road"} gives 1 | 256 = 257.
    for (auto n : names) mask |= LayerBit(NameToLayer(n));
    return mask;
}

}  // namespace fw::platform
