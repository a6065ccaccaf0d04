#pragma once
// The autopilot's eyes at the truck's bumpers: a fan of level rays a little above the ground,
// ahead of the cab or behind it, that see anything solid in the way (a car across the bow, a
// trailer, a wall, a lamp post), but not the ground, the kerbs or the truck itself.

#include <string>

#include "platform/base/math.h"

namespace fw {

struct TruckState;

class BowProbe {
  public:
    /// What a look saw.
    struct Sight {
        float metres = -1;  ///< from the bumper to the nearest thing in the way; −1: nothing
        std::string what;   ///< the scene path of what it hit, for the log
        bool seen() const { return metres >= 0; }
    };

    /// Looks `range` metres straight out from the front bumper (or from the back of the cab,
    /// backwards, when `ahead` is false).
    static Sight Look(const TruckState& truck, float range, bool ahead = true);
    /// Looks `range` metres from `from` (on the ground under the rays) along `direction`, the
    /// rays spread across the truck's width; the truck's own body is looked past.
    static Sight Cast(const TruckState& truck, const platform::Vec3& from, platform::Vec3 direction,
                      float range);

    /// From the truck's origin to its front bumper, and to the back of the bare tractor, m.
    static constexpr float kFront = 3.5f;
    static constexpr float kBack = 3.4f;
};

}  // namespace fw
