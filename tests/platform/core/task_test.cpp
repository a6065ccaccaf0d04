// Timed tasks: waits in game time, real time and frames; stopping by handle, by name and all at
// once; lifetime bound to the owning component; nested tasks; tasks that stop themselves or
// destroy their owner.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine_fixture.h"

namespace fw::platform {
namespace {

using test::EngineTest;
using test::kFrame;

// Counts live coroutine frames: a frame that is freed destroys its locals.
struct Alive {
    // The counter is only pointed to, so it must outlive each frame that holds one of these.
    explicit Alive(int* count) : count_(count) { ++*count_; }
    // A copy would lower the count on destruction without ever having raised it.
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    ~Alive() { --*count_; }

  private:
    int* count_;
};

class Blinker : public ComponentOf<Blinker> {
  public:
    int ticks = 0;
    // Raised and lowered by the Alive local in the coroutines below, so it equals the number of
    // their frames still allocated. Once has no such local and is not counted.
    int alive = 0;
    std::vector<std::string> trace;

    Task Blink(float seconds) {
        Alive a(&alive);
        for (;;) {
            // Counting before the wait makes the first tick happen inside StartTask, so after n
            // completed waits ticks is n + 1.
            ++ticks;
            co_await WaitForSeconds{seconds};
        }
    }
    Task BlinkReal(float seconds) {
        Alive a(&alive);
        for (;;) {
            ++ticks;
            co_await WaitForRealSeconds{seconds};
        }
    }
    Task EveryFrame(int* counter) {
        Alive a(&alive);
        for (;;) {
            ++*counter;
            co_await NextFrame{};
        }
    }
    Task Once(float seconds) {
        trace.push_back("begin");
        co_await WaitForSeconds{seconds};
        trace.push_back("end");
    }
    // The name is taken by value so that the coroutine frame owns its copy across the waits.
    Task Step(std::string name, int frames) {
        Alive a(&alive);
        for (int i = 0; i < frames; ++i) {
            trace.push_back(name + std::to_string(i));
            // The wait also follows the last entry, so Step(name, 2) returns to its parent two
            // frames after it began.
            co_await NextFrame{};
        }
    }
    // Takes three frames in all: "inner0" at the start, "inner1" on the first, "outer middle" and
    // "second0" together on the second, and "outer end" on the third.
    Task Outer() {
        Alive a(&alive);
        trace.push_back("outer begin");
        co_await Step("inner", 2);
        trace.push_back("outer middle");
        co_await Step("second", 1);
        trace.push_back("outer end");
    }
};

using TimedTaskTest = EngineTest;

TEST_F(TimedTaskTest, RunsToItsFirstWaitAtOnceThenResumesWhenTheWaitIsOver) {
    Blinker& b = NewObject("Lamp").AddComponent<Blinker>();
    b.StartTask(b.Blink(0.5f), "Blink");
    EXPECT_EQ(b.ticks, 1);
    // A frame is 1/60 s, so a wait of 0.5 s ends on the 30th frame and must still be pending after
    // 29.
    Frames(29);
    EXPECT_EQ(b.ticks, 1);
    Frames(1);  // 0.5 s of game time
    EXPECT_EQ(b.ticks, 2);
    Frames(30);
    EXPECT_EQ(b.ticks, 3);

    int frames = 0;
    b.StartTask(b.EveryFrame(&frames));
    EXPECT_EQ(frames, 1);
    Frames(5);
    EXPECT_EQ(frames, 6);  // once a frame, never twice

    b.StartTask(b.Once(0));
    EXPECT_EQ(b.trace, (std::vector<std::string>{"begin"}));  // a zero wait still yields the frame
    Frames(1);
    EXPECT_EQ(b.trace, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(TimedTaskTest, GameTimeWaitsStandStillAtTimeScaleZeroAndRealTimeWaitsDoNot) {
    Blinker& game = NewObject("Game").AddComponent<Blinker>();
    Blinker& real = NewObject("Real").AddComponent<Blinker>();
    game.StartTask(game.Blink(0.25f));
    real.StartTask(real.BlinkReal(0.25f));
    // Set before any frame is stepped, which is why game time can be compared with exactly zero
    // below.
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(game.ticks, 1);
    // 60 frames are one real second, which holds four waits of 0.25 s; with the tick at the start
    // that makes five.
    EXPECT_EQ(real.ticks, 5);
    EXPECT_EQ(Time::time(), 0.0);
    // At half speed 30 frames advance game time by 30 / 60 × 0.5 = 0.25 s, just enough for one
    // wait.
    Time::SetTimeScale(0.5f);
    Frames(30);  // 0.25 s of game time
    EXPECT_EQ(game.ticks, 2);
    Time::SetTimeScale(1);
}

TEST_F(TimedTaskTest, WaitUntilResumesOnTheFirstFrameTheConditionHolds) {
    Blinker& b = NewObject("Loader").AddComponent<Blinker>();
    bool ready = false;
    struct Waiter {
        // A static function taking pointers keeps its arguments in the coroutine frame. A
        // capturing lambda used as the coroutine would leave its captures in the closure object,
        // which may be gone by the time the task resumes. The component passed to StartTask need
        // not define the coroutine itself.
        static Task Run(bool* flag, std::vector<std::string>* trace) {
            co_await WaitUntil{[flag] { return *flag; }};
            trace->push_back("ready");
        }
    };
    b.StartTask(Waiter::Run(&ready, &b.trace));
    Frames(3);
    EXPECT_TRUE(b.trace.empty());
    ready = true;
    Frames(1);
    EXPECT_EQ(b.trace, (std::vector<std::string>{"ready"}));
}

TEST_F(TimedTaskTest, StopsByHandleByNameOrAllOfAComponent) {
    Blinker& a = NewObject("A").AddComponent<Blinker>();
    Blinker& b = NewObject("B").AddComponent<Blinker>();
    // Each counter reaches 1 inside StartTask and then gains one per frame, so a stopped task
    // shows up as a number that no longer grows.
    int gear = 0, blink = 0, other = 0, bGear = 0;
    const TaskHandle gearTask = a.StartTask(a.EveryFrame(&gear), "Gear");
    a.StartTask(a.EveryFrame(&blink), "Blink");
    a.StartTask(a.EveryFrame(&other));
    const TaskHandle bGearTask = b.StartTask(b.EveryFrame(&bGear), "Gear");
    EXPECT_EQ(a.alive, 3);
    EXPECT_TRUE(a.IsTaskRunning(gearTask));

    a.StopTask("Gear");  // by name: only this component's task of that name
    EXPECT_FALSE(a.IsTaskRunning(gearTask));
    EXPECT_TRUE(b.IsTaskRunning(bGearTask));
    EXPECT_EQ(a.alive, 2);  // a suspended frame is freed at once
    Frames(2);
    // Gear was stopped before any frame and keeps its starting 1, while the other tasks reach 1 +
    // 2 = 3.
    EXPECT_EQ(gear, 1);
    EXPECT_EQ(blink, 3);
    EXPECT_EQ(bGear, 3);

    b.StopTask(bGearTask);  // by handle
    EXPECT_EQ(b.alive, 0);
    // Also ends the task that was started without a name.
    a.StopAllTasks();
    EXPECT_EQ(a.alive, 0);
    Frames(2);
    EXPECT_EQ(blink, 3);
    EXPECT_EQ(other, 3);
    EXPECT_EQ(bGear, 3);

    // Handles of ended tasks stay harmless.
    b.StopTask(bGearTask);
    a.StopTask(TaskHandle{});
    a.StopTask("Nothing");
    EXPECT_FALSE(b.IsTaskRunning(bGearTask));
    // The zero wait ends on the next frame and the coroutine returns, so this handle belongs to a
    // task that finished by itself rather than one that was stopped.
    const TaskHandle done = a.StartTask(a.Once(0));
    Frames(1);
    EXPECT_FALSE(a.IsTaskRunning(done));
    a.StopTask(done);
}

TEST_F(TimedTaskTest, EndsWithItsOwnerAndKeepsRunningWhileHiddenOrDisabled) {
    GameObject& mirror = NewObject("Mirror");
    Blinker& b = mirror.AddComponent<Blinker>();
    int frames = 0;
    b.StartTask(b.EveryFrame(&frames));
    b.StartTask(b.Outer());
    mirror.SetActive(false);
    Frames(3);
    // One count at the start plus three while the object was inactive.
    EXPECT_EQ(frames, 4);
    // Disabled before the object is shown again, so the next frame tests a disabled component on
    // an active object.
    b.SetEnabled(false);
    mirror.SetActive(true);
    Frames(1);
    EXPECT_EQ(frames, 5);

    // Destroying the component frees its frames at once, nested ones included.
    Blinker& other = NewObject("Other").AddComponent<Blinker>();
    const TaskHandle nested = other.StartTask(other.Outer());
    int otherFrames = 0;
    other.StartTask(other.EveryFrame(&otherFrames));
    EXPECT_EQ(other.alive, 3);  // outer, its inner step, the frame counter
    Destroy(&other);
    // Checked without stepping a frame, because the frames have to be freed inside Destroy itself.
    EXPECT_EQ(other.alive, 0);
    EXPECT_FALSE(engine.tasks().IsRunning(nested));

    // Destroying the object does the same for every component on it and below it.
    GameObject& child = NewObject("Glass", &mirror.transform());
    Blinker& below = child.AddComponent<Blinker>();
    int belowFrames = 0;
    below.StartTask(below.EveryFrame(&belowFrames));
    Destroy(&mirror);
    EXPECT_EQ(b.alive, 0);
    EXPECT_EQ(below.alive, 0);
    Frames(2);
    // None of the counters moves after its owner is destroyed, even though two more frames run.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(belowFrames, 1);
    EXPECT_EQ(otherFrames, 1);
    EXPECT_EQ(engine.tasks().Count(), 0u);
}

TEST_F(TimedTaskTest, AwaitedTaskRunsInsideItsParent) {
    Blinker& b = NewObject("Seq").AddComponent<Blinker>();
    // This one handle stands for the whole chain: it reports running while a nested Step is
    // waiting and ends only when Outer returns.
    const TaskHandle h = b.StartTask(b.Outer());
    EXPECT_EQ(b.trace, (std::vector<std::string>{"outer begin", "inner0"}));
    Frames(1);
    EXPECT_EQ(b.trace.back(), "inner1");
    Frames(1);
    // When the inner Step finishes, its parent resumes in the same frame and runs on to the second
    // Step's first wait, so two entries are added at once.
    EXPECT_EQ(b.trace, (std::vector<std::string>{"outer begin", "inner0", "inner1", "outer middle",
                                                 "second0"}));
    EXPECT_TRUE(b.IsTaskRunning(h));
    Frames(1);
    EXPECT_EQ(b.trace.back(), "outer end");
    EXPECT_FALSE(b.IsTaskRunning(h));
    EXPECT_EQ(b.alive, 0);
}

// Stops or destroys from inside the running task; what follows runs up to the next wait only.
class SelfStopper : public ComponentOf<SelfStopper> {
  public:
    // The trace and the counter live in the test rather than in the component, so they can still
    // be read after the component is destroyed.
    std::vector<std::string>* trace = nullptr;
    int* alive = nullptr;
    // Assigned from StartTask's result, which arrives only after the task has run to its first
    // wait. The task may therefore read it only after that wait.
    TaskHandle self;

    Task StopByHandle() {
        Alive a(alive);
        trace->push_back("run");
        co_await NextFrame{};
        StopTask(self);
        trace->push_back("after stop");
        co_await NextFrame{};
        trace->push_back("never");
    }
    Task StopByName() {
        Alive a(alive);
        // Runs before the first wait, while StartTask has not yet returned a handle, so the task
        // must already be findable by name here.
        StopTask("Self");
        trace->push_back("stopped at once");
        co_await NextFrame{};
        trace->push_back("never");
    }
    Task DestroyOwner() {
        Alive a(alive);
        co_await NextFrame{};
        Destroy(&gameObject());
        // The object's name must still be readable right after Destroy, as the task runs on to its
        // next wait.
        trace->push_back(gameObject().name() + " destroyed");
        co_await WaitForSeconds{0.1f};
        trace->push_back("never");
    }
    Task DestroyOwnerInside() {
        Alive a(alive);
        // The destruction happens in the nested task, so both frames have to go: Inner's and this
        // one, which is suspended here.
        co_await Inner();
        trace->push_back("never");
    }
    Task Inner() {
        Alive a(alive);
        co_await NextFrame{};
        Destroy(this);
        trace->push_back("inner after destroy");
        co_await NextFrame{};
        trace->push_back("never");
    }
    Task Throw() {
        Alive a(alive);
        // Waiting first moves the failure out of StartTask and into a normal resume by the engine.
        co_await NextFrame{};
        (void)Require("UI/Missing/Panel");
        trace->push_back("never");
    }
};

TEST_F(TimedTaskTest, TaskMayStopItselfOrDestroyItsOwner) {
    std::vector<std::string> trace;
    int alive = 0;
    // The pointers are set before the task starts, because StartTask runs the body at once and its
    // Alive local writes through them.
    auto make = [&](const char* name) -> SelfStopper& {
        SelfStopper& s = NewObject(name).AddComponent<SelfStopper>();
        s.trace = &trace;
        s.alive = &alive;
        return s;
    };
    SelfStopper& byHandle = make("ByHandle");
    byHandle.self = byHandle.StartTask(byHandle.StopByHandle());
    SelfStopper& byName = make("ByName");
    byName.StartTask(byName.StopByName(), "Self");
    SelfStopper& destroyer = make("Destroyer");
    destroyer.StartTask(destroyer.DestroyOwner());
    SelfStopper& nested = make("Nested");
    nested.StartTask(nested.DestroyOwnerInside());
    SelfStopper& thrower = make("Thrower");
    const TaskHandle throwing = thrower.StartTask(thrower.Throw(), "Check");
    EXPECT_EQ(trace, (std::vector<std::string>{"run", "stopped at once"}));
    // One frame each for ByHandle, Destroyer and Thrower, and two for Nested, whose inner task
    // counts as well.
    EXPECT_EQ(alive, 5);  // the task stopped by name is freed when it suspends

    Frames(1);
    // New entries appear in the order the tasks were started. Thrower adds none, since its task
    // ends at the failing call.
    EXPECT_EQ(trace, (std::vector<std::string>{"run", "stopped at once", "after stop",
                                               "Destroyer destroyed", "inner after destroy"}));
    EXPECT_EQ(Find("Destroyer"), nullptr);
    EXPECT_FALSE(thrower.IsTaskRunning(throwing));
    // The failure is logged once, and the entry names the task, its object and the path that was
    // asked for.
    EXPECT_EQ(LoggedWith({"Check", "Thrower", "UI/Missing/Panel"}), 1)
        << testing::PrintToString(logged);
    EXPECT_EQ(alive, 0);
    // Ten frames are about 0.17 s, longer than Destroyer's 0.1 s wait, so a task that had survived
    // would have added "never" by now.
    Frames(10);
    EXPECT_EQ(trace.size(), 5u);
    EXPECT_EQ(engine.tasks().Count(), 0u);
}

// Starts a fade-out as it is destroyed.
class Fader : public ComponentOf<Fader> {
  public:
    // Points to a counter outside the component, so it can be read after the component is gone.
    int* steps = nullptr;
    void OnDestroy() override { StartTask(FadeOut()); }
    Task FadeOut() {
        for (;;) {
            ++*steps;
            co_await NextFrame{};
        }
    }
};

bool TaskStartedInOnDestroyDiesWithItsOwner() {
    // Builds its own engine instead of using the fixture, because the whole scenario runs in the
    // child process.
    Engine engine;
    int steps = 0;
    Fader& fader = NewObject("Panel").AddComponent<Fader>();
    fader.steps = &steps;
    Destroy(&fader.gameObject());
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    // Up to one step is accepted: zero if the task never starts, one if it runs only to its first
    // wait.
    return engine.tasks().Count() == 0 && steps <= 1;
}

// A task started from OnDestroy must not outlive the component. Run in a child process because
// today the task resumes on the freed component.
TEST(TimedTaskLifetimeTest, ATaskStartedInOnDestroyEndsWithItsOwner) {
    // The result travels back as the exit code. A child that crashes does not exit with code 0, so
    // that also fails the test.
    EXPECT_EXIT(std::exit(TaskStartedInOnDestroyDiesWithItsOwner() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(TimedTaskTest, ADestroyedComponentStartsNoTask) {
    Blinker& b = NewObject("Gone").AddComponent<Blinker>();
    Destroy(&b);
    // Calling Blink only creates the coroutine; its body runs when StartTask accepts it. A refused
    // task therefore leaves both counters at zero and gives an empty handle.
    const TaskHandle h = b.StartTask(b.Blink(0.1f));
    EXPECT_FALSE(h);
    EXPECT_EQ(b.ticks, 0);
    EXPECT_EQ(b.alive, 0);
    Frames(1);
}

TEST_F(TimedTaskTest, ResumesAfterUpdateAndBeforeLateUpdate) {
    std::vector<std::string> order;
    test::Hook& hook = NewObject("Phases").AddComponent<test::Hook>();
    hook.update = [&](test::Hook&) { order.push_back("Update"); };
    hook.lateUpdate = [&](test::Hook&) { order.push_back("LateUpdate"); };
    struct Marker {
        static Task Run(std::vector<std::string>* out) {
            for (;;) {
                // Waiting before the first entry keeps StartTask itself from adding one, so each
                // "task" in the list comes from a resume within a frame.
                co_await NextFrame{};
                out->push_back("task");
            }
        }
    };
    hook.StartTask(Marker::Run(&order));
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"Update", "task", "LateUpdate", "Update", "task",
                                               "LateUpdate"}));
}

}  // namespace
}  // namespace fw::platform
