#pragma once
// What a collider's surface does to the tyres that roll on it: the wheel's own grip and rolling
// resistance scaled, and uneven ground that holds a wheel back the more the faster it rolls. A
// collider carries one (the default leaves the tyres as they are); a wheel reads the one under it.

namespace fw::platform {

struct SurfaceMaterial {
    /// Factor on the tyre's friction coefficient (1 = as the tyre is, less slips sooner).
    float grip = 1.f;
    /// Factor on the tyre's rolling resistance.
    float rollingResistance = 1.f;
    /// Share of the wheel's load that resists rolling for every m/s the wheel rolls (0 = smooth);
    /// bumps and ruts that a faster wheel cannot ride over.
    float roughness = 0.f;

    /// The same surface with every figure finite and not negative (a bad figure takes the
    /// default's).
    SurfaceMaterial Sanitized() const;
    bool operator==(const SurfaceMaterial&) const = default;
};

}  // namespace fw::platform
