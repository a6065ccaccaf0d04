// Fuzzes the reader of the saved route progress: any text gives records, and the records written
// back read again as the same records.

#include "platform/base/log.h"
#include "scene/route_progress.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        fw::platform::SetLogSink([](fw::platform::LogLevel, std::string_view) {});
        return true;
    }();
    static_cast<void>(quiet);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto records = fw::RouteProgress::ParseNavPercentage(text);
    const std::string written = fw::RouteProgress::NavPercentageText(records);
    const auto again = fw::RouteProgress::ParseNavPercentage(written);
    if (written != fw::RouteProgress::NavPercentageText(again)) __builtin_trap();
    return 0;
}
