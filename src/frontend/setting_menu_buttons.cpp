/*
 * Carries out one settings command per control, chosen by comparing its command word. A change
 * arrives as a message, passes the mute flag, and then acts on the running scene, stores a value,
 * or both. Work the control cannot reach itself goes through functions the scene hands in, or by
 * message to the touch controls. The quality command is static and needs no control: it swaps
 * shaders on truck, trailer, traffic and roads, the last through a function kept in the engine's
 * state.
 */
#include "frontend/setting_menu_buttons.h"

#include <fmt/format.h>

#include "catalogue/scene_paths.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"
#include "platform/traffic/traffic.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"

namespace fw {
namespace {

using platform::GameObject;
using platform::MeshRenderer;
using platform::Shader;

enum class Tier { Low, Medium, High };

// Changes the shared material in place, so other objects drawn with the same material change with
// it.
void SetFirstShader(GameObject& object, const Shader* shader) {
    if (auto* r = object.GetComponent<MeshRenderer>())
        if (platform::Material* m = r->sharedMaterial()) m->SetShader(shader);
}

void SetTruckMaterials(GameObject& truck, Tier tier) {
    for (const char* part : {paths::kChassisBody, paths::kChassisHead}) {
        auto* r = platform::ChildComponent<MeshRenderer>(&truck, part);
        if (!r) continue;
        for (const auto& m : r->sharedMaterials()) {
            if (!m) continue;
            m->SetShader(Shader::Find("Standard (Specular setup)"));
            // The keyword is a negative one: enabling it turns highlights off. Keyword and float
            // are set as a pair so they agree: Low gives keyword on and 0, the other tiers keyword
            // off and 1.
            if (tier == Tier::Low)
                m->EnableKeyword("_SPECULARHIGHLIGHTS_OFF");
            else
                m->DisableKeyword("_SPECULARHIGHLIGHTS_OFF");
            m->SetFloat("_SpecularHighlights", tier == Tier::Low ? 0.f : 1.f);
        }
    }
}

void SetTrafficMaterials(Tier tier) {
    platform::TrafficSystem* traffic = platform::TrafficSystem::Find();
    if (!traffic) return;
    const Shader* standard = Shader::Find("Standard");
    const Shader* diffuse = Shader::Find("Legacy Shaders/Diffuse");
    for (platform::TrafficCar* car : traffic->Vehicles()) {
        if (GameObject* chassis = car->chassis()) {
            const bool truck = car->kind == platform::TrafficVehicleKind::Truck;
            // Traffic trucks keep the full shader even on Low; only the other vehicles drop to
            // diffuse. Trailers, below, follow the tier whatever pulls them.
            SetFirstShader(*chassis, tier == Tier::Low && !truck ? diffuse : standard);
        }
        GameObject* trailer = car->trailer();
        GameObject* body = platform::Child(trailer, paths::kChassis);
        if (!body) continue;
        const Shader* shader = tier == Tier::Low ? diffuse : standard;
        SetFirstShader(*body, shader);
        for (platform::Transform* child : body->transform().children())
            SetFirstShader(child->gameObject(), shader);
    }
}

// Works on the trailer present at the moment of the call; with none tagged, or none with a chassis
// body, it changes nothing.
void SetPlayerTrailerMaterials(Tier tier) {
    GameObject* trailer = platform::FindWithTag("Trailer");
    GameObject* body = platform::OptionalChild(trailer, paths::kChassisBody);
    if (!body) return;
    const Shader* shader = Shader::Find(tier == Tier::Low ? "Mobile/Diffuse" : "Standard");
    SetFirstShader(*body, shader);
    for (platform::Transform* child : body->transform().children())
        SetFirstShader(child->gameObject(), shader);
}

// Gives the function a type of its own, by which the engine's state is looked up.
struct RoadMaterialsSource {
    SettingMenuButtons::RoadMaterials get;
};

// Asks for the materials on each call rather than keeping a list, so a change of scene cannot
// leave old ones here.
void SetRoadShaders(Tier tier) {
    auto* source = platform::Engine::Current().FindState<RoadMaterialsSource>();
    if (!source || !source->get) return;
    const Shader* shader =
        Shader::Find(tier == Tier::Low ? "Mobile/Diffuse" : "Standard (Specular setup)");
    for (const auto& m : source->get())
        if (m) m->SetShader(shader);
}

// "UI/Controls", where the touch controls live.
constexpr const char* kControls = paths::kControls;

void SetShadows(bool on) {
    GameObject* sun = platform::Find("Assets/Sky Dome/Light");
    if (auto* light = sun ? sun->GetComponent<platform::Light>() : nullptr)
        light->shadows = on ? platform::LightShadows::Hard : platform::LightShadows::None;
    Prefs::SetShadows(on ? "On" : "Off");
}

void SetGrass(bool on) {
    // Stored first, so the choice is kept when the scene has no map.
    Prefs::SetGrass(on ? "On" : "Off");
    GameObject* map = platform::Find(paths::kMap);
    if (!map) return;
    for (platform::Transform* piece : map->transform().children()) {
        const std::string& name = piece->gameObject().name();
        if (name == "Cities" || name == "LoadMap") continue;
        if (platform::Transform* grass = piece->Find("Grass")) grass->gameObject().SetActive(on);
    }
}

void AdvanceClock() {
    GameObject* dome = platform::Find("Assets/Sky Dome");
    if (auto* sky = dome ? dome->GetComponent<platform::SkyController>() : nullptr)
        sky->AdvanceHour();
}

// The touch controls answer these by message: they sit beside the panel, not below it.
void TellControls(std::string_view method, std::string_view argument) {
    if (GameObject* controls = platform::Find(kControls)) controls->SendMessage(method, argument);
}

}  // namespace

// The result tells the sender whether the message was known, not whether the command ran: a muted
// control still answers true.
bool SettingMenuButtons::OnMessage(std::string_view method, std::string_view /*argument*/) {
    if (method != "OnClicked") return false;
    OnClicked();
    return true;
}

bool SettingMenuButtons::ToggleOn() const {
    const auto* toggle = gameObject().GetComponent<platform::Toggle>();
    return toggle && toggle->isOn();
}

float SettingMenuButtons::SliderValue() const {
    const auto* slider = gameObject().GetComponent<platform::Slider>();
    return slider ? slider->value() : 0.f;
}

// One flag serves all the actions, so a control logs at most one warning. The option commands
// check first that their option is on, so one being switched off does not raise it.
bool SettingMenuButtons::Available(bool handedIn, const char* what) {
    if (!handedIn && !reported_)
        platform::LogWarning("{}: \"{}\" cannot {} here", gameObject().Path(), Button, what);
    reported_ = reported_ || !handedIn;
    return handedIn;
}

// The stored value, the vehicle and the two levers are set independently, so the choice is kept
// with no vehicle or controls in the scene. Where both levers exist, exactly one is set active.
void SettingMenuButtons::SetGear(bool automatic) {
    Prefs::SetGear(automatic ? "Auto" : "Manual");
    if (auto* vc = platform::FindComponent<platform::VehicleController>())
        vc->automaticGear = automatic;
    if (GameObject* controls = platform::Find(kControls)) {
        if (platform::Transform* lever = controls->transform().Find("Gear"))
            lever->gameObject().SetActive(automatic);
        if (platform::Transform* manual = controls->transform().Find("ManualGear"))
            manual->gameObject().SetActive(!automatic);
    }
}

void SettingMenuButtons::OnClicked() {
    // OnSettingsEnable moves toggles and sliders to the stored values while this flag is off, so
    // showing them applies and stores nothing.
    if (!triggerChange) return;
    const std::string_view b = Button;
    // The options of a group: the one switched off by the change is ignored.
    const bool on = ToggleOn();
    if (b == "QualityLow" || b == "QualityMedium" || b == "QualityHigh") {
        if (on) SetQuality(b);
    } else if (b == "Res50" || b == "Res75" || b == "Res100") {
        // The native size is divided by this: Res75 passes 1.5, so 1800 pixels across become 1200.
        const float divisor = b == "Res50" ? 2.f : b == "Res75" ? 1.5f : 1.f;
        if (on && Available(scene_.setResolution != nullptr, "change the resolution"))
            scene_.setResolution(divisor);
    } else if (b == "Sound") {
        // A slider has no on state to check, so each change is applied and stored.
        const float volume = SliderValue();
        platform::AudioListener::SetVolume(volume);
        Prefs::SetAudio(volume);
    } else if (b == "ShadowOff" || b == "ShadowOn") {
        if (on) SetShadows(b == "ShadowOn");
    } else if (b == "ColorOn" || b == "ColorOff") {
        if (!on) return;
        // Stored before the call, because setPostEffects takes no argument and applies the stored
        // values.
        Prefs::SetColorGrading(b == "ColorOn");
        if (Available(scene_.setPostEffects != nullptr, "apply the post effects"))
            scene_.setPostEffects();
    } else if (b == "BloomOn" || b == "BloomOff") {
        if (!on) return;
        Prefs::SetBloom(b == "BloomOn");
        if (Available(scene_.setPostEffects != nullptr, "apply the post effects"))
            scene_.setPostEffects();
    } else if (b == "AutodriveOn" || b == "AutodriveOff") {
        // The autopilot, where the game has one, reads it every frame.
        if (on) Prefs::SetAutodrive(b == "AutodriveOn");
    } else if (b == "GrassOn" || b == "GrassOff") {
        if (on) SetGrass(b == "GrassOn");
    } else if (b == "ControllerButton" || b == "ControllerTilt" || b == "ControllerSteer") {
        // The numbers match what ShowStoredSettings reads: 0 for Button, 1 for Tilt, anything else
        // for Steering.
        if (on)
            TellControls("ChangeController", b == "ControllerButton" ? "0"
                                             : b == "ControllerTilt" ? "1"
                                                                     : "2");
    } else if (b == "Sensitivity") {
        const float sensitivity = SliderValue();
        // Must come before steeringChanged, which takes the stored sensitivity again.
        Prefs::SetSensitivity(sensitivity);
        TellControls("SetSensitivity", fmt::format("{}", sensitivity));
        if (Available(scene_.steeringChanged != nullptr, "update the steering wheel"))
            scene_.steeringChanged();
    } else if (b == "GearAutomatic" || b == "GearManual") {
        if (on) SetGear(b == "GearAutomatic");
    } else if (b == "Time") {
        AdvanceClock();
    }
}

void SettingMenuButtons::SetQuality(std::string_view quality) {
    Tier tier;
    if (quality == "QualityLow")
        tier = Tier::Low;
    else if (quality == "QualityMedium")
        tier = Tier::Medium;
    else if (quality == "QualityHigh")
        tier = Tier::High;
    else
        return;
    auto* vc = platform::FindComponent<platform::VehicleController>();
    // Checked before anything is touched, so a refused High leaves the shaders, engine level and
    // stored quality as they were. Low and Medium go on without a truck and skip only its
    // materials.
    if (tier == Tier::High && !vc) return;

    platform::QualitySettings::Current().SetQualityLevel(tier == Tier::Low      ? 0
                                                         : tier == Tier::Medium ? 3
                                                                                : 6);
    if (vc) SetTruckMaterials(vc->gameObject(), tier);
    SetTrafficMaterials(tier);
    SetPlayerTrailerMaterials(tier);
    SetRoadShaders(tier);
    // Stored without the "Quality" prefix, because ShowStoredSettings appends this word to
    // "Graphics/".
    Prefs::SetQuality(tier == Tier::Low ? "Low" : tier == Tier::Medium ? "Medium" : "High");
}

// Replaces a function handed in earlier; an empty one makes SetRoadShaders return without a
// change.
void SettingMenuButtons::SetRoadMaterials(RoadMaterials roads) {
    platform::Engine::Current().State<RoadMaterialsSource>().get = std::move(roads);
}

}  // namespace fw
