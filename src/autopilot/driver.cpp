#include "autopilot/driver.h"

#include <algorithm>
#include <cmath>

#include "autopilot/hands.h"
#include "catalogue/scene_paths.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicle/steering_wheel.h"

namespace fw {

namespace {

using platform::Vec3;

/// Below this the truck counts as standing, km/h.
constexpr float kStandingKmh = 0.8f;
/// The speed is held within this band before a pedal is pressed, km/h.
constexpr float kSlack = 1.5f;
/// A steering button is held while the input is further than this from the wanted one.
constexpr float kSteerSlack = 0.06f;
/// Tilt steering: g of tilt per second per unit of steering still to go, and the most it tilts.
constexpr float kTiltGain = 1.5f;
constexpr float kMostTilt = 0.4f;

}  // namespace

bool Driver::Read(TruckState& out) {
    platform::VehicleController* vc = truck_.get();
    if (!vc || !vc->isActiveAndEnabled()) {
        vc = platform::FindComponent<platform::VehicleController>();
        truck_ = vc;
    }
    if (!vc) return false;
    out.object = &vc->gameObject();
    const platform::Transform& t = vc->gameObject().transform();
    out.position = t.position();
    out.forward = Flat(t.forward());
    const platform::GameObject* fifth =
        platform::OptionalChild(&vc->gameObject(), paths::kConnectPoint);
    out.fifthWheel = fifth ? fifth->transform().position() : out.position - out.forward * 2.f;
    out.kmh = vc->forwardSpeed() * 3.6f;
    out.direction = vc->direction();
    out.steer = vc->steerInput;
    out.lockDegrees = std::max(
        vc->highSpeedSteerAngle,
        vc->lowSpeedSteerAngle / (1.f + std::pow(std::abs(out.kmh) / vc->steerFadeSpeed, 2.f)));
    out.changingGear = vc->changingGear();
    out.fullAutomatic = vc->automaticGear && !vc->semiAutomaticGear;
    out.engineRunning = vc->engineRunning && !vc->engineStarting();
    out.canControl = vc->canControl;
    return true;
}

float Driver::InputFor(const TruckState& truck, float degrees) {
    return std::clamp(degrees / std::max(truck.lockDegrees, 1.f), -1.f, 1.f);
}

float PursuitDegrees(const Vec3& reference, const Vec3& heading, const Vec3& target,
                     float wheelbase) {
    const Vec3 to = target - reference;
    const Vec3 h = Flat(heading);
    const Vec3 right(h.z, 0.f, -h.x);
    const float ahead = glm::dot(Vec3(to.x, 0, to.z), h);
    const float side = glm::dot(Vec3(to.x, 0, to.z), right);
    const float d2 = ahead * ahead + side * side;
    if (d2 < 1e-4f) return 0;
    // The arc through the target: curvature 2·side / d².
    const float curvature = 2.f * side / d2;
    float degrees = std::atan(wheelbase * curvature) * kDegrees;
    // A target behind wants the full lock towards its side.
    if (ahead < 0) degrees = side >= 0 ? 90.f : -90.f;
    return degrees;
}

void Driver::Press(platform::Engine& engine, Hands& hands, bool gas, bool brake, bool handbrake) {
    const auto set = [&](const char* path, bool on) {
        if (on)
            hands.Hold(engine, path);
        else
            hands.Release(engine, path);
    };
    set(paths::kControlsGas, gas);
    set(paths::kControlsBrake, brake);
    set(paths::kControlsHandbrake, handbrake);
}

void Driver::Pedals(platform::Engine& engine, Hands& hands, const TruckState& truck, float kmh) {
    const int want = kmh > 0.05f ? 1 : kmh < -0.05f ? -1 : 0;
    const bool standing = std::abs(truck.kmh) < kStandingKmh;
    const bool forwardGear = truck.direction > 0;
    // Which pedal drives and which brakes: the fully automatic swaps them in reverse.
    const bool swapped = truck.fullAutomatic && !forwardGear;
    const auto drive = [&] { Press(engine, hands, !swapped, swapped, false); };
    const auto stop = [&] { Press(engine, hands, swapped, !swapped, false); };
    if (want == 0) {
        if (standing)
            Press(engine, hands, false, false, true);
        else
            stop();
        return;
    }
    if ((want > 0) != forwardGear) {
        if (!standing) return stop();
        if (truck.fullAutomatic) {
            // Held still on the pedal of the other direction until the gearbox changes over.
            Press(engine, hands, want > 0, want < 0, false);
            return;
        }
        Press(engine, hands, false, false, true);
        const double now = engine.time().realtimeSinceStartup;
        if (truck.changingGear || now < nextLever_) return;
        nextLever_ = now + 1.5;
        if (Hands::CanPress(paths::kControlsGear))
            hands.Click(engine, paths::kControlsGear);
        else if (want < 0 && Hands::CanPress(paths::kControlsManualGearDown))
            hands.Click(engine, paths::kControlsManualGearDown);
        else if (want > 0 && Hands::CanPress(paths::kControlsManualGearUp))
            hands.Click(engine, paths::kControlsManualGearUp);
        return;
    }
    const float along = truck.kmh * static_cast<float>(truck.direction);
    const float wanted = std::abs(kmh);
    if (along < wanted - kSlack)
        drive();
    else if (along > wanted + kSlack * 2)
        stop();
    else
        Press(engine, hands, false, false, false);
}

void Driver::Steer(platform::Engine& engine, Hands& hands, const TruckState& truck, float input) {
    input = std::clamp(input, -1.f, 1.f);
    if (Hands::CanReach(paths::kControlsSteeringWheel)) {
        auto* wheel = platform::FindOptionalComponent<SteeringWheel>(paths::kControlsSteeringWheel);
        if (wheel && wheel->maximumAngle > 0) {
            // Turned by the wheel's own angle, so a grip taken while it was still springing back
            // to the centre is made good.
            const float wanted = input * wheel->maximumAngle * 0.98f;
            const float finger = hands.OnWheel() ? hands.wheelDegrees() : 0.f;
            hands.TurnWheel(engine, paths::kControlsSteeringWheel,
                            finger + (wanted - wheel->angle()));
            return;
        }
    }
    if (!Hands::CanReach(paths::kControlsButtonLeft) &&
        !Hands::CanReach(paths::kControlsSteeringWheel)) {
        // Neither the wheel nor the buttons: the tilt steering.
        Tilt(engine, truck, input);
        return;
    }
    if (Hands::CanReach(paths::kControlsButtonLeft) &&
        Hands::CanReach(paths::kControlsButtonRight)) {
        const bool left = input < truck.steer - kSteerSlack;
        const bool right = input > truck.steer + kSteerSlack;
        if (left)
            hands.Hold(engine, paths::kControlsButtonLeft);
        else
            hands.Release(engine, paths::kControlsButtonLeft);
        if (right)
            hands.Hold(engine, paths::kControlsButtonRight);
        else
            hands.Release(engine, paths::kControlsButtonRight);
    }
}

void Driver::Tilt(platform::Engine& engine, const TruckState& truck, float input) {
    // The device is tilted further while the steering lags the wanted input, and back as it
    // overshoots: the tilt steering eases towards what the tilt asks.
    const float dt = std::max(engine.time().deltaTime, 0.f);
    tilt_ = std::clamp(tilt_ + (input - truck.steer) * kTiltGain * dt, -kMostTilt, kMostTilt);
    platform::Vec3 a = engine.input().acceleration();
    a.x = tilt_;
    engine.input().SetAcceleration(a);
}

void Driver::LetGo(platform::Engine& engine, Hands& hands) {
    if (tilt_ != 0) {
        tilt_ = 0;
        platform::Vec3 a = engine.input().acceleration();
        a.x = 0;
        engine.input().SetAcceleration(a);
    }
    Press(engine, hands, false, false, false);
    hands.Release(engine, paths::kControlsButtonLeft);
    hands.Release(engine, paths::kControlsButtonRight);
    hands.LetGoOfWheel(engine);
}

}  // namespace fw
