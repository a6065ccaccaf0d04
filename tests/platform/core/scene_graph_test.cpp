// The scene graph: weak handles, destroy, path/tag/type lookups, transforms and Euler angles,
// copies of objects and templates.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/resources.h"
#include "platform/engine_fixture.h"

namespace fw::platform {
namespace {

using test::EngineTest;
using test::Hook;
using test::IndexOf;
using test::kFrame;
using test::Probe;

class Marker : public ComponentOf<Marker> {};

// Compares axis by axis, not by distance. The default eps leaves room for float rounding, since a
// yaw of 90 degrees doesn't give exact zeros.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The angle between two rotations, in degrees (q and -q are one rotation).
float AngleBetween(const Quat& a, const Quat& b) {
    // d is the turn that leads from a to b. Its vector part has length sin(half angle) and its w
    // is cos(half angle), so atan2 gives half the angle; fabs drops the sign that tells q from -q.
    // For rotations 90 degrees apart both values are 0.707, atan2 gives 45 and doubling gives 90.
    // Unlike acos(w), this stays exact for tiny angles.
    const Quat d = glm::inverse(a) * b;
    return glm::degrees(2.f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)));
}

void ExpectSameRotation(const Quat& a, const Quat& b, float degrees = 0.01f) {
    EXPECT_LT(AngleBetween(a, b), degrees)
        << "a=(" << a.x << "," << a.y << "," << a.z << "," << a.w << ") b=(" << b.x << "," << b.y
        << "," << b.z << "," << b.w << ")";
}

// --- weak handles ---

using WeakHandleTest = EngineTest;

TEST_F(WeakHandleTest, ReadNullTheMomentTheTargetIsDestroyedAndThrowWhenUsed) {
    GameObject& trailer = NewObject("Trailer");
    GameObject& light = NewObject("BrakeLight", &trailer.transform());
    Marker& lamp = light.AddComponent<Marker>();
    Ref<GameObject> trailerRef = &trailer;
    Ref<GameObject> lightRef = &light;
    Ref<Marker> lampRef = &lamp;
    // A handle to a component converts to a handle to its base class and follows the same target,
    // so it has to go null together with lampRef.
    Ref<Component> asComponent = lampRef;
    ASSERT_TRUE(trailerRef);
    EXPECT_EQ(lightRef->name(), "BrakeLight");
    EXPECT_EQ(asComponent.get(), &lamp);

    // Only the root of the subtree is destroyed; the child object and the component on it must die
    // with it.
    Destroy(&trailer);
    // Before the end of the frame frees anything, every handle into the subtree is dead.
    EXPECT_FALSE(trailerRef);
    EXPECT_FALSE(lightRef);
    EXPECT_FALSE(lampRef);
    EXPECT_EQ(asComponent.get(), nullptr);
    EXPECT_TRUE(trailer.IsDestroyed());
    EXPECT_TRUE(lamp.IsDestroyed());
    // Each way of using a dead handle is tried: the arrow, the star and Require. All throw instead
    // of handing out a pointer to a destroyed object.
    EXPECT_THROW((void)trailerRef->name(), MissingObject);
    EXPECT_THROW((void)*lampRef, MissingObject);
    EXPECT_THROW((void)asComponent.Require(), MissingObject);

    // This frame's end frees the objects, so from here on only the handles may be used, not the
    // references `trailer`, `light` and `lamp`.
    Frames(1);
    EXPECT_FALSE(trailerRef);
    EXPECT_FALSE(lampRef);

    // A handle that was never set behaves like one whose target is gone: false when tested,
    // MissingObject when required.
    Ref<GameObject> neverSet;
    EXPECT_FALSE(neverSet);
    EXPECT_THROW((void)neverSet.Require(), MissingObject);
}

TEST_F(WeakHandleTest, StayNullWhenTheSlotGoesToANewObject) {
    GameObject& first = NewObject("First");
    // Copied out now, because `first` may not be read once the frame has ended.
    const std::uint32_t slot = first.InstanceId();
    Ref<GameObject> old = &first;
    Destroy(&first);
    Frames(1);  // frees the memory and the slot

    GameObject* reuser = nullptr;
    // The freed slot need not be the next one handed out, so up to 16 objects are made until one
    // gets it. The loop stops at the first match.
    for (int i = 0; i < 16 && !reuser; ++i) {
        GameObject& o = NewObject("Second");
        if (o.InstanceId() == slot) reuser = &o;
    }
    ASSERT_NE(reuser, nullptr) << "the slot was never handed out again";
    // A handle that remembered only the slot number would now lead to "Second". The old handle
    // must tell the slot's new owner from its former one.
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    Ref<GameObject> fresh = reuser;
    EXPECT_EQ(fresh->name(), "Second");
}

TEST_F(WeakHandleTest, ComponentHandleDiesWithTheComponentAloneAndTheObjectStays) {
    GameObject& truck = NewObject("Truck");
    Marker& damage = truck.AddComponent<Marker>();
    Ref<Marker> damageRef = &damage;
    Ref<GameObject> truckRef = &truck;
    Destroy(&damage);
    EXPECT_FALSE(damageRef);
    // The dead component is skipped by GetComponent and by the scene-wide search before the frame
    // has ended, though its object lives on.
    EXPECT_EQ(truck.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(FindComponent<Marker>(), nullptr);
    Frames(1);
    EXPECT_TRUE(truckRef);
    EXPECT_TRUE(truck.components().empty());
}

// --- destroy ---

using ObjectDestroyTest = EngineTest;

TEST_F(ObjectDestroyTest, LeavesEveryLookupAtOnceAndFreesAtTheEndOfTheFrame) {
    GameObject& root = NewObject("World");
    GameObject& truck = NewObject("Truck", &root.transform());
    truck.SetTag("Player");
    GameObject& chassis = NewObject("Chassis", &truck.transform());
    chassis.SetTag("PlayerTraffic");
    NewObject("Head", &chassis.transform()).AddComponent<Marker>();
    truck.AddComponent<Probe>(journal, "Truck");
    chassis.AddComponent<Probe>(journal, "Chassis");
    // Lets the probes wake and start, so that the Take below empties the journal and only the
    // lines caused by Destroy are left to compare.
    Frames(1);
    // Four objects at this point: World, Truck, Chassis and Head. Destroying Truck takes three of
    // them, which leaves the one that the last line expects.
    const std::size_t before = engine.scene().ObjectCount();
    journal.Take();

    Destroy(&truck);
    EXPECT_EQ(Find("Truck"), nullptr);
    EXPECT_EQ(Find("World/Truck/Chassis"), nullptr);
    EXPECT_EQ(Find("Chassis/Head"), nullptr);
    EXPECT_EQ(Find("Head"), nullptr);
    EXPECT_EQ(FindWithTag("Player"), nullptr);
    EXPECT_TRUE(FindAllWithTag("PlayerTraffic").empty());
    EXPECT_EQ(FindComponent<Marker>(), nullptr);
    EXPECT_TRUE(FindAllComponents<Probe>().empty());
    // The destroyed child also leaves its parent's child list at once, not only the lookups.
    EXPECT_EQ(root.transform().childCount(), 0u);
    int visited = 0;
    engine.scene().VisitAll([&](GameObject&) {
        ++visited;
        return true;
    });
    EXPECT_EQ(visited, 1);
    // Components heard it before Destroy returned: each is disabled, then destroyed.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Truck.OnDisable", "Truck.OnDestroy",
                                                        "Chassis.OnDisable", "Chassis.OnDestroy"}));
    // The memory lives until the frame ends, so a callback still holding it may read it.
    EXPECT_EQ(chassis.name(), "Chassis");

    Frames(1);
    EXPECT_EQ(engine.scene().ObjectCount(), before - 3);
}

TEST_F(ObjectDestroyTest, ANewObjectOfTheSameNameIsFoundRightAfter) {
    GameObject& old = NewObject("NavigationPath");
    NewObject("Point", &old.transform());
    // No frame ends between this and the new object, so both trees of the same names are in memory
    // together. The lookups below must pass over the old one.
    Destroy(&old);
    GameObject& fresh = NewObject("NavigationPath");
    NewObject("Point", &fresh.transform());
    EXPECT_EQ(Find("NavigationPath"), &fresh);
    EXPECT_EQ(Find("NavigationPath/Point")->transform().parent(), &fresh.transform());
    // Still the same frame, so `old` points to memory that hasn't been freed; after Frames(1) this
    // call would not be allowed.
    Destroy(&old);  // twice: harmless
    // The cast picks the Destroy that takes an object, as a bare nullptr doesn't say whether an
    // object or a component is meant.
    Destroy(static_cast<GameObject*>(nullptr));
    Frames(1);
    EXPECT_EQ(Find("NavigationPath"), &fresh);
}

TEST_F(ObjectDestroyTest, UpdateMayDestroyItsOwnObject) {
    GameObject& wreck = NewObject("Wreck");
    int destroyerUpdates = 0;
    // Starts out non-null, so the null expected below can only come from the Find inside the hook.
    GameObject* foundAfter = &wreck;
    std::string nameAfter;
    Hook& destroyer = wreck.AddComponent<Hook>();
    destroyer.update = [&](Hook& self) {
        // The first update does nothing, which gives the sibling one normal frame before the
        // object goes.
        if (++destroyerUpdates != 2) return;
        Destroy(&self.gameObject());
        // Still running on the destroyed object: its memory and fields are there.
        nameAfter = self.gameObject().name();
        foundAfter = Find("Wreck");
    };
    Probe& sibling = wreck.AddComponent<Probe>(journal, "Sibling");
    Ref<Probe> siblingRef = &sibling;
    Probe& bystander = NewObject("Bystander").AddComponent<Probe>(journal, "Bystander");

    Frames(1);
    // The last direct read of `sibling`: the next frame destroys and frees it. Later checks go
    // through siblingRef and the journal.
    EXPECT_EQ(sibling.updates, 1);
    Frames(1);  // the hook destroys the object
    EXPECT_EQ(nameAfter, "Wreck");
    EXPECT_EQ(foundAfter, nullptr);
    EXPECT_FALSE(siblingRef);
    Frames(3);
    EXPECT_EQ(destroyerUpdates, 2);
    // One update in the first frame, one in the frame of the destroy and three after it: 5.
    // Destroying one object mid-update costs the others nothing.
    EXPECT_EQ(bystander.updates, 5);
    const auto lines = journal.Take();
    EXPECT_NE(IndexOf(lines, "Sibling.OnDestroy"), -1);
}

TEST_F(ObjectDestroyTest, ACallbackMayDestroyAnAncestorOfItsObject) {
    GameObject& truck = NewObject("Truck");
    GameObject& cab = NewObject("Cab", &truck.transform());
    Hook& hook = cab.AddComponent<Hook>();
    int updates = 0;
    hook.update = [&](Hook&) {
        // The hook sits on Cab but destroys Cab's parent, so the object whose callback is running
        // dies as part of a larger subtree. The counter is a local of the test and can be read
        // after the hook is freed.
        if (++updates == 1) Destroy(Find("Truck"));
    };
    Frames(4);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Find("Cab"), nullptr);
    // Truck and Cab are both freed, and nothing else was ever made in this scene.
    EXPECT_EQ(engine.scene().ObjectCount(), 0u);
}

// Calls the contact callbacks from the physics phase, as the trigger system does.
class ContactSystem : public EngineSystem {
  public:
    // Counts every fixed step, but sends the message only while the target lives. SendMessage's
    // result is added to `delivered`, so one component that handled the message counts as 1.
    void FixedStep(Engine&, float) override {
        ++steps;
        if (GameObject* spot = target.get())
            delivered += spot->SendMessage("OnTriggerEnter", "Truck");
    }
    // Weak, so a spot destroyed by its own callback reads as null in the next fixed step, even
    // within the same frame.
    Ref<GameObject> target;
    int steps = 0;
    int delivered = 0;
};

TEST_F(ObjectDestroyTest, AContactCallbackMayDestroyItsOwnerAndReplaceIt) {
    auto owned = std::make_unique<ContactSystem>();
    // Taken before the move below. The engine then owns the system, and the reference stays good
    // because moving a unique_ptr doesn't move the object it holds.
    ContactSystem& contacts = *owned;
    engine.AddSystem(std::move(owned));
    // One fixed step per normal frame, so the step counts below can be worked out exactly.
    engine.time().fixedDeltaTime = kFrame;

    GameObject& spot = NewObject("ParkSpot");
    int spotUpdates = 0;
    GameObject* replacement = nullptr;
    Hook& park = spot.AddComponent<Hook>();
    park.update = [&](Hook&) { ++spotUpdates; };
    park.message = [&](Hook& self, std::string_view method) {
        // False tells the sender that this hook didn't handle the message; any other method name
        // leaves the spot alone.
        if (method != "OnTriggerEnter") return false;
        Destroy(&self.gameObject());
        EXPECT_EQ(Find("ParkSpot"), nullptr);
        replacement = &NewObject("ParkSpot");  // the next job's spot
        return true;
    };
    Frames(1);
    EXPECT_EQ(spotUpdates, 1);

    // Set only after the first frame, whose fixed step therefore counts but delivers nothing.
    contacts.target = &spot;
    engine.Step(3 * kFrame);  // three fixed steps: only the first reaches the spot
    // One fixed step from Frames(1) and three from the long step. The second and third of those
    // find the target null.
    EXPECT_EQ(contacts.steps, 1 + 3);
    EXPECT_EQ(contacts.delivered, 1);
    // Still 1: the spot was destroyed in the fixed steps, so it got no update in the long frame.
    EXPECT_EQ(spotUpdates, 1);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(Find("ParkSpot"), replacement);
    // The replacement has the same name, but the handle follows the object and not the name, so
    // two more steps deliver nothing to it.
    Frames(2);
    EXPECT_EQ(contacts.delivered, 1);
    EXPECT_EQ(Find("ParkSpot"), replacement);
}

// Code that still holds a pointer to an object destroyed this frame may create a child under it,
// move it under a live parent, or add a component to it. Whatever it attaches must go with the
// destroyed object and never run: at the end of the frame that memory is freed. Each case runs in
// a child process because today it touches freed memory.
bool ChildOfDestroyedParentGoesWithIt() {
    // These cases run without the EngineTest fixture and make their own engine. NewObject, Destroy
    // and Find take no engine, so one has to exist before they are called.
    Engine engine;
    GameObject& route = NewObject("Route");
    Destroy(&route);
    GameObject& late = NewObject("Waypoint", &route.transform());  // e.g. from OnDestroy
    Ref<GameObject> lateRef = &late;
    // Checked before any step: the new child must be out of reach from the start, both by its full
    // path and by its bare name.
    const bool hiddenAtOnce = Find("Route/Waypoint") == nullptr && Find("Waypoint") == nullptr;
    // The first step ends the frame of the destroy and frees the parent; the second would show a
    // child that had outlived it.
    engine.Step(kFrame);
    engine.Step(kFrame);
    if (lateRef) (void)lateRef->Path();  // a live object must be usable, its parents included
    return hiddenAtOnce && !lateRef && Find("Waypoint") == nullptr;
}

// The helper runs in a child process and its result becomes the exit code, 0 for true. A crash
// there fails this test alone and the rest of the run goes on.
TEST(DestroyedObjectTest, AChildCreatedUnderADestroyedParentGoesWithIt) {
    EXPECT_EXIT(std::exit(ChildOfDestroyedParentGoesWithIt() ? 0 : 1), ::testing::ExitedWithCode(0),
                "");
}

bool DestroyedObjectStaysOutOfTheTree() {
    Engine engine;
    GameObject& spawner = NewObject("TrafficSpawner");
    GameObject& truck = NewObject("Truck");
    Destroy(&spawner);
    // The move must have no effect. Had it worked, Truck would hold a child whose memory is freed
    // at the end of this frame.
    spawner.transform().SetParent(&truck.transform());  // a stale pointer, used in the same frame
    const bool keptOut =
        truck.transform().childCount() == 0 && Find("Truck/TrafficSpawner") == nullptr;
    // Looked at again after the frames: neither the child list nor the lookups may still lead to
    // the freed object.
    engine.Step(kFrame);
    engine.Step(kFrame);
    return keptOut && truck.transform().childCount() == 0;
}

TEST(DestroyedObjectTest, ADestroyedObjectCannotBeMovedUnderALiveOne) {
    EXPECT_EXIT(std::exit(DestroyedObjectStaysOutOfTheTree() ? 0 : 1), ::testing::ExitedWithCode(0),
                "");
}

bool ComponentAddedToADestroyedObjectGoesWithIt() {
    Engine engine;
    GameObject& trailer = NewObject("Trailer");
    Destroy(&trailer);
    int updates = 0;
    // Filled in first and passed to AddComponent, so the new component has its callback from the
    // moment it exists. If it ran even once, `updates` would show it.
    Hook proto;
    proto.update = [&updates](Hook&) { ++updates; };
    Ref<Hook> damage =
        &trailer.AddComponent<Hook>(proto);  // a stale pointer, used in the same frame
    // The handle is null although it was made after the Destroy: a component takes on the dead
    // state of the object it is added to.
    const bool deadAtOnce = !damage && trailer.GetComponent<Hook>() == nullptr;
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    return deadAtOnce && updates == 0;
}

TEST(DestroyedObjectTest, AComponentAddedToADestroyedObjectNeverRuns) {
    EXPECT_EXIT(std::exit(ComponentAddedToADestroyedObjectGoesWithIt() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

// --- path lookups ---

// UI
//   DashBoard/Fuel/Radial
//   JobDone (hidden)/Panel/Double/Text
// Truck            (made first, found first)
//   Arrow
// Other
//   Truck/Arrow    (indexed before the root Truck's Arrow)
// Assets
//   MenuNavigation/Tractor (hidden)
//   Trailers/"Refrigerated "
//   SteeeringWheel
class PathLookupTest : public EngineTest {
  protected:
    void SetUp() override {
        GameObject& ui = Make("UI");
        // Reads from the inside out: the innermost call makes DashBoard under UI, the next makes
        // Fuel under it, and Radial comes last.
        Make("Radial", &Make("Fuel", &Make("DashBoard", &ui)));
        GameObject& jobDone = Make("JobDone", &ui);
        Make("Text", &Make("Double", &Make("Panel", &jobDone)));
        jobDone.SetActive(false);
        GameObject& truck = Make("Truck");
        GameObject& other = Make("Other");
        // Made before the root Truck's own Arrow on the next line, so creation order and hierarchy
        // order disagree about which "Truck/Arrow" is first.
        Make("Arrow", &Make("Truck", &other));
        Make("Arrow", &truck);
        GameObject& assets = Make("Assets");
        Make("Tractor", &Make("MenuNavigation", &assets)).SetActive(false);
        // The trailing space belongs to the name. Names are compared as they stand, so the same
        // path without the space finds nothing.
        Make("Refrigerated ", &Make("Trailers", &assets));
        Make("SteeeringWheel", &assets);
    }
    // Takes the parent as an object instead of a transform; null makes a root.
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return NewObject(name, parent ? &parent->transform() : nullptr);
    }
};

TEST_F(PathLookupTest, MatchesTheLastNamesAtAnyDepthIncludingHiddenObjects) {
    // A path matches when its names are the last ones on an object's way down from the root, so
    // "Fuel/Radial" finds UI/DashBoard/Fuel/Radial. A leading slash ties the first name to a root.
    // Upper and lower case differ, and a path without any name finds nothing.
    struct Case {
        const char* path;
        const char* expected;  // the found object's full path; null when nothing matches
    };
    const Case cases[] = {
        {"UI/DashBoard/Fuel/Radial", "UI/DashBoard/Fuel/Radial"},
        {"DashBoard/Fuel/Radial", "UI/DashBoard/Fuel/Radial"},
        {"Fuel/Radial", "UI/DashBoard/Fuel/Radial"},
        {"Radial", "UI/DashBoard/Fuel/Radial"},
        {"JobDone/Panel/Double/Text", "UI/JobDone/Panel/Double/Text"},  // under a hidden object
        {"JobDone", "UI/JobDone"},
        {"MenuNavigation/Tractor", "Assets/MenuNavigation/Tractor"},
        {"/UI/DashBoard", "UI/DashBoard"},
        {"/DashBoard/Fuel", nullptr},  // anchored: DashBoard is no root
        {"/Radial", nullptr},
        {"Truck/Arrow", "Truck/Arrow"},  // first in hierarchy order, not in creation order
        {"/Truck/Arrow", "Truck/Arrow"},
        {"Other/Truck/Arrow", "Other/Truck/Arrow"},
        {"Truck", "Truck"},
        {"Trailers/Refrigerated ", "Assets/Trailers/Refrigerated "},
        {"Trailers/Refrigerated", nullptr},
        {"Refrigerated", nullptr},
        {"SteeeringWheel", "Assets/SteeeringWheel"},
        {"SteeringWheel", nullptr},
        {"dashboard", nullptr},
        {"UI/Fuel/Radial", nullptr},  // names must be consecutive
        {"Nowhere/Radial", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    for (const Case& c : cases) {
        GameObject* found = Find(c.path);
        // The text after << is built only when the expectation fails. In the else branch that
        // means `found` isn't null, so found->Path() there never goes through a null pointer.
        if (c.expected)
            EXPECT_TRUE(found && found->Path() == c.expected)
                << "\"" << c.path << "\" found " << (found ? found->Path() : "nothing");
        else
            EXPECT_EQ(found, nullptr) << "\"" << c.path << "\" found " << found->Path();
    }
}

TEST_F(PathLookupTest, FollowsSiblingOrderRenamesAndMoves) {
    // Other becomes the first root, so its Truck/Arrow now comes first in hierarchy order. The
    // anchored path still leads to the root Truck's Arrow.
    Find("/Other")->transform().SetSiblingIndex(0);
    EXPECT_EQ(Find("Truck/Arrow")->Path(), "Other/Truck/Arrow");
    EXPECT_EQ(Find("/Truck/Arrow")->Path(), "Truck/Arrow");

    // The old name must stop matching and the new one must start at once, with no frame in
    // between.
    Find("SteeeringWheel")->SetName("Wheel");
    EXPECT_EQ(Find("SteeeringWheel"), nullptr);
    EXPECT_EQ(Find("Assets/Wheel")->name(), "Wheel");

    GameObject& radial = *Find("Radial");
    // The object is moved, not copied: the old path goes dead and the new one leads to the same
    // address.
    radial.transform().SetParent(&Find("/Truck")->transform());
    EXPECT_EQ(Find("Fuel/Radial"), nullptr);
    EXPECT_EQ(Find("Truck/Radial"), &radial);
}

TEST_F(PathLookupTest, RequireNamesTheMissingPath) {
    EXPECT_EQ(&Require("Fuel/Radial"), Find("Fuel/Radial"));
    try {
        (void)Require("UI/DashBoard/Fuel/Radail");
        // Reached only when nothing was thrown. The exception is caught by hand instead of with
        // EXPECT_THROW because its text is checked too.
        ADD_FAILURE() << "Require did not throw";
    } catch (const MissingObject& e) {
        EXPECT_NE(std::string(e.what()).find("UI/DashBoard/Fuel/Radail"), std::string::npos)
            << e.what();
    }
}

TEST_F(PathLookupTest, ChildPathsAreRelativeAndSeeHiddenChildren) {
    const Transform& ui = Find("/UI")->transform();
    // Starts at the transform's own children, whereas the scene-wide Find starts at any depth.
    // That is why "Panel" alone finds nothing below.
    EXPECT_EQ(ui.Find("JobDone/Panel/Double/Text"), &Find("Double/Text")->transform());
    EXPECT_EQ(ui.Find("Panel"), nullptr);  // a grandchild is no child
    EXPECT_EQ(Find("Assets")->transform().Find("MenuNavigation/Tractor"),
              &Find("Tractor")->transform());
    EXPECT_EQ(ui.Find("DashBoard/Fuel/Nope"), nullptr);
}

// --- tag and type lookups ---

class Spawn : public ComponentOf<Spawn> {};

using TagLookupTest = EngineTest;

TEST_F(TagLookupTest, TagAndTypeLookupsSeeActiveObjectsInHierarchyOrder) {
    // Roots A, B, C; A/Late is made last but comes second in hierarchy order.
    GameObject& a = NewObject("A");
    GameObject& b = NewObject("B");
    GameObject& c = NewObject("C");
    GameObject& hiddenChild = NewObject("Hidden", &b.transform());
    GameObject& underHidden = NewObject("UnderHidden", &c.transform());
    GameObject& late = NewObject("Late", &a.transform());
    // The tagging order matches neither creation nor hierarchy order, so the expected lists can't
    // come out right by accident.
    for (GameObject* o : {&c, &b, &a, &late, &hiddenChild, &underHidden}) {
        o->SetTag("SpawnPoint");
        o->AddComponent<Spawn>();
    }
    // Two ways of being hidden: Hidden is switched off itself, while UnderHidden is still on but
    // sits below C, which is off. Of the six tagged objects A, A/Late and B remain.
    hiddenChild.SetActive(false);
    c.SetActive(false);
    c.transform().SetParent(nullptr);  // harmless: already a root

    const std::vector<GameObject*> expected{&a, &late, &b};
    EXPECT_EQ(FindWithTag("SpawnPoint"), &a);
    EXPECT_EQ(FindAllWithTag("SpawnPoint"), expected);
    EXPECT_EQ(FindComponent<Spawn>(), a.GetComponent<Spawn>());
    std::vector<GameObject*> owners;
    for (Spawn* s : FindAllComponents<Spawn>()) owners.push_back(&s->gameObject());
    EXPECT_EQ(owners, expected);

    // Order follows the hierarchy as it changes.
    b.transform().SetSiblingIndex(0);
    // B moved to the front of the roots, so the order is now B, then A with its child Late.
    EXPECT_EQ(FindWithTag("SpawnPoint"), &b);
    EXPECT_EQ(FindAllWithTag("SpawnPoint"), (std::vector<GameObject*>{&b, &a, &late}));

    // Untagging (as the garage preview does) and hiding take objects out; showing brings them back.
    a.SetTag("Untagged");
    late.SetActive(false);
    c.SetActive(true);
    // A has lost the tag and Late is hidden. Showing C brings back both C and UnderHidden, while
    // B's child Hidden stays out because it is itself still off.
    EXPECT_EQ(FindAllWithTag("SpawnPoint"), (std::vector<GameObject*>{&b, &c, &underHidden}));
    EXPECT_EQ(FindWithTag("Nothing"), nullptr);
    EXPECT_TRUE(FindAllWithTag("Nothing").empty());
}

TEST_F(TagLookupTest, RecursiveTagAndLayerReachHiddenDescendants) {
    GameObject& preview = NewObject("Preview");
    GameObject& part = NewObject("Part", &preview.transform());
    GameObject& bolt = NewObject("Bolt", &part.transform());
    // Hides Bolt along with Part, so the recursive calls have to go through a hidden object to
    // reach it.
    part.SetActive(false);
    for (GameObject* o : {&preview, &part, &bolt}) o->SetTag("Trailer");
    preview.SetTagRecursively("Untagged");
    preview.SetLayerRecursively(layer::Upgrade);
    for (GameObject* o : {&preview, &part, &bolt}) {
        EXPECT_EQ(o->tag(), "Untagged") << o->name();
        EXPECT_EQ(o->layer(), layer::Upgrade) << o->name();
    }
    // Tag lookups skip hidden objects, so without this line the next one would give null even if
    // Part and Bolt had kept the old tag.
    part.SetActive(true);
    EXPECT_EQ(FindWithTag("Trailer"), nullptr);
}

// --- transforms ---

using TransformPoseTest = EngineTest;

TEST_F(TransformPoseTest, ReparentKeepsTheWorldPoseOrTheLocalPose) {
    GameObject& truck = NewObject("Truck");
    truck.transform().SetPosition({10, 0, 5});
    truck.transform().SetRotation(Euler(0, 90, 0));
    truck.transform().SetLocalScale({2, 2, 2});

    GameObject& spawner = NewObject("TrafficSpawner");
    spawner.transform().SetPosition({1, 2, 3});
    spawner.transform().SetRotation(Euler(0, 30, 0));
    // True keeps the world pose, so the local values must change: with a parent scaled by 2, a
    // world scale of 1 needs a local scale of 0.5.
    spawner.transform().SetParent(&truck.transform(), true);
    ExpectNear(spawner.transform().position(), {1, 2, 3});
    ExpectSameRotation(spawner.transform().rotation(), Euler(0, 30, 0));
    ExpectNear(spawner.transform().lossyScale(), {1, 1, 1});
    // By hand: (1,2,3) minus the truck's (10,0,5) is (-9,2,-2). Undoing the yaw of 90 gives
    // (2,2,-9), and halving for the scale gives (1,1,-4.5).
    ExpectNear(spawner.transform().localPosition(),
               truck.transform().InverseTransformPoint({1, 2, 3}));

    GameObject& copyPoint = NewObject("Point");
    copyPoint.transform().SetLocalPosition({0, 0, 1});
    // False keeps the local values instead, so the point jumps in the world from (0,0,1) to the
    // place worked out below.
    copyPoint.transform().SetParent(&truck.transform(), false);
    ExpectNear(copyPoint.transform().localPosition(), {0, 0, 1});
    // Scale 2, then yaw 90 turns +z to +x, then the truck's position.
    ExpectNear(copyPoint.transform().position(), {12, 0, 5});

    // Back to the root keeping the world pose.
    spawner.transform().SetParent(nullptr);
    ExpectNear(spawner.transform().position(), {1, 2, 3});
    ExpectNear(spawner.transform().localPosition(), {1, 2, 3});
    // An object that becomes a root again goes to the end of the root list, not back to its old
    // place.
    EXPECT_EQ(engine.scene().roots().back(), &spawner.transform());
}

TEST_F(TransformPoseTest, WorldPoseFollowsEveryChangeAboveIt) {
    GameObject& a = NewObject("A");
    GameObject& b = NewObject("B", &a.transform());
    GameObject& c = NewObject("C", &b.transform());
    c.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(c.transform().position(), {0, 0, 1});  // cached now
    // C itself isn't touched, but its cached world position is now wrong. The change has to reach
    // it through B, two levels down.
    a.transform().SetLocalPosition({5, 0, 0});
    ExpectNear(c.transform().position(), {5, 0, 1});
    (void)b.transform().position();  // B clean, C still stale
    a.transform().SetLocalRotation(Euler(0, 90, 0));
    // The yaw of 90 turns C's offset (0,0,1) to (1,0,0), and A's (5,0,0) makes it (6,0,0).
    ExpectNear(c.transform().position(), {6, 0, 0});
    b.transform().SetLocalScale({3, 3, 3});
    // B's scale stretches the offset from 1 to 3, so x is 5 + 3 = 8. The direction of C's forward
    // doesn't change with it.
    ExpectNear(c.transform().position(), {8, 0, 0});
    ExpectNear(c.transform().forward(), {1, 0, 0});

    // Sets a world position: the local one has to be worked back through B's scale and A's turn
    // and offset.
    c.transform().SetPosition({0, 10, 0});
    ExpectNear(c.transform().position(), {0, 10, 0});
    // Moves along C's own axes but in world units: B's scale of 3 doesn't stretch the step, so x
    // goes from 0 to 1.
    c.transform().Translate({0, 0, 1});  // own forward is +x
    ExpectNear(c.transform().position(), {1, 10, 0});

    // No cycles: a parent cannot move under its own child.
    a.transform().SetParent(&c.transform());
    // The refused move leaves A where it was, a root, and C still below it.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(c.transform().IsChildOf(a.transform()));
}

TEST_F(TransformPoseTest, LookAtTurnsForwardToTheTarget) {
    GameObject& camera = NewObject("Camera");
    camera.transform().SetPosition({0, 5, -10});
    camera.transform().LookAt({0, 5, 10});
    ExpectNear(camera.transform().forward(), {0, 0, 1});
    // The target is 10 to the side at the same height and depth, so the direction is +x. That is a
    // plain yaw of 90, which keeps up at +y.
    camera.transform().LookAt({10, 5, -10});
    ExpectNear(camera.transform().forward(), {1, 0, 0});
    ExpectNear(camera.transform().up(), {0, 1, 0});
    ExpectSameRotation(camera.transform().rotation(), Euler(0, 90, 0));
}

// --- Euler angles ---

TEST(EulerAnglesTest, AppliesRollThenPitchThenYaw) {
    const Quat yaw = glm::angleAxis(glm::radians(40.f), Vec3(0, 1, 0));
    const Quat pitch = glm::angleAxis(glm::radians(25.f), Vec3(1, 0, 0));
    const Quat roll = glm::angleAxis(glm::radians(-70.f), Vec3(0, 0, 1));
    // In a quaternion product the rightmost factor turns the vector first, so this order means
    // roll, pitch, yaw. Euler takes its angles as x, y, z, that is pitch, yaw, roll.
    ExpectSameRotation(Euler(25, 40, -70), yaw * pitch * roll);

    struct Case {
        Vec3 euler, vector, expected;
    };
    // The rows with one angle fix the sign of each axis, the last two fix the order. For Euler(90,
    // 90, 0), pitch leaves +x alone and yaw then turns it to -z; yaw first would give -z and pitch
    // would then lift it to +y.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // a right turn heads the truck to +x
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},  // a left turn
        {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},  // turned round
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitching by +90 points the nose down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // rolling by +90 lifts +x to +y
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},  // pitch first, then yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // roll first, then yaw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.euler.x << "," << c.euler.y << "," << c.euler.z << ")");
        ExpectNear(Euler(c.euler) * c.vector, c.expected);
    }
    EXPECT_TRUE(IsIdentity(Euler(0, 0, 0)));
    EXPECT_TRUE(IsIdentity(kIdentity));
    // A z of 1e-7 is already too much for IsIdentity. ExpectSameRotation would let it pass, as it
    // allows 0.01 degrees.
    EXPECT_FALSE(IsIdentity(Quat(1, 0, 0, 1e-7f)));
}

TEST(EulerAnglesTest, EulerAnglesRoundTripInto0To360) {
    struct Case {
        Vec3 in, out;
    };
    // Negative angles and full turns are brought into range: -30 becomes 330, 370 becomes 10 and
    // -5 becomes 355. Where several triples describe one rotation, `out` holds the one that
    // EulerAngles picks.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 200, 10}, {330, 200, 10}},
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 370, -5}, {10, 10, 355}},
        {{80, 120, 250}, {80, 120, 250}},
        {{180, 0, 0}, {0, 180, 180}},  // the same rotation, written with pitch in -90..90
        {{90, 30, 0}, {90, 30, 0}},    // straight down: the roll folds into the yaw
        {{270, 0, 0}, {270, 0, 0}},
        {{89.9f, 30, 20}, {89.9f, 30, 20}},  // close to straight down is still read exactly
        {{-89.8f, 300, 45}, {270.2f, 300, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.in.x << "," << c.in.y << "," << c.in.z << ")");
        const Vec3 e = EulerAngles(Euler(c.in));
        // Zero is allowed and 360 is not, so each angle has just one way to be written.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.f);
            EXPECT_LT(e[i], 360.f);
        }
        // Angles are compared around the circle: 359.99 against an expected 0 differs by 359.99
        // one way but by 0.01 the other, and the smaller counts.
        const Vec3 d = glm::abs(e - c.out);
        for (int i = 0; i < 3; ++i)
            EXPECT_LT(std::min(d[i], 360.f - d[i]), 0.05f) << "axis " << i << ": " << e[i];
        // Checked apart from the angles: whatever triple came out, it must build the rotation that
        // went in.
        ExpectSameRotation(Euler(e), Euler(c.in));
    }
}

// --- copies ---

// Keeps references into its own tree and out of it; Instantiate points the inner ones at the copy.
class Lamp : public ComponentOf<Lamp> {
  public:
    Ref<GameObject> bulb;     // a child of the lamp's object
    Ref<Lamp> partner;        // another lamp in the same tree
    Ref<GameObject> outside;  // not part of the copied tree
    float brightness = 0.5f;
    // The copy starts with the source's handles, and this turns them to the copied tree. Remap
    // gives the copied counterpart of a target inside the tree and leaves one outside it as it
    // was. A handle field left out here would keep pointing into the source; plain values such as
    // `brightness` need nothing.
    void RemapReferences(const CloneMap& map) override {
        bulb = map.Remap(bulb);
        partner = map.Remap(partner);
        outside = map.Remap(outside);
    }
};

using InstantiateCopyTest = EngineTest;

TEST_F(InstantiateCopyTest, CopyIsNamedCloneAndItsReferencesPointIntoTheCopy) {
    GameObject& sun = NewObject("Sun");
    GameObject& lights = NewObject("Lights");
    lights.transform().SetLocalPosition({1, 2, 3});
    lights.SetTag("Lamp");
    lights.SetLayer(layer::Vehicle);
    GameObject& left = NewObject("Left", &lights.transform());
    GameObject& bulb = NewObject("Bulb", &left.transform());
    GameObject& right = NewObject("Right", &lights.transform());
    Lamp& leftLamp = left.AddComponent<Lamp>();
    Lamp& rightLamp = right.AddComponent<Lamp>();
    leftLamp.bulb = &bulb;
    // Points to an object that comes later in the tree, so it can only be turned to its copy once
    // Right has been copied too.
    leftLamp.partner = &rightLamp;
    leftLamp.outside = &sun;
    leftLamp.brightness = 0.8f;
    // The enabled flag is part of what gets copied, so the copy's right lamp has to be off as
    // well.
    rightLamp.SetEnabled(false);
    lights.AddComponent<Probe>(journal, "Lights");
    // The source's own wake and start lines are used up here, so every line taken later comes from
    // the copy.
    Frames(1);
    journal.Take();

    GameObject& copy = Instantiate(lights);
    EXPECT_EQ(copy.name(), "Lights(Clone)");
    EXPECT_EQ(copy.tag(), "Lamp");
    EXPECT_EQ(copy.layer(), layer::Vehicle);
    ExpectNear(copy.transform().localPosition(), {1, 2, 3});
    EXPECT_EQ(Find("Lights(Clone)"), &copy);
    EXPECT_EQ(Find("Lights"), &lights);
    EXPECT_EQ(Find("Lights(Clone)/Left/Bulb")->name(), "Bulb");  // children keep their names

    Lamp* copyLeft = Find("Lights(Clone)/Left")->GetComponent<Lamp>();
    Lamp* copyRight = Find("Lights(Clone)/Right")->GetComponent<Lamp>();
    ASSERT_TRUE(copyLeft && copyRight);
    EXPECT_EQ(copyLeft->bulb.get(), Find("Lights(Clone)/Left/Bulb"));
    EXPECT_EQ(copyLeft->partner.get(), copyRight);
    EXPECT_EQ(copyLeft->outside.get(), &sun);
    EXPECT_FLOAT_EQ(copyLeft->brightness, 0.8f);
    EXPECT_FALSE(copyRight->enabled());
    EXPECT_EQ(leftLamp.bulb.get(), &bulb);  // the source is untouched

    // The copy's components are new: they wake now and start on the next frame.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Lights.Awake", "Lights.OnEnable"}));
    Frames(1);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Lights.Start", "Lights.FirstUpdate"}));

    // Destroying the source leaves the copy whole.
    Destroy(&lights);
    // The bulb belongs to the copy, so it lives on. Had the handle not been remapped, it would
    // have died with the source.
    EXPECT_TRUE(copyLeft->bulb);
    EXPECT_EQ(Find("Left/Bulb"), copyLeft->bulb.get());
}

TEST_F(InstantiateCopyTest, CopyKeepsItsLocalPlacementUnderANewParentOrTakesTheGivenPose) {
    GameObject& piece = NewObject("RoadPiece");
    GameObject& point = NewObject("Point", &piece.transform());
    point.transform().SetLocalPosition({0, 0, 4});
    point.transform().SetLocalRotation(Euler(0, 45, 0));
    point.transform().SetLocalScale({1, 2, 1});

    GameObject& route = NewObject("NavigationPath");
    route.transform().SetPosition({0, -2, 0});
    route.transform().SetRotation(Euler(180, 0, 0));

    // Without a given pose the copy keeps its local values and the new parent decides where that
    // is. The route's half turn about x takes (0,0,4) to (0,0,-4), and its position makes that
    // (0,-2,-4).
    GameObject& copy = Instantiate(point, &route.transform());
    EXPECT_EQ(copy.transform().parent(), &route.transform());
    ExpectNear(copy.transform().localPosition(), {0, 0, 4});
    ExpectSameRotation(copy.transform().localRotation(), Euler(0, 45, 0));
    ExpectNear(copy.transform().localScale(), {1, 2, 1});
    ExpectNear(copy.transform().position(), route.transform().TransformPoint({0, 0, 4}));
    EXPECT_EQ(Find("NavigationPath/Point(Clone)"), &copy);

    // The given position and rotation are world values even with a parent, so the route's turn and
    // offset must not show in them.
    GameObject& placed = Instantiate(point, Vec3(7, 0, 7), Euler(0, 90, 0), &route.transform());
    ExpectNear(placed.transform().position(), {7, 0, 7});
    ExpectSameRotation(placed.transform().rotation(), Euler(0, 90, 0));
    EXPECT_EQ(placed.transform().parent(), &route.transform());
}

TEST_F(InstantiateCopyTest, CopyOfAHiddenObjectSleepsUntilShown) {
    GameObject& panel = NewObject("Tutorial");
    panel.AddComponent<Probe>(journal, "Tutorial");
    panel.SetActive(false);
    // Drops what the source logged on waking and being hidden.
    journal.Take();
    GameObject& copy = Instantiate(panel);
    EXPECT_FALSE(copy.activeSelf());
    Frames(1);
    EXPECT_TRUE(journal.Take().empty());
    // Waking was put off, not skipped: the first showing brings Awake and OnEnable, and the frame
    // after it brings Start and the first update.
    copy.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Tutorial.Awake", "Tutorial.OnEnable",
                                                        "Tutorial.Start", "Tutorial.FirstUpdate"}));
}

TEST_F(InstantiateCopyTest, TemplatesStayAsleepAndCopiesWakeInTheScene) {
    int built = 0;
    Resources::RegisterTemplate("Test/Truck/Renault", [&](GameObject& root) {
        ++built;
        // Builds through the root's own world instead of NewObject, which would put the parts into
        // the running scene and not into the template.
        GameObject& chassis = root.world().Create("Chassis", &root.transform());
        root.world().Create("Head", &chassis.transform());
        Lamp& lamp = chassis.AddComponent<Lamp>();
        // Points inside the template; each copy has to get its own Head instead, which the end of
        // the test checks.
        lamp.bulb = root.world().Find("Head");
        chassis.AddComponent<Probe>(journal, "Chassis");
    });
    EXPECT_EQ(Resources::Load("Test/Truck/Nope"), nullptr);
    // The first Load runs the builder and names the root after the last part of the path. The
    // second returns the same object.
    GameObject* prefab = Resources::Load("Test/Truck/Renault");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->name(), "Renault");
    EXPECT_EQ(Resources::Load("Test/Truck/Renault"), prefab);  // built once
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Find("Renault"), nullptr);  // the library is not the scene
    EXPECT_EQ(FindComponent<Lamp>(), nullptr);
    Frames(2);
    EXPECT_TRUE(journal.Take().empty());  // nothing in the library wakes or updates

    GameObject& truck = Instantiate(*prefab);
    EXPECT_EQ(truck.name(), "Renault(Clone)");
    EXPECT_EQ(&truck.world(), &engine.scene());
    Lamp* lamp = FindComponent<Lamp>();
    ASSERT_NE(lamp, nullptr);
    // The handle was turned to the copy although template and copy live in different worlds.
    EXPECT_EQ(lamp->bulb.get(), Find("Renault(Clone)/Chassis/Head"));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Chassis.Awake", "Chassis.OnEnable"}));
}

// Copying an object under itself (or under one of its own children) copies the tree as it was
// before the copy began. Run in a child process because today it may recurse until it crashes.
bool CopyUnderItselfCopiesTheTreeAsItWas() {
    Engine engine;
    GameObject& row = NewObject("Row");
    NewObject("Label", &row.transform());
    // The copy's parent is the very object being copied. Its list of children grows meanwhile, so
    // the copy itself must not be taken for one of them.
    GameObject& copy = Instantiate(row, &row.transform());
    // Row ends with Label and the copy, which makes 2, and the copy with Label alone, which makes
    // 1. A copy that contained itself would have more than one child.
    return row.transform().childCount() == 2 && copy.transform().childCount() == 1 &&
           copy.transform().GetChild(0)->gameObject().name() == "Label";
}

TEST(InstantiateIntoOwnTreeTest, CopiesTheTreeAsItWas) {
    EXPECT_EXIT(std::exit(CopyUnderItselfCopiesTheTreeAsItWas() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace fw::platform
