#pragma once
// A picture in the current language: shows `zh` or `en` on its object's image, switched on the
// first frame the language differs from the one last applied.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace fw {

class LocalizationImage final : public platform::ComponentOf<LocalizationImage> {
  public:
    /// The language last applied; empty before the first frame.
    std::string key;
    std::shared_ptr<platform::Sprite> zh;
    std::shared_ptr<platform::Sprite> en;

    void Start() override;
    void Update() override;

  private:
    void Apply();
    bool reportedNoImage_ = false;
};

}  // namespace fw
