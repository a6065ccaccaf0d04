#pragma once
// An Image shown by a mesh in the 3D world (the menu map's city pins): the renderer's own material
// takes the Image's colour, so code that colours the pin's Image colours the pin.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw {

class MeshImage final : public platform::ComponentOf<MeshImage> {
  public:
    void Start() override;
    void LateUpdate() override;

  private:
    void Apply();
    platform::Color shown_{-1, -1, -1, -1};
};

}  // namespace fw
