#include "platform/input/input_script.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_layout.h"

namespace fw::platform {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The line without its comment: '#' at the start or after a blank, outside quotes.
std::string_view StripComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

// Splits off the next blank-separated token (a quoted one keeps its blanks). False with `error`
// set when a quote is not closed.
bool NextToken(std::string_view& rest, std::string& token, std::string& error) {
    rest = TrimBlanks(rest);
    token.clear();
    if (rest.empty()) return false;
    if (rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            error = "a quote is not closed";
            return false;
        }
        token = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        if (!rest.empty() && !IsBlank(rest.front())) {
            error = "text after a closing quote";
            return false;
        }
        return true;
    }
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    token = std::string(rest.substr(0, end));
    rest.remove_prefix(end);
    return true;
}

std::vector<std::string> Tokens(std::string_view rest, std::string& error) {
    std::vector<std::string> out;
    std::string t;
    while (NextToken(rest, t, error)) out.push_back(t);
    return out;
}

bool ParseFloat(std::string_view s, float& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ParseDouble(std::string_view s, double& out) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ParseInt(std::string_view s, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

// A PATH that is the whole rest of the line, quoted or not.
bool WholePath(std::string_view rest, std::string& path, std::string& error) {
    rest = TrimBlanks(rest);
    if (!rest.empty() && rest.front() == '"') {
        std::vector<std::string> t = Tokens(rest, error);
        if (!error.empty()) return false;
        if (t.size() != 1) {
            error = "expected only a PATH";
            return false;
        }
        path = t[0];
    } else {
        path = std::string(rest);
    }
    if (path.empty()) error = "a PATH is missing";
    return error.empty();
}

constexpr std::string_view kBuiltInVerbs[] = {"click", "hold", "release", "drag",   "key",  "tilt",
                                              "touch", "type", "pause",   "resume", "quit", "pad"};

// Parses the part after "time verb"; an empty result means success.
std::string ParseArguments(ScriptEvent& e, std::string_view verb, std::string_view rest,
                           const ScriptVerbs* added) {
    std::string error;
    if (added && added->Find(verb)) {
        e.verb = ScriptVerb::Added;
        e.added = std::string(verb);
        WholePath(rest, e.path, error);
        return error;
    }
    if (verb == "click" || verb == "hold" || verb == "release") {
        e.verb = verb == "click"  ? ScriptVerb::Click
                 : verb == "hold" ? ScriptVerb::Hold
                                  : ScriptVerb::Release;
        WholePath(rest, e.path, error);
        return error;
    }
    if (verb == "drag") {
        e.verb = ScriptVerb::Drag;
        // PATH DX DY SECONDS: the numbers are the last three tokens, the PATH is what precedes
        // them.
        std::string_view body = TrimBlanks(rest);
        std::string numbers[3];
        for (int i = 2; i >= 0; --i) {
            const std::size_t blank = body.find_last_of(" \t");
            if (blank == std::string_view::npos) return "usage: drag PATH DX DY SECONDS";
            numbers[i] = std::string(body.substr(blank + 1));
            body = TrimBlanks(body.substr(0, blank));
        }
        if (!WholePath(body, e.path, error)) return error;
        if (!ParseFloat(numbers[0], e.vector.x) || !ParseFloat(numbers[1], e.vector.y))
            return "DX and DY must be numbers";
        if (!ParseFloat(numbers[2], e.value) || e.value < 0)
            return "SECONDS must be a number of at least 0";
        return {};
    }
    std::vector<std::string> args = Tokens(rest, error);
    if (!error.empty()) return error;
    if (verb == "key") {
        e.verb = ScriptVerb::Key;
        if (args.size() != 2) return "usage: key NAME down|up|press";
        e.key = KeyFromName(args[0]);
        if (e.key == Key::Count) return fmt::format("unknown key '{}'", args[0]);
        if (args[1] == "down")
            e.action = ScriptAction::Down;
        else if (args[1] == "up")
            e.action = ScriptAction::Up;
        else if (args[1] == "press")
            e.action = ScriptAction::Press;
        else
            return fmt::format("key action must be down, up or press, not '{}'", args[1]);
        return {};
    }
    if (verb == "tilt") {
        e.verb = ScriptVerb::Tilt;
        if (args.size() != 1 || !ParseFloat(args[0], e.value)) return "usage: tilt X (a number)";
        return {};
    }
    if (verb == "touch") {
        e.verb = ScriptVerb::Touch;
        if (args.size() != 4) return "usage: touch ID X Y down|move|up";
        if (!ParseInt(args[0], e.touchId) || e.touchId < 0)
            return "the touch ID must be a whole number of at least 0";
        if (!ParseFloat(args[1], e.vector.x) || !ParseFloat(args[2], e.vector.y))
            return "X and Y must be numbers";
        if (args[3] == "down")
            e.action = ScriptAction::Down;
        else if (args[3] == "move")
            e.action = ScriptAction::Move;
        else if (args[3] == "up")
            e.action = ScriptAction::Up;
        else
            return fmt::format("touch action must be down, move or up, not '{}'", args[3]);
        return {};
    }
    if (verb == "type") {
        e.verb = ScriptVerb::Type;
        std::string_view body = rest;
        if (!NextToken(body, e.path, error)) return error.empty() ? "usage: type PATH TEXT" : error;
        e.text = std::string(TrimBlanks(body));
        return {};
    }
    if (verb == "pad") {
        if (args.size() == 1 && (args[0] == "connect" || args[0] == "disconnect")) {
            e.verb = args[0] == "connect" ? ScriptVerb::PadConnect : ScriptVerb::PadDisconnect;
            return {};
        }
        if (!args.empty() && args[0] == "axis") {
            e.verb = ScriptVerb::PadAxis;
            if (args.size() != 3) return "usage: pad axis NAME VALUE";
            e.padAxis = PadAxisFromName(args[1]);
            if (e.padAxis == PadAxis::Count) return fmt::format("unknown pad axis '{}'", args[1]);
            if (!ParseFloat(args[2], e.value)) return "the pad axis VALUE must be a number";
            return {};
        }
        if (!args.empty() && args[0] == "button") {
            e.verb = ScriptVerb::PadButton;
            if (args.size() != 3) return "usage: pad button NAME down|up|press";
            e.padButton = PadButtonFromName(args[1]);
            if (e.padButton == PadButton::Count)
                return fmt::format("unknown pad button '{}'", args[1]);
            if (args[2] == "down")
                e.action = ScriptAction::Down;
            else if (args[2] == "up" || args[2] == "release")
                e.action = ScriptAction::Up;
            else if (args[2] == "press")
                e.action = ScriptAction::Press;
            else
                return fmt::format("pad button action must be down, up or press, not '{}'",
                                   args[2]);
            return {};
        }
        return "usage: pad connect|disconnect, pad axis NAME VALUE or pad button NAME "
               "down|up|press";
    }
    if (verb == "pause" || verb == "resume" || verb == "quit") {
        e.verb = verb == "pause"    ? ScriptVerb::Pause
                 : verb == "resume" ? ScriptVerb::Resume
                                    : ScriptVerb::Quit;
        if (!args.empty()) return fmt::format("'{}' takes no arguments", verb);
        return {};
    }
    return fmt::format("unknown verb '{}'", verb);
}

}  // namespace

ScriptParseResult ParseScript(std::string_view text, std::string name, const ScriptVerbs* added) {
    ScriptParseResult result;
    result.script.name = name;
    double lastTime = 0;
    int lineNumber = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::string_view line = TrimBlanks(StripComment(raw));
        if (line.empty()) continue;

        auto fail = [&](std::string_view what) {
            result.errors.push_back(
                fmt::format("{}:{}: {} (in \"{}\")", name, lineNumber, what, TrimBlanks(raw)));
        };
        std::string timeText, verb, error;
        if (!NextToken(line, timeText, error) || !NextToken(line, verb, error)) {
            fail(error.empty() ? "expected: time verb arguments" : error);
            continue;
        }
        ScriptEvent e;
        e.line = lineNumber;
        if (!ParseDouble(timeText, e.time) || e.time < 0) {
            fail(fmt::format("the time '{}' is not a number of seconds of at least 0", timeText));
            continue;
        }
        if (e.time < lastTime) {
            fail(fmt::format("the time {} goes back before {}", timeText, lastTime));
            continue;
        }
        if (const std::string what = ParseArguments(e, verb, line, added); !what.empty()) {
            fail(what);
            continue;
        }
        lastTime = e.time;
        result.script.events.push_back(std::move(e));
    }
    return result;
}

ScriptParseResult LoadScriptFile(const std::filesystem::path& path, const ScriptVerbs* added) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParseResult result;
        result.script.name = path.string();
        result.errors.push_back(fmt::format("{}: cannot read the script file", path.string()));
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), path.filename().string(), added);
}

// --- ScriptVerbs ---

void ScriptVerbs::Add(std::string name, Handler handler) {
    assert(!name.empty() && handler && "an added verb needs a name and a handler");
    assert(std::find(std::begin(kBuiltInVerbs), std::end(kBuiltInVerbs), name) ==
               std::end(kBuiltInVerbs) &&
           "a built-in verb cannot be added");
    assert(!Find(name) && "the verb was added before");
    verbs_.emplace_back(std::move(name), std::move(handler));
}

const ScriptVerbs::Handler* ScriptVerbs::Find(std::string_view name) const {
    for (const auto& [verb, handler] : verbs_)
        if (verb == name) return &handler;
    return nullptr;
}

ScriptVerbs& ScriptVerbs::Of(Engine& engine) {
    return engine.State<ScriptVerbs>();
}

// --- ScriptPlayer ---

ScriptPlayer::ScriptPlayer(Script script) : script_(std::move(script)) {}

int ScriptPlayer::Order() const {
    return UiSystem::kOrder - 10;
}

bool ScriptPlayer::finished() const {
    if (next_ < script_.events.size() || !keysToRelease_.empty() || !padButtonsToRelease_.empty())
        return false;
    for (const Finger& f : fingers_)
        if (f.drag) return false;
    return true;
}

int ScriptPlayer::NewFingerId() {
    return nextFinger_++;
}

void ScriptPlayer::Warn(const ScriptEvent& e, std::string_view what) {
    std::string line = fmt::format("{}:{}: {}; the script goes on", script_.name, e.line, what);
    LogWarning("{}", line);
    warnings_.push_back(std::move(line));
}

bool ScriptPlayer::Target(Engine& engine, const ScriptEvent& e, Vec2& screen) {
    const GameObject* o = engine.scene().Find(e.path);
    if (!o) {
        Warn(e, fmt::format("no object \"{}\"", e.path));
        return false;
    }
    if (!o->activeInHierarchy()) {
        Warn(e, fmt::format("\"{}\" is hidden", e.path));
        return false;
    }
    if (!PlacementOf(*o).canvas) {
        Warn(e, fmt::format("\"{}\" is not on a canvas", e.path));
        return false;
    }
    screen = ScreenCenterOf(*o);
    return true;
}

void ScriptPlayer::BeforeInput(Engine& engine) {
    Input& input = engine.input();
    frame_ = engine.time().frameCount;
    const double now = engine.time().realtimeSinceStartup;

    for (Key k : keysToRelease_) input.SetKey(k, false);
    keysToRelease_.clear();
    for (PadButton b : padButtonsToRelease_) input.SetPadButton(b, false);
    padButtonsToRelease_.clear();

    for (auto it = fingers_.begin(); it != fingers_.end();) {
        if (!it->drag || it->pressFrame == frame_) {
            ++it;
            continue;
        }
        const double t = it->seconds > 0 ? std::min(1.0, (now - it->startTime) / it->seconds) : 1.0;
        input.TouchMove(it->id, it->start + it->offset * static_cast<float>(t));
        if (t >= 1.0) {
            input.TouchUp(it->id);
            it = fingers_.erase(it);
        } else {
            ++it;
        }
    }

    // A little slack: the clock sums frame times, so 60 frames of 1/60 s can fall short of 1.
    while (next_ < script_.events.size() && script_.events[next_].time <= now + 1e-6)
        Apply(engine, script_.events[next_++]);
}

void ScriptPlayer::Apply(Engine& engine, const ScriptEvent& e) {
    Input& input = engine.input();
    Vec2 screen;
    switch (e.verb) {
        case ScriptVerb::Click:
            if (Target(engine, e, screen)) {
                const int id = NewFingerId();
                input.TouchDown(id, screen);
                input.TouchUp(id);  // a tap: down this frame, up the next
            }
            break;
        case ScriptVerb::Hold:
            if (Target(engine, e, screen)) {
                Finger f;
                f.id = NewFingerId();
                f.path = e.path;
                f.start = screen;
                f.pressFrame = frame_;
                input.TouchDown(f.id, screen);
                fingers_.push_back(f);
            }
            break;
        case ScriptVerb::Release: {
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return !f.drag && f.path == e.path; });
            if (it == fingers_.end()) {
                Warn(e, fmt::format("\"{}\" is not held", e.path));
                break;
            }
            input.TouchUp(it->id);
            fingers_.erase(it);
            break;
        }
        case ScriptVerb::Drag:
            if (Target(engine, e, screen)) {
                const GameObject* o = engine.scene().Find(e.path);
                Finger f;
                f.id = NewFingerId();
                f.start = screen;
                f.offset = CanvasToScreen(*o, e.vector);
                f.startTime = e.time;
                f.seconds = e.value;
                f.pressFrame = frame_;
                f.drag = true;
                input.TouchDown(f.id, screen);
                fingers_.push_back(f);
            }
            break;
        case ScriptVerb::Key:
            input.SetKey(e.key, e.action != ScriptAction::Up);
            if (e.action == ScriptAction::Press) keysToRelease_.push_back(e.key);
            break;
        case ScriptVerb::Tilt: {
            Vec3 a = input.acceleration();
            a.x = e.value;
            input.SetAcceleration(a);
            break;
        }
        case ScriptVerb::Touch:
            if (e.action == ScriptAction::Down) {
                input.TouchDown(e.touchId, e.vector);
            } else {
                input.TouchMove(e.touchId, e.vector);
                if (e.action == ScriptAction::Up) input.TouchUp(e.touchId);
            }
            break;
        case ScriptVerb::Type: {
            if (!Target(engine, e, screen)) break;
            GameObject& o = *engine.scene().Find(e.path);
            InputField* field = o.GetComponentInParent<InputField>();
            if (!field) field = o.GetComponentInChildren<InputField>();
            if (!field || !field->IsInteractable()) {
                Warn(e, fmt::format("\"{}\" has no input field that takes typing", e.path));
                break;
            }
            field->ActivateInputField();
            field->SetText(e.text);
            field->DeactivateInputField();
            break;
        }
        case ScriptVerb::PadConnect:
        case ScriptVerb::PadDisconnect:
            input.SetPadConnected(e.verb == ScriptVerb::PadConnect);
            break;
        case ScriptVerb::PadAxis:
            if (!input.padConnected()) input.SetPadConnected(true);
            input.SetPadAxis(e.padAxis, e.value);
            break;
        case ScriptVerb::PadButton:
            if (!input.padConnected()) input.SetPadConnected(true);
            input.SetPadButton(e.padButton, e.action != ScriptAction::Up);
            if (e.action == ScriptAction::Press) padButtonsToRelease_.push_back(e.padButton);
            break;
        case ScriptVerb::Pause:
            engine.app().SetPaused(true);
            break;
        case ScriptVerb::Resume:
            engine.app().SetPaused(false);
            break;
        case ScriptVerb::Quit:
            engine.app().RequestQuit();
            break;
        case ScriptVerb::Added: {
            const ScriptVerbs* verbs = engine.FindState<ScriptVerbs>();
            const ScriptVerbs::Handler* handler = verbs ? verbs->Find(e.added) : nullptr;
            if (!handler) {
                Warn(e, fmt::format("this engine has no verb '{}'", e.added));
                break;
            }
            if (const std::string what = (*handler)(engine, e.path); !what.empty()) Warn(e, what);
            break;
        }
    }
}

std::unique_ptr<EngineSystem> MakeScriptPlayer(Script script) {
    return std::make_unique<ScriptPlayer>(std::move(script));
}

}  // namespace fw::platform
