// The lookup rule: what may be missing is null and said once per scene, what the scene
// guarantees is a MissingObject naming the path, and either way the frame goes on.

#include "platform/core/lookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/engine_fixture.h"

namespace fw::platform::test {
namespace {

class Marker : public ComponentOf<Marker> {};

// A component kind nothing in the scene carries.
class Absent : public ComponentOf<Absent> {};

// "Dash/Gauge" (with a Marker) and a hidden "Dash/Lamp".
void BuildDash() {
    GameObject& dash = NewObject("Dash");
    NewObject("Gauge", &dash.transform()).AddComponent<Marker>();
    NewObject("Lamp", &dash.transform()).SetActive(false);
}

class LookupTest : public EngineTest {
  protected:
    LookupTest() {
        // One builder under two names: the second scene holds the same objects by name, so only
        // the load itself can explain a path being said again.
        SceneManager::Register("LookupTest.Dash", BuildDash);
        SceneManager::Register("LookupTest.Other", BuildDash);
        Scenes().LoadSceneNow("LookupTest.Dash");
    }

    /// Runs `look` in a component's Update for `frames` frames.
    void EveryFrame(int frames, std::function<void()> look) {
        Hook& hook = NewObject("Looker").AddComponent<Hook>();
        hook.update = [look](Hook&) { look(); };
        Frames(frames);
        // The hook goes and a frame ends before this returns, so no later frame can call `look`
        // once the caller's locals are gone.
        Destroy(&hook.gameObject());
        Frames(1);
    }
};

TEST_F(LookupTest, WhatThereIsIsFoundSilentlyHiddenOrNot) {
    GameObject* dash = FindOptional("Dash");
    ASSERT_NE(dash, nullptr);
    // Transform::Find plus GetComponent reaches the same component by another route, so the path
    // lookup is checked against something other than itself.
    EXPECT_EQ(FindOptionalComponent<Marker>("Dash/Gauge"),
              dash->transform().Find("Gauge")->gameObject().GetComponent<Marker>());
    // Two nulls would also compare equal here; the next expectation rules that out.
    EXPECT_EQ(OptionalChild(dash, "Lamp"), Child(dash, "Lamp"));
    EXPECT_NE(Child(dash, "Lamp"), nullptr) << "hidden objects are found";
    EXPECT_EQ(&FindRequired("Dash/Gauge"), FindOptional("Dash/Gauge"));
    EXPECT_EQ(&FindRequiredComponent<Marker>("Dash/Gauge"),
              FindOptionalComponent<Marker>("Dash/Gauge"));
    EXPECT_EQ(&RequiredChild(*dash, "Gauge"), FindOptional("Dash/Gauge"));
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// Each optional miss, looked up every frame, is null and said once, naming the path.
struct OptionalMiss {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* name;
    std::function<bool()> lookUpIsNull;
    const char* said;
};

// LookupTest already derives from gtest's test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class OptionalMissTest : public LookupTest, public ::testing::WithParamInterface<OptionalMiss> {};

TEST_P(OptionalMissTest, IsNullAndSaidOnceWhateverTheFrames) {
    bool allNull = true;
    // The lookup stands left of &&, so it still runs in every frame after one has failed; the
    // other way round, a false allNull would skip it.
    EveryFrame(30, [&] { allNull = GetParam().lookUpIsNull() && allNull; });
    EXPECT_TRUE(allNull);
    ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
    EXPECT_NE(logged[0].find(GetParam().said), std::string::npos) << logged[0];
}

// The lambdas run inside the tests, after the fixture has loaded the scene; registering the cases
// looks nothing up. When the object itself is missing, the line is about the object and not the
// component. Child lookups name the joined path: "Dash" and "Bulb" give "Dash/Bulb".
INSTANTIATE_TEST_SUITE_P(
    Kinds, OptionalMissTest,
    ::testing::Values(
        OptionalMiss{"Object", [] { return FindOptional("Dash/Radial") == nullptr; },
                     "\"Dash/Radial\" is not in the scene"},
        OptionalMiss{"Component",
                     [] { return FindOptionalComponent<Absent>("Dash/Gauge") == nullptr; },
                     "\"Dash/Gauge\" has no "},
        OptionalMiss{"ComponentOfAMissingObject",
                     [] { return FindOptionalComponent<Marker>("Dash/Radial") == nullptr; },
                     "\"Dash/Radial\" is not in the scene"},
        OptionalMiss{"Child", [] { return OptionalChild(Find("Dash"), "Bulb") == nullptr; },
                     "\"Dash/Bulb\" is not in the scene"},
        OptionalMiss{
            "ComponentOfAChild",
            [] { return OptionalChildComponent<Absent>(Find("Dash"), "Gauge") == nullptr; },
            "\"Dash/Gauge\" has no "},
        OptionalMiss{"ChildComponent",
                     [] { return OptionalChildComponent<Marker>(Find("Dash"), "Bulb") == nullptr; },
                     "\"Dash/Bulb\" is not in the scene"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookupTest, WithoutAParentThereIsNothingToLookInAndNothingIsSaid) {
    EXPECT_EQ(Child(nullptr, "Lamp"), nullptr);
    EXPECT_EQ(ChildComponent<Marker>(nullptr, "Gauge"), nullptr);
    EXPECT_EQ(OptionalChild(nullptr, "Lamp"), nullptr);
    EXPECT_EQ(OptionalChildComponent<Marker>(nullptr, "Gauge"), nullptr);
    // The free SetActive takes a pointer and ignores null, so a lookup's result can be passed on
    // unchecked.
    SetActive(nullptr, true);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(LookupTest, EachPathIsSaidOnceAndEveryLoadedSceneAfresh) {
    // Two paths in turn for three rounds make six misses but two lines. Remembering only the last
    // path said would log all six.
    for (int i = 0; i < 3; ++i) {
        FindOptional("Dash/Radial");
        FindOptional("Dash/Needle");
    }
    EXPECT_EQ(LoggedWith({"Dash/Radial"}), 1);
    EXPECT_EQ(LoggedWith({"Dash/Needle"}), 1);

    // LoggedWith counts over the whole test, so the 2 below is one line from each scene; the
    // second lookup here adds none.
    Scenes().LoadSceneNow("LookupTest.Other");
    FindOptional("Dash/Radial");
    FindOptional("Dash/Radial");
    EXPECT_EQ(LoggedWith({"Dash/Radial"}), 2) << "a new scene says it once more";
}

TEST_F(LookupTest, SetActiveShowsAndHidesWhatThereIs) {
    GameObject* lamp = Child(Find("Dash"), "Lamp");
    SetActive(lamp, true);
    EXPECT_TRUE(lamp->activeSelf());
    SetActive(lamp, false);
    EXPECT_FALSE(lamp->activeSelf());
}

// Each required miss throws MissingObject naming the path, and says so once; debug builds stop
// at an assertion instead.
struct RequiredMiss {
    const char* name;
    std::function<void()> lookUp;
    // Without quotes; the test adds them, so a longer path that merely contains this one doesn't
    // count.
    const char* path;
};

class RequiredMissTest : public LookupTest, public ::testing::WithParamInterface<RequiredMiss> {};

TEST_P(RequiredMissTest, ThrowsMissingObjectNamingThePath) {
    // Debug builds run the statement in a child process, so this string stays empty in the test
    // itself. Release builds run it in place, which is why the checks on it stand under NDEBUG.
    std::string message;
    EXPECT_DEBUG_DEATH(
        {
            try {
                GetParam().lookUp();
            } catch (const MissingObject& e) {
                message = e.what();
            }
        },
        "relies on is missing");
#ifdef NDEBUG
    EXPECT_NE(message.find(std::string("\"") + GetParam().path + "\""), std::string::npos)
        << message;
    EXPECT_EQ(LoggedWith({GetParam().path, "must have"}), 1) << testing::PrintToString(logged);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RequiredMissTest,
    ::testing::Values(RequiredMiss{"Object", [] { FindRequired("Dash/Radial"); }, "Dash/Radial"},
                      RequiredMiss{"Component", [] { FindRequiredComponent<Absent>("Dash/Gauge"); },
                                   "Dash/Gauge"},
                      RequiredMiss{"Child", [] { RequiredChild(*Find("Dash"), "Bulb"); },
                                   "Dash/Bulb"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef NDEBUG
// A required object missing in a frame: the frame loop reports it and the other components still
// run; a guarded caller gets null and goes on itself.
TEST_F(LookupTest, ARequiredMissDoesNotStopTheFrame) {
    GameObject& looker = NewObject("Looker");
    Hook& strict = looker.AddComponent<Hook>();
    // The throwing hook is ordered to run first. If the guarded hook went ahead of it, guardedRan
    // would reach 5 even if the throw ended the frame.
    strict.order = -1;
    strict.update = [](Hook&) { FindRequired("Dash/Radial"); };
    int guardedRan = 0;
    Hook& guarded = looker.AddComponent<Hook>();
    guarded.update = [&](Hook&) {
        if (!RequiredComponentOrNull<Marker>("Dash/Needle")) ++guardedRan;
    };
    Frames(5);
    EXPECT_EQ(guardedRan, 5);
    EXPECT_EQ(LoggedWith({"Dash/Needle", "must have"}), 1) << testing::PrintToString(logged);
    // Only a lower bound: the lookup logs the miss and the frame loop reports the exception as
    // well.
    EXPECT_GE(LoggedWith({"Dash/Radial"}), 1) << testing::PrintToString(logged);
}
#endif

}  // namespace
}  // namespace fw::platform::test
