#pragma once
// The host activity: on Android the game runs inside an activity supplied by the distribution
// channel, which plays rewarded videos, shows the channel's own pages and says which channel it is.
// The game calls its methods by name (no argument or one int or text; the answer is a text, an int,
// a bool or nothing) and the host sends messages back to a named scene object.
//
// Three hosts stand behind this interface: the Android one (android/android_host_activity.cpp,
// built only by the Android toolchain), the desktop one (no activity at all, only the bridge's
// settings), and a scripted one that tests and demos steer.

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

/// What a build or a run tells the bridge about itself.
struct HostSettings {
    /// The build's channel identifier, reported when there is no host to ask.
    std::string channel = "none";
    /// The user's age in years, reported when there is no host to ask.
    int age = 8;
    /// No call reaches the host and videos reward at once. Never on in a release build.
    bool testMode = false;
};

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

    const HostSettings& settings() const { return settings_; }
    void SetSettings(HostSettings settings) { settings_ = std::move(settings); }
    void SetChannel(std::string channel) { settings_.channel = std::move(channel); }
    void SetAge(int age) { settings_.age = age; }
    void SetTestMode(bool on) { settings_.testMode = on; }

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
    HostSettings settings_;
    std::mutex queueMutex_;
    std::deque<HostMessage> queue_;
};

/// Off Android: there is no activity; only the settings matter.
class DesktopHostActivity final : public HostActivity {
  public:
    /// Settings from FIFTHWHEEL_CHANNEL (default "none"), FIFTHWHEEL_AGE (default 8) and
    /// FIFTHWHEEL_TEST_MODE (1/true/yes/on; default off); bad values are logged and ignored.
    static std::unique_ptr<DesktopHostActivity> FromEnvironment();

    bool present() const override { return false; }
    std::optional<std::string> CallText(std::string_view method,
                                        const HostArgument& arg = {}) override;
    std::optional<int> CallInt(std::string_view method, const HostArgument& arg = {}) override;
    std::optional<bool> CallBool(std::string_view method, const HostArgument& arg = {}) override;
    bool Call(std::string_view method, const HostArgument& arg = {}) override;
};

/// A host activity that answers from a table and plays "videos" as told. Tests and demos use it.
class ScriptedHostActivity final : public HostActivity {
  public:
    /// What happens after the game asks for a video.
    struct VideoScript {
        /// The host sends "RewardSuccess" at all (false: the video never ends).
        bool succeeds = true;
        /// Frames between the request and the first message.
        int delayFrames = 1;
        /// How many times the message is sent (a faulty host sends it more than once).
        int repeats = 1;
    };
    struct CallRecord {
        std::string method;
        HostArgument argument;
    };

    /// Answers "getChannel" "none", "getAge" 8, "getReward" true, "getStatus" 0, "getAdProj" true.
    ScriptedHostActivity();

    bool present() const override { return true; }
    std::optional<std::string> CallText(std::string_view method,
                                        const HostArgument& arg = {}) override;
    std::optional<int> CallInt(std::string_view method, const HostArgument& arg = {}) override;
    std::optional<bool> CallBool(std::string_view method, const HostArgument& arg = {}) override;
    bool Call(std::string_view method, const HostArgument& arg = {}) override;
    void DeliverMessages(World& scene) override;

    /// The answer of a getter; a method without an answer fails like a missing Java method.
    void SetAnswer(std::string method, HostAnswer answer);
    void ClearAnswer(std::string_view method);
    VideoScript video;
    /// The object the host's "RewardSuccess" is addressed to.
    std::string rewardObject = "RewardNode";

    /// Sends "RewardSuccess" after `delayFrames` frames, as the host does after a watched video.
    void SendRewardSuccess(int delayFrames = 0);
    /// Every call made, in order.
    const std::vector<CallRecord>& calls() const { return calls_; }
    /// How many times `method` was called.
    int CallCount(std::string_view method) const;
    /// Messages still waiting for their frame.
    std::size_t PendingMessages() const { return scheduled_.size(); }

  private:
    template <typename T>
    std::optional<T> Answer(std::string_view method, const HostArgument& arg);
    std::map<std::string, HostAnswer, std::less<>> answers_;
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

/// "getChannel", an int 5, or the text in quotes: for log lines.
std::string Describe(const HostArgument& arg);

}  // namespace fw::platform
