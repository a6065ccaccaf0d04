// The component lifecycle: the wake-up order of a loaded scene, Start before the first Update,
// and OnEnable/OnDisable as enabled flags and the hierarchy's active state change.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine_fixture.h"

namespace fw::platform {
namespace {

using test::EngineTest;
using test::Hook;
using test::Probe;
using Lines = std::vector<std::string>;

// Remembers that Awake has run, so another component can tell a vehicle that merely exists from
// one that is ready.
class Vehicle : public ComponentOf<Vehicle> {
  public:
    bool awake = false;
    void Awake() override { awake = true; }
};

using ComponentLifecycleTest = EngineTest;

TEST_F(ComponentLifecycleTest,
       SceneLoadWakesAllInExecutionThenHierarchyOrderThenEnablesThenStarts) {
    bool buttonsSawVehicle = false;
    SceneManager::Register("ComponentLifecycleTest.Order", [&] {
        // Made in an order that is neither the execution order nor the hierarchy order.
        GameObject& menu = NewObject("Menu");
        // The 50 is the execution order. It puts Audio last although its object is the first one
        // made.
        menu.AddComponent<Probe>(journal, "Audio", 50);
        GameObject& init = NewObject("Init");
        GameObject& dash = NewObject("Dash");
        dash.AddComponent<Probe>(journal, "Dash1");
        dash.AddComponent<Probe>(journal, "Dash2");
        // A disabled component still gets Awake with the others, but no OnEnable or Start until it
        // is enabled.
        dash.AddComponent<Probe>(journal, "DashOff").SetEnabled(false);
        GameObject& hidden = NewObject("Hidden", &dash.transform());
        hidden.AddComponent<Probe>(journal, "Hidden");
        // An inactive object holds back even Awake, unlike the disabled component above.
        hidden.SetActive(false);
        NewObject("Late", &menu.transform()).AddComponent<Probe>(journal, "Late");
        // Added after Late, yet it wakes before it, because a parent's components come before
        // those of its children when the execution order is equal.
        menu.AddComponent<Probe>(journal, "Menu");
        init.AddComponent<Probe>(journal, "Init", -100);
        // Init makes the truck while waking; the touch controls bind it in their own Awake.
        Hook& makeTruck = init.AddComponent<Hook>();
        makeTruck.order = -100;
        // The truck appears in the middle of the wake-up pass. Its Vehicle has to wake at once, or
        // the components of order 0 that follow would find it unready.
        makeTruck.awake = [](Hook&) { NewObject("Truck").AddComponent<Vehicle>(); };
        Hook& buttons = dash.AddComponent<Hook>();
        buttons.awake = [&](Hook&) {
            Vehicle* v = FindComponent<Vehicle>();
            // A missing vehicle gives false here, so a wrong order fails the check and does not
            // crash the test.
            buttonsSawVehicle = v && v->awake;
        };
        EXPECT_TRUE(journal.lines.empty()) << "nothing wakes while the scene is being built";
    });
    ASSERT_TRUE(Scenes().LoadSceneNow("ComponentLifecycleTest.Order"));
    EXPECT_TRUE(buttonsSawVehicle);
    // Two full passes: every Awake comes before the first OnEnable, so OnEnable may rely on the
    // other components being awake. Within a pass the order is -100, then 0 by hierarchy, then 50.
    EXPECT_EQ(journal.Take(), (Lines{"Init.Awake", "Menu.Awake", "Late.Awake", "Dash1.Awake",
                                     "Dash2.Awake", "DashOff.Awake", "Audio.Awake",  //
                                     "Init.OnEnable", "Menu.OnEnable", "Late.OnEnable",
                                     "Dash1.OnEnable", "Dash2.OnEnable", "Audio.OnEnable"}));

    Frames(1);
    // Again two passes, all starts and then all updates, so no Update here sees a component that
    // has yet to start.
    EXPECT_EQ(journal.Take(),
              (Lines{"Init.Start", "Menu.Start", "Late.Start", "Dash1.Start", "Dash2.Start",
                     "Audio.Start",  //
                     "Init.FirstUpdate", "Menu.FirstUpdate", "Late.FirstUpdate",
                     "Dash1.FirstUpdate", "Dash2.FirstUpdate", "Audio.FirstUpdate"}));

    // A disabled component starts only once enabled; a hidden one wakes when first shown.
    Find("Dash")->GetComponents<Probe>()[2]->SetEnabled(true);
    Find("Hidden")->SetActive(true);
    // DashOff woke with the scene and only needs enabling, while Hidden gets Awake first. Both
    // wait for the next frame to start.
    EXPECT_EQ(journal.Take(), (Lines{"DashOff.OnEnable", "Hidden.Awake", "Hidden.OnEnable"}));
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"DashOff.Start", "Hidden.Start", "DashOff.FirstUpdate",
                                     "Hidden.FirstUpdate"}));
    Find("Hidden")->SetActive(false);
    Find("Hidden")->SetActive(true);
    Frames(1);
    EXPECT_EQ(journal.Take(),
              (Lines{"Hidden.OnDisable", "Hidden.OnEnable"}));  // Awake and Start run once
}

TEST_F(ComponentLifecycleTest, UpdatesRunInExecutionOrder) {
    std::string order;
    for (int o : {5, -3, 0, 100, -50}) {
        Hook proto;
        // Set before the component is added, so it joins with its final order. The list is
        // shuffled to make sure that the order of adding does not decide the result.
        proto.order = o;
        proto.update = [&order, o](Hook&) { order += std::to_string(o) + " "; };
        NewObject("O" + std::to_string(o)).AddComponent<Hook>(proto);
    }
    Frames(1);
    EXPECT_EQ(order, "-50 -3 0 5 100 ");
}

TEST_F(ComponentLifecycleTest, StartComesBeforeTheFirstUpdateAndOnlyWhenEnabled) {
    // Made during another component's Update: wakes at once, starts and updates from the next
    // frame.
    Probe* spawned = nullptr;
    Hook& spawner = NewObject("Spawner").AddComponent<Hook>();
    spawner.update = [&](Hook&) {
        // The null check limits this to the first frame; later updates of the spawner make nothing
        // more.
        if (!spawned) spawned = &NewObject("Spawned").AddComponent<Probe>(journal, "Spawned");
    };
    Probe& off = NewObject("Off").AddComponent<Probe>(journal, "Off");
    off.SetEnabled(false);
    Probe& shown = NewObject("Shown").AddComponent<Probe>(journal, "Shown");
    // Drops the lines written while the probes were added, including those of Off, which was
    // enabled for a moment.
    journal.Take();

    Frames(1);
    // Starts run first, then updates in hierarchy order. The spawner comes before Shown, so the
    // new probe wakes between Shown's Start and its first Update.
    EXPECT_EQ(journal.Take(),
              (Lines{"Shown.Start", "Spawned.Awake", "Spawned.OnEnable", "Shown.FirstUpdate"}));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->updates, 0);
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"Spawned.Start", "Spawned.FirstUpdate"}));

    Frames(3);
    EXPECT_EQ(off.updates, 0);
    EXPECT_EQ(off.lateUpdates, 0);
    shown.SetEnabled(false);
    Frames(2);
    // Frames of 1, 1 and 3 make 5, and the two frames spent disabled add nothing. Two more after
    // enabling give 7.
    EXPECT_EQ(shown.updates, 5);
    shown.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(shown.updates, 7);
    EXPECT_EQ(shown.lateUpdates, 7);
    // Enabling again brings OnEnable but no second Start.
    EXPECT_EQ(journal.Take(), (Lines{"Shown.OnDisable", "Shown.OnEnable"}));

    // Added to a hidden object: asleep until the object shows.
    GameObject& later = NewObject("Later");
    // Hidden before the probe is added, so that adding it does not wake it.
    later.SetActive(false);
    Probe& asleep = later.AddComponent<Probe>(journal, "Asleep");
    Frames(2);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_FALSE(asleep.isActiveAndEnabled());
    later.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal.Take(),
              (Lines{"Asleep.Awake", "Asleep.OnEnable", "Asleep.Start", "Asleep.FirstUpdate"}));
}

TEST_F(ComponentLifecycleTest, EnableAndDisableFollowTheFlagAndTheActiveStateOfEveryAncestor) {
    // UI / SettingsPanel / Row, and Stash (hidden) elsewhere.
    GameObject& ui = NewObject("UI");
    GameObject& panel = NewObject("SettingsPanel", &ui.transform());
    GameObject& row = NewObject("Row", &panel.transform());
    GameObject& stash = NewObject("Stash");
    stash.SetActive(false);
    panel.AddComponent<Probe>(journal, "Panel");
    Probe& rowProbe = row.AddComponent<Probe>(journal, "Row");
    row.AddComponent<Probe>(journal, "Off").SetEnabled(false);  // never heard from below
    Frames(1);
    journal.Take();

    struct Step {
        const char* what;
        // A std::function and not a plain pointer, because the steps capture the objects of this
        // test.
        std::function<void()> act;
        Lines expected;
    };
    // The steps build on each other, so their order matters. A component counts as on when its own
    // flag is set and its object and all ancestors are active, and a line is written only when
    // that result changes. Hiding the canvas over a hidden panel changes nothing and stays silent,
    // while moving the row under the hidden Stash switches it off.
    const Step steps[] = {
        {"hide the panel", [&] { panel.SetActive(false); }, {"Panel.OnDisable", "Row.OnDisable"}},
        {"hide it again", [&] { panel.SetActive(false); }, {}},
        {"hide the canvas while the panel is hidden", [&] { ui.SetActive(false); }, {}},
        {"show the panel under the hidden canvas", [&] { panel.SetActive(true); }, {}},
        {"show the canvas", [&] { ui.SetActive(true); }, {"Panel.OnEnable", "Row.OnEnable"}},
        {"disable the row's component", [&] { rowProbe.SetEnabled(false); }, {"Row.OnDisable"}},
        {"disable it again", [&] { rowProbe.SetEnabled(false); }, {}},
        {"hide the canvas", [&] { ui.SetActive(false); }, {"Panel.OnDisable"}},
        {"enable the row's component while hidden", [&] { rowProbe.SetEnabled(true); }, {}},
        {"show the canvas", [&] { ui.SetActive(true); }, {"Panel.OnEnable", "Row.OnEnable"}},
        {"move the row under a hidden object",
         [&] { row.transform().SetParent(&stash.transform()); },
         {"Row.OnDisable"}},
        {"move it back", [&] { row.transform().SetParent(&panel.transform()); }, {"Row.OnEnable"}},
        {"hide the row itself", [&] { row.SetActive(false); }, {"Row.OnDisable"}},
        {"hide and show the canvas",
         [&] {
             // The row is hidden by its own flag at this point, so it stays silent through both
             // changes and only the panel answers.
             ui.SetActive(false);
             ui.SetActive(true);
         },
         {"Panel.OnDisable", "Panel.OnEnable"}},
        {"show the row", [&] { row.SetActive(true); }, {"Row.OnEnable"}},
    };
    for (const Step& s : steps) {
        s.act();
        // The journal is emptied after each step, so its lines can be blamed on that step alone.
        EXPECT_EQ(journal.Take(), s.expected) << s.what;
    }
    Frames(1);
    EXPECT_TRUE(journal.Take().empty()) << "Start ran once, on the first frame";
}

}  // namespace
}  // namespace fw::platform
