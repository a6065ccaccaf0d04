#pragma once
// What a build or a run tells the game's host bridge about itself: the distribution channel and
// the user's age to report while there is no host to ask, and test mode. Each engine keeps its
// own; the bridge (services/constant.h) reads them when it starts.

#include <string>

#include "platform/core/engine.h"

namespace fw {

struct BridgeSettings {
    /// The build's channel identifier.
    std::string channel = "none";
    /// The user's age in years.
    int age = 8;
    /// No call reaches the host and videos reward at once. Never on in a release build.
    bool testMode = false;

    /// On Android: the build's FW_CHANNEL and FW_TEST_MODE defines, else the defaults.
    static BridgeSettings FromBuild();
    /// On the desktop: FIFTHWHEEL_CHANNEL (default "none"), FIFTHWHEEL_AGE (default 8) and
    /// FIFTHWHEEL_TEST_MODE (1/true/yes/on; default off); bad values are logged and ignored.
    static BridgeSettings FromEnvironment();
};

/// Gives `engine` these settings, replacing earlier ones.
void SetBridgeSettings(platform::Engine& engine, BridgeSettings settings);
/// The settings of `engine`; the defaults when it was given none.
BridgeSettings BridgeSettingsOf(const platform::Engine& engine);
/// Off Android: the desktop host (no activity to call) and the settings from the environment.
void InstallDesktopBridge(platform::Engine& engine);

}  // namespace fw
