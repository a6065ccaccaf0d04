#include "jobs/park_spot.h"

#include <cmath>

#include "catalogue/scene_paths.h"
#include "jobs/job_functions.h"
#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_controls.h"

namespace fw {
namespace {

// Beyond 120° off the spot's heading the trailer counts as reversed in.
constexpr float kReversed = 120;
// perc = 100 − d² × 100 ÷ 170.
constexpr float kReach = 170;
constexpr float kDone = 95;
constexpr float kStartValue = 0.1f;

// The trailer's colliders sit directly under the object tagged "Trailer".
bool IsTrailer(const platform::Collider& other) {
    const platform::Transform* parent = other.gameObject().transform().parent();
    return parent && parent->gameObject().CompareTag("Trailer");
}

}  // namespace

void ParkSpot::Start() {
    if (bound_) return;
    bound_ = true;
    slider = platform::FindOptionalComponent<platform::Slider>(paths::kAutoparkSlider);
    jf = platform::FindOptionalComponent<JobFunctions>(paths::kJobDone);
    if (platform::Slider* s = slider.get()) s->SetValue(kStartValue);
}

void ParkSpot::OnTriggerEnter(platform::Collider& other) {
    if (!IsTrailer(other)) return;
    // A trailer may stand in a spot laid this very step, before its first frame.
    Start();
    entered = true;
}

void ParkSpot::OnTriggerExit(platform::Collider& other) {
    if (!IsTrailer(other)) return;
    entered = false;
    if (JobFunctions* panel = jf.get()) panel->ShowParkUi("button");
    lastMenu.clear();
}

void ParkSpot::OnTriggerStay(platform::Collider& other) {
    if (!entered || !IsTrailer(other)) return;
    const platform::Transform& spot = transform();
    const platform::Transform& trailer = other.gameObject().transform();
    const float a = platform::DeltaAngle(spot.eulerAngles().y, trailer.eulerAngles().y);

    std::string mode = "wrong";
    if (std::fabs(a) > kReversed) {
        const platform::Vec3 offset = trailer.position() - spot.position();
        const float d2 = glm::dot(offset, offset);
        perc = 100 - d2 * 100 / kReach;
        platform::Slider* s = slider.get();
        if (s) s->SetValue(perc / 100);
        if (perc >= kDone) {
            if (s) s->SetValue(1);
            entered = false;
            // The job is delivered by hand; the panel destroys this spot.
            if (JobFunctions* panel = jf.get()) panel->AutoPark(false);
            return;
        }
        mode = "slider";
    }
    if (mode != lastMenu) {
        if (JobFunctions* panel = jf.get()) panel->ShowParkUi(mode);
        lastMenu = mode;
    }
}

}  // namespace fw
