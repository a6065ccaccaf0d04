#pragma once
// The desktop backends (platform/desktop): SDL2, GL, EGL and OpenAL live only here; only the
// executable, the tests and the benchmarks include this folder.
//
// The desktop host: an SDL2 window with a GLES 3.0 context (or, with --headless, an offscreen
// EGL context and no window), the renderer and UI drawing, screenshots, and the SDL event pump
// feeding the engine's Input (keyboard, mouse, touch, game controller, accelerometer).
//
//   auto host = fw::platform::desktop::CreateDesktopHost(options);   // null: no GL here
//   while (host->BeginFrame(engine)) { engine.Step(dt); host->EndFrame(engine); }
//   host->SaveScreenshot("f.png");

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_host.h"

namespace fw::platform::desktop {

/// What the last frame cost the GPU side.
struct DrawStats {
    int drawCalls = 0;  ///< 3D, post effects and UI together
    int uiDrawCalls = 0;
    int triangles = 0;
    int instances = 0;
    double renderMs = 0;  ///< CPU time of EndFrame, glFinish included when offscreen
};

class DesktopHost : public FrameHost {
  public:
    /// The last drawn frame (UI included) as RGBA8, bottom row first; false when none was drawn.
    virtual bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    virtual DrawStats LastDrawStats() const = 0;
    /// Whether frames are drawn (a window, or headless with `render`).
    virtual bool rendering() const = 0;
    /// The output size in pixels (the window's drawable, or the offscreen size).
    virtual int width() const = 0;
    virtual int height() const = 0;
};

/// The host for `options`: a window unless `headless`; GL only when a window is wanted or
/// `render` is set. Null (logged) when the window or the GL context cannot be made; the caller
/// may fall back to NullHost.
std::unique_ptr<DesktopHost> CreateDesktopHost(const HostOptions& options);

}  // namespace fw::platform::desktop
