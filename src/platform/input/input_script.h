#pragma once
// The input facility (platform/input): scripted input played through the UI and the frame's input
// state, as a player's hands would.
//
// Input scripts: timed presses, holds, drags, keys, tilt and app pause/resume, played into the
// engine as if a player did them (`fifthwheel --script FILE`, the tests, the demos).
//
// One event per line, `time verb args`; `#` at the start of a line or after a blank starts a
// comment; blank lines are skipped. Times are seconds of real time since the engine started and
// never decrease. PATHs are scene paths of UI objects (see World::Find); a PATH containing blanks
// may be quoted: "UI/Jobs/Refrigerated /Go".
//
//   0.5  click PATH                 press and release on the object's centre
//   1    hold PATH                  press and keep holding
//   3    release PATH               let go of a held PATH
//   4    drag PATH DX DY SECONDS [X Y]  press on it, move (DX, DY) canvas units over SECONDS,
//                                   let go; the finger goes down (X, Y) canvas units from the
//                                   object's centre (default: on the centre)
//   5    key NAME down|up|press     NAME as input.h KeyFromName reads it; press = down, then up
//   6    tilt X                     sideways device acceleration (g)
//   7    touch ID X Y down|move|up  a raw finger at screen pixels (origin bottom-left)
//   8    type PATH TEXT             the input field's text becomes TEXT (rest of the line) as if
//                                   typed, then the edit ends (onValueChanged, onEndEdit)
//   9    pause | resume             the app goes to the background / comes back
//   10   quit                       asks the app to quit
//   11   pad connect | disconnect   plugs the player's gamepad in / pulls it out (letting go of
//                                   everything on it)
//   12   pad axis NAME VALUE        a raw axis as input.h PadAxisFromName reads NAME: sticks
//                                   −1 … 1 (y up), triggers 0 … 1; the dead zones apply
//   13   pad button NAME down|up|press  NAME as PadButtonFromName reads it; release = up;
//                                   press = down, then up
//   14   mouse move X Y             the pointer at screen pixels (origin bottom-left)
//   15   mouse button N down|up     N: 0 left, 1 right, 2 middle
//   16   mouse scroll DY            the wheel turned by DY
//   17   text "TEXT"                typed into the focused input field, as a keyboard types;
//                                   \xNN stands for a byte (a quote, a backslash)
//   18   backspace                  the focused input field loses its last character
//   19   screen W H                 the screen becomes W x H pixels, as a resized window does
//   20   frames DT...               each frame that begins at or after the line's time lasts the
//                                   next DT seconds, the last DT holding until the next such line
//                                   (the executable's headless runs; a window keeps real time)
//   0    seed N                     the game's random numbers start from N (time 0 only)
//   0    date YYYY-MM-DD            the day the device's clock reads (time 0 only)
//   0    scene NAME                 the first scene, unless the command line names one (time 0
//                                   only)
//   0    device SCORE|none "NAME"   the device's measured speed and its graphics device, as the
//                                   first launch's quality choice reads them (time 0 only)
//
// A recording (`fifthwheel --record FILE`) is a script of these lines: every event stands at the
// end of the frame it reached (the clock after that frame's step), so it is played in that same
// frame, and the frame lengths and the seed make the replay the same drive.
//
// The pad axis and button lines plug the pad in first when it is not.
//
// The layers above the engine may add verbs of their own (ScriptVerbs, per engine): such a verb
// takes one PATH, like click, and its handler plays it. A verb nobody added is a bad line.
//
// Playing: the player runs at the start of every frame, before the UI system, and applies each
// event whose time has come. Every click, hold and drag is a finger of its own, so a script can
// hold the throttle while it clicks another button. Fingers reach the UI through Input, so a
// finger put down in one frame is seen by the widgets from the next frame on. A click, hold, drag
// or type naming an object that is missing, hidden or not on a canvas logs a warning with the
// path and the script line, and the script goes on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace fw::platform {

enum class ScriptVerb {
    Click,
    Hold,
    Release,
    Drag,
    Key,
    Tilt,
    Touch,
    Type,
    Pause,
    Resume,
    Quit,
    PadConnect,
    PadDisconnect,
    PadAxis,
    PadButton,
    /// A verb added through ScriptVerbs.
    Added,
    /// A message to the object at the path, as an animation event sends one (demos, tests).
    Send,
    MouseMove,
    MouseButton,
    MouseScroll,
    Text,
    Backspace,
    Screen,
    /// Frame lengths, read by the frame loop rather than played.
    Frames,
    /// Read before the first scene rather than played.
    Seed,
    Date,
    Scene,
    Device
};
enum class ScriptAction { Down, Up, Press, Move };

struct ScriptEvent {
    double time = 0;
    int line = 0;  ///< 1-based line in the script text
    ScriptVerb verb = ScriptVerb::Click;
    std::string path;                        ///< click, hold, release, drag, type, send, added
    std::string added;                       ///< the added verb's name
    std::string text;                        ///< type; send: the message
    Vec2 vector{0, 0};                       ///< drag (DX, DY) canvas units; touch (X, Y) pixels
    Vec2 from{0, 0};                         ///< drag: where the finger goes down, from the centre
    float value = 0;                         ///< drag seconds; tilt x; pad axis value
    Key key = Key::Count;                    ///< key
    PadAxis padAxis = PadAxis::Count;        ///< pad axis
    PadButton padButton = PadButton::Count;  ///< pad button
    int touchId = 0;                         ///< touch; mouse button
    Vec3 tilt{0, 0, 0};                      ///< tilt with all three axes
    bool tiltAll = false;                    ///< tilt X Y Z rather than tilt X
    std::vector<float> frames;               ///< frames: seconds per frame
    std::int64_t number = 0;                 ///< seed; date: DateTime ticks of its noon
    bool measured = false;                   ///< device: a score was measured (in `value`)
    ScriptAction action =
        ScriptAction::Down;  ///< key, pad button: Down/Up/Press; touch: Down/Move/Up
};

struct Script {
    std::string name = "script";  ///< for log lines
    std::vector<ScriptEvent> events;
};

struct ScriptParseResult {
    Script script;                    ///< the lines that parsed
    std::vector<std::string> errors;  ///< "name:LINE: what is wrong", one per bad line
    bool ok() const { return errors.empty(); }
};

/// Verbs added to the script language by the layers above the engine, per engine: the engine
/// knows no truck, so the game adds what moves one.
class ScriptVerbs {
  public:
    /// Plays one line of the verb on `path`; a non-empty result is a warning, logged with the
    /// script line, and the script goes on.
    using Handler = std::function<std::string(Engine&, const std::string& path)>;
    /// Adds the verb `name`, which must be neither a built-in verb nor added before.
    void Add(std::string name, Handler handler);
    /// The handler of `name`; null when none was added.
    const Handler* Find(std::string_view name) const;
    /// The verbs of `engine`.
    static ScriptVerbs& Of(Engine& engine);

  private:
    std::vector<std::pair<std::string, Handler>> verbs_;
};

/// Parses script text; never throws, whatever the input. `added` names the verbs added beyond the
/// built-in ones (null: none).
ScriptParseResult ParseScript(std::string_view text, std::string name = "script",
                              const ScriptVerbs* added = nullptr);
/// Reads and parses a script file; an unreadable file is one error.
ScriptParseResult LoadScriptFile(const std::filesystem::path& path,
                                 const ScriptVerbs* added = nullptr);

/// Plays a script into the engine it is added to.
class ScriptPlayer final : public EngineSystem {
  public:
    explicit ScriptPlayer(Script script);
    /// Just before the UI system.
    int Order() const override;
    void BeforeInput(Engine& engine) override;

    /// Every event applied and every drag and key press completed.
    bool finished() const;
    /// How long the frame that begins at `frameStart` (the clock before its step) lasts:
    /// `fallback` until a frames line says otherwise. Call once per frame, in order.
    float FrameTime(double frameStart, float fallback);
    const Script& script() const { return script_; }
    /// Warnings logged so far (missing or hidden objects …), also sent to the log.
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    struct Finger {
        int id = 0;
        std::string path;   // hold: the held PATH; drag: empty
        Vec2 start{0, 0};   // screen pixels
        Vec2 offset{0, 0};  // drag: total movement, screen pixels
        double startTime = 0;
        double seconds = 0;
        std::uint64_t pressFrame = 0;
        bool drag = false;
    };
    void Apply(Engine& engine, const ScriptEvent& e);
    void Warn(const ScriptEvent& e, std::string_view what);
    bool Target(Engine& engine, const ScriptEvent& e, Vec2& screen);
    int NewFingerId();
    Script script_;
    std::size_t next_ = 0;
    std::vector<Finger> fingers_;
    std::vector<Key> keysToRelease_;
    std::vector<PadButton> padButtonsToRelease_;
    std::vector<int> fingersToLift_;
    std::vector<std::string> warnings_;
    int nextFinger_ = 1000;
    std::uint64_t frame_ = 0;
    std::size_t nextFrames_ = 0;  // the next frames line not yet in force
    const ScriptEvent* framesLine_ = nullptr;
    std::size_t framesUsed_ = 0;
};

std::unique_ptr<EngineSystem> MakeScriptPlayer(Script script);

/// The seed the script's seed line gives; empty when it has none.
std::optional<std::uint32_t> ScriptSeed(const Script& script);
/// The day of the script's date line, as DateTime ticks of its noon; empty when it has none.
std::optional<std::int64_t> ScriptDate(const Script& script);

/// The first scene the script's scene line names; empty when it has none.
std::optional<std::string> ScriptScene(const Script& script);
/// The script's device line; null when it has none.
const ScriptEvent* ScriptDevice(const Script& script);

/// One script line (without its time) that plays `e` again; the text of a comment-free line.
std::string FormatScriptEvent(const ScriptEvent& e);

}  // namespace fw::platform
