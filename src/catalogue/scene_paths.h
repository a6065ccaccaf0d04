#pragma once
// The scene's paths by name: the builders make these objects, the game and the tests find them.
// Absolute paths start at a root ("UI", "Map", "Truck", "Assets"); the truck and trailer parts are
// relative to the vehicle, and the few relative names a component looks up below its own object
// come from the absolute ones with Below(), so every path is written once.

#include <string>
#include <string_view>

namespace fw::paths {

/// The part of `path` below `parent` ("UI/Controls/Gas" below "UI/Controls" is "Gas").
consteval std::string_view Below(std::string_view path, std::string_view parent) {
    if (path.size() <= parent.size() + 1 || !path.starts_with(parent) || path[parent.size()] != '/')
        throw "the path does not lie below the parent";
    return path.substr(parent.size() + 1);
}

/// `path` from the scene's root only, not at any depth: "/Map".
inline std::string FromRoot(std::string_view path) {
    return "/" + std::string(path);
}

// --- roots ---
inline constexpr std::string_view kUi = "UI";
inline constexpr std::string_view kMap = "Map";
inline constexpr std::string_view kTruck = "Truck";
inline constexpr std::string_view kNavigationCamera = "Navigation Camera";

// --- UI: screens and loose buttons ---
inline constexpr std::string_view kTransition = "UI/Transition";
/// The big engine-start button of the opening.
inline constexpr std::string_view kStartEngine = "UI/StartEngine";
/// The touch area that must be held for orbiting the camera.
inline constexpr std::string_view kOrbitArea = "UI/OrBitArea";
inline constexpr std::string_view kNavMaskMasked = "UI/NavMask/Masked";
inline constexpr std::string_view kPause = "UI/Pause";
/// The fold-out group and its buttons.
inline constexpr std::string_view kOtherButtons = "UI/OtherButtons";
inline constexpr std::string_view kOtherButtonsWiper = "UI/OtherButtons/Wiper";
inline constexpr std::string_view kOtherButtonsHazard = "UI/OtherButtons/Hazard";
inline constexpr std::string_view kOtherButtonsStartEngine = "UI/OtherButtons/StartEngine";

// --- UI: the controls ---
inline constexpr std::string_view kControls = "UI/Controls";
inline constexpr std::string_view kControlsGas = "UI/Controls/Gas";
inline constexpr std::string_view kControlsBrake = "UI/Controls/Brake";
inline constexpr std::string_view kControlsRetarder = "UI/Controls/Retarder";
inline constexpr std::string_view kControlsHandbrake = "UI/Controls/Handbrake";
/// The steering buttons set.
inline constexpr std::string_view kControlsButton = "UI/Controls/Button";
inline constexpr std::string_view kControlsButtonLeft = "UI/Controls/Button/Left";
inline constexpr std::string_view kControlsButtonRight = "UI/Controls/Button/Right";
inline constexpr std::string_view kControlsButtonHorn = "UI/Controls/Button/Horn";
inline constexpr std::string_view kControlsButtonSignalLeft = "UI/Controls/Button/SignalLeft";
inline constexpr std::string_view kControlsButtonSignalRight = "UI/Controls/Button/SignalRight";
/// The tilt steering set.
inline constexpr std::string_view kControlsAccelerometer = "UI/Controls/Accelerometer";
/// The steering wheel set ("SteeeringWheel" is the scene's spelling of "SteeringWheel").
inline constexpr std::string_view kControlsWheelSet = "UI/Controls/SteeeringWheel";
inline constexpr std::string_view kControlsSteeringWheel =
    "UI/Controls/SteeeringWheel/Steering Wheel";
/// Cruise control: the button and its icon.
inline constexpr std::string_view kControlsCruise = "UI/Controls/CC";
inline constexpr std::string_view kControlsCruiseIcon = "UI/Controls/CC/CC";
/// The automatic gear lever, its knob and its letter.
inline constexpr std::string_view kControlsGear = "UI/Controls/Gear";
inline constexpr std::string_view kControlsGearKnob = "UI/Controls/Gear/img";
inline constexpr std::string_view kControlsGearLetter = "UI/Controls/Gear/Text";
inline constexpr std::string_view kControlsManualGear = "UI/Controls/ManualGear";
inline constexpr std::string_view kControlsManualGearUp = "UI/Controls/ManualGear/Up";
inline constexpr std::string_view kControlsManualGearDown = "UI/Controls/ManualGear/Down";
inline constexpr std::string_view kControlsConnectTrailer = "UI/Controls/ConnectTrailer";

// --- UI: the dashboard ---
inline constexpr std::string_view kDashboard = "UI/DashBoard";
/// The revolution dial with the speed and gear readouts.
inline constexpr std::string_view kDashboardRpm = "UI/DashBoard/RPM";
inline constexpr std::string_view kDashboardSpeed = "UI/DashBoard/RPM/Speed";
inline constexpr std::string_view kDashboardSpeedUnit = "UI/DashBoard/RPM/SpeedType";
inline constexpr std::string_view kDashboardGear = "UI/DashBoard/RPM/Gear";
inline constexpr std::string_view kDashboardRpmNeedle = "UI/DashBoard/RPM/RpmNeedle";
/// The readouts shown in the cab view.
inline constexpr std::string_view kDashboardCabSpeed = "UI/DashBoard/InCam/Speed";
inline constexpr std::string_view kDashboardCabGear = "UI/DashBoard/InCam/Gear";
inline constexpr std::string_view kDashboardCabKmLeft = "UI/DashBoard/InCam/KmLeft";
/// The navigation readout: distance left and the route's progress ring.
inline constexpr std::string_view kDashboardNav = "UI/DashBoard/Nav";
inline constexpr std::string_view kDashboardKmLeft = "UI/DashBoard/Nav/Text/KmLeft";
inline constexpr std::string_view kDashboardNavPercentage = "UI/DashBoard/NavPercentage";
/// The bottom bar: the job line and the clock.
inline constexpr std::string_view kDashboardBottomBar = "UI/DashBoard/BottomBg";
inline constexpr std::string_view kDashboardCurrentJob = "UI/DashBoard/BottomBg/CurrentJob";
inline constexpr std::string_view kDashboardHour = "UI/DashBoard/BottomBg/Right/Hour";
inline constexpr std::string_view kDashboardCameraButton = "UI/DashBoard/Change Camera Button";
inline constexpr std::string_view kDashboardCameraButtonText =
    "UI/DashBoard/Change Camera Button/Text";
inline constexpr std::string_view kDashboardHeadlightsButton = "UI/DashBoard/Headlights Button";
inline constexpr std::string_view kDashboardTowButton = "UI/DashBoard/Tow Button";
/// The turn-signal lamps.
inline constexpr std::string_view kDashboardIndicatorLeft = "UI/DashBoard/IndicatorLeft";
inline constexpr std::string_view kDashboardIndicatorRight = "UI/DashBoard/IndicatorRight";
/// The fuel gauge (its fill is the tank), its low-fuel bubble and the button offered when dry.
inline constexpr std::string_view kFuel = "UI/DashBoard/Fuel";
inline constexpr std::string_view kFuelGauge = "UI/DashBoard/Fuel/Radial";
inline constexpr std::string_view kFuelMessage = "UI/DashBoard/Fuel/Message";
inline constexpr std::string_view kFuelRunOut = "UI/DashBoard/Fuel/FuelRunOut";
/// The damage gauge (its fill is the truck's health) and the button offered when wrecked.
inline constexpr std::string_view kTruckDamage = "UI/DashBoard/TruckDamage";
inline constexpr std::string_view kDamageGauge = "UI/DashBoard/TruckDamage/Radial";
inline constexpr std::string_view kWreck = "UI/DashBoard/TruckDamage/Wreck";
/// A warning bubble's text, below the bubble.
inline constexpr std::string_view kBubbleText = "Image/Text";

// --- UI: dialogs ---
inline constexpr std::string_view kWarn = "UI/Warn";
inline constexpr std::string_view kShowJobList = "UI/ShowJobList";
/// The roadside service dialog.
inline constexpr std::string_view kRepairGas = "UI/RepairGas";
inline constexpr std::string_view kRepairGasText = "UI/RepairGas/Bg/Text";
inline constexpr std::string_view kRepairGasPay = "UI/RepairGas/Bg/Pay";
inline constexpr std::string_view kRepairGasPayText = "UI/RepairGas/Bg/Pay/Text";
inline constexpr std::string_view kRepairGasWatch = "UI/RepairGas/Bg/Watch";
inline constexpr std::string_view kRepairGasWatchText = "UI/RepairGas/Bg/Watch/Text";
/// The road rescue dialog and its video button.
inline constexpr std::string_view kRescueMenu = "UI/RescueMenu";
inline constexpr std::string_view kRescueVideo = "UI/RescueMenu/Window/Video";
inline constexpr std::string_view kJobDone = "UI/JobDone";
/// The job-done dialog and its double-reward button, found by the names below "UI".
inline constexpr std::string_view kJobDoneByName = "JobDone";
inline constexpr std::string_view kJobDoneDouble = "JobDone/Panel/Double";
/// The tutorial's greeting and close button, below the tutorial object.
inline constexpr std::string_view kTutorialWelcome = "Start/Page1/Shadow/Welcome";
inline constexpr std::string_view kTutorialClose = "Start/Close";

// --- UI: the settings panel ---
inline constexpr std::string_view kSettingsPanel = "UI/SettingsPanel";
inline constexpr std::string_view kSettingsHeader = "UI/SettingsPanel/Header";
inline constexpr std::string_view kSettingsResume = "UI/SettingsPanel/Header/Resume";
inline constexpr std::string_view kSettingsKeys = "UI/SettingsPanel/Controls/Keys";
inline constexpr std::string_view kSettingsReward = "UI/SettingsPanel/Settings/Reward";
/// The garage page, its truck market and the customising page.
inline constexpr std::string_view kGaragePage = "UI/SettingsPanel/Garage";
inline constexpr std::string_view kGarageMarket = "UI/SettingsPanel/Garage/Garage";
inline constexpr std::string_view kCustomise = "UI/SettingsPanel/Garage/Customise";
/// The job board page and its three tabs' contents.
inline constexpr std::string_view kNavigationPage = "UI/SettingsPanel/Navigation";
inline constexpr std::string_view kNavigationCurrentJob = "UI/SettingsPanel/Navigation/Panel";
inline constexpr std::string_view kNavigationCancelWarn =
    "UI/SettingsPanel/Navigation/Panel/CurrentJob/Warn";
inline constexpr std::string_view kNavigationJobs = "UI/SettingsPanel/Navigation/Jobs";
inline constexpr std::string_view kNavigationJobsWarn = "UI/SettingsPanel/Navigation/Jobs/Warn";
inline constexpr std::string_view kNavigationJobFromAd =
    "UI/SettingsPanel/Navigation/Jobs/Warn/NotOk/Ad";
inline constexpr std::string_view kNavigationCompany = "UI/SettingsPanel/Navigation/Company";

// --- map and cities ---
inline constexpr std::string_view kCities = "Map/Cities";
/// The loading volumes.
inline constexpr std::string_view kLoadMap = "Map/LoadMap";
/// A city's piece below "Map": "Cities/Berlin".
inline std::string CityBelowMap(std::string_view city) {
    return "Cities/" + std::string(city);
}
/// A city's piece: "Map/Cities/Berlin".
inline std::string CityPath(std::string_view city) {
    return std::string(kMap) + "/" + CityBelowMap(city);
}
/// A city's job station below the city's piece: "BerlinRepair/Jobs".
inline std::string CityJobsBelowCity(std::string_view city) {
    return std::string(city) + "Repair/Jobs";
}
/// A city's job station below "Map": "Cities/Berlin/BerlinRepair/Jobs".
inline std::string CityJobsBelowMap(std::string_view city) {
    return CityBelowMap(city) + "/" + CityJobsBelowCity(city);
}
/// A city's job station: "Map/Cities/Berlin/BerlinRepair/Jobs".
inline std::string CityJobsPath(std::string_view city) {
    return std::string(kMap) + "/" + CityJobsBelowMap(city);
}

// --- the truck in the scene ---
/// The arrow over the truck that points at the trailer to couple.
inline constexpr std::string_view kTruckArrow = "Truck/Arrow";
inline constexpr std::string_view kTrafficSpawner = "Truck/Camera/TrafficSpawner";

// --- truck and trailer parts, below the vehicle ---
inline constexpr std::string_view kChassis = "Chassis";
/// The cab (a truck's first paint) and the body (its second; a trailer's only).
inline constexpr std::string_view kChassisHead = "Chassis/Head";
inline constexpr std::string_view kChassisBody = "Chassis/Body";
inline constexpr std::string_view kChassisShadow = "Chassis/Shadow";
/// The cab's inside: its renderer and the steering wheel's.
inline constexpr std::string_view kCabInterior = "Chassis/Head/Interior/Interior";
inline constexpr std::string_view kCabWheel = "Chassis/Head/Interior/Wheel";
/// The bolt-on item slots: roof, front panel, under the bumper.
inline constexpr std::string_view kTopSlot = "Chassis/Head/Upgrade/Top";
inline constexpr std::string_view kMiddleSlot = "Chassis/Upgrade/Middle";
inline constexpr std::string_view kBottomSlot = "Chassis/Upgrade/Bottom";
/// A roof item's lamp, below the item.
inline constexpr std::string_view kRoofLight = "Light";
/// The lamp glows (each hidden while off).
inline constexpr std::string_view kLights = "Chassis/Lights";
inline constexpr std::string_view kBrakeLights = "Chassis/Lights/Brake";
inline constexpr std::string_view kReverseLights = "Chassis/Lights/Reverse";
inline constexpr std::string_view kIndicatorLeft = "Chassis/Lights/IndicatorLeft";
inline constexpr std::string_view kIndicatorRight = "Chassis/Lights/IndicatorRight";
/// Below kLights: the headlight group, its beam and its glass.
inline constexpr std::string_view kHeadLight = "HeadLight";
inline constexpr std::string_view kHeadLightBeam = "HeadLight/Projector";
inline constexpr std::string_view kHeadLightGlass = "HeadLight/Head";
/// Below kBrakeLights: the lamp whose material glows.
inline constexpr std::string_view kBrakeLamp = "Brake";
/// The coupling parts, hidden once coupled; the connect point is the fifth wheel or the kingpin.
inline constexpr std::string_view kStatic = "Static";
inline constexpr std::string_view kConnectPoint = "Static/ConnectPoint";
/// The truck's sounds.
inline constexpr std::string_view kSoundStick = "Sounds/Stick";
inline constexpr std::string_view kSoundReverse = "Sounds/Reverse";
inline constexpr std::string_view kSoundBlinker = "Sounds/Blinker";
inline constexpr std::string_view kSoundHorn = "Sounds/Horn";
inline constexpr std::string_view kSoundAirBrake = "Sounds/AirBrake";
inline constexpr std::string_view kSoundBrakeOff = "Sounds/BrakeOff";
inline constexpr std::string_view kSoundRetarder = "Sounds/Retarder";

// --- assets ---
/// The weather, which carries the wiper switch.
inline constexpr std::string_view kWeather = "Assets/Weather";
inline constexpr std::string_view kAds = "Assets/Ads";
inline constexpr std::string_view kInterstitialAds = "Assets/Ads/Interstitial";
inline constexpr std::string_view kRewardedAds = "Assets/Ads/RewardedVideo";
/// The menu map's model of the roads.
inline constexpr std::string_view kMenuNavigation = "Assets/MenuNavigation";

}  // namespace fw::paths
