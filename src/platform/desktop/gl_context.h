#pragma once
// A current GL context at the GLES 3.0 level: on an SDL window, or offscreen through EGL
// surfaceless (no display, no window: tests, CI, servers).

#include <memory>
#include <string>

struct SDL_Window;

namespace fw::platform::desktop {

class GlContext {
  public:
    virtual ~GlContext() = default;
    /// Presents the window's back buffer (nothing offscreen).
    virtual void Swap() = 0;
    virtual bool offscreen() const = 0;
    /// "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe …)": what we are drawing with.
    std::string Describe() const;
};

/// A context on `window` (created with SDL_WINDOW_OPENGL); null (logged) when none can be made.
std::unique_ptr<GlContext> CreateWindowContext(SDL_Window* window);
/// An offscreen context with no surface; null (logged) when EGL has no device for it.
std::unique_ptr<GlContext> CreateSurfacelessContext();

}  // namespace fw::platform::desktop
