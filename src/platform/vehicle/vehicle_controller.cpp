/*
 * Turns a driver's inputs into forces on a wheeled vehicle. Update handles the per-frame work,
 * keyboard ramps and the fuel figure, while FixedUpdate calls Drive, which sets steering, motor
 * torque and brake torque on the wheels and adds drag and anti-roll forces to the body. Drive
 * works in a fixed order, because speed, pedals, gear ratio and engine revolutions each feed the
 * stage after them, mostly through the shared state s_. Gear changes and engine starts are tasks
 * that wait for some time and then write to the same state, so the physics steps in between see a
 * change in progress.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/vehicle_settings.h"

namespace fw::platform {

namespace {
constexpr float kAirDensity = 1.225f;  // kg/m³
constexpr float kLaunchRPM = 1100.f;   // the clutch lets the engine rev to this while moving off
constexpr float kShiftPause = 1.0f;    // s after a shift before the automatic shifts again
constexpr float kStandstill = 0.3f;    // m/s
constexpr float kReverseDelay = 0.5f;  // s held still before the automatic changes direction

// A NaN fails every comparison and would stay in values that are carried from step to step, such
// as the smoothed steering, so it is replaced before it gets there.
float Sane(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// The nearest Rigidbody at or above `t`.
Rigidbody* BodyAbove(const Transform& t) {
    // The search starts at `t` itself, so a wheel below a part with its own Rigidbody resolves to
    // that part and not to the vehicle.
    for (const Transform* p = &t; p; p = p->parent())
        if (Rigidbody* rb = p->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}
}  // namespace

// Clears the shifting flag when a gear change ends or is stopped half way.
struct ShiftGuard {
    VehicleController* controller;
    std::uint64_t token;
    ~ShiftGuard() {
        // A newer gear change has raised shiftToken by the time an old task's frame is destroyed
        // late. The token test keeps that old guard from clearing the flag of the change now
        // running.
        if (controller->s_.shiftToken == token) controller->s_.changingGear = false;
    }
};

// Needs the points sorted by rising rpm. With the default curve, 800 rpm lies between (600, 1400)
// and (1000, 2200), giving 1400 + 800 · 200 / 400 = 1800 N·m. Where two points share an rpm, the
// first one counts at exactly that rpm and the second one just above it.
float TorqueCurve::Evaluate(float rpm) const {
    if (points.empty() || !std::isfinite(rpm)) return 0;
    if (rpm <= points.front().x) return rpm < points.front().x ? 0.f : points.front().y;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2& a = points[i - 1];
        const Vec2& b = points[i];
        if (rpm <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (rpm - a.x) / (b.x - a.x) : b.y;
    }
    return 0;
}

float VehicleController::FuelConsumption(float v, float rpm, float g, const FuelSettings& f) {
    // Written as !(v > 1) so that a NaN speed also ends here.
    if (!(v > 1.f) || !std::isfinite(v) || !std::isfinite(rpm) || !std::isfinite(g)) return 0;
    if (!(f.referenceSpeed > 0) || !(f.secondsPer100Km > 0)) return 0;
    // The floor of 50 applies to the ratio alone, and the division at the end uses the real speed.
    // Below 50 km/h the result therefore grows as the vehicle slows: at 25 km/h it is twice that
    // at 50 for the same rpm and throttle.
    const float ratio = std::max(v, 50.f) / f.referenceSpeed;
    const float instant =
        ratio * ratio * (rpm * g * f.constantConsumption) / (f.secondsPer100Km * 1897.f);
    return instant / v;
}

Rigidbody* VehicleController::rigidbody() const {
    return gameObject().GetComponent<Rigidbody>();
}

void VehicleController::Awake() {
    // A "COM" child marks the centre of mass the template wants.
    if (Transform* com = transform().Find("COM"))
        if (Rigidbody* rb = rigidbody())
            rb->SetCenterOfMass(transform().InverseTransformPoint(com->position()));
    RefreshWheels();
}

// Repeats the scan made in Awake, which picks up wheels added or moved between the two calls.
void VehicleController::Start() {
    RefreshWheels();
}

// The wheels keep the last values written to them, so without this a disabled vehicle would still
// be driven and steered by its final step. The brake torque is left as it was.
void VehicleController::OnDisable() {
    for (WheelCollider* w : wheels()) {
        w->motorTorque = 0;
        w->steerAngle = 0;
    }
}

// Rebuilds the three lists together: wheelRefs runs parallel to wheels, and axles holds indices
// into it, so none of them may change alone.
void VehicleController::RefreshWheels() {
    s_.wheels.clear();
    s_.wheelRefs.clear();
    s_.axles.clear();
    Rigidbody* rb = rigidbody();
    for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>(true)) {
        // Skips wheels whose nearest body is another one, for example those of a part below this
        // object that has its own Rigidbody.
        if (w->IsDestroyed() || BodyAbove(w->transform()) != rb) continue;
        s_.wheels.push_back(w);
        s_.wheelRefs.emplace_back(w);
    }
    // Axles for the anti-roll bars: a left wheel and the right wheel level with it.
    std::vector<bool> used(s_.wheels.size(), false);
    for (std::size_t i = 0; i < s_.wheels.size(); ++i) {
        const Vec3 a = transform().InverseTransformPoint(s_.wheels[i]->transform().position());
        // Local x is negative on the left, so each pair starts from a left wheel. A wheel exactly
        // on the centre line joins no axle.
        if (a.x >= 0 || used[i]) continue;
        for (std::size_t j = 0; j < s_.wheels.size(); ++j) {
            const Vec3 b = transform().InverseTransformPoint(s_.wheels[j]->transform().position());
            // Level means within 0.3 m along the vehicle: z = 1.50 pairs with z = 1.45, but not
            // with z = 0.30. The first free match is taken, and a wheel belongs to one axle at
            // most.
            if (j == i || used[j] || b.x <= 0 || std::abs(a.z - b.z) > 0.3f) continue;
            used[i] = used[j] = true;
            s_.axles.emplace_back(static_cast<int>(i), static_cast<int>(j));
            break;
        }
    }
}

// The raw pointers are checked through their Refs before they are handed out, and one dead Ref
// triggers a full rescan. The returned list is rebuilt in place, so don't add wheels while looping
// over it.
const std::vector<WheelCollider*>& VehicleController::wheels() {
    bool stale = false;
    for (const auto& r : s_.wheelRefs)
        if (!r) stale = true;
    if (stale) RefreshWheels();
    return s_.wheels;
}

WheelCollider& VehicleController::AddWheel(std::string name, const Vec3& localPosition,
                                           float radius, bool steered, bool driven,
                                           bool handbrake) {
    assert(radius > 0 && "a wheel has a size");
    Transform* holder = transform().Find("Wheel Colliders");
    if (!holder) holder = &gameObject().world().Create("Wheel Colliders", &transform()).transform();
    GameObject& o = gameObject().world().Create(std::move(name), holder);
    o.SetLayer(gameObject().layer());
    // Set in world space from the vehicle's own frame, so localPosition holds even if "Wheel
    // Colliders" is itself offset or turned.
    o.transform().SetPosition(transform().TransformPoint(localPosition));
    o.transform().SetRotation(transform().rotation());
    auto& w = o.AddComponent<WheelCollider>();
    w.radius = radius;
    w.steered = steered;
    w.driven = driven;
    w.handbrake = handbrake;
    // Must come after the wheel is placed, since the axle pairing reads its position.
    RefreshWheels();
    return w;
}

// Works as a toggle: a call during cranking cancels the start instead of beginning another.
void VehicleController::KillOrStartEngine(bool rewarded) {
    if (engineRunning || s_.starting) {
        // A crank task left waiting would switch the engine back on when its time ran out.
        StopTask(s_.crankTask);
        s_.starting = false;
        engineRunning = false;
        fuelInput = 0;
        return;
    }
    s_.startSound = !rewarded;
    s_.starting = true;
    if (engineStartTime > 0)
        s_.crankTask = StartTask(Crank(engineStartTime), "StartEngine");
    else {
        s_.starting = false;
        engineRunning = true;
        fuelInput = 1;
    }
}

// engineRunning stays false during the wait, so RunEngine gives no torque until cranking is over.
Task VehicleController::Crank(float seconds) {
    co_await WaitForSeconds{seconds};
    s_.starting = false;
    engineRunning = true;
    fuelInput = 1;
}

// Gear and direction change only after the wait, so a change stopped half way leaves the old gear
// engaged. Meanwhile changingGear makes RunEngine return no torque.
Task VehicleController::ChangeGear(int target) {
    assert(target >= -1 && target < std::max(totalGears(), 1) && "a forward gear index or -1");
    const std::uint64_t token = ++s_.shiftToken;
    ShiftGuard guard{this, token};
    s_.changingGear = true;
    co_await WaitForSeconds{std::max(gearShiftTime, 0.f)};
    if (target < 0) {
        s_.direction = -1;
        s_.gear = 0;
    } else {
        s_.direction = 1;
        // Clamped again because gearRatios is public and may have become shorter during the wait.
        s_.gear = Clamp(target, 0, std::max(totalGears() - 1, 0));
    }
    // Starts the pause that keeps AutomaticShift from shifting again at once.
    s_.sinceShift = 0;
}

void VehicleController::RestartGearChange(int target) {
    // Stops by name, so a change the game started itself under kGearChangeTask is replaced too.
    StopTask(kGearChangeTask);
    s_.gearTask = StartTask(ChangeGear(target), std::string(kGearChangeTask));
}

void VehicleController::Update() {
    if (VehicleSettings::Get().controllerKind == ControllerKind::Keyboard && canControl &&
        !isAIDriven)
        ReadKeyboard(Time::deltaTime());
    // Uses the speed, revolutions and pedal left by the latest physics step.
    s_.consumption = FuelConsumption(s_.speed, s_.rpm, s_.pedal, fuel);
}

void VehicleController::ReadKeyboard(float dt) {
    const Input& in = GetInput();
    const float up = in.GetKey(Key::W) || in.GetKey(Key::Up) ? 1.f : 0.f;
    const float down = in.GetKey(Key::S) || in.GetKey(Key::Down) ? 1.f : 0.f;
    const float left = in.GetKey(Key::A) || in.GetKey(Key::Left) ? 1.f : 0.f;
    const float right = in.GetKey(Key::D) || in.GetKey(Key::Right) ? 1.f : 0.f;
    // Keys are all-or-nothing: ramp them like a foot and a hand would.
    throttleInput = MoveTowards(Clamp01(throttleInput), up, 3.f * dt);
    // The brake goes from 0 to 1 in 0.2 s, the throttle in about 0.33 s, and the steering from
    // centre to full in 0.4 s. Each ramp continues from the input's present value.
    brakeInput = MoveTowards(Clamp01(brakeInput), down, 5.f * dt);
    steerInput = MoveTowards(Clamp(Sane(steerInput, 0), -1.f, 1.f), right - left, 2.5f * dt);
    handbrakeInput = in.GetKey(Key::Space) ? 1.f : 0.f;
}

void VehicleController::FixedUpdate() {
    Drive(Time::fixedDeltaTime());
}

/// The driver's controls for one step: clamped, held while control is off, and with the pedals
/// swapped in the automatic's reverse.
struct VehicleController::Controls {
    float steer = 0;
    float hand = 0;
    float drivePedal = 0;  ///< the pedal that drives in the current direction
    float brakePedal = 0;  ///< the pedal that brakes
};

/// How fast the driven wheels turn, as the gearbox sees it.
struct VehicleController::WheelSpeed {
    float rpm = 0;
    // Includes driven wheels that are off the ground, so a wheel's share of the torque does not
    // jump when another one lifts.
    int drivenCount = 0;
};

void VehicleController::Drive(float dt) {
    assert(!(dt < 0) && "time runs forwards");
    Rigidbody* rb = DrivableBody();
    if (!rb) return;
    const auto& ws = wheels();
    const Vec3 v = rb->velocity();
    s_.speed = std::isfinite(glm::length(v)) ? glm::length(v) * 3.6f : 0.f;
    s_.forwardSpeed = Sane(glm::dot(v, transform().forward()), 0);
    s_.sinceShift += dt;

    Controls controls = ReadControls(dt);
    const WheelSpeed wheelSpeed = MeasureDrivenWheels(ws);
    const float ratio = SelectedRatio();
    // Crank revolutions if the clutch were fully closed: wheels at 100 rpm in the 2.64 gear with a
    // final drive of 2.6 give 686 rpm.
    const float clutchRpm = wheelSpeed.rpm * ratio * finalDrive;
    // Applied before s_.pedal is stored, so the engine, the automatic and the fuel rule all see
    // the governed throttle.
    controls.drivePedal *= GovernorOpening();

    const bool engineOn = engineRunning && fuelInput > 0;
    s_.pedal = engineOn ? controls.drivePedal : 0.f;
    if (automaticGear && engineOn && s_.direction > 0) AutomaticShift(clutchRpm);
    const float engineTorque = RunEngine(engineOn, clutchRpm, dt);

    // Total for all driven wheels, negative in reverse. At 2200 N·m in the lowest default gear it
    // is 2200 · 11.64 · 2.6 · 0.85, about 56,600 N·m.
    const float wheelTorque =
        engineTorque * ratio * finalDrive * drivetrainEfficiency * static_cast<float>(s_.direction);
    // Engine braking: a closed throttle drags the wheels through the gears.
    float engineBrake = 0;
    // Limited to revolutions above idle, so the drag does not hold back a creeping vehicle. In top
    // gear at 1150 rpm the defaults give 350 · 0.5 · 1.0 · 2.6 = 455 N·m.
    if (engineOn && !s_.changingGear && s_.pedal < 0.05f && clutchRpm > idleRPM)
        engineBrake = engineBrakeTorque * (clutchRpm / maxRPM) * ratio * finalDrive;
    // Taken after the pedal swap, so in the automatic's reverse it follows the pedal that really
    // brakes.
    s_.brake = controls.brakePedal;
    SteerAndBrake(ws, controls, wheelTorque, engineBrake, wheelSpeed.drivenCount, rb->mass(), dt);

    const float sp = glm::length(v);
    // Multiplying the velocity by its length gives a force that grows with the square of speed and
    // points against the motion: about 2100 N at 25 m/s with the default dragArea.
    if (std::isfinite(sp) && sp > 0.01f) rb->AddForce(-v * (0.5f * kAirDensity * dragArea * sp));
    ApplyAntiRoll();
}

// Returns null when there is nothing to drive. The logged flags hold each message to one per
// component, as this runs every physics step.
Rigidbody* VehicleController::DrivableBody() {
    Rigidbody* rb = rigidbody();
    if (!rb) {
        if (!s_.loggedNoBody)
            LogError("vehicle '{}' has no Rigidbody; it cannot drive", gameObject().Path());
        s_.loggedNoBody = true;
        return nullptr;
    }
    if (!(maxSpeed > 0) || !std::isfinite(maxSpeed)) {
        if (!s_.loggedMaxSpeed)
            LogWarning("vehicle '{}': maximum speed {} is not positive; using 100",
                       gameObject().Path(), maxSpeed);
        s_.loggedMaxSpeed = true;
        maxSpeed = 100.f;
    }
    return rb;
}

VehicleController::Controls VehicleController::ReadControls(float dt) {
    float throttle = Clamp01(throttleInput), brake = Clamp01(brakeInput);
    Controls c;
    c.steer = Clamp(Sane(steerInput, 0), -1.f, 1.f);
    c.hand = Clamp01(handbrakeInput);
    if (!canControl) {
        throttle = brake = c.steer = 0;
        c.hand = 1;
    }
    // Writing the smoothed value directly skips the steerRate ramp, so an AI's steering takes
    // effect at once and the wheels centre as soon as control is lost.
    if (isAIDriven || !canControl) s_.steer = c.steer;

    // Fully automatic: holding the brake at a standstill selects reverse, and in reverse the
    // pedals swap (the brake pedal drives backwards).
    const bool fullAuto = automaticGear && !semiAutomaticGear;
    // Only after the pedal has held the truck still for a moment, so stopping does not reverse.
    const bool wantsOtherWay =
        s_.direction > 0 ? brake > 0.1f && throttle < 0.05f : throttle > 0.1f && brake < 0.05f;
    // The timer falls back to zero as soon as one condition fails, so the pedal must be held
    // without a break. With 0.02 s steps the delay takes about 25 of them.
    s_.standstill = fullAuto && wantsOtherWay && std::abs(s_.forwardSpeed) < kStandstill
                        ? s_.standstill + dt
                        : 0.f;
    if (canControl && !s_.changingGear && s_.standstill >= kReverseDelay) {
        // Once the direction flips, the test above looks for the opposite pedal, so keeping the
        // same pedal down does not flip it back.
        RestartGearChange(s_.direction > 0 ? -1 : 0);
        s_.standstill = 0;
    }
    c.drivePedal = throttle;
    c.brakePedal = brake;
    // With semiAutomaticGear or a manual box the pedals keep their roles, and the throttle drives
    // backwards too.
    if (fullAuto && s_.direction < 0) std::swap(c.drivePedal, c.brakePedal);
    return c;
}

VehicleController::WheelSpeed VehicleController::MeasureDrivenWheels(
    const std::vector<WheelCollider*>& ws) const {
    WheelSpeed result;
    float radius = 0.52f;
    int drivenGrounded = 0;
    for (WheelCollider* w : ws) {
        if (!w->driven) continue;
        ++result.drivenCount;
        radius = w->radius;
        if (w->isGrounded()) {
            // The sign is dropped, so reverse gives positive revolutions like forward gears.
            result.rpm += std::abs(w->rpm());
            ++drivenGrounded;
        }
    }
    // In the air the wheels are taken to roll with the body.
    if (drivenGrounded > 0)
        result.rpm /= static_cast<float>(drivenGrounded);
    else
        result.rpm = std::abs(s_.forwardSpeed) / (kTwoPi * std::max(radius, 0.05f)) * 60.f;
    return result;
}

float VehicleController::SelectedRatio() {
    const int gears = totalGears();
    // gearRatios can be changed from outside, so the stored index is brought back into range
    // before it is used. An empty list counts as a single 1:1 gear.
    s_.gear = Clamp(s_.gear, 0, std::max(gears - 1, 0));
    return s_.direction < 0 ? reverseRatio
                            : (gears > 0 ? gearRatios[static_cast<std::size_t>(s_.gear)] : 1.f);
}

float VehicleController::GovernorOpening() const {
    // The governor closes the throttle just above the limit.
    const float limit = s_.direction < 0 ? maxReverseSpeed : maxSpeed;
    const float along = s_.direction < 0 ? -s_.forwardSpeed * 3.6f : s_.forwardSpeed * 3.6f;
    // With a limit of 100 km/h the throttle is fully open up to 98, one third open at 100 and shut
    // from 101. The gradual closing avoids a hard on-off at the limit.
    return Clamp01((limit + 1.f - along) / 3.f);
}

// Returns the torque at the crank and updates the revolutions shown to the rest of the program.
float VehicleController::RunEngine(bool engineOn, float clutchRpm, float dt) {
    if (!engineOn) {
        s_.rpm = MoveTowards(s_.rpm, 0, 1500.f * dt);
        return 0;
    }
    if (s_.changingGear) {
        // clutchRpm still comes from the old gear here, because ChangeGear switches only when its
        // wait ends.
        s_.rpm = MoveTowards(s_.rpm, std::max(idleRPM, clutchRpm), 4000.f * dt);
        return 0;
    }
    // Stands for a slipping clutch: at half throttle the engine holds 600 + 0.5 · 500 = 850 rpm
    // even with the wheels still, and the default curve then gives 1900 · 0.5 = 950 N·m. Once the
    // wheels turn the crank faster than this, clutchRpm takes over.
    const float launch = idleRPM + s_.pedal * (kLaunchRPM - idleRPM);
    const float engaged = std::max(clutchRpm, launch);
    s_.rpm = std::min(engaged, maxRPM + 150.f);
    return engaged < maxRPM ? torqueCurve.Evaluate(engaged) * s_.pedal : 0.f;
}

void VehicleController::SteerAndBrake(const std::vector<WheelCollider*>& ws,
                                      const Controls& controls, float wheelTorque,
                                      float engineBrake, int drivenCount, float mass, float dt) {
    // The lock shrinks with the square of speed. With the defaults it is 36° at rest and 18° at 22
    // km/h; at 100 km/h the formula gives about 1.7°, so the 2.5° minimum applies.
    const float lock =
        std::max(highSpeedSteerAngle,
                 lowSpeedSteerAngle /
                     (1.f + std::pow(std::abs(s_.forwardSpeed) * 3.6f / steerFadeSpeed, 2.f)));
    s_.steer = MoveTowards(s_.steer, controls.steer, steerRate * dt);
    int handbrakeWheels = 0;
    for (WheelCollider* w : ws) handbrakeWheels += w->handbrake;
    const float n = static_cast<float>(std::max<std::size_t>(ws.size(), 1));
    for (WheelCollider* w : ws) {
        w->steerAngle = w->steered ? s_.steer * lock : 0.f;
        w->motorTorque =
            w->driven && drivenCount > 0 ? wheelTorque / static_cast<float>(drivenCount) : 0.f;
        // Each wheel takes an equal share of the force needed, times its radius to make a torque:
        // 8000 kg on six 0.5 m wheels at full brake gives 6 · 8000 / 6 · 0.5 = 4000 N·m each.
        // Engine braking and the handbrake are added on top.
        float b = controls.brakePedal * brakeDeceleration * mass / n * w->radius;
        if (w->driven && drivenCount > 0) b += engineBrake / static_cast<float>(drivenCount);
        if (w->handbrake && handbrakeWheels > 0)
            b += controls.hand * handbrakeDeceleration * mass /
                 static_cast<float>(handbrakeWheels) * w->radius;
        w->brakeTorque = b;
    }
}

// Drive calls this only in a forward gear with the engine on.
void VehicleController::AutomaticShift(float clutchRpm) {
    const int gears = totalGears();
    if (s_.changingGear || s_.sinceShift < kShiftPause || gears < 2) return;
    bool grounded = false;
    for (WheelCollider* w : s_.wheels) grounded = grounded || (w->driven && w->isGrounded());
    // With no driven wheel on the ground the revolutions are only estimated from body speed, so
    // the gear is left alone.
    if (!grounded) return;
    // Light throttle shifts up early, full throttle late.
    const float up = Lerp(1300.f, upshiftRPM, s_.pedal);
    const auto ratioAt = [&](int g) { return gearRatios[static_cast<std::size_t>(g)]; };
    if (s_.gear < gears - 1 && clutchRpm > up && s_.forwardSpeed > 0) {
        RestartGearChange(s_.gear + 1);
        return;
    }
    if (s_.gear > 0 && clutchRpm < downshiftRPM) {
        // Down to the highest gear that brings the revolutions back into the working range.
        int target = s_.gear;
        for (int g = s_.gear - 1; g >= 0; --g) {
            // Revolutions the same road speed would give in gear g. From 600 rpm in the 1.00 gear,
            // 1.28 gives 768, still too low, and 1.60 gives 960, so the box drops two gears at
            // once.
            const float r = clutchRpm * ratioAt(g) / ratioAt(s_.gear);
            // The 8% margin below the upshift point keeps a downshift from being followed by an
            // upshift straight away.
            if (r > up * 0.92f) break;
            target = g;
            if (r >= downshiftRPM) break;
        }
        if (target != s_.gear) RestartGearChange(target);
    }
}

void VehicleController::ApplyAntiRoll() {
    Rigidbody* rb = rigidbody();
    if (!rb || antiRoll <= 0) return;
    for (auto [li, ri] : s_.axles) {
        assert(li >= 0 && ri >= 0 && "axles are made from the wheel list");
        if (static_cast<std::size_t>(std::max(li, ri)) >= s_.wheels.size()) continue;
        WheelCollider* l = s_.wheels[static_cast<std::size_t>(li)];
        WheelCollider* r = s_.wheels[static_cast<std::size_t>(ri)];
        // Suspension travel still left in metres: 0 when fully compressed, the whole
        // suspensionDistance when hanging free.
        const float extL = (1.f - l->compression()) * l->suspensionDistance;
        const float extR = (1.f - r->compression()) * r->suspensionDistance;
        // With 0.10 m left on one side and 0.05 m on the other, the default stiffness gives 6000
        // N. The body is pushed down on the more extended side and up on the more compressed one,
        // which works against the lean.
        const float force = (extL - extR) * antiRoll;
        const Vec3 up = transform().up();
        if (l->isGrounded()) rb->AddForceAtPosition(up * -force, l->transform().position());
        if (r->isGrounded()) rb->AddForceAtPosition(up * force, r->transform().position());
    }
}

}  // namespace fw::platform
