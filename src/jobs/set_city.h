#pragma once
// A city's volume "Areas/Cities/<city>": while the truck is inside it, the profile's current city
// is this one; outside every city it is empty. It also holds the city's destination table, from
// which the job board makes its offers.

#include <optional>
#include <vector>

#include "catalogue/custom.h"
#include "platform/core/component.h"

namespace fw {

class SetCity final : public platform::ComponentOf<SetCity> {
  public:
    /// One row of the destination table.
    struct Job {
        Custom::Cities City = Custom::Cities::Berlin;
        /// Distance in kilometres; a row without a positive distance is never offered.
        int Km = 0;
    };

    /// The city's destinations (scene data).
    std::vector<Job> jobs;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    /// The city this volume stands for; nothing (logged once) when its name is not a city's.
    std::optional<Custom::Cities> City();
    bool warned_ = false;
};

}  // namespace fw
