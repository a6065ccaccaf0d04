#pragma once
// The parking spot laid in the destination's delivery area for the running job (the "ParkSpot"
// template at the area's "ParkPoint"): while the trailer stands in it, it measures how well the
// trailer is parked, shows that on the parking panel's slider or says it faces the wrong way, and
// completes the job once the trailer stands well enough, reversed in.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace fw::platform {
class Collider;
class Slider;
}  // namespace fw::platform

namespace fw {

class JobFunctions;

class ParkSpot final : public platform::ComponentOf<ParkSpot> {
  public:
    /// A trailer collider is inside the spot.
    bool entered = false;
    /// Parking accuracy in percent: 100 at the spot's centre, 0 at √170 from it.
    float perc = 0;
    /// The parking panel's accuracy slider, "UI/Autopark/Bg/Slider".
    platform::Ref<platform::Slider> slider;
    /// The completion panel's component, on "UI/JobDone".
    platform::Ref<JobFunctions> jf;
    /// The panel mode last asked for.
    std::string lastMenu;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    bool bound_ = false;
};

}  // namespace fw
