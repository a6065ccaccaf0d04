#pragma once
// Road assistance, on the window "UI/RescueMenu": puts a stuck, overturned or lost truck back on
// the road for a fee (or for a watched video). A truck alone goes to the nearest depot; a truck
// with its trailer coupled is set down with it on the nearest point of the job's route, facing
// the way the route runs. The game stands still while the window is open.

#include <functional>
#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw::platform {
class GameObject;
class Transform;
}  // namespace fw::platform

namespace fw {

class RescueTruck final : public platform::ComponentOf<RescueTruck> {
  public:
    static constexpr const char* kObjectPath = paths::kRescueMenu;
    /// What the rescue costs unless a video paid for it.
    static constexpr float kFee = 500;
    /// How far below a route point the truck is set down (the points float above the lane), m.
    static constexpr float kDropBelowPoint = 3;
    /// Traffic this close to the drop point is taken off the road, m.
    static constexpr float kClearRadius = 15;
    /// A nearest search starts from this distance, m.
    static constexpr float kSearchStart = 1500000;

    /// A place the truck can be taken to: a depot's truck spawn point (by its name), or a point of
    /// the route with whether the truck must turn round there.
    struct Destination {
        platform::Transform* point = nullptr;
        std::string depot;
        bool onRoute = false;
        bool turnAround = false;
    };

    /// Opens the window with its texts; the game stands still.
    void ShowUI();
    /// Closes it; the game runs on.
    void HideUI();
    /// Takes the truck to the road, charging the fee unless `isRewarded`; closes the window.
    void Rescue(bool isRewarded);
    /// Plays a rewarded video whose reward is a free rescue.
    void Video();

    /// Where a rescue now would take the truck; no point when there is nowhere to go.
    Destination Where() const;

    /// "ShowUI", "HideUI", "Rescue" ("true": rewarded), "Video".
    bool OnMessage(std::string_view method, std::string_view argument) override;

  private:
    platform::GameObject* Window() const;
    void SetTexts(const Destination& where);
    std::function<void()> videoAction_;
    bool warnedNowhere_ = false;
};

}  // namespace fw
