// Surfaces under the wheels: the test truck driven at full throttle on a floor whose surface
// takes grip away, resists rolling or is rough, and wheels rolling from one surface onto another.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/scene.h"
#include "platform/engine_fixture.h"
#include "platform/physics/physics.h"
#include "platform/physics/surface_material.h"
#include "platform/physics/wheel_collider.h"
#include "platform/test_trucks.h"
#include "platform/vehicle/vehicle_controller.h"

namespace fw::platform::test {
namespace {

class SurfaceMaterialTest : public EngineTest {
  protected:
    SurfaceMaterialTest() { InstallPhysics(engine); }
    void Seconds(float s) { Frames(RoundToInt(s * 60)); }
    /// A solo test truck at `x` on a long floor strip of its own, `width` wide, with `surface`.
    VehicleController& TruckOnStrip(float x, const SurfaceMaterial& surface, float width = 16) {
        GameObject& strip =
            MakeBox(engine.scene(), "Strip", Vec3(x, -1, 900), Vec3(width, 2, 2000), 0);
        strip.SetLayer(layer::Road);
        strip.GetComponent<BoxCollider>()->SetSurface(surface);
        return MakeTruck(engine.scene(), Vec3(x, 1.05f, 0));
    }
    static float Kmh(const VehicleController& vc) {
        return glm::dot(vc.rigidbody()->velocity(), vc.transform().forward()) * 3.6f;
    }
};

struct SurfaceCase {
    const char* name;
    SurfaceMaterial surface;
    /// The speed after 20 s as a share of the one on a plain floor: at least, at most.
    float least, most;
};

class SurfaceSpeedTest : public SurfaceMaterialTest,
                         public testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceSpeedTest, TheFloorsSurfaceSetsTheSpeedReached) {
    const SurfaceCase& c = GetParam();
    VehicleController& plain = TruckOnStrip(-20, {});
    VehicleController& here = TruckOnStrip(20, c.surface);
    Frames(90);
    plain.throttleInput = here.throttleInput = 1;
    Seconds(20);
    std::printf("%s: %.1f km/h (plain %.1f)\n", c.name, Kmh(here), Kmh(plain));
    EXPECT_GT(Kmh(plain), 80);
    EXPECT_GE(Kmh(here) / Kmh(plain), c.least);
    EXPECT_LE(Kmh(here) / Kmh(plain), c.most);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, SurfaceSpeedTest,
    testing::Values(
        // Factors of one leave the tyres as they are.
        SurfaceCase{"plain", {1, 1, 0}, 0.99f, 1.01f},
        // Fifteen times the rolling resistance of asphalt: a heavy pull, but no wall.
        SurfaceCase{"soft", {1, 15, 0}, 0.7f, 0.99f},
        // Bumps: the faster, the harder they hold back.
        SurfaceCase{"rough", {1, 1, 0.012f}, 0.3f, 0.75f}),
    [](const testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.name); });

// Full lock at 40 km/h: on a floor that keeps a third of the tyres' grip the truck slides wide
// and turns much less than on a plain one.
TEST_F(SurfaceMaterialTest, LessGripTurnsLessAtSpeed) {
    VehicleController& plain = TruckOnStrip(-200, {}, 300);
    VehicleController& slippery = TruckOnStrip(200, {.grip = 0.3f}, 300);
    Frames(90);
    float yaw[2] = {0, 0};
    VehicleController* trucks[2] = {&plain, &slippery};
    for (int i = 0; i < 60 * 30; ++i) {
        bool going = false;
        for (VehicleController* t : trucks) {
            t->throttleInput = Kmh(*t) < 40 ? 1.f : 0.f;
            going = going || t->throttleInput > 0;
        }
        if (!going) break;
        Frames(1);
    }
    for (int k = 0; k < 2; ++k) {
        yaw[k] = Yaw(trucks[k]->transform());
        trucks[k]->throttleInput = 0;
        trucks[k]->steerInput = 1;
    }
    Seconds(2);
    float turned[2];
    for (int k = 0; k < 2; ++k) {
        turned[k] = std::abs(Yaw(trucks[k]->transform()) - yaw[k]);
        if (turned[k] > 180) turned[k] = 360 - turned[k];
    }
    std::printf("turned in 2 s: plain %.0f°, slippery %.0f°\n", turned[0], turned[1]);
    EXPECT_GT(turned[0], 30);
    EXPECT_LT(turned[1], 0.7f * turned[0]);
}

TEST_F(SurfaceMaterialTest, WheelsReportTheSurfaceTheyRollOnto) {
    Rig rig = MakeRig(engine, false);
    // A patch of rough ground ahead of the truck, a centimetre above the floor.
    const SurfaceMaterial rough{0.7f, 12, 0.01f};
    GameObject& patch = MakeBox(engine.scene(), "Patch", Vec3(0, -0.49f, 60), Vec3(20, 1, 40), 0);
    patch.SetLayer(layer::Road);
    patch.GetComponent<BoxCollider>()->SetSurface(rough);
    for (const WheelCollider* w : rig.truck->wheels()) {
        ASSERT_TRUE(w->isGrounded());
        EXPECT_EQ(w->surface(), SurfaceMaterial{}) << w->gameObject().name();
    }
    rig.truck->throttleInput = 1;
    bool frontFirst = false;
    for (int i = 0; i < 60 * 30; ++i) {
        Frames(1);
        int onPatch = 0, frontOnPatch = 0;
        for (const WheelCollider* w : rig.truck->wheels()) {
            onPatch += w->surface() == rough;
            frontOnPatch += w->steered && w->surface() == rough;
        }
        if (onPatch > 0 && onPatch < static_cast<int>(rig.truck->wheels().size()))
            frontFirst = frontFirst || frontOnPatch == onPatch;
        if (onPatch == static_cast<int>(rig.truck->wheels().size())) break;
    }
    EXPECT_TRUE(frontFirst) << "the front wheels reach the patch first";
    for (const WheelCollider* w : rig.truck->wheels())
        EXPECT_EQ(w->surface(), rough) << w->gameObject().name();
}

TEST_F(SurfaceMaterialTest, ALiftedWheelReportsNoSurface) {
    Rig rig = MakeRig(engine, false);
    GameObject& ground = engine.scene().Require("Ground");
    ground.RequireComponent<BoxCollider>().SetSurface({0.5f, 10, 0});
    Frames(2);
    for (const WheelCollider* w : rig.truck->wheels()) EXPECT_EQ(w->surface().grip, 0.5f);
    // The truck lifted clear of the floor.
    rig.truckBody->transform().SetPosition(Vec3(0, 20, 0));
    Frames(1);
    for (const WheelCollider* w : rig.truck->wheels()) {
        EXPECT_FALSE(w->isGrounded());
        EXPECT_EQ(w->surface(), SurfaceMaterial{});
    }
}

TEST_F(SurfaceMaterialTest, BadFiguresTakeThePlainSurfaces) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject& o = engine.scene().Create("Floor");
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSurface({nan, -3, inf});
    EXPECT_EQ(box.surface(), SurfaceMaterial{});
    box.SetSurface({0.4f, 0, 0.02f});
    EXPECT_EQ(box.surface(), (SurfaceMaterial{0.4f, 0, 0.02f}));
    // A copy, as a template's instance, keeps it.
    GameObject& copy = engine.scene().Instantiate(o);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->surface(), (SurfaceMaterial{0.4f, 0, 0.02f}));
}

}  // namespace
}  // namespace fw::platform::test
