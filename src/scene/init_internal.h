#pragma once
// Lookups the parts of Init share: scene objects the main scene should have are looked for, and a
// missing one is logged and skipped, so a content gap never stops the drive from starting.

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace fw::init_detail {

/// The object at `path` in the running scene; null (logged) when the scene lacks it.
inline platform::GameObject* Expect(std::string_view path) {
    platform::GameObject* o = platform::Find(path);
    if (!o) platform::LogWarning("main scene: \"{}\" is missing", path);
    return o;
}

/// The object at `relative` below `parent` (hidden ones included); null when either is missing.
inline platform::GameObject* Child(platform::GameObject* parent, std::string_view relative) {
    if (!parent) return nullptr;
    platform::Transform* t = parent->transform().Find(relative);
    return t ? &t->gameObject() : nullptr;
}

/// The first T on the object at `path`; null (logged) when the object or the component is missing.
template <typename T>
T* ExpectComponent(std::string_view path) {
    platform::GameObject* o = Expect(path);
    if (!o) return nullptr;
    T* c = o->GetComponent<T>();
    if (!c)
        platform::LogWarning("main scene: \"{}\" lacks the component the game looks for there",
                             path);
    return c;
}

/// The first T on the child `relative` of `parent`; null when there is none.
template <typename T>
T* ChildComponent(platform::GameObject* parent, std::string_view relative) {
    platform::GameObject* o = Child(parent, relative);
    return o ? o->GetComponent<T>() : nullptr;
}

inline void SetActive(platform::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace fw::init_detail
