/*
 * Filters each line by level, then hands it either to the installed sink or to stderr, never both.
 * The level test comes first, so a sink sees nothing below the minimum either.
 */
#include "platform/base/log.h"

#include <cstdio>

namespace fw::platform {
namespace {
std::function<void(LogLevel, std::string_view)> g_sink;
LogLevel g_min = LogLevel::Info;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void LogLine(LogLevel level, std::string_view text) {
    if (level < g_min) return;
    if (g_sink) {
        g_sink(level, text);
        return;
    }
    // A string_view need not end in a null, so the length goes along as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                 text.data());
}

void SetLogSink(std::function<void(LogLevel, std::string_view)> sink) {
    g_sink = std::move(sink);
}
void SetMinLogLevel(LogLevel level) {
    g_min = level;
}

}  // namespace fw::platform
