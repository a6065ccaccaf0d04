/*
 * Turns a clock and a place into the sun's position, then into sky, fog and ambient colours and
 * one light that is the sun by day and the moon by night. Setting the time or running a frame ends
 * in UpdateCelestials, which first stores the result of Evaluate in state_ and derives the rest
 * from it. The output goes into the shared RenderSettings, where a later writer of the same fields
 * wins. Weather fields are plain inputs, clamped where they are read.
 */
#include "platform/sky/sky_controller.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace fw::platform {

namespace {

Color Mix(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color Scale(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}
Color Add(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, 1};
}
Color Grey(const Color& c) {
    const float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {y, y, y, 1};
}
// Needs lo below hi, since equal edges divide by zero. With the sun on the horizon, x = 0 between
// -0.10 and 0.20 gives t = 1/3 and a result of about 0.26.
float SmoothStep(float lo, float hi, float x) {
    const float t = Clamp01((x - lo) / (hi - lo));
    return t * t * (3 - 2 * t);
}

// Day and night palettes: a clear noon and a moonlit night that is still drivable.
constexpr Color kDayTop{0.22f, 0.45f, 0.85f};
constexpr Color kDayHorizon{0.70f, 0.80f, 0.92f};
constexpr Color kNightTop{0.010f, 0.015f, 0.040f};
constexpr Color kNightHorizon{0.040f, 0.050f, 0.090f};
constexpr Color kDayFog{0.68f, 0.76f, 0.85f};
constexpr Color kNightFog{0.045f, 0.055f, 0.085f};
constexpr Color kDayAmbient{0.45f, 0.47f, 0.50f};
constexpr Color kNightAmbient{0.07f, 0.08f, 0.11f};
constexpr Color kDayAmbientSky{0.50f, 0.60f, 0.75f};
constexpr Color kNightAmbientSky{0.05f, 0.06f, 0.10f};
constexpr Color kSunsetGlow{0.95f, 0.50f, 0.25f};
constexpr Color kNoonSun{1.00f, 0.96f, 0.90f};
constexpr Color kLowSun{1.00f, 0.60f, 0.35f};
constexpr Color kMoonLight{0.60f, 0.70f, 1.00f};
constexpr float kMoonIntensity = 0.15f;

// The blend runs from the sun 6° below the horizon (end of dusk) to 11° above it.
constexpr float kNightBelow = -0.10f;
constexpr float kDayAbove = 0.20f;

/// Sun direction for a day of the year and an hour of local solar time (north +z, east +x).
Vec3 SunDirection(float latitudeDeg, int dayOfYear, float hour) {
    // dayOfYear is 0 on 1 January, so the + 10 puts the lowest sun near 22 December: day 355 makes
    // a full turn, cosine 1 and -23.44°.
    const float declination =
        glm::radians(-23.44f) * std::cos(kTwoPi / 365.f * static_cast<float>(dayOfYear + 10));
    const float lat = glm::radians(Clamp(latitudeDeg, -89.9f, 89.9f));
    const float h = glm::radians((hour - 12.f) * 15.f);  // the hour angle: 15° an hour
    // The hour angle is negative before noon, so the minus sign puts the morning sun in the east:
    // at 6:00 h is -90° and east is +cos(declination).
    const float east = -std::cos(declination) * std::sin(h);
    const float up =
        std::sin(lat) * std::sin(declination) + std::cos(lat) * std::cos(declination) * std::cos(h);
    const float north =
        std::cos(lat) * std::sin(declination) - std::sin(lat) * std::cos(declination) * std::cos(h);
    return glm::normalize(Vec3(east, up, north));
}

int DayOfYear(const DateTime& t) {
    const DateTime newYear = DateTime::FromCalendar(t.Year(), 1, 1);
    return (t - newYear).Days();
}

}  // namespace

void SkyController::SetTicks(std::int64_t ticks) {
    ticks_ = DateTime::FromTicks(ticks).Ticks();
    // The carried fraction belongs to the old time and must not leak into the new one.
    pendingTicks_ = 0;
    UpdateCelestials();
}

float SkyController::hour() const {
    return static_cast<float>(dateTime().HourOfDay());
}

void SkyController::SetHour(float hour) {
    if (!std::isfinite(hour)) {
        LogWarning("sky: hour {} ignored", hour);
        return;
    }
    // fmod keeps the sign, hence the second step: -1 becomes 23, while 25.5 becomes 1.5. The date
    // stays, because midnight comes from the current ticks_.
    double h = std::fmod(static_cast<double>(hour), 24.0);
    if (h < 0) h += 24.0;
    const std::int64_t midnight = ticks_ - ticks_ % kTicksPerDay;
    SetTicks(midnight + RoundToInt64(h * static_cast<double>(kTicksPerHour)));
}

void SkyController::AdvanceHour() {
    SetTicks(dateTime().AddHours(1).Ticks());
}

void SkyController::SetShadows(LightShadows mode) {
    if (Light* l = light_.get()) l->shadows = mode;
}

LightShadows SkyController::shadows() const {
    const Light* l = light_.get();
    return l ? l->shadows : LightShadows::None;
}

void SkyController::Awake() {
    // A light set before Awake wins over the child.
    if (light_) return;
    if (Transform* child = transform().Find("Light"))
        light_ = child->gameObject().GetComponent<Light>();
    if (!light_)
        LogWarning("sky '{}' has no sun light (a child \"Light\" with a Light)",
                   gameObject().name());
}

void SkyController::Update() {
    const float rate = minutesPerSecond;
    if (rate > 0 && std::isfinite(rate)) {
        // A 0.016 s frame at rate 1 adds 9.6 million ticks, 0.96 s of game time. Only whole ticks
        // move the clock; the remainder waits here, so slow rates do not lose time to rounding.
        pendingTicks_ += static_cast<double>(Time::deltaTime()) * rate * 60.0 * kTicksPerSecond;
        const std::int64_t whole = ToInt64(pendingTicks_);
        pendingTicks_ -= static_cast<double>(whole);
        ticks_ = DateTime::FromTicks(ticks_).AddTicks(whole).Ticks();
    }
    // Runs even with the clock stopped, so weather changes still reach the sky.
    UpdateCelestials();
}

// Also initialises state_, so every member read here must be declared before state_ in the class.
SkyController::State SkyController::Evaluate() const {
    const DateTime now = dateTime();
    State s;
    // seasonDay counts from 1 but DayOfYear from 0, hence the - 1. Values outside 1 to 366 follow
    // the date.
    const int day = seasonDay >= 1 && seasonDay <= 366 ? seasonDay - 1 : DayOfYear(now);
    s.sun = SunDirection(latitude, day, static_cast<float>(now.HourOfDay()));
    s.sunHeight = s.sun.y;
    s.blend = SmoothStep(kNightBelow, kDayAbove, s.sunHeight);
    // Dawn and dusk warm the fog as they do the horizon.
    const float glow = std::exp(-(s.sunHeight / 0.12f) * (s.sunHeight / 0.12f));
    Color fog = Add(Mix(kNightFog, kDayFog, s.blend), Scale(kSunsetGlow, 0.25f * glow * s.blend));
    const float haze = Clamp01(atmosphereFogginess);
    fog = Scale(Mix(fog, Grey(fog), 0.7f * haze), 1.f - 0.2f * haze);
    s.fog = Scale(fog, Clamp(atmosphereBrightness / kNormalBrightness, 0.f, 3.f));
    return s;
}

void SkyController::UpdateCelestials() {
    state_ = Evaluate();
    const float L = state_.blend;
    const float e = state_.sunHeight;
    // A bell curve around the horizon: 1 at e = 0, about 0.37 at ±0.12. Multiplying it by L below
    // makes the glow die out as night falls.
    const float glow = std::exp(-(e / 0.12f) * (e / 0.12f));
    const float brightness = Clamp(atmosphereBrightness / kNormalBrightness, 0.f, 3.f);
    const float haze = Clamp01(atmosphereFogginess);
    const float cover = Clamp01(cloudCoverage);
    // Soft clouds block half of what hard ones do: cover 0.3 with sharpness 0.2 gives 0.18.
    const float blocked = cover * (0.5f + 0.5f * Clamp01(cloudSharpness));
    const float cloudShade = 1.f + (Clamp(cloudBrightness, 0.f, 2.f) - 1.f) * cover;

    Color top = Mix(kNightTop, kDayTop, L);
    Color horizon = Add(Mix(kNightHorizon, kDayHorizon, L), Scale(kSunsetGlow, 0.6f * glow * L));
    horizon = Mix(horizon, Grey(horizon), 0.6f * haze);
    // Uses the horizon already greyed by haze, so the order of these mixes matters.
    top = Mix(top, horizon, 0.5f * haze);
    top = Mix(top, Grey(top), 0.5f * cover);
    const float skyLight = brightness * cloudShade;

    RenderSettings& rs = RenderSettings::Current();
    rs.sky.topColor = Scale(top, skyLight);
    rs.sky.horizonColor = Scale(horizon, skyLight);
    rs.sky.groundColor = Scale(horizon, 0.45f * skyLight);
    rs.sky.sunDirection = state_.sun;
    rs.sky.moonDirection = -state_.sun;
    rs.sky.sunColor = Mix(kLowSun, kNoonSun, SmoothStep(0.f, 0.35f, e));
    // Stars are gone once L reaches 0.5, and full cover hides them at any hour.
    rs.sky.starVisibility = Clamp01(1.f - 2.f * L) * (1.f - cover);
    rs.sky.cloudCoverage = cover;
    rs.fogColor = state_.fog;
    const float shade = (1.f - 0.25f * blocked) * skyLight;
    rs.ambientLight = Scale(Mix(kNightAmbient, kDayAmbient, L), shade);
    rs.ambientSkyColor = Scale(Mix(kNightAmbientSky, kDayAmbientSky, L), shade);

    Light* l = light_.get();
    // Assigned before the null check, so losing the light also clears the sun in the settings.
    rs.sun = l;
    if (!l) return;
    // By day the light is the sun; from sunset on it is the moon, opposite it.
    const bool day = IsDay();
    const Vec3 towards = day ? state_.sun : -state_.sun;
    // A directional light shines along its +z, so it must face away from the body it stands for.
    l->transform().SetRotation(LookRotation(-towards));
    const float weather =
        (1.f - Clamp01(cloudAttenuation) * blocked) * (1.f - 0.3f * haze) * brightness;
    if (day) {
        l->color = rs.sky.sunColor;
        // Both branches fade to 0 at the horizon, so the light can swing from sun to moon without
        // a visible jump.
        l->intensity = SmoothStep(0.f, 0.15f, e) * weather;
    } else {
        l->color = kMoonLight;
        l->intensity = kMoonIntensity * SmoothStep(0.f, 0.15f, -e) * weather;
    }
}

void SkyController::RemapReferences(const CloneMap& map) {
    light_ = map.Remap(light_);
}

}  // namespace fw::platform
