#pragma once
// A small driving scene for the controls and dashboard tests: a flat road, a truck built like the
// truck templates (physics, lights, sounds, the roof-light slot), optionally a parked trailer, the
// driving screen's UI under "UI" with every scene path the driving components touch (each control
// in a cell of its own, so fingers press exactly it), the weather's wiper switch, the rewarded
// video and a sky. Buttons send their command words as the main scene's do.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"

namespace fw::platform {
class VehicleController;
}

namespace fw {
class DashboardButtons;
class DashboardInputs;
class MobileButtons;
}  // namespace fw

namespace fw::test {

inline constexpr float kFrame = 1.f / 60;

struct DrivingScene {
    /// A trailer parked behind the truck, ready to couple (not coupled).
    bool trailer = false;
    /// "Assets/Weather" with its wiper switch.
    bool wiperSwitch = true;
    /// The keyboard beside the touch controls.
    bool keyboard = true;
    /// The vehicle settings' speed unit is mph / the settings ask for no dashboard.
    bool mph = false;
    bool noDashboard = false;
};

class DrivingTest : public ::testing::Test {
  protected:
    DrivingTest();
    ~DrivingTest() override;

    /// A new engine on the driving scene, from the current profile; runs the first frame.
    void Launch(DrivingScene scene = {});
    void Frames(int n);
    void Seconds(float s);

    /// A finger goes down on / lifts from the UI object at `path` (seen from the next frame).
    void Press(std::string_view path);
    void Lift(std::string_view path);
    /// A finger taps the object at `path` (two frames).
    void Click(std::string_view path);
    /// Keeps the truck rolling straight ahead at `kmh` for `seconds`.
    void Roll(float kmh, float seconds);

    platform::Engine& engine() { return *engine_; }
    platform::GameObject& Object(std::string_view path);
    template <typename T>
    T& At(std::string_view path) {
        return Object(path).RequireComponent<T>();
    }
    platform::VehicleController& truck();
    MobileButtons& controls();
    DashboardInputs& inputs();
    DashboardButtons& buttons();

    /// Warnings logged containing every one of `parts`.
    int LoggedWith(std::initializer_list<std::string_view> parts) const;
    std::vector<std::string> warnings;

  private:
    std::unique_ptr<platform::ProfileDatabase> profile_;
    std::unique_ptr<platform::Engine> engine_;
    std::map<std::string, int, std::less<>> fingers_;
    int nextFinger_ = 1;
};

}  // namespace fw::test
