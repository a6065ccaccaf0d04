/*
 * Carries out the press of one welcome-screen button by comparing its word with a fixed set of
 * commands. Play runs as a chain of tasks: OnClick shows the load screen, PlayLater waits and
 * calls ShowLoading and then Play, and loadAsync follows the background load until it is done. The
 * other commands finish within the call, leaving their result in the stored preferences, in the
 * scene's panels or with the system's link handler. Scene objects are looked up by path at the
 * moment of use.
 */
#include "frontend/welcome_buttons.h"

#include <algorithm>

#include "catalogue/scene_paths.h"
#include "frontend/company_stats.h"
#include "frontend/welcome_init.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/social/game_services.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "services/constant.h"

namespace fw {

using platform::GameObject;

const WelcomeButtons::Links& WelcomeButtons::links() {
    static const Links links;
    return links;
}

void WelcomeButtons::Awake() {
    Constant::instance().changeState(1);
}

void WelcomeButtons::OnClick() {
    if (Button == "Play") {
        if (playPending_) return;
        playPending_ = true;
        platform::SetActive(platform::Child(platform::FindOptional(paths::kUi), "LoadScreen"),
                            true);
        platform::SetActive(platform::FindOptional(paths::kWelcomeShowroom), false);
        StartTask(PlayLater(), "Play");
    } else if (Button == "Achievements" || Button == "LeaderBoard") {
        platform::GameServices* services = platform::CurrentGameServices();
        if (!services)
            platform::LogWarning("welcome: there are no game services to show {}", Button);
        else if (Button == "Achievements")
            services->ShowAchievementsUI();
        else
            services->ShowLeaderboardUI();
    } else if (Button == "Facebook") {
        OpenSocialPage();
    } else if (Button == "EnterName") {
        EnterName();
    } else if (Button == "NeverVote" || Button == "Vote") {
        // Both answers are final for this prompt: the flag is stored and the panel closed before
        // the store link opens, so leaving the game for the store loses neither.
        platform::PlainPrefs::SetInt(Prefs::kVoted, 1);
        platform::SetActive(platform::FindOptional(paths::kWelcomeVote), false);
        if (Button == "Vote")
            platform::App().OpenURL(platform::App().isAndroid() ? links().storeAndroid
                                                                : links().storeOther);
    }
}

void WelcomeButtons::EnterName() {
    auto* typed = platform::FindOptionalComponent<platform::Text>(paths::kWelcomeEnterNameText);
    // On one line, trimmed and not too wide: the name is shown in several labels.
    const std::string name = CompanyStats::ShownName(typed ? typed->text : std::string());
    Prefs::SetPlayer(name);
    if (auto* label = platform::FindOptionalComponent<platform::Text>(paths::kWelcomeName)) {
        label->richText = false;
        label->text = name;
    }
    platform::SetActive(platform::FindOptional(paths::kWelcomeEnterName), false);
    // WelcomeInit::Start skips the quality choice while the player is still "Guest", so it is made
    // here once a name has been entered.
    if (auto* welcome = platform::FindOptionalComponent<WelcomeInit>(paths::kWelcomeRenderCam))
        welcome->SetQuality();
}

void WelcomeButtons::OpenSocialPage() {
    platform::Application& app = platform::App();
    const Links& l = links();
    if (app.isAndroid()) {
        app.OpenURL(checkPackageAppIsPresent(l.socialPackage) ? l.socialApp : l.socialWeb);
        return;
    }
    // Where the app link opens nothing, the call returns at once and the web page follows.
    const double before = platform::Time::timeSinceLevelLoad();
    app.OpenURL(l.socialApp);
    if (platform::Time::timeSinceLevelLoad() - before <= 1.0) app.OpenURL(l.socialWeb);
}

bool WelcomeButtons::checkPackageAppIsPresent(const std::string& package) {
    // One package by name: the game has no business listing the device's apps.
    return platform::App().IsPackageInstalled(package);
}

platform::Task WelcomeButtons::PlayLater() {
    co_await platform::WaitForSeconds{kShowLoadingDelay};
    ShowLoading();
    // The second wait is only the remainder: 5 - 2.5 leaves 2.5 seconds, so Play runs about 5
    // seconds after the press.
    co_await platform::WaitForSeconds{kPlayDelay - kShowLoadingDelay};
    Play();
}

void WelcomeButtons::ShowLoading() {
    platform::SetActive(Loading.get(), true);
}

void WelcomeButtons::Play() {
    StartTask(loadAsync(kPlayScene), "loadAsync");
}

std::string WelcomeButtons::LoadingLabel(float progress) {
    // Progress 0 reads "% 11" and 0.5 reads "% 61"; 0.9 would come to 101 and is held at 99, so
    // the label never claims a finished load.
    return "% " + std::to_string(std::min(platform::ToInt(progress * 100) + 11, 99));
}

// The name is taken by value because the task goes on after Play has returned.
platform::Task WelcomeButtons::loadAsync(std::string levelName) {
    const std::shared_ptr<platform::AsyncLoad> load = platform::Scenes().LoadSceneAsync(levelName);
    auto* slider = platform::FindOptionalComponent<platform::Slider>(paths::kWelcomeLoadSlider);
    auto* label = platform::FindOptionalComponent<platform::Text>(paths::kWelcomeLoadLabel);
    while (!load->isDone) {
        // The bar has its own head start of 0.15, so at progress 0.5 it stands at 0.65 while the
        // label reads 61. Either widget may be absent without stopping the load.
        if (slider) slider->SetValue(load->progress + 0.15f);
        if (label) label->text = LoadingLabel(load->progress);
        co_await platform::NextFrame{};
    }
}

void WelcomeButtons::RemapReferences(const platform::CloneMap& map) {
    // A cloned button must show the loading object of its own copy, not the one of the original.
    Loading = map.Remap(Loading);
}

}  // namespace fw
