// Fuzzes the dictionary reader: every entry read has a key without "=" or a line break and a
// text without either.

#include "platform/base/log.h"
#include "profile/localization_manager.h"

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
    for (const auto& [key, value] : fw::LocalizationManager::Parse(text, "fuzz")) {
        if (key.empty() || key.find_first_of("=\n") != std::string::npos) __builtin_trap();
        if (value.find_first_of("=\n") != std::string::npos) __builtin_trap();
    }
    return 0;
}
