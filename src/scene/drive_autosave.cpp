/*
 * Compares the stored job and coupling with those of the last call.
 */
#include "scene/drive_autosave.h"

#include <cmath>

#include "profile/prefs.h"

namespace fw {

bool DriveAutosave::Due(float dt) {
    if (std::isfinite(dt) && dt > 0) sinceSave_ += dt;
    const int job = Prefs::Job::JobID();
    const bool coupled = Prefs::IsTrailerContacted();
    const bool first = !job_.has_value();
    const bool changed = !first && (job != *job_ || coupled != *coupled_);
    job_ = job;
    coupled_ = coupled;
    // Past the interval this stays true until Saved() is called.
    return changed || sinceSave_ >= kInterval;
}

}  // namespace fw
