#pragma once
// The services (services), rank 1: the game's side of the host bridge, ads, rewarded videos and
// music, on the profile.
//
// The bridge to the host activity: every call from the game to the host goes through
// `Constant::instance()`, which also keeps the one pending rewarded-video action.
//
// The bridge never goes missing: when the scene carries no Constant, the first call makes one (so
// a scene without one gets channel "none" and the build's settings, never a crash). The pending
// action belongs to the bridge of the scene that asked, so a scene change drops it.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace fw {

class Constant final : public platform::ComponentOf<Constant> {
  public:
    /// The bridge: the first live Constant, made on demand in the running scene.
    static Constant& instance();

    /// Takes test mode, channel and age from the running engine's BridgeSettings.
    Constant();
    /// A copy keeps the settings and answers, not the pending action.
    Constant(const Constant& other);

    /// Test mode: no call reaches the host and videos reward at once.
    bool isTest = false;
    /// The host's last status answer.
    int nStatus = 0;
    /// The host's last advertising-project answer.
    bool bAdProj = true;
    /// The host's last answer to whether rewarded videos are offered.
    bool bReward = true;
    /// The host's last channel answer; the build's channel until then.
    std::string sChannel;
    /// The host's last user-age answer in years.
    int nAge = 8;

    std::string getChannel();
    int getAge();
    bool getReward();
    int getStatus();
    bool getAdProj();
    /// Asks for a rewarded video; `callback` runs once when it has been watched. Only the latest
    /// request can be rewarded. In test mode and off Android it runs before this returns.
    void openVideo(std::function<void()> callback);
    /// Tells the host what the game shows: 1 front end, 2 driving, 3 job completed, 4 paused.
    void changeState(int num);
    void exit();
    void moreGame();
    /// The privacy policy page.
    void clickYS();
    void showTip(const std::string& s);
    /// Calls a host method without arguments by name; only the bridge's own methods are let
    /// through, and only to a real host outside test mode.
    void androidJni(std::string_view name);

    /// The host's "video watched": runs the pending action once and forgets it. False when
    /// nothing was pending.
    bool RunPendingReward();
    bool HasPendingReward() const { return static_cast<bool>(rewardEvent_); }

    int ExecutionOrder() const override { return -1000; }
    void Awake() override;

  private:
    /// Not in test mode, with a host activity to call.
    bool OnHost() const;
    /// A getter: the test answer, the host's answer (kept in `last`), or the last answer.
    template <typename T>
    T Ask(std::string_view method, T testAnswer, T& last);
    std::function<void()> rewardEvent_;
};

}  // namespace fw
