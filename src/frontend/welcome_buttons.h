#pragma once
// A button of the welcome screen: its `Button` word names what a press does — play (the loading
// screen, then "Main" loaded in the background), the game services' achievement and leaderboard
// screens, the social page, the name dialog's OK, and the rating prompt's two answers.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace fw {

class WelcomeButtons final : public platform::ComponentOf<WelcomeButtons> {
  public:
    /// Shown by ShowLoading, on the way to Play.
    platform::Ref<platform::GameObject> Loading;
    /// The command: "Play", "Achievements", "LeaderBoard", "Facebook", "EnterName",
    /// "NeverVote" or "Vote".
    std::string Button;

    /// Where the links lead: settings of the build, never taken from the profile or the host.
    struct Links {
        std::string socialPackage = "com.facebook.katana";
        std::string socialApp = "fb://page/fifthwheelgame";
        std::string socialWeb = "https://www.facebook.com/fifthwheelgame";
        std::string storeAndroid = "market://details?id=com.fifthwheel.game";
        std::string storeOther = "itms-apps://itunes.apple.com/app/fifthwheelgame";
    };
    static const Links& links();

    /// Seconds from "Play" to the loading indicator and to the load itself.
    static constexpr float kShowLoadingDelay = 2.5f, kPlayDelay = 5.f;
    /// The scene Play loads.
    static constexpr const char* kPlayScene = "Main";

    /// Tells the host the front end is showing (state 1).
    void Awake() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// Runs the command in `Button`; an unknown word does nothing.
    void OnClick();
    void ShowLoading();
    void Play();
    /// Whether an Android app is installed: asks for that one package by name.
    static bool checkPackageAppIsPresent(const std::string& package);
    /// The loading bar's label at `progress`: "% " and the percentage plus 11, at most 99.
    static std::string LoadingLabel(float progress);

  private:
    platform::Task PlayLater();
    /// Play was pressed and the drive is on its way: a second press starts no second load.
    bool playPending_ = false;
    platform::Task loadAsync(std::string levelName);
    void OpenSocialPage();
    void EnterName();
};

}  // namespace fw
