// The job board's current-job half: the running job's panel and its route on the menu map, the
// tractor marker, and cancelling.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "jobs/job_list.h"
#include "jobs/job_list_internal.h"
#include "jobs/orbit_map.h"
#include "jobs/route_strip.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/strings.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/spline.h"
#include "platform/ui/ui_controls.h"
#include "profile/ts_tools.h"

namespace fw {

using namespace job_detail;
using platform::GameObject;

namespace {

constexpr platform::Color kPinWhite{1, 1, 1, 1};
const platform::Color kPinHere = platform::Color::FromBytes(83, 255, 0, 255);
// The km-left label fits on the bar from this progress on.
constexpr float kKmLabelFrom = 15;
// How far the marker is nudged each frame until the follower has placed it.
constexpr float kNudge = 0.00001f;

GameObject* Pins() {
    return Child(platform::Find("Assets"), "MenuNavigation/Canvas/Pins");
}

// A running job whose stored values name real cities and a real distance; anything else is shown
// as no job.
bool JobIsValid() {
    // The id decides first: CancelJob zeroes only the id and leaves the start, destination,
    // distance and reward stored, so those values alone do not mean that a job is running.
    if (Prefs::Job::JobID() == 0) return false;
    const std::string from = Prefs::Job::From(), to = Prefs::Job::To();
    if (Custom::CityFromName(from) && Custom::CityFromName(to) && Prefs::Job::Km() > 0) return true;
    // The panel is rebuilt often, so the same bad job is reported once per run and not on each
    // rebuild.
    static bool reported = false;
    if (!reported)
        platform::LogWarning("the running job ({} → {}, {} km) names no real route: shown as none",
                             from, to, Prefs::Job::Km());
    reported = true;
    return false;
}

}  // namespace

// Rebuilds the whole panel from the stored job, so it can be called again after any change. The
// marker and pins are first put back to their neutral look; then either the no-job panel is shown
// and the method returns, or the running job is laid over that clean state. The marker is not
// shown here: this method only sets pos and _update, and Update finishes the placement.
void JobList::SetCurrentJobMenu() {
    if (!tractor) tractor = Child(platform::Find("Assets"), "MenuNavigation/Tractor");
    if (GameObject* marker = tractor.get()) {
        marker->SetActive(false);
        // Update compares the marker with this position to learn that the follower has moved it,
        // so it must be read before the follower gets its new spline.
        tracPos = marker->transform().position();
    }

    const std::string here = Prefs::CurrentCity();
    if (GameObject* pins = Pins()) {
        for (platform::Transform* pin : pins->transform().children()) {
            SetActive(Child(&pin->gameObject(), "To"), false);
            SetActive(Child(&pin->gameObject(), "Image"), true);
            if (auto* image = ChildComponent<platform::Image>(&pin->gameObject(), "Image"))
                image->color = kPinWhite;
        }
        // The stored city becomes part of a child path, so it is used only when it names a real
        // city.
        if (Custom::CityFromName(here))
            if (auto* image = ChildComponent<platform::Image>(pins, here + "/Image"))
                image->color = kPinHere;
    }

    auto* bar = ChildComponent<platform::Slider>(&gameObject(), "Panel/CurrentJob/Perc");
    GameObject* kmLabel = Page("Panel/CurrentJob/Perc/Fill Area/Fill/Km");
    if (!JobIsValid()) {
        SetActive(Page("Panel/NoJob"), true);
        SetActive(Page("Panel/CurrentJob"), false);
        // The bar only displays progress; setting it this way keeps its change listeners from
        // running.
        if (bar) bar->SetValueWithoutNotify(0);
        SetActive(kmLabel, false);
        SetActive(tractor.get(), false);
        _update = false;
        for (GameObject* route : Routes()) route->SetActive(false);
        SetText(platform::Find(paths::kDashboardBottomBar), "CurrentJob", "");
        if (auto* orbitNav = ChildComponent<OrbitMap>(&gameObject(), "Nav/RawImage"))
            orbitNav->FrameJob(Custom::CityFromName(here) ? here : "", "");
        return;
    }

    const std::string to = Prefs::Job::To(), from = Prefs::Job::From();
    const int km = Prefs::Job::Km();
    const float reward = Prefs::Job::Reward();

    isDirectionCorrect = false;
    platform::Spline* route = nullptr;
    for (GameObject* r : Routes()) {
        // One spline serves both directions, so the two city names may stand in either order. The
        // name it starts with tells which end is the spline's beginning: a route starting with
        // "Berlin" and containing "Hamburg" runs forward for a job from Berlin and backward for
        // one from Hamburg.
        const bool ours = platform::Contains(r->name(), to) && platform::Contains(r->name(), from);
        r->SetActive(ours);
        if (!ours) continue;
        route = r->GetComponent<platform::Spline>();
        if (platform::StartsWith(r->name(), from)) isDirectionCorrect = true;
    }
    // The destination's pin swaps its dot for the "To" mark; the loop over the pins at the top
    // undoes this on the next call.
    if (GameObject* pin = Child(Pins(), to)) {
        SetActive(Child(pin, "To"), true);
        SetActive(Child(pin, "Image"), false);
    }
    if (auto* orbitNav = ChildComponent<OrbitMap>(&gameObject(), "Nav/RawImage"))
        orbitNav->FrameJob(from, to);
    if (platform::SplineFollower* follower = sc.get()) {
        // The route is null when no spline carries both names; _update then stays false below and
        // the marker remains hidden.
        follower->SetSpline(route);
        follower->SetOrientation(isDirectionCorrect
                                     ? platform::SplineFollower::Orientation::Forward
                                     : platform::SplineFollower::Orientation::Backward);
    }

    // Progress outside 0 … 100 (a misread saved route) would show negative kilometres.
    const float p = std::clamp(scene_.navProgress ? scene_.navProgress() : 0.f, 0.f, 100.f);
    if (bar) bar->SetValueWithoutNotify(p);
    const float total = static_cast<float>(km);
    // Kilometres left, rounded down: 500 km at 30 percent gives 500 - 5 * 30 = 350.
    SetText(&gameObject(), "Panel/CurrentJob/Perc/Fill Area/Fill/Km",
            fmt::format("{} KM", platform::FloorToInt(total - total / 100 * p)));
    SetActive(kmLabel, p >= kKmLabelFrom);
    // The position is measured from the spline's beginning, which is the destination when the job
    // runs backward. At 30 percent the marker belongs at 0.3 on a forward route and at 1 - 0.3 =
    // 0.7 on a backward one.
    pos = isDirectionCorrect ? std::abs(p / 100) : std::abs(1 - p / 100);
    _update = route && sc;

    SetActive(Page("Panel/NoJob"), false);
    SetActive(Page("Panel/CurrentJob"), true);

    // The picture comes from the catalogue itself, so it shows also when the list was never
    // opened in this run.
    const std::vector<Trailer> all = catalogue ? catalogue() : CatalogueTrailers();
    const std::string name = Prefs::Job::Name();
    const auto trailer =
        std::find_if(all.begin(), all.end(), [&](const Trailer& t) { return t.Name == name; });
    auto* picture = ChildComponent<platform::Image>(&gameObject(), "Panel/CurrentJob/Trailer");
    if (picture && trailer != all.end() && trailer->Image) picture->sprite = trailer->Image;
    if (picture) picture->SetEnabled(picture->sprite != nullptr);

    // The same fifth that CancelJob takes from the balance: a reward of 5000 announces a penalty
    // of 1000. The two must change together.
    const std::string penalty = TsTools::MoneyStr(reward / 5);
    switch (Language()) {
        case Lang::Zh:
            SetText(&gameObject(), "Panel/CurrentJob/Path", from + " 前往 " + to);
            SetText(&gameObject(), "Panel/CurrentJob/Warn/Sure/Text",
                    "是否取消这份工作? \r\n你将损失 " + penalty + "金额");
            SetText(platform::Find(paths::kDashboardBottomBar), "CurrentJob",
                    "前往: " + to + ", " + TsTools::MoneyStr(reward));
            break;
        case Lang::En:
            SetText(&gameObject(), "Panel/CurrentJob/Path", from + " to " + to);
            SetText(&gameObject(), "Panel/CurrentJob/Warn/Sure/Text",
                    "Do you want to Cancel Job \r\nfor a penalty of " + penalty + "?");
            SetText(platform::Find(paths::kDashboardBottomBar), "CurrentJob",
                    "To: " + to + ", " + TsTools::MoneyStr(reward));
            break;
        case Lang::Other:
            break;
    }
    SetText(&gameObject(), "Panel/CurrentJob/Reward/Value", TsTools::MoneyStr(reward));
    SetText(&gameObject(), "Panel/CurrentJob/Km/Value", fmt::format("{} KM", km));
    // A cargo condition below 0 is wrecked cargo: never more than 100 % damage.
    const float cargo = std::clamp(Prefs::TrailerDamage(), 0.f, 1.f);
    // The stored value is the cargo's condition, 1 being intact, so the damage is what is missing
    // from 100. Rounding the condition down rounds the damage up: 0.75 shows 25, and 0.996 already
    // shows 1.
    SetText(&gameObject(), "Panel/CurrentJob/CargoDamage/Value",
            fmt::format("% {}", 100 - platform::FloorToInt(cargo * 100)));
    // The division needs no check because JobIsValid has refused a distance of 0 or less. The cast
    // drops the fraction: 1000 over 300 km shows 3.
    SetText(&gameObject(), "Panel/CurrentJob/KMP/Value",
            fmt::format("$ {}", static_cast<int>(reward / total)));
}

// Finishes what SetCurrentJobMenu began: each frame it puts the follower at pos and looks whether
// the marker has left tracPos. Once it has, the marker is shown and the work stops until the panel
// is built again. If the follower, the marker or the spline is gone, it gives up.
void JobList::Update() {
    if (!_update) return;
    platform::SplineFollower* follower = sc.get();
    GameObject* marker = tractor.get();
    if (!follower || !marker || !follower->spline()) {
        _update = false;
        return;
    }
    follower->SetRelativePosition(pos);
    follower->Apply();
    // The nudge goes in the direction of travel. It also covers a marker that already stood on the
    // right spot: without it the position would stay equal to tracPos and the marker would stay
    // hidden.
    pos += isDirectionCorrect ? kNudge : -kNudge;
    newTracPos = marker->transform().position();
    if (newTracPos != tracPos) {
        marker->SetActive(true);
        _update = false;
    }
}

void JobList::CancelJob() {
    if (Prefs::Job::JobID() == 0) return;
    GameObject* truck = scene_.truck ? scene_.truck() : nullptr;
    SetActive(Child(truck, "Static"), true);
    // Zeroed before the panel is rebuilt, since the id is what makes SetCurrentJobMenu take its
    // no-job branch. It also makes a second call return at the top, so the penalty is taken once.
    Prefs::Job::SetJobID(0);
    for (GameObject* trailer : platform::FindAllWithTag("Trailer")) platform::Destroy(trailer);
    // The balance may go below zero.
    Prefs::SetMoney(Prefs::Money() - Prefs::Job::Reward() / 5);
    SetText(&gameObject(), "Panel/Profile/Panel/Balance", TsTools::MoneyStr(Prefs::Money()));
    Prefs::SetIsTrailerContacted(false);
    if (GameObject* dashboard = platform::Find(paths::kDashboard))
        dashboard->SendMessage("SetLabels");
    SetActive(platform::Find(paths::kTruckArrow), false);
    if (scene_.trailerChanged) scene_.trailerChanged();
    SetCurrentJobMenu();
    // The destination is still stored although the id is 0. It is checked because it becomes part
    // of the scene path.
    const std::string to = Prefs::Job::To();
    if (Custom::CityFromName(to))
        platform::Destroy(Child(platform::Find("Areas/DeliverAreas/" + to), "ParkSpot(Clone)"));
    // 1 is full condition, which the panel shows as 0 percent damage.
    Prefs::SetTrailerDamage(1);
    if (scene_.finishJob) scene_.finishJob();
    // With no job running the city offers jobs again; LoadMap applies the same rule when it shows
    // a city piece.
    ShowJobStation(Prefs::CurrentCity(), true);
    RouteStrip::Apply();
    platform::Resources::UnloadUnusedAssets();
}

}  // namespace fw
