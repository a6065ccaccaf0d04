#pragma once
// The accepted job's trailer in the main scene: copied from its template and either coupled behind
// the truck at its saved angle or parked at the start city's trailer spawn point, with the arrow
// pointing the driver to it. A trailer that cannot be placed leaves nothing behind.

#include "platform/core/object.h"

namespace fw::platform {
class GameObject;
}  // namespace fw::platform

namespace fw {

class VehicleCameraController;

class JobTrailer {
  public:
    /// Spawns the profile's job trailer for `truck`, its saved angle kept when
    /// `rememberPosition`; throws when the job or a part is missing (the caller decides).
    void Spawn(platform::GameObject* truck, VehicleCameraController* vcc, bool rememberPosition);

    /// The spawned trailer; null when there is none.
    platform::GameObject* trailer() const;
    /// It was spawned coupled to the truck.
    bool coupled() const { return coupled_; }

  private:
    /// The steps after the copy is made; throws when a part is missing.
    void Place(platform::GameObject& trailer, platform::GameObject& truck,
               VehicleCameraController* vcc, bool rememberPosition);
    static void SetShader(platform::GameObject& trailer);

    platform::Ref<platform::GameObject> trailer_;
    bool coupled_ = false;
};

}  // namespace fw
