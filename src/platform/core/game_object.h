#pragma once
// A scene object: name, tag, layer, active flag, a transform and its components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace fw::platform {

class World;

class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Sets the tag on this object and every descendant, hidden ones included.
    void SetTagRecursively(const std::string& tag);
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        NotePoseChange();
    }
    /// Sets the layer on this object and every descendant, hidden ones included.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    /// Lives through scene loads.
    bool persistent() const { return persistent_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// First component of type T (or derived), destroyed ones skipped; null when none.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T& RequireComponent() const {
        if (T* t = GetComponent<T>()) return *t;
        throw MissingObject("'" + name_ + "' has no " + typeid(T).name());
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth-first, this object first; hidden objects only with `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// This object, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls OnMessage on every component until one handles it.
    bool SendMessage(std::string_view method, std::string_view argument = {});
    /// The object's path from its root, "A/B/C".
    std::string Path() const;

  private:
    friend class World;
    friend class Transform;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool activeInHierarchy_ = true;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t ownerIndex_ = 0;  // position in the world's object list
    // Positions in the world's name and tag buckets, so leaving them costs nothing.
    std::size_t nameSlot_ = 0, tagSlot_ = 0;
};

}  // namespace fw::platform
