/*
 * Stores the requested screen and pause state and passes changes, links and package questions to
 * optional callbacks, doing without those that are unset.
 */
#include "platform/core/application.h"

#include "platform/base/log.h"

namespace fw::platform {

void Application::SetResolution(int width, int height, bool full) {
    screenWidth = width;
    screenHeight = height;
    fullScreen = full;
    if (resolutionHandler) resolutionHandler(width, height, full);
}

void Application::SetPaused(bool paused) {
    // Repeating the current state stops here, so pauseHandler hears only real changes.
    if (paused == paused_) return;
    paused_ = paused;
    if (pauseHandler) pauseHandler(paused);
}

void Application::OpenURL(const std::string& url) {
    LogInfo("open link: {}", url);
    if (urlHandler) urlHandler(url);
}

bool Application::IsPackageInstalled(const std::string& package) const {
    return packageQuery ? packageQuery(package) : false;
}

}  // namespace fw::platform
