#pragma once
// What the pause panel does to the game behind it, on "UI/Pause": while it is open the game's
// sounds are muted under the menu music, the driving camera does not orbit and the menu map is
// shown; when it closes they come back and the game speeds up from 2 % to full speed.

#include <functional>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/task.h"

namespace fw::platform {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace fw::platform

namespace fw {

class MenuEnable final : public platform::ComponentOf<MenuEnable> {
  public:
    /// The menu music.
    std::shared_ptr<const platform::AudioClip> song;
    /// The menu map's root, shown only in menu mode.
    platform::Ref<platform::GameObject> MenuNav;

    /// The scene's part: the main scene hands it in. Empty: the camera is left as it is.
    struct SceneActions {
        /// Lets the driving camera orbit (true) or holds it (false).
        std::function<void(bool)> setOrbit;
    };
    void SetSceneActions(SceneActions actions) { scene_ = std::move(actions); }

    /// Menu mode on: the camera holds, every sound is muted, the menu music plays, the map shows.
    void Enabled();
    /// Menu mode off, only while "UI/Pause" is shown: camera and sounds back, the music and the
    /// map gone, and the game speeds up again from 2 %.
    void Disabled();
    /// Raises the time scale by 0.04 every 0.03 s of game time until it reaches full speed.
    platform::Task FadeTimeScale();

    /// "Enabled", "Disabled".
    bool OnMessage(std::string_view method, std::string_view argument) override;
    void RemapReferences(const platform::CloneMap& map) override;

  private:
    void SetOrbit(bool on);

    SceneActions scene_;
    /// The menu music's source, added to this object while menu mode is on.
    platform::Ref<platform::AudioSource> music_;
    platform::TaskHandle fade_;
};

}  // namespace fw
