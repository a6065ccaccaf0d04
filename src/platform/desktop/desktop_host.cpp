/*
 * Runs an engine on a desktop: it opens an SDL window or a windowless GL context, turns SDL events
 * into engine input, and draws each finished frame. A caller gets a host from CreateDesktopHost,
 * then brackets each engine frame with BeginFrame, which pumps events and says whether to go on,
 * and EndFrame, which draws the scene and then the UI, shows the picture and holds the frame rate.
 * Both bind the host to the engine they are given, feeding it the screen size afresh when it is a
 * new one. The drawable size in width_ and height_ ties events, drawing and read-back together.
 */
#include "platform/desktop/desktop_host.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/desktop/gl_context.h"
#include "platform/desktop/gl_resources.h"
#include "platform/desktop/png_file.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/input/input_recorder.h"
#include "platform/render/rendering.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_controls.h"

namespace fw::platform::desktop {
namespace {

// Maps by scancode, that is by position on the keyboard, so the W, A, S, D block stays in place on
// other layouts. Both Enter keys give Key::Return. Key::Count is the answer for a key with no
// mapping, and Pump hands it on to FeedKey like any other value, so FeedKey has to accept it.
Key KeyOf(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_R:
            return Key::R;
        case SDL_SCANCODE_H:
            return Key::H;
        case SDL_SCANCODE_L:
            return Key::L;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_P:
            return Key::P;
        case SDL_SCANCODE_C:
            return Key::C;
        case SDL_SCANCODE_V:
            return Key::V;
        case SDL_SCANCODE_T:
            return Key::T;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RightBracket;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        default:
            return Key::Count;
    }
}

// PadButton::Count means the button has no mapping. FeedPlayerPad walks the whole SDL range, which
// includes such buttons (the guide button, for one), so FeedPadButton does receive Count.
PadButton PadButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        default:
            return PadButton::Count;
    }
}

PadAxis PadAxisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return PadAxis::Count;
    }
}

// SDL's axes run −32768 … 32767 with the sticks' y down; Input's y is up.
float PadValue(PadAxis axis, Sint16 value) {
    // Dividing by 32767 brings a stick to about −1 … 1 and a trigger, which SDL reports from 0 up,
    // to 0 … 1. A stick half up gives y = −16384 and leaves here as about +0.5; the same reading
    // on an x axis stays −0.5.
    const float v = static_cast<float>(value) / 32767.f;
    return axis == PadAxis::LeftY || axis == PadAxis::RightY ? -v : v;
}

// The instance id belongs to one plugged-in pad for as long as it stays connected, unlike the
// device index, which shifts as pads come and go. Pads are therefore compared by this id.
SDL_JoystickID PadId(SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

// Opened pads have ids from 0 up, so −1 can stand for "no pad" without matching one of them.
constexpr SDL_JoystickID kNoPad = -1;

class Host final : public DesktopHost {
  public:
    Host(const HostOptions& options) : options_(options) {}
    // The order matters. The resolution handler captures this host, so it has to go first; the
    // engine may already be gone, which is why engine_ is compared with the current engine before
    // it is followed. The renderers hold references to *gpu_ and go before it, GL objects are
    // released while the context still exists, and the context goes before its window. Each step
    // tolerates a member that was never set, so a host whose Open failed half way is cleaned up
    // here too.
    ~Host() override {
        if (engine_ && Engine::CurrentOrNull() == engine_)
            engine_->app().resolutionHandler = nullptr;
        ui_.reset();
        scene_.reset();
        if (gpu_) ReleaseTarget(final_);
        gpu_.reset();
        context_.reset();
        for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
        if (sensor_) SDL_SensorClose(sensor_);
        if (window_) SDL_DestroyWindow(window_);
        // SDL itself stays initialised until the process ends: shutting it down and starting it
        // again per window gains nothing, and its desktop bus and GL driver keep some memory each
        // time.
    }

    // Has to succeed before the first frame. There are three outcomes: a window with its context,
    // a surfaceless context when headless with render set, or no context at all when headless
    // without it. In the last case the host still runs frames, but EndFrame returns at once and
    // rendering() is false.
    bool Open() {
        // The size asked for is held to at least 16 pixels a side. With a window this is only the
        // request; OpenWindow replaces it with the real drawable size.
        width_ = std::max(16, options_.width);
        height_ = std::max(16, options_.height);
        if (!options_.headless) {
            if (!OpenWindow()) return false;
        } else if (options_.render) {
            context_ = CreateSurfacelessContext();
            if (!context_) return false;
        }
        if (context_) {
            LogInfo("drawing with {}", context_->Describe());
            gpu_ = std::make_unique<GpuResources>();
            scene_ = std::make_unique<SceneRenderer>(*gpu_);
            ui_ = std::make_unique<UiRenderer>(*gpu_, options_.fontPath);
        }
        return true;
    }

    // Returning false ends the run: either the window was asked to close or the game asked to
    // quit. Without a window sdl_ stays false, no events are pumped, and only the game's own
    // request can end it.
    bool BeginFrame(Engine& engine) override {
        if (engine_ != &engine) Attach(engine);
        if (sdl_) Pump(engine);
        return !quit_ && !engine.app().quitRequested();
    }

    // Picks the output, draws scene and UI into it, shows it, and only then waits for the frame
    // rate. A frame that is not drawn leaves the statistics of the last drawn one in place, except
    // for renderMs.
    void EndFrame(Engine& engine) override {
        if (!context_) return;
        const auto start = std::chrono::steady_clock::now();
        if (engine_ != &engine) Attach(engine);
        // Straight into the window, or into a target of our own that stays readable and is then
        // copied to the window.
        const bool straight = window_ && !options_.keepFrames;
        if (!straight) EnsureTarget(final_, width_, height_, true);
        // Framebuffer 0 is the window's own back buffer.
        const GLuint output = straight ? 0 : final_.fbo;
        const Application& app = engine.app();
        // The game's resolution choice draws the 3D view smaller and scales it up; the UI is drawn
        // at the full window size with the layout the game's screen size gives.
        const float uiScale = app.screenWidth > 0
                                  ? static_cast<float>(width_) / static_cast<float>(app.screenWidth)
                                  : 1.f;
        // Dividing by uiScale gives the 3D view the resolution the game chose. With a 1920-pixel
        // window and a game screen of 960, uiScale is 2, and a quality scale of 1 becomes 0.5, so
        // the scene is drawn 960 wide. A game screen larger than the window would give more than 1
        // and is cut to 1. The 1e-3 floor keeps the division finite.
        const float renderScale =
            Clamp(QualitySettings::Current().renderScale / std::max(uiScale, 1e-3f), 0.1f, 1.f);
        // A scene loaded at the end of this frame has not had its first frame (its pieces of map
        // are all still shown, its fade not begun): the last picture stays up one frame longer.
        const bool draw = !drawn_ || !engine.scenes().loadedAtFrameEnd();
        if (draw) {
            // A dim the UI lays over everything goes on in the scene's last full-screen pass.
            const Vec4 cover = ui_->Prepare(engine, width_, height_, uiScale);
            const bool covered = scene_->RenderFrame(engine, output, width_, height_, renderScale,
                                                     static_cast<float>(engine.time().time), cover);
            // The UI goes over the scene in the same output, which is bound again so that the UI
            // does not depend on what the scene's passes left bound. The covered flag tells it
            // whether the scene already took on the dim.
            glBindFramebuffer(GL_FRAMEBUFFER, output);
            const int uiDraws = ui_->Render(width_, height_, covered);
            const RenderStats& rs = scene_->stats();
            stats_.drawCalls = rs.drawCalls + uiDraws;
            stats_.uiDrawCalls = uiDraws;
            stats_.triangles = rs.triangles;
            stats_.instances = rs.instances;
        }
        if (straight) {
            // Not swapping leaves the last picture up.
            if (draw) context_->Swap();
        } else if (window_) {
            // Source and destination have the same size, so the copy is pixel for pixel and final_
            // stays intact for ReadFrame. When nothing new was drawn, the kept picture is copied
            // again.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            context_->Swap();
        } else {
            // With no swap to end the frame, waiting for the GPU here makes renderMs cover the
            // drawing itself and not just the issuing of commands.
            glFinish();
        }
        drawn_ = true;
        // Measured before Pace, so the time slept to hold the frame rate is not counted, while any
        // time the swap blocks is.
        stats_.renderMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (window_) Pace(app.targetFrameRate);
    }

    // Works where ReadFrame does: headless with rendering, or in a window opened with keepFrames.
    // Otherwise it logs and returns false without writing a file.
    bool SaveScreenshot(const std::string& path) override {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        if (!ReadFrame(rgba, w, h)) {
            LogError("no frame was drawn, so there is no screenshot for {}", path);
            return false;
        }
        return WritePng(path, w, h, rgba);
    }

    FrameStats LastFrameStats() const override { return {stats_.drawCalls, stats_.triangles}; }
    DrawStats LastDrawStats() const override { return stats_; }
    bool rendering() const override { return context_ != nullptr; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    // Fills rgba with 4 bytes a pixel, tightly packed, the bottom row first as GL reads it. On
    // false, the three outputs are left untouched.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
        // A window drawn straight into keeps no frame to read back.
        if (!context_ || !drawn_ || !final_.fbo) return false;
        w = width_;
        h = height_;
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return true;
    }

  private:
    // Starts SDL, then creates window and context, then opens the input devices. On failure it
    // returns false at once and leaves what it has made so far to the destructor.
    bool OpenWindow() {
        // With no display SDL quietly picks its "offscreen" driver, which has no GL worth having.
        if (!std::getenv("SDL_VIDEODRIVER")) {
            // The last argument 0 keeps setenv from overwriting, and a driver the user has set
            // skips this whole choice. Wayland is tried first, with x11 as the fallback in the
            // same list.
            if (std::getenv("WAYLAND_DISPLAY"))
                setenv("SDL_VIDEODRIVER", "wayland,x11", 0);
            else if (std::getenv("DISPLAY"))
                setenv("SDL_VIDEODRIVER", "x11", 0);
            else {
                LogError("there is no display to open a window on (use --headless)");
                return false;
            }
        }
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
        // If the start with gamepads and sensors fails, a second try asks for video and events
        // alone, so a machine without working pad or sensor support still gets its window.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER |
                     SDL_INIT_SENSOR) != 0 &&
            SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            LogError("SDL does not start: {}", SDL_GetError());
            return false;
        }
        sdl_ = true;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both. They ask for OpenGL ES 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Drawn straight into, the window needs the depth buffer our own target would have had.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options_.keepFrames ? 0 : 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width_, height_, flags);
        if (!window_) {
            LogError("the window does not open: {}", SDL_GetError());
            return false;
        }
        context_ = CreateWindowContext(window_);
        if (!context_) return false;
        // On a high-density display the drawable is larger than the window: 1280×720 points may be
        // 2560×1440 pixels. From here on width_ and height_ count pixels, while mouse events keep
        // coming in window points.
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        SDL_DisableScreenSaver();
        // Without this SDL may send no SDL_TEXTINPUT events, and Pump would have no text to feed.
        SDL_StartTextInput();
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
        // Only the first accelerometer is opened; with none, sensor_ stays null and Pump ignores
        // sensor events.
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                sensor_ = SDL_SensorOpen(i);
                break;
            }
        return true;
    }

    // Binds the host to an engine it has not served yet. Clearing padFed_ makes the next
    // FeedPlayerPad send the whole pad state, which the new engine has never heard.
    void Attach(Engine& engine) {
        engine_ = &engine;
        padFed_ = false;
        Application& app = engine.app();
        FeedScreen(engine, width_, height_);
        logicalScale_ = 1;
        // A phone changes its back buffer; here the 3D view is drawn at the asked fraction of the
        // window and the window itself stays as the player made it (F11 toggles full screen).
        app.resolutionHandler = [this](int w, int h, bool) {
            // Only the width decides the scale. In a 1920-pixel window a request for 960×540 gives
            // 0.5, and if the window later becomes 1280×720, Resized reports a 640×360 screen.
            if (width_ > 0 && w > 0 && h > 0)
                logicalScale_ = static_cast<float>(w) / static_cast<float>(width_);
        };
    }

    // Reads the drawable's new size and reports the game's screen as that size times the last
    // scale it chose. The lower bound of 1 keeps later divisions and GL sizes valid when the
    // drawable shrinks to nothing.
    void Resized(Engine& engine) {
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        width_ = std::max(1, width_);
        height_ = std::max(1, height_);
        FeedScreen(engine, std::max(1, RoundToInt(static_cast<float>(width_) * logicalScale_)),
                   std::max(1, RoundToInt(static_cast<float>(height_) * logicalScale_)));
    }

    // SDL announces the pads already plugged in at start-up as well, so one may come twice.
    void OpenPad(int index) {
        // The index is SDL's current device index, good only for opening; the id taken from it is
        // what tells a second announcement of the same pad from a new one.
        if (!SDL_IsGameController(index)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        if (std::any_of(pads_.begin(), pads_.end(),
                        [&](SDL_GameController* p) { return PadId(p) == id; }))
            return;
        if (SDL_GameController* pad = SDL_GameControllerOpen(index)) {
            pads_.push_back(pad);
            LogInfo("gamepad \"{}\" plugged in",
                    SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        }
    }

    // Takes an instance id, not an index. If the pad was the player's, playerPad_ keeps the old id
    // until FeedPlayerPad runs at the end of the pump and sees the difference.
    void ClosePad(SDL_JoystickID id) {
        for (auto it = pads_.begin(); it != pads_.end();)
            if (PadId(*it) == id) {
                SDL_GameControllerClose(*it);
                it = pads_.erase(it);
            } else {
                ++it;
            }
    }

    // The first pad plugged in is the player's; when it goes, the next one takes over. Input hears
    // of a change with the whole state of the new pad, so nothing it held before stays held.
    void FeedPlayerPad(Engine& engine) {
        SDL_GameController* pad = pads_.empty() ? nullptr : pads_.front();
        const SDL_JoystickID id = pad ? PadId(pad) : kNoPad;
        // padFed_ is needed besides the id: with no pad plugged in, id equals the initial
        // playerPad_, and a new engine would otherwise never be told that there is none.
        if (padFed_ && id == playerPad_) return;
        padFed_ = true;
        playerPad_ = id;
        FeedPadConnected(engine, false);
        if (!pad) return;
        FeedPadConnected(engine, true);
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            FeedPadButton(
                engine, PadButtonOf(static_cast<Uint8>(b)),
                SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            const PadAxis axis = PadAxisOf(static_cast<Uint8>(a));
            FeedPadAxis(engine, axis,
                        PadValue(axis, SDL_GameControllerGetAxis(
                                           pad, static_cast<SDL_GameControllerAxis>(a))));
        }
    }

    /// Window points to the app's screen pixels, origin bottom-left.
    Vec2 ToScreen(Engine& engine, float x, float y) const {
        // SDL's y runs down from the top, so it is flipped. In a 1280×720 window with a 640×360
        // game screen, a mouse at (320, 180) becomes (160, 270).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const Application& app = engine.app();
        return {
            x / static_cast<float>(std::max(1, ww)) * static_cast<float>(app.screenWidth),
            (1.f - y / static_cast<float>(std::max(1, wh))) * static_cast<float>(app.screenHeight)};
    }

    void ToggleFullScreen(Engine& engine) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        engine.app().fullScreen = !full;
        // The new size is fed at once, so events still waiting in the queue are placed against it.
        Resized(engine);
    }

    // Empties SDL's queue, even after a quit event, and feeds each event on in the order it came.
    // The pad check comes last, once the pads added and removed in this batch are settled.
    void Pump(Engine& engine) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    FeedPause(engine, true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    FeedPause(engine, false);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized(engine);
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) FeedPause(engine, true);
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) FeedPause(engine, false);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    const bool down = e.type == SDL_KEYDOWN;
                    const Key k = KeyOf(e.key.keysym.scancode);
                    // Key repeats are skipped here, or holding F11 would flip the window back and
                    // forth. Backspace below does take repeats, so holding it goes on deleting.
                    if (down && !e.key.repeat && k == Key::F11) ToggleFullScreen(engine);
                    if (down && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE)
                        FeedBackspace(engine);
                    FeedKey(engine, k, down);
                    break;
                }
                case SDL_TEXTINPUT:
                    FeedText(engine, e.text.text);
                    break;
                case SDL_MOUSEMOTION:
                    // SDL also makes mouse events out of touches. They are dropped because the
                    // fingers are fed as touches already, and one tap would otherwise count twice.
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        FeedMouseMove(engine, ToScreen(engine, static_cast<float>(e.motion.x),
                                                       static_cast<float>(e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
                    const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                                  : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                  : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                         : -1;
                    // The position goes first, so the press or release lands where it happened and
                    // not at the last motion event. Other buttons leave b at −1 and only move the
                    // pointer.
                    FeedMouseMove(engine, ToScreen(engine, static_cast<float>(e.button.x),
                                                   static_cast<float>(e.button.y)));
                    if (b >= 0) FeedMouseButton(engine, b, e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                }
                case SDL_MOUSEWHEEL:
                    FeedMouseScroll(engine, e.wheel.preciseY);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    const Application& app = engine.app();
                    // Finger positions come as fractions of the window from 0 to 1, so they need
                    // only the flip and the game's screen size, not ToScreen.
                    const Vec2 p(e.tfinger.x * static_cast<float>(app.screenWidth),
                                 (1.f - e.tfinger.y) * static_cast<float>(app.screenHeight));
                    // SDL's finger ids are 64 bits wide; keeping the low 30 gives an int that is
                    // never negative and stays the same from down to up.
                    const int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
                    if (e.type == SDL_FINGERDOWN)
                        FeedTouchDown(engine, id, p);
                    else if (e.type == SDL_FINGERMOTION)
                        FeedTouchMove(engine, id, p);
                    else {
                        // The lift carries its own position, fed first so the touch ends where the
                        // finger left the screen.
                        FeedTouchMove(engine, id, p);
                        FeedTouchUp(engine, id);
                    }
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    // For an added pad, which holds a device index; in the removed, button and
                    // axis events it holds the instance id. OpenPad and ClosePad each take the
                    // matching kind.
                    OpenPad(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    ClosePad(e.cdevice.which);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    // Other pads are ignored until they become the player's. What a pad did before
                    // that is not lost, since FeedPlayerPad reads its whole state when it takes
                    // over.
                    if (padFed_ && e.cbutton.which == playerPad_)
                        FeedPadButton(engine, PadButtonOf(e.cbutton.button),
                                      e.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    if (padFed_ && e.caxis.which == playerPad_) {
                        const PadAxis axis = PadAxisOf(e.caxis.axis);
                        FeedPadAxis(engine, axis, PadValue(axis, e.caxis.value));
                    }
                    break;
                case SDL_SENSORUPDATE:
                    if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(sensor_)) {
                        // The sensor gives m/s² of the reaction force; the game reads g of motion.
                        constexpr float g = 9.80665f;
                        // A device lying still and face up reads about +9.8 on z, which is fed as
                        // −1.
                        FeedAcceleration(engine, {-e.sensor.data[0] / g, -e.sensor.data[1] / g,
                                                  -e.sensor.data[2] / g});
                    }
                    break;
                default:
                    break;
            }
        }
        FeedPlayerPad(engine);
    }

    // Sleeps off what is left of the frame's time, counted from the end of the previous call. At
    // 60 frames a second the budget is about 16.7 ms, so a frame that took 10 ms sleeps about 6.7.
    // A late frame is not made up for by shortening later ones. Zero or a negative rate means no
    // limit.
    void Pace(int targetFrameRate) {
        if (targetFrameRate <= 0) return;
        const auto budget = std::chrono::duration<double>(1.0 / targetFrameRate);
        const auto now = std::chrono::steady_clock::now();
        // A zero time point marks the first paced frame, which has nothing to be measured against
        // and does not wait.
        if (lastPresent_.time_since_epoch().count() != 0) {
            const auto elapsed = now - lastPresent_;
            if (elapsed < budget)
                std::this_thread::sleep_for(
                    std::chrono::duration_cast<std::chrono::microseconds>(budget - elapsed));
        }
        // Read again after the sleep, so that oversleeping is not counted as part of the next
        // frame's work.
        lastPresent_ = std::chrono::steady_clock::now();
    }

    HostOptions options_;
    bool sdl_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GpuResources> gpu_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    // Our own colour target, used when headless or with keepFrames. Its fbo stays 0 when drawing
    // straight into the window, which is how ReadFrame knows there is nothing to read.
    GpuTarget final_;
    int width_ = 1280, height_ = 720;
    // Game screen size over drawable size, as last asked for through the resolution handler; 1
    // until then and again after Attach.
    float logicalScale_ = 1;
    // Not owned; kept to notice a change of engine and to take the handler back at the end.
    Engine* engine_ = nullptr;
    bool quit_ = false;
    bool drawn_ = false;
    DrawStats stats_;
    std::vector<SDL_GameController*> pads_;
    SDL_JoystickID playerPad_ = kNoPad;
    bool padFed_ = false;
    SDL_Sensor* sensor_ = nullptr;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace

// Returns null when the window or context cannot be had; the failure has already run its clean-up
// through Host's destructor by then.
std::unique_ptr<DesktopHost> CreateDesktopHost(const HostOptions& options) {
    auto host = std::make_unique<Host>(options);
    if (!host->Open()) return nullptr;
    return host;
}

}  // namespace fw::platform::desktop
