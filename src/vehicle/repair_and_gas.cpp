/*
 * Sells a repair or a refill to a truck that enters a trigger volume. Entering leads to Offer,
 * which opens the shared dialog, prices the service and wires its two buttons; paying calls Repair
 * or Gas directly, and OnMessage can start the same two methods as rewarded, free of charge.
 * Condition and fuel are stored as shares where 1 means whole or full, and the price is worked out
 * again from them at payment, so they must not change between offer and charge.
 */
#include "vehicle/repair_and_gas.h"

#include <algorithm>

#include "catalogue/scene_paths.h"
#include "platform/base/mathf.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "services/constant.h"
#include "services/rewarded_ads_manager.h"

namespace fw {

using platform::Child;
using platform::FindOptional;
using platform::GameObject;

namespace {

constexpr const char* kTruckTag = "PlayerTraffic";

GameObject* Dialog() {
    return Child(FindOptional(paths::kUi), paths::Below(paths::kRepairGas, paths::kUi));
}

// A label the scene does not have is passed over silently.
void SetText(std::string_view path, std::string text) {
    if (auto* t = platform::FindOptionalComponent<platform::Text>(path)) t->text = std::move(text);
}

// A negative amount counts as 0, so a charge can never add money. The balance and the running
// total of spending change by the same sum.
void Charge(int amount) {
    const float c = static_cast<float>(std::max(amount, 0));
    Prefs::SetMoney(Prefs::Money() - c);
    Prefs::SetMoneySpent(Prefs::MoneySpent() + c);
}

}  // namespace

// A quarter-full tank at price 1 costs 0.75 * 800 = 600. A stored level above 1 would give a
// negative price, which is cut to 0. Repair and Gas repeat this formula, so a change here has to
// be made there too or the charge will differ from the dialog.
int RepairAndGas::Amount() const {
    const float missing = 1.f - (isRepairShop() ? Prefs::TruckDamage() : Prefs::Fuel());
    return std::max(
        0, platform::ToInt(missing * (price * (isRepairShop() ? kRepairRate : kFuelRate))));
}

void RepairAndGas::OnTriggerEnter(platform::Collider& other) {
    // The flag keeps the dialog from being offered again while the truck is inside, for instance
    // when a second collider of it enters.
    if (hasEntered || !other.gameObject().CompareTag(kTruckTag)) return;
    hasEntered = true;
    Offer();
}

void RepairAndGas::OnTriggerExit(platform::Collider&) {
    hasEntered = false;
    SetActive(Dialog(), false);
}

void RepairAndGas::Offer() {
    SetActive(Dialog(), true);
    platform::Button* pay = platform::FindOptionalComponent<platform::Button>(paths::kRepairGasPay);
    platform::Button* watch =
        platform::FindOptionalComponent<platform::Button>(paths::kRepairGasWatch);
    if (watch) watch->SetInteractable(true);

    const bool shop = isRepairShop();
    if (!shop) {
        // The stored level is only as new as the last save; the gauge is the tank.
        if (auto* gauge = platform::FindOptionalComponent<platform::Image>(paths::kFuelGauge))
            Prefs::SetFuel(gauge->fillAmount());
    }
    // Has to come after the gauge has been stored above, because Amount reads the saved fuel
    // level.
    const std::string amount = TsTools::MoneyStr(static_cast<float>(Amount()));

    // The click may come after this station is gone, so the listener holds a reference it can test
    // instead of a bare pointer.
    const platform::Ref<RepairAndGas> self(this);
    if (pay) {
        // All stations share one dialog. Without clearing, the listeners of earlier visits would
        // fire as well and charge the player more than once.
        pay->onClick.RemoveAllListeners();
        pay->onClick.AddListener([self, shop] {
            if (RepairAndGas* station = self.get()) {
                if (shop)
                    station->Repair(false);
                else
                    station->Gas(false);
            }
        });
    }
    if (watch) {
        watch->onClick.RemoveAllListeners();
        const char* kind = shop ? "Repair" : "Gas";
        // The completion action is kept between visits and made anew only when the kind of service
        // differs from the last one.
        if (!videoAction_ || videoKind_ != kind) {
            videoAction_ = RewardedAdsManager::CompletionAction(kind);
            videoKind_ = kind;
        }
        watch->onClick.AddListener(
            [action = videoAction_] { Constant::instance().openVideo(action); });
    }

    // For any other language the labels keep the text they already have, and the amount is not
    // written.
    const std::string lang = platform::PlainPrefs::GetString(Prefs::kLang);
    if (lang == "en") {
        SetText(paths::kRepairGasWatchText, shop ? "<color=#008000ff>Free</color> Repair"
                                                 : "<color=#008000ff>Free</color> Refill");
        SetText(paths::kRepairGasPayText, "Sure");
        SetText(paths::kRepairGasText, (shop ? "Do you want to repair truck?\n\n This will cost "
                                             : "Do you want to refill your truck?\n\n This will "
                                               "cost ") +
                                           amount);
    } else if (lang == "zh") {
        SetText(paths::kRepairGasWatchText,
                shop ? "<color=#008000ff>免费</color>维修" : "<color=#008000ff>免费</color>加油");
        SetText(paths::kRepairGasPayText, "确定");
        SetText(paths::kRepairGasText,
                "是否花费 " + amount + (shop ? " 维修您的卡车？" : " 为您的卡车加满油？"));
    }
}

// At a stored condition of 0.5 and a price of 2, the charge is 0.5 * (2 * 500) = 500.
void RepairAndGas::Repair(bool isRewarded) {
    // Charged before the condition is restored: the amount the dialog showed.
    if (!isRewarded) Charge(platform::ToInt((1.f - Prefs::TruckDamage()) * (price * kRepairRate)));
    if (auto* gauge = platform::FindOptionalComponent<platform::Image>(paths::kDamageGauge))
        gauge->SetFillAmount(1);
    SetActive(Dialog(), false);
    Prefs::SetTruckDamage(1);
    Confirm(paths::kTruckDamage, "Truck\r\nRepaired!", "卡车\r\n已修好！");
}

void RepairAndGas::Gas(bool isRewarded) {
    // The gauge can be filled ahead of the charge because the charge reads the stored level, not
    // the gauge.
    if (auto* gauge = platform::FindOptionalComponent<platform::Image>(paths::kFuelGauge))
        gauge->SetFillAmount(1);
    SetActive(Dialog(), false);
    // The level stored when the truck drove in: the amount the dialog showed.
    if (!isRewarded) Charge(platform::ToInt((1.f - Prefs::Fuel()) * (price * kFuelRate)));
    // Must stay after the charge: with 1 already stored, nothing would be missing and the refill
    // would cost 0.
    Prefs::SetFuel(1);
    Confirm(paths::kFuel, "Truck\r\nRefilled!", "卡车\r\n已加满油！");
}

// Without a bubble there is no confirmation, but the service itself has already been done by then.
void RepairAndGas::Confirm(std::string_view gauge, std::string_view english,
                           std::string_view chinese) {
    GameObject* bubble = Child(FindOptional(gauge), "Message");
    if (!bubble) return;
    const std::string lang = platform::PlainPrefs::GetString(Prefs::kLang);
    if (auto* text = platform::OptionalChildComponent<platform::Text>(bubble, paths::kBubbleText)) {
        if (lang == "en")
            text->text = english;
        else if (lang == "zh")
            text->text = chinese;
    }
    bubble->SetActive(true);
    StartTask(HideLater(bubble));
}

// Holds a reference across the wait, since the bubble may be destroyed before the seconds are up.
platform::Task RepairAndGas::HideLater(platform::Ref<GameObject> bubble) {
    co_await platform::WaitForSeconds{kMessageSeconds};
    SetActive(bubble.get(), false);
}

bool RepairAndGas::OnMessage(std::string_view method, std::string_view argument) {
    // Only these two spellings count as rewarded; anything else, an empty argument included, is
    // charged.
    const bool rewarded = argument == "true" || argument == "True";
    if (method == "Repair") {
        Repair(rewarded);
        return true;
    }
    if (method == "Gas") {
        Gas(rewarded);
        return true;
    }
    return false;
}

}  // namespace fw
