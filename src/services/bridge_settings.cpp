/*
 * Collects the channel, age and test mode for the host bridge and keeps them on an engine. The
 * values come from build defines or from environment variables, each starting from the struct's
 * defaults. An engine system serves purely as storage, so two engines can hold different settings.
 * InstallDesktopBridge joins the steps for a desktop run: it installs the desktop host, reads the
 * environment and stores the result.
 */
#include "services/bridge_settings.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/host/host_activity.h"

#ifndef FW_CHANNEL
#define FW_CHANNEL "none"
#endif
#ifndef FW_TEST_MODE
#define FW_TEST_MODE 0
#endif

namespace fw {
namespace {

// Holds the settings on their engine; it has no work of its own in the frame.
class BridgeSettingsSystem final : public platform::EngineSystem {
  public:
    explicit BridgeSettingsSystem(BridgeSettings settings) : settings(std::move(settings)) {}
    BridgeSettings settings;
};

// Trims and lowercases first, so " On " counts as on. Blank text means off, while an unknown word
// gives no value, which lets the caller tell a typo from a plain "off".
std::optional<bool> ParseSwitch(std::string_view text) {
    const std::string t = platform::ToLower(platform::Trim(text));
    if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
    if (t.empty() || t == "0" || t == "false" || t == "no" || t == "off") return false;
    return std::nullopt;
}

std::optional<int> ParseAge(std::string_view text) {
    const std::string t = platform::Trim(text);
    // The three-character limit keeps the sum below at 999 or less, so it can't overflow.
    if (t.empty() || t.size() > 3) return std::nullopt;
    int age = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "17" the age goes 0, 1, 17. A sign or a decimal point was already refused by the
        // digit check.
        age = age * 10 + (c - '0');
    }
    return age;
}

}  // namespace

BridgeSettings BridgeSettings::FromBuild() {
    BridgeSettings s;
    s.channel = FW_CHANNEL;
    // Any nonzero define turns test mode on. The age has no define and keeps its default.
    s.testMode = FW_TEST_MODE != 0;
    return s;
}

BridgeSettings BridgeSettings::FromEnvironment() {
    BridgeSettings s;
    // A variable that is set but empty is treated like an unset one, so the default stays.
    if (const char* channel = std::getenv("FIFTHWHEEL_CHANNEL"); channel && *channel)
        s.channel = platform::Trim(channel);
    if (const char* age = std::getenv("FIFTHWHEEL_AGE"); age && *age) {
        if (auto a = ParseAge(age))
            s.age = *a;
        else
            platform::LogWarning("FIFTHWHEEL_AGE \"{}\" is not an age in years; using {}", age,
                                 s.age);
    }
    if (const char* test = std::getenv("FIFTHWHEEL_TEST_MODE"); test && *test) {
        if (auto on = ParseSwitch(test))
            s.testMode = *on;
        else
            platform::LogWarning(
                "FIFTHWHEEL_TEST_MODE \"{}\" is not on or off; test mode stays off", test);
    }
    platform::LogInfo(
        "host: desktop, no host activity (videos reward at once); channel \"{}\", age {}, test "
        "mode {}",
        s.channel, s.age, s.testMode ? "ON (videos reward without being shown)" : "off");
    return s;
}

void SetBridgeSettings(platform::Engine& engine, BridgeSettings settings) {
    // The system is added once and later calls overwrite its settings, so an engine doesn't gather
    // several of them.
    if (auto* system = engine.GetSystem<BridgeSettingsSystem>())
        system->settings = std::move(settings);
    else
        engine.AddSystem(std::make_unique<BridgeSettingsSystem>(std::move(settings)));
}

// Returns a copy: changing it doesn't affect the engine until it is passed to SetBridgeSettings.
BridgeSettings BridgeSettingsOf(const platform::Engine& engine) {
    const auto* system = engine.GetSystem<BridgeSettingsSystem>();
    return system ? system->settings : BridgeSettings{};
}

void InstallDesktopBridge(platform::Engine& engine) {
    platform::InstallHostActivity(engine, std::make_unique<platform::DesktopHostActivity>());
    SetBridgeSettings(engine, BridgeSettings::FromEnvironment());
}

}  // namespace fw
