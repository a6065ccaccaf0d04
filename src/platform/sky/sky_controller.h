#pragma once
// The sky kit (platform/sky), above the engine: the clock, sun, moon, sky, ambient and fog.
//
// The time of day and the sky: the game's clock, the sun and moon, the sky, ambient and fog
// colours, and the weather's hold on them.
//
// The clock is a date and time in ticks of 100 ns since 1 January of year 1 and runs with game
// time at `minutesPerSecond` game minutes per second (so it stands still while the game is
// paused). The sun stands where it would at `latitude` on that date at that hour of local solar
// time, with north along +z and east along +x: it rises in the east, is highest at 12:00 in the
// south, sets in the west, and the summer days are longer. Every frame the controller turns its
// light (the sun by day, the moon by night) and writes the sky, ambient and fog colours into
// RenderSettings, where the renderer reads them.

#include <cstdint>

#include "platform/base/date_time.h"
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/render/rendering.h"

namespace fw::platform {

class SkyController final : public ComponentOf<SkyController> {
  public:
    enum class ColorRange { HighDynamicRange, LowDynamicRange };
    /// The dry-weather value of `atmosphereBrightness`: the sky is drawn at its plain colours.
    static constexpr float kNormalBrightness = 1.5f;

    // --- the clock ---
    /// Game minutes per second of game time; 0 stops the clock.
    float minutesPerSecond = 1;
    std::int64_t ticks() const { return ticks_; }
    /// Sets the date and time (clamped to the calendar) and updates the sky at once.
    void SetTicks(std::int64_t ticks);
    DateTime dateTime() const { return DateTime::FromTicks(ticks_); }
    /// Hours since midnight with the fraction, 0 ≤ h < 24.
    float hour() const;
    /// Sets the time of day on the same date; hours outside 0 … 24 wrap.
    void SetHour(float hour);
    /// The clock jumps one hour ahead (into the next day after 23:00).
    void AdvanceHour();

    // --- the state the clock gives ---
    /// The sun is above the horizon.
    bool IsDay() const { return state_.sunHeight > 0; }
    bool IsNight() const { return !IsDay(); }
    /// 1 in full daylight, 0 at night, in between through dawn and dusk.
    float DayNightBlend() const { return state_.blend; }
    Color fogColor() const { return state_.fog; }
    /// Unit vector towards the sun (below the horizon at night).
    Vec3 sunDirection() const { return state_.sun; }
    Vec3 moonDirection() const { return -state_.sun; }

    // --- the light ---
    /// The sun/moon light: the one set, else the Light on the child "Light"; null when none.
    Light* light() const { return light_.get(); }
    void SetLight(Light* light) { light_ = light; }
    /// The light's shadows; no-op without a light.
    void SetShadows(LightShadows mode);
    LightShadows shadows() const;
    /// Moves the sun and moon, turns the light and writes the render settings now rather than at
    /// the end of the frame.
    void UpdateCelestials();

    /// How post effects see the scene's light (the game switches it with colour grading).
    ColorRange colorRange = ColorRange::LowDynamicRange;

    // --- the place ---
    /// Degrees north; Central Europe by default.
    float latitude = 48.f;
    /// The sun keeps to this day of the year (1 … 365) whatever the date, so a game can give day
    /// and night the shares it wants all year; 0 follows the date.
    int seasonDay = 0;

    // --- weather (the weather controller writes these; they apply at the next update) ---
    /// Overall light of the sky; kNormalBrightness is plain, less is darker, more is brighter.
    float atmosphereBrightness = kNormalBrightness;
    /// 0 clear … 1 thick haze: the horizon and the fog turn grey and the sun weakens.
    float atmosphereFogginess = 0;
    /// 0 … 1 of the sky covered.
    float cloudCoverage = 0.3f;
    /// 0 soft … 1 hard cloud edges: hard clouds block more of the sun.
    float cloudSharpness = 0.2f;
    /// 0 … 1: how much light the clouds swallow.
    float cloudAttenuation = 0.6f;
    /// Brightness of the cloud layer; 1 is white clouds, less is darker rain clouds.
    float cloudBrightness = 1.f;

    void Awake() override;
    void Update() override;
    int ExecutionOrder() const override { return -50; }  // fresh light before the game reads it
    void RemapReferences(const CloneMap& map) override;

  private:
    struct State {
        float sunHeight = 1;  // sine of the sun's elevation
        float blend = 1;
        Vec3 sun{0, 1, 0};
        Color fog{};
    };
    State Evaluate() const;

    std::int64_t ticks_ = DateTime::FromCalendar(2020, 6, 1, 12).Ticks();
    double pendingTicks_ = 0;  // fractions of a tick carried between frames
    Ref<Light> light_;
    State state_ = Evaluate();
};

}  // namespace fw::platform
