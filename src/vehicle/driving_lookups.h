#pragma once
// Lookups the driving components share. Everything they touch is found at the moment of use and
// may be missing (a truck without a trailer or a roof light): the lookups give null and the
// callers skip what is not there.

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace fw::driving_detail {

/// The object at `relative` below `parent` (hidden ones included); null when either is missing.
inline platform::GameObject* Child(platform::GameObject* parent, std::string_view relative) {
    if (!parent) return nullptr;
    platform::Transform* t = parent->transform().Find(relative);
    return t ? &t->gameObject() : nullptr;
}

/// The first T on the child `relative` of `parent`; null when there is none.
template <typename T>
T* ChildComponent(platform::GameObject* parent, std::string_view relative) {
    platform::GameObject* o = Child(parent, relative);
    return o ? o->GetComponent<T>() : nullptr;
}

/// The first T on the object at scene path `path`; null when there is none.
template <typename T>
T* FindComponentAt(std::string_view path) {
    platform::GameObject* o = platform::Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

inline void SetActive(platform::GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace fw::driving_detail
