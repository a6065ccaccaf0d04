// The gamepad as the engine's Input reports it: dead zones, the pressed and released frames of
// its buttons, and what unplugging it does.

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>

#include "platform/core/input.h"
#include "platform/engine_fixture.h"

namespace fw::platform {
namespace {

using test::EngineTest;
using test::kFrame;

// NaN fails every ordered comparison, so a plain dead-zone or range check does not catch it by
// itself. The tables use it to demand that a broken reading counts as 0 on its own axis.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class GamepadInputTest : public EngineTest {
  protected:
    Input& pad() { return engine.input(); }
    // Raw values set on pad() are checked after a step, so the tests set first, then call Frame(),
    // then read.
    void Frame() { engine.Step(kFrame); }
};

TEST_F(GamepadInputTest, SticksHaveARoundDeadZoneAndTriggersASmallOne) {
    // In the expected numbers a stick's length is taken over both axes, 0.2 comes off and the rest
    // is divided by 0.8: 0.6 gives 0.4 / 0.8 = 0.5. For (0.3, 0.4) the length 0.5 becomes 0.375, a
    // factor of 0.75 on both axes, hence (0.225, 0.3).
    const struct {
        Vec2 raw;
        Vec2 read;
    } sticks[] = {
        {{0.15f, 0}, {0, 0}},    // resting off-centre
        {{0.2f, 0}, {0, 0}},     // the edge of the dead zone
        {{0.6f, 0}, {0.5f, 0}},  // the rest of the travel is scaled to 0 … 1
        {{0, -1}, {0, -1}},
        {{0.3f, 0.4f}, {0.225f, 0.3f}},  // a diagonal keeps its direction
        {{0.6f, 0.8f}, {0.6f, 0.8f}},
        {{1, 1}, {0.70711f, 0.70711f}},    // a square gate's corner is full travel
        {{2, -3}, {0.70711f, -0.70711f}},  // out of range is clamped first
        {{kNaN, 0.6f}, {0, 0.5f}},         // a broken reading rests
    };
    // Triggers rest up to 0.08 and scale over the remaining 0.92: (0.54 - 0.08) / 0.92 = 0.5.
    // Readings below 0 come out as 0, those above 1 as 1.
    const struct {
        float raw, read;
    } triggers[] = {{0.05f, 0}, {0.08f, 0}, {0.54f, 0.5f}, {1, 1},
                    {-0.5f, 0}, {1.7f, 1},  {kNaN, 0}};

    pad().SetPadConnected(true);
    for (const auto& s : sticks) {
        SCOPED_TRACE(testing::Message() << s.raw.x << ", " << s.raw.y);
        // Both sticks read alike.
        pad().SetPadAxis(PadAxis::LeftX, s.raw.x);
        pad().SetPadAxis(PadAxis::LeftY, s.raw.y);
        // The right stick gets the pair swapped, so a mix-up of sticks or axes fails: for raw
        // (0.6, 0) LeftX must read 0.5 and RightX 0.
        pad().SetPadAxis(PadAxis::RightX, s.raw.y);
        pad().SetPadAxis(PadAxis::RightY, s.raw.x);
        Frame();
        EXPECT_NEAR(pad().GetPadAxis(PadAxis::LeftX), s.read.x, 1e-4f);
        EXPECT_NEAR(pad().GetPadAxis(PadAxis::LeftY), s.read.y, 1e-4f);
        EXPECT_NEAR(pad().GetPadAxis(PadAxis::RightX), s.read.y, 1e-4f);
        EXPECT_NEAR(pad().GetPadAxis(PadAxis::RightY), s.read.x, 1e-4f);
    }
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.raw);
        pad().SetPadAxis(PadAxis::LeftTrigger, t.raw);
        pad().SetPadAxis(PadAxis::RightTrigger, t.raw);
        Frame();
        EXPECT_NEAR(pad().GetPadAxis(PadAxis::LeftTrigger), t.read, 1e-4f);
        EXPECT_NEAR(pad().GetPadAxis(PadAxis::RightTrigger), t.read, 1e-4f);
    }
    // Count ends the enumeration and is no real axis, so asking for it must give a resting value.
    EXPECT_EQ(pad().GetPadAxis(PadAxis::Count), 0.f);
}

TEST_F(GamepadInputTest, ButtonsReportTheirPressedAndReleasedFrames) {
    pad().SetPadConnected(true);
    pad().SetPadButton(PadButton::A, true);
    Frame();
    EXPECT_TRUE(pad().GetPadButton(PadButton::A));
    EXPECT_TRUE(pad().GetPadButtonDown(PadButton::A));
    Frame();
    EXPECT_TRUE(pad().GetPadButton(PadButton::A));
    EXPECT_FALSE(pad().GetPadButtonDown(PadButton::A)) << "pressed in one frame only";
    pad().SetPadButton(PadButton::A, false);
    Frame();
    EXPECT_FALSE(pad().GetPadButton(PadButton::A));
    EXPECT_TRUE(pad().GetPadButtonUp(PadButton::A));
    Frame();
    EXPECT_FALSE(pad().GetPadButtonUp(PadButton::A));

    // A tap between two frames is still seen, for one frame.
    pad().SetPadButton(PadButton::DpadLeft, true);
    // Both changes arrive before one step, so the last state set is "released". The first step
    // must still report the press, and the release has to wait for the second.
    pad().SetPadButton(PadButton::DpadLeft, false);
    Frame();
    EXPECT_TRUE(pad().GetPadButtonDown(PadButton::DpadLeft));
    Frame();
    EXPECT_TRUE(pad().GetPadButtonUp(PadButton::DpadLeft));
    EXPECT_FALSE(pad().GetPadButton(PadButton::A)) << "each button on its own";
    EXPECT_FALSE(pad().GetPadButton(PadButton::Count));
}

TEST_F(GamepadInputTest, UnpluggingLetsGoOfEverythingAndAnUnpluggedPadFeedsNothing) {
    EXPECT_FALSE(pad().padConnected()) << "a headless engine has no pad";
    // Set before SetPadConnected(true), these must be dropped.
    pad().SetPadButton(PadButton::B, true);
    pad().SetPadAxis(PadAxis::RightTrigger, 1);
    Frame();
    EXPECT_FALSE(pad().GetPadButton(PadButton::B));
    EXPECT_EQ(pad().GetPadAxis(PadAxis::RightTrigger), 0.f);

    pad().SetPadConnected(true);
    pad().SetPadButton(PadButton::B, true);
    pad().SetPadAxis(PadAxis::RightTrigger, 1);
    pad().SetPadAxis(PadAxis::LeftX, -1);
    Frame();
    // Without a button really held here, the release expected after unplugging would prove
    // nothing.
    ASSERT_TRUE(pad().GetPadButton(PadButton::B));
    // Pulled out with a tap still unread: the tap goes with it.
    pad().SetPadButton(PadButton::Start, true);
    pad().SetPadButton(PadButton::Start, false);
    pad().SetPadConnected(false);
    Frame();
    EXPECT_FALSE(pad().padConnected());
    EXPECT_TRUE(pad().GetPadButtonUp(PadButton::B)) << "the held button is released";
    EXPECT_FALSE(pad().GetPadButtonDown(PadButton::Start));
    EXPECT_EQ(pad().GetPadAxis(PadAxis::RightTrigger), 0.f);
    EXPECT_EQ(pad().GetPadAxis(PadAxis::LeftX), 0.f);

    // No SetPadButton(B, false) was ever sent, so the held state has to be cleared by the
    // unplugging itself.
    pad().SetPadConnected(true);
    Frame();
    EXPECT_FALSE(pad().GetPadButton(PadButton::B)) << "plugged in again, nothing is held";
}

TEST(GamepadNames, EveryButtonAndAxisHasAScriptNameInAnyCase) {
    // The loop relies on the enumerators running from 0 up to Count without gaps.
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto b = static_cast<PadButton>(i);
        std::string name(PadButtonName(b));
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(PadButtonFromName(name), b) << name;
        // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
        // char first.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(PadButtonFromName(name), b) << name;
    }
    for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i) {
        const auto a = static_cast<PadAxis>(i);
        EXPECT_EQ(PadAxisFromName(PadAxisName(a)), a) << PadAxisName(a);
    }
    // Count doubles as the answer for a name that is not found.
    EXPECT_EQ(PadButtonFromName("RightTrigger"), PadButton::Count) << "an axis, not a button";
    EXPECT_EQ(PadAxisFromName("a"), PadAxis::Count);
    EXPECT_EQ(PadButtonFromName(""), PadButton::Count);
    EXPECT_EQ(PadButtonName(PadButton::Count), "");
}

}  // namespace
}  // namespace fw::platform
