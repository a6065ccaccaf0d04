/*
 * Copies the drive's live state into the profile in five steps run in order, each inside a handler
 * that logs a std::exception and lets the next step run.
 */
#include "scene/drive_save.h"

#include <exception>

#include "catalogue/scene_paths.h"
#include "platform/base/log.h"
#include "platform/core/lookup.h"
#include "platform/sky/sky_controller.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "scene/route_progress.h"

namespace fw {

using platform::FindOptionalComponent;

void DriveSave::Write() const {
    auto step = [](const char* what, const auto& save) {
        try {
            save();
        } catch (const std::exception& e) {
            platform::LogError("saving {} failed: {}", what, e.what());
        }
    };
    step("the clock", [this] {
        if (sky_) Prefs::SetTime(sky_->ticks());
    });
    step("the truck's placement", [this] {
        if (truck_) {
            Prefs::SetLastPosition(truck_->transform().position());
            Prefs::SetLastRotation(truck_->transform().rotation());
        }
    });
    step("the trailer's angle", [this] {
        // With no trailer coupled the stored angle is left alone, even when there is a trailer
        // object.
        if (!Prefs::IsTrailerContacted()) return;
        if (trailer_) Prefs::SetLastTrailerRotation(trailer_->transform().rotation());
    });
    // Until the saved records are read back, they are still the route's progress.
    step("the route progress", [this] { Prefs::SetNavPercentage(route_.SaveText()); });
    step("the fuel level", [] {
        // The gauge's fill is itself the fuel level to store; with no gauge in the scene the
        // stored level stays.
        if (auto* gauge = FindOptionalComponent<platform::Image>(paths::kFuelGauge))
            Prefs::SetFuel(gauge->fillAmount());
    });
}

}  // namespace fw
