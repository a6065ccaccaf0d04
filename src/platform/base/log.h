#pragma once
// The game's log: one line per event, to stderr and to any sink a test installs.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace fw::platform {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one line. Lines below the minimum level are dropped.
void LogLine(LogLevel level, std::string_view text);

/// Replaces the output (an empty function restores stderr). Tests use it to read what was said.
void SetLogSink(std::function<void(LogLevel, std::string_view)> sink);
void SetMinLogLevel(LogLevel level);

template <typename... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace fw::platform
