#pragma once
// The game as a player gets it, on a headless engine: a fresh in-memory profile, every scene,
// template and behaviour the game installs, and warnings collected from the log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/game.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/localization_manager.h"

namespace fw::test {

class GameSceneTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60;

    GameSceneTest() : profile_(platform::ProfileDatabase::OpenInMemory()) {
        platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level >= platform::LogLevel::Warning) warnings.emplace_back(text);
        });
        platform::ProfileDatabase::SetCurrent(profile_.get());
        InstallGame(engine);
    }
    ~GameSceneTest() override { platform::SetLogSink({}); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    void Seconds(float s) { Frames(platform::RoundToInt(s * 60)); }
    /// Steps until the clock since start (the input scripts' clock) reaches `seconds`.
    void RunUntil(double seconds) {
        while (engine.time().realtimeSinceStartup + 1e-6 < seconds) engine.Step(kFrame);
    }
    /// Finger `finger` down on the centre of the object at `path`, or up.
    void Touch(int finger, std::string_view path, bool down) {
        if (down)
            engine.input().TouchDown(finger,
                                     platform::ScreenCenterOf(engine.scene().Require(path)));
        else
            engine.input().TouchUp(finger);
    }

    std::vector<std::string> warnings;

  private:
    std::unique_ptr<platform::ProfileDatabase> profile_;

  protected:
    platform::Engine engine;
};

}  // namespace fw::test
