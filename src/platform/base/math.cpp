#include "platform/base/math.h"

#include <cmath>

namespace fw::platform {

Quat Euler(float x, float y, float z) {
    const Quat yaw = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
    const Quat pitch = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
    const Quat roll = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
    return yaw * pitch * roll;
}

namespace {
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 360.f) d -= 360.f;
    return d;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
    // Inverse of yaw * pitch * roll: read pitch from the rotated forward's height, then the rest.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[c][r]: column c, row r. For R = Ry*Rx*Rz: m(1,2) = -sin(pitch).
    const float sinPitch = -m[2][1];
    float pitch, yaw, roll;
    if (std::fabs(sinPitch) >= 0.9999999f) {
        pitch = std::copysign(glm::half_pi<float>(), sinPitch);
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    } else {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (!(len > 1e-6f)) return kIdentity;
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);  // forward parallel to up
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // The box of a transformed box: centre moves, extents grow by |m| (Arvo's method).
    const Vec3 c = Vec3(m * Vec4(center, 1.f));
    Vec3 e(0.f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
    return {c, e};
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

float Bounds::Distance(const Vec3& p) const {
    const Vec3 d = glm::max(glm::abs(p - center) - extents, Vec3(0.f));
    return glm::length(d);
}

}  // namespace fw::platform
