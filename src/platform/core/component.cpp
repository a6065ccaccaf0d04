/*
 * Ties a component to its owner's world and to the current task scheduler. Switching it on or off
 * is reported to the world, and task calls are forwarded to the scheduler. The base frame
 * callbacks only raise a shared flag, which ConsumeBaseCallbackFlag reads and clears in one step.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/game_object.h"
#include "platform/core/task_internal.h"
#include "platform/core/world.h"

namespace fw::platform {
namespace {
// Set by the base callbacks: a component that does not override Update leaves the update list
// after its first frame instead of being called for nothing every frame.
bool g_baseCallbackRan = false;
}  // namespace

bool ConsumeBaseCallbackFlag() {
    return std::exchange(g_baseCallbackRan, false);
}

// Owner, awake and started states and list slots keep their defaults, so the copy starts
// unattached.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Before it has an owner, only the flag changes.
    if (owner_ && !IsDestroyed()) owner_->world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && owner_ && !IsDestroyed() && owner_->activeInHierarchy();
}

// An override that calls this version raises the flag too.
void Component::Update() {
    g_baseCallbackRan = true;
}
void Component::LateUpdate() {
    g_baseCallbackRan = true;
}
void Component::FixedUpdate() {
    g_baseCallbackRan = true;
}

TaskHandle Component::StartTask(Task task, std::string name) {
    if (IsDestroyed()) return {};
    return CurrentScheduler().Start(this, std::move(task), std::move(name));
}
void Component::StopTask(TaskHandle handle) {
    CurrentScheduler().Stop(handle);
}
void Component::StopTask(std::string_view name) {
    CurrentScheduler().StopByName(this, name);
}
void Component::StopAllTasks() {
    CurrentScheduler().StopAll(this);
}
bool Component::IsTaskRunning(TaskHandle handle) const {
    return CurrentScheduler().IsRunning(handle);
}

std::string Component::TypeName() const {
    // typeid on the polymorphic object gives the derived class, not Component.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc, so the buffer is freed here, after `name` has copied
    // it; null is fine.
    std::free(demangled);
    return name;
}

}  // namespace fw::platform
