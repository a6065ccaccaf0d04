#pragma once
// The receiver of the host's "video watched" message. Its object survives scene loads, so the
// host's message always finds it, whatever scene is showing when the video ends.

#include <string_view>

#include "platform/core/component.h"

namespace fw {

class RewardNode final : public platform::ComponentOf<RewardNode> {
  public:
    /// The object the host addresses its messages to.
    static constexpr const char* kObjectName = "RewardNode";
    /// The live receiver; when there is none, one is made on its own object.
    static RewardNode& Ensure();

    /// The host's message: runs the pending video action of the bridge, once.
    void RewardSuccess();

    void Awake() override;
    bool OnMessage(std::string_view method, std::string_view argument) override;
};

}  // namespace fw
