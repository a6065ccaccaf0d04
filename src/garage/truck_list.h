#pragma once
// The garage (garage), rank 3 beside the scene: the truck and trailer market and the
// customisation page of the pause panel.
//
// The market, on "UI/SettingsPanel/Garage/Garage": cards for every truck and trailer with price,
// level and ownership, the truck detail, buying with money, and changing the truck being driven,
// which puts the new truck where the old one stood and rebinds everything that follows the truck.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace fw::platform {
class GameObject;
struct Sprite;
}  // namespace fw::platform

namespace fw {

class TruckList final : public platform::ComponentOf<TruckList> {
  public:
    /// One entry of the truck or the trailer catalogue.
    struct Truck {
        /// Catalogue name: ownership key, template name and, for a trailer, its dictionary key.
        std::string Name;
        /// Euros.
        float Price = 0;
        /// Engine power shown on truck cards.
        int Hp = 0;
        std::shared_ptr<platform::Sprite> Image;
        /// Lowest player level that may buy it.
        int Level = 1;
    };

    /// The catalogues, filled by the scene; the trailers in ascending level.
    std::vector<Truck> Trucks;
    std::vector<Truck> Trailers;
    /// Card templates of one truck and one trailer.
    platform::Ref<platform::GameObject> sampleTruck, sampleTrailer;
    /// The cards have been built at least once.
    bool isListSet = false;
    /// The player level the cards were built for.
    int lastLevel = 0;
    /// The menu map's tractor marker shows the current truck.
    bool isNavTruckSet = false;

    /// What the scene above the garage does for it; the main scene hands these in.
    struct SceneActions {
        /// The scene's controller rebinds to the truck the market put in the scene.
        std::function<void()> setTruck;
        /// Reports one achievement as complete to the game services and, when that succeeds,
        /// sets its profile flag (the plain-store key given).
        std::function<void(std::string_view achievement, std::string_view flag)> reportAchievement;
    };
    void SetSceneActions(SceneActions actions) { scene_ = std::move(actions); }

    /// Shows the market; rebuilds the cards when they are missing or the level changed.
    void SetList();
    /// Hides the market.
    void Close();
    /// Opens the detail window of the truck `Name`.
    void ShowDetail(const std::string& Name);
    /// The truck of that name, else the trailer; null when there is neither.
    const Truck* GetTruckByName(std::string_view Name) const;
    /// Buys the truck `Name`: asks first (`isSure` false), pays when confirmed.
    void Buy(const std::string& Name, bool isSure);
    /// The same for the trailer `Name`.
    void BuyTrailer(const std::string& Name, bool isSure);
    /// Makes the owned truck `Name` the one driven, in the old one's place. Nothing changes when
    /// a trailer is coupled or the truck's template cannot be loaded.
    void Drive(const std::string& Name);
    /// Puts a still model of the truck `Truck` on the menu map's marker, once per truck change.
    void SetNavTruck(const std::string& Truck);

    /// "SetList", "Close", "ShowDetail", "Drive", "SetNavTruck" (a name).
    bool OnMessage(std::string_view method, std::string_view argument) override;
    void RemapReferences(const platform::CloneMap& map) override;

  private:
    platform::GameObject* Own(std::string_view relative) const;
    platform::GameObject* Sibling(std::string_view relative) const;
    const Truck* FindTruck(std::string_view name) const;
    const Truck* FindTrailer(std::string_view name) const;
    void BuildTruckCards(int level);
    void BuildTrailerCards(int level);
    /// Buy and BuyTrailer: the dialog's steps; true once paid.
    bool Purchase(const Truck& t, bool isSure, bool trailer);
    void ShowBalance();
    void ReportCollection(bool trailers);
    /// Replaces the truck in the scene with a copy of `model` named `name`.
    void ReplaceTruck(const platform::GameObject& model, const std::string& name);
    void RebindFollowers(platform::GameObject& truck);
    /// Logs `what` once per text.
    void LogOnce(const std::string& what);

    SceneActions scene_;
    std::set<std::string> reported_;
};

}  // namespace fw
