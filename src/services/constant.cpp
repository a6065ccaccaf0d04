/*
 * Carries calls from the game to the host activity and remembers the host's last answers. Callers
 * go through instance(), which finds or makes the bridge. Getters share Ask, which picks between
 * the test answer, a fresh host answer and the remembered one. Commands are logged first and reach
 * the host only when OnHost() holds. A rewarded video takes two steps: openVideo stores the
 * action, and RunPendingReward uses it up, either at once without a host or when the host reports
 * back.
 */
#include "services/constant.h"

#include <array>
#include <exception>
#include <optional>

#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/core/scene.h"
#include "platform/host/host_activity.h"
#include "services/bridge_settings.h"
#include "services/reward_node.h"

namespace fw {
namespace {
platform::Ref<Constant> g_instance;

// The host methods `androidJni` may reach: those that take and answer nothing. The others are
// called through their own operations, which keep their answers.
constexpr std::array<std::string_view, 3> kJniMethods{"exit", "moreGame", "clickYS"};
}  // namespace

// Uses the remembered bridge while it lives, then searches the running scene, and creates a
// "Constant" object as the last resort. It therefore needs a current engine, unless a bridge is
// already remembered.
Constant& Constant::instance() {
    if (Constant* c = g_instance.get()) return *c;
    platform::World& scene = platform::Engine::Current().scene();
    Constant* found = nullptr;
    scene.VisitAll([&](platform::GameObject& o) {
        found = o.GetComponent<Constant>();
        // Returning false ends the visit at the first bridge; going on would overwrite the found
        // pointer with a later object's null.
        return found == nullptr;
    });
    if (!found) {
        platform::LogInfo("scene \"{}\" has no bridge: making one",
                          platform::Scenes().activeSceneName());
        found = &scene.Create("Constant").AddComponent<Constant>();
    }
    g_instance = found;
    return *found;
}

// Without a current engine the plain defaults are used, so a Constant can be constructed before
// any engine runs.
Constant::Constant() {
    const platform::Engine* engine = platform::Engine::CurrentOrNull();
    const BridgeSettings settings = engine ? BridgeSettingsOf(*engine) : BridgeSettings{};
    isTest = settings.testMode;
    sChannel = settings.channel;
    nAge = settings.age;
}

// Written out so that rewardEvent_ is left behind; copying it could pay one video twice. A new
// field that copies should keep must be added to this list.
Constant::Constant(const Constant& other)
    : ComponentOf(other),
      isTest(other.isTest),
      nStatus(other.nStatus),
      bAdProj(other.bAdProj),
      bReward(other.bReward),
      sChannel(other.sChannel),
      nAge(other.nAge) {}

void Constant::Awake() {
    // The first live bridge keeps its place, so a second one waking in the scene doesn't take
    // over.
    if (!g_instance.get()) g_instance = this;
    if (isTest)
        platform::LogWarning(
            "bridge test mode is on: no call reaches the host and videos reward unseen");
}

// Must be true before CurrentHostActivity() is dereferenced, since that pointer can be null.
// CallHost relies on its caller having checked this.
bool Constant::OnHost() const {
    if (isTest) return false;
    const platform::HostActivity* host = platform::CurrentHostActivity();
    return host && host->present();
}

namespace {
// Lets Ask choose the host call by its answer type. Only text, int and bool have a definition, so
// a getter of another type needs a new specialization.
template <typename T>
std::optional<T> CallHost(std::string_view method);
template <>
std::optional<std::string> CallHost(std::string_view method) {
    return platform::CurrentHostActivity()->CallText(method);
}
template <>
std::optional<int> CallHost(std::string_view method) {
    return platform::CurrentHostActivity()->CallInt(method);
}
template <>
std::optional<bool> CallHost(std::string_view method) {
    return platform::CurrentHostActivity()->CallBool(method);
}
}  // namespace

// The test answer is returned without touching `last`: in test mode getAge gives 18 while nAge
// keeps its value. If the host is silent, `last` also stays, so the caller still gets a usable
// value.
template <typename T>
T Constant::Ask(std::string_view method, T testAnswer, T& last) {
    if (isTest) {
        platform::LogInfo("{} {} (test mode)", method, testAnswer);
        return testAnswer;
    }
    if (OnHost()) {
        if (auto answer = CallHost<T>(method))
            last = *answer;
        else
            platform::LogWarning("{}: the host did not answer; keeping {}", method, last);
    }
    platform::LogInfo("{} {}", method, last);
    return last;
}

std::string Constant::getChannel() {
    // The type is spelled out because the literal "none" would otherwise be deduced as a character
    // pointer and clash with sChannel.
    return Ask<std::string>("getChannel", "none", sChannel);
}
int Constant::getAge() {
    return Ask("getAge", 18, nAge);
}
bool Constant::getReward() {
    return Ask("getReward", false, bReward);
}
int Constant::getStatus() {
    return Ask("getStatus", 0, nStatus);
}
bool Constant::getAdProj() {
    return Ask("getAdProj", false, bAdProj);
}

void Constant::openVideo(std::function<void()> callback) {
    platform::LogInfo("openVideo");
    // Only the latest request can be rewarded: an unanswered earlier one is dropped here.
    rewardEvent_ = std::move(callback);
    // With no host to show a video, the action runs before openVideo returns, so callers must be
    // ready for their callback straight away.
    if (!OnHost()) {
        RunPendingReward();
        return;
    }
    RewardNode::Ensure();
    if (!platform::CurrentHostActivity()->Call("openVideo"))
        platform::LogWarning("openVideo: the host could not be asked; nothing will be rewarded");
}

bool Constant::RunPendingReward() {
    if (!rewardEvent_) return false;
    // One video, one reward: a repeated message from the host finds nothing pending.
    std::function<void()> action = std::move(rewardEvent_);
    // A moved-from function has no guaranteed state, so it is emptied explicitly. Doing this
    // before the call lets the action ask for another video without its new request being wiped.
    rewardEvent_ = nullptr;
    try {
        action();
    } catch (const std::exception& e) {
        platform::LogError("the rewarded video's action failed: {}", e.what());
    }
    // Also true when the action threw: the reward counts as used and isn't tried again.
    return true;
}

void Constant::changeState(int num) {
    platform::LogInfo("changeState {}", num);
    if (OnHost() && !platform::CurrentHostActivity()->Call("changeState", num))
        platform::LogWarning("changeState: the host could not be told");
}

void Constant::exit() {
    platform::LogInfo("exit");
    // Test mode comes first so that quitting works without the host. On Android with no host
    // present, no branch applies and the call only logs.
    if (isTest)
        platform::App().RequestQuit();
    else if (OnHost())
        platform::CurrentHostActivity()->Call("exit");
    else if (!platform::App().isAndroid())
        // No host activity to end the app off Android: the game quits itself, through the quit
        // handlers, so everything is saved as on any quit.
        platform::App().RequestQuit();
}

void Constant::moreGame() {
    platform::LogInfo("moreGame");
    if (OnHost()) platform::CurrentHostActivity()->Call("moreGame");
}

void Constant::clickYS() {
    platform::LogInfo("clickYS");
    if (OnHost()) platform::CurrentHostActivity()->Call("clickYS");
}

void Constant::showTip(const std::string& s) {
    platform::LogInfo("showTip {}", s);
    if (OnHost()) platform::CurrentHostActivity()->Call("showTip", s);
}

void Constant::androidJni(std::string_view name) {
    platform::LogInfo("androidJni {}", name);
    bool allowed = false;
    // The whole name must match, case included: "exit" passes, while "openVideo" is refused. The
    // check precedes OnHost(), so a wrong name is also reported on a desktop run.
    for (std::string_view m : kJniMethods) allowed = allowed || m == name;
    if (!allowed) {
        platform::LogWarning("androidJni: \"{}\" is not a host method the game may call this way",
                             name);
        return;
    }
    if (OnHost()) platform::CurrentHostActivity()->Call(name);
}

}  // namespace fw
