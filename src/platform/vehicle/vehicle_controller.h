#pragma once
// The vehicle kit (platform/vehicle), above the engine: vehicle and trailer controllers, their
// settings and the follow behaviours; it knows vehicles, not the game.
//
// The driving model of a truck (or any wheeled vehicle): engine with a torque curve, a 7-step
// gearbox plus reverse, brakes, engine braking, rolling and air resistance, speed-sensitive
// steering and anti-roll, on the physics system's ray-cast wheels.
//
// What a truck template must contain (all under the object carrying this component):
//  - a Rigidbody on the same object (a tractor unit: 7500–8000 kg) and at least one solid collider
//    in its subtree (e.g. "Chassis/Body" with a BoxCollider);
//  - wheels: WheelCollider components on child objects, by convention under "Wheel Colliders"
//    (AddWheel makes them there); set `steered` on the front wheels, `driven` on the drive axle,
//    `handbrake` on the wheels the handbrake holds; each wheel's `model` may point at its visual
//    under "Wheel Models", which then follows the wheel;
//  - optionally "COM": a child whose local position becomes the body's centre of mass (low and
//    a little ahead of the drive axle keeps a truck planted);
//  - optionally "Chassis/Head": the sprung cab, a Rigidbody of its own with a ConfigurableJoint
//    connected to this body (linear motion locked, small angular limits, angular drives). Keep it
//    light (tens of kg) with the joint's anchor at or just below its centre: the game's drive
//    springs (120–1000 N·m/rad) must outweigh the cab's weight times that depth, or it tips over
//    onto its limits. The cab needs no collider of its own: the body's colliders cover it;
//  - "Static/ConnectPoint": the fifth wheel, where a trailer's kingpin couples (TrailerController).
// All vehicle parts should be on VehicleSettings::vehicleLayer. Keep the tractor's colliders clear
// of a coupled trailer's (a low frame under the fifth wheel): coupled, the two do not collide,
// but uncoupled they do.
//
// The game writes throttleInput, brakeInput and steerInput every frame. Only with the settings'
// controller kind Keyboard does the controller read the desktop keys itself (W/S/A/D or arrows,
// Space for the handbrake).
//
// Gearbox modes: with `automaticGear` the controller shifts between the forward gears by itself;
// without it only the gear-change task changes gears (manual). With `semiAutomaticGear` the
// direction is chosen only through the gear-change task (the game's lever: 0 = drive, −1 =
// reverse); without it (and with automaticGear) holding the brake at a standstill engages reverse,
// where the brake pedal then drives backwards and the throttle brakes.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/task.h"

namespace fw::platform {

class Rigidbody;
class WheelCollider;

/// Engine torque (N·m) against revolutions (rpm), linear between points, 0 outside.
struct TorqueCurve {
    std::vector<Vec2> points{{0, 0},       {600, 1400},  {1000, 2200},
                             {1400, 2200}, {1900, 1900}, {2300, 1500}};
    float Evaluate(float rpm) const;
};

/// The three per-truck figures of the fuel rule.
struct FuelSettings {
    float referenceSpeed = 130.f;      ///< km/h
    float constantConsumption = 4.3f;  ///< consumption at constant speed
    float secondsPer100Km = 2769.f;
};

class VehicleController : public ComponentOf<VehicleController> {
  public:
    /// Name under which the gear-change task runs (stop it with StopTask(kGearChangeTask)).
    static constexpr std::string_view kGearChangeTask = "ChangeGear";

    // --- inputs, written by the game (or the keyboard) ---
    float throttleInput = 0;   ///< 0 … 1
    float brakeInput = 0;      ///< 0 … 1
    float steerInput = 0;      ///< −1 (full left) … 1 (full right); values beyond are clamped
    float handbrakeInput = 0;  ///< 0 … 1
    /// False: inputs are ignored and the handbrake holds the vehicle.
    bool canControl = true;
    /// Driven by an AI that writes the inputs; keyboard driving is off.
    bool isAIDriven = false;
    /// The engine turns and can drive; set directly (no start delay) or via KillOrStartEngine.
    bool engineRunning = true;
    /// Fuel supply: 0 on stop, 1 once started (the engine gives no torque while it is 0).
    float fuelInput = 1;
    bool automaticGear = true;
    bool semiAutomaticGear = false;
    bool lowBeamHeadlightsOn = false;
    bool highBeamHeadlightsOn = false;
    bool cruiseControlOn = false;
    bool interiorCamera = false;
    /// The governor, km/h (> 0; a non-positive value counts as 100).
    float maxSpeed = 100.f;

    // --- engine and gearbox ---
    TorqueCurve torqueCurve;
    float idleRPM = 600.f;
    float maxRPM = 2300.f;  ///< fuel cut-off
    /// Forward ratios of the gear indices 0–6 (the 2nd, 5th, 6th, 8th, 10th, 11th and 12th steps
    /// of a 12-speed box).
    std::vector<float> gearRatios{11.64f, 5.64f, 4.40f, 2.64f, 1.60f, 1.28f, 1.00f};
    float reverseRatio = 12.0f;
    float finalDrive = 2.6f;
    float drivetrainEfficiency = 0.85f;
    float upshiftRPM = 1800.f;  ///< at full throttle; lighter throttle shifts earlier
    float downshiftRPM = 950.f;
    float gearShiftTime = 0.4f;       ///< s with no drive while a gear changes
    float engineStartTime = 1.0f;     ///< s from KillOrStartEngine to a running engine
    float engineBrakeTorque = 350.f;  ///< N·m at the crank when the throttle is released
    float maxReverseSpeed = 9.f;      ///< km/h

    // --- brakes, steering, body ---
    float brakeDeceleration = 6.f;  ///< m/s² the service brakes give this vehicle alone
    float handbrakeDeceleration = 3.f;
    float lowSpeedSteerAngle = 36.f;   ///< degrees at the wheels, walking pace
    float highSpeedSteerAngle = 2.5f;  ///< degrees at the wheels, the least at any speed
    float steerFadeSpeed = 22.f;       ///< km/h at which the lock has halved
    float steerRate = 2.5f;            ///< full input swings per second
    float antiRoll = 120000.f;         ///< N per metre of left/right compression difference
    float dragArea = 5.5f;             ///< drag coefficient × frontal area, m²
    FuelSettings fuel;

    // --- outputs ---
    /// km/h, the magnitude of the body's velocity (never negative).
    float speed() const { return s_.speed; }
    /// m/s along the body's forward axis, negative when rolling backwards.
    float forwardSpeed() const { return s_.forwardSpeed; }
    float engineRPM() const { return s_.rpm; }
    /// 0-based forward gear index (0 while reversing).
    int currentGear() const { return s_.gear; }
    int totalGears() const { return static_cast<int>(gearRatios.size()); }
    /// 1 forward, −1 reverse.
    int direction() const { return s_.direction; }
    bool changingGear() const { return s_.changingGear; }
    /// The engine is cranking after KillOrStartEngine.
    bool engineStarting() const { return s_.starting; }
    /// The current start wants the starter sound (false for a start after a rewarded video).
    bool engineStartSound() const { return s_.startSound; }
    /// The fuel rule's current consumption, refreshed every frame.
    float currentFuelConsumption() const { return s_.consumption; }
    /// The throttle the engine gets now (0 … 1): the fuel rule's g.
    float engineThrottle() const { return s_.pedal; }
    /// The service brake applied now (0 … 1); a coupled trailer's brakes follow it.
    float serviceBrake() const { return s_.brake; }

    /// Stops a running (or cranking) engine, or starts a stopped one; a rewarded start is silent.
    void KillOrStartEngine(bool rewarded = false);
    /// The gear-change task: `target` is a forward gear index or −1 for reverse. Start it with
    /// StartTask(ChangeGear(i), std::string(kGearChangeTask)) or use RestartGearChange.
    Task ChangeGear(int target);
    /// Stops a running gear change and starts one towards `target`.
    void RestartGearChange(int target);

    /// Adds a wheel under "Wheel Colliders" at `localPosition` (the suspension mount).
    WheelCollider& AddWheel(std::string name, const Vec3& localPosition, float radius, bool steered,
                            bool driven, bool handbrake);
    /// The wheels of this vehicle's body, in hierarchy order.
    const std::vector<WheelCollider*>& wheels();
    Rigidbody* rigidbody() const;

    /// The fuel rule: (max(v, 50) ÷ ref)² × (rpm × g × const) ÷ (secs100km × 1897), divided by v
    /// when v > 1 km/h, else 0. v in km/h, g the engine throttle 0 … 1.
    static float FuelConsumption(float speedKmh, float rpm, float throttle,
                                 const FuelSettings& fuel);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

  private:
    void ReadKeyboard(float dt);
    void RefreshWheels();
    void Drive(float dt);
    struct Controls;
    struct WheelSpeed;
    Rigidbody* DrivableBody();
    Controls ReadControls(float dt);
    WheelSpeed MeasureDrivenWheels(const std::vector<WheelCollider*>& ws) const;
    float SelectedRatio();
    float GovernorOpening() const;
    float RunEngine(bool engineOn, float clutchRpm, float dt);
    void SteerAndBrake(const std::vector<WheelCollider*>& ws, const Controls& controls,
                       float wheelTorque, float engineBrake, int drivenCount, float mass, float dt);
    void AutomaticShift(float clutchRpm);
    void ApplyAntiRoll();
    Task Crank(float seconds);
    friend struct ShiftGuard;

    /// What the controller works out as it runs; a copy of the component starts afresh.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        std::vector<WheelCollider*> wheels;
        std::vector<Ref<WheelCollider>> wheelRefs;
        float speed = 0, forwardSpeed = 0, rpm = 0, consumption = 0, pedal = 0, brake = 0;
        float steer = 0;  // smoothed steering input
        int gear = 0, direction = 1;
        bool changingGear = false;
        TaskHandle gearTask;
        float sinceShift = 10.f;
        float standstill = 0;  // s the pedals have asked for the other direction at rest
        bool starting = false, startSound = true;
        TaskHandle crankTask;
        bool loggedNoBody = false, loggedMaxSpeed = false;
        std::uint64_t shiftToken = 0;
        std::vector<std::pair<int, int>> axles;  // left and right wheel of each axle, for anti-roll
    };
    State s_;
};

}  // namespace fw::platform
