/*
 * Lays the route of a job out of template pieces and measures how much of it the truck has driven.
 * SetNavigation copies the pieces and starts CalculateNavigationLength, which adds up their
 * lengths, turns the saved text back into records and starts the CalculateLeftLength loop. Each
 * round of that loop matches the pieces to their records by name, then updates the percentage, the
 * label and the bar. Until the saved text has been read back, SaveText hands out that text instead
 * of the records. FinishJob stops both tasks and resets the figures.
 */
#include "scene/route_progress.h"

#include <optional>

#include <algorithm>
#include <string>
#include <utility>

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "jobs/navigation_path.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "platform/core/component.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/spline.h"
#include "platform/ui/ui_widgets.h"
#include "profile/prefs.h"

namespace fw {

using platform::Child;
using platform::ChildComponent;
using platform::FindOptional;
using platform::FindOptionalComponent;
using platform::GameObject;
using platform::SetActive;
using platform::Vec3;

namespace {

constexpr const char* kRouteName = "NavigationPath";
// CalculateNavigationLength is started under this name and FinishJob stops it by the same one, so
// both must use this constant.
constexpr const char* kLengthTask = "CalculateNavigationLength";
// A piece counts as driven from 99 %; an unvisited piece is credited only within this distance of
// its start.
constexpr float kCompleted = 0.99f;
constexpr float kNearStart = 120;

// Pieces with "-" in their name are connectors: copied for the picture, never measured.
bool Measured(const GameObject& piece) {
    return !platform::Contains(piece.name(), "-");
}

// Zero without a spline: such a piece adds nothing to the total, and CalculateLeftLength makes no
// record for it.
float SplineLength(const GameObject& piece) {
    const auto* spline = piece.GetComponent<platform::Spline>();
    return spline ? spline->Length() : 0.f;
}

}  // namespace

// Each record ends in "|", the last one too, and ParseNavPercentage relies on that. Piece names
// must hold neither ":" nor "|", which part the fields and the records.
std::string RouteProgress::NavPercentageText(const std::vector<NavPercentage>& records) {
    std::string text;
    for (const NavPercentage& r : records)
        text += r.Name + ":" + platform::BoolText(r.Completed) + ":" +
                platform::FormatFloat(r.Lenght, platform::NumberLocale::Invariant()) + "|";
    return text;
}

std::vector<NavPercentage> RouteProgress::ParseNavPercentage(std::string_view text) {
    std::vector<NavPercentage> records;
    if (text.empty()) return records;
    // The last character is the "|" that closes the final record; it is dropped so that no empty
    // part follows that record.
    for (const std::string& part : platform::Split(platform::DropLastChar(text), "|")) {
        const std::vector<std::string> fields = platform::Split(part, ":");
        if (fields.size() < 3) {
            platform::LogWarning("saved route progress \"{}\" is not a record: skipped", part);
            continue;
        }
        // Written in the invariant notation, so that a change of the device's locale between runs
        // cannot misread it; texts saved in the device's own notation still read.
        std::optional<float> length =
            platform::ParseFloat(fields[2], platform::NumberLocale::Invariant());
        if (!length) length = platform::ParseFloat(fields[2]);
        // Just the exact word "True" marks a piece as completed; other spellings read as not
        // completed.
        records.push_back({fields[0], fields[1] == "True", length.value_or(0.f)});
    }
    return records;
}

GameObject* RouteProgress::navPath() const {
    return navPath_.get();
}
platform::Text* RouteProgress::kmLeft() const {
    return kmLeft_.get();
}
platform::Text* RouteProgress::kmLeftInside() const {
    return kmLeftInside_.get();
}
platform::Image* RouteProgress::bar() const {
    return bar_.get();
}

// The labels and the bar may be absent from the scene, so the methods that use them test the
// reference first.
void RouteProgress::BindDashboard() {
    kmLeft_ = FindOptionalComponent<platform::Text>(paths::kDashboardKmLeft);
    kmLeftInside_ = FindOptionalComponent<platform::Text>(paths::kDashboardCabKmLeft);
    bar_ = ChildComponent<platform::Image>(FindOptional(paths::kDashboard), "NavPercentage");
}

void RouteProgress::LoadSaved(std::string text) {
    savedPercentage_ = std::move(text);
    // An empty text leaves nothing to read back, so SaveText writes the live records at once.
    restorePending_ = !savedPercentage_.empty();
}

void RouteProgress::DropSaved() {
    savedPercentage_.clear();
    restorePending_ = false;
}

std::string RouteProgress::SaveText() const {
    return restorePending_ ? savedPercentage_ : NavPercentageText(navperc_);
}

void RouteProgress::SetNavigation(platform::Component& host, const platform::Ref<GameObject>& truck,
                                  bool instantiate, bool setActive) {
    // CalculateNavigationLength appends the records it reads back, so the list must be empty here
    // or a piece could be listed twice.
    navperc_.clear();
    if (!instantiate) {
        if (!setActive) return;
        SetActive(navPath_.get(), true);
        host.StartTask(CalculateNavigationLength(host, truck), kLengthTask);
        return;
    }

    // A route object left in the scene goes first, so that the old route does not lie over the new
    // one.
    platform::Destroy(platform::Find(kRouteName));
    GameObject& route = platform::NewObject(kRouteName);
    route.transform().SetPositionAndRotation({0, -2, 0}, platform::Euler(180, 0, 0));
    // A hidden route still gets its pieces below; a later call with `setActive` but without
    // `instantiate` shows and measures it.
    if (!setActive) route.SetActive(false);
    navPath_ = &route;

    const std::string from = Prefs::Job::From();
    const std::string to = Prefs::Job::To();
    if (!Custom::CityFromName(from) || !Custom::CityFromName(to)) {
        platform::LogWarning("the job's cities \"{}\" → \"{}\" are unknown: the route stays empty",
                             from, to);
        // navPath_ already holds the new, empty route; no parking spot is placed and no measuring
        // task is started.
        return;
    }
    GameObject* pieces = platform::Resources::Load("Navigation");
    if (!pieces) {
        platform::LogWarning("there is no \"Navigation\" template: the route stays empty");
    } else {
        // A job from A to B takes "City/AExit" and "City/BEnter". The "Enter" in the second name
        // also makes CalculateLeftLength measure that piece backwards.
        for (const std::string& end : {"City/" + from + "Exit", "City/" + to + "Enter"}) {
            if (GameObject* piece = Child(pieces, end))
                platform::Instantiate(*piece, &route.transform());
            else
                platform::LogWarning("the route has no piece \"{}\"", end);
        }
        for (const char* group : {"Roads", "Junction"}) {
            GameObject* holder = Child(pieces, group);
            if (!holder) continue;
            for (platform::Transform* child : holder->transform().children()) {
                const auto* nav = child->gameObject().GetComponent<NavigationPath>();
                if (!nav) continue;
                for (const NavigationPath::Navigate& entry : nav->NavigateTo) {
                    if (entry.From != from) continue;
                    // Each match lays one copy, so a piece must list a pair of cities once; listed
                    // twice, it would be laid twice and its length counted twice.
                    for (const std::string& city : entry.To)
                        if (city == to)
                            platform::Instantiate(child->gameObject(), &route.transform());
                }
            }
        }
    }

    GameObject* area = FindOptional("Areas/DeliverAreas/" + to);
    GameObject* park = Child(area, "ParkPoint");
    GameObject* spot = platform::Resources::Load("ParkSpot");
    if (area && park && spot)
        platform::Instantiate(*spot, park->transform().position(), park->transform().rotation(),
                              &area->transform());
    else
        platform::LogWarning("no parking spot at {}: {} is missing", to,
                             !area   ? "the delivery area"
                             : !park ? "its ParkPoint"
                                     : "the \"ParkSpot\" template");

    if (setActive) host.StartTask(CalculateNavigationLength(host, truck), kLengthTask);
}

platform::Task RouteProgress::CalculateNavigationLength(platform::Component& host,
                                                        const platform::Ref<GameObject>& truck) {
    co_await platform::WaitForSeconds{1};
    // Read after the wait, because the route may have been ended or replaced during that second.
    GameObject* route = navPath_.get();
    if (!route) co_return;
    float total = 0;
    for (platform::Transform* piece : route->transform().children())
        if (Measured(piece->gameObject())) total += SplineLength(piece->gameObject());
    totalLength_ = total;

    if (!savedPercentage_.empty())
        for (NavPercentage& r : ParseNavPercentage(savedPercentage_))
            navperc_.push_back(std::move(r));
    // The records now hold the saved progress. With the flag left set, SaveText would keep writing
    // the old text and newly driven pieces would be lost.
    restorePending_ = false;

    // Must be set before the loop is started, since CalculateLeftLength ends as soon as it finds
    // it false.
    calculatePerc_ = true;
    percTotalKm_ = static_cast<float>(Prefs::Job::Km());
    if (platform::Image* bar = bar_.get()) {
        bar->SetFillAmount(0);
        bar->gameObject().SetActive(true);
    }
    // An earlier loop is stopped first, so that showing the route again does not leave two loops
    // adding records.
    host.StopTask(leftLengthTask_);
    leftLengthTask_ = host.StartTask(CalculateLeftLength(truck), "CalculateLeftLength");
}

platform::Task RouteProgress::CalculateLeftLength(const platform::Ref<GameObject>& truck) {
    for (;;) {
        co_await platform::WaitForSeconds{3};
        if (!calculatePerc_) co_return;
        GameObject* route = navPath_.get();
        GameObject* tractor = truck.get();
        // A missing route or truck skips just this round; the loop goes on and looks again three
        // seconds later.
        if (!route || !tractor) continue;
        const Vec3 at = tractor->transform().position();

        // Summed afresh each round, so turning back on an unfinished piece lowers the progress
        // again.
        float finished = 0;
        for (platform::Transform* child : route->transform().children()) {
            GameObject& piece = child->gameObject();
            if (!Measured(piece)) continue;
            auto record =
                std::find_if(navperc_.begin(), navperc_.end(),
                             [&](const NavPercentage& r) { return r.Name == piece.name(); });
            // A completed piece counts with its whole recorded length wherever the truck is now.
            if (record != navperc_.end() && record->Completed) {
                finished += record->Lenght;
                continue;
            }
            const auto* nav = piece.GetComponent<NavigationPath>();
            // On these pieces the spline runs against the driving direction, so a truck at 0.25
            // along the spline has driven 0.75 of the piece.
            const bool backwards = (nav && !nav->IsArrowsStraight) ||
                                   platform::Contains(platform::ToLower(piece.name()), "enter");
            const auto* spline = piece.GetComponent<platform::Spline>();
            if (!spline || child->childCount() == 0) continue;
            platform::Transform* start = child->GetChild(backwards ? child->childCount() - 1 : 0);
            // The nearest point on a far-off piece can lie well along it, which would credit a
            // road not driven. The distance is tested just until the piece has a record, as the
            // truck then moves away from the start.
            if (record == navperc_.end() && glm::distance(at, start->position()) >= kNearStart)
                continue;

            const float s = spline->NearestRelativePosition(at);
            const float driven = backwards ? 1 - s : s;
            if (driven <= 0) continue;
            if (record == navperc_.end()) {
                navperc_.push_back({piece.name(), false, spline->Length()});
                // Adding a record may move the vector's storage, so the iterator is taken again.
                record = navperc_.end() - 1;
            }
            if (driven >= kCompleted) record->Completed = true;
            // A piece completed in this round still counts by its fraction: of 400 m at 0.995, 398
            // m now and the full 400 m from the next round on.
            finished += driven * spline->Length();
        }

        finishedLength_ = finished;
        // With 500 of 2000 driven the percentage is 100 - 1500 / 2000 * 100 = 25; a job of 80 km
        // then shows 80 - 0.8 * 25 = "60 KM".
        const float total = totalLength_;
        // A route with no measured piece has no progress to show.
        percent_ = total > 0 ? 100 - (total - finished) / total * 100 : 0;
        const float km = percTotalKm_;
        const std::string left =
            fmt::format("{} KM", platform::FloorToInt(km - km / 100 * percent_));
        // Just the label of the active view is written; after a camera change the other one
        // catches up at the next round.
        if (platform::Text* label = (isInside_ ? kmLeftInside_ : kmLeft_).get()) label->text = left;
        if (platform::Image* bar = bar_.get()) bar->SetFillAmount(percent_ / 100);
    }
}

void RouteProgress::FinishJob(platform::Component& host) {
    calculatePerc_ = false;
    navperc_.clear();
    // Both the stored text and the copy held here are cleared, so that the next job does not start
    // with this one's records.
    Prefs::SetNavPercentage("");
    DropSaved();
    if (platform::Text* label = kmLeft_.get()) label->text.clear();
    if (platform::Text* label = kmLeftInside_.get()) label->text.clear();
    finishedLength_ = percent_ = percTotalKm_ = totalLength_ = 0;
    host.StopTask(leftLengthTask_);
    // A length task still in its one-second wait could otherwise wake on the next job's route and
    // measure it as well.
    host.StopTask(kLengthTask);
    if (platform::Image* bar = bar_.get()) bar->gameObject().SetActive(false);
    platform::Destroy(navPath_.get());
    navPath_ = nullptr;
}

}  // namespace fw
