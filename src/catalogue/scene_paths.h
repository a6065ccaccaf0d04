#pragma once
// The scene's paths by name: the builders make these objects, the game and the tests find them.
// Absolute paths start at a root ("UI", "Map", "Truck", "Assets"); the truck and trailer parts are
// relative to the vehicle, and the few relative names a component looks up below its own object
// come from the absolute ones with Below(), so every path is written once. The names are character
// arrays: they pass as a string_view, a C string or a std::string alike.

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
inline constexpr char kUi[] = "UI";
inline constexpr char kMap[] = "Map";
inline constexpr char kTruck[] = "Truck";
inline constexpr char kNavigationCamera[] = "Navigation Camera";

// --- UI: screens and loose buttons ---
inline constexpr char kTransition[] = "UI/Transition";
/// The big engine-start button of the opening.
inline constexpr char kStartEngine[] = "UI/StartEngine";
/// The touch area that must be held for orbiting the camera.
inline constexpr char kOrbitArea[] = "UI/OrBitArea";
inline constexpr char kNavMaskMasked[] = "UI/NavMask/Masked";
inline constexpr char kPause[] = "UI/Pause";
/// The fold-out group and its buttons.
inline constexpr char kOtherButtons[] = "UI/OtherButtons";
inline constexpr char kOtherButtonsWiper[] = "UI/OtherButtons/Wiper";
inline constexpr char kOtherButtonsHazard[] = "UI/OtherButtons/Hazard";
inline constexpr char kOtherButtonsStartEngine[] = "UI/OtherButtons/StartEngine";

// --- UI: the controls ---
inline constexpr char kControls[] = "UI/Controls";
inline constexpr char kControlsGas[] = "UI/Controls/Gas";
inline constexpr char kControlsBrake[] = "UI/Controls/Brake";
inline constexpr char kControlsRetarder[] = "UI/Controls/Retarder";
inline constexpr char kControlsHandbrake[] = "UI/Controls/Handbrake";
/// The steering buttons set.
inline constexpr char kControlsButton[] = "UI/Controls/Button";
inline constexpr char kControlsButtonLeft[] = "UI/Controls/Button/Left";
inline constexpr char kControlsButtonRight[] = "UI/Controls/Button/Right";
inline constexpr char kControlsButtonHorn[] = "UI/Controls/Button/Horn";
inline constexpr char kControlsButtonSignalLeft[] = "UI/Controls/Button/SignalLeft";
inline constexpr char kControlsButtonSignalRight[] = "UI/Controls/Button/SignalRight";
/// The tilt steering set.
inline constexpr char kControlsAccelerometer[] = "UI/Controls/Accelerometer";
/// The steering wheel set ("SteeeringWheel" is the scene's spelling of "SteeringWheel").
inline constexpr char kControlsWheelSet[] = "UI/Controls/SteeeringWheel";
inline constexpr char kControlsSteeringWheel[] = "UI/Controls/SteeeringWheel/Steering Wheel";
/// Cruise control: the button and its icon.
inline constexpr char kControlsCruise[] = "UI/Controls/CC";
inline constexpr char kControlsCruiseIcon[] = "UI/Controls/CC/CC";
/// The automatic gear lever, its knob and its letter.
inline constexpr char kControlsGear[] = "UI/Controls/Gear";
inline constexpr char kControlsGearKnob[] = "UI/Controls/Gear/img";
inline constexpr char kControlsGearLetter[] = "UI/Controls/Gear/Text";
inline constexpr char kControlsManualGear[] = "UI/Controls/ManualGear";
inline constexpr char kControlsManualGearUp[] = "UI/Controls/ManualGear/Up";
inline constexpr char kControlsManualGearDown[] = "UI/Controls/ManualGear/Down";
inline constexpr char kControlsConnectTrailer[] = "UI/Controls/ConnectTrailer";

// --- UI: the dashboard ---
inline constexpr char kDashboard[] = "UI/DashBoard";
/// The revolution dial with the speed and gear readouts.
inline constexpr char kDashboardRpm[] = "UI/DashBoard/RPM";
inline constexpr char kDashboardSpeed[] = "UI/DashBoard/RPM/Speed";
inline constexpr char kDashboardSpeedUnit[] = "UI/DashBoard/RPM/SpeedType";
inline constexpr char kDashboardGear[] = "UI/DashBoard/RPM/Gear";
inline constexpr char kDashboardRpmNeedle[] = "UI/DashBoard/RPM/RpmNeedle";
/// The readouts shown in the cab view.
inline constexpr char kDashboardCabSpeed[] = "UI/DashBoard/InCam/Speed";
inline constexpr char kDashboardCabGear[] = "UI/DashBoard/InCam/Gear";
inline constexpr char kDashboardCabKmLeft[] = "UI/DashBoard/InCam/KmLeft";
/// The navigation readout: distance left and the route's progress ring.
inline constexpr char kDashboardNav[] = "UI/DashBoard/Nav";
inline constexpr char kDashboardKmLeft[] = "UI/DashBoard/Nav/Text/KmLeft";
inline constexpr char kDashboardNavPercentage[] = "UI/DashBoard/NavPercentage";
/// The bottom bar: the job line and the clock.
inline constexpr char kDashboardBottomBar[] = "UI/DashBoard/BottomBg";
inline constexpr char kDashboardCurrentJob[] = "UI/DashBoard/BottomBg/CurrentJob";
inline constexpr char kDashboardHour[] = "UI/DashBoard/BottomBg/Right/Hour";
inline constexpr char kDashboardCameraButton[] = "UI/DashBoard/Change Camera Button";
inline constexpr char kDashboardCameraButtonText[] = "UI/DashBoard/Change Camera Button/Text";
inline constexpr char kDashboardHeadlightsButton[] = "UI/DashBoard/Headlights Button";
inline constexpr char kDashboardTowButton[] = "UI/DashBoard/Tow Button";
/// The turn-signal lamps.
inline constexpr char kDashboardIndicatorLeft[] = "UI/DashBoard/IndicatorLeft";
inline constexpr char kDashboardIndicatorRight[] = "UI/DashBoard/IndicatorRight";
/// The fuel gauge (its fill is the tank), its low-fuel bubble and the button offered when dry.
inline constexpr char kFuel[] = "UI/DashBoard/Fuel";
inline constexpr char kFuelGauge[] = "UI/DashBoard/Fuel/Radial";
inline constexpr char kFuelMessage[] = "UI/DashBoard/Fuel/Message";
inline constexpr char kFuelRunOut[] = "UI/DashBoard/Fuel/FuelRunOut";
/// The damage gauge (its fill is the truck's health) and the button offered when wrecked.
inline constexpr char kTruckDamage[] = "UI/DashBoard/TruckDamage";
inline constexpr char kDamageGauge[] = "UI/DashBoard/TruckDamage/Radial";
inline constexpr char kWreck[] = "UI/DashBoard/TruckDamage/Wreck";
/// A warning bubble's text, below the bubble.
inline constexpr char kBubbleText[] = "Image/Text";

// --- UI: dialogs ---
inline constexpr char kWarn[] = "UI/Warn";
/// The line that tells the player what became of the profile (children "Panel", "Panel/Text").
inline constexpr char kProfileNotice[] = "UI/ProfileNotice";
inline constexpr char kShowJobList[] = "UI/ShowJobList";
/// The roadside service dialog.
inline constexpr char kRepairGas[] = "UI/RepairGas";
inline constexpr char kRepairGasText[] = "UI/RepairGas/Bg/Text";
inline constexpr char kRepairGasPay[] = "UI/RepairGas/Bg/Pay";
inline constexpr char kRepairGasPayText[] = "UI/RepairGas/Bg/Pay/Text";
inline constexpr char kRepairGasWatch[] = "UI/RepairGas/Bg/Watch";
inline constexpr char kRepairGasWatchText[] = "UI/RepairGas/Bg/Watch/Text";
/// The road rescue dialog and its video button.
inline constexpr char kRescueMenu[] = "UI/RescueMenu";
inline constexpr char kRescueVideo[] = "UI/RescueMenu/Window/Video";
inline constexpr char kRescueText[] = "UI/RescueMenu/Window/Text";
inline constexpr char kRescueYes[] = "UI/RescueMenu/Window/Yes";
inline constexpr char kRescueYesText[] = "UI/RescueMenu/Window/Yes/Text";
inline constexpr char kRescueVideoText[] = "UI/RescueMenu/Window/Video/Text";
inline constexpr char kJobDone[] = "UI/JobDone";
/// The job-done dialog and its double-reward button, found by the names below "UI".
inline constexpr char kJobDoneByName[] = "JobDone";
inline constexpr char kJobDoneDouble[] = "JobDone/Panel/Double";
/// The job station's prompt and its "Yes" button.
inline constexpr char kShowJobListYes[] = "UI/ShowJobList/Bg/Yes";
/// The parking panel: automatic parking, the accuracy slider and the wrong-way notice.
inline constexpr char kAutopark[] = "UI/Autopark";
inline constexpr char kAutoparkButton[] = "UI/Autopark/Bg/Button";
inline constexpr char kAutoparkSlider[] = "UI/Autopark/Bg/Slider";
inline constexpr char kAutoparkWrong[] = "UI/Autopark/Bg/Wrong";
/// The cities' delivery areas, each named after its city, with its "ParkPoint".
inline constexpr char kDeliverAreas[] = "Areas/DeliverAreas";
/// The parking spot laid in the destination's delivery area for the running job.
inline constexpr char kParkSpotClone[] = "ParkSpot(Clone)";
/// The tutorial's greeting and close button, below the tutorial object.
inline constexpr char kTutorialWelcome[] = "Start/Page1/Shadow/Welcome";
inline constexpr char kTutorialClose[] = "Start/Close";
/// The first-run tutorial as the main scene shows it, and its close button.
inline constexpr char kTutorial[] = "UI/Tutorial(Clone)";
inline constexpr char kTutorialCloseButton[] = "UI/Tutorial(Clone)/Start/Close";

// --- UI: the settings panel ---
inline constexpr char kSettingsPanel[] = "UI/SettingsPanel";
inline constexpr char kSettingsHeader[] = "UI/SettingsPanel/Header";
inline constexpr char kSettingsResume[] = "UI/SettingsPanel/Header/Resume";
inline constexpr char kSettingsKeys[] = "UI/SettingsPanel/Controls/Keys";
inline constexpr char kSettingsReward[] = "UI/SettingsPanel/Settings/Reward";
/// The garage page, its truck market and the customising page.
inline constexpr char kGaragePage[] = "UI/SettingsPanel/Garage";
inline constexpr char kGarageMarket[] = "UI/SettingsPanel/Garage/Garage";
inline constexpr char kCustomise[] = "UI/SettingsPanel/Garage/Customise";
/// The job board page and its three tabs' contents.
inline constexpr char kNavigationPage[] = "UI/SettingsPanel/Navigation";
inline constexpr char kNavigationCurrentJob[] = "UI/SettingsPanel/Navigation/Panel";
inline constexpr char kNavigationCancelWarn[] = "UI/SettingsPanel/Navigation/Panel/CurrentJob/Warn";
inline constexpr char kNavigationJobs[] = "UI/SettingsPanel/Navigation/Jobs";
inline constexpr char kNavigationJobsWarn[] = "UI/SettingsPanel/Navigation/Jobs/Warn";
inline constexpr char kNavigationJobFromAd[] = "UI/SettingsPanel/Navigation/Jobs/Warn/NotOk/Ad";
inline constexpr char kNavigationCompany[] = "UI/SettingsPanel/Navigation/Company";
/// Beside the company's title: the game services' own achievement and leaderboard screens.
inline constexpr char kNavigationAchievements[] =
    "UI/SettingsPanel/Navigation/Company/Achievements";
inline constexpr char kNavigationLeaderBoard[] = "UI/SettingsPanel/Navigation/Company/LeaderBoard";
/// The job board's picture of the menu map.
inline constexpr char kNavigationMapPicture[] = "UI/SettingsPanel/Navigation/Nav/RawImage";

// --- map and cities ---
inline constexpr char kCities[] = "Map/Cities";
/// The loading volumes.
inline constexpr char kLoadMap[] = "Map/LoadMap";
/// The trigger volume round the main camera that gives the ground near the view its full
/// materials.
inline constexpr char kSplatVolume[] = "Main Camera/Splat";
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
inline constexpr char kTruckArrow[] = "Truck/Arrow";
inline constexpr char kTrafficSpawner[] = "Truck/Camera/TrafficSpawner";

// --- truck and trailer parts, below the vehicle ---
inline constexpr char kChassis[] = "Chassis";
/// The cab (a truck's first paint) and the body (its second; a trailer's only).
inline constexpr char kChassisHead[] = "Chassis/Head";
inline constexpr char kChassisBody[] = "Chassis/Body";
inline constexpr char kChassisShadow[] = "Chassis/Shadow";
/// The cab's inside: its renderer and the steering wheel's.
inline constexpr char kCabInterior[] = "Chassis/Head/Interior/Interior";
inline constexpr char kCabWheel[] = "Chassis/Head/Interior/Wheel";
/// The bolt-on item slots: roof, front panel, under the bumper.
inline constexpr char kTopSlot[] = "Chassis/Head/Upgrade/Top";
inline constexpr char kMiddleSlot[] = "Chassis/Upgrade/Middle";
inline constexpr char kBottomSlot[] = "Chassis/Upgrade/Bottom";
/// A roof item's lamp, below the item.
inline constexpr char kRoofLight[] = "Light";
/// The lamp glows (each hidden while off).
inline constexpr char kLights[] = "Chassis/Lights";
inline constexpr char kBrakeLights[] = "Chassis/Lights/Brake";
inline constexpr char kReverseLights[] = "Chassis/Lights/Reverse";
inline constexpr char kIndicatorLeft[] = "Chassis/Lights/IndicatorLeft";
inline constexpr char kIndicatorRight[] = "Chassis/Lights/IndicatorRight";
/// Below kLights: the headlight group, its beam and its glass.
inline constexpr char kHeadLight[] = "HeadLight";
inline constexpr char kHeadLightBeam[] = "HeadLight/Projector";
inline constexpr char kHeadLightGlass[] = "HeadLight/Head";
/// Below kBrakeLights: the lamp whose material glows.
inline constexpr char kBrakeLamp[] = "Brake";
/// The coupling parts, hidden once coupled; the connect point is the fifth wheel or the kingpin.
inline constexpr char kStatic[] = "Static";
inline constexpr char kConnectPoint[] = "Static/ConnectPoint";
/// The truck's sounds.
inline constexpr char kSoundStick[] = "Sounds/Stick";
inline constexpr char kSoundReverse[] = "Sounds/Reverse";
inline constexpr char kSoundBlinker[] = "Sounds/Blinker";
inline constexpr char kSoundHorn[] = "Sounds/Horn";
inline constexpr char kSoundAirBrake[] = "Sounds/AirBrake";
inline constexpr char kSoundBrakeOff[] = "Sounds/BrakeOff";
inline constexpr char kSoundRetarder[] = "Sounds/Retarder";

// --- assets ---
/// The weather, which carries the wiper switch.
inline constexpr char kWeather[] = "Assets/Weather";
inline constexpr char kAds[] = "Assets/Ads";
inline constexpr char kInterstitialAds[] = "Assets/Ads/Interstitial";
inline constexpr char kRewardedAds[] = "Assets/Ads/RewardedVideo";
/// The menu map's model of the roads.
inline constexpr char kMenuNavigation[] = "Assets/MenuNavigation";
/// The menu map's camera rig and its camera.
inline constexpr char kMenuNavigationRig[] = "Assets/MenuNavigation/NavFrame/NavCam";
inline constexpr char kMenuNavigationCamera[] = "Assets/MenuNavigation/NavFrame/NavCam/MenuNavCam";
/// The menu map's marker of the player's truck; the garage puts a model of the truck in it.
inline constexpr char kMenuTractor[] = "Assets/MenuNavigation/Tractor";
/// The garage's preview stage, far from the world, and its orbiting camera.
inline constexpr char kTruckDetailStage[] = "Assets/TruckDetail";
inline constexpr char kTruckDetailCamera[] = "Assets/TruckDetail/Camera";
/// Where the traffic's vehicles live.
inline constexpr char kTrafficCarsContainer[] = "TrafficCarsContainer";
/// The garage's trailer market, its purchase dialog and the notice of a coupled trailer.
inline constexpr char kGarageTrailers[] = "UI/SettingsPanel/Garage/Trailers";
inline constexpr char kGarageBuy[] = "UI/SettingsPanel/Garage/Buy";
inline constexpr char kGarageWarn[] = "UI/SettingsPanel/Garage/Warn";

// --- the welcome scene ---
/// The showroom (truck, trailer and the road behind them) and its camera.
inline constexpr char kWelcomeShowroom[] = "Bg";
inline constexpr char kWelcomeRenderCam[] = "Bg/RenderCam";
/// The road scroller below the showroom.
inline constexpr char kWelcomeRoad[] = "Bg/Road";
/// The header's profile: name, level and the game-services picture.
inline constexpr char kWelcomeName[] = "UI/Header/Profile/Name";
inline constexpr char kWelcomeLevel[] = "UI/Header/Profile/LvlVal";
inline constexpr char kWelcomePicture[] = "UI/Header/Profile/Image/Mask/Img";
/// The quality notice: a marker per tier and the message.
inline constexpr char kWelcomeQualityLow[] = "UI/Quality/Bg/Low/Green";
inline constexpr char kWelcomeQualityMedium[] = "UI/Quality/Bg/Medium/Green";
inline constexpr char kWelcomeQualityHigh[] = "UI/Quality/Bg/High/Green";
inline constexpr char kWelcomeQualityText[] = "UI/Quality/Bg/Text";
/// The loading screen Play opens, its bar and the bar's percentage.
inline constexpr char kWelcomeLoadScreen[] = "UI/LoadScreen";
inline constexpr char kWelcomeLoadSlider[] = "UI/LoadScreen/Panel/Slider";
inline constexpr char kWelcomeLoadLabel[] = "UI/LoadScreen/Panel/Slider/Fill Area/Fill/Text";
/// The name dialog and the label of its input field.
inline constexpr char kWelcomeEnterName[] = "UI/EnterName";
inline constexpr char kWelcomeEnterNameText[] = "UI/EnterName/Bg/InputField/Text";
/// The rating prompt.
inline constexpr char kWelcomeVote[] = "UI/Vote";
/// The leaderboard: its states "Loading" and "Error", the rows and the "Me" view's toggle.
inline constexpr char kWelcomeLeaderBoard[] = "UI/LeaderBoard";
inline constexpr char kWelcomeLeaderBoardUsers[] = "UI/LeaderBoard/Users";
inline constexpr char kWelcomeLeaderBoardMe[] = "UI/LeaderBoard/Show/Me";
/// The note that says what a watched video gave.
inline constexpr char kWelcomeRewardNote[] = "UI/RewardNote";

// --- cameras, mirrors and weather ---
/// The minimap's mask below "UI".
inline constexpr char kNavMask[] = "UI/NavMask";
/// The cabin view's readouts and the bottom bar's right half it resizes.
inline constexpr char kDashboardInCam[] = "UI/DashBoard/InCam";
inline constexpr char kDashboardBottomRight[] = "UI/DashBoard/BottomBg/Right";
/// The driver's eye point below the truck.
inline constexpr char kEyePoint[] = "CameraPos/1";
/// The cab's inside and what the cabin view uses of it.
inline constexpr char kInterior[] = "Chassis/Head/Interior";
inline constexpr char kCabRpmNeedle[] = "Chassis/Head/Interior/Canvas/RpmNeedle";
inline constexpr char kCabKmhNeedle[] = "Chassis/Head/Interior/Canvas/KmhNeedle";
/// The mirrors and the right one ("Sag": right), whose camera follows the look-around.
inline constexpr char kMirrors[] = "Chassis/Head/Interior/Mirror";
inline constexpr char kMirrorRight[] = "Chassis/Head/Interior/Mirror/Sag";
/// The wipers with the drops ("Rain", "Rain2") and the blades ("Wiper1", "Wiper2").
inline constexpr char kWipers[] = "Chassis/Head/Interior/Wiper";
inline constexpr char kWheelModels[] = "Wheel Models";
inline constexpr char kEngineSounds[] = "All Audio Sources";
inline constexpr char kHeadLightProjector[] = "Chassis/Lights/HeadLight/Projector";
/// The sky, its sun/moon light and the bolts of a strike.
inline constexpr char kSkyDome[] = "Assets/Sky Dome";
inline constexpr char kSunLight[] = "Assets/Sky Dome/Light";
inline constexpr char kSkyLightning[] = "Assets/Sky Dome/Lightning";
inline constexpr char kBolt1[] = "Assets/Sky Dome/Lightning/1";
inline constexpr char kBolt2[] = "Assets/Sky Dome/Lightning/2";
/// The rain effect and its lightning ("Ligtning" is the scene's spelling of "Lightning").
inline constexpr char kRain[] = "Assets/Rain";
inline constexpr char kLigtning[] = "Assets/Rain/Ligtning";

// --- what the autopilot presses and reads ---
inline constexpr char kWarnOk[] = "UI/Warn/Ok";
inline constexpr char kJobDoneContinue[] = "UI/JobDone/Panel/Continue";
inline constexpr char kSettingsNavigationTab[] = "UI/SettingsPanel/Header/Navigation";
inline constexpr char kJobsTab[] = "UI/SettingsPanel/Navigation/JobsTab";
inline constexpr char kCurrentJobTab[] = "UI/SettingsPanel/Navigation/CurrentJobTab";
inline constexpr char kJobsViewport[] = "UI/SettingsPanel/Navigation/Jobs/ScrollView/Viewport";
/// The job entries, "Job1" … under it.
inline constexpr char kJobEntries[] =
    "UI/SettingsPanel/Navigation/Jobs/ScrollView/Viewport/Content";
inline constexpr char kGetJobButton[] = "UI/SettingsPanel/Navigation/Jobs/GetJob/Button";
inline constexpr char kGetJobYes[] = "UI/SettingsPanel/Navigation/Jobs/Warn/Sure/Yes";
inline constexpr char kCancelJob[] = "UI/SettingsPanel/Navigation/Panel/CurrentJob/Cancel";
inline constexpr char kCancelJobYes[] =
    "UI/SettingsPanel/Navigation/Panel/CurrentJob/Warn/Sure/Yes";
/// The job's route object, its road pieces as children.
inline constexpr char kNavigationRoute[] = "NavigationPath";
/// The welcome scene's play button (the interim welcome screen's, then the front end's), and the
/// first launch's questions before it: the name, the quality tier, the rating.
inline constexpr char kWelcomePlay[] = "UI/Play";
inline constexpr char kWelcomeButtonsPlay[] = "UI/Buttons/Play";
inline constexpr char kWelcomeEnterNameOk[] = "UI/EnterName/Bg/Ok";
inline constexpr char kWelcomeQualityOk[] = "UI/Quality/Bg/Ok";
inline constexpr char kWelcomeVoteLater[] = "UI/Vote/Bg/Later";

}  // namespace fw::paths
