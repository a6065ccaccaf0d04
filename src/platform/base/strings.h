#pragma once
// Text helpers. Texts are UTF-8; case folding is ASCII-only because the game compares only
// ASCII names and keys.

#include <string>
#include <string_view>
#include <vector>

namespace fw::platform {

/// Whether `part` occurs in `text` (an empty part always does).
bool Contains(std::string_view text, std::string_view part);
/// `text` with A-Z turned into a-z; every other byte, UTF-8 included, is kept.
std::string ToLower(std::string_view text);
/// `text` with every occurrence of `from` replaced by `to`, left to right; an empty `from` changes
/// nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
/// `text` without leading and trailing white space: ASCII blanks and controls, and the Unicode
/// space characters (no-break and narrow no-break spaces included, which number texts contain).
std::string Trim(std::string_view text);
/// Whether `text` begins with `prefix`.
bool StartsWith(std::string_view text, std::string_view prefix);
/// Whether `text` ends with `suffix`.
bool EndsWith(std::string_view text, std::string_view suffix);
/// The pieces between occurrences of `separator`, empty pieces kept ("a||b" gives "a", "", "b";
/// "" gives one empty piece). The separator must not be empty.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
/// `text` without its last character: the last UTF-8 code point, not just the last byte.
std::string DropLastChar(std::string_view text);

}  // namespace fw::platform
