// The main scene as built: every object the game looks up, the tags, fingers reaching the controls
// where the screen shows them, the wiring of the controls' commands, the opening's return
// animations, labels in both languages, and the menu map's frame and routes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "content/menu_map.h"
#include "content/ui/ui_action.h"
#include "content/world/world_layout.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/spline.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/store/prefs_store.h"
#include "platform/traffic/traffic.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/follow.h"
#include "profile/localization_manager.h"
#include "profile/localization_text.h"
#include "services/banner_ad.h"
#include "services/interstitial_ad_manager.h"
#include "services/rewarded_ads_manager.h"

namespace fw {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Writes down every message it is sent.
class Recorder : public platform::ComponentOf<Recorder> {
  public:
    // The log sits behind a shared pointer so that a test can put its own in and read it without
    // looking the component up again. A recorder given none starts with an empty log of its own.
    std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
    // The entry is the method with its argument in brackets, so OnClick with Camera is kept as
    // "OnClick(Camera)" and ShowUI with an empty argument as "ShowUI()". The expected messages in
    // the tests are written in the same form. Returning true answers the message, which makes the
    // recorder the one that takes it.
    bool OnMessage(std::string_view method, std::string_view argument) override {
        heard->push_back(fmt::format("{}({})", method, argument));
        return true;
    }
};

// Loads the main scene without the game's own hooks and gives the tests short ways to reach, show
// and press its objects. A test that needs a hook must add it before it calls Load, since hooks
// run while the scene is built. The helpers that take a path work on the scene that is loaded at
// that moment, so references taken from one load must not be used after the next.
class MainSceneContentTest : public test::GameSceneTest {
  protected:
    // After the game is installed, so that its own hooks are among those put aside.
    MainSceneContentTest() { hooks_.emplace(); }

    // The assertion returns from this helper alone: after a failed load the test body still goes
    // on, with the failure already recorded.
    void Load() { ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene)); }
    // Hands back a reference, so it suits objects the test takes for granted. Where absence is
    // itself the thing to report, the tests call Find and check the pointer.
    GameObject& Get(std::string_view path) { return engine.scene().Require(path); }
    // Sets the object's own flag and no other. An object under a hidden parent stays out of sight
    // until the parent is shown too, which is why the tables below name the panel as well as the
    // page in it.
    void Show(std::string_view path, bool shown) { Get(path).SetActive(shown); }
    // A finger down and up on the centre of the object, a frame each.
    void Tap(std::string_view path) {
        // The centre is worked out when the finger goes down, so the control must already be shown
        // and in its place. The same finger number is used for down and up, which makes the two
        // one tap.
        engine.input().TouchDown(1, platform::ScreenCenterOf(Get(path)));
        // The frame between down and up lets the interface see the finger held before it sees it
        // lifted.
        Frames(1);
        engine.input().TouchUp(1);
        Frames(1);
    }
    // What a finger at the object's centre presses: the first object from the one hit upwards
    // that handles fingers, or the hit object itself when none does.
    GameObject* PressedAt(const GameObject& control) {
        // Asks the same question a finger would: what is drawn uppermost at this point, not which
        // object the test hopes for.
        platform::Graphic* hit =
            platform::RaycastUi(engine.scene(), platform::ScreenCenterOf(control));
        // A null result means that no graphic at all lies under the point. The caller prints it as
        // "nothing".
        if (!hit) return nullptr;
        // The walk starts at the hit object itself and stops at the nearest one that handles
        // fingers. A hit on a label inside a button therefore gives the button, and a hit on a
        // button gives that button and not some handler further up.
        for (platform::Transform* t = &hit->gameObject().transform(); t; t = t->parent())
            if (t->gameObject().GetComponent<platform::Selectable>() ||
                t->gameObject().GetComponent<platform::TouchArea>())
                return &t->gameObject();
        // With no handler on the way up, the hit object is returned so that the failure message
        // can name what covers the control.
        return &hit->gameObject();
    }

  private:
    // The scene as the content builds it: the game's own hooks are put aside for the test.
    std::optional<ScopedMainSceneHooks> hooks_;
};

// --- every path the game looks up ---

using Check = bool (*)(const GameObject&);
// Each use makes a plain function with the signature of Check, so a table row can hold it as a
// pointer. An object passes when it carries at least one component of the type.
template <typename T>
bool Has(const GameObject& o) {
    return o.GetComponent<T>() != nullptr;
}
// For rows where being there is enough. It ignores the object, as the test has already made sure
// that it was found.
bool Any(const GameObject&) {
    return true;
}

// One object that must be in the scene. The same path may stand in more than one row when several
// components are needed, as the truck arrow does with its look-at and its follower.
struct PathCase {
    // Owned text rather than a pointer, because many paths are put together at run time and the
    // pieces are gone when the list is returned.
    std::string path;
    Check check;
    // Used for the failure message alone; changing it changes no check.
    const char* kind;
};

// Builds the whole list anew for each call: first the paths written out in full, then the families
// whose names follow a pattern. A renamed object has to be changed here as well as in the scene,
// and a new member of a family needs just its name added to the right loop.
std::vector<PathCase> ContractPaths() {
    using platform::Button;
    using platform::HoldButton;
    using platform::Image;
    using platform::RawImage;
    using platform::Slider;
    using platform::Text;
    using platform::Toggle;
    // Rows that use a constant from the paths list follow it when it changes. Rows written as text
    // have to be kept in step by hand.
    std::vector<PathCase> cases{
        // The screen's own objects.
        {"UI", Has<platform::Canvas>, "canvas"},
        {paths::kTransition, Has<Image>, "image"},
        {paths::kStartEngine, Has<Button>, "button"},
        {paths::kWarn, Any, "object"},
        {"UI/NavMask", Any, "object"},
        {paths::kNavMaskMasked, Has<RawImage>, "raw image"},
        {paths::kOrbitArea, Has<platform::TouchArea>, "touch area"},
        {paths::kPause, Has<Button>, "button"},
        {paths::kOtherButtons, Has<Button>, "button"},
        {paths::kOtherButtonsWiper, Has<Image>, "image"},
        {paths::kOtherButtonsHazard, Has<Image>, "image"},
        {paths::kOtherButtonsStartEngine, Has<Button>, "button"},
        // The dashboard.
        {paths::kDashboard, Any, "object"},
        {paths::kFuel, Any, "object"},
        {paths::kFuelGauge, Has<Image>, "image"},
        {paths::kFuelMessage, Any, "object"},
        {"UI/DashBoard/Fuel/Message/Image/Text", Has<Text>, "label"},
        {paths::kFuelRunOut, Has<Button>, "button"},
        {paths::kTruckDamage, Any, "object"},
        {paths::kDamageGauge, Has<Image>, "image"},
        {"UI/DashBoard/TruckDamage/Message", Any, "object"},
        {"UI/DashBoard/TruckDamage/Message/Image/Text", Has<Text>, "label"},
        {paths::kWreck, Has<Button>, "button"},
        {paths::kDashboardRpm, Any, "object"},
        {paths::kDashboardRpmNeedle, Any, "object"},
        {paths::kDashboardSpeed, Has<Text>, "label"},
        {paths::kDashboardSpeedUnit, Has<Text>, "label"},
        {paths::kDashboardGear, Has<Text>, "label"},
        {paths::kDashboardNav, Any, "object"},
        {paths::kDashboardKmLeft, Has<Text>, "label"},
        {"UI/DashBoard/InCam", Any, "object"},
        {paths::kDashboardCabKmLeft, Has<Text>, "label"},
        {paths::kDashboardCabSpeed, Has<Text>, "label"},
        {paths::kDashboardCabGear, Has<Text>, "label"},
        {paths::kDashboardNavPercentage, Has<Image>, "image"},
        {paths::kDashboardBottomBar, Any, "object"},
        {paths::kDashboardCurrentJob, Has<Text>, "label"},
        {"UI/DashBoard/BottomBg/CargoDamage", Any, "object"},
        {"UI/DashBoard/BottomBg/Right", Any, "object"},
        {paths::kDashboardHour, Has<Text>, "label"},
        {paths::kDashboardCameraButton, Has<Button>, "button"},
        {paths::kDashboardCameraButtonText, Has<Text>, "label"},
        {paths::kDashboardHeadlightsButton, Has<Image>, "image"},
        {paths::kDashboardTowButton, Has<Button>, "button"},
        {paths::kDashboardIndicatorLeft, Has<Image>, "image"},
        {paths::kDashboardIndicatorRight, Has<Image>, "image"},
        // The controls.
        {paths::kControls, Any, "object"},
        {paths::kControlsGas, Has<HoldButton>, "held button"},
        {paths::kControlsBrake, Has<HoldButton>, "held button"},
        {paths::kControlsRetarder, Has<HoldButton>, "held button"},
        {paths::kControlsHandbrake, Has<HoldButton>, "held button"},
        {paths::kControlsButtonLeft, Has<HoldButton>, "held button"},
        {paths::kControlsButtonRight, Has<HoldButton>, "held button"},
        {paths::kControlsSteeringWheel, Has<Image>, "image"},
        {paths::kControlsGear, Has<Button>, "button"},
        {paths::kControlsGearKnob, Has<Image>, "image"},
        {paths::kControlsGearLetter, Has<Text>, "label"},
        {paths::kControlsManualGear, Any, "object"},
        {paths::kControlsManualGearUp, Has<Button>, "button"},
        {paths::kControlsManualGearDown, Has<Button>, "button"},
        {paths::kControlsConnectTrailer, Has<Button>, "button"},
        {paths::kControlsCruise, Has<Button>, "button"},
        {paths::kControlsCruiseIcon, Has<Image>, "image"},
        // The dialogs.
        {paths::kRepairGas, Any, "object"},
        {paths::kRepairGasText, Has<Text>, "label"},
        {paths::kRepairGasPay, Has<Button>, "button"},
        {paths::kRepairGasPayText, Has<Text>, "label"},
        {paths::kRepairGasWatch, Has<Button>, "button"},
        {paths::kRepairGasWatchText, Has<Text>, "label"},
        {paths::kRescueMenu, Any, "object"},
        {"UI/RescueMenu/Window/Text", Has<Text>, "label"},
        {"UI/RescueMenu/Window/Yes", Has<Button>, "button"},
        {"UI/RescueMenu/Window/Yes/Text", Has<Text>, "label"},
        {paths::kRescueVideo, Has<Button>, "button"},
        {"UI/RescueMenu/Window/Video/Text", Has<Text>, "label"},
        {paths::kShowJobList, Any, "object"},
        {"UI/ShowJobList/Bg/Yes", Has<Button>, "button"},
        {"UI/Autopark", Has<platform::Animation>, "animated object"},
        {"UI/Autopark/Bg/Button", Has<Button>, "button"},
        {"UI/Autopark/Bg/Slider", Has<Slider>, "slider"},
        {"UI/Autopark/Bg/Wrong", Any, "object"},
        {paths::kJobDone, Any, "object"},
        {"JobDone/Panel/Top/Logo/Ring", Has<Image>, "image"},
        {"JobDone/Panel/Top/Logo/Mask/Logo", Has<Image>, "image"},
        {"JobDone/Panel/Top/XP", Has<Text>, "label"},
        {"JobDone/Panel/Top/Lvl", Has<Text>, "label"},
        {"JobDone/Panel/Top/Dist/Text", Has<Text>, "label"},
        {"JobDone/Panel/Top/Time/Text", Has<Text>, "label"},
        {paths::kJobDoneDouble, Has<Button>, "button"},
        {"JobDone/Panel/Double/Text", Has<Text>, "label"},
        {"JobDone/Panel/Continue", Has<Button>, "button"},
        // The pause panel.
        {paths::kSettingsPanel, Any, "object"},
        {paths::kSettingsHeader, Any, "object"},
        {"UI/SettingsPanel/Settings/Sound/Slider", Has<Slider>, "slider"},
        {"UI/SettingsPanel/Controls/Sensitivity/Slider", Has<Slider>, "slider"},
        {"UI/SettingsPanel/Settings/Reward/Money", Has<Text>, "label"},
        {"UI/SettingsPanel/Settings/Reward/Video", Has<Button>, "button"},
        {"UI/SettingsPanel/Settings/Reward/Language", Has<Button>, "button"},
        {"UI/SettingsPanel/Navigation/Nav/RawImage", Has<RawImage>, "raw image"},
        // The rest of the scene.
        {"Navigation Camera", Has<platform::Camera>, "camera"},
        {"Truck", Any, "object"},
        {paths::kTrafficSpawner, Has<platform::TrafficSpawner>, "traffic spawner"},
        {paths::kTruckArrow, Has<platform::LookAtTarget>, "look-at"},
        {paths::kTruckArrow, Has<platform::FollowTarget>, "follower"},
        {paths::kInterstitialAds, Has<InterstitialAdManager>, "interstitial"},
        {"Assets/Ads/Banner", Has<BannerAd>, "banner"},
        {paths::kRewardedAds, Has<RewardedAdsManager>, "rewarded ads"},
        {paths::kWeather, Has<platform::AudioSource>, "wiper sound"},
        {"Assets/Sky Dome", Has<platform::SkyController>, "sky"},
        {"Assets/Sky Dome/Light", Has<platform::Light>, "light"},
        {"Assets/Sky Dome/Lightning", Any, "object"},
        {"Assets/Sky Dome/Lightning/1", Has<platform::MeshRenderer>, "bolt"},
        {"Assets/Sky Dome/Lightning/2", Has<platform::MeshRenderer>, "bolt"},
        {"Assets/Rain", Has<platform::RainEffect>, "rain"},
        {"Assets/Rain/Ligtning", Has<platform::Light>, "flash"},
        {paths::kMenuNavigation, Any, "object"},
        {"Assets/MenuNavigation/Navs", Any, "object"},
        {"Assets/MenuNavigation/Tractor", Has<platform::SplineFollower>, "follower"},
        {"Assets/MenuNavigation/Tractor/Shadow", Any, "object"},
        {"NavCam/MenuNavCam", Has<platform::Camera>, "camera"},
        {"Assets/TruckDetail", Any, "object"},
        {"Assets/TruckDetail/Camera", Has<platform::Camera>, "camera"},
    };
    // Each steering set has its own horn and signals, so every name gives four rows: the set, its
    // horn and two signals, twelve in all. The horn must be a held button, since it has to know
    // when the finger leaves; a signal is a plain click.
    for (const char* group : {"Button", "Accelerometer", "SteeeringWheel"}) {
        const std::string g = fmt::format("UI/Controls/{}", group);
        cases.push_back({g, Any, "object"});
        cases.push_back({g + "/Horn", Has<HoldButton>, "held button"});
        cases.push_back({g + "/SignalLeft", Has<Button>, "button"});
        cases.push_back({g + "/SignalRight", Has<Button>, "button"});
    }
    // Four values, each once under its own name and once with XP added: "Park" and "ParkXP" give
    // two labels side by side in the completion panel.
    for (const char* value :
         {"Reward", "Park", "Damage", "Total", "RewardXP", "ParkXP", "DamageXP", "TotalXP"})
        cases.push_back({fmt::format("JobDone/Panel/Content/{}", value), Has<Text>, "label"});
    // A tab and its page are tied by name. "Garage" needs the button Header/Garage, the image
    // inside that button and the page UI/SettingsPanel/Garage, so a tab renamed in one place alone
    // fails here.
    for (const char* tab : {"Settings", "Navigation", "Controls", "Garage"}) {
        cases.push_back({fmt::format("UI/SettingsPanel/Header/{}", tab), Has<Button>, "button"});
        cases.push_back(
            {fmt::format("UI/SettingsPanel/Header/{}/Image", tab), Has<Image>, "image"});
        cases.push_back({fmt::format("UI/SettingsPanel/{}", tab), Any, "page"});
    }
    // Each choice is a toggle of its own below its group: "Shadows/On" and "Shadows/Off" are two
    // objects, not one that is switched.
    for (const char* toggle :
         {"Resolution/100", "Resolution/75", "Resolution/50", "Graphics/High", "Graphics/Medium",
          "Graphics/Low", "Shadows/On", "Shadows/Off", "Grass/On", "Grass/Off", "ImageEffects/On",
          "ImageEffects/Off", "Bloom/On", "Bloom/Off"})
        cases.push_back(
            {fmt::format("UI/SettingsPanel/Settings/{}", toggle), Has<Toggle>, "toggle"});
    // The same pattern on the controls page: three ways to steer and two gear modes, five toggles
    // in all.
    for (const char* toggle : {"Controllers/Button", "Controllers/Tilt", "Controllers/Steering",
                               "Gear/Auto", "Gear/Manual"})
        cases.push_back(
            {fmt::format("UI/SettingsPanel/Controls/{}", toggle), Has<Toggle>, "toggle"});
    // Paths are relative to the navigation page, and the prefix is added in the loop below. The
    // element type is spelt out so that each check turns into a function pointer; a bare template
    // name could not be deduced.
    const std::pair<const char*, Check> board[] = {
        {"Jobs", Any},
        {"Jobs/ScrollView/Viewport/Content", Any},
        {"Jobs/GoToCity", Any},
        {"Jobs/Header/Block", Any},
        {"Jobs/Header/Block/Text", Has<Text>},
        {"Jobs/GetJob/Button", Has<Button>},
        {"Jobs/Warn", Any},
        {"Jobs/Warn/Sure", Any},
        {"Jobs/Warn/Sure/Yes", Has<Button>},
        {"Jobs/Warn/NotOk", Any},
        {"Jobs/Warn/NotOk/Text", Has<Text>},
        {"Jobs/Warn/NotOk/Ad", Has<Button>},
        {"Jobs/Warn/NotOk/Ad/Text", Has<Text>},
        {"Jobs/JobFromAd", Any},
        {"Jobs/JobFromAd/Button", Has<Button>},
        {"Jobs/SampleJob", Has<Button>},
        {"Jobs/SampleJob/Header/Text", Has<Text>},
        {"Jobs/SampleJob/Reward/Value", Has<Text>},
        {"Jobs/SampleJob/Distance/Value", Has<Text>},
        {"Jobs/SampleJob/Load/Value", Has<Text>},
        {"Jobs/SampleJob/Rating", Has<Text>},
        {"Jobs/SampleJob/Lvl", Any},
        {"Jobs/SampleJob/Lvl/Text", Has<Text>},
        {"Jobs/SampleJob/IsOk/Ok", Any},
        {"Jobs/SampleJob/IsOk/NotOk", Any},
        {"Jobs/SampleJob/Trailer", Has<Image>},
        {"Company/Content/Name", Has<Text>},
        {"Company/Content/Vals/TrucksVal", Has<Text>},
        {"Company/Content/Vals/TrailersVal", Has<Text>},
        {"Company/Content/Vals/JobsVal", Has<Text>},
        {"Company/Content/Vals/MoneyEarnedVal", Has<Text>},
        {"Company/Content/Vals/MoneySpentVal", Has<Text>},
        {"Company/Content/Vals/DistanceDrivenVal", Has<Text>},
        {"Company/Content/Xp", Has<Text>},
        {"Company/Content/Lvl", Has<Text>},
        {"Panel", Any},
        {"Panel/NoJob", Any},
        {"Panel/NoJob/Button", Has<Button>},
        {"Panel/CurrentJob", Any},
        {"Panel/CurrentJob/Perc", Has<Slider>},
        {"Panel/CurrentJob/Perc/Fill Area/Fill/Km", Has<Text>},
        {"Panel/CurrentJob/Trailer", Has<Image>},
        {"Panel/CurrentJob/Path", Has<Text>},
        {"Panel/CurrentJob/Reward/Value", Has<Text>},
        {"Panel/CurrentJob/Km/Value", Has<Text>},
        {"Panel/CurrentJob/CargoDamage/Value", Has<Text>},
        {"Panel/CurrentJob/KMP/Value", Has<Text>},
        {"Panel/CurrentJob/Warn/Sure", Any},
        {"Panel/CurrentJob/Warn/Sure/Text", Has<Text>},
        {"Panel/Profile/Panel/Balance", Has<Text>},
        {"Panel/Profile/Panel/Experience", Has<Text>},
        {"Panel/Header/Name", Has<Text>},
        {"Panel/Profile/Panel/Logo/Ring", Has<Image>},
        {"Panel/Profile/Panel/Logo/Mask/Logo", Has<Image>}};
    // Every row gets the same kind, so a failure reads "is not a job board" whatever component is
    // missing. The table above tells which one was wanted.
    for (const auto& [path, check] : board)
        cases.push_back({fmt::format("UI/SettingsPanel/Navigation/{}", path), check, "job board"});
    // Relative to the garage page, which has a section also called Garage. The first rows
    // therefore end up under UI/SettingsPanel/Garage/Garage, and the doubled name is intended.
    const std::pair<const char*, Check> garage[] = {
        {"Garage/ScrollView/Viewport/Content", Any},
        {"Garage/SampleTruck", Has<Button>},
        {"Garage/SampleTruck/Header/Driving", Any},
        {"Garage/SampleTruck/Truck", Has<Image>},
        {"Garage/SampleTruck/Price/Value", Has<Text>},
        {"Garage/SampleTruck/Price/Owned", Any},
        {"Garage/SampleTruck/Lvl", Any},
        {"Garage/SampleTruck/Lvl/Text", Has<Text>},
        {"Garage/SampleTruck/HP/Value", Has<Text>},
        {"Garage/Detail/Panel/Image", Has<Image>},
        {"Garage/Detail/Panel/Header/Balance", Has<Text>},
        {"Garage/Detail/Panel/Price/Value", Has<Text>},
        {"Garage/Detail/Panel/Price/Owned", Any},
        {"Garage/Detail/Panel/Lvl", Any},
        {"Garage/Detail/Panel/Lvl/Text", Has<Text>},
        {"Garage/Detail/Panel/Hp/Value", Has<Text>},
        {"Garage/Detail/Panel/BuyButton", Has<Button>},
        {"Garage/Detail/Panel/DriveButton", Has<Button>},
        {"Trailers/ScrollView/Viewport/Content", Any},
        {"Trailers/SampleTrailer", Has<Button>},
        {"Trailers/SampleTrailer/Header/Text", Has<Text>},
        {"Trailers/SampleTrailer/Truck", Has<Image>},
        {"Trailers/SampleTrailer/Price/Value", Has<Text>},
        {"Trailers/SampleTrailer/Price/Owned", Any},
        {"Trailers/SampleTrailer/Lvl", Any},
        {"Trailers/SampleTrailer/Lvl/Text", Has<Text>},
        {"Buy", Any},
        {"Buy/NeedMoney", Any},
        {"Buy/Sure", Any},
        {"Buy/Sure/Text", Has<Text>},
        {"Buy/Sure/Yes", Has<Button>},
        {"Warn", Any},
        {"Customise/Colors", Any},
        {"Customise/Apply/Text", Has<Text>},
        {"Customise/Sure/Bg/Text", Has<Text>},
        {"Customise/NoMoney", Any}};
    // As with the board, the kind names the page and not the component that was looked for.
    for (const auto& [path, check] : garage)
        cases.push_back({fmt::format("UI/SettingsPanel/Garage/{}", path), check, "garage"});
    // The first pair is written with its type so that the braces after it are read as pairs too.
    // The number is how many items the slot offers: two at the top and three in each of the
    // others.
    for (const auto& [slot, items] : {std::pair{"Top", 2}, {"Middle", 3}, {"Bottom", 3}}) {
        // The common start of all the slot's rows, for example
        // UI/SettingsPanel/Garage/Customise/Options/Middle.
        const std::string options =
            fmt::format("UI/SettingsPanel/Garage/Customise/Options/{}", slot);
        // Items are named by number from 1, so the last one is included: the middle slot gives 1,
        // 2 and 3. Each item brings four rows, which makes 32 for the eight items.
        for (int i = 1; i <= items; ++i) {
            cases.push_back({fmt::format("{}/{}", options, i), Has<Button>, "item"});
            cases.push_back({fmt::format("{}/{}/Selected", options, i), Any, "marker"});
            cases.push_back({fmt::format("{}/{}/Price", options, i), Has<Text>, "price"});
            cases.push_back({fmt::format("{}/{}/Owned", options, i), Any, "marker"});
        }
        // One of each per slot, outside the item loop, because removing and closing act on the
        // slot and not on a single item.
        cases.push_back({options + "/Remove", Has<Button>, "button"});
        cases.push_back({options + "/Close", Has<Button>, "button"});
    }
    // The cities come from the world's own list, so a city added there must get a pin with both
    // parts on the menu map before this passes.
    for (std::string_view city : CityNames()) {
        const std::string pin = fmt::format("Assets/MenuNavigation/Canvas/Pins/{}", city);
        cases.push_back({pin + "/To", Any, "pin mark"});
        cases.push_back({pin + "/Image", Has<platform::Image>, "pin image"});
    }
    return cases;
}

// Checks the built scene against the list without showing or pressing anything, so it also covers
// objects that start hidden. A missing object ends the test at once, while a wrong component is
// recorded and the rest of the list still runs.
TEST_F(MainSceneContentTest, EveryObjectTheGameLooksUpIsThereWithWhatItIsUsedFor) {
    Load();
    for (const PathCase& c : ContractPaths()) {
        const GameObject* o = engine.scene().Find(c.path);
        // Must stop here on null, as the lines below read the object.
        ASSERT_NE(o, nullptr) << c.path;
        // A lookup can also be given the tail of a path, as "Pins/Munich" is further down.
        // Comparing the found object's full path makes sure that the names matched to the end and
        // no other object was taken.
        EXPECT_TRUE(o->Path().ends_with(c.path)) << c.path << " found as " << o->Path();
        EXPECT_TRUE(c.check(*o)) << c.path << " is not a " << c.kind;
    }
}

// Ties three things together: the camera's tag, its name and the platform's idea of the main
// camera, then the spline between each two cities on the menu map. Each route is looked up by the
// names of its cities and measured against their pins.
TEST_F(MainSceneContentTest, TheMainCameraIsTaggedAndTheRouteSplinesPairEveryCity) {
    Load();
    GameObject* camera = engine.scene().FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->name(), kMainCameraName);
    // Code that asks for the main camera and code that looks for the tag must get the same one.
    EXPECT_EQ(platform::Camera::main(), camera->GetComponent<platform::Camera>());

    const auto& cities = CityNames();
    platform::Transform& navs = Get("Assets/MenuNavigation/Navs").transform();
    // Nine cities make 9 * 8 / 2 = 36 pairs. With the loop below asking for 36 different names,
    // the count also rules out a spare route that belongs to no pair.
    EXPECT_EQ(navs.childCount(), 36u) << "one route per pair of the nine cities";
    Get(paths::kMenuNavigation).SetActive(true);
    // The inner loop starts one past the outer, so each pair comes up once and no city is paired
    // with itself.
    for (std::size_t a = 0; a < cities.size(); ++a)
        for (std::size_t b = a + 1; b < cities.size(); ++b) {
            // The city that stands earlier in the list comes first in the name. Changing the order
            // of the list therefore changes which names are looked for, and also which end of the
            // spline must be the start.
            const std::string name = std::string(cities[a]) + std::string(cities[b]);
            platform::Transform* route = navs.Find(name);
            ASSERT_NE(route, nullptr) << name;
            auto* spline = route->gameObject().GetComponent<platform::Spline>();
            ASSERT_NE(spline, nullptr) << name;
            const Vec3 from = Get(fmt::format("Pins/{}", cities[a])).transform().position();
            const Vec3 to = Get(fmt::format("Pins/{}", cities[b])).transform().position();
            // Direction matters as well as place: 0 has to be the first city and 1 the second, so
            // a spline drawn the other way round fails both checks.
            EXPECT_LT(glm::distance(spline->PointAt(0), from), 0.01f)
                << name << " starts at " << cities[a];
            EXPECT_LT(glm::distance(spline->PointAt(1), to), 0.01f)
                << name << " ends at " << cities[b];
        }
}

// Places the rig by the same sum for three pins and then looks at where the camera below it ends
// up. The camera is never moved itself, so the test covers the rig's own place and turn in the
// scene as well as the camera's.
TEST_F(MainSceneContentTest, TheMapRigLooksDownOnThePinItIsPutAtByTheBoardsRule) {
    Load();
    Get(paths::kMenuNavigation).SetActive(true);
    platform::Transform& rig = Get("NavCam").transform();
    for (const char* city : {"Bremen", "Vienna", "Milan"}) {
        const Vec3 pin = Get(fmt::format("Pins/{}", city)).transform().position();
        // The pin's z goes into the rig's local y, and the local z is left as it was. A pin at x
        // 17100 and z 400 gives a local x of 100 and a local y of 68, and the checks below want
        // the camera back at 17100 and 400 in the world. Moving or turning the rig's parent breaks
        // that sum.
        rig.SetLocalPosition({pin.x - 17000, pin.z - 332, rig.localPosition().z});
        const platform::Transform& eye = Get("NavCam/MenuNavCam").transform();
        EXPECT_NEAR(eye.position().x, pin.x, 0.01f) << city;
        EXPECT_NEAR(eye.position().z, pin.z, 0.01f) << city;
        // The height is measured from the pin and not from zero, so raising the map and its rig
        // together changes nothing here.
        EXPECT_NEAR(eye.position().y - pin.y, kMenuMapCameraHeight, 0.01f) << city;
        // Looking down leaves the turn about the vertical open, so the camera's up is checked as
        // well. A value above 0.999 allows it to be off north by about two and a half degrees.
        EXPECT_NEAR(eye.forward().y, -1, 1e-4f) << "the map camera looks straight down";
        EXPECT_GT(eye.up().z, 0.999f) << "north is up on the map";
    }
}

// The board sets a colour on the pin's image, but what the map camera sees is a mesh, so the
// colour has to be carried from one to the other.
TEST_F(MainSceneContentTest, APinShowsTheColourTheBoardGivesItsImage) {
    Load();
    Get(paths::kMenuNavigation).SetActive(true);
    GameObject& pin = Get("Pins/Munich/Image");
    const platform::Color green = platform::Color::FromBytes(83, 255, 0);
    pin.GetComponent<platform::Image>()->color = green;
    // The mesh is allowed one frame to take the new colour over.
    Frames(1);
    EXPECT_EQ(pin.GetComponent<platform::MeshRenderer>()->material().color, green);
    // If the pins shared one material, colouring Munich would turn Milan green too.
    EXPECT_NE(
        Get("Pins/Milan/Image").GetComponent<platform::MeshRenderer>()->sharedMaterial()->color,
        green)
        << "each pin has its own colour";
}

// --- fingers on the controls ---

struct ScreenCase {
    // Names the screen in failure messages and has no other use.
    const char* what;
    // Must include every hidden parent on the way to the controls. For the settings page that
    // means both the panel and the page.
    std::vector<const char*> show;
    // These are switched on again after the row, so only objects that were shown before belong
    // here.
    std::vector<const char*> hide;
    // Each must be visible once the two lists above are applied, and its centre must not be
    // covered by anything else on that screen.
    std::vector<const char*> controls;
};

// Goes through the screens in one loaded scene and asks, for each control, what a finger on its
// centre would reach. Nothing is really pressed, so no command runs and no screen changes by
// itself between rows.
TEST_F(MainSceneContentTest, AFingerOnAControlsCentrePressesThatControlOnEveryScreen) {
    Load();
    Frames(1);
    // The pause panel opens on the job board, so rows for its other pages hide the board, which
    // would otherwise lie over them or beside them. Rows may come in any order as long as each one
    // leaves the scene as it found it.
    const ScreenCase screens[] = {
        {"driving with the steering buttons",
         {},
         {},
         {paths::kOrbitArea, paths::kPause, paths::kOtherButtons, paths::kDashboardCameraButton,
          paths::kDashboardHeadlightsButton, paths::kDashboardTowButton, paths::kControlsGas,
          paths::kControlsBrake, paths::kControlsRetarder, paths::kControlsHandbrake,
          paths::kControlsGear, paths::kControlsCruise, paths::kControlsButtonLeft,
          paths::kControlsButtonRight, paths::kControlsButtonHorn, paths::kControlsButtonSignalLeft,
          paths::kControlsButtonSignalRight}},
        {"tilt steering",
         {paths::kControlsAccelerometer},
         {paths::kControlsButton},
         {"UI/Controls/Accelerometer/Horn", "UI/Controls/Accelerometer/SignalLeft",
          "UI/Controls/Accelerometer/SignalRight", paths::kControlsBrake, paths::kControlsGas}},
        {"the steering wheel",
         {paths::kControlsWheelSet},
         {paths::kControlsButton},
         {paths::kControlsSteeringWheel, "UI/Controls/SteeeringWheel/Horn",
          "UI/Controls/SteeeringWheel/SignalLeft", "UI/Controls/SteeeringWheel/SignalRight"}},
        {"manual gears and the fold-out row",
         {paths::kControlsManualGear, paths::kOtherButtonsWiper, paths::kOtherButtonsHazard,
          paths::kOtherButtonsStartEngine},
         {paths::kControlsGear},
         {paths::kControlsManualGearUp, paths::kControlsManualGearDown, paths::kOtherButtonsWiper,
          paths::kOtherButtonsHazard, paths::kOtherButtonsStartEngine}},
        {"the opening and the prompts",
         {paths::kStartEngine, paths::kControlsConnectTrailer, paths::kFuelRunOut, paths::kWreck,
          paths::kShowJobList},
         {},
         {paths::kStartEngine, paths::kControlsConnectTrailer, paths::kFuelRunOut, paths::kWreck,
          "UI/ShowJobList/Bg/Yes", "UI/ShowJobList/Bg/No"}},
        {"the service dialog",
         {paths::kRepairGas},
         {},
         {paths::kRepairGasPay, paths::kRepairGasWatch, "UI/RepairGas/Bg/Close"}},
        {"the rescue window",
         {paths::kRescueMenu},
         {},
         {"UI/RescueMenu/Window/Yes", paths::kRescueVideo, "UI/RescueMenu/Window/Close"}},
        {"the parking panel", {"UI/Autopark"}, {}, {"UI/Autopark/Bg/Button"}},
        {"the completion panel",
         {paths::kJobDone},
         {},
         {paths::kJobDoneDouble, "JobDone/Panel/Continue"}},
        {"the notice", {paths::kWarn}, {}, {"UI/Warn/Ok"}},
        {"the pause panel on its settings page",
         {paths::kSettingsPanel, "UI/SettingsPanel/Settings"},
         {paths::kNavigationPage},
         {"UI/SettingsPanel/Header/Settings", "UI/SettingsPanel/Header/Navigation",
          "UI/SettingsPanel/Header/Controls", "UI/SettingsPanel/Header/Garage",
          paths::kSettingsResume, "UI/SettingsPanel/Settings/Resolution/100",
          "UI/SettingsPanel/Settings/Resolution/50", "UI/SettingsPanel/Settings/Graphics/Medium",
          "UI/SettingsPanel/Settings/Shadows/Off", "UI/SettingsPanel/Settings/Sound/Slider",
          "UI/SettingsPanel/Settings/Grass/On", "UI/SettingsPanel/Settings/ImageEffects/Off",
          "UI/SettingsPanel/Settings/Bloom/On", "UI/SettingsPanel/Settings/Reward/Language",
          "UI/SettingsPanel/Settings/Reward/Video", "UI/SettingsPanel/Settings/Time",
          "UI/SettingsPanel/Settings/Quit"}},
        {"the controls page",
         {paths::kSettingsPanel, "UI/SettingsPanel/Controls"},
         {paths::kNavigationPage},
         {"UI/SettingsPanel/Controls/Controllers/Button",
          "UI/SettingsPanel/Controls/Controllers/Tilt",
          "UI/SettingsPanel/Controls/Controllers/Steering", "UI/SettingsPanel/Controls/Gear/Auto",
          "UI/SettingsPanel/Controls/Gear/Manual", "UI/SettingsPanel/Controls/Sensitivity/Slider"}},
        {"the job board",
         {paths::kSettingsPanel, "UI/SettingsPanel/Navigation/Panel/NoJob"},
         {},
         {"UI/SettingsPanel/Navigation/CurrentJobTab", "UI/SettingsPanel/Navigation/JobsTab",
          "UI/SettingsPanel/Navigation/CompanyTab",
          "UI/SettingsPanel/Navigation/Panel/NoJob/Button",
          "UI/SettingsPanel/Navigation/Nav/RawImage"}},
        {"the job list",
         {paths::kSettingsPanel, paths::kNavigationJobs},
         {paths::kNavigationCurrentJob},
         {"UI/SettingsPanel/Navigation/Jobs/GetJob/Button"}},
        {"the garage",
         {paths::kSettingsPanel, paths::kGaragePage, paths::kGarageMarket,
          "UI/SettingsPanel/Garage/Garage/Detail"},
         {paths::kNavigationPage},
         {"UI/SettingsPanel/Garage/TrucksTab", "UI/SettingsPanel/Garage/TrailersTab",
          "UI/SettingsPanel/Garage/CustomiseTab",
          "UI/SettingsPanel/Garage/Garage/Detail/Panel/BuyButton",
          "UI/SettingsPanel/Garage/Garage/Detail/Panel/DriveButton"}},
        {"the customisation page",
         {paths::kSettingsPanel, paths::kGaragePage, paths::kCustomise},
         {paths::kNavigationPage},
         {"UI/SettingsPanel/Garage/Customise/TopSlot",
          "UI/SettingsPanel/Garage/Customise/MiddleSlot",
          "UI/SettingsPanel/Garage/Customise/BottomSlot",
          "UI/SettingsPanel/Garage/Customise/Colors/Cab/Red",
          "UI/SettingsPanel/Garage/Customise/Colors/Body/Blue",
          "UI/SettingsPanel/Garage/Customise/Apply", "UI/SettingsPanel/Garage/Customise/Close"}},
        {"a slot's items open over the colours",
         {paths::kSettingsPanel, paths::kGaragePage, paths::kCustomise,
          "UI/SettingsPanel/Garage/Customise/Options/Middle",
          "UI/SettingsPanel/Garage/Customise/Options/Middle/Remove"},
         {paths::kNavigationPage},
         {"UI/SettingsPanel/Garage/Customise/Options/Middle/1",
          "UI/SettingsPanel/Garage/Customise/Options/Middle/3",
          "UI/SettingsPanel/Garage/Customise/Options/Middle/Remove",
          "UI/SettingsPanel/Garage/Customise/Options/Middle/Close",
          "UI/SettingsPanel/Garage/Customise/MiddleSlot"}},
    };
    for (const ScreenCase& screen : screens) {
        for (const char* path : screen.show) Show(path, true);
        for (const char* path : screen.hide) Show(path, false);
        for (const char* path : screen.controls) {
            GameObject& control = Get(path);
            // A hidden control would fail the next check with a misleading name, so it is reported
            // separately and ends the test.
            ASSERT_TRUE(control.activeInHierarchy())
                << screen.what << ": " << path << " is not shown";
            const GameObject* pressed = PressedAt(control);
            // The control itself has to be the handler that is found. Its own label or icon on top
            // does no harm, because PressedAt climbs from there to the control; another button
            // lying over it does, and the message gives that button's path.
            EXPECT_EQ(pressed, &control) << screen.what << ": a finger on " << path << " presses "
                                         << (pressed ? pressed->Path() : std::string("nothing"));
        }
        // Puts back the opposite of what was set, without remembering the earlier state. After the
        // tilt row the tilt set is off and the button set on, ready for the wheel row. An object
        // listed under show that was already visible would stay hidden for all the rows after it.
        for (const char* path : screen.hide) Show(path, true);
        for (const char* path : screen.show) Show(path, false);
    }
}

// --- what the controls send ---

struct CommandCase {
    // The object the finger lands on, as a path from the scene's root.
    const char* control;
    // The object that must get the message. For the toggles and the time button it is the control
    // itself.
    const char* receiver;
    // Written just as Recorder writes it, brackets included, so a command without an argument ends
    // in "()".
    const char* message;
};

// Puts a recorder on every receiver, then taps each control in turn with its screen showing and
// looks for the command in that receiver's log. The commands are compared as text, so a renamed
// command has to change here, in the scene and in the component that answers it.
TEST_F(MainSceneContentTest, PressingAControlSendsItsCommandToTheComponentThatRunsIt) {
    const CommandCase cases[] = {
        {paths::kDashboardCameraButton, paths::kDashboard, "OnClick(Camera)"},
        {paths::kDashboardHeadlightsButton, paths::kDashboard, "OnClick(Headlight)"},
        {paths::kOtherButtons, paths::kDashboard, "OnClick(OtherButtons)"},
        {paths::kOtherButtonsWiper, paths::kDashboard, "OnClick(Wiper)"},
        {paths::kOtherButtonsHazard, paths::kDashboard, "OnClick(HazardLights)"},
        {paths::kOtherButtonsStartEngine, paths::kDashboard, "OnClick(StartStop)"},
        {paths::kStartEngine, paths::kDashboard, "OnClick(StartEngine)"},
        {paths::kControlsGear, paths::kDashboard, "OnClick(Gear)"},
        {paths::kControlsManualGearUp, paths::kDashboard, "OnClick(GearUp)"},
        {paths::kControlsManualGearDown, paths::kDashboard, "OnClick(GearDown)"},
        {paths::kControlsCruise, paths::kDashboard, "OnClick(CC)"},
        {paths::kControlsConnectTrailer, paths::kDashboard, "OnClick(ConnectTrailer)"},
        {paths::kControlsButtonSignalLeft, paths::kDashboard, "OnClick(LeftIndicator)"},
        {"UI/Controls/Accelerometer/SignalRight", paths::kDashboard, "OnClick(RightIndicator)"},
        {"UI/Controls/SteeeringWheel/SignalLeft", paths::kDashboard, "OnClick(LeftIndicator)"},
        {paths::kFuelRunOut, paths::kDashboard, "OnClick(FuelRunOut)"},
        {paths::kWreck, paths::kDashboard, "OnClick(Wreck)"},
        {"UI/SettingsPanel/Settings/Quit", paths::kDashboard, "OnClick(Quit)"},
        {paths::kDashboardTowButton, paths::kRescueMenu, "ShowUI()"},
        {"UI/RescueMenu/Window/Yes", paths::kRescueMenu, "Rescue(false)"},
        {paths::kRescueVideo, paths::kRescueMenu, "Video()"},
        {"UI/RescueMenu/Window/Close", paths::kRescueMenu, "HideUI()"},
        {paths::kJobDoneDouble, paths::kJobDone, "Double()"},
        {"JobDone/Panel/Continue", paths::kJobDone, "Continue()"},
        {"UI/SettingsPanel/Navigation/Panel/NoJob/Button", paths::kNavigationPage, "SetList()"},
        {"UI/SettingsPanel/Navigation/Jobs/JobFromAd/Button", paths::kNavigationPage,
         "GetJobFromAd(true)"},
        {"UI/SettingsPanel/Garage/Customise/Options/Top/2", paths::kCustomise, "InstiateTop(2)"},
        {"UI/SettingsPanel/Garage/Customise/Colors/Body/Blue", paths::kCustomise,
         "ChangeColor(Blue)"},
        {"UI/SettingsPanel/Garage/Customise/Colors/Cab/Red", paths::kCustomise,
         "ChangeHeadColor(Red)"},
        {"UI/SettingsPanel/Settings/Graphics/Low", "UI/SettingsPanel/Settings/Graphics/Low",
         "OnClicked(QualityLow)"},
        {"UI/SettingsPanel/Settings/Resolution/75", "UI/SettingsPanel/Settings/Resolution/75",
         "OnClicked(Res75)"},
        {"UI/SettingsPanel/Controls/Controllers/Tilt", "UI/SettingsPanel/Controls/Controllers/Tilt",
         "OnClicked(ControllerTilt)"},
        {"UI/SettingsPanel/Controls/Gear/Manual", "UI/SettingsPanel/Controls/Gear/Manual",
         "OnClicked(GearManual)"},
        {"UI/SettingsPanel/Settings/Time", "UI/SettingsPanel/Settings/Time", "OnClicked(Time)"},
        {"UI/SettingsPanel/Header/Garage", paths::kSettingsHeader, "OnMenuChanged(Garage)"},
        {paths::kPause, paths::kSettingsHeader, "clickPause()"},
    };
    // One recorder per receiver: the first component that answers a message takes it.
    std::map<std::string, std::shared_ptr<std::vector<std::string>>> heard;
    // Many rows share the dashboard, so a receiver already in the map is passed over. This has to
    // come before Load, because the hooks are what put the recorders into the scene.
    for (const CommandCase& c : cases)
        if (!heard.contains(c.receiver)) {
            auto log = std::make_shared<std::vector<std::string>>();
            heard[c.receiver] = log;
            // The log is captured by value, which keeps another share of it in the hook; the map,
            // the hook and the recorder all point to the same entries.
            AddMainSceneHook(c.receiver,
                             [log](GameObject& o) { o.AddComponent<Recorder>().heard = log; });
        }
    Load();
    Frames(1);
    for (const CommandCase& c : cases) {
        GameObject& control = Get(c.control);
        // Show the control's screen, as the game would before the player can press it; a pause
        // panel page other than the job board hides the board, which opens first.
        std::vector<GameObject*> shown, hidden;
        // Climbs from the control to the root and switches on what is off, noting just those
        // objects. Unlike the screen test, this puts back the exact state, so parents that were
        // already shown stay shown.
        for (platform::Transform* t = &control.transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf()) {
                t->gameObject().SetActive(true);
                shown.push_back(&t->gameObject());
            }
        const std::string path = control.Path();
        // The board covers the other pages, but not the header's tabs, and a control on the board
        // needs it to stay. So the Quit button on the settings page hides the board, while the
        // Garage tab in the header does not.
        if (path.starts_with("UI/SettingsPanel/") && !path.starts_with(paths::kNavigationPage) &&
            !path.starts_with(paths::kSettingsHeader)) {
            Show(paths::kNavigationPage, false);
            hidden.push_back(&Get(paths::kNavigationPage));
        }
        // Lets the screen just shown run for a frame before the finger comes.
        Frames(1);
        // Showing a screen may itself make components send messages. Clearing the logs after that
        // frame leaves in them just what arrives during the tap.
        for (auto& [receiver, log] : heard) log->clear();
        Tap(c.control);
        const auto& log = *heard[c.receiver];
        // The command has to be among the messages heard; others beside it are allowed.
        EXPECT_NE(std::find(log.begin(), log.end(), c.message), log.end())
            << "a finger on " << c.control << " should send " << c.message << " to " << c.receiver;
        // Without this a dialog left open by one row could lie over the control of the next.
        for (GameObject* o : shown) o->SetActive(false);
        for (GameObject* o : hidden) o->SetActive(true);
    }
}

// Runs the real panel with no recorder in the way, so it proves that the commands take effect
// where the test above proves that they are sent. The steps depend on each other: the Garage tab
// can be tapped only while the panel is open.
TEST_F(MainSceneContentTest, ThePauseButtonOpensThePanelAndResumeClosesIt) {
    Load();
    Frames(1);
    Tap(paths::kPause);
    EXPECT_TRUE(Get(paths::kSettingsPanel).activeSelf());
    // Asks about the whole chain of parents, because a page can have its own flag set while the
    // panel round it is closed.
    EXPECT_TRUE(Get(paths::kNavigationPage).activeInHierarchy())
        << "the panel opens on the job board";
    Tap("UI/SettingsPanel/Header/Garage");
    EXPECT_TRUE(Get(paths::kGaragePage).activeSelf());
    EXPECT_FALSE(Get(paths::kNavigationPage).activeSelf()) << "one page at a time";
    Tap(paths::kSettingsResume);
    EXPECT_FALSE(Get(paths::kSettingsPanel).activeSelf());
}

// A control must live with a receiver that has gone: it reports the loss and does not repeat it at
// every press.
TEST_F(MainSceneContentTest, AControlWhoseReceiverIsMissingSaysSoOnce) {
    Load();
    platform::Destroy(&Get(paths::kDashboard));
    // A frame passes after the removal, so the taps meet a scene that no longer has the dashboard.
    Frames(1);
    Tap(paths::kControlsCruise);
    Tap(paths::kControlsCruise);
    // Counts warnings that name both the receiver and the command, which leaves out any other
    // warning about the dashboard. Two taps with a count of 1 show that the first speaks and the
    // second stays silent.
    const auto said = std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find(paths::kDashboard) != std::string::npos && w.find("CC") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
}

// --- the opening ---

struct OpeningCase {
    const char* path;
    bool scaled;  // hidden by scale 0, else parked at a height or position
    // The two numbers are used differently: x is added to the element's own x, while y replaces
    // its y. With {0, -350} an element at (120, 40) is parked at (120, -350). Unused when the
    // element is hidden by scale.
    Vec2 parked;
};

// Notes where each element rests, hides it the way its row says, plays its animation and compares
// the end with the note. The resting place is read from the scene, so moving an element in the
// layout needs no new number here, but its animation has to end at the new place.
TEST_F(MainSceneContentTest, EveryElementTheOpeningHidesComesBackWhereItWasWithItsAnimation) {
    Load();
    Frames(1);
    const OpeningCase cases[] = {
        {paths::kDashboardRpm, false, {0, -350}},
        {paths::kDashboardNav, false, {0, -350}},
        {paths::kDashboardBottomBar, false, {0, -350}},
        {paths::kControls, false, {0, -450}},
        {paths::kDashboardCameraButton, true, {}},
        {paths::kDashboardHeadlightsButton, true, {}},
        {paths::kDashboardTowButton, true, {}},
        {paths::kFuel, true, {}},
        {paths::kTruckDamage, true, {}},
        {paths::kDashboardNavPercentage, true, {}},
        {paths::kNavMaskMasked, true, {}},
        {paths::kPause, true, {}},
        {paths::kOtherButtons, true, {}},
    };
    struct Home {
        Vec2 position;
        Vec3 scale;
    };
    // Filled in the order of the cases and read back by the same index.
    std::vector<Home> homes;
    for (const OpeningCase& c : cases) {
        GameObject& o = Get(c.path);
        auto& rect = platform::RectOf(o);
        // Has to be noted before the element is moved, or the test would compare the parked place
        // with itself.
        homes.push_back({rect.anchoredPosition, o.transform().localScale()});
        if (c.scaled)
            o.transform().SetLocalScale({0, 0, 0});
        else
            rect.anchoredPosition = {rect.anchoredPosition.x + c.parked.x, c.parked.y};
    }
    // A second loop, so that everything is hidden before anything plays. This matters if one
    // animated element lies inside another.
    for (const OpeningCase& c : cases) {
        auto* animation = Get(c.path).GetComponent<platform::Animation>();
        ASSERT_NE(animation, nullptr) << c.path;
        EXPECT_TRUE(animation->Play()) << c.path;
    }
    // Must be enough frames for the longest of these animations to end. A slower animation needs a
    // larger number here.
    Frames(60);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        GameObject& o = Get(cases[i].path);
        const Vec2 at = platform::RectOf(o).anchoredPosition;
        // Place and scale are checked for every row, whichever way it was hidden, so an animation
        // that grows an element back but also shifts it fails too.
        EXPECT_NEAR(at.x, homes[i].position.x, 1e-3f) << cases[i].path;
        EXPECT_NEAR(at.y, homes[i].position.y, 1e-3f) << cases[i].path;
        EXPECT_NEAR(glm::distance(o.transform().localScale(), homes[i].scale), 0, 1e-4f)
            << cases[i].path;
    }
}

// Parks the four rows at the height the opening uses and then goes through what the interface
// would draw, looking for anything of theirs that still reaches the screen. An element that sticks
// out far above its row is caught here.
TEST_F(MainSceneContentTest, WhereTheOpeningParksTheRowsAndTheControlsNothingOfThemIsOnScreen) {
    Load();
    const std::pair<const char*, Vec2> parked[] = {{paths::kDashboardRpm, {0, -350}},
                                                   {paths::kDashboardNav, {0, -350}},
                                                   {paths::kDashboardBottomBar, {0, -350}},
                                                   {paths::kControls, {0, -450}}};
    // Every steering set and gear set the player may have chosen.
    for (const char* set :
         {paths::kControlsAccelerometer, paths::kControlsWheelSet, paths::kControlsManualGear})
        Show(set, true);
    for (const auto& [path, at] : parked) {
        auto& rect = platform::RectOf(Get(path));
        // The row keeps its own x and takes just the height from the table.
        rect.anchoredPosition = {rect.anchoredPosition.x, at.y};
    }
    // Counts the drawn items that were looked at, because a loop that met none would pass without
    // having tested anything.
    int checked = 0;
    for (const platform::UiDrawItem& item : platform::CollectUiDrawList(engine.scene())) {
        const GameObject& o = item.graphic->gameObject();
        // The draw list holds the whole interface, so each item is matched to the parked rows,
        // either as the row's own object or as something below it.
        for (const auto& [path, at] : parked)
            if (o.transform().IsChildOf(Get(path).transform()) || &o == &Get(path)) {
                ++checked;
                // Screen heights run upwards from the bottom edge at 0, so an item is out of sight
                // when its upper edge is no higher than that, with half a pixel allowed for
                // rounding. An upper edge at 12 would leave a strip 12 pixels high on show.
                EXPECT_LE(platform::ScreenRectOf(o).max().y, 0.5f) << o.Path() << " still shows";
            }
    }
    // A floor and not an exact number, so that small changes to the rows do not break it.
    EXPECT_GT(checked, 20);
}

// --- languages ---

TEST_F(MainSceneContentTest, FixedLabelsFollowTheLanguageWithinAFrame) {
    // Takes labels from several parts of the interface, changes the language three times and
    // allows one frame after each change.
    Load();
    struct LabelCase {
        const char* path;
        const char* zh;
        const char* en;
    };
    const LabelCase labels[] = {
        {"UI/DashBoard/Fuel/Caption", "燃油", "Fuel"},
        {"UI/DashBoard/TruckDamage/Caption", "车况", "Condition"},
        {"UI/DashBoard/Nav/Text/Caption", "剩余里程", "Distance left"},
        {"UI/Controls/ConnectTrailer/Text", "挂接拖车", "Couple trailer"},
        {"UI/StartEngine/Text", "启动引擎", "Start engine"},
        {"UI/SettingsPanel/Header/Settings/Text", "设置", "Settings"},
        {"UI/SettingsPanel/Settings/Graphics/High/Label", "高", "High"},
    };
    // Switches on each label and all its parents up to the root, so that labels in closed dialogs
    // are live when the language changes. The loop ends at the object that has no parent.
    for (const LabelCase& l : labels) {
        for (GameObject* o = &Get(l.path); o;
             o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
            o->SetActive(true);
    }
    // The number picks the column to compare: 0 for Chinese, 1 for English. Coming back to Chinese
    // at the end matters, since the first pass could succeed merely because the labels began in
    // that language.
    for (const auto& [lang, pick] : {std::pair{"zh", 0}, {"en", 1}, {"zh", 0}}) {
        LocalizationManager::GetInstance().setLang(lang);
        Frames(1);
        for (const LabelCase& l : labels)
            EXPECT_EQ(Get(l.path).GetComponent<platform::Text>()->text, pick == 0 ? l.zh : l.en)
                << l.path << " in " << lang;
    }
}

// Reads the keys from the scene itself and not from a table, so a label added later is covered
// without a change here. A missing word is reported with the object's path and its key.
TEST_F(MainSceneContentTest, EveryFixedLabelHasItsTextInBothDictionaries) {
    Load();
    LocalizationManager& words = LocalizationManager::GetInstance();
    int labels = 0;
    engine.scene().VisitAll([&](GameObject& o) {
        // Labels whose text the game writes itself carry no key and are passed over.
        if (auto* key = o.GetComponent<LocalizationText>()) {
            ++labels;
            EXPECT_TRUE(words.dic1().contains(key->key))
                << o.Path() << " key " << key->key << " has no Chinese";
            EXPECT_TRUE(words.dic2().contains(key->key))
                << o.Path() << " key " << key->key << " has no English";
            // The key is of use only next to a text component that can show the word.
            EXPECT_NE(o.GetComponent<platform::Text>(), nullptr) << o.Path();
        }
        return true;
    });
    // Keeps the test from passing on a scene in which no label carries a key.
    EXPECT_GT(labels, 0);
}

// --- the hooks ---

TEST_F(MainSceneContentTest, TheSceneLogicJoinsTheMainCameraWithTheWholeSceneBuiltAndWakesWithIt) {
    bool sawScene = false;
    auto woke = std::make_shared<std::vector<std::string>>();
    // Captures the test's own variables by reference, which holds because both loads happen before
    // the test ends. The hook stays set, so it runs again at the second load.
    SetSceneLogicHook([&](GameObject& camera) {
        EXPECT_TRUE(camera.CompareTag("MainCamera"));
        // Looks for objects from four separate parts of the scene: the dashboard, the ads, the
        // traffic and the world's areas. If the hook ran before any of these was built, the result
        // would be false.
        sawScene = platform::Find(paths::kFuelGauge) && platform::Find(paths::kRewardedAds) &&
                   platform::Find(paths::kTrafficSpawner) && platform::Find("Areas/SpawnPoints");
        camera.AddComponent<Recorder>().heard = woke;
    });
    Load();
    EXPECT_TRUE(sawScene) << "the hook runs once every object is built";
    // Compares the pointers and not the entries, which proves that the recorder on the camera is
    // the very one the hook added.
    EXPECT_EQ(engine.scene().FindWithTag("MainCamera")->GetComponent<Recorder>()->heard, woke);

    // Added after the first load, so it is the second load that meets the unknown path. Its body
    // is empty because it is not expected to run.
    AddMainSceneHook("UI/No Such Thing", [](GameObject&) {});
    Load();
    // Exactly one: none would hide a mistyped path from whoever wrote the hook, and more would
    // mean that it is reported repeatedly.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) {
                                return w.find("UI/No Such Thing") != std::string::npos;
                            }),
              1);
}

// Covers lookups by tag, by city and by plain name that other parts of the game rest on.
TEST_F(MainSceneContentTest, TheWorldsSpawnPointIsTheFirstStartsAndTheHolderIsFoundByItsName) {
    Load();
    GameObject* spawn = engine.scene().FindWithTag("SpawnPoint");
    ASSERT_NE(spawn, nullptr);
    EXPECT_NE(engine.scene().Find(paths::CityPath("Berlin")), nullptr);
    GameObject* holder = engine.scene().Find("Truck");
    ASSERT_NE(holder, nullptr);
    // The name "Truck" alone could also match an object deeper in the scene. Having no parent
    // shows that the holder at the top was the one found.
    EXPECT_EQ(holder->transform().parent(), nullptr);
    // This path starts at the holder and not at the scene's root, so it also shows that the
    // spawner is carried along with the truck.
    EXPECT_TRUE(holder->transform().Find("Camera/TrafficSpawner"));
}

}  // namespace
}  // namespace fw
