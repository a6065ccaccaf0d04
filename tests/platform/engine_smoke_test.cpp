/*
 * Runs one component through creation, sixty frames and destruction, counting its callbacks and
 * the passes of a task that sleeps half a second at a time.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene.h"

namespace fw::platform {
namespace {

struct Counter : ComponentOf<Counter> {
    int awake = 0, start = 0, update = 0, ticks = 0;
    void Awake() override { ++awake; }
    void Start() override { ++start; }
    void Update() override { ++update; }
    Task Tick() {
        for (;;) {
            ++ticks;
            co_await WaitForSeconds{0.5f};
        }
    }
};

TEST(EngineSmoke, LifecycleAndTasks) {
    Engine engine;
    auto& o = NewObject("A");
    auto& c = o.AddComponent<Counter>();
    EXPECT_EQ(c.awake, 1);
    c.StartTask(c.Tick(), "Tick");
    EXPECT_EQ(c.ticks, 1);
    for (int i = 0; i < 60; ++i) engine.Step(1.f / 60);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.update, 60);
    // One pass inside StartTask, then one after each half of the second that 60 frames last: 1 + 2
    // = 3.
    EXPECT_EQ(c.ticks, 3);
    EXPECT_EQ(Find("A"), &o);
    Destroy(&o);
    EXPECT_EQ(Find("A"), nullptr);
    engine.Step(1.f / 60);
}

}  // namespace
}  // namespace fw::platform
