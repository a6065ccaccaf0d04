/*
 * Logs an error and reports failure for screenshots, since this host draws nothing.
 */
#include "platform/core/frame_host.h"

#include "platform/base/log.h"

namespace fw::platform {

bool NullHost::SaveScreenshot(const std::string& path) {
    LogError("no frame was drawn, so there is no screenshot for {}", path);
    return false;
}

}  // namespace fw::platform
