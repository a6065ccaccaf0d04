// The per-frame update lists while they change: components that leave and rejoin them during a
// walk, in execution order and, among equals, in the order they joined.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_fixture.h"

namespace fw::platform {
namespace {

using test::EngineTest;
using test::Hook;

using UpdateListTest = EngineTest;

TEST_F(UpdateListTest, ComponentsLeavingAndRejoiningDuringAWalkKeepTheOrder) {
    std::string frame;
    std::vector<Hook*> hooks;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        Hook proto;
        proto.order = std::string(name) == "E" ? -10 : 0;
        proto.update = [&frame, name](Hook&) { frame += name; };
        hooks.push_back(&NewObject(name).AddComponent<Hook>(proto));
    }
    Hook& a = *hooks[0];
    Hook& b = *hooks[1];
    Hook& d = *hooks[3];
    Frames(1);
    EXPECT_EQ(frame, "EABCD");

    // A takes B out and back in (B misses this walk and goes behind its equals), hides D
    // before its turn, and adds F, which starts with the next frame.
    a.update = [&](Hook&) {
        frame += "A";
        b.SetEnabled(false);
        b.SetEnabled(true);
        d.gameObject().SetActive(false);
        Hook late;
        late.update = [&frame](Hook&) { frame += "F"; };
        NewObject("F").AddComponent<Hook>(late);
        a.update = [&frame](Hook&) { frame += "A"; };
    };
    frame.clear();
    Frames(1);
    EXPECT_EQ(frame, "EAC");

    frame.clear();
    Frames(1);
    EXPECT_EQ(frame, "EACBF");

    // Shown again, D joins behind the others of its order; a component that destroys itself
    // mid-walk leaves the rest of the walk as it was.
    d.gameObject().SetActive(true);
    b.update = [&frame](Hook& self) {
        frame += "B";
        Destroy(&self.gameObject());
    };
    frame.clear();
    Frames(1);
    EXPECT_EQ(frame, "EACBFD");

    frame.clear();
    Frames(1);
    EXPECT_EQ(frame, "EACFD");
}

}  // namespace
}  // namespace fw::platform
