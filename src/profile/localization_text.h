#pragma once
// A fixed label in the current language: the text of its key in the dictionaries, kept up to date
// every frame, so a language switch shows within one frame.

#include <string>

#include "platform/core/component.h"

namespace fw {

class LocalizationText final : public platform::ComponentOf<LocalizationText> {
  public:
    /// Dictionary key; a key missing from the dictionary shows an empty label.
    std::string key = " ";

    void Start() override;
    void Update() override;

  private:
    void Apply();
    bool reportedNoLabel_ = false;
};

}  // namespace fw
