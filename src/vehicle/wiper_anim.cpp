/*
 * Turns the animation's event names into calls; a sweep's end hides the blade only while a stop is
 * pending, and unknown names return false.
 */
#include "vehicle/wiper_anim.h"

#include "platform/core/game_object.h"

namespace fw {

void WiperAnim::EndFrame() {
    if (!setOff) return;
    gameObject().SetActive(false);
    // Left set, it would hide a blade shown again at its next sweep's end.
    setOff = false;
}

bool WiperAnim::OnMessage(std::string_view method, std::string_view /*argument*/) {
    if (method == "StartFrame") {
        StartFrame();
        return true;
    }
    if (method == "EndFrame") {
        EndFrame();
        return true;
    }
    return false;
}

}  // namespace fw
