/*
 * Creates the GL context the renderer draws with, either on an SDL window or on an EGL display
 * without any surface. Both creation functions return a context that is already current on the
 * calling thread, or null after logging the reason. Behind the common interface, the window kind
 * presents its back buffer on Swap, while the offscreen kind has nothing to present.
 */
#include "platform/desktop/gl_context.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <vector>

#include "platform/base/log.h"

namespace fw::platform::desktop {

// The context must be current: glGetString returns null without one, which shows up as "?".
std::string GlContext::Describe() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return fmt::format("{} ({})", version ? version : "?", renderer ? renderer : "?");
}

namespace {

// Owns the GL context but not the window, which has to outlive this object because Swap uses it.
class SdlContext final : public GlContext {
  public:
    SdlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~SdlContext() override { SDL_GL_DeleteContext(context_); }
    void Swap() override { SDL_GL_SwapWindow(window_); }
    bool offscreen() const override { return false; }

  private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

// There is no default framebuffer here, so drawing has to go to a framebuffer object and be read
// back from there.
class EglContext final : public GlContext {
  public:
    EglContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    // The display stays initialised for the life of the process (see SurfacelessDisplay).
    ~EglContext() override {
        // EGL only marks a context for deletion while it is current, so it is released first to be
        // freed at once.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    void Swap() override {}
    bool offscreen() const override { return true; }

  private:
    EGLDisplay display_;
    EGLContext context_;
};

}  // namespace

std::unique_ptr<GlContext> CreateWindowContext(SDL_Window* window) {
    // The window was created after these attributes were set (see the host); an ES 3.0 context
    // first, as phones have, then a desktop core context that accepts "#version 300 es".
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // SDL keeps these attributes globally, so after a fallback they also apply to contexts
        // created later.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        context = SDL_GL_CreateContext(window);
    }
    if (!context) {
        LogError("no GL context on the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Waits for the vertical sync where the driver allows it, and otherwise asks for immediate
    // swaps.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);  // Xvfb refuses both: harmless
    return std::make_unique<SdlContext>(window, context);
}

namespace {
// One surfaceless display for the process, initialised on first use and never terminated:
// terminating and initialising it again for every offscreen host (each test has one) costs time,
// and Mesa keeps a little memory from each round.
EGLDisplay SurfacelessDisplay() {
    // The initialiser runs once, even with several threads calling. A failure is remembered as
    // well: later calls get EGL_NO_DISPLAY without another attempt or log line.
    static EGLDisplay display = [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            LogError("EGL cannot open a surfaceless display (no eglGetPlatformDisplayEXT)");
            return EGL_NO_DISPLAY;
        }
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            LogError("EGL has no surfaceless device (error 0x{:x})", eglGetError());
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}
}  // namespace

std::unique_ptr<GlContext> CreateSurfacelessContext() {
    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return nullptr;
    // The bound API decides what kind of context eglCreateContext makes, so this has to come
    // before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        LogError("EGL cannot bind OpenGL ES");
        return nullptr;
    }
    // The colour and depth sizes are minimums, so deeper formats can match too. The surface type
    // is given because EGL otherwise looks for window configurations, although no pbuffer is ever
    // created.
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES3_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_NONE};
    EGLint count = 0;
    // The first call only counts the matches and the second fills the array. With no match the
    // array stays empty, chosen stays null and the function gives up below.
    eglChooseConfig(display, wanted, nullptr, 0, &count);
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0) eglChooseConfig(display, wanted, configs.data(), count, &count);
    // Mesa lists 10-10-10-2 configs first: pick an exact 8-8-8-8 one.
    EGLConfig chosen = nullptr;
    for (EGLConfig c : configs) {
        EGLint r = 0, g = 0, b = 0, a = 0;
        eglGetConfigAttrib(display, c, EGL_RED_SIZE, &r);
        eglGetConfigAttrib(display, c, EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(display, c, EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(display, c, EGL_ALPHA_SIZE, &a);
        // The minimums above do not rule out larger channels, hence the test for equality. The
        // first exact match wins, which keeps EGL's own order of preference.
        if (r == 8 && g == 8 && b == 8 && a == 8) {
            chosen = c;
            break;
        }
    }
    if (!chosen) {
        LogError("EGL offers no RGBA8 configuration");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, attributes);
    // Making a context current with no surface at all depends on driver support, so this step can
    // fail even when the context was created.
    if (context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // The error is read before the context is destroyed, since each EGL call replaces the last
        // error code.
        LogError("EGL cannot make a surfaceless GLES 3 context (error 0x{:x})", eglGetError());
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        return nullptr;
    }
    // From here the object owns the context; the display remains shared by the whole process.
    return std::make_unique<EglContext>(display, context);
}

}  // namespace fw::platform::desktop
