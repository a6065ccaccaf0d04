#pragma once
// The engine's base (platform/base): maths, strings, number formats, dates, random numbers and
// the log, with no engine objects; every other folder builds on it.
//
// Vectors, rotations and colours. +x right, +y up, +z forward (left-handed), metres.
// Euler angles are degrees applied roll (z), then pitch (x), then yaw (y): q = yaw * pitch * roll.

#include <numbers>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw::platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // stored (x, y, z, w); constructed Quat(w, x, y, z)
using Mat4 = glm::mat4;

/// An RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 8-bit channels, as the dashboard colours are given.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Quat kIdentity{1.f, 0.f, 0.f, 0.f};

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2 * kPi;
/// The same in double precision, for the sound synthesiser's oscillators.
inline constexpr double kPiDouble = std::numbers::pi;

/// Rotation from Euler degrees (pitch x, yaw y, roll z).
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& e) {
    return Euler(e.x, e.y, e.z);
}
/// Euler degrees of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
/// Rotation that turns +z towards `forward` with +y towards `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// The exact identity test: all four components equal (0, 0, 0, 1).
inline bool IsIdentity(const Quat& q) {
    return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
}

/// An axis-aligned box.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  ///< half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    /// The box around this one after `m` (a world box of a local one).
    Bounds Transformed(const Mat4& m) const;
    void Encapsulate(const Bounds& other);
    /// Distance from `p` to the nearest point of the box (0 inside).
    float Distance(const Vec3& p) const;
};

}  // namespace fw::platform
