#pragma once
// The host facility (platform/host): the bridge to the activity an app runs in; it knows method
// names and messages, not what a game asks of them.
//
// The host bridge: on Android the app runs inside an activity the app's packager supplies. Its
// methods are called by name (no argument or one int or text; the answer is a text, an int, a bool
// or nothing) and the host sends messages back to a named scene object. What the methods are and
// mean is the caller's business.
//
// Three hosts stand behind this interface: the Android one (android/android_host_activity.cpp,
// built only by the Android toolchain), the desktop one (no activity at all: every call fails),
// and a scripted one that tests and demos steer.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

namespace fw::platform {

/// The argument of a host call: none, an int or a text.
using HostArgument = std::variant<std::monostate, int, std::string>;
/// An answer of a host method.
using HostAnswer = std::variant<std::string, int, bool>;

/// A message from the host for a scene object.
struct HostMessage {
    std::string object;
    std::string method;
    std::string argument;
};

class HostActivity {
  public:
    virtual ~HostActivity() = default;

    /// Whether there is an activity to call (only on Android, or a scripted stand-in).
    virtual bool present() const = 0;

    /// Calls `method` for a text answer; empty when the call could not be made.
    virtual std::optional<std::string> CallText(std::string_view method,
                                                const HostArgument& arg = {}) = 0;
    virtual std::optional<int> CallInt(std::string_view method, const HostArgument& arg = {}) = 0;
    virtual std::optional<bool> CallBool(std::string_view method, const HostArgument& arg = {}) = 0;
    /// Calls a method that answers nothing; false when the call could not be made.
    virtual bool Call(std::string_view method, const HostArgument& arg = {}) = 0;

    /// Queues a message for the scene object named `object`. Safe from any thread: the Android
    /// host posts from its own.
    void PostMessage(std::string object, std::string method, std::string argument = {});
    /// Hands the queued messages to their objects in the running scene (main thread, once a
    /// frame). A message for an object that is not there is logged and dropped.
    virtual void DeliverMessages(World& scene);

  protected:
    /// Delivers one message now.
    static void Deliver(World& scene, const HostMessage& message);

  private:
    std::mutex queueMutex_;
    std::deque<HostMessage> queue_;
};

/// Off Android: there is no activity; every call fails with a warning.
class DesktopHostActivity final : public HostActivity {
  public:
    bool present() const override { return false; }
    std::optional<std::string> CallText(std::string_view method,
                                        const HostArgument& arg = {}) override;
    std::optional<int> CallInt(std::string_view method, const HostArgument& arg = {}) override;
    std::optional<bool> CallBool(std::string_view method, const HostArgument& arg = {}) override;
    bool Call(std::string_view method, const HostArgument& arg = {}) override;
};

/// A host activity that answers from a table and sends messages as told. Tests and demos use it.
class ScriptedHostActivity final : public HostActivity {
  public:
    /// What the host sends by itself after a call: `repeats` copies of `message`, the first
    /// `delayFrames` frames after the call and each further one a frame later (a faulty host
    /// sends a message more than once).
    struct Reply {
        HostMessage message;
        int delayFrames = 1;
        int repeats = 1;
    };
    struct CallRecord {
        std::string method;
        HostArgument argument;
    };

    bool present() const override { return true; }
    std::optional<std::string> CallText(std::string_view method,
                                        const HostArgument& arg = {}) override;
    std::optional<int> CallInt(std::string_view method, const HostArgument& arg = {}) override;
    std::optional<bool> CallBool(std::string_view method, const HostArgument& arg = {}) override;
    /// Always succeeds: the host has every method that answers nothing.
    bool Call(std::string_view method, const HostArgument& arg = {}) override;
    void DeliverMessages(World& scene) override;

    /// The answer of a getter; a method without an answer, or asked for another type, fails like
    /// a method the host does not have.
    void SetAnswer(std::string method, HostAnswer answer);
    void ClearAnswer(std::string_view method);
    /// What the host sends after every call of `method`, whatever its kind.
    void SetReply(std::string method, Reply reply);
    void ClearReply(std::string_view method);

    /// Sends `message` after `delayFrames` frames, as the host does on its own.
    void Schedule(HostMessage message, int delayFrames = 0);
    /// Every call made, in order.
    const std::vector<CallRecord>& calls() const { return calls_; }
    /// How many times `method` was called.
    int CallCount(std::string_view method) const;
    /// Messages still waiting for their frame.
    std::size_t PendingMessages() const { return scheduled_.size(); }

  private:
    /// Writes the call down and schedules its reply.
    void Record(std::string_view method, const HostArgument& arg);
    template <typename T>
    std::optional<T> Answer(std::string_view method, const HostArgument& arg);
    std::map<std::string, HostAnswer, std::less<>> answers_;
    std::map<std::string, Reply, std::less<>> replies_;
    std::vector<CallRecord> calls_;
    struct Scheduled {
        int framesLeft;
        HostMessage message;
    };
    std::vector<Scheduled> scheduled_;
};

/// Gives `engine` its host activity (replacing an earlier one); its messages are then delivered at
/// the start of every frame. Returns the installed host.
HostActivity& InstallHostActivity(Engine& engine, std::unique_ptr<HostActivity> host);
/// The host activity of `engine`; null when none was installed.
HostActivity* HostActivityOf(const Engine& engine);
/// The running engine's host activity; null when there is no engine or no host.
HostActivity* CurrentHostActivity();

/// An argument for log lines: nothing, an int (5) or the text in quotes.
std::string Describe(const HostArgument& arg);

}  // namespace fw::platform
