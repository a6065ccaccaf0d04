#pragma once
// A side mirror's camera: it does not render on its own; while enabled it renders once every
// `shortWait` seconds of game time (20 pictures a second), and stops when disabled (the cabin's
// interior is hidden outside the cabin view, and the mirrors with it).

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/task.h"

namespace fw::platform {
class Camera;
}

namespace fw {

class MirrorCamera final : public platform::ComponentOf<MirrorCamera> {
  public:
    /// The mirror's camera: the one on this object.
    platform::Ref<platform::Camera> cam;
    /// Seconds between two pictures.
    float shortWait = 0.05f;
    /// Pictures rendered since the scene started, for the statistics and the tests.
    int renders() const { return renders_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::Task RenderLoop();
    int renders_ = 0;
};

}  // namespace fw
