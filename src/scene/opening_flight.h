#pragma once
// The opening of a drive on a device: the camera looks at the parked truck from in front, the
// dashboard hidden, and creeps closer until the start-engine button is pressed; then the dashboard
// returns piece by piece, the cab shakes as the engine catches and the camera swings behind the
// truck, where the camera controller takes over.

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace fw::platform {
class Component;
class GameObject;
class Image;
}  // namespace fw::platform

namespace fw {

class VehicleCameraController;

class OpeningFlight {
  public:
    /// Whether the opening runs at all (it does on a device, not in the editor).
    void SetAnimate(bool animate) { startAnimate_ = animate; }
    bool startAnimate() const { return startAnimate_; }
    /// The engine-start sequence has run.
    bool isEngineStarted() const { return isEngineStarted_; }
    /// The flight has ended and the camera controller took over.
    bool isCamActivated() const { return isCamActivated_; }
    /// Where the camera approach heads.
    const platform::Vec3& animateTo() const { return animateTo_; }
    /// Speed factor of the flight behind the truck.
    float t() const { return t_; }

    /// Puts `camera` in front of `truck`, shows the start-engine button and hides the dashboard
    /// (`bar` is the route progress bar); throws when the UI lacks the button.
    void SetUp(platform::GameObject& camera, platform::GameObject& truck, platform::Image* bar);
    /// After the start-engine button: the dashboard returns and the cab shakes, in tasks on `host`.
    void StartEngine(platform::Component& host, const platform::Ref<platform::GameObject>& truck,
                     platform::Image* bar);
    /// Waits `wait` seconds and plays `item`'s default animation.
    static platform::Task StartAnim(float wait, platform::Ref<platform::GameObject> item);
    /// The cab shakes for a second as the engine catches; then the flight behind the truck starts.
    /// `truck` is read every frame and must outlive the task (the host's own reference does).
    platform::Task ShakeMotor(const platform::Ref<platform::GameObject>& truck);
    /// One frame of the opening: the approach until the engine is started, then the flight until
    /// the camera controller `vcc` takes over (further back with a coupled `trailer`).
    void Update(platform::GameObject& camera, platform::GameObject* truck,
                VehicleCameraController* vcc, bool trailer);

  private:
    void ApproachStep(platform::GameObject& camera, platform::GameObject* truck);
    void FlightStep(platform::GameObject& camera, platform::GameObject* truck,
                    VehicleCameraController* vcc, bool trailer);

    bool startAnimate_ = false;
    bool isEngineStarted_ = false;
    bool isCamActivated_ = false;
    platform::Vec3 animateTo_{0, 0, 0};
    float t_ = 10;
};

}  // namespace fw
