#pragma once
// The task scheduler's insides, for core alone: the state kept per started task, the frame's
// clocks the engine sets and the waits read, and the scheduler of the running engine.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/task.h"

namespace fw::platform {

/// What the scheduler keeps per started task.
struct TaskState {
    enum class Wait { None, GameTime, RealTime, NextFrame, Until };
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::string name;
    Task::Handle root;  // owned
    Task::Handle leaf;  // the innermost frame, which is suspended
    Wait wait = Wait::None;
    double wakeAt = 0;
    std::uint64_t wakeFrame = 0;
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

struct TaskInternals {
    /// Sets the clocks at the start of a frame, so tasks started before ResumeDue wait from now.
    static void SetClocks(TaskScheduler& s, double gameTime, double realTime, std::uint64_t frame) {
        s.gameTime_ = gameTime;
        s.realTime_ = realTime;
        s.frame_ = frame;
    }
    static double GameTime(const TaskScheduler& s) { return s.gameTime_; }
    static double RealTime(const TaskScheduler& s) { return s.realTime_; }
    static std::uint64_t Frame(const TaskScheduler& s) { return s.frame_; }
};

/// The scheduler of the running engine (set by the engine).
TaskScheduler& CurrentScheduler();
void SetCurrentScheduler(TaskScheduler* scheduler);

}  // namespace fw::platform
