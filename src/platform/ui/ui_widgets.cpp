/*
 * Parses label markup into coloured text runs in one left-to-right scan, keeping the open colours
 * on a stack. Text::Runs seeds that stack with the label's DrawColor, and Text::PlainText joins
 * the runs of the same parser, so drawn and plain text agree on what counts as a tag. Graphic and
 * Image add only a component lookup and a clamped fill setter.
 */
#include "platform/ui/ui_widgets.h"

#include "platform/base/mathf.h"
#include "platform/core/game_object.h"

namespace fw::platform {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Color& color) {
    if (text.empty()) return;
    // Merging here means an empty span between "a" and "b" leaves the single run "ab".
    if (!runs.empty() && runs.back().color == color)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), color});
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// A colour tag at the start of `s`: its length and colour; 0 when `s` does not start with one.
std::size_t OpeningTag(std::string_view s, Color& color) {
    if (!s.starts_with(kOpen)) return 0;
    const std::size_t end = s.find('>');
    if (end == std::string_view::npos) return 0;
    std::string_view value = s.substr(kOpen.size(), end - kOpen.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // The extra 1 counts the '>'; a bad colour gives 0, so the caller keeps the tag as text.
    return ParseHexColor(value, color) ? end + 1 : 0;
}

}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
    // Alpha is preset for the short form: "#ff8000" fills 255, 128, 0 and leaves it at 255, while
    // nine characters also reach index 3.
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[(i - 1) / 2] = hi * 16 + lo;
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{baseColor};
    std::size_t literalStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        Color tag;
        std::size_t length = OpeningTag(rest, tag);
        // Requiring a second entry keeps the base colour on the stack, so stack.back() always
        // exists.
        const bool closing = length == 0 && rest.starts_with(kClose) && stack.size() > 1;
        if (closing) length = kClose.size();
        if (length == 0) {
            // literalStart stays put, so the rejected '<' goes out with the text around it.
            ++i;
            continue;
        }
        // Flush before touching the stack: this text still belongs to the colour in force ahead of
        // the tag.
        Append(runs, text.substr(literalStart, i - literalStart), stack.back());
        if (closing) {
            stack.pop_back();
        } else {
            // The label's own alpha still applies inside a span, so fading a label fades it all.
            tag.a *= baseColor.a;
            stack.push_back(tag);
        }
        i += length;
        literalStart = i;
    }
    // An unclosed span simply colours the text up to the end.
    Append(runs, text.substr(literalStart), stack.back());
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, Color{})) out += r.text;
    return out;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

std::vector<TextRun> Text::Runs() const {
    if (richText) return ParseRichText(text, DrawColor());
    std::vector<TextRun> runs;
    Append(runs, text, DrawColor());
    return runs;
}

std::string Text::PlainText() const {
    return richText ? StripRichText(text) : text;
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

}  // namespace fw::platform
