/*
 * Fills the job board for the player's current city and carries a chosen job from list entry to
 * running job. SetList decides whether the list must be rebuilt; RefreshList pairs the city's
 * destinations with trailers, prices them and creates one entry per job. A pressed entry leads to
 * ShowJob, then to GetJob, which ends in Refuse or Accept. The buttons keep only a job id and look
 * it up in `jobs` again when pressed, since a rebuild replaces that list. Accept writes the job to
 * the profile and sets the scene up through the `scene_` callbacks, undoing its work if they
 * throw.
 */
#include "jobs/job_list.h"
#include "catalogue/scene_paths.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "catalogue/custom.h"
#include "catalogue/market_catalogue.h"
#include "catalogue/vehicle_catalogue.h"
#include "jobs/job_list_internal.h"
#include "jobs/route_strip.h"
#include "jobs/set_city.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/strings.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/spline.h"
#include "platform/sky/sky_controller.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"
#include "profile/ts_tools.h"
#include "services/constant.h"
#include "services/rewarded_ads_manager.h"

namespace fw {

using namespace job_detail;
using platform::GameObject;

namespace {

constexpr const char* kContent = "Jobs/ScrollView/Viewport/Content";
// A repeated trailer is drawn again at most this many more times.
constexpr int kRedraws = 11;
// Pay per kilometre before the surcharge for the trailer's level.
constexpr float kRateMin = 8, kRateMax = 12.1f;
// Entries are placed by hand: the third one sits at y = -175 - 2 * 168 = -511. The scrolled
// content gets 170 per entry, so five entries make it 850 high.
constexpr float kEntryX = 25, kEntryTop = -175, kEntryStep = 168, kEntryHeight = 170;

platform::Button* ButtonAt(GameObject* page, std::string_view relative) {
    return ChildComponent<platform::Button>(page, relative);
}

// The trailers open to a player of `level`, in catalogue order; the first of the catalogue when
// none is.
std::vector<const JobList::Trailer*> OpenTrailers(const std::vector<JobList::Trailer>& all,
                                                  int level) {
    // The result points into `all`, so it is good only while that vector is left unchanged.
    std::vector<const JobList::Trailer*> open;
    for (const JobList::Trailer& t : all)
        if (t.Level <= level) open.push_back(&t);
    // Keeps the result non-empty for any catalogue that has entries; it stays empty only when the
    // catalogue is.
    if (open.empty() && !all.empty()) open.push_back(&all.front());
    return open;
}

// The highlight is the Image on the entry's own object. Only that component is switched off, so
// the entry and its children stay active.
void HideHighlights(GameObject* content) {
    if (!content) return;
    for (platform::Transform* entry : content->transform().children())
        if (auto* highlight = entry->gameObject().GetComponent<platform::Image>())
            highlight->SetEnabled(false);
}

}  // namespace

std::vector<JobList::Trailer> JobList::CatalogueTrailers() {
    std::vector<Trailer> table;
    for (const MarketCatalogue::Entry& e : MarketCatalogue::Trailers())
        table.push_back({std::string(e.name), e.level,
                         platform::Resources::LoadAsset<platform::Sprite>(e.card)});
    return table;
}

// The lookup needs a mutable object, hence the cast in a const method. Paths are relative to the
// board's own object.
GameObject* JobList::Page(std::string_view relative) const {
    return Child(const_cast<GameObject*>(&gameObject()), relative);
}

// A catalogue or entry template that was set beforehand is kept; only missing ones get the
// defaults. `sc` stays null when the scene has no tractor.
void JobList::Awake() {
    if (!catalogue) catalogue = &CatalogueTrailers;
    if (!sampleJob) sampleJob = Page("Jobs/SampleJob");
    tractor = Child(platform::Find("Assets"), "MenuNavigation/Tractor");
    sc = tractor ? tractor->GetComponent<platform::SplineFollower>() : nullptr;
}

void JobList::OnEnable() {
    // Opening the page shows the job as it stands now.
    SetCurrentJobMenu();
}

// Returns false for an unknown name. Only GetJobFromAd reads the argument, and anything other than
// exactly "true" counts as false.
bool JobList::OnMessage(std::string_view method, std::string_view argument) {
    if (method == "SetList") {
        SetList();
    } else if (method == "SetCurrentJobMenu") {
        SetCurrentJobMenu();
    } else if (method == "CancelJob") {
        CancelJob();
    } else if (method == "WatchAd") {
        WatchAd();
    } else if (method == "GetJobFromAd") {
        GetJobFromAd(argument == "true");
    } else {
        return false;
    }
    return true;
}

void JobList::SetList() {
    SetActive(Page("Jobs"), true);
    if (auto* content = ChildComponent<platform::RectTransform>(&gameObject(), kContent))
        content->anchoredPosition = {0, 0};
    SetActive(Page("Company"), false);
    SetActive(Page("Panel"), false);

    const std::string current = Prefs::CurrentCity();
    // Reopening the board in the same city keeps the jobs and pay already drawn. An empty `city`
    // never matches, so a list that could not be built is tried again on the next call.
    if (!canRefresh && city == current && !city.empty()) return;
    canRefresh = false;
    if (GameObject* content = Page(kContent)) {
        // The loop runs over its own copy of the child list, so destroying entries cannot disturb
        // the iteration.
        const std::vector<platform::Transform*> entries = content->transform().children();
        for (platform::Transform* entry : entries) platform::Destroy(&entry->gameObject());
    }
    jobs.clear();
    trailers = catalogue ? catalogue() : CatalogueTrailers();

    if (Custom::CityFromName(current)) {
        SetActive(Page("Jobs/GoToCity"), false);
        city = current;
        RefreshList();
    } else {
        if (!current.empty())
            platform::LogWarning("the profile's current city \"{}\" is not a city", current);
        SetActive(Page("Jobs/GoToCity"), true);
        // Forgetting the city makes the next SetList go past its early return.
        city.clear();
        CancelSelection();
    }
}

// Draws new jobs and adds their entries. It does not remove old entries itself; SetList does that
// before calling it. With no valid current city it returns before touching anything.
void JobList::RefreshList() {
    const std::string current = Prefs::CurrentCity();
    if (!Custom::CityFromName(current)) return;
    const int level = PlayerLevel();
    jobs.clear();

    std::vector<SetCity::Job> destinations;
    GameObject* volume = platform::Find("Areas/Cities/" + current);
    if (auto* table = volume ? volume->GetComponent<SetCity>() : nullptr) {
        for (const SetCity::Job& row : table->jobs) {
            if (row.Km > 0) {
                destinations.push_back(row);
                continue;
            }
            // A job with no distance has no pay per kilometre to show.
            static std::set<std::string> reported;
            // The set lives as long as the program and is keyed by the start city, so each city is
            // reported once, with the first such destination met.
            if (reported.insert(current).second)
                platform::LogWarning("{}: the destination {} has no distance and is not offered",
                                     current, Custom::CityName(row.City));
        }
    } else {
        platform::LogWarning("there is no destination table at \"Areas/Cities/{}\"", current);
    }

    const std::vector<const Trailer*> open = OpenTrailers(trailers, level);
    if (open.empty()) {
        platform::LogWarning("the trailer catalogue is empty: no jobs at {}", current);
        // Without destinations the loops below do not run, so `open` is never indexed while empty.
        destinations.clear();
    }
    platform::Random& random = platform::GlobalRandom();
    // For an empty list the size minus one would be -1; the clamp keeps the bound at 0.
    const int last = std::max(static_cast<int>(open.size()) - 1, 0);
    std::vector<int> drawn;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        // One draw plus up to eleven redraws look for a trailer not used yet. The cap is what ends
        // the search when there are more destinations than open trailers, for example six
        // destinations and three trailers; a repeat is then accepted.
        int index = random.Range(0, last);
        for (int again = 0;
             again < kRedraws && std::find(drawn.begin(), drawn.end(), index) != drawn.end();
             ++again)
            index = random.Range(0, last);
        drawn.push_back(index);
    }
    // `drawn` keeps its order while the destinations move, so this also mixes which trailer goes
    // to which city. It has to come before the ids are given out, as those follow the shuffled
    // order.
    random.Shuffle(destinations);

    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const Trailer& t = *open[static_cast<std::size_t>(drawn[i])];
        const float r = random.Range(kRateMin, kRateMax);
        const float km = static_cast<float>(destinations[i].Km);
        Job job;
        // Ids start at 1 because a JobID of 0 in the profile means that no job is running.
        job.JobID = static_cast<int>(i) + 1;
        job.From = current;
        job.To = std::string(Custom::CityName(destinations[i].City));
        job.Km = destinations[i].Km;
        // Distance times rate, plus a fiftieth of that per trailer level. With 500 km, a rate of
        // 10 and level 25 this gives 5000 + 5000 * 0.5 = 7500.
        job.Reward = km * r + km * r * (static_cast<float>(t.Level) / 50.f);
        job.RequiredLevel = t.Level;
        job.Name = t.Name;
        job.TrailerSprite = t.Image;
        jobs.push_back(std::move(job));
    }

    GameObject* content = Page(kContent);
    GameObject* sample = sampleJob.get();
    if (!content || !sample) {
        platform::LogWarning("the job board has no list or no entry template");
    } else {
        const Lang lang = Language();
        // The button handlers hold this reference instead of a bare pointer, so a press after the
        // board is gone does nothing.
        const platform::Ref<JobList> self(this);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const Job& job = jobs[i];
            GameObject& entry = platform::Instantiate(*sample, &content->transform());
            entry.SetActive(true);
            entry.SetName(fmt::format("Job{}", job.JobID));
            if (auto* rect = entry.GetComponent<platform::RectTransform>())
                rect->anchoredPosition = {kEntryX, kEntryTop - kEntryStep * static_cast<float>(i)};
            // Any language other than these two leaves the template's header text as it is.
            if (lang == Lang::Zh) SetText(&entry, "Header/Text", "前往- " + job.To);
            if (lang == Lang::En) SetText(&entry, "Header/Text", "To- " + job.To);
            SetText(&entry, "Reward/Value", TsTools::MoneyStr(job.Reward));
            SetText(&entry, "Distance/Value", fmt::format("{} KM", job.Km));
            SetText(&entry, "Load/Value", job.Load);
            // The division is sound because rows without a positive distance were dropped above. A
            // reward of 7500 over 500 km shows 15 per kilometre, level surcharge included.
            SetText(&entry, "Rating",
                    TsTools::MoneyStr(job.Reward / static_cast<float>(job.Km), true) + " / KM");
            if (level < job.RequiredLevel)
                SetText(&entry, "Lvl/Text", fmt::format("Lvl {}", job.RequiredLevel));
            else
                SetActive(Child(&entry, "Lvl"), false);
            // The mark is changed only when the level and the trailer both fit; otherwise the
            // template's state stands.
            if (level >= job.RequiredLevel && Prefs::GetTruckBought(job.Name)) {
                SetActive(Child(&entry, "IsOk/Ok"), true);
                SetActive(Child(&entry, "IsOk/NotOk"), false);
            }
            // Without a catalogue picture the entry shows no empty frame.
            if (auto* picture = ChildComponent<platform::Image>(&entry, "Trailer")) {
                picture->sprite = job.TrailerSprite;
                picture->SetEnabled(job.TrailerSprite != nullptr);
            }
            if (auto* button = entry.GetComponent<platform::Button>()) {
                // Drops whatever the entry took over from the template, so a press runs only the
                // handler added here.
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([self, id = job.JobID] {
                    if (JobList* board = self.get()) board->ShowJob(id, false);
                });
            }
        }
        if (auto* rect = content->GetComponent<platform::RectTransform>())
            rect->sizeDelta = {1, kEntryHeight * static_cast<float>(jobs.size())};
    }

    // Ids start at 1 again in each rebuild, so a take button left from the old list would take a
    // different job with the same number.
    CancelSelection();

    // The first fill shows no block; every later one covers the header for three seconds.
    if (refreshedTime == 0) {
        refreshedTime = 1;
    } else {
        // One countdown at a time: a rebuild during a block starts it again from 3.
        StopTask(block_);
        wfs = 3;
        SetText(&gameObject(), "Jobs/Header/Block/Text", "3");
        SetActive(Page("Jobs/Header/Block"), true);
        block_ = StartTask(SetBlock(), "SetBlock");
        ++refreshedTime;
    }
}

// Counts 3, 2, 1, 0 in real seconds, so the game's time scale does not stretch it. At 0 it hides
// the block and puts the text and `wfs` back to 3 for the next run.
platform::Task JobList::SetBlock() {
    for (;;) {
        co_await platform::WaitForRealSeconds{1};
        --wfs;
        SetText(&gameObject(), "Jobs/Header/Block/Text", std::to_string(wfs));
        if (wfs != 0) continue;
        SetActive(Page("Jobs/Header/Block"), false);
        SetText(&gameObject(), "Jobs/Header/Block/Text", "3");
        wfs = 3;
        co_return;
    }
}

// Looks the route objects up afresh on each call; the result is empty when the navigation objects
// are absent.
std::vector<GameObject*> JobList::Routes() {
    std::vector<GameObject*> routes;
    if (GameObject* navs = Child(platform::Find("Assets"), "MenuNavigation/Navs"))
        for (platform::Transform* t : navs->transform().children())
            routes.push_back(&t->gameObject());
    return routes;
}

// The normal state of a pin is "Image" shown and "To" hidden; ShowJob reverses the two for the
// chosen destination.
void JobList::ResetPins() {
    GameObject* pins = Child(platform::Find("Assets"), "MenuNavigation/Canvas/Pins");
    if (!pins) return;
    for (platform::Transform* pin : pins->transform().children()) {
        SetActive(Child(&pin->gameObject(), "To"), false);
        SetActive(Child(&pin->gameObject(), "Image"), true);
    }
}

// Returns the board to having nothing chosen: the take button is dead, and routes, pins and
// highlights are cleared. The listener goes too, so no old job id stays attached.
void JobList::CancelSelection() {
    if (platform::Button* get = ButtonAt(&gameObject(), "Jobs/GetJob/Button")) {
        get->SetInteractable(false);
        get->onClick.RemoveAllListeners();
    }
    for (GameObject* route : Routes()) route->SetActive(false);
    ResetPins();
    HideHighlights(Page(kContent));
}

// The pointer leads into `jobs` and ends with the next rebuild, so callers use it at once or copy
// the job. Null means no such id.
const JobList::Job* JobList::GetJobByID(int ID) const {
    for (const Job& job : jobs)
        if (job.JobID == ID) return &job;
    return nullptr;
}

// Only selects: it marks the entry, its route and its pin and arms the take button, but records
// nothing. An unknown id leaves the present selection alone.
void JobList::ShowJob(int JobID, bool /*sure*/) {
    const Job* t = GetJobByID(JobID);
    if (!t) return;
    GameObject* content = Page(kContent);
    HideHighlights(content);
    if (auto* highlight = ChildComponent<platform::Image>(content, fmt::format("Job{}", JobID)))
        highlight->SetEnabled(true);
    // Both city names must occur in the route's name, in either order, so one route object serves
    // both directions.
    for (GameObject* route : Routes())
        route->SetActive(platform::Contains(route->name(), t->To) &&
                         platform::Contains(route->name(), t->From));
    ResetPins();
    if (GameObject* pin = Child(platform::Find("Assets"), "MenuNavigation/Canvas/Pins/" + t->To)) {
        SetActive(Child(pin, "To"), true);
        SetActive(Child(pin, "Image"), false);
    }
    if (platform::Button* get = ButtonAt(&gameObject(), "Jobs/GetJob/Button")) {
        get->SetInteractable(true);
        // Without this, each entry looked at earlier would still be taken along with the last one.
        get->onClick.RemoveAllListeners();
        const platform::Ref<JobList> self(this);
        get->onClick.AddListener([self, id = t->JobID] {
            if (JobList* board = self.get()) board->GetJob(id, false, false);
        });
    }
}

// Normally runs twice for one job: first with `sure` false, which opens the question, then from
// the Yes button with `sure` true. The checks run both times. `isRewarded` lifts the level and
// ownership conditions but not the rule of one running job.
void JobList::GetJob(int JobID, bool sure, bool isRewarded) {
    if (Prefs::Job::JobID() != 0) {
        // One job at a time: a second would leave the first one's trailer and route behind.
        platform::LogWarning("a job is running: job {} is not taken", JobID);
        SetActive(Page("Jobs/Warn"), false);
        return;
    }
    const Job* found = GetJobByID(JobID);
    if (!found) {
        platform::LogWarning("there is no job {} on the list", JobID);
        return;
    }
    // A copy, so the job stays whole even if `jobs` changes during the calls below.
    const Job t = *found;
    // Stored before a refusal, so that GetJobFromAd can take up the job that was just refused.
    lastJobID = JobID;
    const bool levelOk = PlayerLevel() >= t.RequiredLevel;
    const bool owned = Prefs::GetTruckBought(t.Name);
    if (!(levelOk && owned) && !isRewarded) {
        Refuse(t, levelOk, owned);
        return;
    }
    if (sure) {
        Accept(t);
        return;
    }
    SetActive(Page("Jobs/Warn"), true);
    SetActive(Page("Jobs/Warn/Sure"), true);
    SetActive(Page("Jobs/Warn/NotOk"), false);
    if (platform::Button* yes = ButtonAt(&gameObject(), "Jobs/Warn/Sure/Yes")) {
        yes->onClick.RemoveAllListeners();
        const platform::Ref<JobList> self(this);
        yes->onClick.AddListener([self, id = t.JobID] {
            if (JobList* board = self.get()) board->GetJob(id, true, false);
        });
    }
}

// Shows the reason in the "NotOk" half of the warning and hides the "Sure" half, as both share one
// window. In a language other than English or Chinese the texts already there remain.
void JobList::Refuse(const Job& t, bool levelOk, bool owned) {
    const int r = t.RequiredLevel;
    const Lang lang = Language();
    std::string text;
    if (lang == Lang::En) {
        if (!levelOk && !owned)
            text = fmt::format("You need to be Level {} and a trailer suitable for this job", r);
        else if (!levelOk)
            text = fmt::format("You need to be Level {} to get this job", r);
        else
            text =
                "You don't own a trailer suitable for this job, you can buy this trailer from "
                "garage>";
        SetText(&gameObject(), "Jobs/Warn/NotOk/Ad/Text", "GetNow");
    } else if (lang == Lang::Zh) {
        if (!levelOk && !owned)
            text = fmt::format("你需要达到 {} 级以及一辆合适的卡车才能胜任这份工作", r);
        else if (!levelOk)
            text = fmt::format("你需要达到 {} 级才能胜任这份工作", r);
        else
            text = "你没有适合这项工作的卡车，你可以从车库购买";
        SetText(&gameObject(), "Jobs/Warn/NotOk/Ad/Text", "立即解锁");
    }
    if (lang != Lang::Other) SetText(&gameObject(), "Jobs/Warn/NotOk/Text", text);
    if (platform::Button* ad = ButtonAt(&gameObject(), "Jobs/Warn/NotOk/Ad"))
        ad->SetInteractable(true);
    SetActive(Page("Jobs/Warn"), true);
    SetActive(Page("Jobs/Warn/NotOk"), true);
    SetActive(Page("Jobs/Warn/Sure"), false);
}

void JobList::Accept(const Job& t) {
    // Everything the job names is checked before the profile records it, so a job is never
    // recorded that has no trailer or no route.
    const char* missing = nullptr;
    // The first check that fails names the missing part for the log. The trailer's name becomes
    // part of a template path, so an empty one or one with a slash is turned away before the
    // lookup.
    if (!Custom::CityFromName(t.From) || !Custom::CityFromName(t.To))
        missing = "known start and destination cities";
    else if (t.Name.empty() || platform::Contains(t.Name, "/") ||
             !platform::Resources::HasTemplate("Trailer/" + t.Name))
        missing = "trailer template";
    else if (!platform::Find("Areas/SpawnPoints/" + t.From + "/TrailerSpawn"))
        missing = "trailer spawn point";
    else if (!scene_.spawnTrailer)
        missing = "way to spawn its trailer";
    if (missing) {
        platform::LogError("job {} ({} → {}, \"{}\") has no {}: not taken", t.JobID, t.From, t.To,
                           t.Name, missing);
        SetActive(Page("Jobs/Warn"), false);
        return;
    }

    // A clean route state: no progress saved for an earlier job is carried into this one.
    if (scene_.finishJob) scene_.finishJob();
    // The scene callbacks below are handed nothing about the job, so the profile is filled first.
    // From here GetJob turns other jobs away.
    Prefs::Job::SetJobID(t.JobID);
    Prefs::Job::SetName(t.Name);
    Prefs::Job::SetFrom(t.From);
    Prefs::Job::SetTo(t.To);
    Prefs::Job::SetKm(t.Km);
    Prefs::Job::SetReward(t.Reward);
    // The start time comes from the running sky clock; without a sky the time stored in the
    // profile is used.
    auto* sky = platform::FindComponent<platform::SkyController>();
    Prefs::Job::SetTime(sky ? sky->dateTime().Ticks() : Prefs::Time());
    Prefs::SetIsTrailerContacted(false);

    try {
        scene_.spawnTrailer();
        if (scene_.setNavigation) scene_.setNavigation(true, false);
    } catch (const std::exception& e) {
        // Undoes the setup: the trailer and parking spot are destroyed, the route is ended, and
        // the dashboard text and arrow are cleared. Setting JobID to 0 lets GetJob accept jobs
        // again, whatever the other job fields still hold.
        platform::LogError("job {} could not be set up: {}; it is dropped", t.JobID, e.what());
        for (GameObject* trailer : platform::FindAllWithTag("Trailer")) platform::Destroy(trailer);
        if (GameObject* area = platform::Find("Areas/DeliverAreas/" + t.To))
            platform::Destroy(Child(area, "ParkSpot(Clone)"));
        if (scene_.finishJob) scene_.finishJob();
        Prefs::Job::SetJobID(0);
        Prefs::SetIsTrailerContacted(false);
        SetText(platform::Find(paths::kDashboardBottomBar), "CurrentJob", "");
        SetActive(platform::Find(paths::kTruckArrow), false);
        SetActive(Page("Jobs/Warn"), false);
        RouteStrip::Apply();
        return;
    }

    SetActive(Page("Jobs/Warn"), false);
    SetActive(Page("Jobs"), false);
    SetActive(Page("Panel"), true);
    SetCurrentJobMenu();
    // With a job running, the current city's job marker on the map is hidden.
    ShowJobStation(Prefs::CurrentCity(), false);
    RouteStrip::Apply();
}

void JobList::WatchAd() {
    // The completion action is built on the first request and reused for later ones.
    if (!videoAction_) videoAction_ = RewardedAdsManager::CompletionAction("GetJob");
    Constant::instance().openVideo(videoAction_);
}

// Works in two steps: with false it swaps the warning for the "JobFromAd" window, with true it
// takes the job. That second call passes both flags, so neither the question nor the level and
// ownership conditions apply.
void JobList::GetJobFromAd(bool getJobNow) {
    if (!getJobNow) {
        SetActive(Page("Jobs/Warn"), false);
        SetActive(Page("Jobs/JobFromAd"), true);
        return;
    }
    SetActive(Page("Jobs/JobFromAd"), false);
    GetJob(lastJobID, true, true);
}

// The town's name occurs twice in the path, as in "Cities/X/XRepair/Jobs" for a town X. A name
// that is not a known city is ignored.
void JobList::ShowJobStation(std::string_view town, bool shown) {
    if (!Custom::CityFromName(town)) return;
    const std::string name(town);
    SetActive(Child(platform::Find(paths::kMap), "Cities/" + name + "/" + name + "Repair/Jobs"),
              shown);
}

}  // namespace fw
