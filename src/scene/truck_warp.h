#pragma once
// Puts the player's truck somewhere at once, for scripts and tests: at a scene object's place and
// heading, standing on the ground, at rest, with a coupled trailer carried along and kept
// coupled. A trailer's coupling point ("ConnectCollider") is met by the truck's fifth wheel, so
// the truck stands under the trailer ready to couple.

#include <string>

namespace fw::platform {
class GameObject;
}

namespace fw {

class Init;

class TruckWarp {
  public:
    TruckWarp() = delete;

    /// Warps the truck of `init` to `target`; empty on success, else what went wrong.
    static std::string Warp(Init& init, const platform::GameObject& target);
    /// Warps the truck of the running main scene to the object at `path`; as Warp.
    static std::string WarpTo(const std::string& path);
};

}  // namespace fw
