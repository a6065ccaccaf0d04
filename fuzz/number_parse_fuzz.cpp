// Fuzzes the readers of stored and displayed number texts, and checks that every float read back
// prints and reads again as the same float.
// Built with the others by scripts/fuzz.sh (CMake option FW_BUILD_FUZZERS).

#include "platform/base/date_time.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace fw::platform;

const NumberLocale kLocales[] = {
    NumberLocale::FromName("en_US"),
    NumberLocale::FromName("de_DE"),
    NumberLocale::FromName("fr_FR"),
    NumberLocale::FromName("sv_SE"),
};

void CheckFloatText(std::string_view text, const NumberLocale& locale) {
    const std::optional<float> value = ParseFloat(text, locale);
    if (!value) return;
    const std::string printed = FormatFloat(*value, locale);
    const std::optional<float> again = ParseFloat(printed, locale);
    if (!again) __builtin_trap();
    if (std::isnan(*value) != std::isnan(*again)) __builtin_trap();
    if (!std::isnan(*value) &&
        std::bit_cast<std::uint32_t>(*value) != std::bit_cast<std::uint32_t>(*again))
        __builtin_trap();
    FormatGrouped(*value, locale);
    FormatNumber(*value, locale);
    TwoDigitText(*value, locale);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const NumberLocale& locale : kLocales) CheckFloatText(text, locale);

    if (const std::optional<int> price = ParseCleanedNumber(text)) {
        // A price read back must survive printing and cleaning again.
        if (ParseCleanedNumber(IntText(*price)) != price) __builtin_trap();
    }

    // The saved route progress text is cut with these before its numbers are read.
    for (const std::string& record : Split(DropLastChar(text), "|"))
        for (const std::string& field : Split(record, ":")) Trim(field);

    if (size >= 16) {
        std::int64_t a = 0, b = 0;
        std::memcpy(&a, data, 8);
        std::memcpy(&b, data + 8, 8);
        const TimeSpan span = TimeSpan::Between(a, b);
        static_cast<void>(span.Days() + span.Hours() + span.Minutes());
        const DateTime t = DateTime::FromTicks(a);
        static_cast<void>(t.Year() + t.Month() + t.Day());
        double hours = 0;
        std::memcpy(&hours, data + 8, 8);
        static_cast<void>(t.AddHours(hours).Ticks());
    }
    return 0;
}
