#pragma once
// The objects of a scene, or of the template library: ownership, lookups and the component
// lifecycle.
//
// Lookups: `Find` takes a path "A/B/C" whose last names must match; "A" may stand at any depth
// (first match in hierarchy order) unless the path starts with "/", which anchors it to a root.
// Path lookups see hidden objects too; tag and component lookups see active objects only.
// `Destroy` removes an object from every lookup at once, sends OnDisable and OnDestroy, and frees
// it at the end of the frame, so destroying the object whose callback is running is safe.
// Destroying or hiding a collider sends no trigger-exit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"

namespace fw::platform {

/// Which callback failed, for World::Guard's log-once bookkeeping (one slot each).
enum class Callback : std::uint8_t {
    Awake,
    OnEnable,
    Start,
    Update,
    LateUpdate,
    FixedUpdate,
    OnDisable,
    OnDestroy,
    Contact,  ///< trigger and collision callbacks
    Pointer,  ///< the UI's pointer handlers
    OnApplicationPause,
    OnApplicationQuit,
    OnMessage,
    Other,
};

class World {
  public:
    enum class Kind {
        Scene,     ///< live objects: components wake, update and are found by lookups
        Templates  ///< the resource library: components stay asleep until copied into a scene
    };
    explicit World(Kind kind = Kind::Scene);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Kind kind() const { return kind_; }

    /// A new active object, at the root or under `parent` (local pose identity).
    GameObject& Create(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    /// Copies `source` (from any world) with its subtree and components into this world. The copy
    /// is named source name + "(Clone)" and keeps the source's local pose under `parent`.
    GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
    /// As above, placed at a world position and rotation.
    GameObject& Instantiate(const GameObject& source, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    /// Keeps a root object through scene loads.
    void MarkPersistent(GameObject& object);

    GameObject* Find(std::string_view path) const;
    /// Like Find, but throws MissingObject naming the path.
    GameObject& Require(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <typename T>
    T* FindComponent() const {
        T* found = nullptr;
        VisitActive([&](GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindAllComponents() const {
        std::vector<T*> out;
        VisitActive([&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// Depth-first over active objects in hierarchy order; stops when `visit` returns false.
    void VisitActive(const std::function<bool(GameObject&)>& visit) const;
    /// Depth-first over all objects, hidden ones included.
    void VisitAll(const std::function<bool(GameObject&)>& visit) const;

    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    /// True when `a` comes before `b` in hierarchy order.
    static bool Before(const GameObject& a, const GameObject& b);

    // --- driven by the engine ---
    /// While loading, new components wait; EndLoad wakes them all in execution order.
    void BeginLoad();
    void EndLoad();
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    /// Destroys every object that does not survive scene loads.
    void DestroyNonPersistent();
    /// Frees what Destroy detached.
    void FreeDestroyed();
    /// Runs `call` on `c`, logging (once per component and `callback` slot) anything it throws.
    void Guard(Component& c, Callback callback, const char* what,
               const std::function<void()>& call);

  private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    void Attach(GameObject& object, std::unique_ptr<Component> component);
    void Awaken(const std::vector<Component*>& components);
    void Enable(Component& c);
    void Disable(Component& c);
    void OnActiveChanged(GameObject& object);
    static void RefreshActive(GameObject& o, bool parentActive, std::vector<GameObject*>& changed);
    void OnEnabledChanged(Component& c);
    void OnParentChanged(GameObject& object, Transform* oldParent);
    void IndexName(GameObject& o, bool add);
    void IndexTag(GameObject& o, bool add);
    void Unindex(GameObject& subtreeRoot);
    GameObject& InstantiateImpl(const GameObject& source, Transform* parent, const Vec3* position,
                                const Quat* rotation);
    std::vector<Component*> AwakeEnabledComponents() const;
    GameObject& CloneTree(const GameObject& source, Transform* parent, CloneMap& map,
                          std::vector<Component*>& made);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    template <typename Fn>
    void RunList(int which, Callback callback, const char* what, Fn fn);
    void Compact();
    void MergeAdds(int which, const std::vector<Component*>& adds);

    Kind kind_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> freeObjects_;
    std::vector<std::unique_ptr<Component>> freeComponents_;
    std::vector<Transform*> roots_;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Index =
        std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>;
    Index byName_;
    Index byTag_;
    std::vector<GameObject*> componentOwners_;
    bool loading_ = false;
    std::vector<Component*> loadPending_;
    std::vector<Component*> startPending_;
    // What runs every frame and every fixed step, in execution order (insertion order among
    // equals). Leaving a list leaves a hole; additions wait in listAdds_; both are settled
    // together before the next walk, never during one.
    enum List { kUpdateList, kLateUpdateList, kFixedUpdateList, kListCount };
    std::vector<Component*> lists_[kListCount];
    std::vector<Component*> listAdds_;
    std::vector<Component*> listScratch_;
    int iterating_ = 0;
    bool listsDirty_ = false;
    std::uint64_t nextSequence_ = 1;
    bool hasDestroyedComponents_ = false;
};

}  // namespace fw::platform
