/*
 * Builds a small driving scene in code and gives the vehicle tests the means to run it: launching,
 * stepping frames, touching controls and looking things up. The constructor sets up an in-memory
 * profile and collects warnings. Launch then creates a new engine, installs its systems, stores
 * the scene options and loads the scene, which makes the ground and truck first, then the screen,
 * then the shared assets. Objects are reached by path, so the names given here are part of what
 * the tests rely on. Truck, controls and dashboard are looked up anew on each call, so Launch must
 * come before them.
 */
#include "vehicle/driving_fixture.h"

#include <algorithm>

#include "catalogue/scene_paths.h"
#include "content/ui/ui_action.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/core/input.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/test_trucks.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "services/rewarded_ads_manager.h"
#include "vehicle/dashboard_buttons.h"
#include "vehicle/dashboard_inputs.h"
#include "vehicle/keyboard_controls.h"
#include "vehicle/mobile_buttons.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/wiper_switch.h"

namespace fw::test {

using namespace platform;
using platform::test::MakeGround;
using platform::test::MakeTrailer;
using platform::test::MakeTruck;

namespace {

constexpr const char* kSceneName = "Test/Driving";
// The scene builder is registered as a function without arguments, so the options reach it through
// this variable. Launch has to fill it before loading the scene.
DrivingScene g_scene;

// The position is relative to the parent; left out, the new object sits exactly on it.
GameObject& Make(World& w, const char* name, GameObject& parent, Vec3 at = {0, 0, 0}) {
    GameObject& o = w.Create(name, &parent.transform());
    o.transform().SetLocalPosition(at);
    return o;
}

// Silence is enough, because the tests ask only whether a source is playing. 22050 samples at
// 44100 a second last half a second, after which a sound that doesn't loop ends by itself.
std::shared_ptr<AudioClip> Clip(const char* name) {
    return std::make_shared<AudioClip>(name, std::vector<float>(22050, 0.f), 44100);
}

void Sound(World& w, GameObject& sounds, const char* name) {
    auto& s = Make(w, name, sounds).AddComponent<AudioSource>();
    s.SetClip(Clip(name));
    s.playOnAwake = false;
    // The beeper, the horn and the retarder repeat for as long as they are on.
    const std::string_view n = name;
    s.SetLoop(n == "Reverse" || n == "Horn" || n == "Retarder");
}

// Each lamp gets a material of its own, so a change to one lamp's colour or alpha does not show on
// another.
void Lamp(World& w, GameObject& parent, const char* name, Color color) {
    Make(w, name, parent)
        .AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Find("Standard"), name))
        .sharedMaterial()
        ->color = color;
}

// The parts of the truck template the driving components use, on the test truck.
void DressTruck(GameObject& truck) {
    World& w = truck.world();
    // The test truck must already have a Chassis, and a Head beneath it: the results of Find are
    // used without a check.
    GameObject& chassis = truck.transform().Find("Chassis")->gameObject();
    GameObject& lights = Make(w, "Lights", chassis);
    GameObject& brake = Make(w, "Brake", lights);
    // The glowing part is a child with the same name as its group, so its path ends in
    // Brake/Brake.
    Lamp(w, brake, "Brake", {0.7f, 0, 0, 0.35f});
    Make(w, "IndicatorLeft", lights);
    Make(w, "IndicatorRight", lights);
    Make(w, "Reverse", lights);
    GameObject& head = Make(w, "HeadLight", lights);
    Make(w, "Projector", head).AddComponent<Projector>();
    Lamp(w, head, "Head", {1, 1, 1, 1});
    // Switching off the groups alone darkens what is inside them. The children stay active
    // themselves, so turning a group on is enough to light it.
    for (Transform* group : lights.transform().children()) group->gameObject().SetActive(false);

    GameObject& cab = chassis.transform().Find("Head")->gameObject();
    GameObject& top = Make(w, "Top", Make(w, "Upgrade", cab));
    Make(w, "Light", Make(w, "RoofBar", top)).SetActive(false);

    GameObject& sounds = Make(w, "Sounds", truck);
    for (const char* s :
         {"AirBrake", "BrakeOff", "Retarder", "Horn", "Stick", "Reverse", "Blinker"})
        Sound(w, sounds, s);
    // The beeper's object starts switched off, so a test can tell reverse gear by the object being
    // shown as well as by the sound.
    sounds.transform().Find("Reverse")->gameObject().SetActive(false);
}

// The lamps carry the same names as the truck's, but are bare objects: for the trailer only on and
// off matter.
void DressTrailer(GameObject& trailer) {
    World& w = trailer.world();
    GameObject& lights = Make(w, "Lights", trailer.transform().Find("Chassis")->gameObject());
    for (const char* lamp : {"Brake", "IndicatorLeft", "IndicatorRight", "Reverse"})
        Make(w, lamp, lights).SetActive(false);
}

// The driving screen: groups cover the canvas, and every control sits in a cell of its own.
class ScreenBuilder {
  public:
    explicit ScreenBuilder(World& w) : w_(w) {}

    // A group has no picture of its own, and filling its parent gives the nodes inside it the same
    // origin as the canvas.
    GameObject& Group(const char* name, GameObject& parent) {
        RectTransform& r = CreateUiObject(w_, name, &parent.transform());
        r.Stretch();
        return r.gameObject();
    }
    // Places nodes on a grid of 14 columns, 130 apart and 90 wide, so that a touch at the centre
    // of one misses its neighbours. Cell 15, for example, lands in column 1 and row 1, at (210,
    // 210). The position counts from the parent's lower left corner, so a node placed under
    // another node is shifted along with it.
    GameObject& Node(const char* name, GameObject& parent) {
        RectTransform& r = CreateUiObject(w_, name, &parent.transform());
        r.SetAnchors({0, 0}, {0, 0});
        r.sizeDelta = {90, 90};
        r.anchoredPosition = {80 + static_cast<float>(cell_ % 14) * 130,
                              80 + static_cast<float>(cell_ / 14) * 130};
        // The counter moves on for hidden nodes too, so a button that a test switches on later
        // already has its own place.
        ++cell_;
        return r.gameObject();
    }
    // A picture or label on top of its parent that lets fingers through.
    Image& Picture(const char* name, GameObject& parent) {
        RectTransform& r = CreateUiObject(w_, name, &parent.transform());
        r.Stretch();
        auto& image = r.gameObject().AddComponent<Image>();
        image.raycastTarget = false;
        return image;
    }
    // Like a picture, a label must not catch the finger, or it would cover the button it is
    // written on.
    Text& Label(const char* name, GameObject& parent) {
        RectTransform& r = CreateUiObject(w_, name, &parent.transform());
        r.Stretch();
        auto& text = r.gameObject().AddComponent<Text>();
        text.raycastTarget = false;
        return text;
    }
    // For controls that work while held, such as pedals and the horn. The image gives the finger
    // something to hit, and the optional icon lies on top without blocking it.
    GameObject& Held(const char* name, GameObject& parent, bool icon = false) {
        GameObject& o = Node(name, parent);
        o.AddComponent<Image>();
        o.AddComponent<HoldButton>();
        if (icon) Picture("Icon", o);
        return o;
    }
    // A button sending its command word to the dashboard.
    GameObject& Command(const char* name, GameObject& parent, const char* command) {
        GameObject& o = Node(name, parent);
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        // An empty command makes a button with no action attached, as for the two buttons of the
        // repair dialog.
        if (*command) {
            auto& action = o.AddComponent<UiAction>();
            action.target = paths::kDashboard;
            action.method = "OnClick";
            action.argument = command;
        }
        return o;
    }

  private:
    World& w_;
    int cell_ = 0;
};

// There are three ways to steer, each with its own horn and signal buttons. Only the plain buttons
// start visible, in keeping with controller 0, which the fixture's constructor stores.
void BuildControls(ScreenBuilder& ui, GameObject& root) {
    GameObject& controls = ui.Group("Controls", root);
    ui.Held("Gas", controls);
    ui.Held("Brake", controls, true);
    ui.Held("Retarder", controls, true);
    ui.Held("Handbrake", controls);
    GameObject& buttons = ui.Group("Button", controls);
    ui.Held("Left", buttons);
    ui.Held("Right", buttons);
    ui.Held("Horn", buttons);
    ui.Command("SignalLeft", buttons, "LeftIndicator");
    ui.Command("SignalRight", buttons, "RightIndicator");
    GameObject& tilt = ui.Group("Accelerometer", controls);
    ui.Held("Horn", tilt);
    ui.Command("SignalLeft", tilt, "LeftIndicator");
    ui.Command("SignalRight", tilt, "RightIndicator");
    tilt.SetActive(false);
    GameObject& wheelSet = ui.Group("SteeeringWheel", controls);
    GameObject& wheel = ui.Node("Steering Wheel", wheelSet);
    // Larger than a normal node but still clear of the next one: 60 for half the wheel and 45 for
    // half a neighbour make 105, within the spacing of 130.
    wheel.GetComponent<RectTransform>()->sizeDelta = {120, 120};
    wheel.AddComponent<Image>();
    wheel.AddComponent<SteeringWheel>();
    ui.Held("Horn", wheelSet);
    ui.Command("SignalLeft", wheelSet, "LeftIndicator");
    ui.Command("SignalRight", wheelSet, "RightIndicator");
    wheelSet.SetActive(false);

    GameObject& gear = ui.Command("Gear", controls, "Gear");
    ui.Picture("img", gear);
    ui.Label("Text", gear).text = "D";
    GameObject& manual = ui.Group("ManualGear", controls);
    ui.Command("Up", manual, "GearUp");
    ui.Command("Down", manual, "GearDown");
    manual.SetActive(false);
    GameObject& cc = ui.Command("CC", controls, "CC");
    ui.Picture("CC", cc);
    ui.Command("ConnectTrailer", controls, "ConnectTrailer").SetActive(false);

    // The components go on last, when the controls they work with are already in place beneath
    // them.
    controls.AddComponent<MobileButtons>();
    if (g_scene.keyboard) controls.AddComponent<KeyboardControls>();
}

void BuildDashboard(ScreenBuilder& ui, GameObject& root) {
    GameObject& dash = ui.Group("DashBoard", root);
    GameObject& rpm = ui.Group("RPM", dash);
    for (const char* label : {"Speed", "SpeedType", "Gear"}) ui.Label(label, rpm);
    ui.Node("RpmNeedle", rpm);
    GameObject& cabin = ui.Group("InCam", dash);
    ui.Label("Speed", cabin);
    ui.Label("Gear", cabin);
    ui.Label("Hour", ui.Group("Right", ui.Group("BottomBg", dash)));
    // Fuel and damage are built alike: a dial, a hidden message and a hidden button. The first
    // letter of the name picks the button, FuelRunOut for the tank and Wreck for the damage.
    for (const char* gauge : {"Fuel", "TruckDamage"}) {
        GameObject& g = ui.Group(gauge, dash);
        GameObject& radial = ui.Node("Radial", g);
        // A filled image shows a level through its fill amount, which is what the tests set and
        // read as the state of the tank.
        radial.AddComponent<Image>().type = ImageType::Filled;
        radial.GetComponent<Image>()->raycastTarget = false;
        GameObject& message = ui.Node("Message", g);
        ui.Label("Text", ui.Group("Image", message));
        message.SetActive(false);
        ui.Command(gauge[0] == 'F' ? "FuelRunOut" : "Wreck", g,
                   gauge[0] == 'F' ? "FuelRunOut" : "Wreck")
            .SetActive(false);
    }
    ui.Node("IndicatorLeft", dash).AddComponent<Image>().raycastTarget = false;
    ui.Node("IndicatorRight", dash).AddComponent<Image>().raycastTarget = false;
    ui.Command("Headlights Button", dash, "Headlight");
    ui.Label("Text", ui.Command("Change Camera Button", dash, "Camera"));
    dash.AddComponent<DashboardInputs>();
    dash.AddComponent<DashboardButtons>();
}

void BuildDialogs(ScreenBuilder& ui, GameObject& root) {
    // The three commands are children of the button that unfolds them and start hidden. The
    // StartEngine placed on the root is a separate button with a different command word from the
    // one in the group.
    GameObject& more = ui.Command("OtherButtons", root, "OtherButtons");
    ui.Command("Wiper", more, "Wiper").SetActive(false);
    ui.Command("Hazard", more, "HazardLights").SetActive(false);
    ui.Command("StartEngine", more, "StartStop").SetActive(false);
    ui.Command("StartEngine", root, "StartEngine").SetActive(false);

    GameObject& dialog = ui.Group("RepairGas", root);
    GameObject& bg = ui.Group("Bg", dialog);
    ui.Label("Text", bg);
    ui.Label("Text", ui.Command("Pay", bg, ""));
    ui.Label("Text", ui.Command("Watch", bg, ""));
    dialog.SetActive(false);
}

// Runs inside LoadSceneNow and takes the scene from the current engine, so it works only once
// Launch has created one. The truck stands before the screen is built, so it is there when the
// dashboard's components are added.
void BuildScene() {
    World& w = Engine::Current().scene();
    MakeGround(w);
    VehicleController& vc = MakeTruck(w);
    DressTruck(vc.gameObject());
    if (g_scene.trailer) {
        // Behind the truck, along negative z. It starts detached, and coupling is left to the
        // tests.
        TrailerController& trailer = MakeTrailer(w, {0, 1.5f, -9.5f});
        DressTrailer(trailer.gameObject());
    }

    RectTransform& canvas = CreateUiObject(w, "UI", nullptr);
    canvas.gameObject().AddComponent<Canvas>();
    ScreenBuilder ui(w);
    BuildDashboard(ui, canvas.gameObject());
    BuildControls(ui, canvas.gameObject());
    BuildDialogs(ui, canvas.gameObject());

    GameObject& assets = w.Create("Assets");
    if (g_scene.wiperSwitch) Make(w, "Weather", assets).AddComponent<WiperSwitch>();
    Make(w, "RewardedVideo", Make(w, "Ads", assets)).AddComponent<RewardedAdsManager>();
    GameObject& sky = Make(w, "Sky Dome", assets);
    Make(w, "Light", sky).AddComponent<Light>();
    sky.AddComponent<SkyController>();
}

}  // namespace

DrivingTest::DrivingTest() : profile_(ProfileDatabase::OpenInMemory()) {
    SetLogSink([this](LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
    // The profile has to be current before the settings below are written, since they go into
    // whichever database is current.
    ProfileDatabase::SetCurrent(profile_.get());
    PlainPrefs::SetString("lang", "en");
    // The tests start on the steering buttons (a new profile starts on the wheel).
    Prefs::SetController(0);
}

// The engine goes first, while the profile and the log are still in place for whatever the scene
// does as it is torn down. The log sink holds a pointer to this object and must be cleared before
// the object is gone.
DrivingTest::~DrivingTest() {
    engine_.reset();
    ProfileDatabase::SetCurrent(nullptr);
    SetLogSink({});
}

void DrivingTest::Launch(DrivingScene scene) {
    // The old engine is destroyed before the new one is created, so the two never exist side by
    // side. The profile is kept, so a test that launches again finds what it stored before.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    SceneManager::Register(kSceneName, BuildScene);
    SceneManager::Register("Welcome", [] {});
    InstallUiSystem(*engine_);
    InstallPhysics(*engine_);
    InstallAudioModel(*engine_);
    engine_->time().fixedDeltaTime = VehicleSettings::Get().fixedTimeStep;
    // Units and dashboard type are set before the scene is loaded, so its components find them
    // when they start.
    if (scene.mph) VehicleSettings::Get().speedUnit = SpeedUnit::Mph;
    if (scene.noDashboard) VehicleSettings::Get().dashboardType = DashboardType::None;
    g_scene = scene;
    ASSERT_TRUE(engine_->scenes().LoadSceneNow(kSceneName));
    // One frame lets the new components start up before a test looks at them.
    Frames(1);
}

void DrivingTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kFrame);
}

// Counts 60 frames to the second and rounds to the nearest frame, so 0.2 s is 12 frames.
void DrivingTest::Seconds(float s) {
    Frames(RoundToInt(s * 60));
}

GameObject& DrivingTest::Object(std::string_view path) {
    return engine_->scene().Require(path);
}

// Puts a new finger on the middle of the object and leaves it there until Lift. No frame is run
// here, so the game notices the touch only with the next step. Each press gets a new id, which
// lets several controls be held at once.
void DrivingTest::Press(std::string_view path) {
    const int id = nextFinger_++;
    fingers_[std::string(path)] = id;
    engine_->input().TouchDown(id, ScreenCenterOf(Object(path)));
}

void DrivingTest::Lift(std::string_view path) {
    auto it = fingers_.find(path);
    // Stops a test that lifts a finger it never put down, before the missing entry is used.
    ASSERT_NE(it, fingers_.end()) << "no finger on " << path;
    engine_->input().TouchUp(it->second);
    fingers_.erase(it);
}

void DrivingTest::Click(std::string_view path) {
    Press(path);
    // Press and release must fall in different frames to be seen as a click, and the frame after
    // the release lets the button act on it.
    Frames(1);
    Lift(path);
    Frames(1);
}

// Sets the speed anew before each frame, because drag, brakes and the engine would otherwise
// change it. 36 km/h, for example, becomes 10 m/s along the truck's nose. Nothing stops the truck
// afterwards: it rolls on from the last speed.
void DrivingTest::Roll(float kmh, float seconds) {
    Rigidbody& body = *truck().rigidbody();
    for (int i = 0, n = RoundToInt(seconds * 60); i < n; ++i) {
        body.SetVelocity(truck().transform().forward() * (kmh / 3.6f));
        Frames(1);
    }
}

// Looked up on each call and not kept, because a test may destroy the truck and make another. A
// scene without a truck is not allowed for.
VehicleController& DrivingTest::truck() {
    return *engine_->scene().FindComponent<VehicleController>();
}
MobileButtons& DrivingTest::controls() {
    return At<MobileButtons>(paths::kControls);
}
DashboardInputs& DrivingTest::inputs() {
    return At<DashboardInputs>(paths::kDashboard);
}
DashboardButtons& DrivingTest::buttons() {
    return At<DashboardButtons>(paths::kDashboard);
}

// Counts the collected warnings that contain all the given parts, in whatever order they appear.
// With no parts given, each warning matches and the result is their total.
int DrivingTest::LoggedWith(std::initializer_list<std::string_view> parts) const {
    return static_cast<int>(
        std::count_if(warnings.begin(), warnings.end(), [&](const std::string& l) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](std::string_view p) { return l.find(p) != std::string::npos; });
        }));
}

}  // namespace fw::test
