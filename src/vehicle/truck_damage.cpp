/*
 * Turns collision contacts into lasting wear and, on the truck, into an accident count.
 * OnCollisionEnter passes a contact through the latch and the road layer, then hands its speed to
 * WearCargo, or to WearTruck and CountAccident. WearTruck stores the new condition before it
 * decides on the wreck or the engine message. Timed steps run as named tasks, so a newer banner
 * can stop the older one's timer. isTrailer must be set before Start, which binds the gauge and
 * loads the count by it.
 */
#include "vehicle/truck_damage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "catalogue/scene_paths.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "vehicle/dashboard_buttons.h"

namespace fw {

using platform::Child;
using platform::FindOptional;
using platform::GameObject;
using platform::PlainPrefs;

namespace {

struct AchievementHook {
    TruckDamage::AchievementReport report;
    bool warnedMissing = false;
};

constexpr const char* kRoadLayer = "Road";
constexpr float kEngineMessageSeconds = 10;
constexpr float kCargoBannerSeconds = 3;

bool Done(std::string_view flag) {
    return PlainPrefs::GetInt(flag) == 1;
}

}  // namespace

void TruckDamage::SetAchievementReport(platform::Engine& engine, AchievementReport report) {
    engine.State<AchievementHook>().report = std::move(report);
}

void TruckDamage::Start() {
    layer = platform::NameToLayer(kRoadLayer);
    if (!isTrailer && platform::Find(paths::kUi))
        damage = platform::FindOptionalComponent<platform::Image>(paths::kDamageGauge);
    // Only the truck counts accidents: a trailer's copy of the count would be stale when it is
    // written back, and would undo the truck's.
    if (isTrailer || (Done(Prefs::kCarelessDriverDone) && Done(Prefs::kRecklessDriverDone) &&
                      Done(Prefs::kClumsyDriverDone)))
        checkAcc = false;
    else
        accTimes = PlainPrefs::GetInt(Prefs::kAccidentCount);
}

void TruckDamage::OnCollisionEnter(const platform::Collision& collision) {
    if (!getDamage) return;
    // The latch closes before the layer test, so a contact with the road also holds back the next
    // one.
    getDamage = false;
    StartTask(Rearm(), "Rearm");
    if (collision.layer == layer) return;
    // An infinite or NaN speed would fail the kWreckLimit test in WearTruck and wreck the truck in
    // one contact, so it is taken as 0.
    const float s = std::isfinite(collision.relativeSpeed) ? collision.relativeSpeed : 0.f;
    if (isTrailer) {
        WearCargo(s);
        return;
    }
    WearTruck(s);
    if (checkAcc) CountAccident();
}

platform::Task TruckDamage::Rearm() {
    co_await platform::WaitForSeconds{kLatchSeconds};
    getDamage = true;
}

// A contact at 50 m/s takes 50 / 1000 = 0.05, so cargo at 0.90 drops to 0.85; one at exactly 3 m/s
// takes nothing.
void TruckDamage::WearCargo(float s) {
    if (!(s > kCargoShrug)) return;
    // The job panel shows the damage as 100 % less the condition: it stops at worthless.
    Prefs::SetTrailerDamage(std::max(0.f, Prefs::TrailerDamage() - s / kCargoWear));
    GameObject* bar = FindOptional(paths::kDashboardBottomBar);
    if (!bar) return;
    SetActive(Child(bar, "CargoDamage"), true);
    SetActive(Child(bar, "CurrentJob"), false);
    StopTask("RestoreJobLine");
    StartTask(RestoreJobLine(), "RestoreJobLine");
}

platform::Task TruckDamage::RestoreJobLine() {
    co_await platform::WaitForSeconds{kCargoBannerSeconds};
    GameObject* bar = FindOptional(paths::kDashboardBottomBar);
    SetActive(Child(bar, "CargoDamage"), false);
    SetActive(Child(bar, "CurrentJob"), true);
}

// The bound gauge holds the working value, and the stored condition stands in when there is none.
// At 40 m/s the wear is 40 / 800 = 0.05: 0.32 becomes 0.27 and brings the engine message, while
// 0.08 becomes 0.03, which is not above 0.05 and so is stored as 0 and wrecks the truck.
void TruckDamage::WearTruck(float s) {
    platform::Image* gauge = damage.get();
    const float before = gauge ? gauge->fillAmount() : Prefs::TruckDamage();
    const float c = before - s / kTruckWear;
    const float fill = c > kWreckLimit ? c : 0.f;
    if (gauge) gauge->SetFillAmount(fill);
    Prefs::SetTruckDamage(gauge ? gauge->fillAmount() : fill);
    const float condition = Prefs::TruckDamage();
    // Wreck goes first: it shows the wreck button, which makes ShowEngineMessage return before it
    // puts up its own text.
    if (condition <= 0 && !isRescueShowing) {
        isRescueShowing = true;
        Wreck();
    }
    if (!messageShown && condition < kEngineWarning) ShowEngineMessage();
}

// The tests are at-or-above, so an achievement whose report failed at 10 accidents is tried again
// at 11. The count stays in memory until StoreAccidents writes it.
void TruckDamage::CountAccident() {
    accTimes += 1;
    counted_ = true;
    if (accTimes >= kCareless && !Done(Prefs::kCarelessDriverDone))
        Report("achievement_careless_driver", Prefs::kCarelessDriverDone);
    if (accTimes >= kReckless && !Done(Prefs::kRecklessDriverDone))
        Report("achievement_reckless_driver", Prefs::kRecklessDriverDone);
    if (accTimes >= kClumsy && !Done(Prefs::kClumsyDriverDone))
        Report("achievement_clumsy_driver", Prefs::kClumsyDriverDone);
}

void TruckDamage::Report(std::string_view achievement, std::string_view doneFlag) {
    AchievementHook& hook = platform::Engine::Current().State<AchievementHook>();
    if (!hook.report) {
        // The flag stays 0, so the next counted accident tries again.
        if (!hook.warnedMissing)
            platform::LogWarning("{}: there are no game services to report it to", achievement);
        hook.warnedMissing = true;
        return;
    }
    // The services set the flag once they answer success; until then every counted accident
    // reports again.
    hook.report(achievement, doneFlag);
}

GameObject* TruckDamage::GaugeSibling(std::string_view name) const {
    GameObject* gauge = FindOptional(paths::kTruckDamage);
    return gauge ? Child(gauge, name) : nullptr;
}

void TruckDamage::Wreck() {
    SetActive(GaugeSibling("Message"), false);
    SetActive(GaugeSibling("Wreck"), true);
    if (auto* vc = gameObject().GetComponent<platform::VehicleController>())
        if (vc->engineRunning || vc->engineStarting()) vc->KillOrStartEngine();
    if (auto* buttons = platform::FindOptionalComponent<DashboardButtons>(paths::kDashboard))
        buttons->wrecked = true;
}

void TruckDamage::ShowEngineMessage() {
    GameObject* wreck = GaugeSibling("Wreck");
    // This return leaves messageShown false, so the message can still come later if the wreck
    // button is gone by then.
    if (wreck && wreck->activeSelf()) return;
    GameObject* message = GaugeSibling("Message");
    if (message) {
        if (auto* text = Child(message, paths::kBubbleText))
            if (auto* label = text->GetComponent<platform::Text>())
                label->text = "Engine needs to be repaired!";
        message->SetActive(true);
        StopTask("HideEngineMessage");
        StartTask(HideAfter(message, kEngineMessageSeconds), "HideEngineMessage");
    }
    messageShown = true;
}

// The Ref is resolved after the wait, so a banner destroyed meanwhile is not reached through a
// stale pointer.
platform::Task TruckDamage::HideAfter(platform::Ref<GameObject> banner, float seconds) {
    co_await platform::WaitForSeconds{seconds};
    SetActive(banner.get(), false);
}

// Disabling, pausing and quitting can follow one another; counted_ lets only the first of them
// write until another accident is counted.
void TruckDamage::StoreAccidents() {
    if (!checkAcc || isTrailer || !counted_) return;
    PlainPrefs::SetInt(Prefs::kAccidentCount, accTimes);
    counted_ = false;
}

void TruckDamage::OnDisable() {
    StoreAccidents();
}

void TruckDamage::OnApplicationPause(bool) {
    StoreAccidents();
}

void TruckDamage::OnApplicationQuit() {
    StoreAccidents();
}

}  // namespace fw
