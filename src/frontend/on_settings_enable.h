#pragma once
// The front end (frontend), rank 2: the launch splash, the pause panel and its settings, the
// company page and the quality tiers.
//
// The pause panel "UI/SettingsPanel". Each time it opens it pauses the game, puts the pause
// button's menu mode on, shows the stored settings on its options and sliders without applying
// them again, brings the job board and the garage up to date and fills in the player's profile.
// Closing it ends menu mode, which brings the game back up to speed.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace fw::platform {
class GameObject;
}  // namespace fw::platform

namespace fw {

class OnSettingsEnable final : public platform::ComponentOf<OnSettingsEnable> {
  public:
    /// The four pages.
    platform::Ref<platform::GameObject> settings, nav, controls, garage;
    /// "UI/Pause", found on opening.
    platform::Ref<platform::GameObject> pause;
    /// The player's picture has been put into the profile.
    bool isProfileImgSet = false;
    /// Cleared when the player leaves for the welcome scene.
    bool showAd = true;

    /// The longest player name the profile shows, in characters.
    static constexpr std::size_t kNameLength = 24;

    /// Lets (1) or stops (any other value) the settings controls on the grandchildren of `item`
    /// from running their commands.
    void SetTrigger(int trigger, platform::GameObject* item);

    /// The name as a label shows it: trimmed, at most kNameLength characters, "Guest" when blank.
    static std::string ShownName(std::string_view name);

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const platform::CloneMap& map) override;

  private:
    /// Runs one opening step; a failure is logged once and the opening goes on.
    void Step(int index, const char* name, const std::function<void()>& step);
    void ShowStoredSettings();
    void RefreshBoardAndGarage();
    void Pause();
    void FillProfile();
    void Tell(platform::GameObject* target, std::string_view method, std::string_view argument);

    /// The game is held by this panel: time scale and physics step at 0.
    bool paused_ = false;
    /// Opening steps and messages whose failure was logged.
    std::set<std::string> reported_;
};

}  // namespace fw
