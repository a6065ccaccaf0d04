#pragma once
// The line at the top of the driving screen ("UI/ProfileNotice") that tells the player, once,
// what became of the profile when it was opened (kept aside, in memory only) and, once, that
// progress cannot be saved. Its child "Panel" (with "Panel/Text") is shown only while it speaks.

#include "platform/core/component.h"
#include "platform/store/prefs_store.h"

namespace fw {

class ProfileNotice final : public platform::ComponentOf<ProfileNotice> {
  public:
    /// Real seconds a message stays on screen.
    static constexpr double kShowSeconds = 12;

    void Start() override;
    void Update() override;

  private:
    void Show(platform::ProfileDatabase::Notice notice, bool savesFailing);

    double shownUntil_ = 0;
    bool openNoticeShown_ = false;
    bool saveFailureShown_ = false;
};

}  // namespace fw
