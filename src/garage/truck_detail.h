#pragma once
// The customisation page, "UI/SettingsPanel/Garage/Customise": the driven truck on the preview
// stage, cab and body colours (500 each) and one bolt-on item per slot to try, the cost of what
// was tried, and on confirmation the money paid, the choices stored and the truck in the world
// refitted. The preview paints materials of its own, so nothing tried shows on the driven truck.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace fw::platform {
class GameObject;
}  // namespace fw::platform

namespace fw {

class TruckDetail final : public platform::ComponentOf<TruckDetail> {
  public:
    /// Cost of a new colour on one part, euros.
    static constexpr float kColorPrice = 500;

    /// The preview copy of the truck on the stage.
    platform::Ref<platform::GameObject> truck;
    /// Catalogue name of the truck the preview was built for.
    std::string truckName;
    /// Cost of the pending changes, euros.
    float total = 0;
    /// The scene's reflection intensity while the page is open (misspelt "intensity").
    float refIntencity = 0;
    /// Colours tried on the cab and the body; empty for none.
    std::string selectedHeadColor, selectedBottomColor;
    /// The 500 for the body / the cab colour is in `total`.
    bool bottomPriceAdded = false, topPriceAdded = false;
    /// Item fitted on the preview per slot; 0 for none.
    int selectedMiddle = 0, selectedBottom = 0, selectedTop = 0;
    /// Price of the item tried per slot that is in `total`.
    float TopPrice = 0, MiddlePrice = 0, BottomPrice = 0;

    /// What the scene above the garage does for it; the main scene hands these in.
    struct SceneActions {
        /// The scene's controller repaints and refits the driven truck from the profile.
        std::function<void()> setUpgrade;
    };
    void SetSceneActions(SceneActions actions) { scene_ = std::move(actions); }

    /// Builds the preview for the driven truck (again after a truck change) and shows the page.
    void SetTruck();
    /// Tries a body colour / a cab colour.
    void ChangeColor(const std::string& color);
    void ChangeHeadColor(const std::string& color);
    /// Tries an item in the top, middle or bottom slot.
    void InstiateTop(int item);
    void InstiateMiddle(int item);
    void InstiateBottom(int item);
    /// Takes the slot's item ("Top", "Middle", "Bottom") off the preview.
    void RemoveSelection(const std::string& type);
    /// Pays for and stores what was tried, and refits the driven truck; refused ("NoMoney") when
    /// the money does not reach the total.
    void ApplyChanges();
    /// Fits `item` in the slot `type` of the preview (misspelt "instantiate"); false when there is
    /// no such item to fit.
    bool InstiateItem(int item, const std::string& type);
    /// Writes the total and the confirmation question.
    void SetPrice();

    /// An item's price as its label shows it: blanks, "$" and "€" dropped, then whole digits,
    /// grouped by "," or "." in threes; none for any other text (cents, words, a sign).
    static std::optional<int> ParsePrice(std::string_view label);

    /// The messages of the page's buttons, by the operation names above.
    bool OnMessage(std::string_view method, std::string_view argument) override;
    /// Shown again with the panel: the stage comes back with it.
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const platform::CloneMap& map) override;

  private:
    struct Slot;
    Slot SlotOf(std::string_view type);
    platform::GameObject* Page(std::string_view relative) const;
    void BuildPreview();
    /// Gives the preview's cab and body paint materials of their own.
    void OwnPaint(platform::GameObject& copy);
    void Paint(const char* part, std::string_view color);
    void TryColor(const char* part, const std::string& color, bool head);
    void TryItem(int item, std::string_view type);
    void HideMarkers(std::string_view type);
    void ShowOwned();
    void LogOnce(const std::string& what);

    SceneActions scene_;
    /// The page saved the scene's reflection intensity and owes it back.
    bool reflectionSaved_ = false;
    std::set<std::string> reported_;
};

}  // namespace fw
