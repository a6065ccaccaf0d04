#pragma once
// What saving the drive writes to the profile: the clock, the truck's placement, the coupled
// trailer's angle, the route progress and the fuel level. Each is saved on its own, so one that
// cannot be saved never costs the others.

namespace fw::platform {
class GameObject;
class SkyController;
}  // namespace fw::platform

namespace fw {

class RouteProgress;

class DriveSave {
  public:
    /// Any of the pointers may be null: that value is then left as the profile has it.
    DriveSave(const platform::SkyController* sky, const platform::GameObject* truck,
              const platform::GameObject* trailer, const RouteProgress& route)
        : sky_(sky), truck_(truck), trailer_(trailer), route_(route) {}

    void Write() const;

  private:
    const platform::SkyController* sky_;
    const platform::GameObject* truck_;
    const platform::GameObject* trailer_;
    const RouteProgress& route_;
};

}  // namespace fw
