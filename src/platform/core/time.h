#pragma once
// Game time. The engine advances it once per frame; headless runs step it by a fixed 1/60 s, so
// every run of a script gives the same result.

#include <cstdint>

namespace fw::platform {

struct TimeState {
    float deltaTime = 0;                 ///< this frame, scaled by timeScale
    float unscaledDeltaTime = 0;         ///< this frame, real seconds
    float fixedDeltaTime = 0.02f;        ///< physics step; 0 means no fixed steps at all
    float timeScale = 1;                 ///< 0 pauses game time
    float maximumDeltaTime = 1.f / 3.f;  ///< a long frame counts as at most this much
    int maxFixedStepsPerFrame = 8;       ///< catch-up cap, so a slow frame cannot snowball
    double time = 0;                     ///< scaled seconds since start
    double fixedTime = 0;                ///< scaled seconds simulated by fixed steps
    double realtimeSinceStartup = 0;
    double timeSinceLevelLoad = 0;  ///< scaled seconds since the active scene loaded
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

/// The running engine's clock, for game code.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double realtimeSinceStartup();
    static double timeSinceLevelLoad();
    static std::uint64_t frameCount();
};

}  // namespace fw::platform
