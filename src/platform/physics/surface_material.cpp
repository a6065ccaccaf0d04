/*
 * Replaces each figure that is NaN, infinite or negative with a default material's: a grip of -1
 * becomes 1, while 0 stays.
 */
#include "platform/physics/surface_material.h"

#include <cmath>

namespace fw::platform {

namespace {
float Sane(float v, float fallback) {
    return std::isfinite(v) && v >= 0 ? v : fallback;
}
}  // namespace

SurfaceMaterial SurfaceMaterial::Sanitized() const {
    const SurfaceMaterial plain;
    return {Sane(grip, plain.grip), Sane(rollingResistance, plain.rollingResistance),
            Sane(roughness, plain.roughness)};
}

}  // namespace fw::platform
