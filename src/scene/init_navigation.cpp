/*
 * Builds the job's route from template pieces and measures how much of it the truck has driven.
 * SetNavigation lays or shows the route and starts CalculateNavigationLength, which sums the
 * length, restores saved records and starts the CalculateLeftLength loop. That loop updates the
 * records, which are matched to pieces by name, and from them the percentage, the km text and the
 * bar. FinishJob stops both tasks and resets the state they share.
 */
#include <algorithm>
#include <string>

#include "jobs/navigation_path.h"
#include "platform/base/mathf.h"
#include "platform/base/number_format.h"
#include "platform/core/resources.h"
#include "platform/core/spline.h"
#include "platform/base/strings.h"
#include "platform/ui/ui_widgets.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/init_internal.h"

namespace fw {

using namespace init_detail;
using platform::GameObject;
using platform::Vec3;

namespace {

constexpr const char* kRouteName = "NavigationPath";
// Naming the task lets FinishJob stop it without keeping a handle.
constexpr const char* kLengthTask = "CalculateNavigationLength";
// A piece counts as driven from 99 %; an unvisited piece is credited only within this distance of
// its start.
constexpr float kCompleted = 0.99f;
constexpr float kNearStart = 120;

// Pieces with "-" in their name are connectors: copied for the picture, never measured.
bool Measured(const GameObject& piece) {
    return !platform::Contains(piece.name(), "-");
}

// A piece without a spline counts as length 0 and adds nothing to the total.
float SplineLength(const GameObject& piece) {
    const auto* spline = piece.GetComponent<platform::Spline>();
    return spline ? spline->Length() : 0.f;
}

}  // namespace

// Every record ends in "|", the last one too, and ParseNavPercentage relies on that. Names go in
// unescaped, so a piece name must not contain ":" or "|".
std::string Init::NavPercentageText(const std::vector<NavPercentage>& records) {
    std::string text;
    for (const NavPercentage& r : records)
        text += r.Name + ":" + platform::BoolText(r.Completed) + ":" +
                platform::FormatFloat(r.Lenght) + "|";
    return text;
}

std::vector<Init::NavPercentage> Init::ParseNavPercentage(std::string_view text) {
    std::vector<NavPercentage> records;
    if (text.empty()) return records;
    // The closing "|" is dropped before the split, which would otherwise see an empty part after
    // it. "A:True:12.5|B:False:40|" thus yields two records, the first completed with length 12.5.
    for (const std::string& part : platform::Split(platform::DropLastChar(text), "|")) {
        const std::vector<std::string> fields = platform::Split(part, ":");
        if (fields.size() < 3) {
            platform::LogWarning("saved route progress \"{}\" is not a record: skipped", part);
            continue;
        }
        records.push_back(
            {fields[0], fields[1] == "True", platform::ParseFloat(fields[2]).value_or(0.f)});
    }
    return records;
}

// With `instantiate` false an already laid route is shown and measured again, or nothing but the
// clearing happens when `setActive` is false too. The records are emptied in each case, because
// the length task appends the saved ones.
void Init::SetNavigation(bool instantiate, bool setActive) {
    navperc.clear();
    if (!instantiate) {
        if (!setActive) return;
        SetActive(_navPath.get(), true);
        StartTask(CalculateNavigationLength(), kLengthTask);
        return;
    }

    platform::Destroy(platform::Find(kRouteName));
    GameObject& route = platform::NewObject(kRouteName);
    route.transform().SetPositionAndRotation({0, -2, 0}, platform::Euler(180, 0, 0));
    if (!setActive) route.SetActive(false);
    // Stored before the early return for unknown cities, so even an empty route can be found and
    // destroyed by FinishJob.
    _navPath = &route;

    const std::string from = Prefs::Job::From();
    const std::string to = Prefs::Job::To();
    if (!Custom::CityFromName(from) || !Custom::CityFromName(to)) {
        platform::LogWarning("the job's cities \"{}\" → \"{}\" are unknown: the route stays empty",
                             from, to);
        return;
    }
    GameObject* pieces = platform::Resources::Load("Navigation");
    if (!pieces) {
        platform::LogWarning("there is no \"Navigation\" template: the route stays empty");
    } else {
        // A job from A to B takes the pieces "City/AExit" and "City/BEnter"; a missing one is
        // logged and the rest of the route is still laid.
        for (const std::string& end : {"City/" + from + "Exit", "City/" + to + "Enter"}) {
            if (GameObject* piece = Child(pieces, end))
                platform::Instantiate(*piece, &route.transform());
            else
                platform::LogWarning("the route has no piece \"{}\"", end);
        }
        for (const char* group : {"Roads", "Junction"}) {
            GameObject* holder = Child(pieces, group);
            if (!holder) continue;
            // A piece joins the route when one of its entries starts at the job's origin and lists
            // the destination; each match makes one copy.
            for (platform::Transform* child : holder->transform().children()) {
                const auto* nav = child->gameObject().GetComponent<NavigationPath>();
                if (!nav) continue;
                for (const NavigationPath::Navigate& entry : nav->NavigateTo) {
                    if (entry.From != from) continue;
                    for (const std::string& city : entry.To)
                        if (city == to)
                            platform::Instantiate(child->gameObject(), &route.transform());
                }
            }
        }
    }

    // The parking spot is attached to the delivery area and not to the route, so destroying the
    // route does not remove it.
    GameObject* area = Expect("Areas/DeliverAreas/" + to);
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

    if (setActive) StartTask(CalculateNavigationLength(), kLengthTask);
}

platform::Task Init::CalculateNavigationLength() {
    co_await platform::WaitForSeconds{1};
    GameObject* route = _navPath.get();
    if (!route) co_return;
    float total = 0;
    for (platform::Transform* piece : route->transform().children())
        if (Measured(piece->gameObject())) total += SplineLength(piece->gameObject());
    _navPercTotalLength = total;

    // Records are appended, which relies on SetNavigation having emptied the list. The pending
    // mark is lifted only afterwards, so a save during the wait still writes the old text.
    if (!savedPercentage.empty())
        for (NavPercentage& r : ParseNavPercentage(savedPercentage))
            navperc.push_back(std::move(r));
    navRestorePending_ = false;

    // Must be set before the loop below is started, since CalculateLeftLength ends itself when it
    // finds this false.
    _calculatePerc = true;
    _percTotatlKm = static_cast<float>(Prefs::Job::Km());
    if (platform::Image* bar = NavPercImage.get()) {
        bar->SetFillAmount(0);
        bar->gameObject().SetActive(true);
    }
    // Showing the route again would otherwise leave two loops measuring the same records.
    StopTask(leftLengthTask_);
    leftLengthTask_ = StartTask(CalculateLeftLength(), "CalculateLeftLength");
}

// Adds up the driven length from scratch each round: a completed record counts in full, any other
// piece by its driven share. The wait comes first, so the first figures appear three seconds after
// the start.
platform::Task Init::CalculateLeftLength() {
    for (;;) {
        co_await platform::WaitForSeconds{3};
        if (!_calculatePerc) co_return;
        GameObject* route = _navPath.get();
        GameObject* tractor = Truck();
        // A missing route or truck costs only this round; the loop tries again after the next
        // wait.
        if (!route || !tractor) continue;
        const Vec3 at = tractor->transform().position();

        float finished = 0;
        for (platform::Transform* child : route->transform().children()) {
            GameObject& piece = child->gameObject();
            if (!Measured(piece)) continue;
            auto record = std::find_if(navperc.begin(), navperc.end(), [&](const NavPercentage& r) {
                return r.Name == piece.name();
            });
            // Completion is final, so a piece keeps its full length after the truck has left it.
            if (record != navperc.end() && record->Completed) {
                finished += record->Lenght;
                continue;
            }
            const auto* nav = piece.GetComponent<NavigationPath>();
            // Some pieces are driven against their spline. For these the last child marks the
            // start and the share is turned round: a spline position of 0.25 means 0.75 driven.
            const bool backwards = (nav && !nav->IsArrowsStraight) ||
                                   platform::Contains(platform::ToLower(piece.name()), "enter");
            const auto* spline = piece.GetComponent<platform::Spline>();
            if (!spline || child->childCount() == 0) continue;
            platform::Transform* start = child->GetChild(backwards ? child->childCount() - 1 : 0);
            // A nearest point on the spline exists however far away the truck is, so a piece
            // without a record must first be approached at its start. Once it has a record, the
            // distance no longer matters.
            if (record == navperc.end() && glm::distance(at, start->position()) >= kNearStart)
                continue;

            const float s = spline->NearestRelativePosition(at);
            const float driven = backwards ? 1 - s : s;
            if (driven <= 0) continue;
            if (record == navperc.end()) {
                navperc.push_back({piece.name(), false, spline->Length()});
                // Adding a record can move the vector's storage, so the iterator is taken afresh
                // before it is used below.
                record = navperc.end() - 1;
            }
            // In this round the piece still adds its measured share: 0.995 of a length of 200
            // gives 199, and the full recorded length counts from the next round.
            if (driven >= kCompleted) record->Completed = true;
            finished += driven * spline->Length();
        }

        _navPercFinishedLength = finished;
        const float total = _navPercTotalLength;
        // A route with no measured piece has no progress to show.
        _navYuzde = total > 0 ? 100 - (total - finished) / total * 100 : 0;
        const float km = _percTotatlKm;
        // With 100 of 400 driven the progress is 25 %, and a job of 80 km then shows 80 − 0.8 · 25
        // = "60 KM". Fractions are rounded down.
        const std::string left =
            fmt::format("{} KM", platform::FloorToInt(km - km / 100 * _navYuzde));
        if (platform::Text* label = (isInside ? KMLeftInside : KMLeft).get()) label->text = left;
        if (platform::Image* bar = NavPercImage.get()) bar->SetFillAmount(_navYuzde / 100);
    }
}

// Erases the saved progress in the profile and in memory, and lifts the pending mark, so that a
// later SaveGame writes the emptied records and not the old job's text.
void Init::FinishJob() {
    _calculatePerc = false;
    navperc.clear();
    Prefs::SetNavPercentage("");
    savedPercentage.clear();
    navRestorePending_ = false;
    if (platform::Text* label = KMLeft.get()) label->text.clear();
    if (platform::Text* label = KMLeftInside.get()) label->text.clear();
    _navPercFinishedLength = _navYuzde = _percTotatlKm = _navPercTotalLength = 0;
    // Both tasks may be alive here: the loop between two rounds, or the length task still in its
    // one-second wait.
    StopTask(leftLengthTask_);
    StopTask(kLengthTask);
    if (platform::Image* bar = NavPercImage.get()) bar->gameObject().SetActive(false);
    platform::Destroy(_navPath.get());
    _navPath = nullptr;
}

}  // namespace fw
