/*
 * Carries calls from the game out to a host and brings the host's messages back to scene objects.
 * Calls run at once through the virtual call methods, while messages wait in a queue guarded by a
 * mutex, or in the scripted host's countdown list, until an engine system delivers them at the
 * start of a frame. That system also owns the host, so installing, replacing and looking up a host
 * all go through it.
 */
#include "platform/host/host_activity.h"

#include "platform/base/log.h"
#include "platform/core/world.h"

namespace fw::platform {
namespace {

// The engine finds this system by its type, which lets HostActivityOf reach the host without a
// pointer kept elsewhere.
class HostActivitySystem final : public EngineSystem {
  public:
    explicit HostActivitySystem(std::unique_ptr<HostActivity> host) : host_(std::move(host)) {}
    // Before everything else, so a message's effects are seen by the whole frame.
    int Order() const override { return -1000; }
    void BeginFrame(Engine& engine) override { host_->DeliverMessages(engine.scene()); }
    HostActivity& host() { return *host_; }
    // The earlier host is destroyed here with its undelivered messages, so references to it from
    // an earlier InstallHostActivity no longer hold.
    void Replace(std::unique_ptr<HostActivity> host) { host_ = std::move(host); }

  private:
    std::unique_ptr<HostActivity> host_;
};

}  // namespace

// Quotes keep the text "5" apart from the int 5 in a log line; no argument gives an empty string,
// so a call logs as name().
std::string Describe(const HostArgument& arg) {
    if (const int* i = std::get_if<int>(&arg)) return fmt::format("{}", *i);
    if (const std::string* s = std::get_if<std::string>(&arg)) return fmt::format("\"{}\"", *s);
    return {};
}

// --- HostActivity ---

void HostActivity::PostMessage(std::string object, std::string method, std::string argument) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({std::move(object), std::move(method), std::move(argument)});
}

void HostActivity::DeliverMessages(World& scene) {
    std::deque<HostMessage> due;
    {
        std::lock_guard lock(queueMutex_);
        // Swapping the queue out keeps the lock short and lets a handler call PostMessage without
        // deadlocking on this mutex. What it posts lands in the emptied queue and waits for the
        // next delivery.
        due.swap(queue_);
    }
    for (const HostMessage& m : due) Deliver(scene, m);
}

void HostActivity::Deliver(World& scene, const HostMessage& message) {
    // The name is looked up at delivery, so the target need not exist yet when the message is
    // posted.
    GameObject* target = scene.Find(message.object);
    if (!target) {
        LogWarning("host message {} for \"{}\" dropped: no such object", message.method,
                   message.object);
        return;
    }
    if (!target->SendMessage(message.method, message.argument))
        LogWarning("host message {} not handled by \"{}\"", message.method, message.object);
}

// --- DesktopHostActivity ---

std::optional<std::string> DesktopHostActivity::CallText(std::string_view method,
                                                         const HostArgument& arg) {
    // Call is used for its warning; the empty result tells the caller that there is no answer.
    Call(method, arg);
    return std::nullopt;
}
std::optional<int> DesktopHostActivity::CallInt(std::string_view method, const HostArgument& arg) {
    Call(method, arg);
    return std::nullopt;
}
std::optional<bool> DesktopHostActivity::CallBool(std::string_view method,
                                                  const HostArgument& arg) {
    Call(method, arg);
    return std::nullopt;
}
bool DesktopHostActivity::Call(std::string_view method, const HostArgument& arg) {
    LogWarning("host call {}({}) with no host activity", method, Describe(arg));
    return false;
}

// --- ScriptedHostActivity ---

void ScriptedHostActivity::SetAnswer(std::string method, HostAnswer answer) {
    answers_[std::move(method)] = std::move(answer);
}

void ScriptedHostActivity::ClearAnswer(std::string_view method) {
    // The map's std::less<> lets find take a string_view without building a string; erasing by
    // iterator then needs no key.
    if (auto it = answers_.find(method); it != answers_.end()) answers_.erase(it);
}

void ScriptedHostActivity::SetReply(std::string method, Reply reply) {
    replies_[std::move(method)] = std::move(reply);
}

void ScriptedHostActivity::ClearReply(std::string_view method) {
    if (auto it = replies_.find(method); it != replies_.end()) replies_.erase(it);
}

void ScriptedHostActivity::Record(std::string_view method, const HostArgument& arg) {
    calls_.push_back({std::string(method), arg});
    // With delayFrames 1 and repeats 3 the copies get countdowns 1, 2 and 3, so they go out in
    // successive frames. Zero repeats schedule nothing.
    if (auto it = replies_.find(method); it != replies_.end())
        for (int i = 0; i < it->second.repeats; ++i)
            scheduled_.push_back({it->second.delayFrames + i, it->second.message});
}

template <typename T>
std::optional<T> ScriptedHostActivity::Answer(std::string_view method, const HostArgument& arg) {
    // Recording comes before the lookup, so a call that fails for lack of an answer is still
    // counted and still triggers its reply.
    Record(method, arg);
    auto it = answers_.find(method);
    if (it == answers_.end()) return std::nullopt;
    // The type must match exactly: an int answer of 1 asked for through CallBool gives nothing,
    // not true.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;  // the host's method has another return type: the call fails
}

std::optional<std::string> ScriptedHostActivity::CallText(std::string_view method,
                                                          const HostArgument& arg) {
    return Answer<std::string>(method, arg);
}
std::optional<int> ScriptedHostActivity::CallInt(std::string_view method, const HostArgument& arg) {
    return Answer<int>(method, arg);
}
std::optional<bool> ScriptedHostActivity::CallBool(std::string_view method,
                                                   const HostArgument& arg) {
    return Answer<bool>(method, arg);
}

bool ScriptedHostActivity::Call(std::string_view method, const HostArgument& arg) {
    Record(method, arg);
    return true;
}

void ScriptedHostActivity::Schedule(HostMessage message, int delayFrames) {
    scheduled_.push_back({delayFrames, std::move(message)});
}

int ScriptedHostActivity::CallCount(std::string_view method) const {
    int n = 0;
    for (const CallRecord& c : calls_) n += c.method == method ? 1 : 0;
    return n;
}

void ScriptedHostActivity::DeliverMessages(World& scene) {
    // Take the due messages out first: delivering one may schedule more.
    std::vector<HostMessage> due;
    // Each pass either takes an entry or lowers its countdown by one: an entry at 0 goes out in
    // this pass, one at 2 is passed over twice and goes out in the third. Due messages keep the
    // order they were scheduled in.
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->framesLeft <= 0) {
            due.push_back(std::move(it->message));
            it = scheduled_.erase(it);
        } else {
            --it->framesLeft;
            ++it;
        }
    }
    // Messages queued through PostMessage go out ahead of the scripted ones due in the same frame.
    HostActivity::DeliverMessages(scene);
    for (const HostMessage& m : due) Deliver(scene, m);
}

// --- installation ---

HostActivity& InstallHostActivity(Engine& engine, std::unique_ptr<HostActivity> host) {
    // The reference is taken before the move empties the pointer; the object itself stays where it
    // is. The host must not be null.
    HostActivity& installed = *host;
    // Reusing the system keeps a single one per engine, so a replaced host is no longer asked to
    // deliver.
    if (auto* system = engine.GetSystem<HostActivitySystem>())
        system->Replace(std::move(host));
    else
        engine.AddSystem(std::make_unique<HostActivitySystem>(std::move(host)));
    return installed;
}

HostActivity* HostActivityOf(const Engine& engine) {
    auto* system = engine.GetSystem<HostActivitySystem>();
    return system ? &system->host() : nullptr;
}

HostActivity* CurrentHostActivity() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? HostActivityOf(*engine) : nullptr;
}

}  // namespace fw::platform
