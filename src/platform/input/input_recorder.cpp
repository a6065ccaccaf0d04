/*
 * Writes a run's input to a text script while the same input drives the engine. Each Feed function
 * applies an event to the engine and then hands it to the recorder, if one is active. The recorder
 * gathers a frame's events in frame_, and at the end of the frame EndFrame drops those that change
 * nothing and writes the rest under one time. Frame lengths are collected separately in frames_
 * and must be written ahead of later events. Start must succeed before anything is recorded, and
 * Finish completes the file.
 */
#include "platform/input/input_recorder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/input/input_script.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_controls.h"

namespace fw::platform {
namespace {

// Frame lengths per frames line: short lines stay readable, long ones keep the file small.
constexpr std::size_t kFramesPerLine = 16;

class RecorderSystem final : public EngineSystem {
  public:
    // The recorder is looked up anew each frame, so this does nothing once Finish has made it
    // inactive.
    void LateFrame(Engine& engine) override {
        if (InputRecorder* r = InputRecorder::Of(engine)) r->EndFrame();
    }
};

}  // namespace

bool InputRecorder::Start(Engine& engine, const std::filesystem::path& path, const Opening& opening,
                          std::string& error) {
    InputRecorder& r = engine.State<InputRecorder>();
    // Binary mode keeps plain newlines on every platform; an existing file is emptied.
    r.out_.open(path, std::ios::binary | std::ios::trunc);
    if (!r.out_) {
        error = fmt::format("cannot write the recording {}", path.string());
        return false;
    }
    r.engine_ = &engine;
    r.path_ = path;
    // Set only after the file has opened: from here on Of returns the recorder and the Feed
    // functions start to pass events to it.
    r.active_ = true;
    const DateTime day = DateTime::FromTicks(opening.todayTicks);
    r.out_ << "# what the player did, frame by frame: replay with\n"
              "#   fifthwheel --headless --script FILE"
           << (opening.replayWith.empty() ? "" : " " + opening.replayWith)
           << " on a copy of the profile it started from\n";
    // The starting conditions all carry time 0, which puts them ahead of the player's events.
    r.Write(0, fmt::format("seed {}", opening.seed));
    r.Write(0, fmt::format("date {:04}-{:02}-{:02}", day.Year(), day.Month(), day.Day()));
    if (!opening.scene.empty()) r.Write(0, "scene " + opening.scene);
    ScriptEvent device;
    device.verb = ScriptVerb::Device;
    // The flag tells a failed measurement from a real score of 0, as both store the value 0.
    device.measured = opening.score.has_value();
    device.value = opening.score.value_or(0.f);
    device.text = opening.graphicsDevice;
    r.Write(0, FormatScriptEvent(device));
    // The opening lines leave the stream's buffer now, so they are not lost with it if the run
    // dies before its first event.
    r.out_.flush();
    engine.AddSystem(std::make_unique<RecorderSystem>());
    return true;
}

// One null result covers both a recorder that was never started and one that has finished, so
// callers need a single check.
InputRecorder* InputRecorder::Of(Engine& engine) {
    InputRecorder* r = engine.FindState<InputRecorder>();
    return r && r->active_ ? r : nullptr;
}

// After a line at 2.5, text meant for 2.0 is written at 2.5 as well. Callers therefore have to
// write in order if the times are to stay exact.
void InputRecorder::Write(double time, std::string_view text) {
    // The script reader wants times that never go back.
    lastTime_ = std::max(lastTime_, time);
    out_ << fmt::format("{} {}\n", lastTime_, text);
}

void InputRecorder::WriteFrames() {
    if (frames_.empty()) return;
    std::string line = "frames";
    // The default format of fmt gives the shortest text that reads back as the same float, so no
    // precision is lost.
    for (const float dt : frames_) line += fmt::format(" {}", dt);
    Write(framesStart_, line);
    frames_.clear();
}

// Suppose the length in force is 0.02. Frames of 0.02 write nothing; one of 0.03 opens a line, and
// the frames after it are listed whatever their length until the line is written. If the last one
// listed was 0.02, further frames of 0.02 are again left out. The negated comparison also catches
// NaN, which becomes 0 like negative and infinite values.
void InputRecorder::FrameTime(float seconds) {
    // As the engine takes it.
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    // An open line lists every frame in turn; once it is written, frames that keep its last
    // length need no line at all.
    if (frames_.empty() && seconds == inForce_) return;
    // The line is written later, so the time of its first frame has to be kept now.
    if (frames_.empty()) framesStart_ = engine_->time().realtimeSinceStartup;
    frames_.push_back(seconds);
    inForce_ = seconds;
    if (frames_.size() >= kFramesPerLine) WriteFrames();
}

// Only neighbours are merged: mouse move, key down, mouse move keeps all three, because the key
// press belongs to the first position. Moves of different things, such as two fingers, do not
// replace each other either.
void InputRecorder::Add(Entry entry) {
    // Only the last of several moves of one thing in a row counts.
    if (entry.kind == Kind::Move && !frame_.empty() && frame_.back().kind == Kind::Move &&
        frame_.back().moveOf == entry.moveOf) {
        frame_.back() = std::move(entry);
        return;
    }
    frame_.push_back(std::move(entry));
}

void InputRecorder::EndFrame() {
    if (frame_.empty()) return;
    // These pointers stay valid because frame_ is not changed until it is cleared at the end.
    std::vector<const Entry*> kept;
    for (std::size_t i = 0; i < frame_.size(); ++i) {
        const Entry& e = frame_[i];
        const auto k = static_cast<std::size_t>(e.key);
        if (e.kind == Kind::KeyDown) {
            // A key repeat changes nothing unless the key goes up in this same frame: then it is
            // still seen held for the frame.
            const bool upLater =
                std::any_of(frame_.begin() + static_cast<std::ptrdiff_t>(i) + 1, frame_.end(),
                            [&](const Entry& later) {
                                return later.kind == Kind::KeyUp && later.key == e.key;
                            });
            // For a key already down, a lone down is dropped, but a down followed by an up is kept
            // whole. That matches Input::SetKey, which latches every down so that the key counts
            // as held for one frame even if it was released before.
            if (keyDown_[k] && !upLater) continue;
            keyDown_[k] = true;
        } else if (e.kind == Kind::KeyUp) {
            // An up for a key not on record as down is left out.
            if (!keyDown_[k]) continue;
            keyDown_[k] = false;
        }
        kept.push_back(&e);
    }
    if (!kept.empty()) {
        // The open frames line began no later than these events. Written after them, it would be
        // moved to their time by Write.
        WriteFrames();
        // All events of the frame share this time, and their order in the file is the order they
        // came in.
        const double now = engine_->time().realtimeSinceStartup;
        for (const Entry* e : kept) Write(now, e->text);
        // Flushing after each frame with events limits what a crash can take to the frame lengths
        // and events not yet written.
        out_.flush();
    }
    frame_.clear();
}

// Calling this again after the recording has ended does nothing and reports success.
bool InputRecorder::Finish() {
    if (!active_) return true;
    // Events that came in after the last frame reached no frame.
    frame_.clear();
    WriteFrames();
    // Line sets the flag when a quit arrives as an event; otherwise one is added here at the
    // current time.
    if (!quitWritten_) Write(engine_->time().realtimeSinceStartup, "quit");
    // Closing comes before the check because it writes out what is still buffered and may itself
    // fail. Errors from earlier writes remain set in the stream, so one test covers the whole run.
    out_.close();
    active_ = false;
    if (out_.fail()) {
        LogError("the recording {} could not be written in full", path_.string());
        return false;
    }
    LogInfo("recorded the run into {}", path_.string());
    return true;
}

// Inside the class this method's name hides the enum, hence platform::Key; the pad methods do the
// same.
void InputRecorder::Key(platform::Key key, bool down) {
    if (key == platform::Key::Count) return;
    Entry e(fmt::format("key {} {}", KeyName(key), down ? "down" : "up"),
            down ? Kind::KeyDown : Kind::KeyUp);
    e.key = key;
    Add(std::move(e));
}

void InputRecorder::MouseMove(Vec2 p) {
    Add(Entry(fmt::format("mouse move {} {}", p.x, p.y), Kind::Move, "mouse"));
}

void InputRecorder::MouseButton(int button, bool down) {
    // The same three buttons that Input accepts.
    if (button < 0 || button > 2) return;
    Add(Entry(fmt::format("mouse button {} {}", button, down ? "down" : "up")));
}

void InputRecorder::MouseScroll(float delta) {
    // Scrolls are not marked as moves, because they add up: two of 1 make 2, and merging them
    // would lose one.
    Add(Entry(fmt::format("mouse scroll {}", delta)));
}

void InputRecorder::TouchDown(int fingerId, Vec2 p) {
    // The finger's last position is kept because TouchUp is given none but its line needs one.
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.first == fingerId; });
    // A second down of the same finger only updates its position, as Input::TouchDown does.
    if (it == fingers_.end())
        fingers_.emplace_back(fingerId, p);
    else
        it->second = p;
    Add(Entry(fmt::format("touch {} {} {} down", fingerId, p.x, p.y)));
}

void InputRecorder::TouchMove(int fingerId, Vec2 p) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.first == fingerId; });
    if (it == fingers_.end()) return;  // Input ignores it too
    it->second = p;
    // The finger's id is part of the merge name, so a move replaces only a directly preceding move
    // of the same finger.
    Add(Entry(fmt::format("touch {} {} {} move", fingerId, p.x, p.y), Kind::Move,
              fmt::format("touch {}", fingerId)));
}

void InputRecorder::TouchUp(int fingerId) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.first == fingerId; });
    if (it == fingers_.end()) return;
    // The line's move goes to where the finger already is, so it moves nothing.
    Add(Entry(fmt::format("touch {} {} {} up", fingerId, it->second.x, it->second.y)));
    // Erased only after the line above has read the position; later moves of this finger are
    // ignored until it comes down again.
    fingers_.erase(it);
}

void InputRecorder::Acceleration(Vec3 a) {
    Add(Entry(fmt::format("tilt {} {} {}", a.x, a.y, a.z), Kind::Move, "tilt"));
}

void InputRecorder::PadConnected(bool connected) {
    Add(Entry(connected ? "pad connect" : "pad disconnect"));
}

// Each axis has its own merge name, so a stick's two axes do not overwrite each other.
void InputRecorder::PadAxis(platform::PadAxis axis, float value) {
    Add(Entry(fmt::format("pad axis {} {}", PadAxisName(axis), value), Kind::Move,
              fmt::format("pad {}", PadAxisName(axis))));
}

void InputRecorder::PadButton(platform::PadButton button, bool down) {
    Add(Entry(fmt::format("pad button {} {}", PadButtonName(button), down ? "down" : "up")));
}

void InputRecorder::Text(std::string_view utf8) {
    ScriptEvent e;
    e.verb = ScriptVerb::Text;
    e.text = std::string(utf8);
    // Empty text adds no entry.
    if (!utf8.empty()) Add(Entry(FormatScriptEvent(e)));
}

void InputRecorder::Backspace() {
    Add(Entry("backspace"));
}

void InputRecorder::Screen(int width, int height) {
    // A repeated report of the same size writes no line.
    if (width == screenWidth_ && height == screenHeight_) return;
    screenWidth_ = width;
    screenHeight_ = height;
    Add(Entry(fmt::format("screen {} {}", width, height)));
}

void InputRecorder::Line(std::string verbAndArguments) {
    if (verbAndArguments == "quit") quitWritten_ = true;
    Add(Entry(std::move(verbAndArguments)));
}

// --- feeding the input ---

void FeedKey(Engine& engine, Key key, bool down) {
    // Refused here, before either side sees it, so that the input and the recording agree.
    if (key == Key::Count) return;
    engine.input().SetKey(key, down);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->Key(key, down);
}

void FeedMouseMove(Engine& engine, Vec2 position) {
    engine.input().SetMousePosition(position);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->MouseMove(position);
}

void FeedMouseButton(Engine& engine, int button, bool down) {
    engine.input().SetMouseButton(button, down);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->MouseButton(button, down);
}

void FeedMouseScroll(Engine& engine, float delta) {
    engine.input().AddScroll(delta);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->MouseScroll(delta);
}

void FeedTouchDown(Engine& engine, int fingerId, Vec2 position) {
    engine.input().TouchDown(fingerId, position);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->TouchDown(fingerId, position);
}

void FeedTouchMove(Engine& engine, int fingerId, Vec2 position) {
    engine.input().TouchMove(fingerId, position);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->TouchMove(fingerId, position);
}

void FeedTouchUp(Engine& engine, int fingerId) {
    engine.input().TouchUp(fingerId);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->TouchUp(fingerId);
}

void FeedAcceleration(Engine& engine, Vec3 a) {
    engine.input().SetAcceleration(a);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->Acceleration(a);
}

void FeedPadConnected(Engine& engine, bool connected) {
    engine.input().SetPadConnected(connected);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->PadConnected(connected);
}

void FeedPadAxis(Engine& engine, PadAxis axis, float value) {
    // Input drops what a pad that is not plugged in sends; so does the recording.
    if (!engine.input().padConnected()) return;
    engine.input().SetPadAxis(axis, value);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->PadAxis(axis, value);
}

void FeedPadButton(Engine& engine, PadButton button, bool down) {
    // The pad must be connected first: until then presses reach neither the input nor the file.
    if (!engine.input().padConnected() || button == PadButton::Count) return;
    engine.input().SetPadButton(button, down);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->PadButton(button, down);
}

void FeedText(Engine& engine, std::string_view utf8) {
    UiSystem* ui = UiSystem::Current();
    // Text counts only while an input field has the focus; recording it otherwise would put typing
    // into the script that had no effect.
    if (!ui || !ui->focusedInputField()) return;
    ui->TypeText(utf8);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->Text(utf8);
}

void FeedBackspace(Engine& engine) {
    UiSystem* ui = UiSystem::Current();
    InputField* field = ui ? ui->focusedInputField() : nullptr;
    if (!field) return;
    field->Backspace();
    if (InputRecorder* r = InputRecorder::Of(engine)) r->Backspace();
}

void FeedPause(Engine& engine, bool paused) {
    // Only a change is passed on, so repeated pause reports leave a single line.
    if (engine.app().paused() == paused) return;
    engine.app().SetPaused(paused);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->Line(paused ? "pause" : "resume");
}

void FeedScreen(Engine& engine, int width, int height) {
    Application& app = engine.app();
    // Sizes are raised to at least 1, and the recorder gets the raised values: 0 by 600 is
    // recorded as "screen 1 600".
    app.screenWidth = std::max(1, width);
    app.screenHeight = std::max(1, height);
    if (InputRecorder* r = InputRecorder::Of(engine)) r->Screen(app.screenWidth, app.screenHeight);
}

}  // namespace fw::platform
