#pragma once
// A headless game for the bridge, reward and localization tests: a profile in memory, a scripted
// host activity (or the desktop one), the UI system, and every log line captured.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/host/host_activity.h"
#include "platform/input/input_script.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/localization_manager.h"
#include "services/bridge_settings.h"
#include "services/constant.h"
#include "services/reward_node.h"

namespace fw::test {

inline constexpr float kFrame = 1.f / 60;

class ServicesTest : public ::testing::Test {
  protected:
    ServicesTest() : profile_(platform::ProfileDatabase::OpenInMemory()) {
        platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            logged.emplace_back(text);
            if (level >= platform::LogLevel::Warning) warnings.emplace_back(text);
        });
        platform::ProfileDatabase::SetCurrent(profile_.get());
        LocalizationManager::SetChannelQuery([] { return Constant::instance().getChannel(); });
        host = static_cast<platform::ScriptedHostActivity*>(&platform::InstallHostActivity(
            engine, std::make_unique<platform::ScriptedHostActivity>()));
        // What the distribution channels' hosts answer unless a test says otherwise.
        host->SetAnswer("getChannel", std::string("none"));
        host->SetAnswer("getAge", 8);
        host->SetAnswer("getReward", true);
        host->SetAnswer("getStatus", 0);
        host->SetAnswer("getAdProj", true);
        ScriptVideo({});
        platform::InstallUiSystem(engine);
    }
    ~ServicesTest() override { platform::SetLogSink({}); }

    /// What the scripted host does after the game asks for a video.
    struct VideoScript {
        /// The host sends "RewardSuccess" at all (false: the video never ends).
        bool succeeds = true;
        /// Frames between the request and the first message.
        int delayFrames = 1;
        /// How many times the message is sent (a faulty host sends it more than once).
        int repeats = 1;
    };
    void ScriptVideo(VideoScript video) {
        if (video.succeeds)
            host->SetReply("openVideo", {RewardSuccess(), video.delayFrames, video.repeats});
        else
            host->ClearReply("openVideo");
    }
    /// The host sends "RewardSuccess" after `delayFrames` frames, as after a watched video.
    void SendRewardSuccess(int delayFrames = 0) { host->Schedule(RewardSuccess(), delayFrames); }
    /// Bridges made from now on start in test mode or not.
    void SetTestMode(bool on) {
        BridgeSettings settings = BridgeSettingsOf(engine);
        settings.testMode = on;
        SetBridgeSettings(engine, std::move(settings));
    }

    /// Replaces the scripted host by the desktop one (no host activity) with these settings.
    void UseDesktopHost(BridgeSettings settings) {
        platform::InstallHostActivity(engine, std::make_unique<platform::DesktopHostActivity>());
        SetBridgeSettings(engine, std::move(settings));
        host = nullptr;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    /// Plays `script` (see input_script.h) from now on.
    void Play(std::string_view script) {
        auto parsed = platform::ParseScript(script, "test");
        ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
        for (auto& e : parsed.script.events) e.time += engine.time().realtimeSinceStartup;
        engine.AddSystem(platform::MakeScriptPlayer(std::move(parsed.script)));
    }
    /// Logged lines containing every one of `parts`.
    int LoggedWith(std::initializer_list<std::string_view> parts) const {
        return static_cast<int>(
            std::count_if(logged.begin(), logged.end(), [&](const std::string& l) {
                return std::all_of(parts.begin(), parts.end(), [&](std::string_view p) {
                    return l.find(p) != std::string::npos;
                });
            }));
    }

    /// Every line logged, and those of warning level and above.
    std::vector<std::string> logged;
    std::vector<std::string> warnings;

  private:
    static platform::HostMessage RewardSuccess() {
        return {RewardNode::kObjectName, "RewardSuccess", {}};
    }
    std::unique_ptr<platform::ProfileDatabase> profile_;

  protected:
    platform::Engine engine;
    /// The scripted host; null after UseDesktopHost.
    platform::ScriptedHostActivity* host = nullptr;
};

}  // namespace fw::test
