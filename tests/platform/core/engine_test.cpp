// The frame loop: phase order, fixed steps, the clock, failures in callbacks, application pause
// and quit, and scenes (load by name, deferred and asynchronous loads, objects kept across loads).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/resources.h"
#include "platform/engine_fixture.h"

namespace fw::platform {
namespace {

using test::EngineTest;
using test::Hook;
using test::IndexOf;
using test::kFrame;
using test::Probe;
using Lines = std::vector<std::string>;

// Writes every phase the engine drives into a shared list.
class PhaseSystem : public EngineSystem {
  public:
    // Keeps only a reference, so frames may be run only while the caller's list is alive.
    explicit PhaseSystem(Lines& out) : out_(out) {}
    void BeginFrame(Engine&) override { out_.push_back("BeginFrame"); }
    void FixedStep(Engine&, float) override { out_.push_back("FixedStep"); }
    void BeforeUpdate(Engine&) override { out_.push_back("BeforeUpdate"); }
    void LateFrame(Engine&) override { out_.push_back("LateFrame"); }

  private:
    Lines& out_;
};

Task MarkEveryFrame(Lines* out) {
    for (;;) {
        // Waits before the first write, so starting the task adds nothing to the list and the
        // first "Task" belongs to the first frame.
        co_await NextFrame{};
        out->push_back("Task");
    }
}

using FrameLoopTest = EngineTest;

TEST_F(FrameLoopTest, RunsThePhasesInOrder) {
    Lines phases;
    engine.AddSystem(std::make_unique<PhaseSystem>(phases));
    // With the step as long as the frame, one fixed step falls due per frame, which keeps the
    // expected list free of rounding.
    engine.time().fixedDeltaTime = kFrame;
    Hook& hook = NewObject("Phases").AddComponent<Hook>();
    hook.start = [&](Hook&) { phases.push_back("Start"); };
    hook.fixedUpdate = [&](Hook&) { phases.push_back("FixedUpdate"); };
    hook.update = [&](Hook&) { phases.push_back("Update"); };
    hook.lateUpdate = [&](Hook&) { phases.push_back("LateUpdate"); };
    hook.StartTask(MarkEveryFrame(&phases));
    Frames(2);
    const Lines frame{"BeginFrame", "FixedUpdate", "FixedStep",  "BeforeUpdate",
                      "Update",     "Task",        "LateUpdate", "LateFrame"};
    // Start comes once, in the first frame, after BeginFrame and ahead of the first FixedUpdate.
    // The first frame is therefore BeginFrame, Start and the other seven phases, and the second is
    // the plain list of eight.
    Lines expected{"BeginFrame", "Start"};
    expected.insert(expected.end(), frame.begin() + 1, frame.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(phases, expected);
}

TEST_F(FrameLoopTest, FixedStepsFollowTheStepAndNeverLoopForAZeroStep) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float fixedStep;
        float timeScale;
        float frameSeconds;
        int frames;
        int expectedSteps;
    };
    // Steps due are the scaled time divided by the step. Six frames at 60 fps are 0.1 s, which
    // holds 5 steps of 0.02 s. In slow motion the same frames give 0.002 s, again 5 steps of
    // 0.0004 s. The 5 s frame counts as a third of a second, which is 16 steps, and the limit per
    // frame cuts that to 8.
    const Case cases[] = {
        {"50 Hz physics at 60 fps", 0.02f, 1, kFrame, 6, 5},
        {"one step a frame", kFrame, 1, kFrame, 10, 10},
        {"paused physics: step 0", 0, 1, kFrame, 10, 0},
        {"negative step", -0.02f, 1, kFrame, 10, 0},
        {"step not a number", kNaN, 1, kFrame, 10, 0},
        {"time scale 0", 0.02f, 0, kFrame, 10, 0},
        {"slow motion", 0.0004f, 0.02f, kFrame, 6, 5},
        {"tiny step: capped at 8 a frame", 0.0004f, 1, kFrame, 3, 24},
        {"a long frame counts a third of a second, capped", 0.02f, 1, 5.f, 1, 8},
    };
    for (const Case& c : cases) {
        // The fixture's engine is alive as well. The local one must exist before NewObject is
        // called, so that the object lands in the engine being stepped.
        Engine local;
        int fixedUpdates = 0;
        // The hook is filled in first and handed to AddComponent as the value to build the
        // component from.
        Hook proto;
        proto.fixedUpdate = [&](Hook&) { ++fixedUpdates; };
        NewObject("Physics").AddComponent<Hook>(proto);
        local.time().fixedDeltaTime = c.fixedStep;
        local.time().timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i) local.Step(c.frameSeconds);
        EXPECT_EQ(fixedUpdates, c.expectedSteps) << c.what;
        // A frame counts even when no fixed step or game time came out of it.
        EXPECT_EQ(local.time().frameCount, static_cast<std::uint64_t>(c.frames)) << c.what;
    }
}

TEST_F(FrameLoopTest, CatchUpDropsTheBacklogOfASlowFrame) {
    int fixedUpdates = 0;
    Hook& physics = NewObject("Physics").AddComponent<Hook>();
    physics.fixedUpdate = [&](Hook&) { ++fixedUpdates; };
    engine.time().fixedDeltaTime = 0.02f;
    engine.Step(1.f / 3);  // 16 steps due, 8 run
    EXPECT_EQ(fixedUpdates, 8);
    engine.Step(kFrame);  // the backlog is gone: at most the step this frame is due
    EXPECT_LE(fixedUpdates, 10);
    Frames(60);
    // Sixty frames are one second, or 50 steps, on top of the 8 and about 1 from before. Had the
    // backlog been kept, the total would be near 67, well outside the tolerance of 2.
    EXPECT_NEAR(fixedUpdates, 8 + 1 + 50, 2);
}

TEST_F(FrameLoopTest, ClockScalesGameTimeButNotRealTime) {
    Frames(30);
    EXPECT_NEAR(Time::time(), 0.5, 1e-5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), kFrame);
    // Thirty frames are half a second of real time. At scale 0 they leave game time at 0.5 while
    // real time reaches 1.0, and at scale 2 the next thirty add a full second, giving 1.5.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(Time::time(), 0.5, 1e-5);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-5);
    Time::SetTimeScale(2);
    Frames(30);
    EXPECT_NEAR(Time::time(), 1.5, 1e-5);
    EXPECT_EQ(Time::frameCount(), 90u);
    // Nonsense frame lengths count as nothing.
    engine.Step(-1);
    engine.Step(std::numeric_limits<float>::infinity());
    engine.Step(std::numeric_limits<float>::quiet_NaN());
    // The scale is still 2, so a counted step of -1 would have pulled the time back to -0.5.
    EXPECT_NEAR(Time::time(), 1.5, 1e-5);
}

// --- failures in callbacks ---

class Flaky : public ComponentOf<Flaky> {
  public:
    int updates = 0;
    void Update() override {
        // Counted before the lookup throws, so the number shows how often Update was called and
        // not how often it succeeded.
        ++updates;
        (void)Require("UI/DashBoard/Speed");  // not in this scene
    }
};

using CallbackFailureTest = EngineTest;

TEST_F(CallbackFailureTest, AnErrorEscapingUpdateIsLoggedOnceAndTheLoopGoesOn) {
    GameObject& dash = NewObject("Dash");
    Flaky& flaky = NewObject("Speedometer", &dash.transform()).AddComponent<Flaky>();
    Probe& bystander = NewObject("Bystander").AddComponent<Probe>(journal, "Bystander");
    Frames(10);
    EXPECT_EQ(flaky.updates, 10);
    // The bystander must get its Update in the same frames, so an error ends only the callback it
    // came from and not the pass over the components.
    EXPECT_EQ(bystander.updates, 10);
    // Ten failing updates leave one log line. That line has to name the component type, the
    // callback, the object's path and the path that was not found, since it is the only trace of
    // the failure.
    ASSERT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
    EXPECT_EQ(LoggedWith({"Flaky", "Update", "Dash/Speedometer", "UI/DashBoard/Speed"}), 1)
        << logged[0];
}

// Throws from every callback it has.
class Faulty : public ComponentOf<Faulty> {
  public:
    void Awake() override { Fail("Awake"); }
    void OnEnable() override { Fail("OnEnable"); }
    void Start() override { Fail("Start"); }
    void Update() override { Fail("Update"); }
    void LateUpdate() override { Fail("LateUpdate"); }
    void FixedUpdate() override { Fail("FixedUpdate"); }
    void OnDisable() override { Fail("OnDisable"); }
    void OnDestroy() override { Fail("OnDestroy"); }
    void OnApplicationPause(bool) override { Fail("OnApplicationPause"); }
    void OnApplicationQuit() override { Fail("OnApplicationQuit"); }
    bool OnMessage(std::string_view, std::string_view) override { Fail("OnMessage"); }

  private:
    // Marked noreturn so that OnMessage, which must give a bool, can end in this call without a
    // return statement.
    [[noreturn]] static void Fail(const char* where) {
        throw std::runtime_error(std::string("broken in ") + where);
    }
};

// Every callback's failure is logged once: one broken callback does not hide another.
TEST_F(CallbackFailureTest, EachCallbackFailureIsLoggedOnce) {
    GameObject& rig = NewObject("Rig");
    // Awake and OnEnable already fail inside this call. The errors are logged and do not reach the
    // test, and the component stays in place to receive its later callbacks.
    NewObject("Faulty", &rig.transform()).AddComponent<Faulty>();
    engine.time().fixedDeltaTime = kFrame;
    Frames(3);
    // Repeated on purpose: the second message fails just like the first and must not add a second
    // line.
    Find("Faulty")->SendMessage("RewardSuccess");
    Find("Faulty")->SendMessage("RewardSuccess");
    // The middle call is needed because setting the same pause state again is ignored. This way
    // the pause callback fails three times and is still logged once.
    App().SetPaused(true);
    App().SetPaused(false);
    App().SetPaused(true);
    // Brings on the first OnDisable failure and then a second OnEnable failure, which must stay
    // out of the log.
    Find("Faulty")->SetActive(false);
    Find("Faulty")->SetActive(true);
    Frames(1);
    // Has to come last, because no frames run after it. It brings out OnApplicationQuit and
    // OnDestroy, which nothing earlier in the test calls, and disables the component once more.
    engine.Quit();
    for (const char* callback :
         {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "FixedUpdate", "OnMessage",
          "OnApplicationPause", "OnApplicationQuit", "OnDisable", "OnDestroy"}) {
        // The expected text joins type, callback and path, as in "Faulty.Update on 'Rig/Faulty'".
        // Failures are told apart by callback, so a broken Awake does not silence a broken Update.
        const std::string where = std::string("Faulty.") + callback + " on 'Rig/Faulty'";
        EXPECT_EQ(LoggedWith({where, std::string("broken in ") + callback}), 1)
            << callback << "\n"
            << testing::PrintToString(logged);
    }
}

// --- application pause and quit ---

using AppPauseQuitTest = EngineTest;

TEST_F(AppPauseQuitTest, PauseAndQuitReachEveryActiveComponent) {
    GameObject& root = NewObject("Init");
    root.AddComponent<Probe>(journal, "Init");
    // The inner call runs first and makes Truck under Init, which puts Damage two levels below the
    // root.
    GameObject& deep = NewObject("Damage", &NewObject("Truck", &root.transform()).transform());
    deep.AddComponent<Probe>(journal, "Damage");
    deep.AddComponent<Probe>(journal, "Second");
    GameObject& hidden = NewObject("Hidden");
    hidden.AddComponent<Probe>(journal, "Hidden");
    hidden.SetActive(false);
    Frames(1);
    NewObject("Late").AddComponent<Probe>(journal, "Late");  // added after the first frame
    // Throws away the wake-up and start lines, so the next Take holds only what the pause causes.
    journal.Take();

    App().SetPaused(true);
    EXPECT_TRUE(App().paused());
    // The order is that of the hierarchy, with two components on one object in the order they were
    // added. Hidden is left out because its object is inactive.
    EXPECT_EQ(journal.Take(), (Lines{"Init.Pause", "Damage.Pause", "Second.Pause", "Late.Pause"}));
    App().SetPaused(true);  // already paused: nothing new
    EXPECT_TRUE(journal.Take().empty());
    App().SetPaused(false);
    EXPECT_EQ(journal.Take(),
              (Lines{"Init.Resume", "Damage.Resume", "Second.Resume", "Late.Resume"}));

    engine.Quit();
    const Lines lines = journal.Take();
    ASSERT_GE(lines.size(), 4u);
    // Everyone hears the quit before anything is torn down, so a component can still reach the
    // others in its quit callback.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
              (Lines{"Init.Quit", "Damage.Quit", "Second.Quit", "Late.Quit"}));
    // Then the scene goes, every component disabled before it is destroyed.
    for (const char* label : {"Init", "Damage", "Second", "Late"}) {
        const int disabled = IndexOf(lines, std::string(label) + ".OnDisable");
        const int destroyed = IndexOf(lines, std::string(label) + ".OnDestroy");
        // Indexes 0 to 3 are the quit lines, so a valid disable comes later. The check also fails
        // when the line is missing, because IndexOf then gives -1.
        EXPECT_GT(disabled, 3) << label;
        EXPECT_GT(destroyed, disabled) << label;
    }
    EXPECT_EQ(IndexOf(lines, "Hidden.Quit"), -1);
    EXPECT_EQ(engine.scene().ObjectCount(), 0u);
    Frames(2);  // a quit engine no longer runs frames
    // The count stays at the one frame run before the quit.
    EXPECT_EQ(Time::frameCount(), 1u);
}

// --- scenes ---

using SceneLoadTest = EngineTest;

TEST_F(SceneLoadTest, LoadsByNameAtTheEndOfTheFrameAndIgnoresUnknownNames) {
    std::vector<std::string> loaded;
    Scenes().AddLoadedListener([&](const std::string& name) { loaded.push_back(name); });
    SceneManager::Register("SceneTest.Welcome", [&] {
        NewObject("Menu").AddComponent<Probe>(journal, "Menu");
        Hook& quit = NewObject("QuitButton").AddComponent<Hook>();
        quit.update = [](Hook&) {
            // At 60 fps the time is 0.2 after 12 frames and about 0.217 after 13, so the request
            // is made in the thirteenth frame. The limit lies between the two values to keep
            // rounding from moving it.
            if (Time::timeSinceLevelLoad() > 0.21) Scenes().LoadScene("SceneTest.Main");
        };
    });
    SceneManager::Register("SceneTest.Main",
                           [&] { NewObject("Truck").AddComponent<Probe>(journal, "Truck"); });
    EXPECT_TRUE(SceneManager::Exists("SceneTest.Main"));

    ASSERT_TRUE(Scenes().LoadSceneNow("SceneTest.Welcome"));
    EXPECT_EQ(Scenes().activeSceneName(), "SceneTest.Welcome");
    EXPECT_EQ(loaded, (Lines{"SceneTest.Welcome"}));
    EXPECT_FALSE(Scenes().loadedAtFrameEnd()) << "loaded between frames: the next frame runs it";
    journal.Take();

    int frames = 0;
    // The bound on frames turns a load that does not happen into a failed check instead of an
    // endless loop.
    while (Find("Menu") && frames < 100) {
        engine.Step(kFrame);
        ++frames;
        // While the old menu is there, the truck of the new scene must not be: the two scenes do
        // not overlap between frames.
        if (Find("Menu")) {
            EXPECT_EQ(Find("Truck"), nullptr);
        }
    }
    EXPECT_EQ(frames,
              13);  // the request comes in frame 13's Update; the scene changes as the frame ends
    EXPECT_EQ(Scenes().activeSceneName(), "SceneTest.Main");
    EXPECT_EQ(loaded, (Lines{"SceneTest.Welcome", "SceneTest.Main"}));
    EXPECT_NE(Find("Truck"), nullptr);
    EXPECT_EQ(Find("QuitButton"), nullptr);
    // The clock restarts with the load, and because the load came at the end of the frame, no time
    // has been added yet.
    EXPECT_EQ(Time::timeSinceLevelLoad(), 0.0);
    EXPECT_TRUE(Scenes().loadedAtFrameEnd()) << "nothing of the new scene has run a frame yet";
    // The old scene is disabled and destroyed before the new one wakes.
    const Lines lines = journal.Take();
    EXPECT_EQ(lines, (Lines{"Menu.Start", "Menu.FirstUpdate", "Menu.OnDisable", "Menu.OnDestroy",
                            "Truck.Awake", "Truck.OnEnable"}));
    Frames(1);
    EXPECT_GT(Time::timeSinceLevelLoad(), 0.0);
    EXPECT_FALSE(Scenes().loadedAtFrameEnd());

    // Unknown scenes: logged, nothing changes.
    Scenes().LoadScene("SceneTest.Nowhere");
    EXPECT_FALSE(Scenes().LoadSceneNow("SceneTest.Nowhere"));
    // LoadScene is deferred, so a wrongly accepted name would only take effect at the end of this
    // frame.
    Frames(1);
    EXPECT_EQ(Scenes().activeSceneName(), "SceneTest.Main");
    EXPECT_NE(Find("Truck"), nullptr);
    // One line for the deferred call and one for the immediate call, at the least.
    EXPECT_GE(LoggedWith({"SceneTest.Nowhere"}), 2);
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressUpToNineTenthsThenIsDone) {
    Lines built;
    // The path is captured by value because the loop variable changes, while the list is shared by
    // reference. Building a template writes its path, which shows when and in what order it was
    // built.
    for (const char* path : {"SceneTest/Truck", "SceneTest/Trailer", "SceneTest/Road"})
        Resources::RegisterTemplate(path, [&built, path](GameObject&) { built.push_back(path); });
    SceneManager::Register("SceneTest.Start", [] { NewObject("Loading"); });
    // The last argument names the templates to build ahead of the scene. The loader works through
    // them over several frames, and the scene's own function runs after them.
    SceneManager::Register("SceneTest.Garage",
                           [&] {
                               built.push_back("scene");
                               NewObject("Garage");
                           },
                           {"SceneTest/Truck", "SceneTest/Trailer", "SceneTest/Road"});
    Scenes().LoadSceneNow("SceneTest.Start");

    auto load = Scenes().LoadSceneAsync("SceneTest.Garage");
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->isDone);
    // The call itself builds nothing visible: progress starts at 0 and moves only as frames are
    // stepped.
    EXPECT_EQ(load->progress, 0.f);
    std::vector<float> progress;
    // Twenty frames is a bound for a stuck load, which then fails the check on isDone below.
    for (int i = 0; i < 20 && !load->isDone; ++i) {
        engine.Step(kFrame);
        // Progress is sampled only while the load is running, so the value it holds once done does
        // not enter the list.
        if (!load->isDone) {
            progress.push_back(load->progress);
            EXPECT_NE(Find("Loading"), nullptr) << "the old scene stays until the load is done";
        }
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(Scenes().activeSceneName(), "SceneTest.Garage");
    EXPECT_NE(Find("Garage"), nullptr);
    EXPECT_EQ(Find("Loading"), nullptr);
    EXPECT_EQ(built, (Lines{"SceneTest/Truck", "SceneTest/Trailer", "SceneTest/Road", "scene"}));
    // Must stop the test here, because back() below needs at least one value.
    ASSERT_FALSE(progress.empty());
    // Strictly rising values mean that no sampled frame passed without progress.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]) << i;
    for (float p : progress) EXPECT_LE(p, 0.9f);
    // The last value seen before the switch is the full 0.9 (the bar is filled before the new
    // scene).
    EXPECT_FLOAT_EQ(progress.back(), 0.9f) << testing::PrintToString(progress);

    // An unknown name still gives an object to wait on, already done, so code that polls it does
    // not wait forever.
    auto unknown = Scenes().LoadSceneAsync("SceneTest.Nowhere");
    EXPECT_TRUE(unknown->isDone);
    Frames(2);
    EXPECT_EQ(Scenes().activeSceneName(), "SceneTest.Garage");
}

class Music : public ComponentOf<Music> {
  public:
    int ticks = 0;
    Task Play() {
        for (;;) {
            // Counts before waiting, so the first tick happens as soon as the task is started and
            // not in the next frame.
            ++ticks;
            co_await NextFrame{};
        }
    }
};

TEST_F(SceneLoadTest, ObjectsMarkedToSurviveKeepLivingAcrossLoads) {
    // These references turn empty when their object is destroyed, which is how the test can ask
    // about Holder after the load.
    Ref<GameObject> rewardNode, keep, holder;
    Ref<Music> music;
    SceneManager::Register("SceneTest.First", [&] {
        GameObject& node = NewObject("RewardNode");
        NewObject("Child", &node.transform());
        music = &node.AddComponent<Music>();
        node.AddComponent<Probe>(journal, "Reward");
        rewardNode = &node;
        DontDestroyOnLoad(node);
        GameObject& h = NewObject("Holder");
        holder = &h;
        GameObject& k = NewObject("Keep", &h.transform());
        k.transform().SetLocalPosition({1, 0, 0});
        // The parent moves after the child was placed at local x 1, so Keep stands at world x 11.
        // It must still be there once it has lost its parent.
        h.transform().SetPosition({10, 0, 0});
        keep = &k;
        DontDestroyOnLoad(k);  // not a root: it leaves its parent and keeps its place
    });
    SceneManager::Register("SceneTest.Second", [] { NewObject("Road"); });
    Scenes().LoadSceneNow("SceneTest.First");
    // Gives one tick at once. Two frames before the load and three after it bring the total to 6.
    music->StartTask(music->Play());
    Frames(2);
    journal.Take();

    Scenes().LoadSceneNow("SceneTest.Second");
    Frames(3);
    EXPECT_TRUE(rewardNode);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(holder);
    EXPECT_EQ(keep->transform().parent(), nullptr);
    EXPECT_NEAR(keep->transform().position().x, 11.f, 1e-5f);
    EXPECT_EQ(Find("RewardNode/Child")->transform().parent(), &rewardNode->transform());
    EXPECT_NE(Find("Road"), nullptr);
    EXPECT_EQ(music->ticks, 1 + 2 + 3);  // its task ran on through the load
    EXPECT_EQ(journal.Take(), Lines{});  // neither disabled nor destroyed
    // Two frames and three frames make 5: the load neither skipped an Update nor ran an extra one.
    EXPECT_EQ(FindComponent<Probe>()->updates, 5);

    // The scene function runs again and points the references at the new objects, so the first
    // node can be found only by searching.
    Scenes().LoadSceneNow("SceneTest.First");  // a second node now: the old one is still there
    EXPECT_EQ(FindAllComponents<Music>().size(), 2u);
}

// A survivor hidden (or shown) while the next scene is being built hears it like any other time.
TEST_F(SceneLoadTest, ASurvivorHiddenWhileTheNextSceneIsBuiltHearsOnDisable) {
    GameObject& node = NewObject("RewardNode");
    node.AddComponent<Probe>(journal, "Reward");
    DontDestroyOnLoad(node);
    Ref<GameObject> survivor = &node;
    SceneManager::Register("SceneTest.Quiet", [&] { survivor->SetActive(false); });
    // Gets Start and the first Update out of the way, so the journal holds nothing but the change
    // made by the scene function.
    Frames(1);
    journal.Take();
    Scenes().LoadSceneNow("SceneTest.Quiet");
    // Nothing wakes while a scene is being built, but the survivor woke long ago. Its OnDisable
    // must be neither lost nor delivered twice.
    EXPECT_EQ(journal.Take(), Lines{"Reward.OnDisable"});
    survivor->SetActive(true);
    EXPECT_EQ(journal.Take(), Lines{"Reward.OnEnable"});
}

}  // namespace
}  // namespace fw::platform
