/*
 * Checks the texts that amounts of money and plain numbers become under different locales, and the
 * experience needed per level. The texts depend on the number locale in force, so a test first
 * puts a scoped locale in place and then calls the formatter, and the locale object lives until
 * its block ends. Tables hold each input beside its expected result; the money table runs as a
 * parameterized suite, while the other tables are looped over inside a single test.
 */
#include "profile/ts_tools.h"

#include "platform/base/number_format.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>

namespace {

using fw::TsTools;
using fw::platform::NumberLocale;
using fw::platform::ScopedNumberLocale;

// One expected text per kind of device: groups with a comma (en_US) and with a point (de_DE).
struct MoneyCase {
    float value;
    // False asks for the whole-number text, true for two decimals; a zero value gives the same
    // text either way.
    bool showDecimal;
    std::string commaPoint;
    std::string pointComma;
};

class TsToolsMoneyTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(TsToolsMoneyTest, FollowsTheDeviceConventions) {
    const MoneyCase& c = GetParam();
    {
        // The inner blocks destroy the first locale object before the second is created, so the
        // two never overlap.
        ScopedNumberLocale locale(NumberLocale::FromName("en_US.UTF-8"));
        EXPECT_EQ(TsTools::MoneyStr(c.value, c.showDecimal), c.commaPoint);
    }
    {
        ScopedNumberLocale locale(NumberLocale::FromName("de_DE.UTF-8"));
        EXPECT_EQ(TsTools::MoneyStr(c.value, c.showDecimal), c.pointComma);
    }
}

// Two decimals are rounded from the number as written, not from its binary value: 2.675f is stored
// as about 2.67499995, yet 2.68 is expected, and 0.005f, stored just below 0.005, must still give
// 0.01.
INSTANTIATE_TEST_SUITE_P(
    Amounts, TsToolsMoneyTest,
    ::testing::Values(
        MoneyCase{12500.f, false, "€ 12,500", "€ 12.500"},
        MoneyCase{2.5f, true, "€ 2.50", "€ 2,50"},
        MoneyCase{1500000.f, false, "€ 1,500,000", "€ 1.500.000"},
        // Whole-number texts round halves away from zero, on both sides of zero.
        MoneyCase{2.5f, false, "€ 3", "€ 3"}, MoneyCase{-2.5f, false, "€ -3", "€ -3"},
        MoneyCase{999.5f, false, "€ 1,000", "€ 1.000"}, MoneyCase{-50.f, false, "€ -50", "€ -50"},
        // An amount that rounds to nothing leaves only the prefix.
        MoneyCase{0.4f, false, "€ ", "€ "}, MoneyCase{-0.4f, false, "€ ", "€ "},
        // Zero is a fixed text with a comma whatever the device says.
        MoneyCase{0.f, false, "€ 0,00", "€ 0,00"}, MoneyCase{0.f, true, "€ 0,00", "€ 0,00"},
        MoneyCase{-0.f, true, "€ 0,00", "€ 0,00"},
        MoneyCase{-1234.5f, true, "€ -1,234.50", "€ -1.234,50"},
        MoneyCase{0.005f, true, "€ 0.01", "€ 0,01"}, MoneyCase{2.675f, true, "€ 2.68", "€ 2,68"},
        MoneyCase{2.5e9f, false, "€ 2,500,000,000", "€ 2.500.000.000"},
        // 16777217 is not a float: the nearest one is what the player has.
        MoneyCase{16777217.f, false, "€ 16,777,216", "€ 16.777.216"},
        // Digits beyond a float's precision print as zeros.
        MoneyCase{std::numeric_limits<float>::max(), false,
                  "€ 340,282,350,000,000,000,000,000,000,000,000,000,000",
                  "€ 340.282.350.000.000.000.000.000.000.000.000.000.000"}));

TEST(TsToolsTest, MoneyWithoutTheOptionIsTheWholeNumberText) {
    ScopedNumberLocale locale(NumberLocale::FromName("en_GB"));
    for (float v : {12500.f, 0.f, 0.4f, -50.f, 2.5f})
        EXPECT_EQ(TsTools::MoneyStr(v), TsTools::MoneyStr(v, false)) << v;
}

TEST(TsToolsTest, NumberTextHasNoUnit) {
    struct Case {
        float value;
        const char* commaPoint;
        const char* pointComma;
    };
    // These are the money rules without the prefix: 0.4 rounds to nothing and leaves an empty
    // text, while an exact zero gives 0,00 in both locales.
    const Case cases[] = {
        {1500000.f, "1,500,000", "1.500.000"},
        {0.f, "0,00", "0,00"},
        {0.4f, "", ""},
        {2.5f, "3", "3"},
        {-2.5f, "-3", "-3"},
        {-1234567.f, "-1,234,567", "-1.234.567"},
    };
    for (const Case& c : cases) {
        {
            ScopedNumberLocale locale(NumberLocale::FromName("en_US"));
            EXPECT_EQ(TsTools::NumberStr(c.value), c.commaPoint) << c.value;
        }
        {
            ScopedNumberLocale locale(NumberLocale::FromName("it_IT"));
            EXPECT_EQ(TsTools::NumberStr(c.value), c.pointComma) << c.value;
        }
    }
}

TEST(TsToolsTest, OtherLocalesUseTheirOwnSeparatorsAndMinusSign) {
    {
        ScopedNumberLocale locale(NumberLocale::FromName("fr_FR.UTF-8"));
        // The group separator here is U+202F, a narrow no-break space, so an ordinary space in the
        // result would fail.
        EXPECT_EQ(TsTools::MoneyStr(12500.f), "€ 12\u202F500");
        EXPECT_EQ(TsTools::MoneyStr(2.5f, true), "€ 2,50");
    }
    {
        ScopedNumberLocale locale(NumberLocale::FromName("sv_SE"));
        // The sign is U+2212, the true minus, not the ASCII hyphen that the en_US and de_DE texts
        // use.
        EXPECT_EQ(TsTools::MoneyStr(-50.f), "€ \u221250");
    }
    {
        ScopedNumberLocale locale(NumberLocale::FromName("zh_CN"));
        EXPECT_EQ(TsTools::NumberStr(1500000.f), "1,500,000");
    }
}

TEST(TsToolsTest, BrokenAmountsStillGiveAText) {
    ScopedNumberLocale locale(NumberLocale::FromName("en_US"));
    EXPECT_EQ(TsTools::MoneyStr(std::numeric_limits<float>::quiet_NaN()), "€ NaN");
    // Infinity takes no decimals even though they are asked for, and it keeps its sign.
    EXPECT_EQ(TsTools::MoneyStr(-std::numeric_limits<float>::infinity(), true), "€ -∞");
}

TEST(TsToolsTest, XpToLevelUp) {
    struct Case {
        int level;
        int xp;
    };
    // The need is 800 at level 0 and grows by 200 a level, so level 10 gives 800 + 10 * 200 =
    // 2800. Negative levels stay on the same line: -4 gives 0 and -5 gives -200.
    const Case cases[] = {
        {0, 800},
        {1, 1000},
        {2, 1200},
        {10, 2800},
        {-4, 0},
        {-5, -200},
        // A level read from a damaged profile saturates instead of overflowing.
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(TsTools::XpToLevelUp(c.level), c.xp) << c.level;
}

}  // namespace
