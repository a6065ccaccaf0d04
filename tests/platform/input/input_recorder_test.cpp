// Recording the frame's input and playing the recording back: every device fed in a frame comes
// back in that same frame, key repeats and clicks shorter than a frame included; the lines a
// recording adds to scripts read back as written.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"

namespace fw::platform {
namespace {

namespace fs = std::filesystem;

// What a game reads of the input in one frame.
std::string Seen(Engine& engine) {
    // Puts the frame's state into one line of text, so that a recorded and a replayed frame can be
    // compared with a single string check. Time comes first, which makes a wrong frame length show
    // up as well.
    const Input& in = engine.input();
    std::string s = fmt::format("t={} ", engine.time().realtimeSinceStartup);
    // A key is listed while it is held and in the frame it is let go. "+" marks the frame it went
    // down and "^" the frame it came up, so "W^" is a release and "D+" a new press.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (in.GetKey(key) || in.GetKeyUp(key))
            s += fmt::format("{}{}{} ", KeyName(key), in.GetKeyDown(key) ? "+" : "",
                             in.GetKeyUp(key) ? "^" : "");
    }
    // The position alone would not reveal a lost movement or click, so the axes and the held, down
    // and up flags of button 0 are written too.
    s += fmt::format("mouse({},{}) d({},{}) b{}{}{} ", in.mousePosition().x, in.mousePosition().y,
                     in.GetAxis("Mouse X"), in.GetAxis("Mouse Y"), in.GetMouseButton(0),
                     in.GetMouseButtonDown(0), in.GetMouseButtonUp(0));
    s += fmt::format("scroll {} ", in.scrollDelta());
    for (const Touch& t : in.touches())
        s += fmt::format("touch{}({},{})p{} ", t.fingerId, t.position.x, t.position.y,
                         static_cast<int>(t.phase));
    s += fmt::format("pad{} ", in.padConnected());
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
        s += fmt::format("{} ", in.GetPadAxis(static_cast<PadAxis>(a)));
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        if (in.GetPadButton(static_cast<PadButton>(b)) ||
            in.GetPadButtonUp(static_cast<PadButton>(b)))
            s += fmt::format("{}{} ", PadButtonName(static_cast<PadButton>(b)),
                             in.GetPadButtonDown(static_cast<PadButton>(b)) ? "+" : "");
    const Vec3 a = in.acceleration();
    // Screen size and pause are held by the application and not by Input, but they are fed and
    // recorded like the devices.
    s += fmt::format("tilt({},{},{}) screen {}x{} paused {}", a.x, a.y, a.z,
                     engine.app().screenWidth, engine.app().screenHeight, engine.app().paused());
    return s;
}

// One step of the scenario. The feed runs first, then the same length goes to the recorder and to
// the engine's step.
struct Frame {
    float seconds;
    std::function<void(Engine&)> feed;  ///< what the hands did before the frame's step
};

class InputRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from writing to
        // one another's recording.
        file_ = fs::temp_directory_path() / fmt::format("fw-recorder-{}.txt", getpid());
    }
    void TearDown() override { fs::remove(file_); }
    fs::path file_;
};

// Feeds a list of frames to a recording engine and notes what each frame saw, then replays the
// file in a fresh engine and expects the same texts at the same indexes. The frame lengths are
// uneven, so a replay at a steady rate could not match.
TEST_F(InputRecorderTest, EveryDeviceFedInAFrameComesBackInThatFrame) {
    const std::vector<Frame> frames = {
        {0.016f, [](Engine& e) { FeedScreen(e, 1280, 720); }},
        {0.021f, [](Engine& e) { FeedKey(e, Key::W, true); }},
        {0.004f, [](Engine& e) { FeedKey(e, Key::W, true); }},  // a repeat: nothing new
        {0.2f,
         [](Engine& e) {
             // A repeat and the key let go in one frame: it is still seen held for this frame.
             FeedKey(e, Key::W, true);
             // The release comes in the same frame as the repeat, so W still reads as held here
             // and its "^" appears in the next frame. D goes down now, which gives "W D+" for this
             // frame.
             FeedKey(e, Key::W, false);
             FeedKey(e, Key::D, true);
         }},
        {0.0167f,
         [](Engine& e) {
             // A click shorter than a frame, the pointer moving on before and after it.
             FeedMouseMove(e, {100, 200});
             // The order within the frame matters: the button goes down at (110, 210) and up at
             // (300, 400). Keeping just the last position of the frame would move the press to the
             // wrong place.
             FeedMouseMove(e, {110, 210});
             FeedMouseButton(e, 0, true);
             FeedMouseMove(e, {300, 400});
             FeedMouseButton(e, 0, false);
             FeedMouseScroll(e, -1.5f);
             FeedKey(e, Key::D, false);
         }},
        {0.033f,
         [](Engine& e) {
             // Fractional coordinates check that positions pass through the file's text unrounded.
             FeedTouchDown(e, 7, {640.25f, 360});
             FeedAcceleration(e, {-0.3f, 0.1f, -0.95f});
         }},
        {0.009f,
         [](Engine& e) {
             // Two moves of one finger fall in a single frame, and the pad is plugged in, moved
             // and pressed in that same frame.
             FeedTouchMove(e, 7, {650, 361});
             FeedTouchMove(e, 7, {660.5f, 362});
             FeedPadConnected(e, true);
             FeedPadAxis(e, PadAxis::LeftX, 0.7f);
             FeedPadAxis(e, PadAxis::RightTrigger, 1);
             FeedPadButton(e, PadButton::A, true);
         }},
        {0.011f,
         [](Engine& e) {
             // Finger, pad button and application all change in one frame, and the recording has
             // to keep them together.
             FeedTouchUp(e, 7);
             FeedPadButton(e, PadButton::A, false);
             FeedPause(e, true);
         }},
        {0.011f,
         [](Engine& e) {
             FeedPause(e, false);
             FeedScreen(e, 1920, 1080);
             // The axes were not centred first, so their readings after unplugging must come out
             // the same in the replay.
             FeedPadConnected(e, false);
         }},
        {0.05f, [](Engine&) {}},
    };

    std::vector<std::string> recorded;
    {
        // The block ends this engine's life before the replay starts, so what the second engine
        // knows comes from the file.
        Engine engine;
        std::string error;
        ASSERT_TRUE(InputRecorder::Start(engine, file_, {.seed = 77, .todayTicks = 0}, error))
            << error;
        // The recorder is looked up through the engine, and after Finish the lookup gives null.
        // This pointer must not be used past that point.
        InputRecorder* r = InputRecorder::Of(engine);
        ASSERT_NE(r, nullptr);
        for (const Frame& f : frames) {
            f.feed(engine);
            // The recorder is told the length before the step, and it must be the length the
            // engine steps by, or the replayed clock would drift from the recorded one.
            r->FrameTime(f.seconds);
            engine.Step(f.seconds);
            recorded.push_back(Seen(engine));
        }
        // No step follows this key, so no recorded frame shows it. The replay must not gain a
        // frame because of it.
        FeedKey(engine, Key::S, true);  // after the last frame: it reaches none
        ASSERT_TRUE(r->Finish());
        EXPECT_EQ(InputRecorder::Of(engine), nullptr);
    }

    const ScriptParseResult parsed = LoadScriptFile(file_);
    ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
    EXPECT_EQ(ScriptSeed(parsed.script), 77u);
    Engine engine;
    auto made = std::make_unique<ScriptPlayer>(parsed.script);
    // Taken before the move, which hands over ownership without moving the player itself, so the
    // reference stays good while the engine lives.
    ScriptPlayer& player = *made;
    engine.AddSystem(std::move(made));
    std::vector<std::string> replayed;
    // The recording's own quit should end the loop. The limit of five extra frames keeps a missing
    // quit from looping forever and lets the size check below report it.
    while (!engine.app().quitRequested() && replayed.size() < frames.size() + 5) {
        // The player is asked for the length of the frame about to begin, so the time passed is
        // the clock before the step. The last argument is the length to use when the script gives
        // none.
        const float dt = player.FrameTime(engine.time().realtimeSinceStartup, 1.f / 60);
        engine.Step(dt);
        replayed.push_back(Seen(engine));
    }
    ASSERT_EQ(replayed.size(), recorded.size()) << "the replay quits after the last frame";
    // The comparison is of exact text, so even a tiny difference in time or position fails, and
    // the index in the message tells which frame.
    for (std::size_t i = 0; i < recorded.size(); ++i) EXPECT_EQ(replayed[i], recorded[i]) << i;
    // Index 3 is the frame with the repeat, the release of W and the press of D. Index 4 is the
    // frame after it, where the release shows.
    EXPECT_NE(recorded[3].find(" W D+ "), std::string::npos) << "held through its frame";
    EXPECT_NE(recorded[4].find(" W^ "), std::string::npos) << recorded[4];
    EXPECT_TRUE(player.warnings().empty());
}

// A steady run needs no frame lines; a window's frames go sixteen to a line.
TEST_F(InputRecorderTest, FrameLengthsAreWrittenOnlyWhereTheyChange) {
    // Thirty frames at 1/60 should write no frame lengths, and the twenty uneven ones after them
    // should fill one line of sixteen and one of four.
    Engine engine;
    std::string error;
    ASSERT_TRUE(InputRecorder::Start(engine, file_, {.seed = 1, .todayTicks = 0}, error));
    InputRecorder& r = *InputRecorder::Of(engine);
    for (int i = 0; i < 30; ++i) {
        r.FrameTime(1.f / 60);
        engine.Step(1.f / 60);
    }
    for (int i = 0; i < 20; ++i) {
        // The length grows by a thousandth each time, from 0.01 to 0.029, so no two neighbouring
        // frames are alike and each needs its length written.
        const float dt = 0.01f + 0.001f * static_cast<float>(i);
        r.FrameTime(dt);
        engine.Step(dt);
    }
    ASSERT_TRUE(r.Finish());
    const ScriptParseResult parsed = LoadScriptFile(file_);
    ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
    // These point into the parsed script's events, so the parse result has to outlive them.
    std::vector<const ScriptEvent*> lines;
    for (const ScriptEvent& e : parsed.script.events)
        if (e.verb == ScriptVerb::Frames) lines.push_back(&e);
    ASSERT_EQ(lines.size(), 2u);
    // The first line belongs to the first uneven frame, which begins after 30 frames of 1/60, at
    // 0.5 seconds.
    EXPECT_NEAR(lines[0]->time, 30.0 / 60, 1e-6);
    EXPECT_EQ(lines[0]->frames.size(), 16u);
    EXPECT_EQ(lines[1]->frames.size(), 4u);
    // Compared without a tolerance: the written number must read back as the very same float, or
    // replayed times would slowly move away.
    EXPECT_EQ(lines[1]->frames.back(), 0.01f + 0.001f * 19);
    EXPECT_EQ(parsed.script.events.back().verb, ScriptVerb::Quit);
}

TEST(ScriptFrames, AFramesLineHoldsFromTheFrameThatBeginsAtItsTime) {
    // The first line gives 0.1 to the frame at 0 and 0.2 to the next one. Its last length then
    // repeats until a frame begins at 1 or later, where 0.5 takes over.
    const ScriptParseResult parsed = ParseScript("0 frames 0.1 0.2\n1 frames 0.5\n");
    ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
    ScriptPlayer player(parsed.script);
    struct Step {
        double start;
        float expected;
    };
    const Step steps[] = {{0, 0.1f},   {0.1, 0.2f}, {0.3, 0.2f}, {0.5, 0.2f},
                          {0.9, 0.2f}, {1.0, 0.5f}, {1.5, 0.5f}};
    // The starts are asked for in rising order, as a running engine would ask.
    for (const Step& s : steps)
        EXPECT_EQ(player.FrameTime(s.start, 1.f / 60), s.expected) << s.start;
    ScriptPlayer none(ParseScript("1 quit\n").script);
    EXPECT_EQ(none.FrameTime(0, 1.f / 60), 1.f / 60) << "without frames lines the run's own step";
}

TEST(ScriptParseRecorded, TheLinesARecordingWritesReadBackAsWritten) {
    // Each line is in the exact form the formatter must produce. In quoted text, the quote and the
    // # are written as \x22 and \x23, because bare they could end the text or begin a comment. A
    // path is put in quotes where it holds a blank and left bare where it does not.
    const char* lines[] = {
        "mouse move 640.5 -3",
        "mouse button 2 down",
        "mouse scroll -1.25",
        "text \"Big \\x22Rig\\x22 \\x231 \xe5\x8d\xa1\"",
        "backspace",
        "screen 1280 720",
        "frames 0.016 0.0333 0.2",
        "tilt -0.3 0.1 -0.95",
        "touch 1000 996.6667 550 up",
        "pad axis leftx -0.7",
        "pad button dpadleft down",
        "key [ up",
        "click \"UI/Jobs/Refrigerated /Go\"",
        "send Assets/Weather StartShower",
        "drag \"UI/Controls/SteeeringWheel/Steering Wheel\" 120 0 0.5 0 120",
        "type UI/EnterName/Bg/InputField Max",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // The formatter gives the verb and its arguments without a time, so the test puts one in
        // front before parsing.
        const ScriptParseResult r = ParseScript(fmt::format("2.5 {}\n", line));
        ASSERT_TRUE(r.ok()) << r.errors[0];
        ASSERT_EQ(r.script.events.size(), 1u);
        EXPECT_EQ(FormatScriptEvent(r.script.events[0]), line);
    }
    const ScriptParseResult typed =
        ParseScript("1 text \"Big \\x22Rig\\x22 #1 \\xe5\\x8d\\xa1\"\n");
    ASSERT_TRUE(typed.ok()) << typed.errors[0];
    EXPECT_EQ(typed.script.events[0].text, "Big \"Rig\" #1 \xe5\x8d\xa1");

    const ScriptParseResult opening = ParseScript(
        "0 seed 4294967295\n0 date 2027-02-28\n0 scene Main\n0 device 14.5 \"llvmpipe (LLVM)\"\n");
    ASSERT_TRUE(opening.ok()) << opening.errors[0];
    EXPECT_EQ(ScriptSeed(opening.script), 4294967295u);
    EXPECT_EQ(ScriptScene(opening.script), "Main");
    EXPECT_EQ(ScriptDate(opening.script), DateTime::FromCalendar(2027, 2, 28, 12).Ticks());
    const ScriptEvent* device = ScriptDevice(opening.script);
    ASSERT_NE(device, nullptr);
    // A device line may hold a number or "none"; the flag tells that a number was given.
    EXPECT_TRUE(device->measured);
    EXPECT_FLOAT_EQ(device->value, 14.5f);
    EXPECT_EQ(device->text, "llvmpipe (LLVM)");
    // Time 0 is put in front because lines such as seed and scene are refused at any other time.
    for (const ScriptEvent& e : opening.script.events)
        EXPECT_EQ(ParseScript("0 " + FormatScriptEvent(e)).script.events.size(), 1u);
}

TEST(ScriptParseRecorded, BadRecordedLinesSayWhatIsWrong) {
    // Several cases sit just outside a limit: button 3 where 2 is the last, seed 4294967296 where
    // one less still fits, and 2027-02-30, which has the shape of a date but is no day in the
    // calendar. Seed and scene lines are also tried after time 0.
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"1 mouse move 1", "usage: mouse"},
        {"1 mouse button 3 down", "0, 1 or 2"},
        {"1 mouse button 0 press", "down or up"},
        {"1 mouse scroll far", "DY must be a number"},
        {"1 text Max", "usage: text"},
        {"1 backspace 2", "takes no arguments"},
        {"1 screen 0 720", "usage: screen"},
        {"1 screen 1280", "usage: screen"},
        {"1 frames", "usage: frames"},
        {"1 frames 0.016 -1", "0 to 60 seconds"},
        {"1 frames 0.016 nan", "0 to 60 seconds"},
        {"1 seed 5", "comes at time 0"},
        {"0 seed -5", "usage: seed"},
        {"0 seed 4294967296", "usage: seed"},
        {"0 date 2027-02-30", "a real day"},
        {"0 date tomorrow", "a real day"},
        {"2 scene Main", "comes at time 0"},
        {"0 device fast \"x\"", "number or none"},
        {"1 tilt 1 2", "usage: tilt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParseResult r = ParseScript(std::string(c.line) + "\n", "r.txt");
        // Exactly one error is expected, so a bad line must not set off further complaints about
        // itself.
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(r.errors[0].find(c.why), std::string::npos) << r.errors[0];
    }
}

}  // namespace
}  // namespace fw::platform
