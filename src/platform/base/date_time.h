#pragma once
// The game's calendar: a date and time is a count of ticks of 100 ns since 0001-01-01 00:00:00 in
// the proleptic Gregorian calendar. The profile stores the in-game clock as such a count.

#include <compare>
#include <cstdint>
#include <optional>

namespace fw::platform {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

/// A length of time in ticks; negative when it runs backwards.
class TimeSpan {
  public:
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    /// `to` minus `from`, saturating: stored tick counts may be anything.
    static TimeSpan Between(std::int64_t fromTicks, std::int64_t toTicks);

    constexpr std::int64_t Ticks() const { return ticks_; }
    /// Whole days. The parts below carry the span's sign, so they are 0..23, 0..59, 0..59 for a
    /// span that runs forwards.
    int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;

  private:
    std::int64_t ticks_ = 0;
};

/// A date and time of day between 0001-01-01 00:00:00 and 9999-12-31 23:59:59.9999999.
class DateTime {
  public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    /// 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    /// From a tick count; counts outside the calendar's range are clamped into it.
    static DateTime FromTicks(std::int64_t ticks);
    /// From calendar fields, which must form a real date and time (see IsValid).
    static DateTime FromCalendar(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0);
    /// Whether the fields name a real date of years 1..9999 and a time 00:00:00..23:59:59.
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// Today's date in the device's time zone, at 12:00:00; the pinned day once there is one.
    static DateTime TodayAtNoon();
    /// Makes TodayAtNoon give the day of `ticks` for the rest of the process (a run and its replay
    /// keep one date); empty: the device's clock again.
    static void PinToday(std::optional<std::int64_t> ticks);

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    /// 1..12.
    int Month() const;
    /// 1..31.
    int Day() const;
    int Hour() const { return static_cast<int>(TicksOfDay() / kTicksPerHour); }
    int Minute() const { return static_cast<int>(TicksOfDay() / kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(TicksOfDay() / kTicksPerSecond % 60); }
    /// Hours since midnight with the fraction: 13.5 at half past one in the afternoon.
    double HourOfDay() const { return static_cast<double>(TicksOfDay()) / kTicksPerHour; }

    /// This moment moved by a number of hours (fractions and negatives too), clamped to the range.
    DateTime AddHours(double hours) const;
    /// This moment moved by a number of ticks, clamped to the range.
    DateTime AddTicks(std::int64_t ticks) const;

    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

  private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t TicksOfDay() const { return ticks_ % kTicksPerDay; }

    std::int64_t ticks_ = 0;
};

}  // namespace fw::platform
