#pragma once
// Layers by name. Numbers 0..31; the names are the scenes' own.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace fw::platform {

namespace layer {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Road = 8;
inline constexpr int PlayerBlock = 9;
inline constexpr int Ground = 10;  ///< map ground pieces that change their splat with the weather
inline constexpr int World = 11;
inline constexpr int Props = 12;
inline constexpr int Buildings = 13;
inline constexpr int Tree = 14;
inline constexpr int FarPlane = 15;
inline constexpr int Upgrade = 16;
inline constexpr int Vehicle = 17;
inline constexpr int Traffic = 18;
inline constexpr int Trigger = 19;
}  // namespace layer

/// Layer number of a name, or -1 when there is no such layer.
int NameToLayer(std::string_view name);
/// Name of a layer number; empty when unnamed.
std::string_view LayerToName(int layer);
/// Bit mask of the named layers (unknown names are ignored).
std::uint32_t LayerMask(std::initializer_list<std::string_view> names);
inline constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

}  // namespace fw::platform
