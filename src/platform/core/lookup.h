#pragma once
// The one rule for finding scene objects by path. What the game may lack (a trailer's lamps, a roof
// light) is found with FindOptional*: null, and the first miss of each path in a scene is logged.
// What the scene guarantees is found with FindRequired*: a miss asserts in debug builds and throws
// MissingObject naming the path otherwise, which the frame loop catches and logs.

#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fw::platform {

/// Logs `what` about `path` as a warning unless it was already said in this scene; true when it
/// was logged now. Each scene load starts afresh.
bool ReportMissingOnce(std::string_view path, std::string_view what);

/// Reports a required object or component as missing: logged as an error the first time in this
/// scene, and an assertion in debug builds.
void ReportRequiredMissing(std::string_view path, std::string_view what);

/// ReportRequiredMissing, then throws MissingObject saying "\"path\" what".
[[noreturn]] void FailRequired(std::string_view path, std::string_view what);

/// "has no <type>", with the type's readable name, for a missing component's report.
std::string LacksComponent(const std::type_info& type);

/// The object at `relative` below `parent` (hidden ones included); null when either is missing.
GameObject* Child(GameObject* parent, std::string_view relative);

/// The first T on the child `relative` of `parent`; null when there is none.
template <typename T>
T* ChildComponent(GameObject* parent, std::string_view relative) {
    GameObject* o = Child(parent, relative);
    return o ? o->GetComponent<T>() : nullptr;
}

/// Shows or hides `o` when there is one.
void SetActive(GameObject* o, bool active);

/// The object at `path` in the running scene; null when absent, logged the first time.
GameObject* FindOptional(std::string_view path);

/// The first T on the object at `path`; null when the object or the component is absent, logged
/// the first time.
template <typename T>
T* FindOptionalComponent(std::string_view path) {
    GameObject* o = FindOptional(path);
    if (!o) return nullptr;
    T* c = o->GetComponent<T>();
    if (!c) ReportMissingOnce(path, LacksComponent(typeid(T)));
    return c;
}

/// The child `relative` of `parent`, where the game's design lets it be missing: null when it is
/// absent (logged the first time, by the child's full path) or when there is no parent (silently:
/// there is nothing to look in).
GameObject* OptionalChild(GameObject* parent, std::string_view relative);

/// The first T on OptionalChild(parent, relative); null when there is none, logged the first time
/// as OptionalChild's miss is.
template <typename T>
T* OptionalChildComponent(GameObject* parent, std::string_view relative) {
    GameObject* o = OptionalChild(parent, relative);
    if (!o) return nullptr;
    T* c = o->GetComponent<T>();
    if (!c) ReportMissingOnce(o->Path(), LacksComponent(typeid(T)));
    return c;
}

/// The object at `path`, which the scene guarantees.
GameObject& FindRequired(std::string_view path);

/// The first T on the object at `path`, both of which the scene guarantees.
template <typename T>
T& FindRequiredComponent(std::string_view path) {
    if (T* c = FindRequired(path).GetComponent<T>()) return *c;
    FailRequired(path, LacksComponent(typeid(T)));
}

/// The child `relative` of `parent`, which the scene guarantees.
GameObject& RequiredChild(GameObject& parent, std::string_view relative);

/// The first T on the object at `path`, both of which the scene guarantees, for a caller whose
/// frame must go on without it: a miss is reported as FindRequired's is, then null is returned.
template <typename T>
T* RequiredComponentOrNull(std::string_view path) {
    GameObject* o = Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) ReportRequiredMissing(path, o ? LacksComponent(typeid(T)) : "is not in the scene");
    return c;
}

}  // namespace fw::platform
