/*
 * Builds a small main scene entirely in code and runs it for the tests. Launch replaces the
 * engine, registers the templates and the scene builder with the new one, installs UI, physics and
 * animation, and then loads the scene; the controller on the main camera is attached once the
 * other objects exist. The in-memory profile belongs to the fixture and not to the engine, so what
 * one launch saves is what the next one reads. Tests therefore write their settings or job first,
 * then launch, step frames and look at the scene, the profile or the collected warnings.
 */
#include "scene/main_scene_fixture.h"

#include <cstdio>
#include <functional>

#include "jobs/navigation_path.h"
#include "platform/animation/animation.h"
#include "platform/core/application.h"
#include "platform/core/resources.h"
#include "platform/core/spline.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/follow.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/main_scene_physics.h"
#include "vehicle/steering_wheel.h"

namespace fw::test {

using namespace platform;

namespace {

constexpr const char* kSceneName = "Test/MainFixture";
// The scene builder is registered as a function without arguments, so Launch hands it the gaps
// through this global, which must be set before the scene is loaded.
SceneGaps g_gaps;

GameObject& Make(World& w, const char* name, GameObject& parent, Vec3 at = {0, 0, 0}) {
    GameObject& o = w.Create(name, &parent.transform());
    o.transform().SetLocalPosition(at);
    return o;
}

void Paint(GameObject& o, const char* material, Vec3 size = {1, 1, 1}) {
    o.AddComponent<MeshFilter>(Mesh::Box(size));
    o.AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Find("Standard"), material));
}

void BuildTruck(GameObject& root) {
    World& w = root.world();
    root.SetLayer(VehicleSettings::Get().vehicleLayer);
    GameObject& chassis = Make(w, "Chassis", root);
    GameObject& body = Make(w, "Body", chassis, {0, 0.8f, -0.2f});
    Paint(body, "Body", {2.5f, 1.2f, 6.8f});
    GameObject& head = Make(w, "Head", chassis, {0, 1.85f, 1.7f});
    Paint(head, "Cab", {2.4f, 2.2f, 2.3f});
    GameObject& inside = Make(w, "Interior", head);
    // Switching off the outer Interior hides the cabin and the steering wheel together, while the
    // inner object of the same name carries the cabin's mesh.
    inside.SetActive(false);
    Paint(Make(w, "Interior", inside), "Interior");
    Paint(Make(w, "Wheel", inside), "SteeringWheel");
    // The Top slot hangs under the head and the other two under the chassis, so the paths differ:
    // Chassis/Head/Upgrade/Top, but Chassis/Upgrade/Middle.
    Make(w, "Top", Make(w, "Upgrade", head));
    GameObject& slots = Make(w, "Upgrade", chassis);
    Make(w, "Middle", slots);
    Make(w, "Bottom", slots);
    GameObject& stat = Make(w, "Static", root);
    // Pairs with the trailer's ConnectPoint at (0, 0, 5.7). When the two points meet with both
    // vehicles facing the same way, the trailer's origin lies 1.2 + 5.7 = 6.9 m behind the truck's
    // and 1.2 m above it.
    Make(w, "ConnectPoint", stat, {0, 1.2f, -1.2f});
    AddTruckPhysics(root);
}

void BuildTrailer(GameObject& root) {
    World& w = root.world();
    // MainSceneTest::Trailer finds the trailer by this tag, not by its name.
    root.SetTag("Trailer");
    root.SetLayer(VehicleSettings::Get().vehicleLayer);
    GameObject& chassis = Make(w, "Chassis", root);
    GameObject& body = Make(w, "Body", chassis, {0, 1.2f, 0});
    Paint(body, "TrailerFrame", {2.5f, 0.4f, 13.6f});
    Paint(Make(w, "Box", body, {0, 1.3f, 0}), "TrailerBox", {2.5f, 2.6f, 13.6f});
    Make(w, "Shadow", chassis);
    GameObject& stat = Make(w, "Static", root);
    Make(w, "ConnectPoint", stat, {0, 0, 5.7f});
    GameObject& wheels = Make(w, "Wheel Models", root);
    Make(w, "LF", wheels);
    AddTrailerPhysics(root);
}

// A route piece authored in world coordinates: the route object turns it over (180° about x,
// 2 m down), so its points are stored in that frame.
void BuildPiece(GameObject& piece, Vec3 from, Vec3 to) {
    World& w = piece.world();
    piece.AddComponent<Spline>();
    for (int i = 0; i <= 4; ++i) {
        const Vec3 p = from + (to - from) * (static_cast<float>(i) / 4);
        // Undoes the route's pose in advance. The road start (0, 0, 100) is stored as (0, -2,
        // -100); the half turn about x makes it (0, 2, 100), and the 2 m drop brings it back to
        // (0, 0, 100). This holds only while the parents in between stay at zero.
        Make(w, "Point", piece, {p.x, -(p.y + 2), -p.z});
    }
}

void BuildNavigation(GameObject& root) {
    using places::kRoadLength;
    using places::kRoadStart;
    World& w = root.world();
    GameObject& city = Make(w, "City", root);
    // The lengths add up to the 1200 m that the route tests expect: 100 m of city exit, 1000 m of
    // A1 and 100 m of city entry. The 5 m link is laid too but is not part of that total.
    BuildPiece(Make(w, "BerlinExit", city), {0, 0, 0}, kRoadStart);
    const Vec3 end = kRoadStart + Vec3(0, 0, kRoadLength);
    BuildPiece(Make(w, "BremenEnter", city), end + Vec3(0, 0, 100), end);
    BuildPiece(Make(w, "LeipzigEnter", city), end + Vec3(100, 0, 0), end);
    GameObject& roads = Make(w, "Roads", root);
    GameObject& a1 = Make(w, "A1", roads);
    BuildPiece(a1, kRoadStart, end);
    // Lists the destinations a road serves for each starting city. Berlin to Bremen takes A1 and
    // A1-link; A9 is listed only for Leipzig to Bremen and has to stay out of that route.
    a1.AddComponent<NavigationPath>().NavigateTo = {{"Berlin", {"Bremen", "Leipzig"}}};
    GameObject& link = Make(w, "A1-link", roads);
    BuildPiece(link, end, end + Vec3(0, 0, 5));
    link.AddComponent<NavigationPath>().NavigateTo = {{"Berlin", {"Bremen"}}};
    GameObject& other = Make(w, "A9", roads);
    BuildPiece(other, {500, 0, 0}, {900, 0, 0});
    other.AddComponent<NavigationPath>().NavigateTo = {{"Leipzig", {"Bremen"}}};
    Make(w, "Junction", root);
}

void RegisterTemplates() {
    for (const char* truck : {"Renault", "Volvo", "Daf"})
        Resources::RegisterTemplate(std::string("Truck/") + truck, BuildTruck);
    Resources::RegisterTemplate("Trailer/CurtainSide", BuildTrailer);
    Resources::RegisterTemplate("Tutorial", [](GameObject& root) {
        World& w = root.world();
        Make(w, "Welcome", Make(w, "Shadow", Make(w, "Page1", Make(w, "Start", root))))
            .AddComponent<Text>();
    });
    const struct {
        const char* slot;
        int items;
    } slots[] = {{"Top", 2}, {"Middle", 3}, {"Bottom", 3}};
    // The index is captured by value because the builder runs after the loop has moved on. Each
    // item gets its own offset, such as x = 0.5 for item 1 and 1.5 for item 3, along with a turn
    // and a doubled scale.
    for (const auto& s : slots)
        for (int i = 1; i <= s.items; ++i)
            Resources::RegisterTemplate(fmt::format("Truck/Upgrade/{}/{}", s.slot, i),
                                        [i](GameObject& root) {
                                            root.transform().SetLocalPosition(
                                                {0.5f * static_cast<float>(i), 0.25f, -0.75f});
                                            root.transform().SetLocalEulerAngles({0, 90, 0});
                                            root.transform().SetLocalScale({2, 2, 2});
                                        });
    Resources::RegisterTemplate("Navigation", BuildNavigation);
    Resources::RegisterTemplate("ParkSpot", [](GameObject&) {});
    for (const char* colour : {"Red", "Yellow", "Blue"})
        Resources::RegisterAsset<Texture>(std::string("Truck/Colors/") + colour, [colour] {
            return std::make_shared<Texture>(colour, 4, 4);
        });
    Resources::RegisterAsset<RenderTexture>("Cubemap", [] {
        auto cube = std::make_shared<RenderTexture>("Cubemap", 64, 64);
        cube->isCubemap = true;
        return cube;
    });
}

RectTransform& Ui(World& w, const char* name, GameObject& parent, Vec2 at = {0, 0},
                  Vec2 size = {100, 60}) {
    RectTransform& r = CreateUiObject(w, name, &parent.transform());
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return r;
}

// Each dashboard element slides or grows back to where it is laid out.
void Returns(RectTransform& r) {
    auto clip = std::make_shared<AnimationClip>("Return");
    // The resting place is read here, so an element must be positioned before this call. The clip
    // lasts 0.2 s, or 12 frames, and keeps x fixed: Pause rises from y = -350 to 500, while
    // BottomBg sinks from -350 to -500.
    const Vec2 at = r.anchoredPosition;
    clip->AddCurve("", AnimatedProperty::LocalScale, {{0, {0, 0, 0}}, {0.2f, {1, 1, 1}}});
    clip->AddCurve("", AnimatedProperty::AnchoredPosition,
                   {{0, {at.x, -350, 0}}, {0.2f, {at.x, at.y, 0}}});
    r.gameObject().AddComponent<Animation>().AddClip(clip);
}

void BuildUi(World& w) {
    GameObject& ui = w.Create("UI");
    ui.AddComponent<Canvas>();
    RectTransform& transition = Ui(w, "Transition", ui);
    transition.Stretch();
    transition.gameObject().AddComponent<Image>().color = {0, 0, 0, 1};
    transition.gameObject().SetActive(false);
    if (g_gaps.startButton) {
        RectTransform& start = Ui(w, "StartEngine", ui, {0, -200});
        start.gameObject().AddComponent<Image>();
        start.gameObject().AddComponent<Button>();
        start.gameObject().SetActive(false);
    }
    Ui(w, "Warn", ui).gameObject().SetActive(false);

    GameObject& dash = Ui(w, "DashBoard", ui).gameObject();
    dash.GetComponent<RectTransform>()->Stretch();
    for (const char* gauge : {"Fuel", "TruckDamage"}) {
        RectTransform& holder = Ui(w, gauge, dash, {gauge[0] == 'F' ? -700.f : 700.f, -400});
        Returns(holder);
        // Only the Radial image is left out. The Fuel holder and its clip remain, so the gap
        // affects the gauge's own path and nothing else.
        if (gauge[0] == 'F' && !g_gaps.fuelGauge) continue;
        auto& fill = Ui(w, "Radial", holder.gameObject()).gameObject().AddComponent<Image>();
        fill.type = ImageType::Filled;
    }
    RectTransform& nav = Ui(w, "Nav", dash, {600, 380});
    Returns(nav);
    // Two labels share the name KmLeft, one under Nav/Text and one under InCam, so only the longer
    // path tells them apart.
    Ui(w, "KmLeft", Ui(w, "Text", nav.gameObject()).gameObject()).gameObject().AddComponent<Text>();
    Ui(w, "KmLeft", Ui(w, "InCam", dash).gameObject()).gameObject().AddComponent<Text>();
    RectTransform& bar = Ui(w, "NavPercentage", dash, {600, 330});
    bar.gameObject().AddComponent<Image>().type = ImageType::Filled;
    bar.gameObject().SetActive(false);
    Returns(bar);
    RectTransform& bottom = Ui(w, "BottomBg", dash, {0, -500});
    Returns(bottom);
    Ui(w, "CurrentJob", bottom.gameObject()).gameObject().AddComponent<Text>();
    for (const char* button : {"RPM", "Change Camera Button", "Headlights Button", "Tow Button"})
        Returns(Ui(w, button, dash, {-500, 300}));
    Returns(Ui(w, "Masked", Ui(w, "NavMask", ui).gameObject()));
    Returns(Ui(w, "Pause", ui, {900, 500}));
    Returns(Ui(w, "OtherButtons", ui, {900, 0}));

    RectTransform& controls = Ui(w, "Controls", ui);
    controls.Stretch();
    Returns(controls);
    RectTransform& wheel =
        Ui(w, "Steering Wheel", Ui(w, "SteeeringWheel", controls.gameObject()).gameObject(),
           {-600, -250}, {300, 300});
    wheel.gameObject().AddComponent<Image>();
    wheel.gameObject().AddComponent<SteeringWheel>();
    Ui(w, "Gear", controls.gameObject());
    GameObject& manual = Ui(w, "ManualGear", controls.gameObject()).gameObject();
    Ui(w, "Down", manual);
    manual.SetActive(false);
}

void BuildScene() {
    World& w = Engine::Current().scene();
    BuildUi(w);

    AddGround(w);

    if (g_gaps.map) {
        GameObject& map = w.Create("Map");
        Make(w, "Grass", Make(w, "A1", map));
        Make(w, "A2", map);
        // The call applies to Jobs, the innermost object, which therefore stays off even after the
        // Cities piece above it is switched on.
        Make(w, "Jobs", Make(w, "BerlinRepair", Make(w, "Berlin", Make(w, "Cities", map))))
            .SetActive(false);
        GameObject& volumes = Make(w, "LoadMap", map);
        // The spawn point (5, 0.05, 10) is close to the centre of this volume and far from
        // Berlin's at (600, 0, 600), so a truck starting there is inside the first one only.
        AddLoadingVolume(Make(w, "A1Load", volumes, places::kA1Load), places::kA1LoadSize);
        AddLoadingVolume(Make(w, "BerlinLoad", volumes, places::kBerlinLoad),
                         places::kBerlinLoadSize);
        // A1, A2 and Cities start switched off, as pieces not yet loaded. LoadMap has to stay on
        // because it holds the volumes.
        for (Transform* piece : map.transform().children())
            if (piece->gameObject().name() != "LoadMap") piece->gameObject().SetActive(false);
    }

    GameObject& areas = w.Create("Areas");
    GameObject& spawns = Make(w, "SpawnPoints", areas);
    GameObject& berlin = Make(w, "Berlin", spawns);
    Make(w, "TrailerSpawn", berlin, places::kTrailerSpawn);
    Make(w, "TruckSpawn", berlin, places::kTruckSpawn)
        .transform()
        .SetLocalEulerAngles({0, places::kTruckSpawnYaw, 0});
    Make(w, "TruckSpawn", Make(w, "Munich", spawns), {-300, 0, 0});
    GameObject& deliver = Make(w, "DeliverAreas", areas);
    GameObject& berlinArea = Make(w, "Berlin", deliver, places::kBerlinArea);
    AddVolume(berlinArea, places::kBerlinAreaSize);
    Make(w, "ParkPoint", berlinArea);
    GameObject& bremen = Make(w, "Bremen", deliver, places::kBremenPark);
    // The half turn gives the parking spot laid for a job to Bremen a heading that differs from
    // the default.
    Make(w, "ParkPoint", bremen, {0, 0, 0}).transform().SetLocalEulerAngles({0, 180, 0});

    GameObject& truck = w.Create("Truck");
    Make(w, "TrafficSpawner", Make(w, "Camera", truck), {3, 4, 5});
    GameObject& arrow = Make(w, "Arrow", truck);
    arrow.AddComponent<LookAtTarget>();
    arrow.AddComponent<FollowTarget>();
    arrow.SetActive(false);

    GameObject& spawn = w.Create("Spawn");
    spawn.SetTag("SpawnPoint");
    spawn.transform().SetPositionAndRotation(places::kSpawnPoint, Euler(0, places::kSpawnYaw, 0));

    GameObject& assets = w.Create("Assets");
    GameObject& ads = Make(w, "Ads", assets);
    for (const char* a : {"Interstitial", "Banner", "RewardedVideo"})
        Make(w, a, ads).SetActive(false);
    GameObject& sky = Make(w, "Sky Dome", assets);
    Make(w, "Light", sky).AddComponent<Light>();
    sky.AddComponent<SkyController>();

    GameObject& camera = w.Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    // Attached last, when every object built above is in place for the controller to find.
    // MainSceneTest::init looks for it on this camera.
    Init::AttachTo(camera);
}

}  // namespace

MainSceneTest::MainSceneTest() : profile_(ProfileDatabase::OpenInMemory()) {
    // The sink and the profile are set in the constructor, which runs before SetUp and the test
    // body, so both can write preferences before any launch.
    SetLogSink([this](LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
    ProfileDatabase::SetCurrent(profile_.get());
}

MainSceneTest::~MainSceneTest() {
    // The engine goes first, while the profile and the log sink are still in place for anything
    // its teardown saves or logs. The sink captures this fixture, so it has to be removed before
    // the object is gone.
    engine_.reset();
    if (HasFailure())
        for (const std::string& line : warnings)
            std::fprintf(stderr, "  logged: %s\n", line.c_str());
    ProfileDatabase::SetCurrent(nullptr);
    SetLogSink({});
}

void MainSceneTest::Launch(bool editor, SceneGaps gaps) {
    // Assigning the new engine directly would construct it while the old one still lived.
    // Resetting first keeps two engines from existing at once.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    RegisterTemplates();
    SceneManager::Register(kSceneName, BuildScene);
    InstallUiSystem(*engine_);
    InstallFixturePhysics(*engine_);
    InstallAnimation(*engine_);
    engine_->app().isEditor = editor;
    engine_->app().screenWidth = 1920;
    engine_->app().screenHeight = 1080;
    g_gaps = gaps;
    // A failed assertion returns from Launch only; the test body that called it carries on.
    ASSERT_TRUE(engine_->scenes().LoadSceneNow(kSceneName));
}

void MainSceneTest::Quit() {
    engine_->Quit();
}

void MainSceneTest::SetPaused(bool paused) {
    engine_->app().SetPaused(paused);
}

void MainSceneTest::Frames(int n, float seconds) {
    // Every step has the same length whatever the machine's speed, so 60 frames are one game
    // second by default.
    for (int i = 0; i < n; ++i) engine_->Step(seconds);
}

Init& MainSceneTest::init() {
    return engine_->scene().Require("Main Camera").RequireComponent<Init>();
}

GameObject* MainSceneTest::Truck() {
    return init().truck();
}

GameObject* MainSceneTest::Trailer() {
    return engine_->scene().FindWithTag("Trailer");
}

int MainSceneTest::LoggedWith(std::initializer_list<std::string_view> parts) const {
    // Counts messages, not matches: all parts must occur in the same message, in any order. An
    // empty list would count every collected warning.
    return static_cast<int>(
        std::count_if(warnings.begin(), warnings.end(), [&](const std::string& l) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](std::string_view p) { return l.find(p) != std::string::npos; });
        }));
}

void GiveJob(std::string_view trailer, std::string_view from, std::string_view to, bool coupled,
             int km, float reward) {
    // The job's name selects the trailer, so it has to match a registered template, as CurtainSide
    // does. Nothing in the scene changes here; a job is picked up by a launch that follows.
    Prefs::Job::SetName(trailer);
    Prefs::Job::SetFrom(from);
    Prefs::Job::SetTo(to);
    Prefs::Job::SetKm(km);
    Prefs::Job::SetReward(reward);
    Prefs::Job::SetJobID(1);
    Prefs::SetIsTrailerContacted(coupled);
}

}  // namespace fw::test
