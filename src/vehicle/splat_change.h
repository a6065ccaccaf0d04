#pragma once
// A ground piece's full material set, which it wears only while near the moving splat volume
// (CheckSplat); elsewhere it is drawn with a single grass material.

#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace fw::platform {
class Material;
}

namespace fw {

class SplatChange final : public platform::ComponentOf<SplatChange> {
  public:
    /// The piece's full materials (the scene sets them).
    std::vector<std::shared_ptr<platform::Material>> materials;
    /// The grass material of the volume that last dressed the piece: hiding a piece sends no
    /// trigger exit, so a hidden piece goes back to it itself, and is dressed again when it is
    /// shown inside the volume.
    std::shared_ptr<platform::Material> away;

    void OnDisable() override;
};

}  // namespace fw
