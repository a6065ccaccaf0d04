/*
 * Checks a sky driven by a calendar clock: the clock's ticks give the hour, the hour places the
 * sun, and from that follow the directional light, the day and night blend and the scene's fog and
 * sky colours. The fixture hangs a light below the dome, sets the clock with At and reads the
 * results from the controller, the light and RenderSettings. Setting the clock takes effect at
 * once, while weather fields written directly show after a frame or a call to UpdateCelestials.
 * The last test builds a sky with no light and expects a single warning.
 */
#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"

namespace fw::platform {
namespace {

// Perceived brightness; the weights add up to 1, so white gives 1 and black 0.
float Luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class SkyTest : public test::EngineTest {
  protected:
    // The light is in place below the dome before the controller is added, so it can be found
    // whenever the controller first looks.
    SkyTest() {
        GameObject& dome = NewObject("Sky Dome");
        GameObject& sun = NewObject("Light", &dome.transform());
        light = &sun.AddComponent<Light>();
        sky = &dome.AddComponent<SkyController>();
    }
    // Jumps the clock to a calendar time. No frame is needed before reading the results.
    void At(int year, int month, int day, int hour, int minute = 0) {
        sky->SetTicks(DateTime::FromCalendar(year, month, day, hour, minute).Ticks());
    }
    Light* light = nullptr;
    SkyController* sky = nullptr;
};

TEST_F(SkyTest, TicksGiveTheHourOfDay) {
    struct Case {
        int year, month, day, hour, minute;
        float expected;
    };
    // The same hour must come out in year 1 and in 2024, so the date part may not cost precision:
    // 23:59 has to give 23.983 to within 0.0001.
    const Case cases[] = {
        {2024, 3, 10, 0, 0, 0.f},
        {2024, 3, 10, 13, 30, 13.5f},
        {2024, 12, 31, 23, 59, 23.f + 59.f / 60.f},
        {1, 1, 1, 6, 15, 6.25f},
    };
    for (const Case& c : cases) {
        At(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_NEAR(sky->hour(), c.expected, 1e-4f) << c.year << "-" << c.month << "-" << c.day;
    }
    At(2024, 3, 10, 8);
    // 25.5 - 24 = 1.5, and the day does not move on, unlike with AdvanceHour.
    sky->SetHour(25.5f);  // wraps on the same date
    EXPECT_NEAR(sky->hour(), 1.5f, 1e-4f);
    EXPECT_EQ(sky->dateTime().Day(), 10);
}

TEST_F(SkyTest, NoonIsDayAndMidnightIsNightAllYear) {
    for (int month = 1; month <= 12; ++month) {
        At(2023, month, 15, 12);
        EXPECT_TRUE(sky->IsDay()) << month;
        EXPECT_FALSE(sky->IsNight()) << month;
        // The blend has fully settled by noon and by midnight in every month, so it is compared
        // with the exact ends 1 and 0.
        EXPECT_FLOAT_EQ(sky->DayNightBlend(), 1.f) << month;
        At(2023, month, 15, 0);
        EXPECT_TRUE(sky->IsNight()) << month;
        EXPECT_FALSE(sky->IsDay()) << month;
        EXPECT_FLOAT_EQ(sky->DayNightBlend(), 0.f) << month;
    }
    // Summer days are longer: 19:00 is still light in June and dark in December.
    At(2023, 6, 21, 19);
    EXPECT_TRUE(sky->IsDay());
    At(2023, 12, 21, 19);
    EXPECT_TRUE(sky->IsNight());
    // Dusk blends.
    At(2023, 3, 20, 18);
    // Close to the equinox the sun meets the horizon at about 18:00, so the blend lies strictly
    // between its ends.
    EXPECT_GT(sky->DayNightBlend(), 0.f);
    EXPECT_LT(sky->DayNightBlend(), 1.f);
}

TEST_F(SkyTest, AdvanceHourRollsOverTheDayAndYear) {
    At(2023, 12, 31, 23, 30);
    // 23:30 plus an hour is 00:30 on the first of January, carrying over day, month and year
    // together.
    sky->AdvanceHour();
    EXPECT_EQ(sky->dateTime().Year(), 2024);
    EXPECT_EQ(sky->dateTime().Month(), 1);
    EXPECT_EQ(sky->dateTime().Day(), 1);
    EXPECT_NEAR(sky->hour(), 0.5f, 1e-4f);
    // At the end of the calendar the clock stops rather than wrapping to year 1.
    sky->SetTicks(DateTime::kMaxTicks);
    sky->AdvanceHour();
    EXPECT_EQ(sky->ticks(), DateTime::kMaxTicks);
}

TEST_F(SkyTest, TheClockRunsWithGameTime) {
    // Frame times are floats: allow a millisecond of game time.
    constexpr double kSlack = kTicksPerSecond / 1000;
    At(2023, 5, 1, 9);
    const std::int64_t start = sky->ticks();
    // Game time passed since the start, in ticks, read anew at each call.
    auto elapsed = [&] { return static_cast<double>(sky->ticks() - start); };
    Frames(60);  // one second at one game minute per second
    EXPECT_NEAR(elapsed(), kTicksPerMinute, kSlack);
    // A time scale of 0 freezes the sky's clock, though frames go on.
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_NEAR(elapsed(), kTicksPerMinute, kSlack);
    Time::SetTimeScale(1);
    sky->minutesPerSecond = 60;  // an hour a second
    Frames(120);
    // 120 frames are two seconds, here two hours, on top of the earlier minute. The clock runs 60
    // times as fast, so a frame time error weighs 60 times as much and the slack grows with it.
    EXPECT_NEAR(elapsed(), kTicksPerMinute + 2 * kTicksPerHour, 60 * kSlack);
    const double stopped = elapsed();
    sky->minutesPerSecond = 0;
    Frames(10);
    // Exact equality is right here: a rate of 0 must add no ticks at all, and earlier rounding is
    // already part of the remembered value.
    EXPECT_EQ(elapsed(), stopped);
}

TEST_F(SkyTest, TheSunRisesEastStandsSouthAndSetsWest) {
    At(2023, 6, 21, 7);
    // East is +x and south is -z in this world.
    EXPECT_GT(sky->sunDirection().x, 0.5f);
    At(2023, 6, 21, 12);
    EXPECT_NEAR(sky->sunDirection().x, 0.f, 1e-4f);
    EXPECT_LT(sky->sunDirection().z, 0.f);
    EXPECT_GT(sky->sunDirection().y, 0.9f);  // 48° north at midsummer: 65° up
    // The light shines from the sun by day ...
    EXPECT_NEAR(glm::length(light->transform().forward() + sky->sunDirection()), 0.f, 1e-4f);
    EXPECT_GT(light->intensity, 0.5f);
    At(2023, 6, 21, 19);
    EXPECT_LT(sky->sunDirection().x, -0.5f);
    // ... and from the moon, dimly, by night.
    At(2023, 6, 21, 1);
    // The light's forward now equals the sun's direction, so it shines from the point opposite the
    // sun, where the moon is placed. By day forward is the reverse, which is why the sum was
    // checked above.
    EXPECT_NEAR(glm::length(light->transform().forward() - sky->sunDirection()), 0.f, 1e-4f);
    EXPECT_LT(light->intensity, 0.2f);
}

TEST_F(SkyTest, RenderSettingsFollowTheClockAndTheWeather) {
    // A reference to the live settings, so each read below sees the latest state. The noon values
    // are kept as plain numbers to compare with.
    RenderSettings& rs = RenderSettings::Current();
    At(2023, 7, 1, 12);
    const float noonFog = Luminance(rs.fogColor);
    const float noonSky = Luminance(rs.sky.horizonColor);
    EXPECT_EQ(rs.fogColor, sky->fogColor());
    EXPECT_EQ(rs.sun.get(), light);
    At(2023, 7, 1, 0);
    EXPECT_LT(Luminance(rs.fogColor), 0.2f * noonFog);
    EXPECT_LT(Luminance(rs.sky.topColor), 0.1f);
    EXPECT_GT(rs.sky.starVisibility, 0.5f);

    At(2023, 7, 1, 12);
    const float dryLight = light->intensity;
    // A full shower, as the weather sets it.
    sky->atmosphereFogginess = 1;
    // Changed relative to the controller's own defaults, so the shower holds whatever those are.
    sky->cloudCoverage += 0.5f;
    sky->cloudAttenuation -= 0.1f;
    sky->cloudSharpness = 1;
    sky->cloudBrightness -= 0.3f;
    sky->atmosphereBrightness -= 0.5f;
    // These are plain fields, and the next update carries them over into the light and the
    // colours.
    Frames(1);
    EXPECT_LT(Luminance(rs.sky.horizonColor), 0.8f * noonSky);
    EXPECT_LT(Luminance(rs.fogColor), noonFog);
    EXPECT_LT(light->intensity, 0.6f * dryLight);
    const Color f = rs.fogColor;
    EXPECT_NEAR(f.r, f.b, 0.1f);  // the haze is grey, not blue
    // A lightning flash brightens it all.
    sky->atmosphereBrightness = 2;
    // Applies the changed brightness at once, without waiting for a frame. The shower's clouds are
    // still set, so the flash has to outshine them.
    sky->UpdateCelestials();
    EXPECT_GT(Luminance(rs.fogColor), noonFog * 0.9f);
}

// The controller hands the setting to the light and reads it back from there; without a light it
// stays None, as the next test shows.
TEST_F(SkyTest, ShadowsGoThroughTheLight) {
    sky->SetShadows(LightShadows::Hard);
    EXPECT_EQ(light->shadows, LightShadows::Hard);
    EXPECT_EQ(sky->shadows(), LightShadows::Hard);
    sky->SetShadows(LightShadows::None);
    EXPECT_EQ(light->shadows, LightShadows::None);
}

TEST(SkyWithoutLight, RunsAndSaysSoOnce) {
    // Declared outside the engine's scope, so it outlives everything that might log into it.
    std::vector<std::string> lines;
    SetLogSink([&](LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning) lines.emplace_back(text);
    });
    {
        Engine engine;
        auto& sky = NewObject("Sky Dome").AddComponent<SkyController>();
        // Ten updates without a light must not give ten warnings.
        for (int i = 0; i < 10; ++i) engine.Step(1.f / 60);
        sky.SetShadows(LightShadows::Hard);
        EXPECT_EQ(sky.shadows(), LightShadows::None);
        EXPECT_EQ(sky.light(), nullptr);
        EXPECT_EQ(RenderSettings::Current().fogColor, sky.fogColor());
    }
    // Removed after the engine is gone, so warnings from its shutdown count too, and before the
    // vector goes out of scope.
    SetLogSink({});
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace fw::platform
