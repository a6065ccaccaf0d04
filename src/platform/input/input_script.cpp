/*
 * Turns a text input script into a list of timed events, plays them into an engine frame by frame,
 * and writes an event back as a script line. ParseScript cuts the text into lines and
 * ParseArguments fills one ScriptEvent from a line; the ScriptPlayer owns the resulting list.
 * FrameTime and BeforeInput walk that list with separate cursors, one for frame lengths and one
 * for input. Apply passes player input on through the Feed functions and hands the rest to the
 * recorder as text. Seed, date, scene and device are looked up by their own functions, because
 * playing those lines does nothing.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/base/bounded_file.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_recorder.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_layout.h"

namespace fw::platform {
namespace {

// '\n' is left out because ParseScript has already split on it; '\r' counts as a blank, so a line
// ending in "\r\n" parses like one ending in "\n".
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
    // For example "click A #1" is cut to "click A ", while "click A#1" stays whole because its '#'
    // follows a letter. A quote that is never closed leaves the rest of the line quoted, so a
    // later '#' stays in it.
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
    // False with `error` still empty means the text has run out, so a caller must look at `error`
    // to tell the end from a failure. `error` is not cleared here and has to come in empty.
    rest = TrimBlanks(rest);
    token.clear();
    if (rest.empty()) return false;
    if (rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            error = "a quote is not closed";
            return false;
        }
        // With `"a b" c` the closing quote is at 4, so the token is the 3 characters `a b` and `
        // c` remains. A pair of quotes with nothing between gives an empty token and still returns
        // true, which lets an empty name count as an argument.
        token = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        // `"a"b` is refused instead of being read as two tokens or as one joined word.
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

// Stops at the first bad token as well as at the end, and keeps the tokens read until then. The
// list may be used only after `error` has been seen to be empty.
std::vector<std::string> Tokens(std::string_view rest, std::string& error) {
    std::vector<std::string> out;
    std::string t;
    while (NextToken(rest, t, error)) out.push_back(t);
    return out;
}

// from_chars ignores the locale and knows no leading '+', hence the step that drops it. The number
// must fill the whole text, so "1.5x" fails, and "inf" and "nan", which from_chars does accept,
// are turned away by isfinite. `out` keeps its old value on failure.
bool ParseFloat(std::string_view s, float& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Used for a line's time. Unlike ParseFloat it does not drop a '+', so a time written "+1" is
// refused.
bool ParseDouble(std::string_view s, double& out) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// "1.5" fails because reading stops at the '.', and a value too large for an int fails through
// `ec`.
bool ParseInt(std::string_view s, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

// A PATH that is the whole rest of the line, quoted or not.
bool WholePath(std::string_view rest, std::string& path, std::string& error) {
    // Without quotes the path keeps its inner blanks, so `click Main Menu/Start` names "Main
    // Menu/Start". With a leading quote exactly one token may follow. The result is read off
    // `error`, which must therefore be empty on entry.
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

// ScriptVerbs::Add checks new names against this list. A verb added to ParseArguments belongs here
// too: ParseArguments looks at added verbs first, so a game verb of the same name would otherwise
// hide the built-in one.
constexpr std::string_view kBuiltInVerbs[] = {
    "click",  "hold",   "release", "drag", "key",   "tilt",  "touch", "type",
    "pause",  "resume", "quit",    "pad",  "send",  "mouse", "text",  "backspace",
    "screen", "frames", "seed",    "date", "scene", "device"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text of a text line: \xNN is the byte NN; any other backslash stands for itself.
std::string Unescape(std::string_view s) {
    // "\x41" becomes the byte 4 * 16 + 1 = 65, "A". The test on i + 3 makes sure both digits
    // exist, so a "\x4" at the end of the text is copied as it stands.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && HexDigit(s[i + 2]) >= 0 &&
            HexDigit(s[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Typed text as a quoted token: quotes, backslashes, control bytes and '#' written as \xNN.
std::string Escape(std::string_view s) {
    // NextToken ends a quoted token at the next quote and knows no escapes, so a quote inside the
    // text has to be written as \x22. A backslash becomes \x5c, otherwise typed text that happens
    // to read "\x41" would come back as "A". Bytes from 0x80 up pass unchanged, which keeps UTF-8
    // text readable.
    std::string out = "\"";
    for (const char c : s) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || c == '#' || byte < 0x20 || byte == 0x7f)
            out += fmt::format("\\x{:02x}", byte);
        else
            out += c;
    }
    return out + "\"";
}

// A PATH as a script line reads it back: quoted when it holds blanks and no quote.
std::string QuotedPath(const std::string& path) {
    // Leaving a path that contains a quote bare still works where the path is the rest of the
    // line, because WholePath then takes it as it stands unless the quote comes first.
    const bool blanks =
        path.find_first_of(" \t") != std::string::npos || (!path.empty() && path.front() == '"');
    return blanks && path.find('"') == std::string::npos ? "\"" + path + "\"" : path;
}

// Parses the part after "time verb"; an empty result means success.
std::string ParseArguments(ScriptEvent& e, std::string_view verb, std::string_view rest,
                           const ScriptVerbs* added) {
    // `e.time` must already be set, since some verbs are allowed only at time 0. On an error `e`
    // may be half filled, and ParseScript drops it. Verbs whose PATH may hold bare blanks are
    // handled before the line is split into tokens.
    std::string error;
    // An added verb gets the whole rest of its line as one path, and WholePath refuses an empty
    // one, so such a verb needs an argument.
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
        // PATH DX DY SECONDS [X Y]: the numbers are the last three or five tokens, the PATH is
        // what precedes them. tail[k] is the k-th token from the end, rests[k] what is left
        // before it.
        std::vector<std::string_view> tail, rests;
        // `Wheel 10 0 0.5` gives tail = 0.5, 0, 10 and stops at "Wheel". `Panel 2 10 0 0.5`
        // collects four numbers, which counts as the short form, so rests[2] is "Panel 2". A bare
        // path ending in two number words would be read as the long form; in quotes it is not,
        // because `2"` fails to parse and ends the search.
        std::string_view body = TrimBlanks(rest);
        while (tail.size() < 5) {
            const std::size_t blank = body.find_last_of(" \t");
            float probe = 0;
            if (blank == std::string_view::npos || !ParseFloat(body.substr(blank + 1), probe))
                break;
            tail.push_back(body.substr(blank + 1));
            body = TrimBlanks(body.substr(0, blank));
            rests.push_back(body);
        }
        // Fewer than three numbers: the last three tokens are taken as them, to say which is wrong.
        while (tail.size() < 3) {
            const std::size_t blank = body.find_last_of(" \t");
            if (blank == std::string_view::npos) return "usage: drag PATH DX DY SECONDS [X Y]";
            tail.push_back(body.substr(blank + 1));
            body = TrimBlanks(body.substr(0, blank));
            rests.push_back(body);
        }
        const bool from = tail.size() == 5;
        body = rests[from ? 4 : 2];
        std::string numbers[5];
        const std::size_t count = from ? 5 : 3;
        // Turns the order round again: tail[0] is the last token on the line and lands in the
        // highest slot, so numbers[0] is DX, numbers[1] DY and numbers[2] SECONDS in both forms.
        for (std::size_t k = 0; k < count; ++k) numbers[count - 1 - k] = std::string(tail[k]);
        if (!WholePath(body, e.path, error)) return error;
        if (!ParseFloat(numbers[0], e.vector.x) || !ParseFloat(numbers[1], e.vector.y))
            return "DX and DY must be numbers";
        if (!ParseFloat(numbers[2], e.value) || e.value < 0)
            return "SECONDS must be a number of at least 0";
        if (from && (!ParseFloat(numbers[3], e.from.x) || !ParseFloat(numbers[4], e.from.y)))
            return "X and Y must be numbers";
        return {};
    }
    if (verb == "send") {
        e.verb = ScriptVerb::Send;
        // PATH MESSAGE: the message is the last token, the PATH is what precedes it.
        std::string_view body = TrimBlanks(rest);
        // The body is trimmed first, so the text after its last blank is never empty. A message
        // therefore cannot hold blanks, while the path may.
        const std::size_t blank = body.find_last_of(" \t");
        if (blank == std::string_view::npos) return "usage: send PATH MESSAGE";
        e.text = std::string(body.substr(blank + 1));
        WholePath(body.substr(0, blank), e.path, error);
        return error;
    }
    std::vector<std::string> args = Tokens(rest, error);
    if (!error.empty()) return error;
    if (verb == "mouse") {
        if (args.size() == 3 && args[0] == "move") {
            e.verb = ScriptVerb::MouseMove;
            if (!ParseFloat(args[1], e.vector.x) || !ParseFloat(args[2], e.vector.y))
                return "X and Y must be numbers";
            return {};
        }
        if (args.size() == 3 && args[0] == "button") {
            e.verb = ScriptVerb::MouseButton;
            // The button number travels in `touchId`; Apply and FormatScriptEvent read it from
            // there.
            if (!ParseInt(args[1], e.touchId) || e.touchId < 0 || e.touchId > 2)
                return "the mouse button is 0, 1 or 2";
            if (args[2] != "down" && args[2] != "up")
                return fmt::format("mouse button action must be down or up, not '{}'", args[2]);
            e.action = args[2] == "down" ? ScriptAction::Down : ScriptAction::Up;
            return {};
        }
        if (args.size() == 2 && args[0] == "scroll") {
            e.verb = ScriptVerb::MouseScroll;
            if (!ParseFloat(args[1], e.value)) return "the scroll DY must be a number";
            return {};
        }
        return "usage: mouse move X Y, mouse button N down|up or mouse scroll DY";
    }
    if (verb == "text") {
        e.verb = ScriptVerb::Text;
        // The count is tested first: with one argument present the trimmed rest cannot be empty,
        // so front() has a character to read. The quotes are required even around a single word.
        if (args.size() != 1 || TrimBlanks(rest).front() != '"') return "usage: text \"TEXT\"";
        e.text = Unescape(args[0]);
        return {};
    }
    if (verb == "backspace") {
        e.verb = ScriptVerb::Backspace;
        if (!args.empty()) return "'backspace' takes no arguments";
        return {};
    }
    if (verb == "screen") {
        e.verb = ScriptVerb::Screen;
        int w = 0, h = 0;
        if (args.size() != 2 || !ParseInt(args[0], w) || !ParseInt(args[1], h) || w < 1 || h < 1 ||
            w > 16384 || h > 16384)
            return "usage: screen W H (whole pixels, 1 to 16384)";
        // Whole numbers up to 16384 are exact in a float, so the casts back to int in Apply and
        // FormatScriptEvent return the same size.
        e.vector = Vec2(static_cast<float>(w), static_cast<float>(h));
        return {};
    }
    if (verb == "frames") {
        e.verb = ScriptVerb::Frames;
        // The list must not be empty: FrameTime indexes it with size() - 1, which would wrap round
        // to a huge number.
        if (args.empty()) return "usage: frames DT... (seconds)";
        for (const std::string& a : args) {
            float dt = 0;
            if (!ParseFloat(a, dt) || dt < 0 || dt > 60)
                return fmt::format("a frame lasts 0 to 60 seconds, not '{}'", a);
            e.frames.push_back(dt);
        }
        return {};
    }
    if (verb == "seed" || verb == "date" || verb == "scene" || verb == "device") {
        // These lines set up the run before its first frame and Apply skips them, so a later time
        // would have no meaning. Lines at time 0 may stand in any order among themselves.
        if (e.time != 0) return fmt::format("'{}' comes at time 0", verb);
        if (verb == "device") {
            e.verb = ScriptVerb::Device;
            if (args.size() != 2) return "usage: device SCORE|none \"NAME\"";
            // "none" leaves `value` untouched, so a reader must look at `measured` before using
            // the score.
            e.measured = args[0] != "none";
            if (e.measured && !ParseFloat(args[0], e.value))
                return "the device SCORE must be a number or none";
            e.text = Unescape(args[1]);
            return {};
        }
        if (verb == "scene") {
            e.verb = ScriptVerb::Scene;
            if (args.size() != 1) return "usage: scene NAME";
            e.text = args[0];
            return {};
        }
        if (verb == "seed") {
            e.verb = ScriptVerb::Seed;
            std::uint32_t seed = 0;
            // `a` is a copy bound to a reference, which keeps it alive to the end of the block, so
            // the pointers given to from_chars stay valid. Reading into an unsigned 32-bit number
            // refuses "-1", and 4294967296 fails as out of range.
            const std::string& a = args.empty() ? std::string() : args[0];
            const auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), seed);
            if (args.size() != 1 || a.empty() || ec != std::errc() || end != a.data() + a.size())
                return "usage: seed N (a whole number, 0 to 4294967295)";
            e.number = seed;
            return {};
        }
        e.verb = ScriptVerb::Date;
        int y = 0, m = 0, d = 0;
        const std::string& a = args.empty() ? std::string() : args[0];
        // The length test comes first, which makes a[4], a[7] and the substr calls valid. Month
        // and day need two digits: "2024-3-05" has 9 characters and is refused.
        if (args.size() != 1 || a.size() != 10 || a[4] != '-' || a[7] != '-' ||
            !ParseInt(a.substr(0, 4), y) || !ParseInt(a.substr(5, 2), m) ||
            !ParseInt(a.substr(8, 2), d) || !DateTime::IsValid(y, m, d))
            return "usage: date YYYY-MM-DD (a real day)";
        e.number = DateTime::FromCalendar(y, m, d, 12).Ticks();
        return {};
    }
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
        // Three numbers replace the whole vector; one number changes X and leaves Y and Z to
        // whatever the input holds when the line is played. `value` carries X in both forms, so
        // Apply and FormatScriptEvent need not tell them apart for it.
        if (args.size() == 3) {
            e.tiltAll = true;
            if (!ParseFloat(args[0], e.tilt.x) || !ParseFloat(args[1], e.tilt.y) ||
                !ParseFloat(args[2], e.tilt.z))
                return "usage: tilt X [Y Z] (numbers)";
            e.value = e.tilt.x;
            return {};
        }
        if (args.size() != 1 || !ParseFloat(args[0], e.value))
            return "usage: tilt X [Y Z] (numbers)";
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
        // Here the path is a single token, so one with blanks needs quotes, because the text after
        // it runs to the end of the line. That text keeps its inner blanks and its quotes, and may
        // be empty.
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
    // A bad line adds an error and is left out while the lines after it are still read, so one
    // pass reports the faults of the whole script. The caller has to look at `errors`, because
    // `script` may hold events even when some lines failed.
    ScriptParseResult result;
    result.script.name = name;
    double lastTime = 0;
    int lineNumber = 0;
    // The last line needs no newline: `end` is then text.size() and `start` goes one past it,
    // which ends the loop. A text that does end in a newline gives one more empty line, which is
    // skipped.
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
        // Both calls eat from the front of `line`, so what is left of it afterwards is the
        // argument part given to ParseArguments.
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
        // Equal times are allowed and keep the order of the file. Times must not fall because the
        // player stops at the first event that is not due yet. `lastTime` moves only with accepted
        // lines, so a mistyped late time on a line refused for another reason does not spoil the
        // ones below it.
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
    // A recording takes about 1 KiB per second of play at 60 frames per second, so hours fit; the
    // cap keeps a wrong path (/dev/zero) from eating memory.
    constexpr std::size_t kMaxScriptBytes = 64u << 20;
    // The cap is 64 * 1048576 = 67108864 bytes, which at 1 KiB per second is 65536 seconds, about
    // 18 hours of play.
    BoundedRead read = ReadBoundedFile(path, kMaxScriptBytes);
    if (!read.ok()) {
        ScriptParseResult result;
        result.script.name = path.string();
        result.errors.push_back(
            fmt::format("{}: cannot read the script file: it {}", path.string(), read.error));
        return result;
    }
    return ParseScript(read.bytes, path.filename().string(), added);
}

// --- ScriptVerbs ---

void ScriptVerbs::Add(std::string name, Handler handler) {
    // These are asserts, so a build with NDEBUG skips them; of two handlers under one name Find
    // would then return the one added first.
    assert(!name.empty() && handler && "an added verb needs a name and a handler");
    assert(std::find(std::begin(kBuiltInVerbs), std::end(kBuiltInVerbs), name) ==
               std::end(kBuiltInVerbs) &&
           "a built-in verb cannot be added");
    assert(!Find(name) && "the verb was added before");
    verbs_.emplace_back(std::move(name), std::move(handler));
}

const ScriptVerbs::Handler* ScriptVerbs::Find(std::string_view name) const {
    // The pointer leads into `verbs_`, so look the handler up when it is needed, as Apply does,
    // instead of keeping it across an Add.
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
    // Given relative to UiSystem::kOrder so that the two systems keep their places to each other
    // if that number changes.
    return UiSystem::kOrder - 10;
}

bool ScriptPlayer::finished() const {
    // A key or button pressed by the last line still owes its release in the next frame, and a
    // drag under way still has to lift. A finger put down by `hold` does not count, so a script
    // may end with something held.
    if (next_ < script_.events.size() || !keysToRelease_.empty() || !padButtonsToRelease_.empty())
        return false;
    for (const Finger& f : fingers_)
        if (f.drag) return false;
    return true;
}

int ScriptPlayer::NewFingerId() {
    // Ids count up and are not handed out twice, so clicks, holds and drags can overlap without
    // sharing a finger.
    return nextFinger_++;
}

// Trouble while playing never stops the script; the line is logged and also kept in `warnings_`
// with its script name and line number.
void ScriptPlayer::Warn(const ScriptEvent& e, std::string_view what) {
    std::string line = fmt::format("{}:{}: {}; the script goes on", script_.name, e.line, what);
    LogWarning("{}", line);
    warnings_.push_back(std::move(line));
}

// The path is looked up when the line is played, so the point is where the object stands in that
// frame. `screen` is written only on success.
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
    // The order of the steps below matters. Releases come first, so a pressed key is down for one
    // frame and a new press in this frame is not undone by the old release. Running drags move
    // next, and the new lines come last, so a drag begun now makes its first move in the next
    // frame.
    frame_ = engine.time().frameCount;
    const double now = engine.time().realtimeSinceStartup;

    for (Key k : keysToRelease_) FeedKey(engine, k, false);
    keysToRelease_.clear();
    for (PadButton b : padButtonsToRelease_) FeedPadButton(engine, b, false);
    padButtonsToRelease_.clear();

    for (auto it = fingers_.begin(); it != fingers_.end();) {
        if (!it->drag || it->pressFrame == frame_) {
            ++it;
            continue;
        }
        // A 2 second drag begun at 1.0 is at t = 0.25 when the clock shows 1.5, so an offset of
        // 100 has moved 25. The cap at 1 makes the last move land exactly on the end point before
        // the finger lifts. With 0 seconds it moves and lifts in the frame after the press.
        const double t = it->seconds > 0 ? std::min(1.0, (now - it->startTime) / it->seconds) : 1.0;
        FeedTouchMove(engine, it->id, it->start + it->offset * static_cast<float>(t));
        if (t >= 1.0) {
            FeedTouchUp(engine, it->id);
            it = fingers_.erase(it);
        } else {
            ++it;
        }
    }

    // A little slack: the clock sums frame times, so 60 frames of 1/60 s can fall short of 1.
    while (next_ < script_.events.size() && script_.events[next_].time <= now + 1e-6)
        Apply(engine, script_.events[next_++]);
}

float ScriptPlayer::FrameTime(double frameStart, float fallback) {
    // This cursor runs apart from `next_`, because a frame's length is needed before that frame's
    // input is played. If several `frames` lines are due, the latest one wins. `framesLine_`
    // points into `script_.events`, so that list must not change during play.
    for (; nextFrames_ < script_.events.size(); ++nextFrames_) {
        const ScriptEvent& e = script_.events[nextFrames_];
        if (e.verb != ScriptVerb::Frames) continue;
        if (e.time > frameStart + 1e-6) break;
        framesLine_ = &e;
        framesUsed_ = 0;
    }
    if (!framesLine_) return fallback;
    const std::vector<float>& dts = framesLine_->frames;
    // With `frames 0.016 0.02` the calls return 0.016, 0.02, 0.02 and so on: the last length
    // repeats until the next `frames` line is due.
    return dts[std::min(framesUsed_++, dts.size() - 1)];
}

void ScriptPlayer::Apply(Engine& engine, const ScriptEvent& e) {
    Vec2 screen;
    // Lines that are not played through the input are written down as they stand.
    auto record = [&] {
        // For type, send, quit and added verbs only. What goes through a Feed function is written
        // down there, so calling this as well would put the input into the recording twice.
        if (InputRecorder* r = InputRecorder::Of(engine)) r->Line(FormatScriptEvent(e));
    };
    switch (e.verb) {
        case ScriptVerb::Click:
            if (Target(engine, e, screen)) {
                const int id = NewFingerId();
                FeedTouchDown(engine, id, screen);
                FeedTouchUp(engine, id);  // a tap: down this frame, up the next
            }
            break;
        case ScriptVerb::Hold:
            if (Target(engine, e, screen)) {
                Finger f;
                f.id = NewFingerId();
                f.path = e.path;
                f.start = screen;
                f.pressFrame = frame_;
                FeedTouchDown(engine, f.id, screen);
                fingers_.push_back(f);
            }
            break;
        case ScriptVerb::Release: {
            // Matches the path exactly as `hold` spelled it, so another spelling for the same
            // object does not find it. If one path is held twice, the finger put down first is
            // lifted. Drags are passed over because they lift by themselves.
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return !f.drag && f.path == e.path; });
            if (it == fingers_.end()) {
                Warn(e, fmt::format("\"{}\" is not held", e.path));
                break;
            }
            FeedTouchUp(engine, it->id);
            fingers_.erase(it);
            break;
        }
        case ScriptVerb::Drag:
            if (Target(engine, e, screen)) {
                // Not null, since Target has just found the same path. Both X Y and DX DY go
                // through CanvasToScreen for this object, whereas touch and mouse lines give their
                // positions directly.
                const GameObject* o = engine.scene().Find(e.path);
                Finger f;
                f.id = NewFingerId();
                // Off the centre where asked: a wheel turns only under a finger away from its hub.
                screen += CanvasToScreen(*o, e.from);
                f.start = screen;
                f.offset = CanvasToScreen(*o, e.vector);
                // The line's own time and not the frame's, so the drag's path does not depend on
                // which frame picked it up. A line at 1.0 first seen at 1.01 and lasting 1 second
                // is at t = 0.51 when the clock shows 1.51.
                f.startTime = e.time;
                f.seconds = e.value;
                f.pressFrame = frame_;
                f.drag = true;
                FeedTouchDown(engine, f.id, screen);
                fingers_.push_back(f);
            }
            break;
        case ScriptVerb::Key:
            // A press goes down here and is queued; the next BeforeInput sends the release.
            FeedKey(engine, e.key, e.action != ScriptAction::Up);
            if (e.action == ScriptAction::Press) keysToRelease_.push_back(e.key);
            break;
        case ScriptVerb::Tilt: {
            // With the input at (0, -1, 0), `tilt 0.2` feeds (0.2, -1, 0).
            Vec3 a = e.tiltAll ? e.tilt : engine.input().acceleration();
            a.x = e.value;
            FeedAcceleration(engine, a);
            break;
        }
        case ScriptVerb::Touch:
            if (e.action == ScriptAction::Down) {
                FeedTouchDown(engine, e.touchId, e.vector);
            } else {
                // An `up` line moves the finger first, so it lifts at its own X Y even when no
                // `move` line came before.
                FeedTouchMove(engine, e.touchId, e.vector);
                if (e.action == ScriptAction::Up) FeedTouchUp(engine, e.touchId);
            }
            break;
        case ScriptVerb::Type: {
            if (!Target(engine, e, screen)) break;
            GameObject& o = *engine.scene().Find(e.path);
            // The path may name something inside the field or something that contains it; the
            // search goes up first, then down.
            InputField* field = o.GetComponentInParent<InputField>();
            if (!field) field = o.GetComponentInChildren<InputField>();
            if (!field || !field->IsInteractable()) {
                Warn(e, fmt::format("\"{}\" has no input field that takes typing", e.path));
                break;
            }
            record();
            field->ActivateInputField();
            field->SetText(e.text);
            field->DeactivateInputField();
            break;
        }
        case ScriptVerb::PadConnect:
        case ScriptVerb::PadDisconnect:
            FeedPadConnected(engine, e.verb == ScriptVerb::PadConnect);
            break;
        case ScriptVerb::PadAxis:
            // A script may leave out `pad connect`: the first axis or button line connects the
            // pad. The same happens after `pad disconnect`, so such a line brings the pad back.
            if (!engine.input().padConnected()) FeedPadConnected(engine, true);
            FeedPadAxis(engine, e.padAxis, e.value);
            break;
        case ScriptVerb::PadButton:
            if (!engine.input().padConnected()) FeedPadConnected(engine, true);
            FeedPadButton(engine, e.padButton, e.action != ScriptAction::Up);
            if (e.action == ScriptAction::Press) padButtonsToRelease_.push_back(e.padButton);
            break;
        case ScriptVerb::Send: {
            GameObject* o = engine.scene().Find(e.path);
            // Recorded before the object is checked, so a message that reached nobody is written
            // down too and the replay meets the same case. `type`, in contrast, is recorded only
            // once a field has been found.
            record();
            if (!o)
                Warn(e, fmt::format("there is no \"{}\"", e.path));
            else if (!o->SendMessage(e.text))
                Warn(e, fmt::format("nothing on \"{}\" hears \"{}\"", e.path, e.text));
            break;
        }
        case ScriptVerb::MouseMove:
            FeedMouseMove(engine, e.vector);
            break;
        case ScriptVerb::MouseButton:
            FeedMouseButton(engine, e.touchId, e.action == ScriptAction::Down);
            break;
        case ScriptVerb::MouseScroll:
            FeedMouseScroll(engine, e.value);
            break;
        case ScriptVerb::Text:
            FeedText(engine, e.text);
            break;
        case ScriptVerb::Backspace:
            FeedBackspace(engine);
            break;
        case ScriptVerb::Screen:
            FeedScreen(engine, static_cast<int>(e.vector.x), static_cast<int>(e.vector.y));
            break;
        case ScriptVerb::Frames:
        case ScriptVerb::Seed:
        case ScriptVerb::Date:
        case ScriptVerb::Scene:
        case ScriptVerb::Device:
            break;  // taken by the frame loop and before the first scene
        case ScriptVerb::Pause:
            FeedPause(engine, true);
            break;
        case ScriptVerb::Resume:
            FeedPause(engine, false);
            break;
        case ScriptVerb::Quit:
            record();
            engine.app().RequestQuit();
            break;
        case ScriptVerb::Added: {
            const ScriptVerbs* verbs = engine.FindState<ScriptVerbs>();
            // Parsing checked the verb against the ScriptVerbs it was given, and this engine may
            // hold others or none, so the name is looked up again. A handler reports trouble by
            // returning text, which becomes a warning; an empty string means it worked.
            const ScriptVerbs::Handler* handler = verbs ? verbs->Find(e.added) : nullptr;
            if (!handler) {
                Warn(e, fmt::format("this engine has no verb '{}'", e.added));
                break;
            }
            record();
            if (const std::string what = (*handler)(engine, e.path); !what.empty()) Warn(e, what);
            break;
        }
    }
}

std::unique_ptr<EngineSystem> MakeScriptPlayer(Script script) {
    return std::make_unique<ScriptPlayer>(std::move(script));
}

std::optional<std::uint32_t> ScriptSeed(const Script& script) {
    // The first seed line counts and later ones are ignored. The cast loses nothing, because
    // ParseArguments read the number as 32 bits.
    for (const ScriptEvent& e : script.events)
        if (e.verb == ScriptVerb::Seed) return static_cast<std::uint32_t>(e.number);
    return std::nullopt;
}

std::optional<std::int64_t> ScriptDate(const Script& script) {
    for (const ScriptEvent& e : script.events)
        if (e.verb == ScriptVerb::Date) return e.number;
    return std::nullopt;
}

std::optional<std::string> ScriptScene(const Script& script) {
    for (const ScriptEvent& e : script.events)
        if (e.verb == ScriptVerb::Scene) return e.text;
    return std::nullopt;
}

const ScriptEvent* ScriptDevice(const Script& script) {
    // Null means the script has no device line, which differs from a line saying "none", where
    // `measured` is false. The pointer leads into `script.events` and is good only as long as that
    // list is.
    for (const ScriptEvent& e : script.events)
        if (e.verb == ScriptVerb::Device) return &e;
    return nullptr;
}

std::string FormatScriptEvent(const ScriptEvent& e) {
    // The opposite of ParseArguments: the result is the line without its time, which the caller
    // has to put in front. A new verb needs a case here as well as there, or it comes out as an
    // empty line.
    const auto action = [](ScriptAction a) {
        return a == ScriptAction::Down    ? "down"
               : a == ScriptAction::Up    ? "up"
               : a == ScriptAction::Press ? "press"
                                          : "move";
    };
    switch (e.verb) {
        case ScriptVerb::Click:
            return "click " + QuotedPath(e.path);
        case ScriptVerb::Hold:
            return "hold " + QuotedPath(e.path);
        case ScriptVerb::Release:
            return "release " + QuotedPath(e.path);
        case ScriptVerb::Drag:
            // X and Y are written even when they are 0, so there are five numbers at the end and
            // ParseArguments stops there, whatever the path ends in.
            return fmt::format("drag {} {} {} {} {} {}", QuotedPath(e.path), e.vector.x, e.vector.y,
                               e.value, e.from.x, e.from.y);
        case ScriptVerb::Key:
            return fmt::format("key {} {}", KeyName(e.key), action(e.action));
        case ScriptVerb::Tilt:
            return e.tiltAll ? fmt::format("tilt {} {} {}", e.value, e.tilt.y, e.tilt.z)
                             : fmt::format("tilt {}", e.value);
        case ScriptVerb::Touch:
            return fmt::format("touch {} {} {} {}", e.touchId, e.vector.x, e.vector.y,
                               action(e.action));
        case ScriptVerb::Type: {
            // The path is one token here, the text the rest of the line.
            const bool quote = e.path.find_first_of(" \t") != std::string::npos ||
                               (!e.path.empty() && e.path.front() == '"');
            return fmt::format("type {} {}", quote ? "\"" + e.path + "\"" : e.path, e.text);
        }
        case ScriptVerb::Pause:
            return "pause";
        case ScriptVerb::Resume:
            return "resume";
        case ScriptVerb::Quit:
            return "quit";
        case ScriptVerb::PadConnect:
            return "pad connect";
        case ScriptVerb::PadDisconnect:
            return "pad disconnect";
        case ScriptVerb::PadAxis:
            return fmt::format("pad axis {} {}", PadAxisName(e.padAxis), e.value);
        case ScriptVerb::PadButton:
            return fmt::format("pad button {} {}", PadButtonName(e.padButton), action(e.action));
        case ScriptVerb::Added:
            return e.added + " " + QuotedPath(e.path);
        case ScriptVerb::Send:
            return fmt::format("send {} {}", QuotedPath(e.path), e.text);
        case ScriptVerb::MouseMove:
            return fmt::format("mouse move {} {}", e.vector.x, e.vector.y);
        case ScriptVerb::MouseButton:
            return fmt::format("mouse button {} {}", e.touchId, action(e.action));
        case ScriptVerb::MouseScroll:
            return fmt::format("mouse scroll {}", e.value);
        case ScriptVerb::Text:
            return "text " + Escape(e.text);
        case ScriptVerb::Backspace:
            return "backspace";
        case ScriptVerb::Screen:
            return fmt::format("screen {} {}", static_cast<int>(e.vector.x),
                               static_cast<int>(e.vector.y));
        case ScriptVerb::Frames: {
            std::string line = "frames";
            // fmt writes the shortest digits that read back as the same float, so replayed frames
            // have exactly the recorded lengths.
            for (const float dt : e.frames) line += fmt::format(" {}", dt);
            return line;
        }
        case ScriptVerb::Seed:
            return fmt::format("seed {}", e.number);
        case ScriptVerb::Scene:
            return "scene " + e.text;
        case ScriptVerb::Device:
            // An empty name is written as a pair of quotes, which still reads as an argument, so
            // the line keeps the two that ParseArguments asks for.
            return fmt::format("device {} {}", e.measured ? fmt::format("{}", e.value) : "none",
                               Escape(e.text));
        case ScriptVerb::Date: {
            // Only the day is written; the time of day in the ticks is dropped, and reading the
            // line back puts in the fixed one that ParseArguments uses.
            const DateTime day = DateTime::FromTicks(e.number);
            return fmt::format("date {:04}-{:02}-{:02}", day.Year(), day.Month(), day.Day());
        }
    }
    return {};
}

}  // namespace fw::platform
