/*
 * Drives simulated trucks and trailers and checks how they behave: gears, engine, brakes,
 * steering, fuel, coupling and sleep. Tests usually take a rig from MakeRig, with the truck alone
 * when the second argument is false, then set inputs on the controller and let frames pass. Inputs
 * stay set until changed, so one phase of a test carries over into the next. Results that depend
 * on the simulation are held to ranges, while the closing test compares two whole drives bit by
 * bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/base/mathf.h"
#include "platform/core/input.h"
#include "platform/engine_fixture.h"
#include "platform/test_trucks.h"

namespace fw::platform::test {
namespace {

class VehicleTest : public EngineTest {
  protected:
    // Counts 60 frames to the second and rounds, so 0.1 s is 6 frames; cutting off the fraction
    // could lose a frame to float error.
    void Seconds(float s) { Frames(RoundToInt(s * 60)); }
    static float DriveTorque(VehicleController& vc) {
        float t = 0;
        for (WheelCollider* w : vc.wheels()) t += w->motorTorque;
        return t;
    }
};

TEST_F(VehicleTest, AcceleratesAndShiftsUpShowingTheShift) {
    Rig rig = MakeRig(engine);
    VehicleController& vc = *rig.truck;
    EXPECT_EQ(vc.totalGears(), 7);
    vc.throttleInput = 1;
    int gear = vc.currentGear(), firstShiftFrames = 0, shifts = 0;
    bool drivenWhileShifting = false;
    for (int i = 0; i < 30 * 60; ++i) {
        Frames(1);
        if (vc.changingGear()) {
            // Stays true once a single shifting frame shows torque at the wheels, so the check
            // after the loop covers the whole drive.
            drivenWhileShifting = drivenWhileShifting || DriveTorque(vc) != 0;
            // Counts up to the first change of gear, which must match gearShiftTime at 60 frames a
            // second, give or take two.
            if (shifts == 0) ++firstShiftFrames;
        }
        EXPECT_GE(vc.currentGear(), gear);  // full throttle on the flat only shifts up
        // Adds one for a frame in which the gear differs, so the old gear must be compared before
        // it is overwritten.
        shifts += vc.currentGear() != gear;
        gear = vc.currentGear();
    }
    EXPECT_GE(gear, 4);
    EXPECT_GE(shifts, 4);
    EXPECT_FALSE(drivenWhileShifting);
    EXPECT_NEAR(firstShiftFrames, RoundToInt(vc.gearShiftTime * 60), 2);
    EXPECT_GT(ForwardKmh(rig), 60.f);
    EXPECT_GT(vc.engineRPM(), vc.idleRPM);
    EXPECT_LT(vc.engineRPM(), vc.maxRPM + 200);
}

// The figures a player feels, each from a fresh scene with the loaded trailer coupled.
TEST_F(VehicleTest, MeetsTheHandlingTargets) {
    Handling h;
    // Builds a new engine and rig for each run, so the speed and position left by one cannot
    // affect the next. The figures outlive them in h, captured by reference.
    auto fresh = [&h](void (*run)(Engine&, Rig&, Handling&)) {
        Engine e;
        Rig rig = MakeRig(e);
        run(e, rig, h);
    };
    fresh(RunAcceleration);
    fresh(RunBraking);
    fresh(RunLaneHold);
    fresh(RunBend);
    fresh(RunReverse);
    EXPECT_GE(h.zeroTo60, 10.f);
    EXPECT_LE(h.zeroTo60, 25.f);
    EXPECT_GE(h.topSpeed, 90.f);
    EXPECT_LE(h.topSpeed, 110.f);
    EXPECT_GT(h.brake60To0, 10.f);
    EXPECT_LT(h.brake60To0, 60.f);
    EXPECT_LT(h.laneDrift, 0.5f);
    EXPECT_LE(h.laneSwings, 1);
    EXPECT_LT(h.bendGap, 0.05f);
    EXPECT_GT(h.bendOffset, 0.f);  // the trailer cuts inside, as trailers do
    EXPECT_LT(h.bendOffset, 2.f);
    EXPECT_TRUE(h.reverseOk) << h.reverseKmh << " km/h, hitch " << h.reverseHitch;
    EXPECT_LT(h.reverseKmh, 12.f);  // slowly
}

TEST_F(VehicleTest, ReversesWithTheLeverAndStops) {
    Rig rig = MakeRig(engine, false);
    VehicleController& vc = *rig.truck;
    vc.semiAutomaticGear = true;
    // Asks for reverse. The direction turns over when the change is complete, not when it is asked
    // for, so it still reads 1 just below.
    vc.RestartGearChange(-1);
    EXPECT_TRUE(vc.changingGear());
    EXPECT_EQ(vc.direction(), 1);
    Seconds(0.6f);
    EXPECT_FALSE(vc.changingGear());
    EXPECT_EQ(vc.direction(), -1);
    // Gear 0 serves both for reverse and for first; direction() tells them apart.
    EXPECT_EQ(vc.currentGear(), 0);
    vc.throttleInput = 1;
    Seconds(8);
    EXPECT_LT(vc.forwardSpeed(), -1.f);
    EXPECT_LE(vc.speed(), vc.maxReverseSpeed + 1.f);
    EXPECT_GT(vc.speed(), 0.f);  // a magnitude, also backwards
    vc.throttleInput = 0;
    vc.brakeInput = 1;
    Seconds(3);
    EXPECT_LT(vc.speed(), 0.3f);
    const Vec3 at = vc.transform().position();
    Seconds(2);
    EXPECT_LT(glm::length(vc.transform().position() - at), 0.02f);
    EXPECT_EQ(vc.direction(), -1);  // the lever, not the brake, chooses the direction
}

TEST_F(VehicleTest, FullAutomaticReversesOnAHeldBrakeAtRest) {
    Rig rig = MakeRig(engine, false);
    VehicleController& vc = *rig.truck;
    vc.brakeInput = 1;
    // Has to be long enough for the brake to count as held and for the change of direction to
    // finish.
    Seconds(1.2f);
    EXPECT_EQ(vc.direction(), -1);
    Seconds(3);
    EXPECT_LT(vc.forwardSpeed(), -1.f);  // in reverse the brake pedal drives
    vc.brakeInput = 0;
    // The truck is still rolling backwards here, so within the 4 s it has to stop, change
    // direction and pull away.
    vc.throttleInput = 1;
    Seconds(4);
    EXPECT_EQ(vc.direction(), 1);
    EXPECT_GT(vc.forwardSpeed(), 1.f);
}

TEST_F(VehicleTest, StoppingTheGearChangeByNameLeavesTheGear) {
    Rig rig = MakeRig(engine, false);
    VehicleController& vc = *rig.truck;
    // Started under the name that StopTask looks for. Cancelled after 0.1 s, the change has to
    // clear changingGear() and leave the old gear, even a second later.
    vc.StartTask(vc.ChangeGear(3), std::string(VehicleController::kGearChangeTask));
    Seconds(0.1f);
    EXPECT_TRUE(vc.changingGear());
    vc.StopTask(VehicleController::kGearChangeTask);
    EXPECT_FALSE(vc.changingGear());
    Seconds(1);
    EXPECT_EQ(vc.currentGear(), 0);
    vc.RestartGearChange(3);
    Seconds(0.1f);
    vc.RestartGearChange(5);  // a restart replaces the running change
    Seconds(0.6f);
    EXPECT_EQ(vc.currentGear(), 5);
    EXPECT_FALSE(vc.changingGear());
}

TEST_F(VehicleTest, AManualGearboxShiftsOnlyWhenAsked) {
    Rig rig = MakeRig(engine, false);
    VehicleController& vc = *rig.truck;
    vc.automaticGear = false;
    vc.throttleInput = 1;
    Seconds(10);
    EXPECT_EQ(vc.currentGear(), 0);
    EXPECT_GT(vc.engineRPM(), vc.maxRPM - 100);  // on the limiter
    // First gear caps the speed with the engine at its limit, so a gain of more than 5 km/h
    // afterwards has to come from the next gear.
    const float inFirst = ForwardKmh(rig);
    vc.RestartGearChange(1);
    Seconds(6);
    EXPECT_EQ(vc.currentGear(), 1);
    EXPECT_GT(ForwardKmh(rig), inFirst + 5.f);
}

TEST_F(VehicleTest, KillOrStartEngine) {
    Rig rig = MakeRig(engine, false);
    VehicleController& vc = *rig.truck;
    ASSERT_TRUE(vc.engineRunning);
    vc.KillOrStartEngine();
    EXPECT_FALSE(vc.engineRunning);
    EXPECT_EQ(vc.fuelInput, 0.f);
    // Stays at full throttle to the end of the test: a dead engine must ignore it, and after the
    // restart it yields drive torque without further input.
    vc.throttleInput = 1;
    Seconds(2);
    EXPECT_EQ(vc.engineRPM(), 0.f);
    EXPECT_EQ(DriveTorque(vc), 0.f);
    EXPECT_LT(vc.speed(), 0.5f);

    // A start takes engineStartTime, during which the engine is starting but not yet running. The
    // 0.1 s added to the waits below makes sure that this time has passed.
    vc.KillOrStartEngine();
    EXPECT_TRUE(vc.engineStarting());
    EXPECT_TRUE(vc.engineStartSound());
    EXPECT_FALSE(vc.engineRunning);
    Seconds(vc.engineStartTime + 0.1f);
    EXPECT_TRUE(vc.engineRunning);
    EXPECT_FALSE(vc.engineStarting());
    EXPECT_EQ(vc.fuelInput, 1.f);
    EXPECT_GT(DriveTorque(vc), 0.f);

    // Stops the running engine, so the next call is a start.
    vc.KillOrStartEngine();
    vc.KillOrStartEngine(true);
    EXPECT_FALSE(vc.engineStartSound());  // after a rewarded video the engine starts silently
    vc.KillOrStartEngine();               // a second press while cranking gives up
    // Waits as long as a full start would take, so a start that was not really cancelled would
    // show.
    Seconds(vc.engineStartTime + 0.1f);
    EXPECT_FALSE(vc.engineRunning);
    EXPECT_EQ(vc.fuelInput, 0.f);
}

// v in km/h, engine revolutions, g = the throttle the engine gets (0 … 1).
TEST_F(VehicleTest, FuelConsumptionFollowsTheRule) {
    const FuelSettings standard;
    const FuelSettings heavy{100, 5, 3000};
    const struct {
        float v, rpm, g;
        // A reference, so the settings above have to outlive the table.
        const FuelSettings& fuel;
        double expected;
    } cases[] = {
        {0, 1000, 1, standard, 0},                 // standing still
        {1, 1000, 1, standard, 0},                 // not above 1 km/h
        {30, 1200, 0.5f, standard, 2.421929e-06},  // below 50 the speed term stays at 50
        {90, 1300, 1, standard, 5.667315e-06},
        {130, 2000, 0.25f, standard, 3.148508e-06},
        {90, 1300, 0, standard, 0},          // coasting
        {60, 1500, 1, heavy, 7.907222e-06},  // a truck's own figures
        {std::nanf(""), 1300, 1, standard, 0},
    };
    // The figures are around 1e-6, so a tolerance of 1e-11 still checks about five digits.
    for (const auto& c : cases)
        EXPECT_NEAR(VehicleController::FuelConsumption(c.v, c.rpm, c.g, c.fuel), c.expected, 1e-11)
            << c.v << " km/h " << c.rpm << " rpm g " << c.g;

    Rig rig = MakeRig(engine, false);
    VehicleController& vc = *rig.truck;
    EXPECT_EQ(vc.currentFuelConsumption(), 0.f);
    vc.throttleInput = 0.8f;
    Seconds(20);
    EXPECT_GT(vc.currentFuelConsumption(), 0.f);
    // The live figure must agree with the rule applied to the truck's own readings, with the
    // throttle the engine gets and not the pedal's 0.8.
    EXPECT_FLOAT_EQ(vc.currentFuelConsumption(),
                    VehicleController::FuelConsumption(vc.speed(), vc.engineRPM(),
                                                       vc.engineThrottle(), vc.fuel));
    vc.throttleInput = 0;
    Seconds(1);
    // The truck has to be rolling well, so that the zero below comes from the released throttle
    // and not from standing still.
    EXPECT_GT(vc.speed(), 20.f);
    EXPECT_EQ(vc.currentFuelConsumption(), 0.f);
}

TEST_F(VehicleTest, SteeringLockFadesWithSpeed) {
    Rig rig = MakeRig(engine, false);
    VehicleController& vc = *rig.truck;
    // Angle of the first steered wheel, or 0 if there is none.
    auto frontAngle = [&] {
        for (WheelCollider* w : vc.wheels())
            if (w->steered) return w->steerAngle;
        return 0.f;
    };
    vc.steerInput = 1;
    Seconds(1);
    EXPECT_NEAR(frontAngle(), vc.lowSpeedSteerAngle, 0.5f);
    vc.steerInput = -5;  // beyond full lock counts as full lock
    Seconds(1);
    EXPECT_NEAR(frontAngle(), -vc.lowSpeedSteerAngle, 0.5f);
    vc.steerInput = 0;
    vc.throttleInput = 1;
    Seconds(40);
    vc.steerInput = 1;
    Frames(2);
    EXPECT_GT(ForwardKmh(rig), 85.f);
    EXPECT_LT(frontAngle(), 3.f);
}

TEST_F(VehicleTest, AGuardedMaximumSpeed) {
    Rig rig = MakeRig(engine, false);
    // A maximum of 0 is replaced by 100 and logged. One entry after two frames shows that the
    // guard does not repeat itself.
    rig.truck->maxSpeed = 0;
    Frames(2);
    EXPECT_EQ(rig.truck->maxSpeed, 100.f);
    EXPECT_EQ(LoggedWith({"maximum speed"}), 1);
}

TEST_F(VehicleTest, TheTrailerBrakesWithTheTruckAndHoldsWhenUncoupled) {
    Rig rig = MakeRig(engine);
    TrailerController& trailer = *rig.trailer;
    EXPECT_TRUE(trailer.connected);
    EXPECT_EQ(trailer.truck(), rig.truck);
    auto trailerBrake = [&] {
        float b = 0;
        for (WheelCollider* w : trailer.gameObject().GetComponentsInChildren<WheelCollider>())
            b += w->brakeTorque;
        return b;
    };
    Frames(2);
    EXPECT_EQ(trailerBrake(), 0.f);
    rig.truck->brakeInput = 1;
    Frames(2);
    EXPECT_GT(trailerBrake(), 0.f);
    rig.truck->brakeInput = 0;
    // The truck's brake is already released, so brake torque found after this comes from the
    // trailer itself.
    trailer.Disconnect();
    Frames(2);
    EXPECT_FALSE(trailer.connected);
    EXPECT_GT(trailerBrake(), 0.f);  // the spring brake holds a dropped trailer
    // Dropped on its legs, it stays where it is while the truck drives off.
    const Vec3 at = trailer.transform().position();
    rig.truck->throttleInput = 1;
    Seconds(3);
    EXPECT_LT(glm::length(trailer.transform().position() - at), 0.3f);
    const Vec3 fifthWheel = rig.truck->transform().Find("Static/ConnectPoint")->position();
    // Shows that the truck really left; a joint still attached would hold these two points
    // together.
    EXPECT_GT(glm::length(rig.kingpin->WorldAnchor() - fifthWheel), 5.f);

    VehicleController& other = MakeTruck(engine.scene(), {20, 1.05f, 0});
    trailer.Bind(&other);
    EXPECT_EQ(trailer.truck(), &other);
    Destroy(&other.gameObject());
    // No frame runs after Destroy, so truck() has to turn null at once.
    EXPECT_EQ(trailer.truck(), nullptr);
}

// The garage replaces the truck under a coupled trailer: bound to the new truck, it hooks on.
TEST_F(VehicleTest, ACoupledTrailerHooksOntoAReplacementTruck) {
    Rig rig = MakeRig(engine);
    const Vec3 at = rig.truck->transform().position();
    Destroy(&rig.truck->gameObject());
    // Lets the old truck's destruction finish before a new one is put in the same place.
    Frames(1);
    VehicleController& fresh = MakeTruck(engine.scene(), at);
    rig.trailer->Bind(&fresh);
    EXPECT_EQ(rig.kingpin->connectedBody(), fresh.rigidbody());
    fresh.throttleInput = 1;
    Seconds(6);
    EXPECT_GT(fresh.forwardSpeed(), 5.f);
    EXPECT_GT(rig.trailerBody->velocity().z, 5.f);
    // The two ends of the joint must still meet after the drive, not just at the moment of
    // coupling.
    EXPECT_LT(glm::length(rig.kingpin->WorldAnchor() - rig.kingpin->WorldConnectedAnchor()), 0.05f);
}

// A rescue puts the truck to sleep, moves it and wakes it: it must not doze off afterwards, and
// one left asleep wakes when driven.
TEST_F(VehicleTest, AVehicleStaysAwakeAndWakesWhenDriven) {
    Rig rig = MakeRig(engine, false);
    rig.truckBody->Sleep();
    rig.truck->transform().SetPositionAndRotation({50, 1.05f, 50}, Euler(0, 90, 0));
    rig.truckBody->WakeUp();
    Seconds(4);
    EXPECT_FALSE(rig.truckBody->IsSleeping());
    // Awake must not mean wandering: without input the truck stays where it was put.
    EXPECT_NEAR(rig.truck->transform().position().x, 50.f, 0.05f);
    rig.truckBody->Sleep();
    // Without input a sleeping truck is left asleep; the throttle set below is what wakes it.
    Seconds(1);
    EXPECT_TRUE(rig.truckBody->IsSleeping());
    rig.truck->throttleInput = 1;
    Seconds(3);
    EXPECT_FALSE(rig.truckBody->IsSleeping());
    EXPECT_GT(rig.truck->forwardSpeed(), 2.f);
}

TEST_F(VehicleTest, CouplingNeedsBothCouplingPoints) {
    Rig rig = MakeRig(engine, false);
    TrailerController& trailer = MakeTrailer(engine.scene(), {0, 1.5f, -20});
    // Connect runs in the same frame, so its lookup must no longer find the destroyed point. A
    // failed coupling returns false, leaves the trailer uncoupled and logs the path that was not
    // found.
    Destroy(&rig.truck->transform().Find("Static/ConnectPoint")->gameObject());
    EXPECT_FALSE(trailer.Connect(*rig.truck));
    EXPECT_FALSE(trailer.connected);
    EXPECT_EQ(LoggedWith({"cannot couple", "Static/ConnectPoint"}), 1);
}

TEST_F(VehicleTest, ACopiedTemplateTruckDrives) {
    // MakeRig is not used here, so the test sets up physics and ground itself.
    InstallPhysics(engine);
    MakeGround(engine.scene());
    VehicleController& source = MakeTruck(engine.templates());
    GameObject& copy = Instantiate(source.gameObject(), Vec3(5, 1.05f, 0), kIdentity);
    auto* vc = copy.GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_EQ(vc->wheels().size(), 6u);
    auto* cab =
        copy.transform().Find("Chassis/Head")->gameObject().GetComponent<ConfigurableJoint>();
    // The copied joint must hold the copy's own body; one still pointing at the template would tie
    // the cab to a truck that does not move.
    EXPECT_EQ(cab->connectedBody(), copy.GetComponent<Rigidbody>());
    vc->throttleInput = 1;
    Seconds(5);
    EXPECT_GT(vc->forwardSpeed(), 5.f);
    EXPECT_LT(glm::length(cab->WorldAnchor() - cab->WorldConnectedAnchor()), 0.05f);
    EXPECT_EQ(source.transform().position(), Vec3(0, 1.05f, 0));  // the template stays asleep
}

TEST_F(VehicleTest, TheKeyboardDrivesOnlyWhenItIsTheController) {
    Rig rig = MakeRig(engine, false);
    VehicleController& vc = *rig.truck;
    // Held through the change of setting below, so the same key is first ignored and then obeyed.
    engine.input().SetKey(Key::W, true);
    Seconds(1);
    EXPECT_EQ(vc.throttleInput, 0.f);
    VehicleSettings::Get().controllerKind = ControllerKind::Keyboard;
    Seconds(2);
    EXPECT_EQ(vc.throttleInput, 1.f);
    EXPECT_GT(vc.forwardSpeed(), 1.f);
    engine.input().SetKey(Key::W, false);
    engine.input().SetKey(Key::D, true);
    // The AI flag outranks the keyboard setting. D stays held, so the steering sets in once the
    // flag is cleared.
    vc.isAIDriven = true;
    Seconds(1);
    EXPECT_EQ(vc.steerInput, 0.f);
    vc.isAIDriven = false;
    Seconds(1);
    EXPECT_EQ(vc.steerInput, 1.f);
    engine.input().SetKey(Key::D, false);
}

// Runs a fixed 12 s drive in an engine of its own and folds the pose of the visited objects into
// one number. The inputs depend on the frame index alone: full throttle to 6 s, coasting to 9 s,
// then the brake at 0.6, with a slow sine on the steering throughout.
std::uint64_t HashRun() {
    Engine e;
    Rig rig = MakeRig(e);
    for (int i = 0; i < 12 * 60; ++i) {
        rig.truck->throttleInput = i < 6 * 60 ? 1.f : 0.f;
        rig.truck->brakeInput = i > 9 * 60 ? 0.6f : 0.f;
        rig.truck->steerInput = std::sin(static_cast<float>(i) * 0.01f);
        e.Step(kStep);
    }
    std::uint64_t h = 1469598103934665603ull;
    e.scene().VisitAll([&](GameObject& o) {
        const Vec3 p = o.transform().position();
        const Quat q = o.transform().rotation();
        // Takes the bits and not the values, so a difference in the last digit or in the sign of
        // zero counts. Multiplying after each xor makes the order matter too; the unsigned product
        // wraps round on overflow.
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            h = (h ^ std::bit_cast<std::uint32_t>(f)) * 1099511628211ull;
        return true;
    });
    return h ^ std::bit_cast<std::uint32_t>(rig.truck->engineRPM());
}

TEST_F(VehicleTest, TheSameDriveGivesTheSameBits) {
    // Both drives run in one process, so state that the first leaves behind and the second picks
    // up would show as a difference.
    EXPECT_EQ(HashRun(), HashRun());
}

}  // namespace
}  // namespace fw::platform::test
