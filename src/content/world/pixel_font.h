#pragma once
// Lettering for the world's signs: a 5×7 pixel font built into meshes, one quad per run of lit
// pixels. Capital letters, digits, space, the hyphen and the arrows '<', '>' and '^' (left,
// right, straight on).

#include <string_view>

#include "content/world/mesh_builder.h"
#include "platform/base/math.h"

namespace fw {

/// Width of `text` in metres at `pixel` metres per pixel.
float TextWidth(std::string_view text, float pixel);
/// Adds `text` centred on `centre`, reading along `right` with `up` up; the letters face the
/// viewer for whom `right` points right (the front normal is cross(up, right)).
void AddText(MeshBuilder& builder, std::string_view text, const platform::Vec3& centre,
             const platform::Vec3& right, const platform::Vec3& up, float pixel,
             const platform::Color& color);

}  // namespace fw
