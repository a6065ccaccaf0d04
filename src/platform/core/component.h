#pragma once
// A component: a piece of behaviour attached to a game object. The engine calls it when it is
// created (Awake), enabled, on its first frame (Start), every frame, every fixed step, on trigger
// and collision contacts, when disabled or destroyed, and when the application pauses or quits.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/object.h"
#include "platform/core/task.h"

namespace fw::platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
class CloneMap;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);  // copies settings, not runtime state
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, awake, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Lower runs earlier: Awake order on load, Update order every frame.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// A message by method name (the host activity's messages); true when handled.
    virtual bool OnMessage(std::string_view /*method*/, std::string_view /*argument*/) {
        return false;
    }

    /// Starts a timed task owned by this component; it runs at once up to its first wait.
    TaskHandle StartTask(Task task, std::string name = {});
    void StopTask(TaskHandle handle);
    void StopTask(std::string_view name);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;

    /// A copy for Instantiate, not yet attached.
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// After a copy: point references into the copied tree at their copies.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    /// Readable type name for the log.
    std::string TypeName() const;

  private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool noUpdate_ = false, noLateUpdate_ = false, noFixedUpdate_ = false;
    bool inUpdateLists_ = false;
    // Where the component stands in the world's update, late-update and fixed-update lists and in
    // its list of pending additions (kNotListed when absent), so leaving them costs nothing.
    static constexpr std::uint32_t kNotListed = 0xffffffffu;
    std::uint32_t listSlots_[3] = {kNotListed, kNotListed, kNotListed};
    std::uint32_t addSlot_ = kNotListed;
    std::uint16_t failed_ = 0;  // callbacks whose failure was already logged
    std::uint64_t sequence_ = 0;
};

/// Gives a component its Clone: `class Horn : public ComponentOf<Horn> { ... };`
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

/// Source → copy, for every object and component of a copied tree.
class CloneMap {
  public:
    void Add(const void* source, void* copy) { map_[source] = copy; }
    /// The copy of `target` when it lies in the copied tree; `target` itself otherwise.
    template <typename T>
    Ref<T> Remap(const Ref<T>& target) const {
        T* t = target.get();
        if (!t) return target;
        auto it = map_.find(static_cast<const Object*>(t));
        return it == map_.end() ? target
                                : Ref<T>(static_cast<T*>(static_cast<Object*>(it->second)));
    }
    template <typename T>
    T* Remap(T* target) const {
        if constexpr (std::is_base_of_v<Object, T>) {
            auto it = map_.find(static_cast<const Object*>(target));
            return it == map_.end() ? target : static_cast<T*>(static_cast<Object*>(it->second));
        } else {
            auto it = map_.find(target);
            return it == map_.end() ? target : static_cast<T*>(it->second);
        }
    }

  private:
    std::unordered_map<const void*, void*> map_;
};

}  // namespace fw::platform
