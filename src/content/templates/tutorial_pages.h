#pragma once
// The first-run tutorial's pages: one page of "Start" shown at a time, its "Next", "Back" and
// "Close" buttons turning the pages or closing the panel, the texts in the player's language.

#include "platform/core/component.h"

namespace fw {

class TutorialPages final : public platform::ComponentOf<TutorialPages> {
  public:
    static constexpr int kPageCount = 3;

    /// The page shown, 0-based.
    int page() const { return page_; }
    /// Shows page `index` (clamped to the pages there are) and hides the others.
    void ShowPage(int index);
    void Next() { ShowPage(page_ + 1); }
    void Back() { ShowPage(page_ - 1); }
    /// Removes the tutorial from the scene.
    void Close();
    /// Writes the page texts under a tutorial root in English or Chinese.
    static void WriteTexts(platform::GameObject& root, bool chinese);

    void Awake() override;

  private:
    void Bind(const char* path, void (TutorialPages::*action)());
    int page_ = 0;
};

}  // namespace fw
