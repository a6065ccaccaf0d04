#pragma once
// When the drive saves itself between the pause and quit saves: after every kInterval seconds of
// play and at once when the job or the coupling changes, so a killed game loses little.

#include <optional>

namespace fw {

class DriveAutosave {
  public:
    /// Seconds of play (paused time does not count) between two saves.
    static constexpr float kInterval = 30.f;

    /// Whether to save now, `dt` seconds of play after the last call. The first call only notes
    /// the job and the coupling as they are.
    bool Due(float dt);
    /// A save was made, by this or any other reason: the interval starts again.
    void Saved() { sinceSave_ = 0; }

  private:
    float sinceSave_ = 0;
    std::optional<int> job_;
    std::optional<bool> coupled_;
};

}  // namespace fw
