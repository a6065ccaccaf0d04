// Fuzzes the input script reader: any text gives events or errors, never a crash, a hang or
// unbounded memory. Built with -DFW_BUILD_FUZZERS=ON (see scripts/fuzz.sh).

#include "platform/base/log.h"
#include "platform/input/input_script.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        fw::platform::SetLogSink([](fw::platform::LogLevel, std::string_view) {});
        return true;
    }();
    static_cast<void>(quiet);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fw::platform::ScriptParseResult result = fw::platform::ParseScript(text, "fuzz");
    // A script that reads cleanly has its events in time order.
    if (result.ok()) {
        for (std::size_t i = 1; i < result.script.events.size(); ++i)
            if (result.script.events[i].time < result.script.events[i - 1].time) __builtin_trap();
    }
    return 0;
}
