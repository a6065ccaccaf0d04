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

#include "platform/core/engine.h"
#include "platform/host/host_activity.h"
#include "platform/input/input_script.h"
#include "platform/base/log.h"
#include "platform/store/prefs_store.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "profile/localization_manager.h"
#include "services/constant.h"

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
        platform::InstallUiSystem(engine);
    }
    ~ServicesTest() override { platform::SetLogSink({}); }

    /// Replaces the scripted host by the desktop one (no host activity) with these settings.
    void UseDesktopHost(platform::HostSettings settings) {
        auto desktop = std::make_unique<platform::DesktopHostActivity>();
        desktop->SetSettings(std::move(settings));
        platform::InstallHostActivity(engine, std::move(desktop));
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
    std::unique_ptr<platform::ProfileDatabase> profile_;

  protected:
    platform::Engine engine;
    /// The scripted host; null after UseDesktopHost.
    platform::ScriptedHostActivity* host = nullptr;
};

}  // namespace fw::test
