#pragma once
// The game's own main scene with the engine started and the truck on the road, and fingers to
// open the pause panel, press its options and close it again.

#include <string>
#include <string_view>
#include <vector>

#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/base/log.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"

namespace fw::test {

class PausePanelTest : public GameSceneTest {
  protected:
    static constexpr const char* kPanel = "UI/SettingsPanel";

    PausePanelTest() {
        platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            log.emplace_back(text);
            if (level >= platform::LogLevel::Warning) warnings.emplace_back(text);
        });
    }

    /// A returning player's drive, past the opening: the engine runs and the controls are back.
    void StartDriving() {
        Prefs::SetFirstRun(false);
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        RunUntil(2);
        Click("UI/StartEngine");
        RunUntil(5);
    }
    /// A finger taps the object at `path`.
    void Click(std::string_view path) {
        Touch(kTapFinger, path, true);
        Frames(1);
        Touch(kTapFinger, path, false);
        Frames(1);
    }
    void OpenPanel() { Click("UI/Pause"); }
    void ClosePanel() { Click("UI/SettingsPanel/Header/Resume"); }
    /// Opens the page `tab` ("Settings", "Navigation", "Controls", "Garage") by its tab.
    void OpenPage(std::string_view tab) {
        Click(std::string(kPanel) + "/Header/" + std::string(tab));
    }

    platform::GameObject& Object(std::string_view path) { return engine.scene().Require(path); }
    template <typename T>
    T& At(std::string_view path) {
        return Object(path).RequireComponent<T>();
    }
    bool Shown(std::string_view path) { return Object(path).activeInHierarchy(); }
    bool IsOn(std::string_view option) {
        return At<platform::Toggle>(std::string(kPanel) + "/" + std::string(option)).isOn();
    }
    int Logged(std::string_view text) const {
        int n = 0;
        for (const std::string& line : log) n += line.find(text) != std::string::npos;
        return n;
    }

    std::vector<std::string> log;

  private:
    static constexpr int kTapFinger = 7;
};

}  // namespace fw::test
