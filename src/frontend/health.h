#pragma once
// The launch splash: fixes the language from the host channel on every launch, then goes on to
// the welcome scene, at once or after showing the play-time notice for 3 seconds.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace fw {

class Health final : public platform::ComponentOf<Health> {
  public:
    /// The play-time notice, shown for channels that require it.
    platform::Ref<platform::GameObject> notice;
    static constexpr float kNoticeSeconds = 3.f;

    /// Before the splash's labels start, so they show in the language fixed here.
    int ExecutionOrder() const override { return -500; }
    void Awake() override;
    void RemapReferences(const platform::CloneMap& map) override;

  private:
    platform::Task LoadWelcomeLater();
};

}  // namespace fw
