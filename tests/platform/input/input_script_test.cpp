/*
 * Checks input scripts from their text to their effect on a running engine. The first tests hand
 * text to the parser and look at the events and errors it returns, where a bad line costs its own
 * event and leaves the others. The later ones build a small canvas, give the parsed script to a
 * player added to the engine, and step frames until the clock passes the lines of interest. The
 * player finds objects by path and acts on widgets, input and application state, collecting a
 * warning where it cannot act. Widgets have to exist before the frame in which their line comes
 * due.
 */
#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/engine_fixture.h"
#include "platform/input/input_script.h"
#include "platform/ui/ui.h"

namespace fw::platform {
namespace {

using test::EngineTest;

struct BadLine {
    const char* line;
    const char* why;  // part of the expected message
};

TEST(InputScriptParse, BadLinesAreReportedWithTheirLineNumbers) {
    // The faults range over the time, the verb, the quoting, the argument count and the argument
    // values. "1e999" looks like a number but is too large for a double, so it is refused like a
    // word, and "nan" is refused as a time.
    const BadLine cases[] = {
        {"1 clik UI/Go", "unknown verb 'clik'"},
        {"soon click UI/Go", "the time 'soon'"},
        {"-1 click UI/Go", "at least 0"},
        {"nan click UI/Go", "the time 'nan'"},
        {"1 click", "PATH is missing"},
        {"1 click \"UI/Go", "quote is not closed"},
        {"1 drag UI/Wheel 10 20", "usage: drag"},
        {"1 drag UI/Wheel ten 20 1", "DX and DY"},
        {"1 drag UI/Wheel 10 20 -1", "SECONDS"},
        {"1 key Banana down", "unknown key 'Banana'"},
        {"1 key W hold", "down, up or press"},
        {"1 key W", "usage: key"},
        {"1 tilt left", "usage: tilt"},
        {"1 tilt 1e999", "usage: tilt"},
        {"1 touch 0 10 10", "usage: touch"},
        {"1 touch -2 10 10 down", "touch ID"},
        {"1 touch 0 x 10 down", "X and Y"},
        {"1 touch 0 10 10 tap", "down, move or up"},
        {"1 pause now", "takes no arguments"},
        {"1", "expected: time verb"},
        {"1 type", "usage: type"},
        {"1 send Assets/Weather", "usage: send"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line is line 3, between good ones.
        const std::string text = std::string("# demo\n0.5 click UI/Go\n") + c.line + "\n2 quit\n";
        // The name given here stands in front of each error, followed by the line number, which
        // also counts the comment line.
        const ScriptParseResult r = ParseScript(text, "demo.txt");
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(r.errors[0].find("demo.txt:3: "), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.why), std::string::npos) << r.errors[0];
        EXPECT_EQ(r.script.events.size(), 2u) << "the good lines are kept";
    }
}

// A drag may start off the object's centre; a path ending in a number keeps it.
TEST(InputScriptParse, ADragMayStartOffTheCentre) {
    // The parser must tell path words from numbers at the end of the line. Three numbers are DX,
    // DY and SECONDS, and two more give the starting offset, so "120 0 0.5 0 120" moves by (120,
    // 0) in 0.5 seconds from (0, 120). In "UI/Lane 7 10 0 0.5" there are four, too few for an
    // offset, so the 7 stays in the path.
    const ScriptParseResult r = ParseScript(
        "1 drag \"UI/Steering Wheel\" 120 0 0.5 0 120\n"
        "2 drag UI/Settings/Resolution/100 10 0 0.5\n"
        "3 drag UI/Lane 7 10 0 0.5\n");
    ASSERT_TRUE(r.ok()) << r.errors[0];
    const auto& e = r.script.events;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].path, "UI/Steering Wheel");
    EXPECT_EQ(e[0].vector, Vec2(120, 0));
    EXPECT_FLOAT_EQ(e[0].value, 0.5f);
    EXPECT_EQ(e[0].from, Vec2(0, 120));
    EXPECT_EQ(e[1].path, "UI/Settings/Resolution/100");
    EXPECT_EQ(e[1].from, Vec2(0, 0)) << "on the centre";
    EXPECT_EQ(e[2].path, "UI/Lane 7");
    EXPECT_EQ(e[2].vector, Vec2(10, 0));
    EXPECT_EQ(e[2].from, Vec2(0, 0));
}

TEST(InputScriptParse, TimesMustNotGoBack) {
    // The line at 0.5 is dropped and does not become the new reference time. The last line is at
    // 1, equal to the first, which is allowed.
    const ScriptParseResult r = ParseScript("1 click A\n0.5 click B\n1 click C\n");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("script:2: the time 0.5 goes back"), std::string::npos)
        << r.errors[0];
    EXPECT_EQ(r.script.events.size(), 2u);
}

TEST(InputScriptParse, ReadsEveryVerb) {
    // The text also mixes in what hand-written files contain: blank and comment lines, runs of
    // spaces, a Windows line ending, a path with a blank but no quotes, and a last line without a
    // line break.
    const char* text =
        "# a demo drive\n"
        "\n"
        "0     hold UI/MobileButtons/Gas   # keep the throttle down\n"
        "0.5   click \"UI/Jobs/Refrigerated /Go\"\n"
        "1     drag UI/Steering Wheel -120 0 0.75\r\n"
        "1.5   key Space press\n"
        "1.5   key [ down\n"
        "2     tilt -0.25\n"
        "2     touch 3 640.5 360 move\n"
        "3     type UI/EnterName/Bg/InputField Big Rig#1  # the name\n"
        "4     release UI/MobileButtons/Gas\n"
        "5 pause\n5 resume\n6 quit";
    const ScriptParseResult r = ParseScript(text);
    ASSERT_TRUE(r.ok()) << r.errors[0];
    const auto& e = r.script.events;
    ASSERT_EQ(e.size(), 12u);
    EXPECT_EQ(e[0].verb, ScriptVerb::Hold);
    EXPECT_EQ(e[0].path, "UI/MobileButtons/Gas");
    // The comment and the blank line before it are counted, so the number matches what an editor
    // shows.
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].path, "UI/Jobs/Refrigerated /Go") << "quotes keep the trailing blank";
    EXPECT_EQ(e[2].verb, ScriptVerb::Drag);
    EXPECT_EQ(e[2].path, "UI/Steering Wheel");
    EXPECT_EQ(e[2].vector, Vec2(-120, 0));
    EXPECT_FLOAT_EQ(e[2].value, 0.75f);
    EXPECT_EQ(e[3].key, Key::Space);
    EXPECT_EQ(e[3].action, ScriptAction::Press);
    // A key can be named by its character as well as by a word like Space.
    EXPECT_EQ(e[4].key, Key::LeftBracket);
    EXPECT_FLOAT_EQ(e[5].value, -0.25f);
    EXPECT_EQ(e[6].touchId, 3);
    EXPECT_EQ(e[6].vector, Vec2(640.5f, 360));
    EXPECT_EQ(e[6].action, ScriptAction::Move);
    EXPECT_EQ(e[7].path, "UI/EnterName/Bg/InputField");
    EXPECT_EQ(e[7].text, "Big Rig#1") << "a # inside a word is not a comment";
    EXPECT_EQ(e[8].verb, ScriptVerb::Release);
    EXPECT_EQ(e[9].verb, ScriptVerb::Pause);
    EXPECT_EQ(e[10].verb, ScriptVerb::Resume);
    EXPECT_EQ(e[11].verb, ScriptVerb::Quit);
    EXPECT_DOUBLE_EQ(e[11].time, 6);
}

TEST(InputScriptParse, UnreadableFileIsOneError) {
    // A file that cannot be opened is reported the same way as a bad line, through the error list,
    // so callers have one check for both.
    const ScriptParseResult r = LoadScriptFile("/nonexistent/demo.txt");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("cannot read"), std::string::npos);
}

class ScriptPlayerTest : public EngineTest {
  protected:
    // Installs the UI system and a root object named "UI" with a canvas, so the scripts' paths
    // begin with "UI/".
    ScriptPlayerTest() {
        InstallUiSystem(engine);
        ui = &NewObject("UI");
        ui->AddComponent<Canvas>();
        engine.app().screenWidth = 1280;  // scripts work in canvas paths, whatever the screen
        engine.app().screenHeight = 720;
    }
    // Creates a widget of the given type under the canvas, with an Image on the same object, and
    // returns it. The script reaches it as "UI/" followed by the path given here. Tests with two
    // widgets place them farther apart than the default width of 200, so that a touch on one does
    // not land on the other.
    template <typename W>
    W& Widget(const std::string& path, Vec2 position, Vec2 size = {200, 120}) {
        RectTransform& rt = CreateUiObject(engine.scene(), path, &ui->transform());
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<W>();
    }
    // The name "test.txt" comes back in the player's warnings, which the tests match together with
    // the line number. A parse error is reported without stopping the test.
    ScriptPlayer& Play(std::string_view text) {
        const ScriptParseResult r = ParseScript(text, "test.txt");
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.errors[0]);
        engine.AddSystem(MakeScriptPlayer(r.script));
        return *engine.GetSystem<ScriptPlayer>();
    }
    /// Steps until real time reaches `seconds`.
    void RunUntil(double seconds) {
        while (engine.time().realtimeSinceStartup + 1e-6 < seconds) engine.Step(test::kFrame);
    }
    GameObject* ui = nullptr;
};

TEST_F(ScriptPlayerTest, HoldsTheThrottleWhileClickingAnotherButton) {
    // The two widgets are 700 units apart and 200 wide, so they do not overlap and each needs its
    // own touch.
    auto& gas = Widget<HoldButton>("Gas", {700, -300});
    auto& horn = Widget<Button>("Horn", {0, -300});
    int honks = 0;
    horn.onClick.AddListener([&] { ++honks; });
    ScriptPlayer& player = Play(
        "0.1 hold UI/Gas\n"
        "0.5 click UI/Horn\n"
        "1.0 release UI/Gas\n");
    RunUntil(0.3);
    EXPECT_TRUE(gas.pressing());
    // By now the click at 0.5 is over, so a player with a single finger would have let go of the
    // throttle to make it.
    RunUntil(0.7);
    EXPECT_EQ(honks, 1);
    EXPECT_TRUE(gas.pressing()) << "the click used a finger of its own";
    RunUntil(1.1);
    EXPECT_FALSE(gas.pressing());
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(player.warnings().empty());
}

TEST_F(ScriptPlayerTest, MissingOrHiddenObjectsAreWarnedAboutAndTheScriptGoesOn) {
    auto& go = Widget<Button>("Go", {0, 0});
    auto& hidden = Widget<Button>("Pause", {300, 0});
    // The object stays in the scene but inactive, which must give a different warning from a path
    // that leads nowhere.
    hidden.gameObject().SetActive(false);
    int clicks = 0;
    go.onClick.AddListener([&] { ++clicks; });
    // The first three lines each fail in their own way at time 0: no such object, a hidden one,
    // and a release with no hold before it. The last line shows that the player carries on after
    // them.
    ScriptPlayer& player = Play(
        "0 click UI/Nope\n"
        "0 hold UI/Pause\n"
        "0 release UI/Go\n"
        "0.2 click UI/Go\n");
    RunUntil(0.5);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(player.warnings().size(), 3u);
    EXPECT_NE(player.warnings()[0].find("test.txt:1: no object \"UI/Nope\""), std::string::npos);
    EXPECT_NE(player.warnings()[1].find("test.txt:2: \"UI/Pause\" is hidden"), std::string::npos);
    EXPECT_NE(player.warnings()[2].find("test.txt:3: \"UI/Go\" is not held"), std::string::npos);
    // A warning is kept in the player's list and also written to the log, once.
    EXPECT_EQ(LoggedWith({"UI/Nope", "test.txt:1"}), 1);
}

// Writes down the messages it hears; "Ignore" it does not take.
class Listener final : public ComponentOf<Listener> {
  public:
    std::vector<std::string> heard;
    bool OnMessage(std::string_view method, std::string_view /*argument*/) override {
        // Refusing a message makes it count as unheard, which is what the second send line relies
        // on.
        if (method == "Ignore") return false;
        heard.emplace_back(method);
        return true;
    }
};

TEST_F(ScriptPlayerTest, SendHandsAMessageToTheObjectAtThePath) {
    // The object sits under a parent outside the UI and has no widget, so send must find it by its
    // scene path alone.
    GameObject& weather = NewObject("Weather", &NewObject("Assets").transform());
    auto& listener = weather.AddComponent<Listener>();
    ScriptPlayer& player = Play(
        "0.1 send Assets/Weather StartShower\n"
        "0.2 send \"Assets/Weather\" Ignore\n"
        "0.3 send Assets/Nope StartShower\n");
    RunUntil(0.5);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"StartShower"});
    // An object that refuses the message and a path with no object give separate warnings. The
    // message that was heard gives none.
    ASSERT_EQ(player.warnings().size(), 2u);
    EXPECT_NE(player.warnings()[0].find("test.txt:2: nothing on \"Assets/Weather\" hears"),
              std::string::npos);
    EXPECT_NE(player.warnings()[1].find("test.txt:3: there is no \"Assets/Nope\""),
              std::string::npos);
}

TEST_F(ScriptPlayerTest, DragMovesInCanvasUnitsOverTime) {
    auto& s = Widget<Slider>("Volume", {0, 0}, {400, 40});
    // Set without notifying, before the listener is added, so the values seen later come from the
    // drag.
    s.SetValueWithoutNotify(0.5f);
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    ScriptPlayer& player = Play("0 drag UI/Volume 100 0 0.5\n");
    // Halfway through the half second, the finger has covered about 50 of 400 units, which puts
    // the value near 0.5 + 0.125 = 0.625. The bounds below leave room for a few frames either way.
    RunUntil(0.25);
    EXPECT_FALSE(player.finished());
    EXPECT_GT(s.value(), 0.55f);
    EXPECT_LT(s.value(), 0.7f);
    // Runs a little past the drag's end at 0.5 so that the finger has been lifted. The full 100 of
    // 400 units add 0.25 to the starting 0.5.
    RunUntil(0.6);
    EXPECT_TRUE(player.finished());
    EXPECT_NEAR(s.value(), 0.75f, 1e-4f) << "100 of the slider's 400 canvas units";
    EXPECT_GT(seen.size(), 5u) << "the value followed the finger";
}

TEST_F(ScriptPlayerTest, KeysTiltTouchesAndTheApp) {
    // The probe writes the pause and resume it is told of into the journal, which is how the test
    // learns that scene objects heard them and in what order.
    engine.scene().Create("Probe").AddComponent<test::Probe>(journal, "probe");
    Play(
        "0.1 key W down\n"
        "0.2 key Space press\n"
        "0.3 tilt 0.4\n"
        "0.3 touch 7 100 200 down\n"
        "0.4 touch 7 150 200 up\n"
        "0.5 key W up\n"
        "0.6 pause\n"
        "0.7 resume\n"
        "0.8 quit\n");
    Input& in = engine.input();
    int spaceFrames = 0;
    bool sawTouch = false;
    // Stepped by hand because the press of Space lasts one frame and a check after a longer run
    // would miss it. The loop ends before W is let go at 0.5 and after the finger is lifted at
    // 0.4.
    while (engine.time().realtimeSinceStartup < 0.45) {
        engine.Step(test::kFrame);
        if (in.GetKey(Key::Space)) ++spaceFrames;
        if (in.touchCount() == 1 && in.GetTouch(0).fingerId == 7) sawTouch = true;
        // W goes down at 0.1; the check waits until 0.15 so that the line has surely been played.
        if (engine.time().realtimeSinceStartup > 0.15) {
            EXPECT_TRUE(in.GetKey(Key::W));
        }
    }
    EXPECT_EQ(spaceFrames, 1) << "a press is down for one frame";
    EXPECT_TRUE(sawTouch);
    // The tilt was given once at 0.3 and still reads the same later: it holds until something else
    // sets it.
    EXPECT_FLOAT_EQ(in.acceleration().x, 0.4f);
    EXPECT_EQ(in.touchCount(), 0);
    RunUntil(0.55);
    EXPECT_FALSE(in.GetKey(Key::W));
    // The clock and the player must keep running while the application is paused. Otherwise the
    // resume at 0.7 would not be played and the next RunUntil would not end.
    RunUntil(0.65);
    EXPECT_TRUE(engine.app().paused());
    EXPECT_FALSE(engine.app().quitRequested());
    RunUntil(0.85);
    EXPECT_FALSE(engine.app().paused());
    // Quit is a request that the main loop has to look at. The engine itself can still be stepped
    // afterwards, as RunUntil does here.
    EXPECT_TRUE(engine.app().quitRequested());
    const auto lines = journal.Take();
    EXPECT_LT(test::IndexOf(lines, "probe.Pause"), test::IndexOf(lines, "probe.Resume"));
    // Needed beside the order check: a missing Pause with a negative index would count as coming
    // before Resume and pass unnoticed.
    EXPECT_GE(test::IndexOf(lines, "probe.Pause"), 0);
}

TEST_F(ScriptPlayerTest, TypeFillsAnInputFieldAndEndsTheEdit) {
    auto& field = Widget<InputField>("EnterName", {0, 0}, {400, 60});
    // Filled by the end-of-edit event, so it tells a finished edit from text that was just placed
    // in the field.
    std::string ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    // Everything after the path is the text, so "Big Rig" needs no quotes for its blank.
    Play("0.1 type UI/EnterName Big Rig\n");
    RunUntil(0.2);
    EXPECT_EQ(field.text(), "Big Rig");
    EXPECT_EQ(ended, "Big Rig");
    // The one line has to focus the field, fill it and let it go again, or later keys could still
    // end up in it.
    EXPECT_FALSE(field.isFocused());
}

}  // namespace
}  // namespace fw::platform
