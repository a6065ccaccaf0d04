/*
 * Turns a reward kind into a message to the game object that can grant it. RewardUser looks up
 * type in kGrants, Deliver picks the receiving object or objects, and Offer asks their components
 * one by one. Exceptions from a component become an error text, which is logged, and the feature's
 * button is then relabelled and disabled. CompletionAction wraps the same path in a callback that
 * can be run later.
 */
#include "services/rewarded_ads_manager.h"

#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_widgets.h"
#include "profile/prefs.h"

namespace fw {
namespace {

using Grant = RewardedAdsManager::Grant;

// An empty object field makes Deliver search the active scene. "Repair", for example, sends the
// message Repair with "true" to active objects until one answers, while "Rescue" goes only to the
// object at kRescueMenu.
constexpr std::array<Grant, 7> kGrants{{
    {"Rescue", paths::kRescueMenu, "Rescue", "true", paths::kRescueVideo},
    {"Repair", "", "Repair", "true", paths::kRepairGasWatch},
    {"Gas", "", "Gas", "true", paths::kRepairGasWatch},
    {"GasService", "", "GasService", "true,0", paths::kRepairGasWatch},
    {"RepairService", "", "RepairService", "true,0", paths::kRepairGasWatch},
    {"GetJob", paths::kNavigationPage, "GetJobFromAd", "false", paths::kNavigationJobFromAd},
    {"Double", paths::kJobDoneByName, "DoubleReward", "", paths::kJobDoneDouble},
}};

constexpr const char* kVideoError = "Video Error";

// The match is exact. The result points into the constant table, so it stays valid; an empty or
// unknown kind gives null.
const Grant* FindGrant(std::string_view kind) {
    for (const Grant& g : kGrants)
        if (g.kind == kind) return &g;
    return nullptr;
}

// NotAnswered lets a search go on to the next object, while Failed ends it.
enum class Outcome { Granted, NotAnswered, Failed };

// The components are asked directly rather than through GameObject::SendMessage, which swallows a
// failure: the dispatch must tell "granted" from "failed" to say so to the player.
Outcome Offer(platform::GameObject& object, const Grant& grant, std::string& error) {
    const auto& components = object.components();
    // The size is read again on each pass, so the index stays in range if a handler that returned
    // false has changed the list.
    for (std::size_t i = 0; i < components.size(); ++i) {
        platform::Component& c = *components[i];
        if (c.IsDestroyed()) continue;
        try {
            // The first component to return true ends the loop, so one reward is not granted twice
            // by the same object.
            if (c.OnMessage(grant.method, grant.argument)) return Outcome::Granted;
        } catch (const std::exception& e) {
            error = fmt::format("{}.{} on '{}' failed: {}", c.TypeName(), grant.method,
                                object.Path(), e.what());
            return Outcome::Failed;
        } catch (...) {
            error = fmt::format("{}.{} on '{}' failed", c.TypeName(), grant.method, object.Path());
            return Outcome::Failed;
        }
    }
    return Outcome::NotAnswered;
}

// True when granted; otherwise `error` says why not.
bool Deliver(const Grant& grant, std::string& error) {
    if (!grant.object.empty()) {
        platform::GameObject* target = platform::Find(grant.object);
        if (!target) {
            error = fmt::format("there is no \"{}\"", grant.object);
            return false;
        }
        const Outcome outcome = Offer(*target, grant, error);
        // Only this outcome needs a text here: Offer has already filled error for Failed, and
        // overwriting it would lose the cause.
        if (outcome == Outcome::NotAnswered)
            error = fmt::format("nothing on \"{}\" answers {}", grant.object, grant.method);
        return outcome == Outcome::Granted;
    }
    // Collected first: granting may add, hide or destroy objects while the scene is walked.
    std::vector<platform::Ref<platform::GameObject>> candidates;
    platform::Engine::Current().scene().VisitActive([&](platform::GameObject& o) {
        if (!o.components().empty()) candidates.emplace_back(&o);
        return true;
    });
    for (const auto& candidate : candidates) {
        platform::GameObject* o = candidate.get();
        // Checked again because a handler asked earlier in this loop may have destroyed or hidden
        // this object.
        if (!o || !o->activeInHierarchy()) continue;
        switch (Offer(*o, grant, error)) {
            case Outcome::Granted:
                return true;
            // A handler that threw may have done part of its work, so the reward is not offered to
            // a later object as well.
            case Outcome::Failed:
                return false;
            case Outcome::NotAnswered:
                break;
        }
    }
    error = fmt::format("no active object answers {}", grant.method);
    return false;
}

std::string NotGrantedText() {
    return platform::PlainPrefs::GetString(Prefs::kLang) == "zh" ? "奖励未能发放"
                                                                 : "Reward not granted";
}

}  // namespace

std::span<const Grant> RewardedAdsManager::Grants() {
    return kGrants;
}

// Leaves type unchanged, so OnAdFailedToLoad can still find the same button afterwards. An empty
// type returns silently; an unknown one is logged.
void RewardedAdsManager::RewardUser() {
    const Grant* grant = FindGrant(type);
    if (!grant) {
        if (!type.empty()) platform::LogWarning("reward kind \"{}\" grants nothing", type);
        return;
    }
    std::string error;
    if (Deliver(*grant, error)) {
        platform::LogInfo("reward \"{}\" granted", grant->kind);
        return;
    }
    platform::LogError("reward \"{}\" could not be granted: {}", grant->kind, error);
    ShowOnButton(*grant, NotGrantedText());
}

void RewardedAdsManager::ShowAd() {
    platform::LogInfo("下发奖励");
    RewardUser();
}

void RewardedAdsManager::RewardUser(std::string kind) {
    type = std::move(kind);
    RewardUser();
}

void RewardedAdsManager::OnAdFailedToLoad() {
    if (const Grant* grant = FindGrant(type)) ShowOnButton(*grant, kVideoError);
}

// The label and the button component are handled separately, so a missing label still lets the
// button be disabled. Nothing in this class makes the button interactable again.
void RewardedAdsManager::ShowOnButton(const Grant& grant, const std::string& text) {
    platform::GameObject* button = platform::Find(grant.button);
    if (!button) {
        platform::LogWarning("the {} video button \"{}\" is missing", grant.kind, grant.button);
        return;
    }
    platform::Transform* label = button->transform().Find("Text");
    if (auto* t = label ? label->gameObject().GetComponent<platform::Text>() : nullptr)
        t->text = text;
    else
        platform::LogWarning("the {} video button has no label \"Text\"", grant.kind);
    if (auto* b = button->GetComponent<platform::Button>())
        b->SetInteractable(false);
    else
        platform::LogWarning("\"{}\" is not a button", grant.button);
}

// The manager is looked up when the action runs, not when it is made, so the action holds no
// pointer to a manager that a scene change could destroy. The kind is held by value for the same
// reason.
std::function<void()> RewardedAdsManager::CompletionAction(std::string kind) {
    return [kind = std::move(kind)] {
        platform::GameObject* holder = platform::Find(kObjectPath);
        auto* manager = holder ? holder->GetComponent<RewardedAdsManager>() : nullptr;
        if (!manager) {
            platform::LogError(
                "reward \"{}\" could not be granted: no RewardedAdsManager at \"{}\"", kind,
                kObjectPath);
            // With no manager there is no type to read, so the captured kind finds the button.
            if (const Grant* grant = FindGrant(kind)) ShowOnButton(*grant, NotGrantedText());
            return;
        }
        manager->RewardUser(kind);
    };
}

}  // namespace fw
