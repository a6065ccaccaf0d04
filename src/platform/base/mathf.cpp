#include "platform/base/mathf.h"

#include <algorithm>

namespace fw::platform {

float DeltaAngle(float current, float target) {
    // fmod is exact, so the wrap adds no error of its own; the += 360 may round up to 360 for a
    // tiny negative remainder, which the > 180 step then turns into 0.
    float d = std::fmod(target - current, 360.f);
    if (d < 0) d += 360.f;
    if (d > 180.f) d -= 360.f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    if (std::fabs(diff) <= maxDelta) return target;
    return current + std::copysign(maxDelta, diff);
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    constexpr float kTiny = 1e-6f;
    // A zero-length end has no direction to turn from or to: fall back to a straight blend.
    if (!(la > kTiny) || !(lb > kTiny)) return a + (b - a) * t;
    const Vec3 da = a / la;
    const Vec3 db = b / lb;
    const float cosAngle = std::clamp(glm::dot(da, db), -1.f, 1.f);
    const float angle = std::acos(cosAngle);
    const float length = la + (lb - la) * t;
    if (angle < 1e-5f) return da * length;
    Vec3 axis = glm::cross(da, db);
    if (glm::length(axis) < kTiny) {
        // Opposite directions: any axis at right angles to a gives a half turn; take one that
        // does not lie along a.
        axis = glm::cross(da, std::fabs(da.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
    }
    axis = glm::normalize(axis);
    // The axis is at right angles to da, so Rodrigues' rotation loses its third term.
    const float turn = angle * t;
    const Vec3 dir = da * std::cos(turn) + glm::cross(axis, da) * std::sin(turn);
    return dir * length;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.f * std::numeric_limits<float>::epsilon());
    return std::fabs(b - a) < tolerance;
}

}  // namespace fw::platform
