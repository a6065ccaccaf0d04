// A real window: under an X server (Xvfb on CI) the desktop host opens one, draws into it, and
// the system's mouse pointer, moved and clicked through the X test extension, presses a button.
// Skipped where there is no X display or no XTest library.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/desktop/desktop_host.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"

namespace fw::platform {
namespace {

/// The few X calls the test needs, looked up at run time so the tests need no X headers.
struct FakeMouse {
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    int (*motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*button)(void*, unsigned, int, unsigned long) = nullptr;
    int (*flush)(void*) = nullptr;
    int (*close)(void*) = nullptr;

    bool Open() {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst) return false;
        auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
        motion = reinterpret_cast<decltype(motion)>(dlsym(xtst, "XTestFakeMotionEvent"));
        button = reinterpret_cast<decltype(button)>(dlsym(xtst, "XTestFakeButtonEvent"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(x11, "XFlush"));
        close = reinterpret_cast<decltype(close)>(dlsym(x11, "XCloseDisplay"));
        display = open && motion && button && flush && close ? open(nullptr) : nullptr;
        return display != nullptr;
    }
    ~FakeMouse() {
        if (display) close(display);
        if (xtst) dlclose(xtst);
        if (x11) dlclose(x11);
    }
    void MoveTo(int x, int y) {
        motion(display, -1, x, y, 0);
        flush(display);
    }
    void Press(bool down) {
        button(display, 1, down ? 1 : 0, 0);
        flush(display);
    }
    /// The screen's colour at (x, y) as 0xRRGGBB, from the root window (what is on show).
    unsigned long ScreenPixel(int x, int y) {
        auto root = reinterpret_cast<unsigned long (*)(void*)>(dlsym(x11, "XDefaultRootWindow"));
        auto get = reinterpret_cast<void* (*)(void*, unsigned long, int, int, unsigned, unsigned,
                                              unsigned long, int)>(dlsym(x11, "XGetImage"));
        auto pixel = reinterpret_cast<unsigned long (*)(void*, int, int)>(dlsym(x11, "XGetPixel"));
        auto destroy = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XDestroyImage"));
        if (!root || !get || !pixel || !destroy) return ~0ul;
        constexpr int kZPixmap = 2;
        void* image = get(display, root(display), x, y, 1, 1, ~0ul, kZPixmap);
        if (!image) return ~0ul;
        const unsigned long p = pixel(image, 0, 0) & 0xffffff;
        destroy(image);
        return p;
    }
};

// A window that keeps no frame for reading back is drawn straight into its own buffers: what it
// shows comes from the scene all the same, and asking for the frame says there is none.
// (The tests share one X screen and their windows open in its middle, so this runs inside the
// mouse test, one window after the other, rather than beside it.)
void ExpectTheSceneDrawnStraightIntoTheWindow(FakeMouse& screen) {
    Engine engine;
    HostOptions options;
    options.headless = false;
    options.width = 640;
    options.height = 360;
    options.keepFrames = false;
    auto host = desktop::CreateDesktopHost(options);
    ASSERT_NE(host, nullptr) << "the window did not open";
    GameObject& cam = NewObject("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = {1, 0, 0, 1};
    // The middle of xvfb-run's screen is on the window wherever its corner went. Another test's
    // window may pass over it for a moment: look again for a while.
    unsigned long shown = ~0ul;
    const auto red = [&] { return ((shown >> 16) & 0xff) > 200 && ((shown >> 8) & 0xff) < 60; };
    for (int i = 0; i < 300 && !red(); ++i) {
        ASSERT_TRUE(host->BeginFrame(engine));
        engine.Step(1.f / 60);
        host->EndFrame(engine);
        if (i >= 10 && i % 10 == 0) shown = screen.ScreenPixel(640, 512);
    }
    EXPECT_TRUE(red()) << "the middle of the screen shows " << std::hex << shown;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_FALSE(host->ReadFrame(rgba, w, h));
}

TEST(Window, OpensAndTheMousePressesAButton) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    FakeMouse mouse;
    if (!mouse.Open()) GTEST_SKIP() << "no X test extension to move the pointer with";
    ExpectTheSceneDrawnStraightIntoTheWindow(mouse);
    Engine engine;
    HostOptions options;
    options.headless = false;
    options.width = 640;
    options.height = 360;
    auto host = desktop::CreateDesktopHost(options);
    ASSERT_NE(host, nullptr) << "the window did not open";
    EXPECT_TRUE(host->rendering());
    InstallUiSystem(engine);

    GameObject& cam = NewObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    GameObject& ui = NewObject("UI");
    ui.AddComponent<RectTransform>();
    ui.AddComponent<Canvas>();
    // The button covers the whole window, which sits in the middle of the screen: the middle of
    // the screen is on it wherever the window manager put the window's corner.
    RectTransform& rt = CreateUiObject(engine.scene(), "Start", &ui.transform());
    rt.Stretch();
    rt.gameObject().AddComponent<Image>();
    int clicks = 0;
    rt.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });

    const auto frames = [&](int n) {
        for (int i = 0; i < n && clicks == 0; ++i) {
            ASSERT_TRUE(host->BeginFrame(engine));
            engine.Step(1.f / 60);
            host->EndFrame(engine);
        }
    };
    frames(10);
    mouse.MoveTo(640, 512);  // the middle of xvfb-run's 1280x1024 screen
    frames(5);
    mouse.Press(true);
    frames(5);
    mouse.Press(false);
    frames(30);
    EXPECT_EQ(clicks, 1);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(host->ReadFrame(rgba, w, h));
    EXPECT_EQ(w, host->width());
}

}  // namespace
}  // namespace fw::platform
