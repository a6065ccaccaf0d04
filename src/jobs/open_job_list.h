#pragma once
// A city's job station ("Map/Cities/<city>/<city>Repair/Jobs", shown only while no job runs):
// driving in offers the job list ("UI/ShowJobList"); its "Yes" opens the pause panel's job board
// on the list with the first job selected, never held up by the board's refresh block.

#include "platform/core/component.h"

namespace fw::platform {
class Collider;
}

namespace fw {

class OpenJobList final : public platform::ComponentOf<OpenJobList> {
  public:
    /// The truck is inside and the prompt has been offered.
    bool hasEntered = false;

    /// Opens the job board on the job list and selects its first job.
    void ShowList();

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    /// "ShowList".
    bool OnMessage(std::string_view method, std::string_view argument) override;
};

}  // namespace fw
