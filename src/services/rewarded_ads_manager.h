#pragma once
// The reward dispatch: a watched video becomes the reward of the feature that asked for it.
//
// A feature asks with `Constant::instance().openVideo(RewardedAdsManager::CompletionAction(kind))`.
// The reward reaches the feature as a message (`Component::OnMessage`) to the object the table
// below names — or, where it names none, to the first active object in hierarchy order with a
// component that answers the message. A feature that is missing, does not answer or fails is
// logged and its button says the reward could not be granted; the game goes on.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "platform/core/component.h"

namespace fw {

class RewardedAdsManager final : public platform::ComponentOf<RewardedAdsManager> {
  public:
    /// The object that carries the manager in the main scene.
    static constexpr const char* kObjectPath = paths::kRewardedAds;

    /// Where a reward kind goes.
    struct Grant {
        std::string_view kind;
        /// Scene path of the feature's object; empty: the first active object that answers.
        std::string_view object;
        std::string_view method;
        std::string_view argument;
        /// The feature's video button (its label is the child "Text").
        std::string_view button;
    };
    /// "Rescue", "Repair", "Gas", "GasService", "RepairService", "GetJob", "Double", in that order.
    static std::span<const Grant> Grants();

    /// Advertising unit identifiers; read by nothing.
    std::string AndroidAdUnitID;
    std::string IosAdUnitID;
    /// The reward kind to grant next.
    std::string type;

    /// Grants the reward of `type`; any other value grants nothing.
    void RewardUser();
    /// Makes `kind` the reward to grant and grants it.
    void RewardUser(std::string kind);
    /// Logs "下发奖励", then grants.
    void ShowAd();
    /// A video failed to load: the button of `type` says "Video Error" and stops taking presses.
    void OnAdFailedToLoad();

    /// The completion action of a feature's video: sets `kind` on the scene's manager and grants
    /// it.
    static std::function<void()> CompletionAction(std::string kind);

  private:
    static void ShowOnButton(const Grant& grant, const std::string& text);
};

}  // namespace fw
