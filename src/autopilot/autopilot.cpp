#include "autopilot/autopilot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "autopilot/bow_probe.h"
#include "catalogue/custom.h"
#include "catalogue/market_catalogue.h"
#include "catalogue/scene_paths.h"
#include "jobs/job_list.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/traffic/traffic.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"

namespace fw {

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Vec3;

constexpr int kDone = 0, kAgain = 1, kFailed = 2;

/// The first-run tutorial, copied under "UI".
constexpr const char* kTutorial = "UI/Tutorial(Clone)";

/// Tractor units are about this long between the axles, m.
constexpr float kWheelbase = 4.2f;
/// The fastest it drives on a motorway, whatever the limit, km/h.
constexpr float kCruiseKmh = 80;
/// Sideways grip it allows itself in curves (m/s²) and the braking it plans with (m/s²).
constexpr float kCurveGrip = 1.4f;
constexpr float kPlannedBraking = 0.8f;
/// From the truck's origin to its front bumper, m; and the gap it keeps to a car ahead.
constexpr float kFrontOverhang = 3.5f;
constexpr float kStandingGap = 9.f;
/// Lanes are this wide: passing keeps one lane to the left.
constexpr float kLaneWidth = 3.5f;
/// How long it waits behind a car that stands before it passes (game s), and how fast it passes.
constexpr double kPassAfterSeconds = 15;
constexpr float kPassingKmh = 20;
/// Further than this from the trailer, it drives the yard road in before lining up, m; and how
/// fast it drives in the yard, km/h.
constexpr float kFarFromTrailer = 100;
constexpr float kYardKmh = 20;
/// Turning in the yard: the speed on full lock (km/h), the room it keeps at the nose (m), how far
/// a three-point turn's reverse leg goes (m), and how far in front of the trailer's kingpin its
/// fifth wheel must be before it may turn onto the trailer's line (m).
constexpr float kTurnKmh = 6;
constexpr float kTurnRoom = 2.f;
constexpr float kTurnBackMetres = 7.f;
constexpr float kClearOfNose = 6.f;
/// After a reverse leg, how long it waits before it backs up again, game s.
constexpr double kTurnPause = 2;
/// The bow probe: the furthest it looks along the way (m), the braking it allows itself for what
/// it sees (m/s²), the gap it stops short by (m), and how long it waits before it goes round (s).
constexpr float kProbeRange = 30;
/// It follows the track in steps this long, m.
constexpr float kProbeStep = 3;
constexpr float kProbeBraking = 2.5f;
constexpr float kBowGap = 3;
constexpr double kBowWaitSeconds = 10;
/// Going round it, it first backs off until it has this much room before it (m), or this long (s).
constexpr float kGoRoundRoom = 14;
constexpr double kGoRoundBackSeconds = 15;
/// Pressing on this long without moving, it backs off at this speed for this long (game s).
constexpr double kHeldSeconds = 12;
constexpr float kBackOffKmh = 4;
constexpr double kBackOffSeconds = 4;
/// A truck that has moved less than this in kBlockedSeconds is blocked, m.
constexpr float kProgressMetres = 8.f;
/// How long a panel button may take to appear before a UI step gives up, real s.
constexpr double kUiPatience = 4;

Vec3 RightOf(const Vec3& d) {
    return {d.z, 0.f, -d.x};
}

float SignedDegrees(const Vec3& from, const Vec3& to) {
    const float c = glm::dot(from, to);
    const float s = glm::dot(RightOf(from), to);
    return std::atan2(s, c) * kDegrees;
}

std::string Clock(double seconds) {
    const long t = static_cast<long>(std::max(0.0, seconds));
    return fmt::format("{:02}:{:02}:{:02}", t / 3600, t / 60 % 60, t % 60);
}

GameObject* Find(std::string_view path) {
    return Engine::Current().scene().Find(path);
}

bool Shown(std::string_view path) {
    const GameObject* o = Find(path);
    return o && o->activeInHierarchy();
}

double Now(Engine& engine) {
    return engine.time().realtimeSinceStartup;
}

/// The garage's pages, from the pause panel's header.
constexpr const char* kGarageTab = "UI/SettingsPanel/Header/Garage";
constexpr const char* kTrailersTab = "UI/SettingsPanel/Garage/TrailersTab";
constexpr const char* kRescueClose = "UI/RescueMenu/Window/Close";

/// The board's own job of that id, when the page is there.
const JobList::Job* BoardJob(int id) {
    GameObject* page = Find(paths::kNavigationPage);
    const JobList* board = page ? page->GetComponent<JobList>() : nullptr;
    return board ? board->GetJobByID(id) : nullptr;
}

/// The job entries on the board that a finger can reach: shown, inside the list's viewport.
/// `below` counts the entries further down the list than the viewport shows; `unowned` gets the
/// trailers of the entries refused only because the player has none.
std::vector<int> ReachableEntries(std::vector<std::string>& refused, int& below,
                                  std::vector<std::string>& unowned) {
    below = 0;
    std::vector<int> open;
    GameObject* viewport = Find(paths::kJobsViewport);
    const platform::Rect view = viewport ? platform::ScreenRectOf(*viewport) : platform::Rect{};
    for (int n = 1; n <= 64; ++n) {
        const std::string path = fmt::format("{}/Job{}", paths::kJobEntries, n);
        GameObject* entry = Find(path);
        if (!entry) break;
        if (!Hands::CanPress(path)) continue;
        const platform::Vec2 c = platform::ScreenCenterOf(*entry);
        if (viewport && !view.Contains(c)) {
            if (c.y < view.y) ++below;
            continue;
        }
        // A locked entry shows the level it needs; an open one ticks "IsOk/Ok" (the level and a
        // suitable trailer of the player's own).
        GameObject* lvl = platform::OptionalChild(entry, "Lvl");
        GameObject* ok = platform::OptionalChild(entry, "IsOk/Ok");
        if (lvl && lvl->activeInHierarchy()) {
            const auto* t = platform::OptionalChildComponent<platform::Text>(entry, "Lvl/Text");
            refused.push_back(fmt::format("Job{} ({})", n, t ? t->text : "locked"));
            continue;
        }
        if (!ok || !ok->activeInHierarchy()) {
            // The entries keep the tick they were built with: a trailer bought since counts.
            const JobList::Job* job = BoardJob(n);
            if (job && Prefs::GetTruckBought(job->Name)) {
                open.push_back(n);
                continue;
            }
            if (job) unowned.push_back(job->Name);
            refused.push_back(fmt::format("Job{} (no trailer for it)", n));
            continue;
        }
        open.push_back(n);
    }
    return open;
}

}  // namespace

struct Autopilot::UiStep {
    std::string path;   ///< clicked when it can be pressed, unless `custom` is set
    double wait = 0.8;  ///< real seconds after it before the next step
    std::function<int(Engine&)> custom;
    bool optional = false;          ///< skipped when it cannot be pressed
    double patience = kUiPatience;  ///< real seconds it may take before it gives up
};

Autopilot::Autopilot(std::function<bool()> enabled) : enabled_(std::move(enabled)) {}
Autopilot::~Autopilot() = default;

int Autopilot::Order() const {
    return platform::UiSystem::kOrder - 11;
}

void Autopilot::Say(Engine& engine, const std::string& text) {
    std::string line = fmt::format("autodrive {} {}", Clock(engine.time().time), text);
    platform::LogInfo("{}", line);
    lines_.push_back(std::move(line));
}

void Autopilot::Enter(Engine& engine, Stage stage) {
    stage_ = stage;
    stageSince_ = Now(engine);
    passUntil_ = -1;
    standingSince_ = -1;
    heldSince_ = -1;
    backUntil_ = -1;
    bowSince_ = -1;
    turnBackUntil_ = -1;
    turnEnded_ = -1e9;
    pressedSince_ = -1;
    markTime_ = engine.time().time;
    markAlong_ = -1;
    TruckState truck;
    if (driver_.Read(truck)) markPosition_ = truck.position;
}

void Autopilot::SceneUnloading(Engine&) {
    // The scene's fingers and panels go with it.
    hands_.Forget();
    ui_.clear();
    uiNext_ = 0;
    uiDone_ = nullptr;
    track_.Clear();
    approach_.Clear();
    stage_ = Stage::Starting;
}

void Autopilot::Queue(std::vector<UiStep> steps, std::function<void(Engine&, bool)> done) {
    ui_ = std::move(steps);
    uiNext_ = 0;
    uiAt_ = 0;
    uiGiveUp_ = 0;
    uiDone_ = std::move(done);
}

bool Autopilot::RunUi(Engine& engine) {
    if (ui_.empty()) return false;
    const double now = Now(engine);
    if (now < uiAt_) return true;
    bool ok = true;
    if (uiNext_ < ui_.size()) {
        const UiStep& step = ui_[uiNext_];
        if (uiGiveUp_ == 0) uiGiveUp_ = now + step.patience;
        int result = kAgain;
        if (step.custom)
            result = step.custom(engine);
        else if (Hands::CanPress(step.path))
            result = hands_.Click(engine, step.path) ? kDone : kAgain;
        else if (step.optional)
            result = kDone;
        if (result == kAgain && now > uiGiveUp_) {
            platform::LogWarning("autodrive: \"{}\" did not answer (step {} of {})", step.path,
                                 uiNext_ + 1, ui_.size());
            result = kFailed;
        }
        if (result == kAgain) return true;
        if (result == kDone) {
            uiAt_ = now + step.wait;
            uiGiveUp_ = 0;
            // The last step's wait runs before the sequence counts as done.
            if (++uiNext_ < ui_.size() || now < uiAt_) return true;
        }
        ok = result == kDone;
    }
    auto done = std::move(uiDone_);
    ui_.clear();
    uiNext_ = 0;
    uiDone_ = nullptr;
    if (done) done(engine, ok);
    return true;
}

void Autopilot::Dismiss(Engine& engine) {
    const double now = Now(engine);
    if (now < nextDismiss_) return;
    const std::string tutorial = std::string(kTutorial) + "/" + paths::kTutorialClose;
    // A dry tank (or a stop at a filling station) offers fuel and repairs: a driver pays. That
    // comes before the engine's start button, which cannot start a dry engine.
    if (Hands::CanPress(paths::kRepairGasPay)) {
        hands_.Click(engine, paths::kRepairGasPay);
        nextDismiss_ = now + 1.0;
        Say(engine, "paid for fuel and repairs");
        return;
    }
    for (const std::string& path :
         {tutorial, std::string(paths::kWarnOk), std::string(paths::kFuelRunOut),
          std::string(paths::kStartEngine)}) {
        if (Hands::CanPress(path)) {
            hands_.Click(engine, path);
            nextDismiss_ = now + 1.0;
            return;
        }
    }
}

void Autopilot::OnWelcome(Engine& engine) {
    const double now = Now(engine);
    if (now < nextWelcome_) return;
    nextWelcome_ = now + 2.0;
    // A first launch asks for a name, a quality tier and a rating first; the defaults do.
    for (const char* path :
         {paths::kWelcomeEnterNameOk, paths::kWelcomeQualityOk, paths::kWelcomeVoteLater,
          paths::kWelcomeButtonsPlay, paths::kWelcomePlay}) {
        if (!Hands::CanPress(path)) continue;
        hands_.Click(engine, path);
        Say(engine,
            fmt::format("pressed {} in the welcome scene",
                        std::string_view(path).substr(std::string_view(path).rfind('/') + 1)));
        return;
    }
}

void Autopilot::BeforeInput(Engine& engine) {
    // The switch lives in the profile: read twice a second, not every frame.
    if (Now(engine) >= nextSwitchRead_) {
        nextSwitchRead_ = Now(engine) + 0.5;
        switchOn_ = enabled_ && enabled_();
    }
    const bool on = switchOn_;
    if (!on) {
        if (wasEnabled_) {
            hands_.LiftAll(engine);
            ui_.clear();
            Say(engine, "switched off");
        }
        wasEnabled_ = false;
        return;
    }
    if (!wasEnabled_) {
        wasEnabled_ = true;
        stage_ = Stage::Starting;
        cancelled_ = 0;
        Say(engine, "switched on");
    }
    const std::string& scene = engine.scenes().activeSceneName();
    if (scene == "Welcome") return OnWelcome(engine);
    if (scene != "Main") return;
    hands_.Update(engine);
    if (RunUi(engine)) return;

    TruckState truck;
    if (!driver_.Read(truck)) return;
    // The parking panel opens on the way in at the destination; the completion panel follows it.
    if (stage_ == Stage::Route && (Shown(paths::kJobDone) || Shown(paths::kAutopark)))
        Enter(engine, Stage::Parking);
    if (stage_ != Stage::Parking) Dismiss(engine);

    switch (stage_) {
        case Stage::Starting:
            // The opening (the camera flight, the engine start, the first-run tutorial) first.
            if (!truck.engineRunning || !truck.canControl || Shown(paths::kStartEngine) ||
                Shown(kTutorial) || Shown(paths::kWarn))
                stageSince_ = Now(engine);
            if (Now(engine) - stageSince_ < 3) return;
            Say(engine, fmt::format("driving in {}", Prefs::CurrentCity().empty()
                                                         ? std::string("the open country")
                                                         : Prefs::CurrentCity()));
            if (Prefs::Job::JobID() == 0)
                Enter(engine, Stage::TakeJob);
            else if (Prefs::IsTrailerContacted())
                Enter(engine, Stage::Route);
            else
                Enter(engine, Stage::ToTrailer);
            return;
        case Stage::TakeJob:
            // A job that could not be cancelled is still the job: the board offers no other.
            if (Prefs::Job::JobID() != 0) {
                Enter(engine, Prefs::IsTrailerContacted() ? Stage::Route : Stage::ToTrailer);
                return;
            }
            if (Now(engine) < retryAt_ || std::abs(truck.kmh) > 0.8f) {
                Drive(engine, truck, 0, 0);
                return;
            }
            driver_.LetGo(engine, hands_);
            // A job cancelled out on the road leaves no board to take the next one from.
            if (!Custom::CityFromName(Prefs::CurrentCity())) return TowToDepot(engine);
            return StartJobBoard(engine);
        case Stage::ToTrailer:
            WatchProgress(engine, truck);
            return ToTrailer(engine, truck);
        case Stage::Route:
            WatchProgress(engine, truck);
            return Route(engine, truck);
        case Stage::Parking:
            return Parking(engine, truck);
        case Stage::Rescue:
        case Stage::GaveUp:
            Drive(engine, truck, 0, 0);
            return;
    }
}

void Autopilot::Drive(Engine& engine, const TruckState& truck, float kmh, float steerDegrees) {
    wantedKmh_ = kmh;
    driver_.Pedals(engine, hands_, truck, kmh);
    driver_.Steer(engine, hands_, truck, Driver::InputFor(truck, steerDegrees));
}

void Autopilot::StartJobBoard(Engine&) {
    // What the chooser has seen so far: the entries passed over, by name, told once each.
    auto passed = std::make_shared<std::vector<std::string>>();
    auto unowned = std::make_shared<std::vector<std::string>>();
    std::vector<UiStep> steps;
    steps.push_back({paths::kPause, 1.0, {}});
    steps.push_back({paths::kSettingsNavigationTab, 0.8, {}, true});
    steps.push_back({paths::kJobsTab, 1.5, {}});
    // Where the list's content stood when last looked at: a list still gliding after a drag
    // takes a touch as a stop, not as a tap on an entry, so the finger waits for it to rest.
    auto resting = std::make_shared<platform::Vec2>(-1e9f, -1e9f);
    UiStep choose{"a job entry", 0.8, [this, passed, unowned, resting](Engine& e) {
                      if (hands_.Dragging()) return kAgain;
                      if (GameObject* content = Find(paths::kJobEntries)) {
                          const platform::Vec2 at = platform::ScreenRectOf(*content).min();
                          const bool still = glm::distance(at, *resting) < 0.5f;
                          *resting = at;
                          if (!still) return kAgain;
                      }
                      std::vector<std::string> refused;
                      int below = 0;
                      const std::vector<int> open = ReachableEntries(refused, below, *unowned);
                      for (const std::string& r : refused) {
                          if (std::find(passed->begin(), passed->end(), r) != passed->end())
                              continue;
                          passed->push_back(r);
                          Say(e, "passed over " + r);
                      }
                      if (!open.empty())
                          return hands_.Click(
                                     e, fmt::format("{}/Job{}", paths::kJobEntries, open.front()))
                                     ? kDone
                                     : kAgain;
                      // Further down the list, as a finger scrolls it.
                      if (below > 0) {
                          GameObject* view = Find(paths::kJobsViewport);
                          const float h = view ? platform::ScreenRectOf(*view).height : 0.f;
                          hands_.Drag(e, paths::kJobsViewport, {0.f, h * 0.5f}, 0.6);
                          return kAgain;
                      }
                      if (passed->empty()) return kAgain;
                      buyTrailer_ = CheapestTrailer(e, *unowned);
                      return kFailed;
                  }};
    choose.patience = 30;
    steps.push_back(std::move(choose));
    steps.push_back({paths::kGetJobButton, 0.8, {}});
    steps.push_back({paths::kGetJobYes, 1.0, {}});
    steps.push_back({paths::kSettingsResume, 1.0, {}});
    buyTrailer_.clear();
    Queue(std::move(steps), [this](Engine& e, bool ok) {
        if (!ok && !buyTrailer_.empty()) return BuyTrailer(e, std::exchange(buyTrailer_, {}));
        if (ok && Prefs::Job::JobID() != 0) {
            Say(e, fmt::format("took the job {} to {} ({} KM, {}) with the trailer {}",
                               Prefs::Job::From(), Prefs::Job::To(), Prefs::Job::Km(),
                               TsTools::MoneyStr(Prefs::Job::Reward()), Prefs::Job::Name()));
            couplePhase_ = 0;
            coupleTries_ = 0;
            rescueTried_ = false;
            Enter(e, Stage::ToTrailer);
            return;
        }
        Say(e, "found no job the level allows on the board; trying again in 30 s");
        if (Hands::CanPress(paths::kSettingsResume)) hands_.Click(e, paths::kSettingsResume);
        retryAt_ = Now(e) + 30;
    });
}

std::string Autopilot::CheapestTrailer(Engine& engine, const std::vector<std::string>& names) {
    const MarketCatalogue::Entry* cheapest = nullptr;
    for (const MarketCatalogue::Entry& t : MarketCatalogue::Trailers())
        if (std::find(names.begin(), names.end(), t.name) != names.end() &&
            !Prefs::GetTruckBought(std::string(t.name)) && (!cheapest || t.price < cheapest->price))
            cheapest = &t;
    if (!cheapest) return {};
    if (Prefs::Money() >= cheapest->price) return std::string(cheapest->name);
    const std::string why =
        fmt::format("cannot afford the trailer {} for {} the jobs need (money {})", cheapest->name,
                    TsTools::MoneyStr(cheapest->price), TsTools::MoneyStr(Prefs::Money()));
    if (why != unaffordableSaid_) {
        unaffordableSaid_ = why;
        Say(engine, why);
    }
    return {};
}

void Autopilot::BuyTrailer(Engine&, const std::string& name) {
    const auto all = MarketCatalogue::Trailers();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const MarketCatalogue::Entry& t) { return t.name == name; });
    assert(it != all.end());
    const float price = it->price;
    // From the job board the pause panel stays open: its header leads to the garage.
    std::vector<UiStep> steps;
    steps.push_back({kGarageTab, 1.0, {}});
    steps.push_back({kTrailersTab, 1.0, {}});
    steps.push_back(
        {fmt::format("{}/ScrollView/Viewport/Content/{}", paths::kGarageTrailers, name), 0.8, {}});
    steps.push_back({std::string(paths::kGarageBuy) + "/Sure/Yes", 1.0, {}});
    Queue(std::move(steps), [this, name, price](Engine& e, bool ok) {
        if (ok && Prefs::GetTruckBought(name))
            Say(e, fmt::format("bought the trailer {} for {}", name, TsTools::MoneyStr(price)));
        else
            Say(e, fmt::format("could not buy the trailer {} in the garage", name));
        if (Hands::CanPress(paths::kSettingsResume)) hands_.Click(e, paths::kSettingsResume);
        // Back to the board for the job it was bought for; a failed purchase waits as before.
        retryAt_ = Now(e) + (ok ? 1.5 : 30);
    });
}

void Autopilot::ToTrailer(Engine& engine, const TruckState& truck) {
    GameObject* trailer = platform::FindWithTag("Trailer");
    if (Prefs::IsTrailerContacted()) {
        Say(engine, "coupled the trailer");
        track_.Clear();
        routeSaid_ = false;
        return Enter(engine, Stage::Route);
    }
    if (!trailer || Prefs::Job::JobID() == 0) {
        Drive(engine, truck, 0, 0);
        if (Now(engine) - stageSince_ > 10) {
            Say(engine, "found no trailer for the job");
            CancelJob(engine, "there is no trailer to couple");
        }
        return;
    }
    const GameObject* pin = platform::OptionalChild(trailer, paths::kConnectPoint);
    const Vec3 kingpin = pin ? pin->transform().position() : trailer->transform().position();
    // The trailer's nose is where its kingpin is.
    const Vec3 nose = Flat(kingpin - trailer->transform().position());
    const Vec3 rel = truck.fifthWheel - kingpin;
    const float s = glm::dot(Vec3(rel.x, 0, rel.z), nose);
    const float side = glm::dot(Vec3(rel.x, 0, rel.z), RightOf(nose));
    const float heading = SignedDegrees(nose, truck.forward);

    // Far from the trailer (a job taken out at the plaza): back into the yard by its road first.
    if (approach_.empty() && couplePhase_ == 0 &&
        glm::length(Vec3(rel.x, 0, rel.z)) > kFarFromTrailer) {
        if (GameObject* route = Find(paths::kNavigationRoute))
            for (platform::Transform* piece : route->transform().children())
                if (piece->gameObject().name().find("Exit") != std::string::npos &&
                    approach_.BuildPiece(piece->gameObject(), true)) {
                    approachAlong_ = approach_.Locate(truck.position, 0, approach_.length());
                    Say(engine, "heading back into the yard for the trailer");
                    break;
                }
    }
    if (!approach_.empty()) {
        approachAlong_ = approach_.Locate(truck.position, std::max(0.f, approachAlong_ - 5), 60);
        const float left = approach_.length() - approachAlong_;
        if (left < 10) {
            approach_.Clear();
        } else {
            const float look = std::clamp(7.f + 0.55f * std::abs(truck.kmh) / 3.6f, 8.f, 14.f);
            const Vec3 target = approach_.PointAt(approachAlong_ + look);
            const float kmh = std::min(kYardKmh, std::max(6.f, left * 0.8f));
            Drive(engine, truck, kmh,
                  PursuitDegrees(truck.fifthWheel, truck.forward, target, kWheelbase));
            return;
        }
    }
    if (Hands::CanPress(paths::kControlsConnectTrailer)) {
        Drive(engine, truck, 0, 0);
        if (std::abs(truck.kmh) < 0.5f) hands_.Click(engine, paths::kControlsConnectTrailer);
        return;
    }
    if (couplePhase_ == 0) {
        const double now = engine.time().time;
        // The reverse leg of a three-point turn: back a few metres with the wheels the other way
        // round, then forward again.
        if (now < turnBackUntil_) {
            const bool room = !BowProbe::Look(truck, kTurnRoom, false).seen();
            // The nose swinging round into what it met: straight back out instead.
            const BowProbe::Sight front = BowProbe::Look(truck, kTurnRoom);
            if (front.seen() && front.metres < kTurnRoom * 0.3f) turnSteer_ = 0;
            if (room && glm::length(truck.position - turnFrom_) < kTurnBackMetres)
                return Drive(engine, truck, -kTurnKmh, turnSteer_);
            turnBackUntil_ = -1;
            turnEnded_ = now;
            pressedSince_ = -1;
        }
        // Out along the trailer's line, facing away from it, until square in front of its nose.
        // Facing back towards the trailer, it first turns round on full lock the way that brings
        // its nose round soonest; from beside or behind the trailer it goes round the trailer's
        // front corner on its own side, never across the trailer.
        const float targetS = std::clamp(s + 10.f, 16.f, 60.f);
        Vec3 target = kingpin + nose * targetS;
        if (s < kClearOfNose)
            target = kingpin + nose * 18.f + RightOf(nose) * (side >= 0 ? 8.f : -8.f);
        float degrees = PursuitDegrees(truck.fifthWheel, truck.forward, target, kWheelbase);
        const bool turningRound = std::abs(heading) > 90 && s >= kClearOfNose;
        if (turningRound) degrees = heading > 0 ? -90.f : 90.f;
        float kmh = std::abs(side) > 20                            ? 20.f
                    : std::abs(side) > 6 || std::abs(heading) > 30 ? 12.f
                                                                   : 7.f;
        if (turningRound || std::abs(degrees) > 20) kmh = kTurnKmh;
        // The nose meets something (a lamp post, a wall, the trailer itself): a three-point turn.
        const BowProbe::Sight bow = BowProbe::Look(truck, kTurnRoom + 4.f);
        if (bow.seen()) kmh = std::min(kmh, std::max(kTurnKmh, bow.metres * 2.f));
        const bool pressing = std::abs(truck.kmh) < 0.5f && truck.direction > 0;
        if (!pressing)
            pressedSince_ = -1;
        else if (pressedSince_ < 0)
            pressedSince_ = now;
        const bool blocked = bow.seen() && bow.metres < kTurnRoom;
        // Just back from a reverse leg with the nose still at it: it holds rather than press on.
        if (blocked && now - turnEnded_ < kTurnPause) return Drive(engine, truck, 0, degrees);
        if (blocked || (pressedSince_ >= 0 && now - pressedSince_ > 4)) {
            turnBackUntil_ = now + 12;
            turnFrom_ = truck.position;
            turnSteer_ = degrees >= 0 ? -90.f : 90.f;
            pressedSince_ = -1;
            Say(engine, blocked ? fmt::format("the nose meets {}: backing up to turn", bow.what)
                                : std::string("held at the nose: backing up to turn"));
            return Drive(engine, truck, 0, turnSteer_);
        }
        Drive(engine, truck, kmh, degrees);
        const bool square = s >= 14 && std::abs(side) < 0.5f && std::abs(heading) < 10;
        if (square || (s > 58 && std::abs(side) < 3)) {
            couplePhase_ = 1;
            Say(engine,
                fmt::format("lined up {:.0f} m in front of the trailer; backing under it", s));
        }
        return;
    }
    // Backing along the line: the reverse steers the back of the truck towards a point behind.
    const Vec3 target = kingpin + nose * std::max(s - 6.f, -3.f);
    const Vec3 back = -truck.forward;
    const float steer = -PursuitDegrees(truck.fifthWheel, back, target, kWheelbase);
    Drive(engine, truck, s > 10 ? -7.f : s > 5 ? -4.f : -2.5f, steer);
    const bool missed = s < -1.5f || (s < 4 && (std::abs(side) > 0.8f || std::abs(heading) > 8));
    if (missed) {
        ++coupleTries_;
        couplePhase_ = 0;
        Say(engine, fmt::format("missed the kingpin ({:.1f} m aside); lining up again", side));
        if (coupleTries_ >= 5) StartRescue(engine);
    }
}

void Autopilot::Route(Engine& engine, const TruckState& truck) {
    if (track_.empty()) {
        GameObject* route = Find(paths::kNavigationRoute);
        if (!route || !route->activeInHierarchy() || !track_.Build(*route)) {
            Drive(engine, truck, 0, 0);
            if (Now(engine) - stageSince_ > 15) CancelJob(engine, "there is no route to follow");
            return;
        }
        along_ = track_.Locate(truck.position, 0, track_.length());
        if (!routeSaid_) {
            routeSaid_ = true;
            Say(engine,
                fmt::format("on the road to {}: {} pieces, {:.1f} km of road", Prefs::Job::To(),
                            track_.pieces().size(), track_.length() / 1000.f));
        }
    }
    along_ = track_.Locate(truck.position, std::max(0.f, along_ - 5.f), 80.f);
    const float mps = std::abs(truck.kmh) / 3.6f;
    const float look = std::clamp(7.f + 0.55f * mps, 8.f, 22.f);
    // A car standing in the lane for a while (broken down, or waiting for a gap it will never
    // get with the truck behind it) is passed on the other lane, slowly.
    const bool passing = passUntil_ > along_;
    const Vec3 tangent = track_.TangentAt(along_ + look);
    const Vec3 target =
        track_.PointAt(along_ + look) + RightOf(tangent) * (passing ? passShift_ : 0.f);
    const float steer = PursuitDegrees(truck.fifthWheel, truck.forward, target, kWheelbase);

    float limit = std::min(kCruiseKmh, RoadLimit(truck)) / 3.6f;
    for (float d = 0; d <= 160; d += 8) {
        const float k = track_.Curvature(along_ + look * 0.5f + d);
        const float curve = std::sqrt(kCurveGrip / std::max(k, 1e-4f));
        limit = std::min(limit, std::sqrt(curve * curve + 2 * kPlannedBraking * d));
    }
    const float left = track_.length() - along_;
    limit =
        std::min(limit, std::max(2.f, std::sqrt(2 * kPlannedBraking * std::max(0.f, left - 4))));
    float standingCar = -1;
    limit = std::min(limit, TrafficLimit(truck, &standingCar));
    if (passing) limit = std::min(limit, kPassingKmh / 3.6f);
    // Anything else in the way (a car standing across a junction, a dropped load) is seen along
    // the way the truck is about to go, and it stops short of it: the rays follow the track (the
    // lane it keeps) in short steps, so a car waiting beside a bend is not taken for one in it.
    const Vec3 bumper = truck.position + truck.forward * BowProbe::kFront;
    const float range = std::min(mps * mps / (2 * kProbeBraking) + kBowGap + 8.f, kProbeRange);
    BowProbe::Sight bow;
    Vec3 from = bumper;
    float gone = 0;
    for (float d = kProbeStep; gone < range && !bow.seen(); d += kProbeStep) {
        const float s = along_ + BowProbe::kFront + d;
        Vec3 to = track_.PointAt(s) + RightOf(track_.TangentAt(s)) * (passing ? passShift_ : 0.f);
        to.y = bumper.y;
        const float step = std::min(glm::length(to - from), range - gone);
        if (step < 0.1f) break;
        bow = BowProbe::Cast(truck, from, to - from, step);
        if (bow.seen()) bow.metres += gone;
        gone += step;
        from = to;
    }
    if (bow.seen())
        limit = std::min(limit, std::sqrt(2 * kProbeBraking * std::max(0.f, bow.metres - kBowGap)));
    const double now = engine.time().time;
    // Standing before it a while, it backs off and goes round it, on the other side the next
    // time.
    if (bow.seen() && bow.metres < kBowGap + 3 && std::abs(truck.kmh) < 1 && now >= backUntil_) {
        if (bowSince_ < 0) bowSince_ = now;
        if (now - bowSince_ > kBowWaitSeconds && left > bow.metres + 30) {
            bowSince_ = -1;
            passShift_ = passing ? -passShift_ : -kLaneWidth;
            passUntil_ = along_ + BowProbe::kFront + bow.metres + 25;
            backUntil_ = now + kGoRoundBackSeconds;
            backClear_ = kGoRoundRoom;
            standingSince_ = -1;
            Say(engine,
                fmt::format("{} stands across the bow: backing off to go round it on the {}",
                            bow.what, passShift_ < 0 ? "left" : "right"));
        }
    } else if (!bow.seen() || bow.metres > kBowGap + 3) {
        bowSince_ = -1;
    }
    if (standingCar >= 0 && std::abs(truck.kmh) < 1 && !passing) {
        if (standingSince_ < 0) standingSince_ = now;
        if (now - standingSince_ > kPassAfterSeconds && left > standingCar - along_ + 30) {
            passUntil_ = standingCar + 30;
            passShift_ = -kLaneWidth;
            standingSince_ = -1;
            Say(engine, "passing a car that stands in the lane");
        }
    } else {
        standingSince_ = -1;
    }
    float kmh = std::max(limit * 3.6f, 0.f);
    if (left < 3) kmh = 0;
    if (kmh < 1.f) kmh = 0;
    // Pressing on and not moving: something stands across the bow. Back off a few metres and
    // try again, as a driver would to let it by.
    if (now < backUntil_ && (!bow.seen() || bow.metres < backClear_))
        return Drive(engine, truck, -kBackOffKmh, 0);
    if (kmh > 3 && std::abs(truck.kmh) < 0.5f) {
        if (heldSince_ < 0) heldSince_ = now;
        if (now - heldSince_ > kHeldSeconds) {
            heldSince_ = -1;
            backUntil_ = now + kBackOffSeconds;
            backClear_ = 1e9f;
            Say(engine, "held back by something in the way: backing off a little");
        }
    } else {
        heldSince_ = -1;
    }
    Drive(engine, truck, kmh, steer);
}

float Autopilot::RoadLimit(const TruckState& truck) const {
    float limit = kCruiseKmh;
    if (auto* traffic = platform::TrafficSystem::Find())
        for (platform::TrafficRoad* road : traffic->RoadsNear(truck.position, 12.f))
            limit = std::min(limit, road->speedLimitKmh);
    return limit;
}

float Autopilot::TrafficLimit(const TruckState& truck, float* blockedBy) const {
    float limit = 1e9f;
    auto* traffic = platform::TrafficSystem::Find();
    if (!traffic || track_.empty()) return limit;
    const bool passing = passUntil_ > along_;
    for (platform::TrafficCar* car : traffic->DrivingVehicles()) {
        const platform::Transform& t = car->gameObject().transform();
        const Vec3 p = t.position();
        const Vec3 rel(p.x - truck.position.x, 0, p.z - truck.position.z);
        if (glm::length(rel) > 140.f) continue;
        const float at = track_.Locate(p, along_, 120.f);
        const float ahead = at - along_;
        // Locate clamps a car behind the truck to the truck's own place: only one really in
        // front counts. While passing, the lane watched is the other one.
        const float offset = track_.Offset(p, at) - (passing ? passShift_ : 0.f);
        if (ahead <= 1 || glm::dot(rel, truck.forward) < 2 || std::abs(offset) > 2.2f) continue;
        // Only cars going our way: one crossing the plaza ahead or passing on the other lane
        // waits for the truck itself, and waiting for it in turn would block both.
        const float along = glm::dot(Flat(t.forward()), track_.TangentAt(at));
        if (along < 0.6f && !passing) continue;
        const float speed = std::max(0.f, car->speed() * along);
        const float rear = ahead + car->bodyLength * 0.5f - car->length;
        const float gap = rear - kFrontOverhang - kStandingGap;
        const float v =
            gap <= 0 ? 0.f : std::min(speed + 0.4f * gap, std::sqrt(2 * 2.f * gap) + speed);
        if (v < limit) {
            limit = v;
            if (blockedBy) *blockedBy = speed < 0.5f ? at : -1.f;
        }
    }
    return limit;
}

void Autopilot::Parking(Engine& engine, const TruckState& truck) {
    Drive(engine, truck, 0, 0);
    if (Shown(paths::kJobDone)) {
        if (Now(engine) - stageSince_ < 2.5) return;
        for (const char* path : {paths::kJobDoneContinue}) {
            if (!Hands::CanPress(path)) continue;
            hands_.Click(engine, path);
            ++delivered_;
            cancelled_ = 0;
            Say(engine,
                fmt::format("delivered to {}: {} jobs done, money {}, level {} ({} XP)",
                            Prefs::CurrentCity(), Prefs::CompetedJobs(),
                            TsTools::MoneyStr(Prefs::Money()), Prefs::Level(), Prefs::Xp()));
            track_.Clear();
            retryAt_ = Now(engine) + 2;
            Enter(engine, Stage::TakeJob);
            return;
        }
        return;
    }
    if (Shown(paths::kAutopark)) {
        if (std::abs(truck.kmh) < 0.5f && Hands::CanPress(paths::kAutoparkButton) &&
            Now(engine) - stageSince_ > 1.0) {
            hands_.Click(engine, paths::kAutoparkButton);
            Say(engine, fmt::format("parked automatically at {}", Prefs::Job::To()));
            stageSince_ = Now(engine);
        }
        return;
    }
    // Neither panel: back on the road, or on to the next job.
    if (Now(engine) - stageSince_ > 5)
        Enter(engine, Prefs::Job::JobID() != 0 && Prefs::IsTrailerContacted() ? Stage::Route
                                                                              : Stage::TakeJob);
}

void Autopilot::WatchProgress(Engine& engine, const TruckState& truck) {
    const double t = engine.time().time;
    // On the route only headway counts: backing off and going round an obstacle is not getting
    // anywhere.
    const bool onTrack = stage_ == Stage::Route && !track_.empty();
    const bool moved = onTrack ? along_ > markAlong_ + kProgressMetres
                               : glm::length(truck.position - markPosition_) > kProgressMetres;
    if (moved || (onTrack && markAlong_ < 0)) {
        markPosition_ = truck.position;
        markAlong_ = onTrack ? along_ : -1.f;
        markTime_ = t;
        return;
    }
    if (t - markTime_ > kBlockedSeconds) StartRescue(engine);
}

void Autopilot::StartRescue(Engine& engine) {
    const Stage was = stage_;
    TruckState truck;
    if (driver_.Read(truck))
        Say(engine, was == Stage::Route
                        ? fmt::format("stuck {:.1f} km along the route, at ({:.0f}, {:.0f})",
                                      along_ / 1000.f, truck.position.x, truck.position.z)
                        : fmt::format("stuck on the way to the trailer, at ({:.0f}, {:.0f})",
                                      truck.position.x, truck.position.z));
    Enter(engine, Stage::Rescue);
    driver_.LetGo(engine, hands_);
    if (!rescueTried_ && RescueOffered()) {
        rescueTried_ = true;
        Say(engine, "blocked for a minute: calling the road rescue");
        const Vec3 before = markPosition_;
        CallRescue([this, was, before](Engine& e, bool ok) {
            TruckState now;
            if (ok && driver_.Read(now) && glm::length(now.position - before) > 2.f) {
                Say(e, "the road rescue set the truck back on the road");
                track_.Clear();
                couplePhase_ = 0;
                Enter(e, was);
                return;
            }
            CancelJob(e, "the road rescue did not answer");
        });
        return;
    }
    CancelJob(engine, rescueTried_ ? "blocked again after the rescue"
                                   : "blocked for a minute, and "
                                     "there is no road rescue");
}

bool Autopilot::RescueOffered() {
    return Hands::CanPress(paths::kDashboardTowButton) && Find(paths::kRescueMenu);
}

void Autopilot::CallRescue(std::function<void(Engine&, bool)> then) {
    std::vector<UiStep> steps;
    steps.push_back({paths::kDashboardTowButton, 1.0, {}});
    steps.push_back({paths::kRescueYes, 3.0, {}});
    Queue(std::move(steps), [this, then = std::move(then)](Engine& e, bool ok) {
        // A rescue window left open stops the clock and covers the pause button.
        if (Shown(paths::kRescueMenu)) hands_.Click(e, kRescueClose);
        then(e, ok);
    });
}

void Autopilot::TowToDepot(Engine& engine) {
    if (!RescueOffered()) {
        if (!toldNoTow_) Say(engine, "out of town with no road rescue to take it to a depot");
        toldNoTow_ = true;
        retryAt_ = Now(engine) + 30;
        return;
    }
    Say(engine, "out of town without a job: calling the road rescue to the nearest depot");
    CallRescue([this](Engine& e, bool) {
        const bool inTown = Custom::CityFromName(Prefs::CurrentCity()).has_value();
        Say(e, inTown ? fmt::format("towed to the depot in {}", Prefs::CurrentCity())
                      : "the road rescue did not take it to a depot");
        track_.Clear();
        approach_.Clear();
        retryAt_ = Now(e) + (inTown ? 2 : 30);
        Enter(e, Stage::TakeJob);
    });
}

void Autopilot::CancelJob(Engine& engine, const std::string& why) {
    Enter(engine, Stage::Rescue);
    Say(engine, "cancelling the job: " + why);
    std::vector<UiStep> steps;
    steps.push_back({paths::kPause, 1.0, {}});
    steps.push_back({paths::kSettingsNavigationTab, 0.8, {}, true});
    steps.push_back({paths::kCurrentJobTab, 1.0, {}});
    steps.push_back({paths::kCancelJob, 0.8, {}});
    steps.push_back({paths::kCancelJobYes, 1.0, {}});
    steps.push_back({paths::kSettingsResume, 1.0, {}});
    Queue(std::move(steps), [this](Engine& e, bool ok) {
        if (Hands::CanPress(paths::kSettingsResume)) hands_.Click(e, paths::kSettingsResume);
        Say(e, ok && Prefs::Job::JobID() == 0 ? "cancelled the job from the board"
                                              : "could not cancel the job");
        track_.Clear();
        approach_.Clear();
        retryAt_ = Now(e) + 3;
        if (++cancelled_ >= kMostCancels) {
            Say(e, fmt::format("gave up after {} jobs cancelled in a row; it holds the truck "
                               "until switched off and on",
                               cancelled_));
            Enter(e, Stage::GaveUp);
            return;
        }
        Enter(e, Stage::TakeJob);
    });
}

void InstallAutopilot(Engine& engine, bool always) {
    if (always)
        engine.AddSystem(std::make_unique<Autopilot>([] { return true; }));
    else
        engine.AddSystem(std::make_unique<Autopilot>([] { return Prefs::Autodrive(); }));
}

}  // namespace fw
