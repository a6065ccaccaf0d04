/*
 * Registers three main-scene hooks that add the job components to the map's repair stations, the
 * delivery areas and the completion panel. The panel gets a set of callbacks, and these look the
 * camera or pause menu up afresh on every call. No scene pointer is therefore kept between calls,
 * and a missing object gives null or no action.
 */
#include "content/delivery_hooks.h"

#include <string>
#include <utility>

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "content/main_scene.h"
#include "frontend/menu_enable.h"
#include "jobs/deliver_area.h"
#include "jobs/job_functions.h"
#include "jobs/open_job_list.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "scene/init.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw {
namespace {

using platform::GameObject;

// Null both when no object carries the tag and when that object has no Init, so every callback
// tests the result.
Init* SceneController() {
    GameObject* camera = platform::FindWithTag("MainCamera");
    return camera ? camera->GetComponent<Init>() : nullptr;
}

void AttachJobStations(GameObject& map) {
    for (Custom::Cities city : Custom::AllCities()) {
        const std::string name(Custom::CityName(city));
        // The city's name appears twice in the path; a city whose station the map lacks is passed
        // over.
        if (GameObject* station =
                platform::OptionalChild(&map, "Cities/" + name + "/" + name + "Repair/Jobs"))
            station->AddComponent<OpenJobList>();
    }
}

void AttachDeliverAreas(GameObject& areas) {
    // Direct children only; deeper descendants get no component.
    for (platform::Transform* area : areas.transform().children())
        area->gameObject().AddComponent<DeliverArea>();
}

void AttachJobDone(GameObject& panel, std::function<void()> socialReports) {
    panel.AddComponent<JobFunctions>().SetSceneActions({
        .finishJob =
            [] {
                if (Init* init = SceneController()) init->FinishJob();
            },
        .saveGame =
            [] {
                if (Init* init = SceneController()) init->SaveGame();
            },
        .truck =
            [] {
                Init* init = SceneController();
                return init ? init->truck() : nullptr;
            },
        .trailerChanged =
            [] {
                GameObject* camera = platform::FindWithTag("MainCamera");
                if (auto* c = camera ? camera->GetComponent<VehicleCameraController>() : nullptr)
                    c->SetTrailer();
            },
        .menuSong = []() -> std::shared_ptr<const platform::AudioClip> {
            auto* menu = platform::FindOptionalComponent<MenuEnable>(paths::kPause);
            return menu ? menu->song : nullptr;
        },
        .socialReports = std::move(socialReports),
    });
}

}  // namespace

void AddDeliveryHooks(std::function<void()> socialReports) {
    AddMainSceneHook(paths::kMap, AttachJobStations);
    AddMainSceneHook(paths::kDeliverAreas, AttachDeliverAreas);
    AddMainSceneHook(paths::kJobDone,
                     [socialReports = std::move(socialReports)](GameObject& panel) {
                         // Passes a copy: the captured function is const inside this lambda and
                         // stays intact if the hook runs again.
                         AttachJobDone(panel, socialReports);
                     });
}

}  // namespace fw
