/*
 * Turns numbers into text by a locale's conventions, and text back into numbers. Finite floats and
 * doubles are first reduced to a sign, decimal digits and a point position; rounding, grouping and
 * padding then work on those characters, so no further binary arithmetic disturbs them. NaN and
 * infinities leave before that step. Parsing goes the other way: the locale's signs and separators
 * are taken off the front piece by piece, and a plain ASCII number is rebuilt for from_chars. The
 * process shares one current locale, read from the environment on first use and guarded by a
 * mutex.
 */
#include "platform/base/number_format.h"

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/strings.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <utility>

namespace fw::platform {
namespace {

// The separators and the minus are strings, not chars, because several of them take more than one
// byte in UTF-8, such as the no-break space.
struct LocaleEntry {
    std::string_view name, group, decimal, minus;
};

// The conventions the platforms' locale data give for the markets the game is sold in. The first
// entry of a language stands for the language alone.
constexpr LocaleEntry kLocales[] = {
    {"en_US", ",", ".", "-"},           {"en_GB", ",", ".", "-"},
    {"en_AU", ",", ".", "-"},           {"en_CA", ",", ".", "-"},
    {"en_IE", ",", ".", "-"},           {"de_DE", ".", ",", "-"},
    {"de_AT", "\u00A0", ",", "-"},      {"de_CH", "\u2019", ".", "-"},
    {"fr_FR", "\u202F", ",", "-"},      {"fr_BE", "\u202F", ",", "-"},
    {"fr_CA", "\u00A0", ",", "-"},      {"it_IT", ".", ",", "-"},
    {"es_ES", ".", ",", "-"},           {"es_MX", ",", ".", "-"},
    {"pt_BR", ".", ",", "-"},           {"pt_PT", "\u00A0", ",", "-"},
    {"nl_NL", ".", ",", "-"},           {"pl_PL", "\u00A0", ",", "-"},
    {"ru_RU", "\u00A0", ",", "-"},      {"uk_UA", "\u00A0", ",", "-"},
    {"tr_TR", ".", ",", "-"},           {"cs_CZ", "\u00A0", ",", "-"},
    {"sv_SE", "\u00A0", ",", "\u2212"}, {"nb_NO", "\u00A0", ",", "\u2212"},
    {"fi_FI", "\u00A0", ",", "\u2212"}, {"da_DK", ".", ",", "-"},
    {"hu_HU", "\u00A0", ",", "-"},      {"ro_RO", ".", ",", "-"},
    {"zh_CN", ",", ".", "-"},           {"zh_TW", ",", ".", "-"},
    {"ja_JP", ",", ".", "-"},           {"ko_KR", ",", ".", "-"},
    {"el_GR", ".", ",", "-"},
};

constexpr std::string_view kInfinity = "\u221E";
constexpr std::string_view kNaN = "NaN";
constexpr int kMaxDecimals = 20;

// Fills only the name, the separators and the minus sign; the number of decimals and the negative
// pattern keep the defaults of NumberLocale.
NumberLocale FromEntry(const LocaleEntry& e) {
    NumberLocale l;
    l.name = std::string(e.name);
    l.groupSeparator = std::string(e.group);
    l.decimalSeparator = std::string(e.decimal);
    l.minusSign = std::string(e.minus);
    return l;
}

// The decimal digits of a finite value: value = 0.digits × 10^point, with the sign apart.
// `digits` has no leading or trailing zeros and is empty exactly when the value is zero.
struct Digits {
    // Stays true for -0 and for a negative value that rounds to zero, so each formatter decides
    // whether an empty `digits` still shows a sign.
    bool negative = false;
    std::string digits;
    // 1234.5 has digits 12345 and point 4; 0.05 has digit 5 and point -1.
    int point = 0;
};

// A template so that a float is never widened first: 0.1f gives the single digit 1, while the same
// value as a double would give 0.10000000149011612.
template <typename T>
Digits ShortestDigits(T value) {
    // The shortest text that reads back as the same value, in d.ddde±x form.
    std::array<char, 64> buf{};
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    assert(ec == std::errc());
    std::string_view s(buf.data(), static_cast<size_t>(end - buf.data()));
    Digits d;
    if (s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    std::string_view exp = s.substr(e + 1);
    const bool expNegative = exp.front() == '-';
    // from_chars does not accept a leading plus, so the exponent's sign is taken off by hand.
    exp.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Scientific form has one digit before the point and this form has none, hence the + 1:
    // 1.2345e+03 becomes 0.12345 × 10^4.
    d.point = d.digits.empty() ? 0 : (expNegative ? -exponent : exponent) + 1;
    return d;
}

// Rounds to `decimals` digits after the point, halves away from zero: the sign is kept apart, so
// rounding the magnitude up is rounding away from zero.
void RoundTo(Digits& d, int decimals) {
    // The number of leading digits that survive. The rounding sees the shortest decimal text, not
    // the binary value: 1.005 to two decimals keeps 3 of 1005, meets the 5 and becomes 1.01,
    // though the stored double lies just below 1.005.
    const int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The value is then below a tenth of the last kept place, so it can't round up. At exactly 0
    // the first digit still decides: 0.5 to no decimals gives 1.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            // Every kept digit was a 9, or none was kept, so the carry makes a new leading digit:
            // 9.96 to one decimal goes from 99 to 100 with point 2, which is 10.
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// Positions outside the stored digits are zeros. This restores the trimmed ones on the right (1200
// is stored as 12 with point 4) and those after the point in 0.05, where the index starts at -1.
char DigitAt(const Digits& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<size_t>(index)]
               : '0';
}

// The digits before the point, "0" when there are none.
std::string IntegerPart(const Digits& d) {
    if (d.point <= 0) return "0";
    std::string out;
    out.reserve(static_cast<size_t>(d.point));
    for (int i = 0; i < d.point; ++i) out.push_back(DigitAt(d, i));
    return out;
}

// Gives exactly `count` digits, padded with zeros where the value has fewer.
std::string FractionPart(const Digits& d, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out.push_back(DigitAt(d, d.point + i));
    return out;
}

std::string Group(const std::string& integer, std::string_view separator) {
    if (separator.empty() || integer.size() <= 3) return integer;
    std::string out;
    out.reserve(integer.size() + integer.size() / 3 * separator.size());
    // The first group takes what is left over from threes: 1234567 starts with 1, then 234 and
    // 567. With 123456 it is empty, and the check in the loop keeps a separator from leading the
    // text.
    const size_t head = integer.size() % 3;
    out.append(integer, 0, head);
    for (size_t i = head; i < integer.size(); i += 3) {
        if (!out.empty()) out.append(separator);
        out.append(integer, i, 3);
    }
    return out;
}

// NaN and infinities as every pattern prints them.
template <typename T>
std::optional<std::string> NonFiniteText(T value, const NumberLocale& locale) {
    if (std::isnan(value)) return std::string(kNaN);
    if (std::isinf(value))
        return (value < 0 ? locale.minusSign : std::string()) + std::string(kInfinity);
    return std::nullopt;
}

// Rounds to a whole number and groups it. The sign always leads here; the locale's negative
// pattern and decimals play no part.
template <typename T>
std::string GroupedText(T value, const NumberLocale& locale) {
    if (auto special = NonFiniteText(value, locale)) return *special;
    Digits d = ShortestDigits(value);
    RoundTo(d, 0);
    // Whatever rounds to zero gives an empty text, not "0": 0.4 and -0.4 both do.
    if (d.digits.empty()) return {};
    return (d.negative ? locale.minusSign : std::string()) +
           Group(IntegerPart(d), locale.groupSeparator);
}

template <typename T>
std::string NumberText(T value, const NumberLocale& locale) {
    if (auto special = NonFiniteText(value, locale)) return *special;
    assert(locale.decimals >= 0 && locale.decimals <= kMaxDecimals);
    // Where asserts are compiled out, the clamp still bounds the length of the fraction.
    const int decimals = Clamp(locale.decimals, 0, kMaxDecimals);
    Digits d = ShortestDigits(value);
    RoundTo(d, decimals);
    std::string n = Group(IntegerPart(d), locale.groupSeparator);
    if (decimals > 0) n += locale.decimalSeparator + FractionPart(d, decimals);
    // The sign is dropped once nothing but zeros is left, so -0.001 with two decimals reads 0.00
    // and not -0.00.
    if (!d.negative || d.digits.empty()) return n;
    const std::string& m = locale.minusSign;
    switch (locale.negativePattern) {
        case NegativePattern::Parentheses:
            return "(" + n + ")";
        case NegativePattern::LeadingMinus:
            return m + n;
        case NegativePattern::LeadingMinusSpace:
            return m + " " + n;
        case NegativePattern::TrailingMinus:
            return n + m;
        case NegativePattern::TrailingSpaceMinus:
            return n + " " + m;
    }
    return m + n;
}

// Writes every digit of the shortest form without rounding, grouping or an exponent. Unlike
// NumberText it keeps the sign of a negative zero.
template <typename T>
std::string FloatText(T value, const NumberLocale& locale) {
    if (auto special = NonFiniteText(value, locale)) return *special;
    const Digits d = ShortestDigits(value);
    std::string out = d.negative ? locale.minusSign : std::string();
    out += IntegerPart(d);
    // Digits to the right of the point: 0.05 has 1 - (-1) = 2, giving "05". For 1200 it is 2 - 4,
    // below zero, so no separator is written.
    const int fraction = static_cast<int>(d.digits.size()) - d.point;
    if (fraction > 0) out += locale.decimalSeparator + FractionPart(d, fraction);
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Removes a sign from the front of `s`; true for a minus.
bool TakeSign(std::string_view& s, const NumberLocale& locale) {
    // The locale's own minus is tried first, but the ASCII one is accepted under every locale. At
    // most one sign goes, so a second one stays in `s` for the caller to trip over.
    if (!locale.minusSign.empty() && s.starts_with(locale.minusSign)) {
        s.remove_prefix(locale.minusSign.size());
        return true;
    }
    if (s.starts_with('-')) {
        s.remove_prefix(1);
        return true;
    }
    if (s.starts_with('+')) s.remove_prefix(1);
    return false;
}

// Moves `s` past the digits and returns a view of them into the same buffer; empty when `s` does
// not start with a digit.
std::string_view TakeDigits(std::string_view& s) {
    size_t n = 0;
    while (n < s.size() && IsDigit(s[n])) ++n;
    const std::string_view digits = s.substr(0, n);
    s.remove_prefix(n);
    return digits;
}

std::mutex g_localeMutex;

// The environment is read on the first call, even when that call comes from the setter. Callers
// must hold g_localeMutex while they use the reference.
NumberLocale& CurrentLocaleStorage() {
    static NumberLocale locale = NumberLocale::FromEnvironment();
    return locale;
}

}  // namespace

NumberLocale NumberLocale::Invariant() {
    return NumberLocale{};
}

NumberLocale NumberLocale::FromName(std::string_view posixName) {
    // "de_DE.UTF-8@euro" and the "de-DE" form phones report both mean language de, country DE.
    std::string_view base = posixName.substr(0, posixName.find_first_of(".@"));
    // Lower case throughout, then upper case after the underscore, gives the spelling of the
    // table: "de-de" ends as de_DE.
    std::string key = ToLower(ReplaceAll(base, "-", "_"));
    const size_t underscore = key.find('_');
    for (size_t i = underscore == std::string::npos ? key.size() : underscore + 1; i < key.size();
         ++i)
        if (key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<char>(key[i] - 'a' + 'A');
    for (const LocaleEntry& e : kLocales)
        if (e.name == key) return FromEntry(e);
    // An unlisted country falls back to the first entry of its language, so de_LU uses de_DE and a
    // bare "pt" uses pt_BR. The order of the table therefore matters.
    const std::string_view language = std::string_view(key).substr(0, underscore);
    if (language.size() >= 2)
        for (const LocaleEntry& e : kLocales)
            if (e.name.substr(0, e.name.find('_')) == language) return FromEntry(e);
    return Invariant();
}

NumberLocale NumberLocale::FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first one with a value decides, even if its
        // locale is unknown; later ones are not consulted.
        if (value == nullptr || *value == '\0') continue;
        const std::string_view name = value;
        NumberLocale locale = FromName(name);
        // Bearing Invariant's name is the sign that no entry matched. C and POSIX ask for just
        // that, so they are not logged.
        if (locale.name == Invariant().name && name != "C" && !name.starts_with("C.") &&
            name != "POSIX")
            LogInfo("number format: no conventions known for locale '{}' ({}); using ',' and '.'",
                    name, variable);
        return locale;
    }
    return Invariant();
}

// Returns a copy made under the lock, so a later change does not reach a caller that is still
// formatting.
NumberLocale CurrentNumberLocale() {
    const std::lock_guard lock(g_localeMutex);
    return CurrentLocaleStorage();
}

void SetCurrentNumberLocale(NumberLocale locale) {
    assert(locale.decimals >= 0 && locale.decimals <= kMaxDecimals);
    const std::lock_guard lock(g_localeMutex);
    CurrentLocaleStorage() = std::move(locale);
}

// The old locale is saved before the body replaces it. The change holds for the whole process, not
// just this thread, so scopes must end in the reverse order of their start.
ScopedNumberLocale::ScopedNumberLocale(NumberLocale locale) : previous_(CurrentNumberLocale()) {
    SetCurrentNumberLocale(std::move(locale));
}

ScopedNumberLocale::~ScopedNumberLocale() {
    SetCurrentNumberLocale(std::move(previous_));
}

std::string FormatGrouped(float value, const NumberLocale& locale) {
    return GroupedText(value, locale);
}
std::string FormatGrouped(double value, const NumberLocale& locale) {
    return GroupedText(value, locale);
}
std::string FormatNumber(float value, const NumberLocale& locale) {
    return NumberText(value, locale);
}
std::string FormatNumber(double value, const NumberLocale& locale) {
    return NumberText(value, locale);
}
std::string FormatFloat(float value, const NumberLocale& locale) {
    return FloatText(value, locale);
}

// Accepts an optional sign, digits, the locale's decimal separator and an exponent, and the whole
// text must be used up. Group separators are not accepted: with ',' for groups, "1,234" fails.
std::optional<float> ParseFloat(std::string_view text, const NumberLocale& locale) {
    // Kept in a local because `s`, `integer`, `fraction` and `exponent` are all views into it.
    const std::string trimmed = Trim(text);
    std::string_view s = trimmed;
    if (s == kNaN) return std::numeric_limits<float>::quiet_NaN();
    const bool negative = TakeSign(s, locale);
    if (s == kInfinity)
        return negative ? -std::numeric_limits<float>::infinity()
                        : std::numeric_limits<float>::infinity();

    const std::string_view integer = TakeDigits(s);
    std::string_view fraction;
    if (!locale.decimalSeparator.empty() && s.starts_with(locale.decimalSeparator)) {
        s.remove_prefix(locale.decimalSeparator.size());
        fraction = TakeDigits(s);
    }
    // One side of the separator is enough: "5." and ".5" pass, a lone "." does not.
    if (integer.empty() && fraction.empty()) return std::nullopt;
    bool exponentNegative = false;
    std::string_view exponent;
    if (s.starts_with('e') || s.starts_with('E')) {
        s.remove_prefix(1);
        exponentNegative = TakeSign(s, locale);
        exponent = TakeDigits(s);
        if (exponent.empty()) return std::nullopt;
    }
    if (!s.empty()) return std::nullopt;

    // Rebuilt in the one notation from_chars reads, whatever the locale's separators.
    std::string ascii;
    ascii.reserve(integer.size() + fraction.size() + exponent.size() + 4);
    if (negative) ascii += '-';
    ascii.append(integer.empty() ? "0" : integer);
    if (!fraction.empty()) ascii.append(".").append(fraction);
    if (!exponent.empty()) ascii.append(exponentNegative ? "e-" : "e").append(exponent);

    float value = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec == std::errc() && end == ascii.data() + ascii.size()) return value;
    if (ec != std::errc::result_out_of_range) return std::nullopt;

    // Out of range: too large (fail) or too small (zero)? The decimal position of the first
    // significant digit decides; the exponent saturates far beyond any float.
    const size_t firstIntDigit = integer.find_first_not_of('0');
    // The power of ten in the 0.digits form: 123 has 3, 0.001 has -2. A number of zeros alone
    // never gets here, as it is in range, so one of the two searches finds a digit.
    int magnitude = 0;
    if (firstIntDigit != std::string_view::npos) {
        magnitude = static_cast<int>(std::min<size_t>(integer.size() - firstIntDigit, 100000));
    } else {
        const size_t firstFracDigit = fraction.find_first_not_of('0');
        magnitude = -static_cast<int>(std::min<size_t>(firstFracDigit, 100000));
    }
    // An exponent too long for an int counts as 1000000, well above the 100000 cap on the digit
    // count, so it always outweighs the digits.
    int exponentValue = 0;
    if (std::from_chars(exponent.data(), exponent.data() + exponent.size(), exponentValue).ec !=
        std::errc())
        exponentValue = exponent.empty() ? 0 : 1000000;
    const long long position = magnitude + (exponentNegative ? -1LL : 1LL) * exponentValue;
    // Out-of-range floats lie far from 1 on either side, so the sign is enough: 1e50 has position
    // 51 and fails, 1e-60 has -59 and becomes a zero that keeps its sign.
    if (position > 0) return std::nullopt;
    return negative ? -0.f : 0.f;
}

std::string IntText(std::int64_t value) {
    // The longest int64, the lowest one, takes 20 characters, so to_chars can't run out of room.
    std::array<char, 24> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    assert(ec == std::errc());
    return std::string(buf.data(), end);
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

// Rounds to a whole number, halves away from zero, and pads it to two digits: 7.5 gives 08, 123
// stays 123.
std::string TwoDigitText(double value, const NumberLocale& locale) {
    if (auto special = NonFiniteText(value, locale)) return *special;
    const std::int64_t rounded = RoundToInt64(value);
    // The magnitude as unsigned, so that the lowest int64 has one too.
    const std::uint64_t magnitude =
        rounded < 0 ? 0 - static_cast<std::uint64_t>(rounded) : static_cast<std::uint64_t>(rounded);
    std::array<char, 24> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
    assert(ec == std::errc());
    std::string digits(buf.data(), end);
    if (digits.size() < 2) digits.insert(0, "0");
    // The minus is added after the padding so that it does not count as a digit: -5 gives 05
    // behind the sign.
    return rounded < 0 ? locale.minusSign + digits : digits;
}

// Reads a whole number out of text with currency signs and separators. Both ',' and '.' are simply
// dropped, so "$1,250" gives 1250 and "12.50" gives 1250 too.
std::optional<int> ParseCleanedNumber(std::string_view text) {
    std::string s = Trim(text);
    for (std::string_view removed : {",", ".", "$", "\u20AC"}) s = ReplaceAll(s, removed, "");
    // Removing a currency sign can bare a space, as in "$ 500", so the text is trimmed again. A
    // space between digits still fails the digit check.
    s = Trim(s);
    std::string_view v = s;
    if (v.starts_with('+')) v.remove_prefix(1);
    const std::string_view digits = v.starts_with('-') ? v.substr(1) : v;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // A value beyond the int range, such as 3000000000, gives no result instead of a saturated
    // one.
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value;
}

}  // namespace fw::platform
