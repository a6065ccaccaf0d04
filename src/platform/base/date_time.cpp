/*
 * Converts between calendar dates and a count of ticks from 0001-01-01, and does arithmetic that
 * stops at the ends of the range instead of wrapping. Dates pass through a day number relative to
 * 1970, shifted by kUnixEpochDay to the tick count's own day 0. Today's date comes from the pinned
 * day if there is one, otherwise from the system clock.
 */
#include "platform/base/date_time.h"

#include "platform/base/log.h"
#include "platform/base/mathf.h"

#include <cassert>
#include <ctime>
#include <limits>

namespace fw::platform {
namespace {

// Day 0 of the Unix calendar (1970-01-01) counted from 0001-01-01.
constexpr std::int64_t kUnixEpochDay = 719'162;

struct Civil {
    int year, month, day;
};

// Days since 1970-01-01 of a proleptic Gregorian date. The calendar is counted in 400-year eras
// that start on 1 March, so the leap day falls at the end of the counted year.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as the last months of the year before.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down: year -1
    // belongs to era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0 for
    // March, 31 for April, 61 for May.
    const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 is the day number of 1970-01-01 counted from 0000-03-01.
    // For that date the era is 4 and dayOfEra 135080: 584388 + 135080 - 719468 = 0.
    return era * 146'097 + dayOfEra - 719'468;
}

// The inverse of DaysFromCivil.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t dayOfEra = z - era * 146'097;
    // The corrections take out the leap days so that dividing by 365 gives whole years. On the
    // era's last day, 146096, they give 146096 - 100 + 4 - 1 = 145999, so year 399; without the
    // last term it would be 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula: dayOfYear 306 gives mp 10, which is January, and day 1.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), month, day};
}

// These tie the shifts used above to both day zeros at compile time.
static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(1, 1, 1) == -kUnixEpochDay);

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must be 1 to 12, as it indexes the table; IsValid tests it first and FromCalendar
    // clamps it first.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::int64_t ClampTicks(std::int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks);
}

Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(ticks / kTicksPerDay - kUnixEpochDay);
}

}  // namespace

TimeSpan TimeSpan::Between(std::int64_t fromTicks, std::int64_t toTicks) {
    std::int64_t difference = 0;
    // Overflow needs operands of opposite sign, so comparing them tells which limit to saturate
    // to.
    if (__builtin_sub_overflow(toTicks, fromTicks, &difference))
        difference = toTicks < fromTicks ? std::numeric_limits<std::int64_t>::min()
                                         : std::numeric_limits<std::int64_t>::max();
    return TimeSpan(difference);
}

DateTime DateTime::FromTicks(std::int64_t ticks) {
    return DateTime(ClampTicks(ticks));
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

DateTime DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second) {
    assert(IsValid(year, month, day, hour, minute, second));
    // Without asserts a bad field is pulled to the nearest valid value rather than wrapping into
    // some other date.
    year = Clamp(year, 1, 9999);
    month = Clamp(month, 1, 12);
    // Clamped after year and month, since its limit depends on both: 30 February 2023 becomes the
    // 28th.
    day = Clamp(day, 1, DaysInMonth(year, month));
    const std::int64_t days = DaysFromCivil(year, month, day) + kUnixEpochDay;
    return DateTime(days * kTicksPerDay + Clamp(hour, 0, 23) * kTicksPerHour +
                    Clamp(minute, 0, 59) * kTicksPerMinute +
                    Clamp(second, 0, 59) * kTicksPerSecond);
}

namespace {
// Shared by PinToday and TodayAtNoon; an empty value means the system clock decides.
std::optional<std::int64_t>& PinnedDay() {
    static std::optional<std::int64_t> day;
    return day;
}
}  // namespace

void DateTime::PinToday(std::optional<std::int64_t> ticks) {
    PinnedDay() = ticks;
}

DateTime DateTime::TodayAtNoon() {
    if (const auto& pinned = PinnedDay()) {
        // Whole-day division drops the pinned time of day, so any moment of a day gives the same
        // noon.
        const std::int64_t day = FromTicks(*pinned).Ticks() / kTicksPerDay;
        return FromTicks(day * kTicksPerDay + 12 * kTicksPerHour);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        LogWarning("date: the local time zone is unreadable; using UTC for today's date");
        // With neither conversion available a fixed date is returned, so callers still get a valid
        // one.
        if (gmtime_r(&now, &local) == nullptr) return FromCalendar(2000, 1, 1, 12);
    }
    return FromCalendar(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 12);
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}

DateTime DateTime::AddHours(double hours) const {
    // Scaled before rounding, so fractions of an hour count; a negative value goes back in time.
    return AddTicks(RoundToInt64(hours * static_cast<double>(kTicksPerHour)));
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    std::int64_t sum = 0;
    // ticks_ lies inside the range, so an overflow can only mean far beyond one of its ends.
    if (__builtin_add_overflow(ticks_, ticks, &sum)) return DateTime(ticks < 0 ? 0 : kMaxTicks);
    return DateTime(ClampTicks(sum));
}

}  // namespace fw::platform
