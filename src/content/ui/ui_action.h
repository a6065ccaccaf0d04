#pragma once
// What a control of the scene does when the player uses it: send a message to a scene object
// (the component there answers it in OnMessage, the way the reward dispatch reaches its
// features), or show or hide an object. It listens to the Button, Toggle or Slider on its own
// object; an object may carry several, which run in the order they were added.

#include <string>

#include "platform/core/component.h"

namespace fw {

class UiAction final : public platform::ComponentOf<UiAction> {
  public:
    enum class Kind { Message, Show, Hide };

    Kind kind = Kind::Message;
    /// Scene path of the object acted on; empty for this object.
    std::string target;
    /// The message: the receiving method and its argument (a dashboard button's command word).
    std::string method;
    std::string argument;

    /// Acts now, as a press does. A missing target, or a message nothing answers, is logged once.
    void Run();

    void Awake() override;

  private:
    bool reported_ = false;
};

}  // namespace fw
