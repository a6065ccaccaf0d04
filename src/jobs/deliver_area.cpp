/*
 * Switches the parking offer and the guide arrow as the truck crosses a city's delivery area. Both
 * handlers filter the collider through IsTruckBody, then read the running job from Prefs and
 * compare this object's name with the job's cities, so renaming an area breaks the match. Entry
 * wires the park button to JobFunctions::AutoPark; exit with the trailer coupled unwires it and
 * hides the panel.
 */
#include "jobs/deliver_area.h"

#include "catalogue/scene_paths.h"
#include "jobs/job_functions.h"
#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_controls.h"
#include "platform/vehicle/follow.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"

namespace fw {
namespace {

using platform::GameObject;

// Only the truck body counts: a collider under an object tagged "Player", inside the vehicle
// controller's object.
bool IsTruckBody(const platform::Collider& other) {
    // The tag is read on the direct parent alone, while the controller may sit higher up; a
    // collider on a root object has no parent and fails.
    const platform::Transform* parent = other.gameObject().transform().parent();
    return parent && parent->gameObject().CompareTag("Player") &&
           parent->gameObject().GetComponentInParent<platform::VehicleController>();
}

platform::Button* ParkButton() {
    GameObject* button = platform::FindOptional(paths::kAutoparkButton);
    return button ? button->GetComponent<platform::Button>() : nullptr;
}

}  // namespace

void DeliverArea::OnTriggerEnter(platform::Collider& other) {
    if (!IsTruckBody(other)) return;
    platform::SetActive(platform::FindOptional(paths::kTruckArrow), false);
    if (Prefs::Job::JobID() == 0 || gameObject().name() != Prefs::Job::To() ||
        !Prefs::IsTrailerContacted())
        return;
    GameObject* panel = platform::FindOptional(paths::kAutopark);
    auto* jobDone = platform::FindOptionalComponent<JobFunctions>(paths::kJobDone);
    if (!panel || !jobDone) return;
    panel->SetActive(true);
    jobDone->ShowParkUi("button");
    if (auto* animation = panel->GetComponent<platform::Animation>()) animation->Play();
    if (platform::Button* button = ParkButton()) {
        // A second body collider may enter while the first is still inside; without clearing, one
        // press would call AutoPark once per entry.
        button->onClick.RemoveAllListeners();
        const platform::Ref<JobFunctions> target(jobDone);
        button->onClick.AddListener([target] {
            if (JobFunctions* f = target.get()) f->AutoPark(true);
        });
    }
}

void DeliverArea::OnTriggerExit(platform::Collider& other) {
    if (!IsTruckBody(other) || Prefs::Job::JobID() == 0) return;
    if (!Prefs::IsTrailerContacted()) {
        if (gameObject().name() != Prefs::Job::From()) return;
        // The truck leaves the job's start without its trailer: the arrow points back to it.
        GameObject* arrow = platform::FindOptional(paths::kTruckArrow);
        GameObject* trailer = platform::FindWithTag("Trailer");
        if (!arrow || !trailer) return;
        // IsTruckBody has already found a controller above this collider, which is why `truck` is
        // used below without a null test.
        auto* truck = other.gameObject().GetComponentInParent<platform::VehicleController>();
        if (auto* look = arrow->GetComponent<platform::LookAtTarget>()) look->SetTarget(trailer);
        if (auto* follow = arrow->GetComponent<platform::FollowTarget>())
            follow->SetTarget(platform::Child(&truck->gameObject(), paths::kChassisHead));
        arrow->SetActive(true);
        return;
    }
    // Reached in whichever area the truck leaves with its trailer coupled, not just the
    // destination.
    platform::SetActive(platform::FindOptional(paths::kAutopark), false);
    if (platform::Button* button = ParkButton()) button->onClick.RemoveAllListeners();
}

}  // namespace fw
