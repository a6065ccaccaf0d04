#pragma once
// Number texts in the device's conventions. The C++ locale cannot be relied on (phones offer only
// "C"), so the conventions are plain data: the host sets them, tests set them, and on a desktop
// they come from the environment.
//
// Floats are printed from their shortest exact decimal form (2.675f is "2.675", 1.5e9f is
// "1500000000"), so rounding works on the digits a person would read, and digits beyond a
// float's precision print as zeros.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw::platform {

/// Where the minus sign goes in the "{0:n}" pattern; n stands for the number, - for the sign.
enum class NegativePattern {
    Parentheses,         ///< (n)
    LeadingMinus,        ///< -n
    LeadingMinusSpace,   ///< - n
    TrailingMinus,       ///< n-
    TrailingSpaceMinus,  ///< n -
};

/// The number conventions of one locale. Separators and signs are UTF-8 texts.
struct NumberLocale {
    std::string name = "invariant";    ///< e.g. "de_DE"
    std::string groupSeparator = ",";  ///< between groups of three digits; empty for none
    std::string decimalSeparator = ".";
    std::string minusSign = "-";
    int decimals = 2;  ///< digits after the separator in "{0:n}", 0 to 20
    NegativePattern negativePattern = NegativePattern::LeadingMinus;

    /// The fallback conventions: "," groups, "." decimals, "-", two decimals.
    static NumberLocale Invariant();
    /// The conventions of a POSIX locale name ("de_DE.UTF-8", "fr_FR@euro", "de"); a name not in
    /// the built-in table but of a known language takes that language's main country; anything
    /// else gives Invariant().
    static NumberLocale FromName(std::string_view posixName);
    /// The desktop's conventions: the first set of LC_ALL, LC_NUMERIC, LANG, through FromName.
    static NumberLocale FromEnvironment();

    friend bool operator==(const NumberLocale&, const NumberLocale&) = default;
};

/// The process-wide conventions; read from the environment on first use.
NumberLocale CurrentNumberLocale();
/// Replaces the process-wide conventions (the host on start-up; tests).
void SetCurrentNumberLocale(NumberLocale locale);

/// Sets the process-wide conventions for its lifetime and restores the previous ones after.
class ScopedNumberLocale {
  public:
    explicit ScopedNumberLocale(NumberLocale locale);
    ~ScopedNumberLocale();
    ScopedNumberLocale(const ScopedNumberLocale&) = delete;
    ScopedNumberLocale& operator=(const ScopedNumberLocale&) = delete;

  private:
    NumberLocale previous_;
};

/// The "{0:#,#}" pattern: rounded to a whole number (halves away from zero), grouped in threes, a
/// leading minus sign. A value that rounds to 0, negative or not, gives the empty text.
/// NaN gives "NaN", infinities "∞" with the sign.
std::string FormatGrouped(float value, const NumberLocale& locale = CurrentNumberLocale());
std::string FormatGrouped(double value, const NumberLocale& locale = CurrentNumberLocale());

/// The "{0:n}" pattern: grouped in threes, the locale's number of decimals (halves away from
/// zero), the locale's negative pattern. A negative value that rounds to 0 prints as 0.
std::string FormatNumber(float value, const NumberLocale& locale = CurrentNumberLocale());
std::string FormatNumber(double value, const NumberLocale& locale = CurrentNumberLocale());

/// A float as plain text in the locale's notation (no grouping, as many decimals as it takes to
/// read back the same float): 12.5f is "12,5" with a decimal comma.
std::string FormatFloat(float value, const NumberLocale& locale = CurrentNumberLocale());
/// Reads FormatFloat's notation: blanks around, a sign (the locale's minus, "-" or "+"), digits
/// with at most one decimal separator, an optional exponent; "NaN" and "∞" too. No group
/// separators. Anything else, or a value beyond the float range, gives nullopt; a value too small
/// for a float gives 0.
std::optional<float> ParseFloat(std::string_view text,
                                const NumberLocale& locale = CurrentNumberLocale());

/// A whole number as plain ASCII decimal text ("-12"), whatever the locale: such texts end up in
/// store keys and must not change with the device.
std::string IntText(std::int64_t value);
/// "True" or "False".
std::string BoolText(bool value);
/// At least two digits ("05", "59", "120"), rounded to the nearest whole number, halves away from
/// zero, the locale's minus sign for a negative value; as the clock prints its minutes.
std::string TwoDigitText(double value, const NumberLocale& locale = CurrentNumberLocale());

/// A whole number read from a label after cleaning: surrounding blanks trimmed, every ",", ".",
/// "$" and "€" removed ("€ 12.500" gives 12500). Blanks around the rest and a leading "-" or "+"
/// are allowed; anything else, or a number beyond the int range, gives nullopt.
std::optional<int> ParseCleanedNumber(std::string_view text);

}  // namespace fw::platform
