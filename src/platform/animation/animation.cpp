/*
 * Plays keyframed clips on object hierarchies and sends their timed events. Once a frame
 * AnimationSystem advances the enabled players of the engine's scene; Animation and Animator scale
 * the step by their speed and hand it to a ClipPlayback. That binds curves to targets at the
 * start, then on each step poses them and sends the events passed. Handlers may restart, stop or
 * destroy the player in the middle of a step, so a generation counter and weak references are
 * checked after each event.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/ui/ui_layout.h"

namespace fw::platform {
namespace {

// Players in the order they were enabled, for every scene of the process; each system advances
// only its own scene's.
std::vector<Animated*>& Players() {
    static std::vector<Animated*> players;
    return players;
}

// At most this many cycles' events in one frame: a clip sped up absurdly still costs a bounded
// amount, and the latest cycles are the ones sent.
constexpr int kMaxCyclesPerFrame = 8;

// These properties live on a RectTransform, so Bind looks one up for them.
bool IsUiProperty(AnimatedProperty p) {
    return p == AnimatedProperty::AnchoredPosition || p == AnimatedProperty::SizeDelta;
}

// Zero, negative, infinite and NaN speeds all become 0. ClipPlayback::Advance ignores a zero step,
// so the clip freezes where it is and never runs backwards.
float PlayRate(float speed) {
    return std::isfinite(speed) && speed > 0 ? speed : 0.f;
}

}  // namespace

// --- AnimationCurve ---

Vec3 AnimationCurve::Evaluate(float time) const {
    assert(!keys.empty() && "an animation curve needs a key");
    if (keys.empty()) return {0, 0, 0};
    // The negated comparison also sends a NaN time to the first key.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns guarantee a key on both sides. The found key is strictly later than the
    // time, so the division below never meets a zero span, even with duplicate key times: for keys
    // at 0, 1, 1 and 2, time 1 blends from the second key at 1 towards the one at 2.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (interpolation == Interpolation::Step) return a.value;
    float u = (time - a.time) / (b.time - a.time);
    // Smoothstep: slow at both keys, so a quarter of the way in time gives 0.0625 × 2.5 = 0.156 of
    // the change.
    if (interpolation == Interpolation::Ease) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

// --- AnimationClip ---

AnimationClip::AnimationClip(std::string name, WrapMode wrapMode)
    : name_(std::move(name)), wrapMode_(wrapMode) {}

AnimationClip& AnimationClip::SetLength(float seconds) {
    minLength_ = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    // The length only grows here: a value shorter than the curves and events already added does
    // not cut them off.
    length_ = std::max(length_, minLength_);
    return *this;
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property,
                                       std::vector<Keyframe> keys, Interpolation interpolation) {
    assert(!keys.empty() && "an animation curve needs a key");
    // The stable sort keeps keys of equal time in the order given, which decides the two sides of
    // a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    length_ = std::max(length_, keys.back().time);
    curves_.push_back({std::move(path), property, interpolation, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string method, std::string argument) {
    time = std::isfinite(time) ? std::max(0.f, time) : 0.f;
    // Inserting after events of equal time keeps them in the order they were added, which is also
    // the order they are sent in.
    const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, {time, std::move(method), std::move(argument)});
    length_ = std::max(length_, time);
    return *this;
}

float AnimationClip::WrapTime(double time) const {
    const double len = length_;
    // An empty clip would make fmod divide by zero; negative and NaN times also land on the start.
    if (len <= 0 || !(time > 0)) return 0;
    switch (wrapMode_) {
        case WrapMode::Loop:
            return static_cast<float>(std::fmod(time, len));
        case WrapMode::PingPong: {
            // A ping-pong cycle is there and back: with length 2, time 3 folds to 4 - 3 = 1 on the
            // way back.
            const double p = std::fmod(time, 2 * len);
            return static_cast<float>(p > len ? 2 * len - p : p);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return static_cast<float>(std::min(time, len));
}

// --- ClipPlayback ---

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, GameObject& owner) {
    clip_ = std::move(clip);
    time_ = 0;
    playing_ = clip_ != nullptr;
    // The new generation tells an Advance or SendEvents still running further up the stack that
    // its playback is over.
    ++generation_;
    if (!clip_) return;
    Bind(owner);
    // The first pose shows at once, without waiting for a frame. Events at time 0 are not sent
    // here but by the first Advance, whose range includes its start.
    Pose(0);
}

void ClipPlayback::Stop() {
    // The clip, the time and the pose reached stay as they are.
    playing_ = false;
    ++generation_;
}

void ClipPlayback::Bind(GameObject& owner) {
    // Bindings share their index with the curves. A curve whose target is missing keeps an empty
    // binding, so Pose skips it and the other curves still play.
    bindings_.assign(clip_->curves().size(), {});
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const AnimationCurve& curve = clip_->curves()[i];
        Transform* target =
            curve.path.empty() ? &owner.transform() : owner.transform().Find(curve.path);
        const char* missing = nullptr;
        if (!target) {
            missing = "no such child";
        } else {
            bindings_[i].object = &target->gameObject();
            if (IsUiProperty(curve.property)) {
                bindings_[i].rect = target->gameObject().GetComponent<RectTransform>();
                if (!bindings_[i].rect) missing = "no RectTransform";
            }
        }
        // One warning per playback object: later missing targets stay silent.
        if (missing && !warnedBinding_)
            LogWarning("animation \"{}\" on '{}': \"{}\": {}", clip_->name(), owner.Path(),
                       curve.path, missing);
        if (missing) warnedBinding_ = true;
    }
}

void ClipPlayback::Pose(float t) {
    if (!clip_) return;
    const auto& curves = clip_->curves();
    // Curves are applied in the order they were added, so the later of two on the same target and
    // property wins.
    for (std::size_t i = 0; i < curves.size() && i < bindings_.size(); ++i) {
        GameObject* object = bindings_[i].object.get();
        if (!object) continue;
        const Vec3 v = curves[i].Evaluate(t);
        Transform& tr = object->transform();
        switch (curves[i].property) {
            case AnimatedProperty::LocalPosition:
                tr.SetLocalPosition(v);
                break;
            case AnimatedProperty::LocalEulerAngles:
                tr.SetLocalRotation(Euler(v));
                break;
            case AnimatedProperty::LocalScale:
                tr.SetLocalScale(v);
                break;
            case AnimatedProperty::AnchoredPosition:
                if (RectTransform* rect = bindings_[i].rect.get())
                    rect->anchoredPosition = {v.x, v.y};
                break;
            case AnimatedProperty::SizeDelta:
                if (RectTransform* rect = bindings_[i].rect.get()) rect->sizeDelta = {v.x, v.y};
                break;
        }
    }
}

void ClipPlayback::Advance(double dt, Component& player) {
    if (!playing_ || !clip_ || !(dt > 0)) return;
    const std::shared_ptr<const AnimationClip> clip = clip_;  // an event may replace clip_
    const double len = clip->length();
    // A clip without length is treated as clamped, which keeps the modulo below away from a zero
    // period.
    const WrapMode wrap = len > 0 ? clip->wrapMode() : WrapMode::ClampForever;
    const bool cycles = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
    const double from = time_;
    double to = from + dt;
    bool reachedEnd = false;
    if (!cycles && to >= len) {
        to = len;
        // True only for the step that arrives at the end. With length 1, a step from 0.9 by 0.2
        // stops at 1 and sends the events at 1 too; a clamped clip's next step starts at 1 and
        // does not repeat them.
        reachedEnd = from < len;
    }
    // Time and pose are set before the events go out, so handlers see the objects where this step
    // puts them.
    time_ = to;
    Pose(clip->WrapTime(to));

    const std::uint32_t generation = generation_;
    SendEvents(from, to, reachedEnd, player);
    if (generation != generation_) return;  // an event restarted or stopped the playback
    // Folding waits until the events are sent, because their range must run on past the cycle's
    // end: at length 2, a step from 1.9 to 2.2 is searched whole and then stored as 0.2.
    if (cycles) time_ = std::fmod(time_, wrap == WrapMode::PingPong ? 2 * len : len);
    // A ClampForever clip stays playing and holds its last pose on each step.
    if (wrap == WrapMode::Once && to >= len) playing_ = false;
}

void ClipPlayback::SendEvents(double from, double to, bool closedEnd, Component& player) {
    // Holding the clip here keeps the event pointers collected below valid if a handler replaces
    // the clip.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    const auto& events = clip->events();
    if (events.empty()) return;

    // The event times of one cycle: a ping-pong cycle passes each inner event twice.
    const double len = clip->length();
    std::vector<std::pair<double, const AnimationEvent*>> cycle;
    double period = len;
    const WrapMode wrap = len > 0 ? clip->wrapMode() : WrapMode::ClampForever;
    for (const AnimationEvent& e : events) cycle.emplace_back(e.time, &e);
    if (wrap == WrapMode::PingPong) {
        period = 2 * len;
        // Walking backwards keeps the cycle in time order. With length 2, an event at 0.5 comes
        // again at 3.5 of the period 4. Events at either end are left out, as each turning point
        // is passed once per cycle.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->time > 0 && it->time < len) cycle.emplace_back(period - it->time, &*it);
    }

    std::vector<const AnimationEvent*> due;
    if (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) {
        // Only the latest cycles are searched: with period 1, a step from 0 to 10.5 has last = 10
        // and first = max(0, 3), so cycles 3 to 10 are sent.
        const auto last = static_cast<long long>(std::floor(to / period));
        const long long first = std::max(static_cast<long long>(std::floor(from / period)),
                                         last - kMaxCyclesPerFrame + 1);
        for (long long k = first; k <= last; ++k)
            for (const auto& [t, e] : cycle) {
                const double at = static_cast<double>(k) * period + t;
                // The range includes its start and excludes its end, so an event on the border of
                // two steps is sent by the later one alone.
                if (at >= from && at < to) due.push_back(e);
            }
    } else {
        for (const auto& [t, e] : cycle)
            if ((t >= from && t < to) || (closedEnd && t == to)) due.push_back(e);
    }

    const Ref<Component> self(&player);
    const std::uint32_t generation = generation_;
    GameObject& object = player.gameObject();
    for (const AnimationEvent* e : due) {
        const bool heard = object.SendMessage(e->method, e->argument);
        // The reference is tested first because the player may be gone. If it was destroyed,
        // disabled, restarted or stopped, the remaining events belong to a playback that has ended
        // and are dropped.
        if (!self || !player.isActiveAndEnabled() || generation != generation_) return;
        // Each unhandled method name is logged once, or a looping clip would repeat the warning
        // every cycle.
        if (!heard && std::find(unheard_.begin(), unheard_.end(), e->method) == unheard_.end()) {
            unheard_.push_back(e->method);
            LogWarning("animation \"{}\" on '{}': nothing handles the event \"{}\"", clip->name(),
                       object.Path(), e->method);
        }
    }
}

// --- Animated ---

Animated::Animated(const Animated& other)
    : Component(other), speed(other.speed), unscaledTime(other.unscaledTime) {}

Animated::~Animated() {
    // The list holds raw pointers, so a player must leave it before its memory goes.
    if (registered_) std::erase(Players(), this);
}

void Animated::OnEnable() {
    // The flag keeps a player from being listed twice, which would advance it twice a frame.
    if (registered_) return;
    registered_ = true;
    Players().push_back(this);
}

void Animated::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    std::erase(Players(), this);
}

// --- Animation ---

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name();
    // The first clip added becomes the one that Play() without a name starts.
    if (default_.empty()) default_ = name;
    for (auto& [n, c] : clips_)
        if (n == name) {
            // A clip of the same name is replaced in place. A playback already running holds its
            // own reference and keeps the old clip until it is started again.
            c = std::move(clip);
            return;
        }
    clips_.emplace_back(std::move(name), std::move(clip));
}

bool Animation::AddClip(std::string_view path) {
    auto clip = Resources::LoadAsset<AnimationClip>(path);
    if (!clip) {
        if (!warned_)
            LogWarning("animation on '{}': there is no clip \"{}\"", gameObject().Path(), path);
        warned_ = true;
        return false;
    }
    AddClip(std::shared_ptr<const AnimationClip>(std::move(clip)));
    return true;
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
    for (const auto& [n, c] : clips_)
        if (n == name) return c;
    return nullptr;
}

bool Animation::Play() {
    return Play(default_);
}

bool Animation::Play(std::string_view name) {
    auto clip = GetClip(name);
    // An unknown name leaves the current playback running. The warning flag is shared with
    // AddClip, so a component logs only the first of these failures.
    if (!clip) {
        if (!warned_)
            LogWarning("animation on '{}' has no clip \"{}\" to play", gameObject().Path(), name);
        warned_ = true;
        return false;
    }
    playing_ = std::string(name);
    // Playing the clip that already runs starts it again from 0.
    playback_.Start(std::move(clip), gameObject());
    return true;
}

void Animation::Stop() {
    playback_.Stop();
}

bool Animation::Sample(std::string_view name, float time) {
    auto clip = GetClip(name);
    if (!clip) return false;
    // A separate playback does the sampling, so the running one keeps its time and generation. No
    // events are sent, because Advance is never called on it.
    sampler_.Start(clip, gameObject());
    sampler_.Pose(clip->WrapTime(time));
    sampler_.Stop();
    return true;
}

void Animation::OnEnable() {
    Animated::OnEnable();
    // Disabling stops the playback, so each enabling starts the default clip from its beginning.
    if (playAutomatically && !default_.empty()) Play();
}

void Animation::OnDisable() {
    Animated::OnDisable();
    playback_.Stop();
}

void Animation::Advance(float seconds) {
    playback_.Advance(static_cast<double>(seconds) * PlayRate(speed), *this);
}

// --- Animator ---

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // On an inactive animator the controller is only stored; OnEnable starts its clip later.
    if (!controller_ || !controller_->clip)
        playback_.Stop();
    else if (isActiveAndEnabled())
        playback_.Start(controller_->clip, gameObject());
}

bool Animator::SetController(std::string_view path) {
    auto controller = Resources::LoadAsset<AnimatorController>(path);
    if (!controller) {
        if (!warned_)
            LogWarning("animator on '{}': there is no controller \"{}\"", gameObject().Path(),
                       path);
        warned_ = true;
        return false;
    }
    SetController(std::shared_ptr<const AnimatorController>(std::move(controller)));
    return true;
}

const std::string& Animator::controllerName() const {
    // The static empty string gives the returned reference something lasting to point to when no
    // controller is set.
    static const std::string none;
    return controller_ ? controller_->name : none;
}

void Animator::OnEnable() {
    Animated::OnEnable();
    if (controller_ && controller_->clip) playback_.Start(controller_->clip, gameObject());
}

void Animator::Advance(float seconds) {
    playback_.Advance(static_cast<double>(seconds) * PlayRate(speed), *this);
}

// --- AnimationSystem ---

void AnimationSystem::BeforeUpdate(Engine& engine) {
    Advance(engine, engine.time().deltaTime, engine.time().unscaledDeltaTime);
}

void AnimationSystem::Advance(Engine& engine, float gameSeconds, float realSeconds) {
    const World& scene = engine.scene();
    // Events may enable, disable or destroy players; walk a copy and skip the ones gone since.
    snapshot_.clear();
    // The list covers every scene of the process, so players are picked by the identity of their
    // world.
    for (Animated* a : Players())
        if (&a->gameObject().world() == &scene) snapshot_.emplace_back(a);
    for (const Ref<Animated>& ref : snapshot_) {
        Animated* a = ref.get();
        // An earlier player's event may have destroyed or disabled this one. A player enabled
        // during the walk is not in the copy and gets its first step on the next call.
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->unscaledTime ? realSeconds : gameSeconds);
    }
}

void InstallAnimation(Engine& engine) {
    // The check makes repeated installation harmless: a second system would advance each player
    // twice a frame.
    if (!engine.GetSystem<AnimationSystem>()) engine.AddSystem(std::make_unique<AnimationSystem>());
}

}  // namespace fw::platform
