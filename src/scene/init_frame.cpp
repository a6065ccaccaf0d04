/*
 * Steps the start of the drive frame by frame and writes the drive to the profile. Update first
 * fades the black panel, which waits for the first-frame set-up, and then moves the opening
 * camera: ApproachStep until the engine has started, FlightStep until the camera controller has
 * taken over. SaveGame depends on neither phase; it reads the live scene objects at the moment of
 * the call.
 */
#include <exception>

#include "platform/base/mathf.h"
#include "platform/sky/sky_controller.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/init_internal.h"

namespace fw {

using namespace init_detail;

void Init::Update() {
    if (!isLoaded && isMapSet) {
        // Each frame takes off a share of the remaining opacity equal to the frame time, so at
        // 0.02 s an opacity of 1 becomes 0.98. The steps shrink towards 0, which is why the fade
        // is cut off below 0.05.
        clor = platform::Lerp(clor, 0, platform::Time::deltaTime());
        if (platform::GameObject* panel = Transition.get())
            if (auto* image = panel->GetComponent<platform::Image>())
                image->color = {0, 0, 0, clor};
        if (clor < 0.05f) {
            if (platform::GameObject* panel = Transition.get()) platform::Destroy(panel);
            isLoaded = true;
        }
        // The opening is held back until the scene is mostly visible.
        if (clor > 0.7f) return;
    }
    if (!startAnimate) return;
    if (isEngineStarted && isCamActivated) return;
    if (!isEngineStarted)
        ApproachStep();
    else
        FlightStep();
}

void Init::SaveGame() {
    // Each value is saved on its own: one that cannot be saved never costs the others.
    auto step = [](const char* what, const auto& save) {
        try {
            save();
        } catch (const std::exception& e) {
            platform::LogError("saving {} failed: {}", what, e.what());
        }
    };
    step("the clock", [this] {
        if (platform::SkyController* s = sky.get()) Prefs::SetTime(s->ticks());
    });
    step("the truck's placement", [this] {
        if (platform::GameObject* tractor = Truck()) {
            Prefs::SetLastPosition(tractor->transform().position());
            Prefs::SetLastRotation(tractor->transform().rotation());
        }
    });
    step("the trailer's angle", [this] {
        if (!Prefs::IsTrailerContacted()) return;
        if (platform::GameObject* trailer = trailerTransform.get())
            Prefs::SetLastTrailerRotation(trailer->transform().rotation());
    });
    // SetNavigation empties the records and CalculateNavigationLength refills them a second later;
    // writing the empty list in between would wipe the stored progress.
    step("the route progress", [this] {
        // Until the saved records are read back, they are still the route's progress.
        Prefs::SetNavPercentage(navRestorePending_ ? savedPercentage : NavPercentageText(navperc));
    });
    step("the fuel level", [] {
        if (auto* gauge = ExpectComponent<platform::Image>("UI/DashBoard/Fuel/Radial"))
            Prefs::SetFuel(gauge->fillAmount());
    });
}

}  // namespace fw
