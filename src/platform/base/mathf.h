#pragma once
// Scalar helpers the game's rules are written in: float to int conversions, clamps, angles,
// interpolation. Every float to int conversion in the game goes through ToInt and its kin: a plain
// cast of NaN or of an out-of-range float is undefined behaviour in C++.

#include "platform/base/math.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace fw::platform {

/// The integer part (truncation toward zero). NaN gives 0; values beyond the int range saturate.
inline int ToInt(float v) {
    if (std::isnan(v)) return 0;
    // 2^31 is exact in float; every float strictly inside (-2^31, 2^31) truncates to a valid int.
    if (v >= 2147483648.f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

/// The largest integer not above v, saturating like ToInt.
inline int FloorToInt(float v) {
    return ToInt(std::floor(v));
}
/// The smallest integer not below v, saturating like ToInt.
inline int CeilToInt(float v) {
    return ToInt(std::ceil(v));
}
/// The nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3), saturating like ToInt.
inline int RoundToInt(float v) {
    return ToInt(std::round(v));
}

/// 64-bit integer part (truncation toward zero). NaN gives 0; values beyond the range saturate.
inline std::int64_t ToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}
/// 64-bit nearest integer, halves away from zero, saturating like ToInt64.
inline std::int64_t RoundToInt64(double v) {
    return ToInt64(std::round(v));
}

/// v limited to [lo, hi]; a NaN gives lo, so the result is always inside the range.
inline float Clamp(float v, float lo, float hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return v;
}
/// v limited to [lo, hi].
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
/// v limited to [0, 1]; a NaN gives 0.
inline float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}

/// From a towards b by t, with t limited to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

/// The smallest signed difference from `current` to `target` in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Lerp between two angles in degrees the short way round (350 to 10 passes through 0).
float LerpAngle(float a, float b, float t);
/// `current` moved towards `target` by at most `maxDelta` without overshooting.
float MoveTowards(float current, float target, float maxDelta);

/// Spherical interpolation of two vectors: the direction turns at a steady rate while the length
/// goes linearly from |a| to |b|. t is limited to [0, 1].
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
/// Spherical interpolation of rotations the short way round; t is limited to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);

/// Squared distance between two points (no square root, for range tests).
inline float SqrDistance(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d);
}

/// Whether two floats are equal up to rounding noise (relative tolerance 1e-6, floor 8 epsilon).
bool Approximately(float a, float b);

}  // namespace fw::platform
