/*
 * Checks the components that tie an object to a moving target: following it, turning towards it
 * and circling it as a camera. A test moves a target, steps frames and compares the resulting
 * position and forward direction within a tolerance. Yaw 0 looks along +z and yaw 90 along +x,
 * which the expected vectors rest on.
 */
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/vehicle/follow.h"

namespace fw::platform {
namespace {

using FollowTest = test::EngineTest;

float Gap(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

TEST_F(FollowTest, FollowTargetHoldsItsObjectAtTheTarget) {
    GameObject& head = NewObject("Head");
    GameObject& arrow = NewObject("Arrow");
    auto& follow = arrow.AddComponent<FollowTarget>();
    follow.SetTarget(&head);
    // The offset lies on the axis the head turns about, so the expected position is the same
    // whether or not the offset turns with the target.
    follow.offset = {0, 4, 0};
    head.transform().SetPositionAndRotation({10, 0, 20}, Euler(0, 90, 0));
    Frames(1);
    EXPECT_LT(Gap(arrow.transform().position(), {10, 4, 20}), 1e-5f);
    EXPECT_TRUE(IsIdentity(arrow.transform().rotation()));
    follow.followRotation = true;
    Frames(1);
    EXPECT_LT(Gap(arrow.transform().forward(), {1, 0, 0}), 1e-5f);
    // A new truck: the target changes; the old one going away leaves the arrow where it was.
    GameObject& newHead = NewObject("Head");
    newHead.transform().SetPosition({-5, 0, 0});
    follow.SetTarget(&newHead);
    Frames(1);
    EXPECT_LT(Gap(arrow.transform().position(), {-5, 4, 0}), 1e-5f);
    // Afterwards target() has to give null and not a dangling pointer.
    Destroy(&newHead);
    Frames(1);
    EXPECT_EQ(follow.target(), nullptr);
    EXPECT_LT(Gap(arrow.transform().position(), {-5, 4, 0}), 1e-5f);
}

TEST_F(FollowTest, LookAtTargetTurnsTowardsIt) {
    GameObject& trailer = NewObject("Trailer");
    trailer.transform().SetPosition({30, 10, 30});
    GameObject& arrow = NewObject("Arrow");
    auto& look = arrow.AddComponent<LookAtTarget>();
    look.SetTarget(&trailer);
    Frames(1);
    EXPECT_LT(Gap(arrow.transform().forward(), glm::normalize(Vec3(30, 10, 30))), 1e-4f);
    // Drops the height difference before aiming: (30, 10, 30) becomes the direction (1, 0, 1), and
    // the arrow stays upright.
    look.yawOnly = true;
    Frames(1);
    EXPECT_LT(Gap(arrow.transform().forward(), glm::normalize(Vec3(1, 0, 1))), 1e-4f);
    EXPECT_NEAR(arrow.transform().up().y, 1.f, 1e-5f);
}

TEST_F(FollowTest, AnArrowThatFollowsAndLooksAimsFromWhereItNowIs) {
    GameObject& head = NewObject("Head");
    GameObject& trailer = NewObject("Trailer");
    trailer.transform().SetPosition({0, 0, 50});
    GameObject& arrow = NewObject("Arrow");
    // LookAtTarget is added before FollowTarget, so running them in that order would aim from the
    // old place. From the origin the trailer lies along +z, from (50, 0, 50) along -x.
    arrow.AddComponent<LookAtTarget>().SetTarget(&trailer);
    arrow.AddComponent<FollowTarget>().SetTarget(&head);
    head.transform().SetPosition(
        {50, 0, 50});  // the truck is now level with the trailer, east of it
    Frames(1);
    EXPECT_LT(Gap(arrow.transform().position(), {50, 0, 50}), 1e-5f);
    EXPECT_LT(Gap(arrow.transform().forward(), {-1, 0, 0}), 1e-4f);
}

TEST_F(FollowTest, OrbitCameraCirclesItsTargetWhileTheGameIsPaused) {
    GameObject& truck = NewObject("Truck");
    truck.transform().SetPosition({100, 0, 0});
    GameObject& cam = NewObject("PreviewCamera");
    auto& orbit = cam.AddComponent<OrbitCamera>();
    orbit.SetTarget(&truck);
    orbit.targetOffset = {0, 0, 0};
    orbit.pitch = 0;
    orbit.distance = 10;
    Frames(1);
    EXPECT_LT(Gap(cam.transform().position(), {100, 0, -10}), 1e-4f);
    EXPECT_LT(Gap(cam.transform().forward(), {0, 0, 1}), 1e-4f);

    // The orbit runs on real time, so a time scale of 0 does not stop it. At yaw 90 the camera
    // looks along +x from 10 units short of the truck, hence x = 90.
    orbit.autoRotateSpeed = 90;
    Time::SetTimeScale(0);
    Frames(60);  // a real second: a quarter turn
    EXPECT_NEAR(orbit.yaw, 90.f, 0.01f);
    EXPECT_LT(Gap(cam.transform().position(), {90, 0, 0}), 1e-2f);
    EXPECT_NEAR(Gap(cam.transform().position(), truck.transform().position()), 10.f, 1e-3f);

    orbit.autoRotateSpeed = 0;
    orbit.Orbit(0, 200);  // beyond the top limit
    orbit.Zoom(-100);     // beyond the near limit
    // Moves the camera to the clamped values at once, without a frame.
    orbit.Apply();
    EXPECT_EQ(orbit.pitch, orbit.maxPitch);
    EXPECT_EQ(orbit.distance, orbit.minDistance);
    EXPECT_GT(cam.transform().position().y, 0.f);
    EXPECT_LT(Gap(cam.transform().forward(),
                  glm::normalize(truck.transform().position() - cam.transform().position())),
              1e-4f);
}

}  // namespace
}  // namespace fw::platform
