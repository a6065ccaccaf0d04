/*
 * Checks the platform helpers for number text, float math, calendar time, random numbers and
 * strings against fixed expectations. Most tests walk a local table of cases and stream the input
 * into the failure message, so a broken row names itself. Number formatting takes its conventions
 * either from a locale argument or from the current one, which a scoped object swaps and puts
 * back. Tests that touch shared state, such as environment variables, the pinned day and the
 * global generator, set it themselves, and the first two also undo it. Random draws use fixed
 * seeds, so the statistical checks give the same result on each run.
 */
#include "platform/base/date_time.h"
#include "platform/base/mathf.h"
#include "platform/base/number_format.h"
#include "platform/base/random.h"
#include "platform/base/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace fw::platform;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Built on the first call and kept until the program ends, so tests can hold its address as well
// as the reference.
const NumberLocale& English() {
    static const NumberLocale l = NumberLocale::FromName("en_US");
    return l;
}
const NumberLocale& German() {
    static const NumberLocale l = NumberLocale::FromName("de_DE");
    return l;
}
const NumberLocale& Swedish() {
    static const NumberLocale l = NumberLocale::FromName("sv_SE");
    return l;
}

// --- number conventions ---

TEST(NumberLocaleTest, NamesAreReadAsTheSystemsWriteThem) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // The encoding after a dot and the modifier after @ are dropped, a hyphen counts as an
    // underscore, and the country is put in upper case. A bare language gets a default country, so
    // zh becomes zh_CN. Names with no known language end at the invariant conventions.
    const Case cases[] = {
        {"de_DE.UTF-8", "de_DE"},
        {"fr_FR@euro", "fr_FR"},
        {"de-AT", "de_AT"},
        {"en_gb", "en_GB"},
        {"de_LU.UTF-8", "de_DE"},  // an unlisted country of a known
                                   // language
        {"zh", "zh_CN"},
        {"C", "invariant"},
        {"C.UTF-8", "invariant"},
        {"POSIX", "invariant"},
        {"xx_YY", "invariant"},
        {"", "invariant"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberLocale::FromName(c.name).name, c.expected) << c.name;

    const NumberLocale fr = NumberLocale::FromName("fr_FR");
    // French groups digits with the narrow no-break space U+202F, while Russian below uses the
    // ordinary no-break space U+00A0. The two look alike in print, so they are written as escapes.
    EXPECT_EQ(fr.groupSeparator, "\u202F");
    EXPECT_EQ(fr.decimalSeparator, ",");
    EXPECT_EQ(NumberLocale::FromName("ru_RU").groupSeparator, "\u00A0");
    EXPECT_EQ(NumberLocale::FromName("xx").groupSeparator, ",");
    EXPECT_EQ(NumberLocale::FromName("xx").decimalSeparator, ".");
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
  public:
    // A null value removes the variable for the test, which is a different state from setting it
    // to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old text is copied into a string before the change, because the pointer from getenv
        // may stop being valid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object. The string literals used
    // here do.
    const char* name_;
    // Empty when the variable did not exist before, which tells the destructor to unset it rather
    // than leave an empty value behind.
    std::optional<std::string> old_;
};

TEST(NumberLocaleTest, EnvironmentFollowsThePosixOrder) {
    {
        // An LC_ALL that is set but empty counts as absent, so the search moves on to LC_NUMERIC,
        // which in turn beats LANG.
        ScopedEnv all("LC_ALL", "");
        ScopedEnv numeric("LC_NUMERIC", "de_DE.UTF-8");
        ScopedEnv lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(NumberLocale::FromEnvironment().name, "de_DE");
    }
    {
        // A non-empty LC_ALL wins even though LC_NUMERIC names another locale.
        ScopedEnv all("LC_ALL", "it_IT.UTF-8");
        ScopedEnv numeric("LC_NUMERIC", "de_DE.UTF-8");
        EXPECT_EQ(NumberLocale::FromEnvironment().name, "it_IT");
    }
    {
        // All three variables must be removed here, or the settings of the machine running the
        // test would decide the result.
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv numeric("LC_NUMERIC", nullptr);
        ScopedEnv lang("LANG", nullptr);
        EXPECT_EQ(NumberLocale::FromEnvironment(), NumberLocale::Invariant());
    }
}

TEST(NumberLocaleTest, ScopedLocaleRestoresThePreviousOne) {
    // Held by value, so the last check compares with the conventions as they were before the
    // override.
    const NumberLocale before = CurrentNumberLocale();
    {
        ScopedNumberLocale scoped(German());
        EXPECT_EQ(CurrentNumberLocale(), German());
        // No locale is passed, so this shows that formatting picks up the scoped one: the German
        // group separator is a dot.
        EXPECT_EQ(FormatGrouped(1234.f), "1.234");
    }
    EXPECT_EQ(CurrentNumberLocale(), before);
}

TEST(NumberFormatTest, GroupedPattern) {
    struct Case {
        double value;
        const char* english;
        const char* german;
    };
    // Rounding to a whole number comes first, with halves going away from zero: 2.5 gives 3 and
    // -2.5 gives -3. Grouping follows, so 999.5 becomes 1000 and then gains a separator. Whatever
    // rounds to zero gives empty text, as 0.4 and -0.4 do, so callers that want a visible 0 need
    // another formatter.
    const Case cases[] = {
        {12500, "12,500", "12.500"},
        {1500000, "1,500,000", "1.500.000"},
        {123, "123", "123"},
        {1000, "1,000", "1.000"},
        {0.5, "1", "1"},
        {1.5, "2", "2"},
        {2.5, "3", "3"},
        {-2.5, "-3", "-3"},
        {2.4999, "2", "2"},
        {999.5, "1,000", "1.000"},
        {-50, "-50", "-50"},
        {0.4, "", ""},
        {-0.4, "", ""},
        {0, "", ""},
        {1e20, "100,000,000,000,000,000,000", "100.000.000.000.000.000.000"},
        {std::nan(""), "NaN", "NaN"},
        {-HUGE_VAL, "-∞", "-∞"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGrouped(c.value, English()), c.english) << c.value;
        EXPECT_EQ(FormatGrouped(c.value, German()), c.german) << c.value;
    }
    // Three billion is beyond the range of a 32-bit int, so this would break if the value were
    // narrowed to int on the way.
    EXPECT_EQ(FormatGrouped(3e9f, English()), "3,000,000,000");
    // Swedish uses the minus sign U+2212 instead of the ASCII hyphen, together with no-break
    // spaces between the groups.
    EXPECT_EQ(FormatGrouped(-1234567.f, Swedish()), "\u22121\u00A0234\u00A0567");
}

TEST(NumberFormatTest, StandardNumberPattern) {
    struct Case {
        double value;
        const char* english;
        const char* german;
    };
    // Unlike the grouped pattern, zero is printed here, with two decimals. The sign is settled
    // after rounding: -0.001 becomes 0.00 with no minus. A carry can also create a new group, as
    // 999.995 turns into 1,000.00.
    const Case cases[] = {
        {2.5, "2.50", "2,50"},
        {1234.567, "1,234.57", "1.234,57"},
        {-1234.5, "-1,234.50", "-1.234,50"},
        {0.005, "0.01", "0,01"},
        {0.004, "0.00", "0,00"},
        {-0.001, "0.00", "0,00"},
        {999.995, "1,000.00", "1.000,00"},
        {0, "0.00", "0,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, English()), c.english) << c.value;
        EXPECT_EQ(FormatNumber(c.value, German()), c.german) << c.value;
    }
    // The float is rounded as printed, not as its binary value (2.67499995...) would be.
    EXPECT_EQ(FormatNumber(2.675f, English()), "2.68");
}

TEST(NumberFormatTest, NegativePatternsAndDecimals) {
    struct Case {
        NegativePattern pattern;
        const char* text;
    };
    const Case cases[] = {
        {NegativePattern::Parentheses, "(1,234.5)"},
        {NegativePattern::LeadingMinus, "-1,234.5"},
        {NegativePattern::LeadingMinusSpace, "- 1,234.5"},
        {NegativePattern::TrailingMinus, "1,234.5-"},
        {NegativePattern::TrailingSpaceMinus, "1,234.5 -"},
    };
    // A local copy of the invariant conventions, so the changes below stay inside this test.
    NumberLocale l = NumberLocale::Invariant();
    l.decimals = 1;
    for (const Case& c : cases) {
        l.negativePattern = c.pattern;
        EXPECT_EQ(FormatNumber(-1234.45, l), c.text);
        // The negative pattern must leave positive numbers alone, whichever one is set.
        EXPECT_EQ(FormatNumber(1234.45, l), "1,234.5");
    }
    // With no decimals the decimal separator goes too, and an empty group separator turns grouping
    // off. The half in 1234567.5 still rounds away from zero.
    l.decimals = 0;
    l.groupSeparator.clear();
    EXPECT_EQ(FormatNumber(1234567.5, l), "1234568");
}

TEST(NumberFormatTest, FloatTextReadsBackInItsLocale) {
    EXPECT_EQ(FormatFloat(12.5f, German()), "12,5");
    EXPECT_EQ(FormatFloat(12.5f, English()), "12.5");
    // The text is written out in full, with neither an exponent nor group separators. That matters
    // because ParseFloat rejects grouped input.
    EXPECT_EQ(FormatFloat(1.5e9f, English()), "1500000000");
    EXPECT_EQ(FormatFloat(-0.001f, Swedish()), "\u22120,001");
    EXPECT_EQ(FormatFloat(0.1f, English()), "0.1");

    // Every finite float comes back bit for bit, in every locale.
    Random rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Drawing raw bits spreads the samples over all magnitudes, very small and very large
        // alike, which drawing from a numeric range would not do.
        const float v = std::bit_cast<float>(rng.NextU32());
        // Infinities and NaN are skipped; NaN in particular has many bit patterns but a single
        // text, so its bits could not survive the trip.
        if (!std::isfinite(v)) continue;
        for (const NumberLocale* l : {&English(), &German(), &Swedish()}) {
            const std::optional<float> back = ParseFloat(FormatFloat(v, *l), *l);
            ASSERT_TRUE(back.has_value()) << FormatFloat(v, *l);
            // Bits are compared because == treats 0 and -0 as equal and would let a lost sign
            // pass. ASSERT stops at the first mismatch instead of reporting thousands.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(v))
                << FormatFloat(v, *l);
        }
    }
}

TEST(NumberFormatTest, ParseFloat) {
    struct Case {
        const char* text;
        std::optional<float> english;
        std::optional<float> german;
    };
    // Only the decimal separator of the given locale is accepted, so 12.5 fails in German rather
    // than turning into 125. Group separators are refused, and so is anything left over after the
    // number, such as a bare e. Spaces around the number are allowed, but not inside it. Too large
    // a value (1e40) gives no result, while one too small for a float (1e-60) gives 0.
    const Case cases[] = {
        {"12.5", 12.5f, std::nullopt},
        {"12,5", std::nullopt, 12.5f},
        {" -3 ", -3.f, -3.f},
        {"+7", 7.f, 7.f},
        {"1e3", 1000.f, 1000.f},
        {".5", 0.5f, std::nullopt},
        {"1,234.5", std::nullopt, std::nullopt},
        {"1e40", std::nullopt, std::nullopt},
        {"1e-60", 0.f, 0.f},
        {"1e", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"12 5", std::nullopt, std::nullopt},
        {"∞", kInf, kInf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseFloat(c.text, English()), c.english) << c.text;
        EXPECT_EQ(ParseFloat(c.text, German()), c.german) << c.text;
    }
    // NaN is unequal to itself, so it cannot sit in the table above. The fallback of 0 makes a
    // failed parse fail this check as well.
    EXPECT_TRUE(std::isnan(ParseFloat("NaN", English()).value_or(0)));
    // A device minus sign and a plain hyphen both read as minus.
    EXPECT_EQ(ParseFloat("\u22122,5", Swedish()), -2.5f);
    EXPECT_EQ(ParseFloat("-2,5", Swedish()), -2.5f);
}

TEST(NumberFormatTest, PlainTexts) {
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(-12), "-12");
    // The smallest 64-bit value has no positive counterpart, so formatting by negating first and
    // printing the digits would overflow here.
    EXPECT_EQ(IntText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
}

TEST(NumberFormatTest, TwoDigitText) {
    struct Case {
        double value;
        const char* text;
    };
    // Rounds to a whole number and pads it to at least two digits. The sign is not counted in the
    // width, so -3 gives -03, and -0.3 rounds to a plain 00. Longer numbers such as 120 are not
    // cut.
    const Case cases[] = {
        {0, "00"},    {5, "05"},   {29.5, "30"}, {58.8, "59"},          {59.4, "59"},
        {120, "120"}, {-3, "-03"}, {-0.3, "00"}, {std::nan(""), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(TwoDigitText(c.value, English()), c.text) << c.value;
}

TEST(NumberFormatTest, ParseCleanedNumber) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Currency signs, outer spaces and both kinds of group separator are stripped whatever the
    // locale, so a dot never means a decimal point here: 2.500 is 2500. A space between digits or
    // a minus in the middle makes the text invalid. A value beyond int gives no result instead of
    // being clamped, while the largest int itself still passes.
    const Case cases[] = {
        {"€ 12.500", 12500},
        {" 1,200$ ", 1200},
        {"€ 2.500", 2500},
        {"750", 750},
        {"-5", -5},
        {"+5", 5},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"€", std::nullopt},
        {"12 500", std::nullopt},
        {"99999999999", std::nullopt},
        {"1-2", std::nullopt},
        {"€ 2,147,483,647", kIntMax},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCleanedNumber(c.text), c.value) << c.text;
}

// --- float helpers ---

TEST(MathfTest, ConversionsSaturateAndIgnoreNaN) {
    struct Case {
        float v;
        int truncated, floor, ceil, round;
    };
    // Casting a NaN or an out-of-range float to int is undefined in C++, so the helpers must catch
    // these first: NaN becomes 0 and the rest stops at the nearest int limit. The columns differ
    // mostly for negatives: -2.9 truncates to -2 but floors to -3. Halves round away from zero, so
    // -2.5 gives -3.
    const Case cases[] = {
        {kNaN, 0, 0, 0, 0},
        {kInf, kIntMax, kIntMax, kIntMax, kIntMax},
        {-kInf, kIntMin, kIntMin, kIntMin, kIntMin},
        {3e9f, kIntMax, kIntMax, kIntMax, kIntMax},
        {-3e9f, kIntMin, kIntMin, kIntMin, kIntMin},
        {2.9f, 2, 2, 3, 3},
        {-2.9f, -2, -3, -2, -3},
        {2.5f, 2, 2, 3, 3},
        {-2.5f, -2, -3, -2, -3},
        {0.4f, 0, 0, 1, 0},
        {2147483520.f, 2147483520, 2147483520, 2147483520,
         2147483520},  // the last float below 2^31
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToInt(c.v), c.truncated) << c.v;
        EXPECT_EQ(FloorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(CeilToInt(c.v), c.ceil) << c.v;
        EXPECT_EQ(RoundToInt(c.v), c.round) << c.v;
    }
    EXPECT_EQ(ToInt64(std::nan("")), 0);
    // The 64-bit limit is about 9.22e18, so 1e19 lies outside it and saturates as well.
    EXPECT_EQ(ToInt64(1e19), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ToInt64(-1e19), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ToInt64(-2.9), -2);
    EXPECT_EQ(ToInt64(3e9), 3000000000LL);
    EXPECT_EQ(RoundToInt64(-2.5), -3);
}

TEST(MathfTest, ClampsAndLerp) {
    EXPECT_EQ(Clamp(5.f, 0.f, 1.f), 1.f);
    EXPECT_EQ(Clamp(-5.f, 0.f, 1.f), 0.f);
    // A NaN comes out as the lower bound, so no NaN leaves the clamp; for Clamp01 that bound is 0.
    EXPECT_EQ(Clamp(kNaN, -1.f, 1.f), -1.f);
    EXPECT_EQ(Clamp(7, 0, 5), 5);
    EXPECT_EQ(Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Clamp01(kNaN), 0.f);
    EXPECT_EQ(Lerp(10.f, 20.f, 0.5f), 15.f);
    // The blend factor is clamped to 0..1, so 3 lands on the end value instead of running on to
    // 40.
    EXPECT_EQ(Lerp(10.f, 20.f, 3.f), 20.f);
    EXPECT_EQ(Lerp(10.f, 20.f, -1.f), 10.f);
    EXPECT_EQ(MoveTowards(0.f, 10.f, 3.f), 3.f);
    // A step longer than the remaining distance stops at the target. The step is given as a
    // positive size and the direction comes from the two values, so 5 towards -5 by 4 gives 1.
    EXPECT_EQ(MoveTowards(0.f, 2.f, 3.f), 2.f);
    EXPECT_EQ(MoveTowards(5.f, -5.f, 4.f), 1.f);
}

TEST(MathfTest, AnglesTakeTheShortWay) {
    struct Case {
        float from, to, delta;
    };
    // The result lies above -180 and up to 180, so a half turn comes out as +180 even when asked
    // for as -180. Full turns drop out first: from 0 to 540 is 180, and from 0 to 181 is shorter
    // backwards, at -179.
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {0, -180, 180}, {0, 540, 180},
        {720, 10, 10},  {-90, 90, 180}, {45, 45, 0},   {0, 181, -179},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DeltaAngle(c.from, c.to), c.delta) << c.from << " " << c.to;

    // Across 360 the blend passes through north, not round the back.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
    // The start angle plus a share of the short difference, here 10 + 0.5 * -20. The result is not
    // wrapped into 0..360.
    EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.25f), 355);
    // The factor is clamped to 1, giving 350 + 20 = 370; without the clamp it would be 390.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 2.f), 370);
}

// Compares each component with an absolute tolerance, since roots and trigonometry leave small
// rounding errors.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(MathfTest, VectorSlerpTurnsDirectionAndBlendsLength) {
    const Vec3 x(1, 0, 0), z3(0, 0, 3);
    // Direction and length are blended apart. Halfway between the two axes the direction is (1, 0,
    // 1) divided by the root of 2, and halfway between lengths 1 and 3 the length is 2.
    ExpectNear(Slerp(x, z3, 0.5f), Vec3(1, 0, 1) / std::sqrt(2.f) * 2.f);
    ExpectNear(Slerp(x, z3, 0.f), x);
    ExpectNear(Slerp(x, z3, 1.f), z3);
    ExpectNear(Slerp(x, z3, 4.f), z3);
    // Opposite directions still turn at full length through some right angle.
    const Vec3 half = Slerp(x, -x, 0.5f);
    // Opposite vectors do not fix a plane to turn in, so only the length and the right angle are
    // checked and the choice of axis stays open.
    EXPECT_NEAR(glm::length(half), 1.f, 1e-5f);
    EXPECT_NEAR(glm::dot(half, x), 0.f, 1e-5f);
    // With no direction at one end it is a straight blend.
    ExpectNear(Slerp(Vec3(0), z3, 0.5f), Vec3(0, 0, 1.5f));
}

TEST(MathfTest, QuaternionSlerpTakesTheShortWay) {
    const Quat a = kIdentity;
    const Quat b = Euler(0, 90, 0);
    const Quat expected = Euler(0, 45, 0);
    // A quaternion and its negative stand for the same rotation. The blend has to flip one end
    // when they point apart, or the negated end would lead the long way round and miss the 45
    // degree midpoint.
    for (const Quat& end : {b, -b}) {
        const Quat q = Slerp(a, end, 0.5f);
        // The absolute dot product is 1 when two unit quaternions are the same rotation, whichever
        // sign the result carries.
        EXPECT_NEAR(std::fabs(glm::dot(q, expected)), 1.f, 1e-5f);
    }
    EXPECT_NEAR(std::fabs(glm::dot(Slerp(a, b, 5.f), b)), 1.f, 1e-5f);
}

TEST(MathfTest, DistanceAndApproximately) {
    EXPECT_EQ(SqrDistance(Vec3(1, 2, 3), Vec3(4, 6, 3)), 25.f);
    EXPECT_TRUE(Approximately(1.f, 1.f + 1e-7f));
    EXPECT_TRUE(Approximately(0.f, 1e-7f));
    // The tolerance grows with the size of the numbers: half a unit is close at a million, but
    // 0.001 is too far at 1. Near zero a small fixed tolerance has to take over, as in the line
    // above.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1.f, 1.001f));
    EXPECT_FALSE(Approximately(kNaN, kNaN));
}

// --- calendar ---

TEST(DateTimeTest, TicksOfKnownDates) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t ticks;
    };
    // Ticks count from the start of year 1. The 1970 and 2000 rows are 10,957 days apart, which
    // works out at 10,000,000 ticks a second. The last row is the start of the final second, so it
    // sits one tick short of a second below the maximum.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {2000, 1, 1, 0, 0, 0, 630822816000000000},
        {1970, 1, 1, 0, 0, 0, 621355968000000000},
        {2000, 1, 1, 12, 0, 0, 630822816000000000 + 12 * kTicksPerHour},
        {9999, 12, 31, 23, 59, 59, DateTime::kMaxTicks - (kTicksPerSecond - 1)},
    };
    for (const Case& c : cases) {
        const DateTime t = DateTime::FromCalendar(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Ticks(), c.ticks) << c.y;
        // Built from the expected count rather than from the value above, so the two directions
        // are checked independently.
        const DateTime back = DateTime::FromTicks(c.ticks);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
    }
}

TEST(DateTimeTest, LeapYearsAndRange) {
    EXPECT_TRUE(DateTime::IsValid(2024, 2, 29));
    EXPECT_TRUE(DateTime::IsValid(2000, 2, 29));
    // Century years are leap years only when divisible by 400, which is why 1900 fails and 2000
    // passes.
    EXPECT_FALSE(DateTime::IsValid(1900, 2, 29));
    EXPECT_FALSE(DateTime::IsValid(2023, 2, 29));
    EXPECT_FALSE(DateTime::IsValid(2023, 4, 31));
    EXPECT_FALSE(DateTime::IsValid(2023, 1, 1, 24));
    EXPECT_FALSE(DateTime::IsValid(0, 1, 1));
    // February 28 to March 1 covers two days in a leap year because the 29th lies between them.
    EXPECT_EQ((DateTime::FromCalendar(2024, 3, 1) - DateTime::FromCalendar(2024, 2, 28)).Days(), 2);
    EXPECT_EQ((DateTime::FromCalendar(2023, 3, 1) - DateTime::FromCalendar(2023, 2, 28)).Days(), 1);
    // A stored count out of the calendar is pulled back into it.
    EXPECT_EQ(DateTime::FromTicks(-5).Ticks(), 0);
    EXPECT_EQ(DateTime::FromTicks(std::numeric_limits<std::int64_t>::max()).Ticks(),
              DateTime::kMaxTicks);
}

TEST(DateTimeTest, TimeSpanParts) {
    const DateTime start = DateTime::FromCalendar(2000, 1, 1, 12, 0, 0);
    const DateTime end = DateTime::FromCalendar(2000, 1, 3, 15, 7, 9);
    const TimeSpan span = end - start;
    EXPECT_EQ(span.Days(), 2);
    EXPECT_EQ(span.Hours(), 3);
    EXPECT_EQ(span.Minutes(), 7);
    EXPECT_EQ(span.Seconds(), 9);
    // The total counts the whole span in hours, so two days and three hours make 51, while Hours()
    // above gives just the remainder of 3.
    EXPECT_DOUBLE_EQ(span.TotalHours(), 51 + 7 / 60.0 + 9 / 3600.0);
    EXPECT_EQ(TimeSpan::Between(start.Ticks(), end.Ticks()), span);

    // Backwards, every part carries the sign.
    const TimeSpan back = start - end;
    EXPECT_EQ(back.Days(), -2);
    EXPECT_EQ(back.Hours(), -3);
    EXPECT_EQ(back.Minutes(), -7);

    // The true difference is one more than 2^63 and does not fit in 64 bits, so it saturates at
    // the largest count instead of wrapping to a negative span.
    const TimeSpan huge = TimeSpan::Between(std::numeric_limits<std::int64_t>::min(), 1);
    EXPECT_EQ(huge.Ticks(), std::numeric_limits<std::int64_t>::max());
}

TEST(DateTimeTest, AddHours) {
    const DateTime t = DateTime::FromCalendar(2020, 12, 31, 23, 30, 0);
    const DateTime later = t.AddHours(1);
    EXPECT_EQ(later.Year(), 2021);
    EXPECT_EQ(later.Month(), 1);
    EXPECT_EQ(later.Day(), 1);
    EXPECT_EQ(later.Hour(), 0);
    EXPECT_EQ(later.Minute(), 30);
    EXPECT_DOUBLE_EQ(t.AddHours(-0.5).HourOfDay(), 23.0);
    EXPECT_DOUBLE_EQ(DateTime::FromCalendar(2020, 1, 1, 13, 30).HourOfDay(), 13.5);
    // Results outside the calendar stop at its first or last tick, and a NaN amount leaves the
    // time unchanged.
    EXPECT_EQ(t.AddHours(1e30).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ(t.AddHours(-1e30).Ticks(), 0);
    EXPECT_EQ(t.AddHours(std::nan("")), t);
}

TEST(DateTimeTest, TodayAtNoonIsTheLocalDate) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    const DateTime today = DateTime::TodayAtNoon();
    // The C library counts years from 1900 and months from 0, hence the corrections.
    EXPECT_EQ(today.Year(), local.tm_year + 1900);
    EXPECT_EQ(today.Month(), local.tm_mon + 1);
    EXPECT_EQ(today.Day(), local.tm_mday);
    EXPECT_EQ(today.Ticks() % kTicksPerDay, 12 * kTicksPerHour);
}

// A run and its replay keep the day the run began with, whatever the clock says later.
TEST(DateTimeTest, APinnedDayHoldsUntilLetGo) {
    // The time of day in the pinned value does not matter: one second before midnight still gives
    // noon of that date.
    DateTime::PinToday(DateTime::FromCalendar(2026, 12, 31, 23, 59, 59).Ticks());
    const DateTime pinned = DateTime::TodayAtNoon();
    // The pin is not tied to any object, so it is released before the checks and a failure there
    // cannot carry it into other tests.
    DateTime::PinToday(std::nullopt);
    EXPECT_EQ(pinned, DateTime::FromCalendar(2026, 12, 31, 12));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    EXPECT_EQ(DateTime::TodayAtNoon().Day(), local.tm_mday) << "the device's clock again";
}

// --- random numbers ---

TEST(RandomTest, TheSameSeedGivesTheSameNumbersEverywhere) {
    // The Mersenne Twister's first output for its standard seed is fixed by the C++ standard;
    // replays and tests depend on our mapping staying the same on top of it.
    EXPECT_EQ(Random(5489).NextU32(), 3499211612u);
    Random a(42), b(42), c(43);
    bool differs = false;
    // The paired generators must make the same calls in the same order, because each draw depends
    // on how far the engine has already moved.
    for (int i = 0; i < 100; ++i) {
        const int va = a.Range(0, 1000);
        EXPECT_EQ(va, b.Range(0, 1000));
        differs |= va != c.Range(0, 1000);
        EXPECT_EQ(a.Range(-1.f, 2.f), b.Range(-1.f, 2.f));
        EXPECT_EQ(a.Value(), b.Value());
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, InclusiveIntRangeHitsBothEnds) {
    struct Case {
        int lo, hi;
    };
    const Case cases[] = {{-10, 9}, {15, 24}, {0, 1}, {3, 5}};
    Random rng(1);
    for (const Case& c : cases) {
        int lowest = kIntMax, highest = kIntMin;
        // The widest range has 20 values, so missing a given end in 2000 draws has a chance of
        // about 0.95^2000, far too small to matter.
        for (int i = 0; i < 2000; ++i) {
            const int v = rng.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_EQ(lowest, c.lo);
        EXPECT_EQ(highest, c.hi);
    }
    EXPECT_EQ(rng.Range(5, 5), 5);
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        // The full int range holds 2^32 values, a count that wraps to 0 in 32 bits, so the width
        // needs special care in the mapping.
        const int v = rng.Range(kIntMin, kIntMax);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatsStayInTheirRange) {
    Random rng(3);
    for (int i = 0; i < 5000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        const float h = rng.Range(-0.4f, 1.0f);
        ASSERT_GE(h, -0.4f);
        ASSERT_LE(h, 1.0f);
        // Bounds given in the wrong order are accepted and cover the same interval.
        const float r = rng.Range(5.f, 2.f);
        ASSERT_GE(r, 2.f);
        ASSERT_LE(r, 5.f);
    }
}

TEST(RandomTest, ShuffleIsAReproduciblePermutation) {
    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    b = a;
    Random r1(9), r2(9);
    r1.Shuffle(a);
    r2.Shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(20);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
    // A shuffle may in principle return the original order, but for 20 elements that is one chance
    // in 20!, and the seed is fixed.
    EXPECT_NE(a, identity);

    // Each element lands everywhere: over many shuffles of three, all six orders appear.
    Random rng(11);
    std::vector<std::vector<int>> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> v = {0, 1, 2};
        rng.Shuffle(v);
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
    }
    // Any one order would be missing after 200 fair shuffles with a chance of (5/6)^200, so a
    // missing order points to a biased shuffle.
    EXPECT_EQ(seen.size(), 6u);

    std::vector<int> empty;
    rng.Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(RandomTest, GlobalInstanceIsReseedable) {
    // The generator is shared by the whole program, and it stays on this seed's sequence after the
    // test ends.
    GlobalRandom().Seed(77);
    const int first = GlobalRandom().Range(0, 1'000'000);
    GlobalRandom().Seed(77);
    EXPECT_EQ(GlobalRandom().Range(0, 1'000'000), first);
}

// --- strings ---

TEST(StringsTest, SearchCaseAndReplace) {
    EXPECT_TRUE(Contains("Chassis(Clone)", "Clone"));
    EXPECT_FALSE(Contains("Chassis", "clone"));
    EXPECT_TRUE(Contains("abc", ""));
    // Only ASCII letters change, so the bytes of a multi-byte character such as Ä pass through
    // untouched.
    EXPECT_EQ(ToLower("Load TRUCK Äb"), "load truck Äb");
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    // Matches are taken from left to right without overlap, so aaa becomes b followed by the
    // leftover a. Inserted text is not searched again, otherwise replacing a dot with two dots
    // would not end. An empty search text changes nothing.
    const Case cases[] = {
        {"LoadLoad", "Load", "", ""},
        {"aaa", "aa", "b", "ba"},
        {"Reefer Load", "Load", "Cargo", "Reefer Cargo"},
        {"abc", "", "x", "abc"},
        {"a.b.c", ".", "..", "a..b..c"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.result) << c.text;
    EXPECT_TRUE(StartsWith("Truck/Arrow", "Truck/"));
    EXPECT_FALSE(StartsWith("Tr", "Truck"));
    EXPECT_TRUE(EndsWith("Refrigerated ", "ed "));
    EXPECT_FALSE(EndsWith("a", "ba"));
}

TEST(StringsTest, Trim) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // Besides ASCII white space, the no-break and ideographic spaces are removed from both ends,
    // each as a whole UTF-8 sequence. Spaces inside the text stay.
    const Case cases[] = {
        {"  a b \t\n", "a b"},
        {"", ""},
        {" \r\n ", ""},
        {"\u00A0€ 2.500\u202F", "€ 2.500"},
        {"\u3000汉字\u3000", "汉字"},
        {"x", "x"},
        {"\xC2", "\xC2"},  // half of a no-break space is not a space
    };
    for (const Case& c : cases) EXPECT_EQ(Trim(c.text), c.trimmed) << c.text;
}

TEST(StringsTest, SplitKeepsEmptyPieces) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    // There is one piece more than there are separators, so a trailing separator adds an empty
    // piece and an empty text gives a single empty one. A separator of several characters is
    // matched as a whole.
    const std::vector<Case> cases = {
        {"Paris:True:12,5|Lyon:False:3", "|", {"Paris:True:12,5", "Lyon:False:3"}},
        {"a|b|", "|", {"a", "b", ""}},
        {"", "|", {""}},
        {"||", "|", {"", "", ""}},
        {"a::b", "::", {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.text, c.separator), c.pieces) << c.text;
}

TEST(StringsTest, DropLastCharDropsACodePoint) {
    struct Case {
        const char* text;
        const char* result;
    };
    // The cut steps back over continuation bytes to the lead byte they belong to, so the three
    // bytes of € go together. Without a lead byte that claims them, only the last byte is dropped:
    // five stray ones leave four.
    const Case cases[] = {
        {"a|b|", "a|b"},
        {"", ""},
        {"x", ""},
        {"€", ""},
        {"a€", "a"},
        {"汉字", "汉"},
        {"a\xF0\x9F\x9A\x9A", "a"},
        {"a\x82", "a"},      // a stray continuation byte goes alone
        {"a\xE2\x82", "a"},  // a cut-short sequence counts as one character
        {"\x82\x82\x82\x82\x82", "\x82\x82\x82\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(DropLastChar(c.text), c.result) << c.text;
}

}  // namespace
