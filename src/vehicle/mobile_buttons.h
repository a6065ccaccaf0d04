#pragma once
// The driver's hands on the touch screen, on "UI/Controls": turns the pedals, the retarder and one
// of three steering methods (two buttons, tilting the device, the on-screen wheel) into the
// truck's throttle, brake and steering every frame; drives the horn, the brake lights and the
// air-brake sounds; hands the cruise-control throttle to the truck while cruise control is on.

#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/scene_paths.h"
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw::platform {
class AudioClip;
class AudioSource;
class GameObject;
class HoldButton;
class Material;
class VehicleController;
}  // namespace fw::platform

namespace fw {

class DashboardButtons;
class SteeringWheel;

class MobileButtons final : public platform::ComponentOf<MobileButtons> {
  public:
    static constexpr const char* kObjectPath = paths::kControls;

    /// The truck's controller (the only vehicle controller in the scene).
    platform::Ref<platform::VehicleController> carController;
    /// The held controls; the scene may set them, else they are found under "UI/Controls".
    /// `airButton` is the retarder; `hornButton` follows the steering method.
    platform::Ref<platform::HoldButton> gasButton, brakeButton, airButton, leftButton, rightButton,
        handbrakeButton, hornButton;
    platform::Ref<SteeringWheel> steeringWheel;
    /// Only ever hidden here (when the touch controls are not used).
    platform::Ref<platform::GameObject> ccButton, gearButton;

    /// Smoothed pedals, 0 … 1.
    float gasInput = 0, brakeInput = 0;
    /// Smoothed steering buttons, 0 … 1.
    float leftInput = 0, rightInput = 0;
    /// Wheel angle ÷ the wheel's full lock, about −1 … 1.
    float steeringWheelInput = 0;
    /// Smoothed tilt steering, −1 … 1.
    float gyroInput = 0;
    /// The throttle cruise control holds (written by the dashboard's cruise control).
    float ccInput = 0;
    void SetCruiseInput(float throttle) { ccInput = throttle; }
    /// 0 steering buttons, 1 tilt, 2 steering wheel.
    int controllerType = 0;
    /// Steering sensitivity from the settings.
    float sensitivity = 0;
    /// How fast released pedals fall back, per second of physics time.
    float gravity = 1.5f;
    /// The brake's and the retarder's places as the scene lays them out (anchored positions).
    platform::Vec2 orgBrakeButtonPos{0, 0}, orgAirBrakePos{0, 0};

    /// The truck's "Sounds/AirBrake", "Sounds/BrakeOff" and "Sounds/Retarder".
    platform::Ref<platform::AudioSource> airBrake, brakeOff, retarder;
    /// Air-brake hiss variants; the registered ones when the scene gives none.
    std::vector<std::shared_ptr<const platform::AudioClip>> airBrakes;
    /// The truck's and the coupled trailer's "Chassis/Lights/Brake".
    platform::Ref<platform::GameObject> truckBrakeLight, trailerBrakeLight;
    /// Shared by every brake lamp of the truck: its brightness is the brake's.
    std::shared_ptr<platform::Material> brakeMaterial;
    /// The dashboard on "UI/DashBoard".
    platform::Ref<DashboardButtons> db;

    bool isHornPlaying = false, isRetarderPlaying = false, isAirPlaying = false;
    /// Brake-light latches: the pedal reached 1 / came back to 0.
    bool isBrakeSetOff = false, isBrakeSetOn = false;
    /// The next pedal release puffs.
    bool playBrakeOff = false;
    /// The next throttle press may hiss.
    bool playAirBrake = true;

    /// Binds to the current truck and trailer (at creation, after a truck change, after coupling).
    void SetController();
    /// Switches the steering method (0 buttons, 1 tilt, 2 wheel), stores it and lays the controls
    /// out for it.
    void ChangeController(int index);

    /// Brake lights and sounds for a held / released brake pedal of value `b`.
    void Brake(float b);
    void BrakeOff(float b);
    /// Sounds for the horn, throttle and retarder buttons' held state, every frame.
    void Horn(bool isPressing);
    void AirBrakeSound(bool isPressing);
    void RetarderSound(bool isPressing);

    /// The ramp of a held control: rises by step × `sensitivity` while held, falls by
    /// step × `gravity` when not, kept within 0 … 1; step is the physics step.
    static float Pressing(float input, bool pressing, float sensitivity, float gravity);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    /// "SetSensitivity" (a number), "SetController", "ChangeController" (an index).
    bool OnMessage(std::string_view method, std::string_view argument) override;

  private:
    void FindControls();
    platform::GameObject* Controls(std::string_view relative) const;
    void PointSignalButtonsAt(std::string_view group);
    void ShowBrakeLights(bool show);
    void PlayAirBrake();
    bool LowBeamsOn() const;
    bool warnedNoTruck_ = false, warnedNoHiss_ = false;
};

}  // namespace fw
