#pragma once
// A wiper blade's end-of-sweep stop: switching the wipers off only asks the blade to stop, and it
// hides itself when its animation reports the end of the sweep, so it always parks down.

#include <string_view>

#include "platform/core/component.h"

namespace fw {

class WiperAnim final : public platform::ComponentOf<WiperAnim> {
  public:
    /// The blade stops at the end of its current sweep.
    bool setOff = false;

    /// Asks the blade to stop at the end of its sweep.
    void off() { setOff = true; }
    /// The blade starts (again): a stop still asked for is forgotten.
    void on() { setOff = false; }
    /// Called by the blade's animation at the start and the end of each sweep.
    void StartFrame() {}
    void EndFrame();

    /// "StartFrame", "EndFrame" from the animation.
    bool OnMessage(std::string_view method, std::string_view argument) override;
};

}  // namespace fw
