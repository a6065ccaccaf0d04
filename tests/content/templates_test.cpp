// The vehicle and prop templates: every truck and trailer has the layout the scenes rely on, the
// trucks stand and drive, every trailer couples and follows, the items fit their trucks, and the
// colours, tutorial, parking bay and cube map are there.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/scene_paths.h"
#include "catalogue/vehicle_catalogue.h"
#include "content/templates/tutorial_pages.h"
#include "content/templates/vehicle_templates.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/engine_fixture.h"
#include "platform/render/rendering.h"
#include "platform/render/texture.h"
#include "platform/store/prefs_store.h"
#include "platform/test_trucks.h"
#include "platform/ui/ui.h"
#include "profile/localization_manager.h"
#include "profile/prefs.h"

namespace fw::platform::test {
namespace {

// Asks for all three things a visible object needs: a mesh, at least one index in it, and a
// material on the renderer. Whether the object is active is not looked at, so the lamps and the
// cab interior pass although they start hidden.
bool Drawn(const GameObject& o) {
    auto* filter = o.GetComponent<MeshFilter>();
    auto* renderer = o.GetComponent<MeshRenderer>();
    return filter && filter->sharedMesh && !filter->sharedMesh->indices.empty() && renderer &&
           renderer->sharedMaterial();
}
// Null stands for a missing renderer as well as for a renderer without a material, so two equal
// results show a shared material only where neither is null.
Material* FirstMaterial(const GameObject& o) {
    auto* r = o.GetComponent<MeshRenderer>();
    return r ? r->sharedMaterial() : nullptr;
}

// Base for the template tests. gtest builds a new fixture for each test, so each starts with an
// empty in-memory profile and freshly registered templates, and nothing one test copies into the
// scene reaches the next.
class TemplatesTest : public EngineTest {
  protected:
    // The database is opened in the initialiser list because the body hands its raw pointer to
    // SetCurrent first, before physics, audio and the templates are set up.
    TemplatesTest() : profile_(ProfileDatabase::OpenInMemory()) {
        ProfileDatabase::SetCurrent(profile_.get());
        InstallPhysics(engine);
        InstallAudioModel(engine);
        RegisterVehicleTemplates();
    }

    // Loads the template and places an unrotated copy in the scene, so the copy's own axes match
    // the world's. An unknown path throws with the path in the message, which gtest reports as a
    // failure of the calling test instead of a null dereference.
    GameObject& Copy(const std::string& path, const Vec3& at = Vec3(0)) {
        GameObject* source = Resources::Load(path);
        if (!source) throw MissingObject("no template " + path);
        return engine.scene().Instantiate(*source, at, kIdentity);
    }
    // The path is relative to root, and a missing object gives null. Tests that dereference the
    // result directly rely on the layout that the two layout tests, for trucks and for trailers,
    // check with ASSERT_NE.
    static GameObject* At(GameObject& root, std::string_view path) {
        Transform* t = root.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Visits o itself first and then each subtree, depth first.
    static void EveryObject(GameObject& o, const std::function<void(GameObject&)>& f) {
        f(o);
        for (Transform* c : o.transform().children()) EveryObject(c->gameObject(), f);
    }
    static bool Below(const GameObject& o, const GameObject& ancestor) {
        return o.transform().IsChildOf(ancestor.transform());
    }

    // Owns the database for the length of the test; SetCurrent was given the bare pointer and not
    // the ownership.
    std::unique_ptr<ProfileDatabase> profile_;
};

// Runs each test body once per name in kTruckNames. The same name is the key into the catalogue
// and the last part of the template path, so the two must agree to the letter.
class TruckTemplateTest : public TemplatesTest,
                          public ::testing::WithParamInterface<std::string_view> {
  protected:
    // Dereferences the lookup unchecked, so every name in kTruckNames has to have its entry in the
    // catalogue.
    const TruckType& truckType() const { return *FindTruck(GetParam()); }
    std::string path() const { return "Truck/" + std::string(GetParam()); }
};

// Every path the scenes look up under a truck, with what must be on it.
enum class On { Nothing, Renderer, Camera, Projector, Animator, Sound };
// The path starts below the truck's root. "Nothing" still demands that the object exists; it just
// asks for no component on it.
struct Part {
    const char* path;
    On on;
};
// Holds what all trucks share. The wheels of a third axle, RL2 and RR2, are left out because they
// are expected just where the catalogue gives more than two axles; the copy test asks for them
// separately.
constexpr Part kTruckParts[] = {
    {"Chassis", On::Nothing},
    {paths::kChassisBody, On::Renderer},
    {paths::kChassisHead, On::Renderer},
    {"Chassis/Head/Interior", On::Nothing},
    {paths::kCabInterior, On::Renderer},
    {paths::kCabWheel, On::Renderer},
    {"Chassis/Head/Interior/Canvas/RpmNeedle", On::Renderer},
    {"Chassis/Head/Interior/Canvas/KmhNeedle", On::Renderer},
    {"Chassis/Head/Interior/Mirror/Sag", On::Camera},
    {"Chassis/Head/Interior/Wiper", On::Nothing},
    {"Chassis/Head/Interior/Wiper/Rain", On::Renderer},
    {"Chassis/Head/Interior/Wiper/Rain2", On::Renderer},
    {"Chassis/Head/Interior/Wiper/Wiper1", On::Animator},
    {"Chassis/Head/Interior/Wiper/Wiper2", On::Animator},
    {paths::kTopSlot, On::Nothing},
    {paths::kMiddleSlot, On::Nothing},
    {paths::kBottomSlot, On::Nothing},
    {"Chassis/Lights/Brake/Brake", On::Renderer},
    {paths::kIndicatorLeft, On::Renderer},
    {paths::kIndicatorRight, On::Renderer},
    {paths::kReverseLights, On::Renderer},
    {"Chassis/Lights/HeadLight/Projector", On::Projector},
    {"Chassis/Lights/HeadLight/Head", On::Renderer},
    {paths::kChassisShadow, On::Renderer},
    {"Wheel Models/FL", On::Renderer},
    {"Wheel Models/FR", On::Renderer},
    {"Wheel Models/RL", On::Renderer},
    {"Wheel Models/RR", On::Renderer},
    {"Wheel Colliders", On::Nothing},
    {paths::kConnectPoint, On::Nothing},
    {paths::kSoundAirBrake, On::Sound},
    {paths::kSoundBrakeOff, On::Sound},
    {paths::kSoundRetarder, On::Sound},
    {paths::kSoundHorn, On::Sound},
    {paths::kSoundStick, On::Sound},
    {paths::kSoundReverse, On::Sound},
    {paths::kSoundBlinker, On::Sound},
    {"All Audio Sources", On::Nothing},
    {"All Contact Particles", On::Nothing},
    {"CameraPos/1", On::Nothing},
    {"COM", On::Nothing},
    {"PlayerTraffic", On::Nothing},
};

// Sound asks for the source alone, since the copy test goes over all the clips itself, while an
// Animator counts only with a controller set.
bool Carries(const GameObject& o, On on) {
    switch (on) {
        case On::Nothing:
            return true;
        case On::Renderer:
            return Drawn(o);
        case On::Camera:
            return o.GetComponent<Camera>() != nullptr;
        case On::Projector:
            return o.GetComponent<Projector>() != nullptr;
        case On::Animator:
            return o.GetComponent<Animator>() != nullptr &&
                   o.GetComponent<Animator>()->controller() != nullptr;
        case On::Sound:
            return o.GetComponent<AudioSource>() != nullptr;
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return false;
}

TEST_P(TruckTemplateTest, CopyHasEveryPartTheScenesLookUp) {
    // The count is taken before the first Load so that building on demand can be seen: it must
    // grow with that Load, then stay the same over the second one, which has to hand back the same
    // object.
    const std::size_t before = engine.templates().ObjectCount();
    GameObject* source = Resources::Load(path());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->name(), GetParam());
    EXPECT_GT(engine.templates().ObjectCount(), before) << "built on first use";
    const std::size_t built = engine.templates().ObjectCount();
    EXPECT_EQ(Resources::Load(path()), source);
    EXPECT_EQ(engine.templates().ObjectCount(), built) << "built once";

    GameObject& truck = Copy(path());
    for (const Part& p : kTruckParts) {
        GameObject* o = At(truck, p.path);
        ASSERT_NE(o, nullptr) << p.path;
        EXPECT_TRUE(Carries(*o, p.on)) << p.path;
    }
    if (truckType().axles > 2) {
        EXPECT_NE(At(truck, "Wheel Models/RL2"), nullptr);
        EXPECT_NE(At(truck, "Wheel Models/RR2"), nullptr);
    }
    EXPECT_NE(truck.GetComponent<VehicleController>(), nullptr);
    EXPECT_NE(truck.GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(At(truck, paths::kChassisBody)->GetComponent<BoxCollider>(), nullptr);
    // Every sound source carries its clip, and nothing plays before the game asks.
    for (AudioSource* s : truck.GetComponentsInChildren<AudioSource>(true)) {
        EXPECT_NE(s->clip(), nullptr) << s->gameObject().Path();
        EXPECT_FALSE(s->isPlaying()) << s->gameObject().Path();
    }
    EXPECT_NE(At(truck, "All Audio Sources")->GetComponentInChildren<AudioSource>(true), nullptr);
    // gtest evaluates the streamed message only when the expectation fails, so front() is not
    // called on an empty log.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_P(TruckTemplateTest, TagsLayersAndWhatStartsHidden) {
    GameObject& truck = Copy(path());
    const int vehicleLayer = VehicleSettings::Get().vehicleLayer;
    GameObject& interior = *At(truck, "Chassis/Head/Interior");
    // The interior and everything below it belong on the default layer and all other objects on
    // the vehicle layer, so a part added to either side has to be given the layer of its side.
    EveryObject(truck, [&](GameObject& o) {
        const bool inside = &o == &interior || Below(o, interior);
        EXPECT_EQ(o.layer(), inside ? layer::Default : vehicleLayer) << o.Path();
    });

    // The body colliders hang under the object tagged "Player", inside the vehicle controller's
    // object, and at least one of them carries the tag itself.
    GameObject* player = nullptr;
    // Other objects in the scene may carry the tag, so only those below this truck count, and the
    // first one found is kept.
    for (GameObject* o : engine.scene().FindAllWithTag("Player"))
        if (Below(*o, truck)) player = player ? player : o;
    ASSERT_NE(player, nullptr);
    // Counts the solid boxes where both the box's object and its direct parent are tagged. The cab
    // head has a Rigidbody of its own, so the check on attachedRigidbody makes sure that these
    // boxes belong to the truck's main body and not to the cab's.
    int tagged = 0;
    for (BoxCollider* c : truck.GetComponentsInChildren<BoxCollider>(true)) {
        const Transform* parent = c->transform().parent();
        if (c->gameObject().CompareTag("Player") && !c->isTrigger() && parent &&
            parent->gameObject().CompareTag("Player")) {
            ++tagged;
            EXPECT_EQ(c->attachedRigidbody(), truck.GetComponent<Rigidbody>());
        }
    }
    EXPECT_GE(tagged, 1);
    // Model copies of "Chassis" (the menu map's tractor) drop the body's box and must keep no
    // other.
    EXPECT_EQ(At(truck, "Chassis")->GetComponentsInChildren<Collider>(true).size(), 1u);
    GameObject& traffic = *At(truck, "PlayerTraffic");
    EXPECT_EQ(traffic.tag(), "PlayerTraffic");
    ASSERT_NE(traffic.GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(traffic.GetComponent<BoxCollider>()->isTrigger());

    EXPECT_FALSE(interior.activeSelf());
    // These are the lamp groups, one level above the drawn meshes: "Chassis/Lights/Brake" is
    // switched off here, while "Chassis/Lights/Brake/Brake" is the mesh the parts table asks for.
    // Switching a group therefore switches all that hangs below it, such as the projector under
    // HeadLight.
    for (const char* lamp : {"Brake", "IndicatorLeft", "IndicatorRight", "Reverse", "HeadLight"})
        EXPECT_FALSE(At(truck, std::string("Chassis/Lights/") + lamp)->activeSelf()) << lamp;
    EXPECT_FALSE(At(truck, paths::kSoundReverse)->activeSelf());
    // These four lie below the interior, which is itself inactive, so activeInHierarchy would be
    // false whatever they were set to. activeSelf reads their own flag, which decides whether they
    // appear once the interior is switched on.
    for (const char* part : {"Rain", "Rain2", "Wiper1", "Wiper2"})
        EXPECT_FALSE(At(truck, std::string("Chassis/Head/Interior/Wiper/") + part)->activeSelf())
            << part;
    // Two side-mirror cameras drawing into small pictures, switched off until their behaviour
    // renders them; the mirror glass shows those pictures.
    const auto cameras = interior.GetComponentsInChildren<Camera>(true);
    ASSERT_EQ(cameras.size(), 2u);
    for (Camera* cam : cameras) {
        EXPECT_FALSE(cam->enabled()) << cam->gameObject().Path();
        ASSERT_NE(cam->targetTexture, nullptr);
        EXPECT_LE(cam->targetTexture->width, 256);
        // Becomes true if any renderer in the interior has this camera's target as its main
        // texture. Renderers without a material are passed over by the null check before the
        // texture is read.
        bool shown = false;
        for (MeshRenderer* r : interior.GetComponentsInChildren<MeshRenderer>(true))
            shown = shown ||
                    (r->sharedMaterial() && r->sharedMaterial()->mainTexture == cam->targetTexture);
        EXPECT_TRUE(shown) << cam->gameObject().Path();
    }
}

// The cab is a second rigid body hung on the truck's by a joint, so its rest pose, its joint and
// the wheels' references must all survive the copying.
TEST_P(TruckTemplateTest, CabRestsWhereTheRescuePutsItOnItsOwnSprungBody) {
    GameObject& truck = Copy(path());
    GameObject& head = *At(truck, paths::kChassisHead);
    EXPECT_EQ(head.transform().localPosition(), kCabRestPosition);
    // The rescue restores −90° about x for these five, none for the others.
    const bool tilted = GetParam() == "Daf" || GetParam() == "Iveco" || GetParam() == "Ford" ||
                        GetParam() == "Renault" || GetParam() == "Scania";
    const Quat rest = Euler(tilted ? -90.f : 0.f, 0, 0);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared: 1 means equal rotations, whichever sign was stored.
    EXPECT_NEAR(std::abs(glm::dot(head.transform().localRotation(), rest)), 1.f, 1e-5f);
    auto* joint = head.GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), truck.GetComponent<Rigidbody>())
        << "points at the copy's body";
    EXPECT_NE(head.GetComponent<Rigidbody>(), nullptr);
    // The cab's slot stands upright whatever the cab's rest rotation.
    const Vec3 up = At(truck, paths::kTopSlot)->transform().up();
    // The copy stands unrotated, so the slot's world up is also its up in the truck. For the
    // tilted cabs this holds only if something between the cab and the slot undoes the −90°.
    EXPECT_NEAR(up.y, 1.f, 1e-4f);
    // Each wheel collider moves the model of the same name in the copy.
    int wheels = 0;
    for (WheelCollider* w : truck.GetComponentsInChildren<WheelCollider>(true)) {
        ++wheels;
        ASSERT_NE(w->model.get(), nullptr) << w->gameObject().name();
        EXPECT_EQ(w->model->name(), w->gameObject().name());
        // The name alone would also match the wheel in the template. Lying below this copy's
        // "Wheel Models" shows that the reference was moved over to the copy; otherwise the
        // collider would turn a wheel outside the scene.
        EXPECT_TRUE(Below(*w->model.get(), *At(truck, "Wheel Models")));
    }
    // Two colliders an axle: a two-axle truck must have 4, a three-axle one 6.
    EXPECT_EQ(wheels, 2 * truckType().axles);
}

TEST_P(TruckTemplateTest, PaintIsItsOwnAndTheRestIsShared) {
    GameObject& truck = Copy(path());
    const GameObject& source = *Resources::Load(path());
    Material* cab = FirstMaterial(*At(truck, paths::kChassisHead));
    Material* body = FirstMaterial(*At(truck, paths::kChassisBody));
    ASSERT_NE(cab, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(cab, body) << "cab and body are painted apart";
    EXPECT_EQ(cab->shader()->name(), "Standard (Specular setup)");
    // The catalogue colour is on the paint until the game repaints it; "Grey" is the bare paint.
    const std::string_view first = truckType().firstPaint;
    // The textures are compared by address. That works because loading the same colour path again
    // gives the same object, which PaintColoursAreSharedTexturesAndGreyIsNone checks.
    const auto expected = first == "Grey"
                              ? nullptr
                              : Resources::LoadAsset<Texture>("Truck/Colors/" + std::string(first));
    EXPECT_EQ(cab->GetTexture("_DetailAlbedoMap"), expected);
    EXPECT_EQ(body->GetTexture("_DetailAlbedoMap"), expected);
    EXPECT_TRUE(cab->HasProperty("_SpecularHighlights"));
    // The copy draws the template's own meshes and materials.
    for (const char* p : {paths::kChassisHead, paths::kChassisBody, "Wheel Models/FL"}) {
        // Equal addresses, not equal contents: a copy that cloned its meshes would fail here even
        // if it looked the same.
        EXPECT_EQ(At(truck, p)->GetComponent<MeshFilter>()->sharedMesh,
                  source.transform().Find(p)->gameObject().GetComponent<MeshFilter>()->sharedMesh)
            << p;
        EXPECT_EQ(FirstMaterial(*At(truck, p)),
                  FirstMaterial(source.transform().Find(p)->gameObject()))
            << p;
    }
    // One brake-lamp material for every truck and trailer: a colour change reaches them all.
    GameObject& trailer = Copy("Trailer/Container");
    EXPECT_EQ(FirstMaterial(*At(truck, "Chassis/Lights/Brake/Brake")),
              FirstMaterial(*At(trailer, "Chassis/Lights/Brake/Brake")));
    EXPECT_EQ(FirstMaterial(*At(truck, "Chassis/Head/Interior/Wiper/Rain")),
              FirstMaterial(*At(truck, "Chassis/Head/Interior/Wiper/Rain2")));
    EXPECT_TRUE(FirstMaterial(*At(truck, paths::kCabInterior))->HasProperty("_EmisColor"));
    EXPECT_TRUE(FirstMaterial(*At(truck, paths::kCabWheel))->HasProperty("_EmisColor"));
    // Three indices make a triangle, and a mesh used by several filters counts once for each of
    // them. A template with 8,997 indices has 2,999 triangles and passes; 9,000 indices make 3,000
    // and fail. Hidden parts count as well.
    const std::size_t triangles = [&] {
        std::size_t n = 0;
        for (MeshFilter* f : source.GetComponentsInChildren<MeshFilter>(true))
            n += f->sharedMesh->indices.size() / 3;
        return n;
    }();
    EXPECT_LT(triangles, 3000u) << "low-poly";
}

// Goes through one continuous run: settle, drive off alone, stop, couple, pull away. Each stage
// starts from the state the one before it left, so the order of the steps matters.
TEST_P(TruckTemplateTest, StandsOnTheRoadAndDrivesOffWithATrailer) {
    MakeGround(engine.scene());
    GameObject& truck = Copy(path());
    auto& vc = *truck.GetComponent<VehicleController>();
    Frames(60);
    const Transform& t = truck.transform();
    // The truck was placed at height 0, so after settling its origin must still be near the road:
    // a wrong wheel radius or suspension length would show here as a truck that sinks or stands
    // too high.
    EXPECT_NEAR(t.position().y, 0.f, 0.12f) << "rests on its wheels";
    EXPECT_GT(t.up().y, 0.995f);
    for (WheelCollider* w : vc.wheels()) EXPECT_TRUE(w->isGrounded()) << w->gameObject().name();

    EXPECT_FALSE(vc.engineRunning) << "a truck is delivered parked, engine off";
    vc.KillOrStartEngine();
    Frames(90);
    vc.throttleInput = 1;
    Frames(4 * 60);
    // The factor 3.6 turns metres per second into km/h, so the limit of 20 is about 5.6 m/s. The
    // truck started at the origin facing along z, which is why z shows the distance covered and x
    // the drift to the side.
    EXPECT_GT(vc.forwardSpeed() * 3.6f, 20.f);
    EXPECT_GT(t.position().z, 10.f);
    EXPECT_LT(std::abs(t.position().x), 0.5f);

    // Stop, then couple a loaded trailer parked behind the fifth wheel and pull it away.
    vc.throttleInput = 0;
    vc.brakeInput = 1;
    // Steps one frame at a time and leaves as soon as the truck is almost still. The limit of 600
    // frames keeps a truck that does not slow down from hanging the test.
    for (int i = 0; i < 10 * 60 && vc.speed() > 0.2f; ++i) Frames(1);
    vc.brakeInput = 0;
    // Read after the stop, because the trailer is placed from it. Its origin goes kKingpinZ and
    // another 0.3 behind the fifth wheel, so with the fifth wheel at z = 20 the kingpin stands at
    // 19.7, and coupling has to close that gap.
    const Vec3 fifth = At(truck, paths::kConnectPoint)->transform().position();
    GameObject& trailer =
        Copy("Trailer/CurtainSide", {fifth.x, kTrailerOriginHeight, fifth.z - kKingpinZ - 0.3f});
    auto& tc = *trailer.GetComponent<TrailerController>();
    ASSERT_TRUE(tc.Connect(vc));
    Rig rig{&vc, vc.rigidbody(), &tc, trailer.GetComponent<Rigidbody>(),
            trailer.GetComponent<ConfigurableJoint>()};
    Frames(60);
    // Taken after the coupled rig has had 60 frames to settle, so that the pull of closing the gap
    // is not counted as distance driven.
    const float startZ = trailer.transform().position().z;
    vc.throttleInput = 1;
    float widest = 0;
    // Keeps the largest gap of the whole run, since the joint could stretch while the truck pulls
    // hard and have closed again by the last frame.
    for (int i = 0; i < 6 * 60; ++i) {
        Frames(1);
        widest = std::max(widest, KingpinGap(rig));
    }
    EXPECT_GT(trailer.transform().position().z - startZ, 10.f);
    EXPECT_LT(widest, 0.1f);
    EXPECT_LT(std::abs(HitchAngle(rig)), 3.f);
    EXPECT_GT(trailer.transform().up().y, 0.99f);
    // The sprung cab rocks within its limits and stays on its mounts.
    const Transform& head = At(truck, paths::kChassisHead)->transform();
    EXPECT_LT(glm::length(head.localPosition() - kCabRestPosition), 0.03f);
    // The angle between two rotations is twice the arc cosine of their absolute dot product:
    // 0.9997 gives about 2.8°, inside the limit of 4.5°. Rounding can push the product just above
    // 1, where acos returns NaN, hence the min.
    const float off = glm::degrees(
        2.f * std::acos(std::min(1.f, std::abs(glm::dot(head.localRotation(),
                                                        Euler(truckType().cabPitch, 0, 0))))));
    EXPECT_LT(off, 4.5f);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// The truck's name becomes the test's suffix as it stands, and gtest takes only letters, digits
// and underscores there, so a truck name with a blank or a dash would need cleaning as the
// trailers' names do.
INSTANTIATE_TEST_SUITE_P(Trucks, TruckTemplateTest, ::testing::ValuesIn(kTruckNames),
                         [](const auto& info) { return std::string(info.param); });

// Runs each test once per name in kTrailerNames. The name goes into the path untrimmed, because a
// blank at its end is part of the template's name.
class TrailerTemplateTest : public TemplatesTest,
                            public ::testing::WithParamInterface<std::string_view> {
  protected:
    std::string path() const { return "Trailer/" + std::string(GetParam()); }
};

TEST_P(TrailerTemplateTest, CopyHasTheLayoutAndParksUntilCoupled) {
    GameObject* source = Resources::Load(path());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->name(), GetParam()) << "the catalogue name, trailing blank included";
    GameObject& trailer = Copy(path());
    EXPECT_EQ(trailer.tag(), "Trailer");
    for (const char* p : {"Chassis", paths::kChassisBody, paths::kChassisShadow,
                          paths::kBrakeLights, paths::kIndicatorLeft, paths::kIndicatorRight,
                          paths::kReverseLights, "Static", paths::kConnectPoint, "Wheel Models/LF",
                          "Wheel Models/LM", "Wheel Models/LR", "Wheel Colliders"})
        ASSERT_NE(At(trailer, p), nullptr) << p;
    EXPECT_TRUE(Drawn(*At(trailer, paths::kChassisBody)));
    // Looks at direct children only; Drawn's true adds 1 and its false 0.
    int drawnChildren = 0;
    for (Transform* c : At(trailer, paths::kChassisBody)->transform().children())
        drawnChildren += Drawn(c->gameObject());
    EXPECT_GE(drawnChildren, 1) << "the body or load is a child with a renderer of its own";
    for (const char* lamp : {"Brake", "IndicatorLeft", "IndicatorRight", "Reverse"})
        EXPECT_FALSE(At(trailer, std::string("Chassis/Lights/") + lamp)->activeSelf()) << lamp;

    auto* body = trailer.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Kinematic and with a joint tied to nothing, the parked trailer is moved by neither gravity
    // nor pushes. Both are checked before any coupling, along with the controller's own connected
    // flag.
    EXPECT_TRUE(body->isKinematic());
    auto* joint = trailer.GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), nullptr);
    // The joint's anchor has to sit on the connect point, as the trailer is held and turns there;
    // moving one without the other would make it swing about a spot beside its kingpin.
    EXPECT_EQ(joint->anchor(), At(trailer, paths::kConnectPoint)->transform().localPosition());
    EXPECT_LE(joint->anchor().y, 0.f) << "coupling lifts the trailer by the kingpin's |y|";
    auto* tc = trailer.GetComponent<TrailerController>();
    ASSERT_NE(tc, nullptr);
    EXPECT_FALSE(tc->connected);

    // Solid colliders sit directly under the root (the parking spot knows them by that).
    int direct = 0;
    for (Collider* c : trailer.GetComponentsInChildren<Collider>(true))
        if (!c->isTrigger()) {
            EXPECT_EQ(c->transform().parent(), &trailer.transform()) << c->gameObject().Path();
            ++direct;
        }
    EXPECT_GE(direct, 1);
    const int vehicleLayer = VehicleSettings::Get().vehicleLayer;
    // Unlike the trucks, a trailer has no interior to exempt, so its root and every object below
    // it must be on the vehicle layer.
    EveryObject(trailer, [&](GameObject& o) { EXPECT_EQ(o.layer(), vehicleLayer) << o.Path(); });
    const auto wheels =
        At(trailer, "Wheel Colliders")->GetComponentsInChildren<WheelCollider>(true);
    EXPECT_EQ(static_cast<int>(wheels.size()), 2 * FindTrailer(GetParam())->axles);
    // Asks only that the model lies in this copy, not that the names match as on the trucks, so
    // colliders may share a wheel model.
    for (WheelCollider* w : wheels)
        EXPECT_TRUE(w->model && Below(*w->model.get(), *At(trailer, "Wheel Models")));
}

// Every trailer is tried behind the same truck, so a failure for one name points to that trailer
// and not to the pairing.
TEST_P(TrailerTemplateTest, CouplesToATruckAndFollowsIt) {
    MakeGround(engine.scene());
    GameObject& truck = Copy("Truck/Renault");
    auto& vc = *truck.GetComponent<VehicleController>();
    const Vec3 fifth = At(truck, paths::kConnectPoint)->transform().position();
    // Puts the kingpin exactly at the fifth wheel's z, without the 0.3 gap of the truck test. The
    // truck has not moved yet, so its connect point can be read straight after copying.
    GameObject& trailer = Copy(path(), {0, kTrailerOriginHeight, fifth.z - kKingpinZ});
    auto& tc = *trailer.GetComponent<TrailerController>();
    ASSERT_TRUE(tc.Connect(vc));
    Rig rig{&vc, vc.rigidbody(), &tc, trailer.GetComponent<Rigidbody>(),
            trailer.GetComponent<ConfigurableJoint>()};
    Frames(60);
    EXPECT_LT(KingpinGap(rig), 0.05f);
    EXPECT_NEAR(trailer.transform().position().y, kTrailerOriginHeight, 0.15f)
        << "stands level on its wheels";
    for (WheelCollider* w : trailer.GetComponentsInChildren<WheelCollider>(true))
        EXPECT_TRUE(w->isGrounded()) << w->gameObject().name();

    if (!vc.engineRunning) vc.KillOrStartEngine();
    Frames(90);
    vc.throttleInput = 1;
    // Steers while pulling, so the kingpin has to hold in a bend. The rig is meant to fold here,
    // which is why the gap and the uprightness are checked but not the hitch angle.
    vc.steerInput = 0.3f;
    Frames(5 * 60);
    EXPECT_GT(ForwardKmh(rig), 15.f);
    EXPECT_LT(KingpinGap(rig), 0.1f);
    EXPECT_GT(trailer.transform().up().y, 0.98f);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

INSTANTIATE_TEST_SUITE_P(Trailers, TrailerTemplateTest, ::testing::ValuesIn(kTrailerNames),
                         [](const auto& info) {
                             // gtest refuses blanks in test names, so those at the end are cut
                             // from the suffix while the parameter keeps them. Suffixes must also
                             // be unique: two trailers whose names differ only in trailing blanks
                             // would collide.
                             std::string name(info.param);
                             while (!name.empty() && name.back() == ' ') name.pop_back();
                             return name;
                         });

// Puts all 51 listed fits (14 top, 16 middle, 21 bottom) on a truck and checks that the item's
// model touches it at the right spot, which catches a wrong position, rotation or scale in any
// row.
TEST_F(TemplatesTest, ItemPlacementsPutEachItemOnItsTruck) {
    EXPECT_EQ(TopItemFits().size(), 14u);
    EXPECT_EQ(MiddleItemFits().size(), 16u);
    EXPECT_EQ(BottomItemFits().size(), 21u);
    const auto& volvo = TopItemFits()[0];
    EXPECT_EQ(volvo.truck, "Volvo");
    EXPECT_EQ(volvo.pos, Vec3(-0.013f, 2.593f, 2.47f));

    // Ties a slot's holder on the truck to its folder name and its table of fits. The span does
    // not own the rows; it looks into a table that must outlive the loop.
    struct Slot {
        const char* holder;
        const char* name;
        std::span<const UpgradeFit> fits;
    };
    for (const Slot& slot : {Slot{paths::kTopSlot, "Top", TopItemFits()},
                             Slot{paths::kMiddleSlot, "Middle", MiddleItemFits()},
                             Slot{paths::kBottomSlot, "Bottom", BottomItemFits()}}) {
        for (const UpgradeFit& fit : slot.fits) {
            SCOPED_TRACE(fmt::format("{} {} {}", slot.name, fit.truck, fit.item));
            GameObject& truck = Copy("Truck/" + std::string(fit.truck));
            GameObject& holder = *At(truck, slot.holder);
            GameObject* source =
                Resources::Load(fmt::format("Truck/Upgrade/{}/{}", slot.name, fit.item));
            ASSERT_NE(source, nullptr);
            // The item is hung under the holder first and given its placement afterwards, because
            // the fit's numbers are local to the holder.
            GameObject& item = engine.scene().Instantiate(*source, &holder.transform());
            item.transform().SetLocalPosition(fit.pos);
            item.transform().SetLocalEulerAngles(fit.rot);
            item.transform().SetLocalScale(fit.scale);
            // Where the item's model meets the truck, in the truck's frame: roof front edge, bumper
            // front, between the axles.
            const TruckType& truckType = *FindTruck(fit.truck);
            // The folder name picks the slot, and whatever is neither "Top" nor "Middle" counts as
            // the bottom one, so a fourth slot would need its own branch here and in the expected
            // point below.
            const ItemFrame rest =
                ItemRestFrame(std::string_view(slot.name) == "Top"      ? UpgradeSlot::Top
                              : std::string_view(slot.name) == "Middle" ? UpgradeSlot::Middle
                                                                        : UpgradeSlot::Bottom,
                              fit.item);
            // Finds the item-local point that the rest frame carries to zero, by undoing origin,
            // rotation and scale. With no rotation, origin (0, 0.5, 0) and scale 2 that is (0,
            // -0.25, 0). It then goes through the item's placement into the world and back into
            // the truck's frame.
            const Vec3 meets =
                truck.transform().InverseTransformPoint(item.transform().TransformPoint(
                    glm::inverse(Euler(rest.rot)) * (-rest.origin) / rest.scale));
            // RoofFront gives a flat pair with the distance forward in x and the height in y, so
            // the two change places on their way into the truck's frame. All three targets lie on
            // the truck's centre line.
            Vec3 expected = std::string_view(slot.name) == "Top"
                                ? Vec3(0, RoofFront(truckType).y, RoofFront(truckType).x)
                            : std::string_view(slot.name) == "Middle" ? Vec3(0, 1.0f, 3.62f)
                                                                      : Vec3(0, 0.75f, 0.3f);
            EXPECT_LT(glm::length(meets - expected), 0.04f)
                << meets.x << " " << meets.y << " " << meets.z;
            // The rest rotation is undone here too, as the item's own y axis need not be the
            // model's up. Normalising keeps the item's scale out of the comparison.
            const Vec3 modelUp =
                item.transform().TransformDirection(glm::inverse(Euler(rest.rot)) * Vec3(0, 1, 0));
            EXPECT_GT(glm::normalize(modelUp).y, 0.99f) << "the model stands upright";
            // Takes the item along with its truck, so the next fit finds the origin empty.
            engine.scene().Destroy(truck);
        }
    }
}

TEST_F(TemplatesTest, EveryItemLoadsAndTopItemsCarryAHiddenLight) {
    for (auto [slot, count] :
         {std::pair{"Top", kTopItems}, {"Middle", kMiddleItems}, {"Bottom", kBottomItems}})
        for (int i = 1; i <= count; ++i) {
            // Items are numbered from 1, so the count itself is the last valid number.
            const std::string path = fmt::format("Truck/Upgrade/{}/{}", slot, i);
            GameObject* item = Resources::Load(path);
            ASSERT_NE(item, nullptr) << path;
            EXPECT_EQ(item->layer(), VehicleSettings::Get().vehicleLayer);
            GameObject* light = At(*item, "Light");
            // Checks both directions at once: a top item without a light fails, and so does a
            // middle or bottom item that has one.
            EXPECT_EQ(light != nullptr, std::string_view(slot) == "Top") << path;
            if (light) {
                EXPECT_FALSE(light->activeSelf());
            }
        }
    // A number beyond the range gives null instead of throwing. Together with the loop above this
    // bounds the counts: it can pass only with kTopItems at most 2 and kMiddleItems at most 3, so
    // adding items means changing these lines.
    EXPECT_EQ(Resources::Load("Truck/Upgrade/Top/3"), nullptr);
    EXPECT_EQ(Resources::Load("Truck/Upgrade/Middle/4"), nullptr);
}

TEST_F(TemplatesTest, PaintColoursAreSharedTexturesAndGreyIsNone) {
    struct Hue {
        const char* name;
        int strongest;  ///< 0 red, 1 green, 2 blue
    };
    for (const Hue& h : {Hue{"Red", 0}, {"Yellow", 0}, {"Orange", 0}, {"Green", 1}, {"Blue", 2}}) {
        auto texture = Resources::LoadAsset<Texture>(std::string("Truck/Colors/") + h.name);
        ASSERT_NE(texture, nullptr) << h.name;
        EXPECT_EQ(Resources::LoadAsset<Texture>(std::string("Truck/Colors/") + h.name), texture);
        // Guards the reads below, which take the first three channels of the first pixel.
        ASSERT_GE(texture->pixels.size(), 4u);
        const auto* p = texture->pixels.data();
        for (int k = 0; k < 3; ++k)
            if (k != h.strongest) {
                // Strictly greater, so for yellow and orange the red must exceed the green: a
                // yellow with equal red and green would fail.
                EXPECT_GT(p[h.strongest], p[k]) << h.name;
            }
    }
    // "Grey" has no texture at all, which is what the paint test expects for trucks whose first
    // paint is grey.
    EXPECT_EQ(Resources::LoadAsset<Texture>("Truck/Colors/Grey"), nullptr);
    EXPECT_FALSE(Resources::HasTemplate("Truck/Colors/Grey"));
}

TEST_F(TemplatesTest, ParkSpotIsATriggerBayAlongItsHeading) {
    // Placed away from the origin and turned by 90°, so a volume that ignored the spot's position
    // or heading would fail the two checks below.
    GameObject& spot =
        engine.scene().Instantiate(*Resources::Load("ParkSpot"), {100, 0, 50}, Euler(0, 90, 0));
    auto* volume = spot.GetComponent<BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    // A trailer lies along the spot's forward axis: 6 m along it is inside, 6 m across is not.
    EXPECT_TRUE(volume->ContainsPoint(spot.transform().position() +
                                      spot.transform().forward() * 6.f + Vec3(0, 1.5f, 0)));
    EXPECT_FALSE(volume->ContainsPoint(spot.transform().position() +
                                       spot.transform().right() * 6.f + Vec3(0, 1.5f, 0)));
    ASSERT_NE(At(spot, "Lines"), nullptr);
    EXPECT_TRUE(Drawn(*At(spot, "Lines")));
}

TEST_F(TemplatesTest, CubemapIsOneCubeRenderTarget) {
    auto cube = Resources::LoadAsset<RenderTexture>("Cubemap");
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->isCubemap);
    EXPECT_GT(cube->width, 0);
    // Asking for the base type must give the same object, so whoever draws into the cube and
    // whoever samples it as a plain texture share one picture.
    EXPECT_EQ(Resources::LoadAsset<Texture>("Cubemap"), cube);
}

class TutorialTest : public TemplatesTest {
  protected:
    // Builds a new canvas named "UI" on each call and hangs the tutorial below it. A test that
    // calls it repeatedly should go by the returned object, since the path through "UI" no longer
    // names a single one.
    GameObject& Show() {
        RectTransform& ui = CreateUiObject(engine.scene(), "UI", nullptr);
        ui.gameObject().AddComponent<Canvas>();
        return engine.scene().Instantiate(*Resources::Load("Tutorial"), &ui.transform());
    }
    // Uses activeInHierarchy, so a page also counts as hidden when a parent is switched off.
    static bool Shown(GameObject& tutorial, int page) {
        return At(tutorial, fmt::format("Start/Page{}", page))->activeInHierarchy();
    }
};

TEST_F(TutorialTest, GreetsThePlayerAndTurnsItsPages) {
    GameObject& tutorial = Show();
    // Instantiate adds "(Clone)" to the copy's name, so code that looks the tutorial up by its
    // full path has to include it.
    EXPECT_EQ(engine.scene().Find("UI/Tutorial(Clone)/Start/Page1/Shadow/Welcome"),
              At(tutorial, paths::kTutorialWelcome));
    ASSERT_NE(At(tutorial, paths::kTutorialWelcome)->GetComponent<Text>(), nullptr);
    EXPECT_TRUE(Shown(tutorial, 1));
    EXPECT_FALSE(Shown(tutorial, 2));

    // Fires the button's event directly, without pointer input. Each page has buttons of its own,
    // and the handlers must act on this copy's pages; the walk goes 1, 2, 3 and back to 2.
    At(tutorial, "Start/Page1/Next")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(Shown(tutorial, 1));
    EXPECT_TRUE(Shown(tutorial, 2));
    At(tutorial, "Start/Page2/Next")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(Shown(tutorial, 3));
    At(tutorial, "Start/Page3/Back")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(Shown(tutorial, 2));

    At(tutorial, paths::kTutorialClose)->GetComponent<Button>()->onClick.Invoke();
    // The tutorial must be gone from lookups at once, before another frame runs. The frame after
    // that gives anything still referring to it the chance to log an error.
    EXPECT_EQ(engine.scene().Find("UI/Tutorial(Clone)"), nullptr);
    Frames(1);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(TutorialTest, SpeaksTheLanguageOfTheRestOfTheGame) {
    struct Case {
        const char* lang;  ///< null: a profile that never stored one
        bool chinese;
    };
    // The case without a language comes first on purpose: all cases share one profile, and after
    // the first setLang it would no longer be one that never stored a language. "de" stands for
    // the languages that fall back to English here.
    for (const Case& c : {Case{nullptr, true}, {"zh", true}, {"en", false}, {"de", false}}) {
        // Drops the manager left by the previous case, so this one starts with a new instance.
        LocalizationManager::Release();
        if (c.lang) LocalizationManager::GetInstance().setLang(c.lang);
        GameObject& tutorial = Show();
        // A reference into the copy's Text component, valid only until the tutorial is destroyed
        // at the end of the case.
        const std::string& title = At(tutorial, "Start/Page2/Title")->GetComponent<Text>()->text;
        EXPECT_EQ(title, c.chinese ? "驾驶" : "Driving") << (c.lang ? c.lang : "none stored");
        engine.scene().Destroy(tutorial);
    }
    // The manager is shared by the whole process, so without this a later test would start with
    // the instance left in the last case's language.
    LocalizationManager::Release();
}

}  // namespace
}  // namespace fw::platform::test
