#include "vehicle/dashboard_inputs.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "catalogue/scene_paths.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/number_format.h"
#include "platform/core/lookup.h"
#include "platform/core/time.h"
#include "platform/sky/sky_controller.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"

namespace fw {

using platform::Child;
using platform::GameObject;
using platform::OptionalChild;
using platform::OptionalChildComponent;
using platform::SetActive;

namespace {

constexpr float kMphPerKmh = 0.62f;
// Each display tick adds this many times the truck's current consumption to the fuel used.
constexpr float kConsumptionScale = 4;
// Engine revolutions per degree of the revolution needle, and its angle at 0 rpm.
constexpr float kRpmPerDegree = 70;
constexpr float kRpmNeedleAtZero = 100;
// Degrees of the cabin's speed needle per km/h, and its angle at standstill.
constexpr float kDegreesPerKmh = 1.6f;
constexpr float kKmhNeedleAtZero = 136;
// A truck this fast has been flung by the physics: it is put back on the road for free.
constexpr float kFlungSpeed = 250;
constexpr float kLowFuelMessageSeconds = 10;

// The fuel gauge below the dashboard (its own warning names it when it is missing), and its
// siblings the low-fuel bubble and the button offered when the tank is dry.
constexpr std::string_view kGaugeBelowDash = paths::Below(paths::kFuelGauge, paths::kDashboard);
constexpr std::string_view kLowFuelBubble = paths::Below(paths::kFuelMessage, paths::kFuel);
constexpr std::string_view kRunOutButton = paths::Below(paths::kFuelRunOut, paths::kFuel);

// The displayed gear of each gear index: the steps of a twelve-speed box the seven gears use.
constexpr int kDisplayedGear[] = {2, 5, 6, 8, 10, 11, 12};

void SetZAngle(GameObject& o, float degrees) {
    platform::Vec3 e = o.transform().localEulerAngles();
    e.z = degrees;
    o.transform().SetLocalEulerAngles(e);
}

// A dashboard part's path below the dashboard.
consteval std::string_view Dash(std::string_view path) {
    return paths::Below(path, paths::kDashboard);
}

template <typename T>
void BindIfUnset(platform::Ref<T>& field, GameObject& dashboard, std::string_view relative) {
    if (!field) field = OptionalChildComponent<T>(&dashboard, relative);
}

}  // namespace

void DashboardInputs::Start() {
    currentCarController = platform::FindComponent<platform::VehicleController>();
    sky = platform::FindComponent<platform::SkyController>();
    GameObject& dash = gameObject();
    BindIfUnset(KMHLabel, dash, Dash(paths::kDashboardSpeed));
    BindIfUnset(KMHLabelInside, dash, Dash(paths::kDashboardCabSpeed));
    BindIfUnset(SpeedType, dash, Dash(paths::kDashboardSpeedUnit));
    BindIfUnset(GearLabel, dash, Dash(paths::kDashboardGear));
    BindIfUnset(GearLabelInside, dash, Dash(paths::kDashboardCabGear));
    BindIfUnset(Hour, dash, Dash(paths::kDashboardHour));
    if (!FuelGuage) FuelGuage = platform::ChildComponent<platform::Image>(&dash, kGaugeBelowDash);
    if (!RPMNeedle) RPMNeedle = OptionalChild(&dash, Dash(paths::kDashboardRpmNeedle));
    if (!FuelGuage)
        platform::LogWarning("{}: there is no fuel gauge \"{}\"", dash.Path(), kGaugeBelowDash);

    const platform::VehicleSettings& settings = platform::VehicleSettings::Get();
    const bool mph = settings.speedUnit == platform::SpeedUnit::Mph;
    if (mph)
        if (platform::Text* t = SpeedType.get()) t->text = "MPH";
    if (settings.dashboardType == platform::DashboardType::None) {
        dash.SetActive(false);
        SetEnabled(false);
        return;
    }
    if (mph) isKmh = false;
    for (int i = 0; i < 200; ++i) _kmhStrings[static_cast<std::size_t>(i)] = platform::IntText(i);
    StartTask(DisplayLoop(), "DisplayLoop");
    // The slow tick is 4.9 s away: the clock must not stand blank until then.
    ShowClock();
    SetLabels();
}

platform::Task DashboardInputs::DisplayLoop() {
    // The ticks keep to a timeline of their own instead of to the frames: a wait ends on the first
    // frame after it is due, and fuel used per tick must not come out less at a lower frame rate.
    double due = platform::Time::time();
    for (;;) {
        while (due <= platform::Time::time() + 1e-9) {
            GetValues();
            if (x == kSlowTicks) {
                GetValues2();
                x = 0;
            }
            x += 1;
            due += kShortWait;
        }
        co_await platform::WaitForSeconds{static_cast<float>(due - platform::Time::time())};
    }
}

platform::Image* DashboardInputs::Gauge() {
    return FuelGuage.get();
}

GameObject* DashboardInputs::GaugeSibling(std::string_view name) {
    platform::Image* g = Gauge();
    platform::Transform* parent = g ? g->transform().parent() : nullptr;
    return parent ? Child(&parent->gameObject(), name) : nullptr;
}

void DashboardInputs::SetLabels() {
    auto* vc = platform::FindComponent<platform::VehicleController>();
    const bool sameTruck = vc && vc == boundTruck_.get();
    currentCarController = vc;
    boundTruck_ = vc;
    platform::Image* g = Gauge();
    if (!g) return;
    // The gauge is the tank: the stored level is only as new as the last save, so for the same
    // truck the live level is stored first rather than overwritten by an old one.
    if (sameTruck) Prefs::SetFuel(g->fillAmount());
    g->SetFillAmount(Prefs::Fuel());
}

void DashboardInputs::GetValues() {
    const platform::VehicleController* vc = currentCarController.get();
    if (!vc) return;

    if (platform::Text* label = (isInside ? KMHLabelInside : KMHLabel).get()) {
        const float kmh = std::max(0.f, vc->speed());
        const int shown = platform::ToInt(isKmh ? kmh : kmh * kMphPerKmh);
        label->text = shown >= 0 && shown <= 199 ? _kmhStrings[static_cast<std::size_t>(shown)]
                                                 : platform::IntText(shown);
    }

    if (platform::Text* label = (isInside ? GearLabelInside : GearLabel).get()) {
        // Through a shift the box still reads the gear it leaves: a truck pulling away at full
        // throttle is never shown in neutral.
        if (vc->direction() == 1) {
            const int gear = vc->currentGear();
            const int shown = gear >= 0 && gear < static_cast<int>(std::size(kDisplayedGear))
                                  ? kDisplayedGear[gear]
                                  : 0;
            label->text = "D" + platform::IntText(shown);
        } else {
            label->text = "R";
        }
    }

    if (GameObject* needle = RPMNeedle.get()) {
        RPMNeedleRotation = vc->engineRPM() / kRpmPerDegree;
        SetZAngle(*needle, kRpmNeedleAtZero - RPMNeedleRotation);
    }
    if (GameObject* needle = KmhNeedle.get()) {
        KMHNeedleRotation = vc->speed() * kDegreesPerKmh;
        SetZAngle(*needle, kKmhNeedleAtZero - KMHNeedleRotation);
    }

    // Taken from the tank at once rather than summed up until the slow tick: a save between two
    // slow ticks must not hand the player back the fuel of up to 4.9 s of driving.
    if (platform::Image* g = Gauge())
        g->SetFillAmount(g->fillAmount() - vc->currentFuelConsumption() * kConsumptionScale);
}

void DashboardInputs::ShowClock() {
    if (platform::SkyController* s = sky.get())
        if (platform::Text* label = Hour.get()) {
            const float h = s->hour();
            const double minutes = platform::ToInt((h - std::floor(h)) * 100) * 60.0 / 100.0;
            label->text =
                platform::IntText(platform::ToInt(h)) + ":" + platform::TwoDigitText(minutes);
        }
}

void DashboardInputs::GetValues2() {
    ShowClock();

    platform::Image* g = Gauge();
    if (g) {
        const float fill = g->fillAmount();
        // Each warns once per visit of the scene: a tank filled at a station leaves the dry-tank
        // block for the roadside service to lift.
        if (!messageShown && fill < kLowFuel) ShowFuelMessage();
        if (!isFuelRunOut && fill < kDryTank) FuelRunOut();
    }

    const platform::VehicleController* vc = currentCarController.get();
    if (vc && vc->speed() > kFlungSpeed) {
        GameObject* rescue =
            Child(platform::FindOptional(paths::kUi), paths::Below(paths::kRescueMenu, paths::kUi));
        if ((!rescue || !rescue->SendMessage("Rescue", "true")) && !warnedRescue_) {
            platform::LogWarning(
                "the truck was flung away but there is no road rescue to put it back");
            warnedRescue_ = true;
        }
    }
}

void DashboardInputs::ShowFuelMessage() {
    if (GameObject* message = GaugeSibling(kLowFuelBubble)) {
        if (auto* text = OptionalChildComponent<platform::Text>(message, paths::kBubbleText))
            text->text = "Low fuel!";
        message->SetActive(true);
        StopTask("HideFuelMessage");
        StartTask(HideFuelMessage(), "HideFuelMessage");
    }
    messageShown = true;
}

platform::Task DashboardInputs::HideFuelMessage() {
    co_await platform::WaitForSeconds{kLowFuelMessageSeconds};
    SetActive(platform::FindOptional(paths::kFuelMessage), false);
}

void DashboardInputs::FuelRunOut() {
    SetActive(platform::FindOptional(paths::kFuelMessage), false);
    SetActive(GaugeSibling(kRunOutButton), true);
    if (platform::VehicleController* vc = currentCarController.get())
        if (vc->engineRunning || vc->engineStarting()) vc->KillOrStartEngine();
    isFuelRunOut = true;
    if (auto* db = gameObject().GetComponent<DashboardButtons>()) db->SetFuelRunOut(true);
}

bool DashboardInputs::OnMessage(std::string_view method, std::string_view) {
    if (method != "SetLabels") return false;
    SetLabels();
    return true;
}

}  // namespace fw
