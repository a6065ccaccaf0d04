#pragma once
// A repair shop or a filling station along the road: a trigger volume that offers the service
// dialog "UI/RepairGas" when the truck drives in, for money or for a watched video, and closes it
// when anything leaves. A station neither restarts a stopped engine nor lifts the wreck or dry-tank
// block: that is the roadside service's.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/task.h"

namespace fw {

class RepairAndGas final : public platform::ComponentOf<RepairAndGas> {
  public:
    /// What a whole repair / a whole tank costs at a station of price 1.
    static constexpr float kRepairRate = 500, kFuelRate = 800;
    /// Seconds the confirmation bubble stays.
    static constexpr float kMessageSeconds = 3;

    /// "Repair" for a repair shop; any other value makes a filling station.
    std::string Type;
    /// This station's price factor.
    float price = 1;
    /// The truck is inside and has been offered the service.
    bool hasEntered = false;

    bool isRepairShop() const { return Type == "Repair"; }
    /// What the service costs now: the missing condition or fuel at this station's rate.
    int Amount() const;

    /// Repairs the truck, charging the amount shown unless a video paid for it.
    void Repair(bool isRewarded);
    /// Fills the tank, charging the amount shown unless a video paid for it.
    void Gas(bool isRewarded);

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    /// "Repair" and "Gas" ("true": rewarded).
    bool OnMessage(std::string_view method, std::string_view argument) override;

  private:
    void Offer();
    void Confirm(std::string_view bubble, std::string_view english, std::string_view chinese);
    platform::Task HideLater(platform::Ref<platform::GameObject> bubble);
    std::function<void()> videoAction_;
    std::string videoKind_;
};

}  // namespace fw
