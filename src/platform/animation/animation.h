#pragma once
// The animation facility (platform/animation): keyframed clips over transforms, UI rects and
// materials, on the core and the UI.
//
// Keyframed animation of scene objects: clips that move, turn and scale an object and its children
// (and lay out UI rects), with events that call the object's components at given times.
//
// Two players. `Animation` holds named clips and plays one when asked (the dashboard's slide-ins,
// the parking panel). `Animator` runs its controller's clip for as long as it is enabled (wheels
// turning, wiper blades). The AnimationSystem advances both once per frame in game time (so they
// stand still at time scale 0, unless set to real time), just before Update: Update and LateUpdate
// see this frame's pose and may change it.
//
// An event at time t is sent as GameObject::SendMessage(method, argument) on the animated object
// each time playback passes t, after that frame's pose is written: once per cycle of a looping
// clip, on the way out and back of a ping-pong clip. An event with no receiver is logged once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace fw::platform {

class GameObject;
class RectTransform;

enum class AnimatedProperty {
    LocalPosition,
    LocalEulerAngles,  ///< degrees, interpolated per angle, so 0 → 360 is one full turn
    LocalScale,
    AnchoredPosition,  ///< RectTransform (x, y)
    SizeDelta,         ///< RectTransform (x, y)
};

enum class WrapMode {
    Once,          ///< plays to the end, holds the last pose and stops
    Loop,          ///< starts again at the end
    PingPong,      ///< plays forwards, then backwards, and again
    ClampForever,  ///< holds the last pose and keeps playing
};

enum class Interpolation {
    Linear,
    Ease,  ///< eases in and out of every key
    Step,  ///< holds each key's value until the next
};

struct Keyframe {
    float time = 0;
    Vec3 value{0, 0, 0};
};

/// One property of one object over time.
struct AnimationCurve {
    std::string path;  ///< child path from the animated object; empty for the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  ///< by time; before the first and after the last, they hold
    Vec3 Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    std::string argument;
};

/// Curves and events. Built once (content, start-up), then shared read-only by the players.
class AnimationClip {
  public:
    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once);

    const std::string& name() const { return name_; }
    WrapMode wrapMode() const { return wrapMode_; }
    /// Seconds: the latest key or event, or longer if set so.
    float length() const { return length_; }
    AnimationClip& SetLength(float seconds);
    /// Adds a curve (at least one key); its keys are put in time order.
    AnimationClip& AddCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& AddEvent(float time, std::string method, std::string argument = {});

    const std::vector<AnimationCurve>& curves() const { return curves_; }
    /// In time order.
    const std::vector<AnimationEvent>& events() const { return events_; }
    /// The clip time shown at `time` seconds of playback.
    float WrapTime(double time) const;

  private:
    std::string name_;
    WrapMode wrapMode_;
    float length_ = 0;
    float minLength_ = 0;
    std::vector<AnimationCurve> curves_;
    std::vector<AnimationEvent> events_;
};

/// What an Animator runs: a named controller with its one clip.
struct AnimatorController {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
};

/// One clip playing on an object: its time, the objects its curves drive, its events.
class ClipPlayback {
  public:
    ClipPlayback() = default;
    ClipPlayback(const ClipPlayback&) {}  // a copied player starts idle
    ClipPlayback& operator=(const ClipPlayback&) = delete;

    /// Plays `clip` from its start on `owner` (which must be the animated object) and writes the
    /// first pose at once.
    void Start(std::shared_ptr<const AnimationClip> clip, GameObject& owner);
    void Stop();
    bool playing() const { return playing_; }
    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    /// Seconds into the current cycle.
    double time() const { return time_; }
    /// Moves on by `dt` seconds of the clip: writes the pose, then sends the events passed.
    void Advance(double dt, Component& player);
    /// Writes the pose at clip time `t` without playing.
    void Pose(float t);

  private:
    void Bind(GameObject& owner);
    void SendEvents(double from, double to, bool closedEnd, Component& player);

    std::shared_ptr<const AnimationClip> clip_;
    double time_ = 0;
    bool playing_ = false;
    std::uint32_t generation_ = 0;  // changes on every Start/Stop, so events can tell
    struct Binding {
        Ref<GameObject> object;
        Ref<RectTransform> rect;
    };
    std::vector<Binding> bindings_;
    std::vector<std::string> unheard_;  // event methods already reported without a receiver
    bool warnedBinding_ = false;
};

/// What the animation system advances.
class Animated : public Component {
  public:
    Animated() = default;
    Animated(const Animated& other);
    ~Animated() override;

    /// Playback rate; 0 (or below, or not a number) holds the pose and sends no events.
    float speed = 1;
    /// Runs on real time, unaffected by the time scale.
    bool unscaledTime = false;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    friend class AnimationSystem;
    virtual void Advance(float seconds) = 0;
    ClipPlayback playback_;

  private:
    bool registered_ = false;
};

/// Named clips played on demand.
class Animation final : public ComponentOf<Animation, Animated> {
  public:
    /// Adds `clip` under its own name (or `name`), replacing a clip of that name. The first one
    /// added is the default.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    /// Adds the clip registered as an asset under `path`; false, logged once, if unknown.
    bool AddClip(std::string_view path);
    std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
    std::size_t clipCount() const { return clips_.size(); }
    const std::string& defaultClip() const { return default_; }
    void SetDefaultClip(std::string name) { default_ = std::move(name); }
    /// Plays the default clip whenever the component becomes enabled.
    bool playAutomatically = false;

    /// Plays the default clip from its start; false, logged once, when there is none.
    bool Play();
    /// Plays the named clip from its start; false, logged once, when there is none.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playback_.playing(); }
    bool IsPlaying(std::string_view name) const { return playback_.playing() && playing_ == name; }
    /// Seconds into the clip playing.
    float time() const { return static_cast<float>(playback_.time()); }
    /// Poses the object at `time` seconds of the named clip, without playing it.
    bool Sample(std::string_view name, float time);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void Advance(float seconds) override;

  private:
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> clips_;
    std::string default_;
    std::string playing_;
    ClipPlayback sampler_;  // for Sample: its own bindings, reported once
    bool warned_ = false;
};

/// Runs its controller's clip while enabled, from the start each time it is enabled.
class Animator final : public ComponentOf<Animator, Animated> {
  public:
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    /// Runs `controller` from the start of its clip; null stops.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    void SetController(std::nullptr_t) {
        SetController(std::shared_ptr<const AnimatorController>());
    }
    /// The controller registered as an asset under `path`; false, logged once, if unknown.
    bool SetController(std::string_view path);
    /// "" when there is none.
    const std::string& controllerName() const;
    bool isPlaying() const { return playback_.playing(); }
    /// Seconds into the current cycle.
    float time() const { return static_cast<float>(playback_.time()); }

    void OnEnable() override;

  protected:
    void Advance(float seconds) override;

  private:
    std::shared_ptr<const AnimatorController> controller_;
    bool warned_ = false;
};

class AnimationSystem final : public EngineSystem {
  public:
    int Order() const override { return 50; }
    void BeforeUpdate(Engine& engine) override;
    /// Advances every enabled player of the engine's scene (the frame does this before Update).
    void Advance(Engine& engine, float gameSeconds, float realSeconds);

  private:
    std::vector<Ref<Animated>> snapshot_;
};

/// Adds the animation system to `engine`. Idempotent.
void InstallAnimation(Engine& engine);

}  // namespace fw::platform
