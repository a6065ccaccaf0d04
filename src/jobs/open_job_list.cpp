/*
 * Offers the job list while the player is at a job station. Entering the trigger shows a prompt
 * and ties its yes button to this station; accepting runs ShowList, which opens the pause panel on
 * the job page by invoking the buttons a player would press. Leaving hides the prompt and lets the
 * next entry show it again.
 */
#include "jobs/open_job_list.h"

#include <string>

#include "catalogue/scene_paths.h"
#include "jobs/job_list.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_widgets.h"

namespace fw {
namespace {

using platform::GameObject;

constexpr const char* kFirstJob = "Jobs/ScrollView/Viewport/Content/Job1";

platform::Button* ButtonOf(GameObject* o) {
    return o ? o->GetComponent<platform::Button>() : nullptr;
}

}  // namespace

void OpenJobList::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerTraffic") || hasEntered) return;
    hasEntered = true;
    platform::SetActive(platform::FindOptional(paths::kShowJobList), true);
    if (platform::Button* yes = ButtonOf(platform::FindOptional(paths::kShowJobListYes))) {
        // The button is found by a fixed path and outlives one visit. Without clearing it,
        // listeners would pile up and one click would run ShowList several times.
        yes->onClick.RemoveAllListeners();
        // The click comes later, when the station may be gone, so the listener holds a Ref and
        // checks it.
        const platform::Ref<OpenJobList> self(this);
        yes->onClick.AddListener([self] {
            if (OpenJobList* station = self.get()) station->ShowList();
        });
    }
}

void OpenJobList::OnTriggerExit(platform::Collider& /*other*/) {
    hasEntered = false;
    platform::SetActive(platform::FindOptional(paths::kShowJobList), false);
}

// The order matters: the game is paused and the page made active before its buttons are invoked,
// and the list is opened before its first entry is looked up. The prompt is closed last.
void OpenJobList::ShowList() {
    if (platform::Button* pause = ButtonOf(platform::FindOptional(paths::kPause)))
        pause->onClick.Invoke();
    GameObject* page = platform::FindOptional(paths::kNavigationPage);
    // Opening from the station is never held up by the list's refresh block.
    if (auto* board = page ? page->GetComponent<JobList>() : nullptr) board->refreshedTime = 0;
    if (GameObject* header = platform::FindOptional(paths::kSettingsHeader))
        header->SendMessage("OnMenuChanged", "Navigation");
    GameObject* panel = platform::FindOptional(paths::kSettingsPanel);
    for (const char* other : {"Settings", "Controls", "Garage"})
        platform::SetActive(platform::Child(panel, other), false);
    platform::SetActive(page, true);
    if (platform::Button* open = ButtonOf(platform::Child(page, "Panel/NoJob/Button")))
        open->onClick.Invoke();
    // A city with no destinations has no first job: the list stays open with nothing selected.
    if (GameObject* first = platform::Child(page, kFirstJob)) {
        if (platform::Button* entry = ButtonOf(first)) entry->onClick.Invoke();
        if (auto* highlight = first->GetComponent<platform::Image>()) highlight->SetEnabled(true);
    }
    platform::SetActive(platform::FindOptional(paths::kShowJobList), false);
}

bool OpenJobList::OnMessage(std::string_view method, std::string_view /*argument*/) {
    if (method != "ShowList") return false;
    ShowList();
    return true;
}

}  // namespace fw
