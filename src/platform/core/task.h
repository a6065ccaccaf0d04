#pragma once
// Timed tasks: C++20 coroutines owned by a component.
//
//   Task Blink() { for (;;) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartTask(Blink(), "Blink");
//
// A task runs at once up to its first wait, then resumes after the frame's Update. Game-time
// waits stand still while the time scale is 0; WaitForRealSeconds does not. A task lives until it
// returns, is stopped, or its component is destroyed; hiding the object does not stop it. A task
// may `co_await` another Task, which then runs inside it. Pass values to a task as parameters: a
// capturing lambda used as a coroutine dangles.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw::platform {

class Component;
struct TaskState;

class Task {
  public:
    struct promise_type {
        TaskState* state = nullptr;
        std::coroutine_handle<promise_type> continuation;  // the task awaiting this one
        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    /// Runs `child` inside the awaiting task until it returns.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return {handle_}; }

    /// Gives the frame away (the scheduler then owns it).
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Resume after `seconds` of game time (scaled; stands still at time scale 0).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume after `seconds` of real time, whatever the time scale.
struct WaitForRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume on the first frame at which `condition` holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Task::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Identifies a started task; stays valid (and harmless) after the task ends.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TaskHandle, TaskHandle) = default;
};

/// Runs every started task; one per engine.
class TaskScheduler {
  public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    TaskHandle Start(Component* owner, Task task, std::string name);
    void Stop(TaskHandle handle);
    void StopByName(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    bool IsRunning(TaskHandle handle) const;
    std::size_t Count() const;

    /// Resumes every task whose wait is over. `gameTime` and `realTime` in seconds.
    void ResumeDue(double gameTime, double realTime, std::uint64_t frame);
    /// Frees stopped and finished frames that are suspended.
    void Sweep();

  private:
    friend struct TaskInternals;
    void Resume(TaskState& s);
    std::vector<std::unique_ptr<TaskState>> tasks_;
    std::uint64_t nextId_ = 1;
    bool resuming_ = false;
    // The frame's clocks, read by the waits while a task suspends.
    double gameTime_ = 0;
    double realTime_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace fw::platform
