// The desktop host's gamepads, under an X server (Xvfb on CI): SDL's virtual game controllers are
// plugged in and out while the host pumps its events, and the engine's Input follows the first
// one plugged in. Skipped where there is no X display.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/desktop/desktop_host.h"

namespace fw::platform {
namespace {

// A pad SDL reads as a standard game controller: its axes and buttons in SDL's own order.
struct VirtualPad {
    int index = -1;
    SDL_Joystick* joystick = nullptr;

    bool Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.name = "test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return false;
        joystick = SDL_JoystickOpen(index);
        return joystick != nullptr;
    }
    void Unplug() {
        if (!joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick, a, v); }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    }
    ~VirtualPad() { Unplug(); }
};

class WindowGamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
        // SDL drops pad input while none of the process's windows has the keyboard focus, and
        // on a shared X server a window opened by another test can take it at any moment.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        HostOptions options;
        options.headless = false;
        options.width = 320;
        options.height = 180;
        host = desktop::CreateDesktopHost(options);
        ASSERT_NE(host, nullptr) << "the window did not open";
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "SDL has no game controllers";
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host->BeginFrame(engine);
            engine.Step(1.f / 60);
        }
    }
    /// Runs frames until `done` holds, at most `limit`: a virtual pad's changes reach SDL's
    /// events on one of the next pumps, not always the first.
    bool FramesUntil(const std::function<bool()>& done, int limit = 60) {
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    Input& in() { return engine.input(); }

    Engine engine;
    std::unique_ptr<desktop::DesktopHost> host;
};

TEST_F(WindowGamepadTest, ThePlayersPadIsTheFirstPluggedInAndItsStateReachesInput) {
    EXPECT_FALSE(in().padConnected());
    VirtualPad first, second;
    ASSERT_TRUE(first.Plug()) << SDL_GetError();
    ASSERT_TRUE(FramesUntil([&] { return in().padConnected(); }));

    first.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    first.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    first.Button(SDL_CONTROLLER_BUTTON_A, true);
    bool pressedSeen = false;
    EXPECT_TRUE(FramesUntil([&] {
        pressedSeen = pressedSeen || in().GetPadButtonDown(PadButton::A);
        return pressedSeen && in().GetPadAxis(PadAxis::RightTrigger) > 0.999f &&
               in().GetPadAxis(PadAxis::LeftY) > 0.999f;
    })) << "full trigger, stick pushed away reads up, A pressed";

    ASSERT_TRUE(second.Plug()) << SDL_GetError();
    second.Button(SDL_CONTROLLER_BUTTON_B, true);
    Frames(10);
    EXPECT_FALSE(in().GetPadButton(PadButton::B)) << "the second pad is not the player's";
    EXPECT_TRUE(in().GetPadButton(PadButton::A));

    first.Unplug();
    EXPECT_TRUE(FramesUntil([&] { return !in().GetPadButton(PadButton::A); }));
    EXPECT_TRUE(in().padConnected()) << "the second pad takes over";
    EXPECT_EQ(in().GetPadAxis(PadAxis::RightTrigger), 0.f);
    EXPECT_TRUE(FramesUntil([&] { return in().GetPadButton(PadButton::B); }))
        << "with what is held on it";

    second.Unplug();
    EXPECT_TRUE(FramesUntil([&] { return !in().padConnected(); }));
    EXPECT_FALSE(in().GetPadButton(PadButton::B));
}

}  // namespace
}  // namespace fw::platform
