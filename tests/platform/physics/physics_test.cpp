/*
 * Runs small scenes through the physics system and checks what comes out: contact callbacks,
 * overlap and ray queries, resting heights, sleeping, joints and repeatability. The fixture
 * installs physics on its engine before a test body starts. A test then builds objects, sets
 * velocities or transforms, advances whole frames and reads the results back from transforms,
 * queries or a contact-recording component. Queries right after building a scene work without a
 * step, while destroyed objects are given a frame before the next check. Expected numbers come
 * from the geometry: the ground's top is at y = 0, so a unit box at rest has its centre at 0.5.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/mathf.h"
#include "platform/core/scene.h"
#include "platform/engine_fixture.h"
#include "platform/physics/physics.h"
#include "platform/test_trucks.h"
#include "platform/vehicle/vehicle_settings.h"

namespace fw::platform::test {
namespace {

/// Writes down the contacts its object is told about.
class ContactLog : public ComponentOf<ContactLog> {
  public:
    // Plain running totals that are not reset, so an expected value covers the log's whole life up
    // to that check.
    int enters = 0, stays = 0, exits = 0, collisions = 0;
    std::vector<std::string> others;
    Collision last;
    // The name is copied during the callback, so a test can compare it later without going through
    // the pointer kept in `last`.
    std::string lastName;
    void OnTriggerEnter(Collider& c) override {
        ++enters;
        others.push_back(c.gameObject().name());
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
    // Each new impact overwrites `last`, so a test must first check that `collisions` is 1 before
    // reading it as the impact it meant.
    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        last = c;
        lastName = c.gameObject->name();
    }
};

class PhysicsTest : public EngineTest {
  protected:
    // Keeps only the address of the system that the install call returns; the fixture does not
    // delete it.
    PhysicsTest() { physics = &InstallPhysics(engine); }
    World& world() { return engine.scene(); }
    /// A body with no gravity moving at `velocity`.
    Rigidbody& Mover(const std::string& name, const Vec3& at, const Vec3& velocity,
                     float size = 1) {
        // A non-zero fifth argument gives the box a Rigidbody, which the next line dereferences
        // without a check. Boxes made with 0 serve as static colliders, or as part of a parent's
        // body.
        GameObject& o = MakeBox(world(), name, at, Vec3(size), 50);
        auto& rb = *o.GetComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetVelocity(velocity);
        return rb;
    }
    PhysicsSystem* physics = nullptr;
};

TEST_F(PhysicsTest, InstallingSetsTheGameFixedStep) {
    // Other tests count on this step matching the frame: ten frames are expected to give exactly
    // ten physics steps.
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, VehicleSettings::Get().fixedTimeStep);
    EXPECT_EQ(Physics(), physics);
}

// A trigger passage, three ways a trigger meets something: each side hears one enter, a stay per
// step inside and one exit, and the body's own object hears what its child collider hears.
TEST_F(PhysicsTest, TriggerEnterAndExitOncePerPassage) {
    // In the first two ways the volume is the trigger and the passing part is solid. In the third
    // the roles swap: the part is the trigger and the volume is a solid wall, which must still let
    // it through.
    enum class Way { BodyThroughVolume, KinematicThroughVolume, BodyTriggerOverWall };
    for (Way way :
         {Way::BodyThroughVolume, Way::KinematicThroughVolume, Way::BodyTriggerOverWall}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Loops over a copy of the roots, so the loop does not depend on the scene's own list
        // staying unchanged while objects are destroyed. The frame after it clears the previous
        // case away.
        for (Transform* r : std::vector<Transform*>(world().roots())) Destroy(&r->gameObject());
        Frames(1);
        GameObject& volume = MakeBox(world(), "Volume", {0, 0, 10}, {4, 4, 2}, 0);
        volume.GetComponent<Collider>()->SetTrigger(way != Way::BodyTriggerOverWall);
        auto& volumeLog = volume.AddComponent<ContactLog>();
        GameObject& mover = world().Create("Mover");
        mover.transform().SetPosition({0, 0, 0});
        auto& rb = mover.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        // The collider sits on a child and the body on its parent, each with its own log. That is
        // how the test sees one contact reach both objects.
        GameObject& part = world().Create("Part", &mover.transform());
        part.AddComponent<SphereCollider>().SetTrigger(way == Way::BodyTriggerOverWall);
        auto& partLog = part.AddComponent<ContactLog>();
        auto& moverLog = mover.AddComponent<ContactLog>();
        if (way == Way::KinematicThroughVolume)
            rb.SetKinematic(true);
        else
            rb.SetVelocity({0, 0, 6});
        // Both kinds of motion cover 6 units a second: 240 frames of 1/60 s take the body to about
        // z = 24, and the kinematic one ends at 0.1 * 239 = 23.9. The volume spans z = 9 to 11, so
        // crossing its 2 units at 0.1 a step leaves far more than 5 stays.
        for (int i = 0; i < 240; ++i) {
            if (way == Way::KinematicThroughVolume)
                mover.transform().SetPosition({0, 0, 0.1f * static_cast<float>(i)});
            Frames(1);
        }
        // Being past 18 shows that the mover left the volume behind and was not held up by it;
        // otherwise the single exit below would prove little.
        EXPECT_GT(mover.transform().position().z, 18.f);
        for (ContactLog* log : {&volumeLog, &partLog, &moverLog}) {
            EXPECT_EQ(log->enters, 1);
            EXPECT_EQ(log->exits, 1);
            EXPECT_GT(log->stays, 5);
            EXPECT_EQ(log->collisions, 0);
        }
        // The other side is named by the object that carries the collider, "Part", and not by the
        // body's object, "Mover".
        EXPECT_EQ(volumeLog.others, std::vector<std::string>{"Part"});
        EXPECT_EQ(partLog.others, std::vector<std::string>{"Volume"});
    }
}

// An exit is sent for leaving a volume, not for vanishing inside it. Coming back into existence
// inside does count as a new enter, which is why the count goes from 2 to 3.
TEST_F(PhysicsTest, HidingOrDestroyingInsideSendsNoExit) {
    GameObject& volume = MakeBox(world(), "Volume", {0, 0, 0}, {6, 6, 6}, 0);
    volume.GetComponent<Collider>()->SetTrigger(true);
    auto& log = volume.AddComponent<ContactLog>();
    Rigidbody& a = Mover("A", {0, 0, 0}, {0, 0, 0});
    // A spans x = -0.5 to 0.5 and B spans 1.5 to 2.5, both well inside the volume's -3 to 3. They
    // neither touch each other nor drift, so no other contact disturbs the counts.
    Mover("B", {2, 0, 0}, {0, 0, 0});
    Frames(3);
    EXPECT_EQ(log.enters, 2);
    a.gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(log.exits, 0);
    a.gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(log.enters, 3);
    Destroy(&a.gameObject());
    Frames(3);
    // Here just the collider component goes and B's object lives on; this too must pass without an
    // exit.
    Destroy(Find("B")->GetComponent<Collider>());
    Frames(3);
    EXPECT_EQ(log.exits, 0);
    EXPECT_EQ(log.enters, 3);
}

// Relative velocity just before impact, as each side sees it (the other's minus its own).
TEST_F(PhysicsTest, CollisionReportsTheRelativeVelocity) {
    const struct {
        float mine, theirs;  // along z; theirs 0 = a static wall
    } cases[] = {{20, 0}, {5, 0}, {10, -10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mine);
        for (Transform* r : std::vector<Transform*>(world().roots())) Destroy(&r->gameObject());
        Frames(1);
        // The gap between the facing sides is 7 units: from 0.5 to the wall's front at 7.5. The
        // slowest case, 5 units a second, needs 1.4 s or about 84 frames, so the 90 frames below
        // are barely enough; a wider gap needs more of them.
        Rigidbody& me = Mover("Me", {0, 0, 0}, {0, 0, c.mine});
        auto& myLog = me.gameObject().AddComponent<ContactLog>();
        GameObject* other = nullptr;
        if (c.theirs == 0) {
            other = &MakeBox(world(), "Wall", {0, 0, 8}, {10, 10, 1}, 0);
            other->SetLayer(layer::Buildings);
        } else {
            other = &Mover("Them", {0, 0, 8}, {0, 0, c.theirs}).gameObject();
        }
        auto& theirLog = other->AddComponent<ContactLog>();
        Frames(90);
        // Exactly one, although the bodies may keep touching in the remaining frames: a lasting
        // contact must not be reported as another enter.
        ASSERT_EQ(myLog.collisions, 1);
        ASSERT_EQ(theirLog.collisions, 1);
        // With 10 against -10 the closing speed is 20. My side then sees -10 - 10 = -20 and the
        // other side sees +20. The 5 % tolerance allows an error of 1 there.
        const float closing = c.mine - c.theirs;
        EXPECT_NEAR(myLog.last.relativeSpeed, closing, 0.05f * closing);
        EXPECT_NEAR(myLog.last.relativeVelocity.z, -closing, 0.05f * closing);
        EXPECT_NEAR(theirLog.last.relativeVelocity.z, closing, 0.05f * closing);
        EXPECT_EQ(myLog.lastName, other->name());
        EXPECT_EQ(myLog.last.layer, other->layer());
        EXPECT_EQ(theirLog.last.gameObject, &me.gameObject());
        EXPECT_LT(myLog.last.normal.z, -0.9f);  // from the other side towards me
        // For the wall both sides of this comparison are null: a static collider reports no body.
        EXPECT_EQ(myLog.last.rigidbody, other->GetComponent<Rigidbody>());
    }
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatIsInsideAndNothingElse) {
    MakeBox(world(), "Inside", {3, 0, 0}, {1, 1, 1}, 0);
    GameObject& edge = world().Create("Edge");
    // The centre lies outside the query radius of 5, but the sphere reaches in to 5.3 - 0.5 = 4.8,
    // so it counts as found. "Outside" starts at 6 - 0.5 = 5.5 and does not.
    edge.transform().SetPosition({5.3f, 0, 0});
    edge.AddComponent<SphereCollider>().SetRadius(0.5f);
    MakeBox(world(), "Outside", {6, 0, 0}, {1, 1, 1}, 0);
    MakeBox(world(), "Volume", {0, 2, 0}, {1, 1, 1}, 0).GetComponent<Collider>()->SetTrigger(true);
    MakeBox(world(), "Tree", {0, -2, 0}, {1, 1, 1}, 0).SetLayer(layer::Tree);
    GameObject& body = MakeBox(world(), "Body", {0, 30, 0}, {1, 1, 1}, 10);
    // The position is a world position even with a parent: the part lands 3 units from the origin
    // and is found, while its body, 30 units up, is not.
    MakeBox(world(), "BodyPart", {0, 0, 3}, {1, 1, 1}, 0, &body.transform());
    MakeBox(world(), "Far", {0, 0, 40}, {2, 2, 2}, 0);

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->gameObject().name());
        return n;
    };
    using Names = std::vector<std::string>;
    // The comparison includes the order: results are expected in the order in which the objects
    // were created, not by distance.
    EXPECT_EQ(names(physics->OverlapSphere({0, 0, 0}, 5)),
              (Names{"Inside", "Edge", "Volume", "Tree", "BodyPart"}));
    EXPECT_EQ(names(physics->OverlapSphere({0, 0, 0}, 5, kAllLayers, false)),
              (Names{"Inside", "Edge", "Tree", "BodyPart"}));
    EXPECT_EQ(names(physics->OverlapSphere({0, 0, 0}, 5, LayerBit(layer::Tree))), (Names{"Tree"}));
    // This sphere covers z = 15 to 25, between "BodyPart", which ends at 3.5, and "Far", which
    // starts at 39.
    EXPECT_TRUE(physics->OverlapSphere({0, 0, 20}, 5).empty());
    EXPECT_TRUE(physics->OverlapSphere({0, 0, 0}, 0).empty());
    EXPECT_EQ(physics->OverlapSphere({0, 0, 0}, 5).back()->attachedRigidbody(),
              body.GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, BoundsAndPointTestsFollowTheObject) {
    GameObject& area = MakeBox(world(), "Area", {10, 0, 0}, {2, 2, 4}, 0);
    // A quarter turn about y lays the 4-unit side along x. The half sizes become 2 in x and 1 in
    // z, so the box covers x = 8 to 12 and z = -1 to 1.
    area.transform().SetRotation(Euler(0, 90, 0));
    auto& box = *area.GetComponent<BoxCollider>();
    const Bounds b = box.bounds();
    EXPECT_NEAR(b.extents.x, 2.f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.f, 1e-5f);
    // The second point, z = 1.9, would be inside the unturned box and so catches a test that
    // ignores rotation.
    const struct {
        Vec3 point;
        bool inBounds, inBox;
    } cases[] = {
        {{11.9f, 0, 0}, true, true},
        {{10, 0, 1.9f}, false, false},
        {{12.1f, 0, 0}, false, false},
        {{10, 0.9f, 0.9f}, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Contains(b, c.point), c.inBounds) << c.point.x << " " << c.point.z;
        EXPECT_EQ(box.ContainsPoint(c.point), c.inBox) << c.point.x << " " << c.point.z;
    }
    // Scale applies along the box's own axes: doubling local z makes the side along world x 8
    // units long, reaching x = 14. The bounds are asked for again below because `b` is a copy
    // taken before the change.
    area.transform().SetLocalScale({1, 1, 2});
    EXPECT_TRUE(box.ContainsPoint({13.9f, 0, 0}));
    EXPECT_TRUE(Contains(box.bounds(), {13.9f, 0, 0}));
    GameObject& ball = world().Create("Ball");
    ball.transform().SetPosition({0, 5, 0});
    ball.AddComponent<SphereCollider>().SetRadius(1);
    // The radius becomes 1 * 3 in every direction, so from y = 5 the ball reaches up to 8 and
    // holds the point at 7.9.
    ball.transform().SetLocalScale({3, 1, 1});  // a sphere takes its largest scale
    EXPECT_TRUE(ball.GetComponent<Collider>()->ContainsPoint({0, 7.9f, 0}));
    EXPECT_TRUE(
        Intersects(ball.GetComponent<Collider>()->bounds(), Bounds{{0, 8.5f, 0}, {1, 1, 1}}));
    GameObject& post = world().Create("Post");
    post.transform().SetPosition({0, 0, 20});
    auto& capsule = post.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    // The height includes the round caps: around z = 20 the capsule runs from 18 to 22, not half a
    // unit further at each end. Direction 2 lays it along z.
    capsule.SetHeight(4);
    capsule.SetDirection(2);
    EXPECT_TRUE(capsule.ContainsPoint({0, 0, 21.9f}));
    EXPECT_FALSE(capsule.ContainsPoint({0, 0.6f, 20}));
    EXPECT_NEAR(capsule.bounds().extents.z, 2.f, 1e-5f);
    // The physics shape is the same capsule: a sphere query touching only its far cap finds it.
    const auto found = physics->OverlapSphere({0, 0, 22.3f}, 0.4f);
    // The query sphere reaches back to 22.3 - 0.4 = 21.9 and overlaps the cap's tip at 22 by just
    // 0.1. A shape even slightly shorter than the capsule would be missed. The assert also guards
    // `front()` against an empty result.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), &capsule);
}

TEST_F(PhysicsTest, KinematicBodiesStayPutAndFollowTheirTransform) {
    MakeGround(world());
    GameObject& lift = MakeBox(world(), "Lift", {0, 5, 0}, {4, 1, 4}, 100);
    auto& rb = *lift.GetComponent<Rigidbody>();
    rb.SetKinematic(true);
    Rigidbody& crate =
        *MakeBox(world(), "Crate", {0, 8, 0}, {1, 1, 1}, 20).GetComponent<Rigidbody>();
    Frames(180);
    // Compared exactly, not nearly: neither gravity nor the crate landing on it may move a
    // kinematic body at all.
    EXPECT_EQ(lift.transform().position(), Vec3(0, 5, 0));
    EXPECT_NEAR(crate.transform().position().y, 6.0f, 0.05f);  // resting on the lift
    // Written to the transform alone, without telling the body. After one frame the ray must meet
    // the lift's top at the new place, at 5 + 0.5 = 5.5.
    lift.transform().SetPosition({0, 5, 30});
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 20, 30}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Lift");
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    EXPECT_EQ(lift.transform().position(), Vec3(0, 5, 30));
}

TEST_F(PhysicsTest, BodiesFallAsleepAndWakeUp) {
    MakeGround(world());
    Rigidbody& box =
        *MakeBox(world(), "Box", {0, 0.6f, 0}, {1, 1, 1}, 20).GetComponent<Rigidbody>();
    Frames(5 * 60);
    EXPECT_TRUE(box.IsSleeping());
    // The impulse must wake the box at once, before a step runs, hence the check with no frame
    // between. 100 on a mass of 20 gives 5 units a second, enough to slide past 0.5 in half a
    // second.
    box.AddForce({0, 0, 100}, ForceMode::Impulse);
    EXPECT_FALSE(box.IsSleeping());
    Frames(30);
    EXPECT_GT(box.transform().position().z, 0.5f);
    box.Sleep();
    EXPECT_TRUE(box.IsSleeping());
    // Putting a body to sleep also drops its velocity, so the sliding box stops where it is and
    // does not carry on when it wakes.
    EXPECT_EQ(box.velocity(), Vec3(0));
    const Vec3 at = box.transform().position();
    Frames(10);
    EXPECT_EQ(box.transform().position(), at);
    box.WakeUp();
    EXPECT_FALSE(box.IsSleeping());
}

TEST_F(PhysicsTest, FixedStepZeroFreezesTheWorld) {
    Rigidbody& box = *MakeBox(world(), "Box", {0, 10, 0}, {1, 1, 1}, 20).GetComponent<Rigidbody>();
    Frames(10);
    const Vec3 at = box.transform().position();
    const std::uint64_t steps = physics->StepCount();
    // A step of zero must mean no steps at all while frames keep running, so the position below is
    // compared bit for bit.
    Time::SetFixedDeltaTime(0);
    Frames(60);
    EXPECT_EQ(box.transform().position(), at);
    EXPECT_EQ(physics->StepCount(), steps);
    Time::SetFixedDeltaTime(VehicleSettings::Get().fixedTimeStep);
    Frames(10);
    EXPECT_LT(box.transform().position().y, at.y);
    // Exactly ten more steps: the 60 frozen frames are not saved up and caught up on once the step
    // is restored.
    EXPECT_EQ(physics->StepCount(), steps + 10);
}

TEST_F(PhysicsTest, AChildColliderIsPartOfItsBody) {
    MakeGround(world());
    GameObject& root = world().Create("Root");
    root.transform().SetPosition({0, 3, 0});
    auto& rb = root.AddComponent<Rigidbody>();
    rb.SetMass(10);
    GameObject& foot = MakeBox(world(), "Foot", {0, 0, 0}, {1, 1, 1}, 0, &root.transform());
    // Set in local space because the box was made at a world position. With the foot's centre 1
    // below the root and its half height 0.5, the root stands at 1.5.
    foot.transform().SetLocalPosition({0, -1, 0});
    EXPECT_EQ(foot.GetComponent<Collider>()->attachedRigidbody(), &rb);
    Frames(120);
    EXPECT_NEAR(root.transform().position().y, 1.5f, 0.05f);  // standing on its foot
    // Without the body the foot is a static collider where it stands.
    Destroy(&rb);
    // Just the body component was destroyed, so the foot keeps its collider at y = 0.5 with its
    // top at 1. The crate resting at 1.5 shows it is still solid; without the foot the crate would
    // settle at 0.5.
    Frames(1);
    Rigidbody& crate =
        *MakeBox(world(), "Crate", {0, 4, 0}, {1, 1, 1}, 5).GetComponent<Rigidbody>();
    Frames(120);
    EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(foot.GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, TheLayerMatrixKeepsLayersApart) {
    MakeGround(world());  // layer Road
    physics->IgnoreLayerCollision(layer::Road, layer::Props);
    // Asked with the layers swapped, since ignoring a pair has to hold in both directions.
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(layer::Props, layer::Road));
    EXPECT_FALSE(physics->GetIgnoreLayerCollision(layer::Default, layer::Road));
    GameObject& ghost = MakeBox(world(), "Ghost", {0, 2, 0}, {1, 1, 1}, 5);
    ghost.SetLayer(layer::Props);
    GameObject& solid = MakeBox(world(), "Solid", {3, 2, 0}, {1, 1, 1}, 5);
    Frames(90);
    EXPECT_LT(ghost.transform().position().y, -2.f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestSolidCollider) {
    MakeGround(world());
    MakeBox(world(), "Volume", {0, 4, 0}, {2, 2, 2}, 0).GetComponent<Collider>()->SetTrigger(true);
    // Its top is at y = 2, so the ray from 10 travels 8. The trigger box above it, y = 3 to 5, is
    // passed through unless the last argument asks for triggers, and then it is the nearer hit.
    MakeBox(world(), "Crate", {0, 1, 0}, {2, 2, 2}, 0);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, 100, hit, kAllLayers, true));
    EXPECT_EQ(hit.collider->gameObject().name(), "Volume");
    ASSERT_TRUE(physics->Raycast({5, 10, 0}, {0, -1, 0}, 100, hit, LayerBit(layer::Road)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    // The ray ends at y = 5, short of the crate's top at 2.
    EXPECT_FALSE(physics->Raycast({0, 10, 0}, {0, -1, 0}, 5, hit));
    EXPECT_FALSE(physics->Raycast({0, 10, 0}, {0, 1, 0}, 100, hit));
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
    Rigidbody& rb = Mover("Box", {0, 0, 0}, {3, 0, 0});
    Frames(30);
    rb.transform().SetPosition({0, 50, 0});
    Frames(1);
    EXPECT_NEAR(rb.transform().position().y, 50.f, 1e-3f);
    // After the jump to x = 0 the body keeps its speed and moves on for one step: 3 / 60 = 0.05.
    // Had its old place survived, x would be near 1.5, the distance covered in the first 30
    // frames.
    EXPECT_NEAR(rb.transform().position().x, 0.05f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 3.f, 1e-4f);
}

TEST_F(PhysicsTest, AFlungBodyIsStoppedAndReportedOnce) {
    Rigidbody& rb = Mover("Box", {0, 0, 0}, {0, 0, 0});
    rb.SetVelocity({0, 0, 5000});
    Frames(1);
    EXPECT_EQ(rb.velocity(), Vec3(0));
    EXPECT_TRUE(std::isfinite(rb.transform().position().z));
    rb.SetVelocity({std::nanf(""), 0, 0});
    // Checked without a frame in between: a velocity that is not a number is turned away as it is
    // set, before it can reach a step and spoil the position.
    EXPECT_EQ(rb.velocity(), Vec3(0));
    rb.SetVelocity({0, 0, 2000});
    Frames(2);
    EXPECT_EQ(rb.velocity(), Vec3(0));
    // The body was stopped at 5000 and again at 2000, yet there is one message for it, so a body
    // flung repeatedly does not flood the log.
    EXPECT_EQ(LoggedWith({"Box", "stopped"}), 1);
}

TEST_F(PhysicsTest, ABallJointHoldsItsAnchorAndItsLimits) {
    GameObject& bob = MakeBox(world(), "Bob", {0, 10, -2}, {0.5f, 0.5f, 0.5f}, 5);
    auto& joint = bob.AddComponent<ConfigurableJoint>();
    // From the bob's place at z = -2 this anchor lands on (0, 10, 0), the same point as the
    // connected anchor, so the joint starts without a pull. With no connected body that point is
    // fixed in the world.
    joint.SetAnchor({0, 0, 2});
    joint.SetConnectedAnchor({0, 10, 0});
    joint.SetConnectedBody(nullptr);
    joint.SetAngularMotion(JointMotion::Limited, JointMotion::Free, JointMotion::Free);
    joint.SetAngularXLimits(-30, 30);
    float gap = 0;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        // Keeps the largest gap of the whole swing, as the joint could stretch when the limit
        // catches the bob and look fine again at the end.
        gap = std::max(gap, glm::length(joint.WorldAnchor() - Vec3(0, 10, 0)));
    }
    EXPECT_LT(gap, 0.02f);
    // It swings down until the limit catches it, and hangs there.
    const Vec3 arm = bob.transform().position() - Vec3(0, 10, 0);
    // The arm starts level along -z, which gives 0 degrees. At the limit it is about (0, -1,
    // -1.73), and atan2(1, 1.73) is 30; hanging free it would reach 90.
    EXPECT_NEAR(glm::degrees(std::atan2(-arm.y, -arm.z)), 30.f, 1.5f);
}

TEST_F(PhysicsTest, AJointDrivePullsBackToTheRestPose) {
    GameObject& cab = MakeBox(world(), "Cab", {0, 2, 0}, {1, 1, 1}, 10);
    cab.GetComponent<Rigidbody>()->SetUseGravity(false);
    auto& joint = cab.AddComponent<ConfigurableJoint>();
    joint.SetAnchor({0, -1, 0});
    joint.SetConnectedAnchor({0, 1, 0});
    joint.SetConnectedBody(nullptr);
    joint.SetAngularXDrive({400, 40});
    joint.SetAngularYZDrive({400, 40});
    // Turns the cab about x and z together, so both the X drive and the YZ drive have to work.
    // With gravity off, nothing but the joint brings it back.
    cab.GetComponent<Rigidbody>()->SetAngularVelocity({8, 0, 4});
    Frames(20);
    // Shows that the push really tipped the cab, in radians; otherwise the small angle at the end
    // would pass even if nothing had moved.
    EXPECT_GT(std::abs(glm::angle(cab.transform().rotation())), 0.02f);
    Frames(240);
    EXPECT_LT(std::abs(glm::angle(cab.transform().rotation())), 0.01f);
}

// Folds the exact bits of every visited object's position and rotation into one number. Each value
// is mixed in before the multiply, so the visiting order matters too, and a difference in the last
// bit of one float is meant to change the result. Velocities are left out.
std::uint64_t Hash(const World& w) {
    std::uint64_t h = 1469598103934665603ull;
    w.VisitAll([&](GameObject& o) {
        const Vec3 p = o.transform().position();
        const Quat q = o.transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            h = (h ^ std::bit_cast<std::uint32_t>(f)) * 1099511628211ull;
        return true;
    });
    return h;
}

void BuildPile() {
    // A scene builder gets no arguments, so it fills whichever engine is current. The run in a
    // second engine relies on that one being current while the scene loads.
    World& w = Engine::Current().scene();
    MakeGround(w);
    // Boxes are 1.1 apart in height, so they start with a gap of 0.1 and fall onto each other.
    // Shifting x through 0, 0.3 and 0.6 and turning each by 7 degrees more makes an uneven pile
    // with many contacts, where a change in solving order would show.
    for (int i = 0; i < 12; ++i) {
        GameObject& b =
            MakeBox(w, "Box" + std::to_string(i),
                    {0.3f * static_cast<float>(i % 3), 1.f + 1.1f * static_cast<float>(i), 0},
                    {1, 1, 1}, 10);
        b.transform().SetRotation(Euler(0, 7.f * static_cast<float>(i), 0));
    }
    GameObject& ball = w.Create("Ball");
    ball.transform().SetPosition({-10, 1, 0.2f});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>().SetMass(200);
}

// The same scene run the same way gives the same bits: again in the same engine after a reload,
// and in a fresh engine.
TEST_F(PhysicsTest, TheSameRunGivesTheSameBits) {
    SceneManager::Register("PhysicsPile", BuildPile);
    auto run = [](Engine& e) {
        e.scenes().LoadSceneNow("PhysicsPile");
        // The ball starts at x = -10 and is sent into the pile. Loading must be complete by now,
        // since the result of `Find` is used unchecked.
        Find("Ball")->GetComponent<Rigidbody>()->SetVelocity({15, 0, 0});
        for (int i = 0; i < 300; ++i) e.Step(kFrame);
        return Hash(e.scene());
    };
    const std::uint64_t first = run(engine);
    // The second load must leave nothing of the first run behind that could influence the steps,
    // such as cached contacts or a different body order.
    EXPECT_EQ(run(engine), first);
    {
        Engine other;
        InstallPhysics(other);
        SceneManager::Register("PhysicsPile", BuildPile);
        EXPECT_EQ(run(other), first);
    }
}

// A piece of ground made of triangles, as the map pieces are: hidden it is out of the
// simulation (rays and bodies pass), shown again it is solid at once, also when it was hidden
// before its triangle tree was ever built.
TEST_F(PhysicsTest, AHiddenMeshGroundLeavesTheSimulationAndIsSolidAgainWhenShown) {
    for (const bool hiddenFromTheStart : {false, true}) {
        SCOPED_TRACE(hiddenFromTheStart ? "hidden from the start" : "hidden after a step");
        GameObject& piece = world().Create("Piece");
        // Hides the parent before the ground exists, so the mesh collider is added under an
        // inactive object and its first step passes without it.
        if (hiddenFromTheStart) piece.SetActive(false);
        GameObject& ground = world().Create("Ground", &piece.transform());
        auto mesh = std::make_shared<TriangleMesh>();
        mesh->vertices = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
        // Both triangles are wound so that their normals point up, towards the ray and the falling
        // crate.
        mesh->indices = {0, 1, 2, 0, 2, 3};
        ground.AddComponent<MeshCollider>().SetMesh(mesh);
        engine.Step(kFrame);
        const std::size_t withPiece = physics->ColliderCount();

        piece.SetActive(false);
        engine.Step(kFrame);
        // The count taken earlier already lacks a piece hidden from the start, so hiding it again
        // changes nothing; otherwise exactly one collider leaves.
        EXPECT_EQ(physics->ColliderCount(), hiddenFromTheStart ? withPiece : withPiece - 1);
        RaycastHit hit;
        EXPECT_FALSE(physics->Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));

        piece.SetActive(true);
        // No step runs between showing the piece and this ray: it must be solid at once, even
        // where the mesh was never in the simulation before.
        ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
        GameObject& crate = MakeBox(world(), "Crate", {0, 2, 0}, {1, 1, 1}, 10);
        for (int i = 0; i < 120; ++i) engine.Step(kFrame);
        EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
        // Clears the crate and the ground for the second pass, and the step lets that take effect.
        // A ground left over would stop the ray that is expected to find nothing.
        world().Destroy(crate);
        world().Destroy(piece);
        engine.Step(kFrame);
    }
}

}  // namespace
}  // namespace fw::platform::test
