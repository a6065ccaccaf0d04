#pragma once
// The main scene fades in from black once its first frame has set the scene up: a full-screen
// black panel thins out and is removed when nearly clear.

#include "platform/core/object.h"

namespace fw::platform {
class GameObject;
}  // namespace fw::platform

namespace fw {

class SceneFadeIn {
  public:
    /// Shows `panel` (the full-screen black panel) while the scene builds.
    void Cover(platform::GameObject* panel);
    /// The set-up has finished: the fade may start.
    void MapSet() { isMapSet_ = true; }
    /// One frame of the fade; true while the scene is still too dark for the opening to run.
    bool Update();

    /// The fade has finished.
    bool isLoaded() const { return isLoaded_; }
    bool isMapSet() const { return isMapSet_; }
    /// Opacity of the black panel (named "colour").
    float clor() const { return clor_; }
    platform::GameObject* panel() const;

  private:
    bool isLoaded_ = false;
    bool isMapSet_ = false;
    float clor_ = 1;
    platform::Ref<platform::GameObject> panel_;
};

}  // namespace fw
