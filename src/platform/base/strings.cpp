/*
 * Text helpers that work on UTF-8 bytes directly. Trim strips one end and then the other, asking a
 * helper each time how many bytes the white-space character there takes. DropLastChar steps back
 * over continuation bytes to find where the last character begins. No state is kept between calls.
 */
#include "platform/base/strings.h"

#include <array>
#include <cassert>

namespace fw::platform {
namespace {

// The Unicode white-space characters beyond ASCII, UTF-8 encoded.
constexpr std::array<std::string_view, 18> kWideSpaces = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F",
};
constexpr std::string_view kIdeographicSpace = "\u3000";

bool IsAsciiSpace(char c) {
    // The range from tab to carriage return is bytes 9 to 13, so line feed, vertical tab and form
    // feed count too.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsWideSpace(std::string_view s) {
    if (s == kIdeographicSpace) return true;
    for (std::string_view w : kWideSpaces)
        if (s == w) return true;
    return false;
}

// Byte length of the white-space character that `text` starts with, or 0.
size_t LeadingSpaceLength(std::string_view text) {
    // front() needs a non-empty text; the loop in Trim checks that before each call.
    if (IsAsciiSpace(text.front())) return 1;
    // The white space in the tables takes two or three bytes in UTF-8, so no other length is
    // tried.
    for (size_t n = 2; n <= 3 && n <= text.size(); ++n)
        if (IsWideSpace(text.substr(0, n))) return n;
    return 0;
}

// Byte length of the white-space character that `text` ends with, or 0.
size_t TrailingSpaceLength(std::string_view text) {
    if (IsAsciiSpace(text.back())) return 1;
    // Without the size bound, text.size() - n would wrap around for a one-byte text and substr
    // would throw.
    for (size_t n = 2; n <= 3 && n <= text.size(); ++n)
        if (IsWideSpace(text.substr(text.size() - n))) return n;
    return 0;
}

bool IsContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence that lead byte `c` announces, 0 when `c` cannot start one.
size_t SequenceLength(unsigned char c) {
    if (c >= 0xF0 && c <= 0xF7) return 4;
    // Bytes from 0xF8 up fall through to here and give 0.
    if (c >= 0xE0) return c <= 0xEF ? 3 : 0;
    if (c >= 0xC0) return 2;
    return 0;
}

}  // namespace

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position without moving `pos`, and the loop would never
    // end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    // The search goes on behind the hit in the source, so inserted text is not searched again: "a"
    // to "aa" turns "aa" into "aaaa".
    for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos;
         pos = hit + from.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

std::string Trim(std::string_view text) {
    while (!text.empty()) {
        const size_t n = LeadingSpaceLength(text);
        if (n == 0) break;
        text.remove_prefix(n);
    }
    while (!text.empty()) {
        const size_t n = TrailingSpaceLength(text);
        if (n == 0) break;
        text.remove_suffix(n);
    }
    return std::string(text);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    assert(!separator.empty() && "Split needs a separator");
    if (separator.empty()) return {std::string(text)};
    std::vector<std::string> pieces;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(separator, pos)) != std::string_view::npos;
         pos = hit + separator.size())
        pieces.emplace_back(text.substr(pos, hit - pos));
    // The rest is added even when empty, so "a|" split at "|" gives "a" and "".
    pieces.emplace_back(text.substr(pos));
    return pieces;
}

// For "a€" (bytes 61 E2 82 AC) the index steps from 3 back to 1 over two continuation bytes; E2
// announces three bytes, more than two, so "a" remains.
std::string DropLastChar(std::string_view text) {
    if (text.empty()) return {};
    size_t i = text.size() - 1;
    size_t continuations = 0;
    // A sequence has at most three continuation bytes, so the walk stops there even in broken
    // text.
    while (continuations < 3 && i > 0 && IsContinuationByte(static_cast<unsigned char>(text[i]))) {
        --i;
        ++continuations;
    }
    // A lead byte with its (possibly cut-short) tail is one character; anything else is a lone
    // byte of broken UTF-8, and only that byte goes.
    if (continuations > 0 && SequenceLength(static_cast<unsigned char>(text[i])) > continuations)
        return std::string(text.substr(0, i));
    // A final ASCII character also ends up here, with no continuation bytes counted.
    return std::string(text.substr(0, text.size() - 1));
}

}  // namespace fw::platform
