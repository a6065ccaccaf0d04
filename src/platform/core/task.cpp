/*
 * Runs coroutines as cooperative tasks. Start runs a task up to its first wait, and ResumeDue
 * later resumes those whose wait is over. Nested coroutines share one TaskState, whose `leaf` is
 * the coroutine to resume: awaiting a child moves it down, the child's end moves it back to the
 * parent. Stopping a task that is executing only marks it; its frame is destroyed once it has
 * suspended. The waits reach their scheduler through SetCurrentScheduler, which must be called
 * first.
 */
#include "platform/core/task.h"
#include "platform/core/task_internal.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace fw::platform {
namespace {
// Not owned: replacing it destroys nothing.
TaskScheduler* g_scheduler = nullptr;

// Records what the task waits for and which coroutine to resume. The wake frame is at least the
// next one, so a wait of zero seconds begun in frame 10 ends in frame 11 at the earliest.
void Suspend(Task::Handle h, TaskState::Wait wait) {
    TaskState* s = h.promise().state;
    assert(s && "a wait must be awaited inside a started task");
    s->wait = wait;
    s->leaf = h;
    s->wakeFrame = TaskInternals::Frame(CurrentScheduler()) + 1;
}

std::string OwnerName(const Component* owner) {
    if (!owner) return "?";
    return owner->gameObject().name();
}
}  // namespace

TaskScheduler& CurrentScheduler() {
    assert(g_scheduler && "no engine is running");
    return *g_scheduler;
}
void SetCurrentScheduler(TaskScheduler* scheduler) {
    g_scheduler = scheduler;
}

// Hands control straight back to the awaiting parent, within the same resume. After a stop or an
// exception the parent is not continued, so the whole task ends.
std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    TaskState* s = p.state;
    if (p.continuation && s && !s->stopped) {
        s->leaf = p.continuation;
        return p.continuation;
    }
    if (s) s->done = true;
    return std::noop_coroutine();
}

// Rethrows to read the message. The exception goes no further; `stopped` tells the final awaiter
// not to continue the parent.
void Task::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (state) {
        LogError("task '{}' on '{}' stopped: {}", state->name, OwnerName(state->owner), what);
        state->stopped = true;
    }
}

// The child starts at once, without waiting a frame, and shares the parent's state.
std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept {
    TaskState* s = parent.promise().state;
    child.promise().state = s;
    child.promise().continuation = parent;
    if (s) s->leaf = child;
    return child;
}

void WaitForSeconds::await_suspend(Task::Handle h) const noexcept {
    Suspend(h, TaskState::Wait::GameTime);
    const double now = TaskInternals::GameTime(CurrentScheduler());
    h.promise().state->wakeAt = now + (seconds > 0 ? seconds : 0);  // NaN: next frame
}
void WaitForRealSeconds::await_suspend(Task::Handle h) const noexcept {
    Suspend(h, TaskState::Wait::RealTime);
    const double now = TaskInternals::RealTime(CurrentScheduler());
    h.promise().state->wakeAt = now + (seconds > 0 ? seconds : 0);
}
void NextFrame::await_suspend(Task::Handle h) const noexcept {
    Suspend(h, TaskState::Wait::NextFrame);
}
void WaitUntil::await_suspend(Task::Handle h) noexcept {
    Suspend(h, TaskState::Wait::Until);
    // The predicate moves into the state, where ResumeDue tests it.
    h.promise().state->condition = std::move(condition);
}

TaskScheduler::~TaskScheduler() {
    for (auto& s : tasks_)
        if (s->root) s->root.destroy();
}

TaskHandle TaskScheduler::Start(Component* owner, Task task, std::string name) {
    Task::Handle h = task.Release();
    if (!h) return {};
    auto state = std::make_unique<TaskState>();
    state->id = nextId_++;
    state->owner = owner;
    state->name = std::move(name);
    state->root = state->leaf = h;
    // The state must be attached and listed before the first Resume, since the task may wait or
    // start others right away. Growing `tasks_` leaves `s` valid, because the states live on the
    // heap.
    h.promise().state = state.get();
    TaskState& s = *state;
    tasks_.push_back(std::move(state));
    Resume(s);
    // A task that never had to wait frees its frame here; its entry stays until the next Sweep.
    if ((s.done || s.stopped) && !s.running && s.root) {
        s.root.destroy();
        s.root = s.leaf = {};
    }
    return {s.id};
}

void TaskScheduler::Resume(TaskState& s) {
    // Keeps StopState from destroying the frame while it executes, as when a task stops itself.
    s.running = true;
    s.wait = TaskState::Wait::None;
    Task::Handle h = s.leaf;  // copy: the frame may change `leaf` while it runs
    h.resume();
    s.running = false;
    if (s.root && s.root.done()) s.done = true;
}

namespace {
void StopState(TaskState& s) {
    s.stopped = true;
    if (!s.running && s.root) {
        // Cleared before destroying, because destructors of the task's locals may call Stop again
        // and must find no root.
        Task::Handle root = std::exchange(s.root, {});
        s.leaf = {};
        root.destroy();
    }
}
}  // namespace

void TaskScheduler::Stop(TaskHandle handle) {
    if (!handle) return;
    for (auto& s : tasks_)
        if (s->id == handle.id) StopState(*s);
}

void TaskScheduler::StopByName(const Component* owner, std::string_view name) {
    // By index, because those destructors may also start tasks and grow the vector.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        TaskState& s = *tasks_[i];
        if (s.owner == owner && s.name == name && !s.stopped) StopState(s);
    }
}

void TaskScheduler::StopAll(const Component* owner) {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        TaskState& s = *tasks_[i];
        if (s.owner == owner && !s.stopped) StopState(s);
    }
}

// Suspended tasks count as running; ids already swept do not.
bool TaskScheduler::IsRunning(TaskHandle handle) const {
    for (const auto& s : tasks_)
        if (s->id == handle.id) return !s->done && !s->stopped;
    return false;
}

std::size_t TaskScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const auto& s) { return !s->done && !s->stopped; }));
}

void TaskScheduler::ResumeDue(double game, double real, std::uint64_t frameNo) {
    TaskInternals::SetClocks(*this, game, real, frameNo);
    // Tasks started while resuming wait for the next pass.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TaskState& s = *tasks_[i];
        if (s.done || s.stopped || s.running || !s.root) continue;
        if (frame_ < s.wakeFrame) continue;
        bool due = false;
        switch (s.wait) {
            case TaskState::Wait::GameTime:
                // The tolerance absorbs rounding in the summed clock: 12.4999999999 is enough for
                // 12.5.
                due = gameTime_ + 1e-9 >= s.wakeAt;
                break;
            case TaskState::Wait::RealTime:
                due = realTime_ + 1e-9 >= s.wakeAt;
                break;
            case TaskState::Wait::NextFrame:
                due = true;
                break;
            case TaskState::Wait::Until:
                try {
                    due = s.condition && s.condition();
                } catch (const std::exception& e) {
                    LogError("task '{}' on '{}' stopped: {}", s.name, OwnerName(s.owner), e.what());
                    // `due` is still false, so the destroyed task is not resumed below.
                    StopState(s);
                }
                break;
            case TaskState::Wait::None:
                break;
        }
        if (due) Resume(s);
    }
    Sweep();
}

void TaskScheduler::Sweep() {
    // Dead tasks leave the list before their frames are destroyed, so destructors that call the
    // scheduler find it consistent. The stable partition keeps the others in starting order.
    std::vector<std::unique_ptr<TaskState>> dead;
    auto it = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& s) {
        return !((s->done || s->stopped) && !s->running);
    });
    for (auto d = it; d != tasks_.end(); ++d) dead.push_back(std::move(*d));
    tasks_.erase(it, tasks_.end());
    for (auto& s : dead)
        if (s->root) s->root.destroy();
}

}  // namespace fw::platform
