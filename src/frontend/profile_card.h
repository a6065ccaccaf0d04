#pragma once
// The player's card above the current job ("UI/SettingsPanel/Navigation/Panel"): name, balance,
// level and the ring of experience towards the next level. Filled from the profile each time the
// current-job page is shown.

#include "platform/core/component.h"

namespace fw {

class ProfileCard final : public platform::ComponentOf<ProfileCard> {
  public:
    void OnEnable() override;

  private:
    bool reportedMissing_ = false;
};

}  // namespace fw
