/*
 * Switches sound, camera, map and game speed between menu mode and driving. Opening silences the
 * game and starts a music source of its own; closing undoes that, drops to slow motion and hands
 * the return to normal speed to a task. The task's handle is kept so that either call can stop a
 * fade that is still running.
 */
#include "frontend/menu_enable.h"

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/vehicle/vehicle_settings.h"

namespace fw {
namespace {

constexpr float kMusicVolume = 0.7f;
// The speed closing starts from, and its steps back to full speed.
constexpr float kSlowScale = 0.02f;
// Both pairs keep the fixed step at 0.02 times the time scale (0.0004 / 0.02 and 0.0008 / 0.04),
// so physics runs about as many steps per real second throughout the fade.
constexpr float kSlowFixedStep = 0.0004f;
constexpr float kScaleStep = 0.04f;
constexpr float kFixedStepStep = 0.0008f;
constexpr float kStepWait = 0.03f;

}  // namespace

void MenuEnable::SetOrbit(bool on) {
    if (scene_.setOrbit) scene_.setOrbit(on);
}

void MenuEnable::Enabled() {
    // A fade still running from the last close would speed the paused game up again.
    StopTask(fade_);
    SetOrbit(false);
    platform::MuteAllSources();
    // Added after the mute, so the music is the one thing heard.
    if (!music_) music_ = &gameObject().AddComponent<platform::AudioSource>();
    platform::AudioSource& music = *music_;
    music.SetClip(song);
    music.SetVolume(kMusicVolume);
    music.SetLoop(true);
    music.Play();
    if (platform::GameObject* map = MenuNav.get()) map->SetActive(true);
}

void MenuEnable::Disabled() {
    // While this object is hidden the call changes nothing, not even a running fade.
    if (!gameObject().activeInHierarchy()) return;
    SetOrbit(true);
    platform::UnmuteAllSources();
    platform::Time::SetTimeScale(kSlowScale);
    platform::Time::SetFixedDeltaTime(kSlowFixedStep);
    // Two fades at once would raise the speed twice as fast.
    StopTask(fade_);
    fade_ = StartTask(FadeTimeScale(), "FadeTimeScale");
    if (platform::AudioSource* music = music_.get()) platform::Destroy(music);
    music_ = nullptr;
    if (platform::GameObject* map = MenuNav.get()) map->SetActive(false);
}

platform::Task MenuEnable::FadeTimeScale() {
    while (platform::Time::timeScale() < 1) {
        platform::Time::SetTimeScale(platform::Time::timeScale() + kScaleStep);
        platform::Time::SetFixedDeltaTime(platform::Time::fixedDeltaTime() + kFixedStepStep);
        co_await platform::WaitForSeconds{kStepWait};
    }
    // From 0.02, 25 steps of 0.04 end at 1.02 and the fixed step at 0.0204, so both are set to
    // their exact values here.
    platform::Time::SetFixedDeltaTime(platform::VehicleSettings::Get().fixedTimeStep);
    platform::Time::SetTimeScale(1);
}

bool MenuEnable::OnMessage(std::string_view method, std::string_view /*argument*/) {
    if (method == "Enabled") {
        Enabled();
        return true;
    }
    if (method == "Disabled") {
        Disabled();
        return true;
    }
    return false;
}

void MenuEnable::RemapReferences(const platform::CloneMap& map) {
    MenuNav = map.Remap(MenuNav);
}

}  // namespace fw
