#pragma once
// The driving dashboard's readouts, on "UI/DashBoard": speed, gear, the revolution needle (and in
// the cabin the speed needle), the clock and the fuel gauge. It also owns the fuel model: the fill
// of "UI/DashBoard/Fuel/Radial" is the fuel level, which the truck's consumption lowers at every
// display tick (so the tank saved at any moment is the tank); every 4.9 s it warns when the tank
// runs low and stops the engine when it runs dry.

#include <array>
#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "platform/core/component.h"
#include "platform/core/task.h"

namespace fw::platform {
class GameObject;
class Image;
class SkyController;
class Text;
class VehicleController;
}  // namespace fw::platform

namespace fw {

class DashboardInputs final : public platform::ComponentOf<DashboardInputs> {
  public:
    static constexpr const char* kObjectPath = paths::kDashboard;
    /// The display tick, seconds; the slow tick comes every kSlowTicks of them (4.9 s).
    static constexpr float kShortWait = 0.07f;
    static constexpr int kSlowTicks = 70;
    /// Below these fills the tank is low / dry.
    static constexpr float kLowFuel = 0.3f;
    static constexpr float kDryTank = 0.01f;

    platform::Ref<platform::VehicleController> currentCarController;
    /// The revolution needle (outside view or cabin, swapped by the camera) and the cabin's speed
    /// needle (none outside).
    platform::Ref<platform::GameObject> RPMNeedle, KmhNeedle;
    platform::Ref<platform::SkyController> sky;
    /// Readouts; the scene may set them, else they are found by their scene paths.
    platform::Ref<platform::Text> KMHLabel, KMHLabelInside, SpeedType, GearLabel, GearLabelInside,
        Hour;
    /// The fuel gauge; its parent also holds "Message" and "FuelRunOut".
    platform::Ref<platform::Image> FuelGuage;
    /// The cabin view is active (set by the camera).
    bool isInside = false;
    float RPMNeedleRotation = 0, KMHNeedleRotation = 0;
    /// Speed in km/h (false: mph).
    bool isKmh = true;
    /// "0" … "199"; index 200 stays empty.
    std::array<std::string, 201> _kmhStrings;
    /// Display ticks since the last slow tick.
    int x = 0;
    /// The low-fuel message is up / the dry tank has been handled, until the tank is refilled.
    bool messageShown = false;
    bool isFuelRunOut = false;

    /// Rebinds to the truck in the scene and shows its fuel level.
    void SetLabels();
    /// The display tick: speed, gear, needles, and the fuel used taken from the tank.
    void GetValues();
    /// The slow tick: clock, low and dry tank, a truck flung away.
    void GetValues2();
    /// Writes the sky's hour of day on the clock.
    void ShowClock();
    void ShowFuelMessage();
    void FuelRunOut();

    void Start() override;
    /// "SetLabels".
    bool OnMessage(std::string_view method, std::string_view argument) override;

  private:
    platform::Task DisplayLoop();
    platform::Task HideFuelMessage();
    platform::Image* Gauge();
    platform::GameObject* GaugeSibling(std::string_view name);
    /// The truck whose fuel level the gauge shows.
    platform::Ref<platform::VehicleController> boundTruck_;
    bool warnedRescue_ = false;
};

}  // namespace fw
