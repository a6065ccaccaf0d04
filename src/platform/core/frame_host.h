#pragma once
// What runs the frame loop around the engine: the desktop window (or an offscreen GL context),
// or nothing at all for plain headless runs. The executable picks one and calls it every frame:
//   host.BeginFrame(engine)  → events in (false: the player closed the window)
//   engine.Step(seconds)
//   host.EndFrame(engine)    → draw and present

#include <memory>
#include <string>

namespace fw::platform {

class Engine;

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;  ///< of the 3D scene
};

struct HostOptions {
    bool headless = true;  ///< no window; with `render` an offscreen context
    bool render = false;   ///< draw frames (needed for screenshots)
    /// Keep every drawn frame readable (screenshots, tests). Without it a window is drawn straight
    /// into its own buffers, which spares a copy of every pixel a frame.
    bool keepFrames = true;
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool audio = true;     ///< open a sound device (never when headless)
    std::string fontPath;  ///< empty: found through fontconfig
    std::string title;     ///< the window's title
};

class FrameHost {
  public:
    virtual ~FrameHost() = default;
    /// Pumps device events into the engine's input; false when the app should stop.
    virtual bool BeginFrame(Engine& engine) = 0;
    /// Draws the frame (when rendering) and presents it.
    virtual void EndFrame(Engine& engine) = 0;
    /// Writes the last drawn frame as a PNG; false (and logged) when there is none.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual FrameStats LastFrameStats() const { return {}; }
};

/// A host that draws nothing and reads no device: plain headless runs and tests.
class NullHost final : public FrameHost {
  public:
    bool BeginFrame(Engine&) override { return true; }
    void EndFrame(Engine&) override {}
    bool SaveScreenshot(const std::string& path) override;
};

}  // namespace fw::platform
