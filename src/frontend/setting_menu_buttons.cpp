#include "frontend/setting_menu_buttons.h"

#include "catalogue/scene_paths.h"
#include "platform/core/lookup.h"
#include "platform/render/rendering.h"
#include "platform/core/scene.h"
#include "platform/traffic/traffic.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"

namespace fw {
namespace {

using platform::GameObject;
using platform::MeshRenderer;
using platform::Shader;

enum class Tier { Low, Medium, High };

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

void SetPlayerTrailerMaterials(Tier tier) {
    GameObject* trailer = platform::FindWithTag("Trailer");
    GameObject* body = platform::OptionalChild(trailer, paths::kChassisBody);
    if (!body) return;
    const Shader* shader = Shader::Find(tier == Tier::Low ? "Mobile/Diffuse" : "Standard");
    SetFirstShader(*body, shader);
    for (platform::Transform* child : body->transform().children())
        SetFirstShader(child->gameObject(), shader);
}

}  // namespace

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
    if (tier == Tier::High && !vc) return;

    platform::QualitySettings::Current().SetQualityLevel(tier == Tier::Low      ? 0
                                                         : tier == Tier::Medium ? 3
                                                                                : 6);
    if (vc) SetTruckMaterials(vc->gameObject(), tier);
    SetTrafficMaterials(tier);
    SetPlayerTrailerMaterials(tier);
    Prefs::SetQuality(tier == Tier::Low ? "Low" : tier == Tier::Medium ? "Medium" : "High");
}

}  // namespace fw
