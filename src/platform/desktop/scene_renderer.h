#pragma once
// The 3D renderer: every camera of the running scene, in depth order, with the sun's shadow map,
// point lights and headlight beams, the sky, fog, rain, static batches and instancing, then bloom
// and colour grading. Reads only the portable rendering data (platform/rendering.h).

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/desktop/gl_resources.h"
#include "platform/render/rendering.h"

namespace fw::platform {
class Engine;
}

namespace fw::platform::desktop {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;  ///< objects drawn, counting each instance
    int cameras = 0;
};

class SceneRenderer {
  public:
    explicit SceneRenderer(GpuResources& gpu);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    /// Draws the frame into `output` (its fbo, `width`×`height`): render-texture cameras and
    /// on-demand renders first, then the screen cameras at `renderScale` of the size, then the
    /// post effects. `time` drives stars and rain. `cover` (colour, opacity) is a flat layer the
    /// UI lays over the whole picture: when the frame ends in a full-screen pass anyway, that
    /// pass lays it on and RenderFrame returns true; false leaves it to the UI.
    bool RenderFrame(Engine& engine, GLuint output, int width, int height, float renderScale,
                     float time, const Vec4& cover = Vec4(0.f));
    const RenderStats& stats() const { return stats_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace fw::platform::desktop
