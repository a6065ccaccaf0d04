/*
 * Keeps one message receiver alive across scene loads and passes the host's message on to the
 * pending reward in Constant. Ensure and Awake share g_node, which names the receiver in use.
 */
#include "services/reward_node.h"

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "services/constant.h"

namespace fw {
namespace {
platform::Ref<RewardNode> g_node;
}  // namespace

RewardNode& RewardNode::Ensure() {
    if (RewardNode* node = g_node.get()) return *node;
    platform::World& scene = platform::Engine::Current().scene();
    RewardNode* found = nullptr;
    // Returning false ends the walk at the first hit; going on would overwrite found with the next
    // object's null.
    scene.VisitAll([&](platform::GameObject& o) {
        found = o.GetComponent<RewardNode>();
        return found == nullptr;
    });
    if (!found) found = &scene.Create(kObjectName).AddComponent<RewardNode>();
    // Set here too, so the reference holds even if the found component's Awake has not run.
    g_node = found;
    return *found;
}

void RewardNode::Awake() {
    RewardNode* live = g_node.get();
    if (live && live != this) {
        // A scene loaded again brings its own receiver: one is enough, and only one object may
        // carry the host's address.
        if (gameObject().components().size() == 1)
            platform::Destroy(&gameObject());
        else
            platform::Destroy(this);
        // Leaves before g_node changes, so the earlier receiver stays registered.
        return;
    }
    g_node = this;
    platform::DontDestroyOnLoad(gameObject());
}

void RewardNode::RewardSuccess() {
    platform::LogInfo("RewardSuccess");
    if (!Constant::instance().RunPendingReward())
        platform::LogInfo("RewardSuccess with no video pending: nothing to reward");
}

bool RewardNode::OnMessage(std::string_view method, std::string_view /*argument*/) {
    if (method != "RewardSuccess") return false;
    RewardSuccess();
    return true;
}

}  // namespace fw
