/*
 * Settles a delivered job and runs its completion panel. AutoPark computes the pay, writes the
 * profile, fills the panel and starts the TimeStop task, which slows the game and sets
 * startAnimate; from then on Update lets AnimateRing walk the experience ring from the old level
 * to the new one. The members set by AutoPark carry the start and end of that walk, and totalRew
 * keeps the pay for a later doubling. Continue undoes the slow motion, removes the trailer and
 * closes the panel.
 */
#include "jobs/job_functions.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>

#include "catalogue/custom.h"
#include "catalogue/scene_paths.h"
#include "jobs/job_list.h"
#include "jobs/job_list_internal.h"
#include "platform/audio/audio.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/sky/sky_controller.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "services/constant.h"
#include "services/rewarded_ads_manager.h"

namespace fw {

using namespace job_detail;
using platform::GameObject;

namespace {

// Given for parking by hand, the same number as money and as experience.
constexpr float kParkBonus = 100;
constexpr float kTimeStopWait = 0.35f;
constexpr float kSlowScale = 0.02f;
// Chosen together with kSlowScale: 0.0004 / 0.02 puts a physics step every 0.02 real seconds, so
// slowed motion does not jerk.
constexpr float kSlowFixedStep = 0.0004f;
constexpr float kMusicVolume = 0.5f;
// The shown distance strays from the job's by a whole number in -10 … 9.
constexpr int kDistanceLow = -10, kDistanceHigh = 9;

// Stored counters may hold anything: adding to them saturates rather than overflowing.
int Add(int a, int b) {
    // The sum is taken in 64 bits, where two ints cannot overflow, and then clamped: 2147483647 +
    // 1 stays 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::string XpLine(int have, int need) {
    return fmt::format("{} / {}", have, need);
}

// Runs one scene step of the settling; its failure is logged and the settling goes on, since the
// profile already holds the job's result.
template <typename F>
void Guarded(const char* step, F&& f) {
    // A failure skips the rest of its own step; the Guarded steps after it still run.
    try {
        f();
    } catch (const std::exception& e) {
        platform::LogError("job completion: {} failed: {}", step, e.what());
    }
}

}  // namespace

// `cargo` is the load's condition: 1 or more costs nothing, 0 or less costs a fifth of the reward.
// Damage is a negative amount, so it is added, not subtracted. A reward of 6000 at cargo 0.5,
// parked by hand, gives damage -600 and total 100 + 6000 - 600 = 5500; in experience, 100 + 1000 -
// 200 = 900.
JobFunctions::Settlement JobFunctions::Settle(float reward, float cargo, bool isAutoPark) {
    Settlement s;
    s.park = isAutoPark ? 0 : kParkBonus;
    s.damage = cargo >= 1 ? 0 : (reward / -5) * (1 - std::max(cargo, 0.f));
    s.total = s.park + reward + s.damage;
    s.rewardXp = reward / 6;
    s.damageXp = s.damage / 3;
    s.totalXp = s.park + reward / 6 + s.damage / 3;
    return s;
}

GameObject* JobFunctions::Panel(std::string_view relative) {
    return Child(&gameObject(), relative);
}

// A label the panel does not have is skipped silently.
void JobFunctions::SetLabel(std::string_view relative, const std::string& text) {
    if (auto* label = platform::OptionalChildComponent<platform::Text>(&gameObject(), relative))
        label->text = text;
}

void JobFunctions::AutoPark(bool isAutoPark) {
    // The job is settled once: a second press, a trigger of the same step or a panel shown again
    // later finds no job.
    if (Prefs::Job::JobID() == 0) return;

    // The job's values are read before the writes below end the job and reset the trailer's
    // condition.
    const float reward = Prefs::Job::Reward();
    const float cargo = Prefs::TrailerDamage();
    const std::string to = Prefs::Job::To();
    const int jobKm = Prefs::Job::Km();
    const std::int64_t jobTime = Prefs::Job::Time();
    const Settlement s = Settle(reward, cargo, isAutoPark);

    // The profile first, all of it, before any scene step that might fail: the job's end, the
    // pay, the experience and the statistics.
    Prefs::SetIsTrailerContacted(false);
    // Zero is the "no job" mark that the test at the top of AutoPark and both DeliverArea handlers
    // look for.
    Prefs::Job::SetJobID(0);
    // A job shorter than the distance's stray must not count backwards.
    const int km =
        std::max(0, Add(jobKm, platform::GlobalRandom().Range(kDistanceLow, kDistanceHigh)));
    Prefs::SetMoney(Prefs::Money() + reward + s.park + s.damage);
    // Kept for Double and DoubleReward, which take 0 to mean there is nothing to double.
    totalRew = s.total;
    doubled_ = false;

    // A stored level below 1 counts as 1, so the requirement is never 0 or less.
    lvlBefore = TsTools::PlayingLevel(Prefs::Level());
    xpBefore = Prefs::Xp();
    xpToLevelUp = TsTools::XpToLevelUp(lvlBefore);
    const float ringBefore = static_cast<float>(xpBefore) / static_cast<float>(xpToLevelUp);
    // The levels gained are all priced at the old level's requirement. With 900 of 1000 and 2300
    // gained, the sum 3200 raises 3 levels and leaves 200.
    const std::int64_t sum = static_cast<std::int64_t>(xpBefore) + platform::ToInt(s.totalXp);
    const std::int64_t levels = sum / xpToLevelUp;
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    // AnimateRing counts this down, and a panel closed halfway through can leave a remainder from
    // the job before.
    lvlRaised = 0;
    if (levels < 1) {
        Prefs::SetXp(static_cast<int>(std::clamp<std::int64_t>(sum, -kIntMax, kIntMax)));
    } else {
        // The cap keeps lvlBefore + lvlRaised within int.
        lvlRaised = static_cast<int>(std::min<std::int64_t>(levels, kIntMax - lvlBefore));
        Prefs::SetLevel(lvlBefore + lvlRaised);
        Prefs::SetXp(static_cast<int>(sum % xpToLevelUp));
    }
    // Where the animation ends, read back after the writes above; xpBefore, lvlBefore and
    // xpToLevelUp hold where it starts.
    xp = static_cast<float>(Prefs::Xp());
    xp2lvl = static_cast<float>(TsTools::XpToLevelUp(TsTools::PlayingLevel(Prefs::Level())));

    Prefs::SetCompetedJobs(Add(Prefs::CompetedJobs(), 1));
    Prefs::SetDistanceDriven(Add(Prefs::DistanceDriven(), km));
    Prefs::SetMoneyEarnt(Prefs::MoneyEarnt() + s.total);
    // 1 is the undamaged condition, for which Settle deducts nothing.
    Prefs::SetTrailerDamage(1);

    Guarded("ending the route", [&] {
        if (scene_.finishJob) scene_.finishJob();
        if (Custom::CityFromName(to))
            platform::Destroy(Child(platform::Find(fmt::format("{}/{}", paths::kDeliverAreas, to)),
                                    paths::kParkSpotClone));
    });

    Guarded("writing the panel", [&] {
        // The ring and the experience text are looked up once here and kept for AnimateRing, which
        // runs each frame. The ring starts at the fill from before this job.
        ring_ =
            platform::OptionalChildComponent<platform::Image>(&gameObject(), "Panel/Top/Logo/Ring");
        if (platform::Image* ring = ring_.get()) ring->SetFillAmount(ringBefore);
        xpText_ = platform::OptionalChildComponent<platform::Text>(&gameObject(), "Panel/Top/XP");
        SetActive(platform::Find(paths::kAutopark), false);

        SetLabel("Panel/Content/Reward", TsTools::MoneyStr(reward));
        SetLabel("Panel/Content/Park", isAutoPark ? "-" : TsTools::MoneyStr(kParkBonus));
        SetLabel("Panel/Content/Damage", TsTools::MoneyStr(s.damage));
        SetLabel("Panel/Content/Total", TsTools::MoneyStr(s.total));
        SetLabel("Panel/Content/RewardXP", TsTools::NumberStr(s.rewardXp) + " XP");
        SetLabel("Panel/Content/ParkXP", isAutoPark ? "-" : TsTools::NumberStr(kParkBonus) + " XP");
        SetLabel("Panel/Content/DamageXP", TsTools::NumberStr(s.damageXp) + " XP");
        SetLabel("Panel/Content/TotalXP", TsTools::NumberStr(s.totalXp) + " XP");
        SetLabel("Panel/Top/Dist/Text", fmt::format("{} KM", km));

        auto* sky = platform::FindComponent<platform::SkyController>();
        const std::int64_t now = sky ? sky->dateTime().Ticks() : Prefs::Time();
        // A clock behind the job's start shows no time rather than a negative one.
        const platform::TimeSpan span(
            std::max<std::int64_t>(0, platform::TimeSpan::Between(jobTime, now).Ticks()));
        SetLabel("Panel/Top/Time/Text",
                 fmt::format("{}d {}h {}m", span.Days(), span.Hours(), span.Minutes()));
        if (auto* line =
                platform::FindOptionalComponent<platform::Text>(paths::kDashboardCurrentJob))
            line->text.clear();

        // The old level and experience are written on purpose, since the animation counts up from
        // them.
        SetLabel("Panel/Top/Lvl", fmt::format("Lvl {}", lvlBefore));
        SetLabel("Panel/Top/XP", XpLine(xpBefore, xpToLevelUp));
    });
    Guarded("showing the panel", [&] { ShowPanel(); });

    Guarded("saving the drive", [&] {
        if (scene_.saveGame) scene_.saveGame();
    });
    Guarded("showing the job station",
            [&] { JobList::ShowJobStation(Prefs::CurrentCity(), true); });

    // A task left from an earlier settling must not run beside the new one, and the ring waits
    // until TimeStop sets startAnimate again.
    StopTask(timeStop_);
    startAnimate = false;
    timeStop_ = StartTask(TimeStop(), "TimeStop");
    SetDoubleButton(false);

    try {
        if (scene_.socialReports) scene_.socialReports();
        platform::Resources::UnloadUnusedAssets();
    } catch (...) {
        // The reports are a courtesy to the game services: the settling goes on without them.
    }

    // While gameOver stays set, later settlings do not send the state change again.
    if (!gameOver) {
        gameOver = true;
        Constant::instance().changeState(3);
    }
}

void JobFunctions::ShowPanel() {
    gameObject().SetActive(true);
    GameObject* truck = scene_.truck ? scene_.truck() : nullptr;
    SetActive(Child(truck, paths::kStatic), true);
}

// For Lang::Other the label keeps its present text; the button is still enabled or disabled.
void JobFunctions::SetDoubleButton(bool doubled) {
    const Lang lang = Language();
    if (lang != Lang::Other) {
        const char* text = doubled ? (lang == Lang::Zh ? "已领取" : "Doubled")
                                   : (lang == Lang::Zh ? "双倍奖励" : "Double reward");
        SetLabel("Panel/Double/Text", text);
    }
    if (auto* button = ChildComponent<platform::Button>(&gameObject(), "Panel/Double"))
        button->SetInteractable(!doubled);
}

// slowed_ and startAnimate are set last. Until the wait is over, EndSlowMotion therefore has
// nothing to restore and Update leaves the ring alone.
platform::Task JobFunctions::TimeStop() {
    co_await platform::WaitForSeconds{kTimeStopWait};
    platform::MuteAllSources();
    if (platform::AudioSource* old = music_.get()) platform::Destroy(old);
    // Added after the mute, so the music is the one thing heard.
    auto& music = gameObject().AddComponent<platform::AudioSource>();
    music.SetClip(scene_.menuSong ? scene_.menuSong() : nullptr);
    music.SetVolume(kMusicVolume);
    music.SetLoop(true);
    music.Play();
    music_ = &music;
    platform::Time::SetTimeScale(kSlowScale);
    platform::Time::SetFixedDeltaTime(kSlowFixedStep);
    slowed_ = true;
    startAnimate = true;
}

void JobFunctions::EndSlowMotion() {
    // A slow motion still waiting to start would begin after the panel closed.
    StopTask(timeStop_);
    startAnimate = false;
    if (platform::AudioSource* music = music_.get()) platform::Destroy(music);
    music_ = nullptr;
    // If the panel closes during the wait, nothing was muted or slowed here, so sound and time
    // scale are left untouched.
    if (!slowed_) return;
    slowed_ = false;
    // Only the menu layer is lifted: a source muted on purpose (the rain outside the cab) stays.
    platform::UnmuteAllSources();
    platform::Time::SetFixedDeltaTime(platform::VehicleSettings::Get().fixedTimeStep);
    platform::Time::SetTimeScale(1);
}

void JobFunctions::Continue() {
    EndSlowMotion();
    // Removes every object tagged "Trailer"; the hook after it tells the scene that the trailer
    // has changed.
    for (GameObject* trailer : platform::FindAllWithTag("Trailer")) platform::Destroy(trailer);
    if (scene_.trailerChanged) scene_.trailerChanged();
    if (GameObject* dashboard = platform::Find(paths::kDashboard))
        dashboard->SendMessage("SetLabels");
    platform::Resources::UnloadUnusedAssets();
    gameObject().SetActive(false);
}

// Only asks for the video; the money is added in DoubleReward. The action is made on first use and
// reused.
void JobFunctions::Double() {
    if (doubled_ || totalRew == 0) return;
    if (!videoAction_) videoAction_ = RewardedAdsManager::CompletionAction("Double");
    Constant::instance().openVideo(videoAction_);
}

void JobFunctions::DoubleReward() {
    // The dispatch reports a failure to the player: there must be a shown, undoubled completion.
    if (totalRew == 0 || !gameObject().activeInHierarchy())
        throw std::runtime_error("there is no completed job to double");
    if (doubled_) throw std::runtime_error("this job's pay has already been doubled");
    // Set before paying, so a repeated message throws instead of paying again. The pay is added a
    // second time: a total of 5500 adds another 5500 and the label shows 11000. Experience is not
    // doubled.
    doubled_ = true;
    Prefs::SetMoney(Prefs::Money() + totalRew);
    SetDoubleButton(true);
    SetLabel("Panel/Content/Total", TsTools::MoneyStr(totalRew * 2));
}

void JobFunctions::ShowParkUi(std::string_view item) {
    GameObject* panel = platform::FindOptional(paths::kAutopark);
    if (!panel) return;
    panel->SetActive(true);
    // Exactly one of the three items is shown; text other than "slider" or "wrong", such as
    // DeliverArea's "button", selects the button.
    const bool slider = item == "slider", wrong = item == "wrong";
    SetActive(platform::FindOptional(paths::kAutoparkButton), !slider && !wrong);
    SetActive(platform::FindOptional(paths::kAutoparkSlider), slider);
    SetActive(platform::FindOptional(paths::kAutoparkWrong), wrong);
}

void JobFunctions::Update() {
    // Real time is used because the game clock runs at 0.02 during the animation. It is measured
    // even when nothing animates, or the first animated frame would take all the time since as one
    // step.
    const float now = static_cast<float>(platform::Time::realtimeSinceStartup());
    time = now - lastRealTime;
    lastRealTime = now;
    if (!startAnimate) return;
    AnimateRing();
}

void JobFunctions::AnimateRing() {
    platform::Image* ring = ring_.get();
    platform::Text* label = xpText_.get();
    // Without a ring there is nothing to animate; the profile already holds the result.
    if (!ring) {
        startAnimate = false;
        return;
    }
    // While levels remain, each pass fills the ring to the top, raises the shown level and empties
    // it; the part below then settles on the final experience.
    if (lvlRaised != 0) {
        ring->SetFillAmount(platform::Lerp(ring->fillAmount(), 1, 3 * time));
        // Each step covers a share of what is left, so the count slows near the end and whole
        // numbers stall: 998 of 1000 at a share of 0.08 gives 998.16, again 998. From 0.93 it is
        // set to the full requirement instead.
        if (ring->fillAmount() >= 0.93f)
            xpBefore = xpToLevelUp;
        else
            xpBefore = platform::ToInt(platform::Lerp(static_cast<float>(xpBefore),
                                                      static_cast<float>(xpToLevelUp), 4 * time));
        if (label) label->text = XpLine(xpBefore, xpToLevelUp);
        // The fill only approaches 1, so 0.99 counts as full.
        if (ring->fillAmount() >= 0.99f) {
            ++lvlBefore;
            xpToLevelUp = TsTools::XpToLevelUp(lvlBefore);
            SetLabel("Panel/Top/Lvl", fmt::format("Lvl {}", lvlBefore));
            ring->SetFillAmount(0);
            --lvlRaised;
        }
        return;
    }
    // A requirement of 0 would divide by zero, so the ring then aims for full.
    const float target = xp2lvl > 0 ? xp / xp2lvl : 1;
    ring->SetFillAmount(platform::Lerp(ring->fillAmount(), target, time));
    xpBefore = platform::ToInt(platform::Lerp(static_cast<float>(xpBefore), xp, time / 1.5f));
    const int need = platform::ToInt(xp2lvl);
    if (label) label->text = XpLine(xpBefore, need);
    // Ends within 0.01 of the target, for example at 0.19 for 200 of 1000, and writes the exact
    // experience, as the slower count may still lag behind.
    if (ring->fillAmount() >= target - 0.01f) {
        if (label) label->text = XpLine(platform::ToInt(xp), need);
        startAnimate = false;
    }
}

bool JobFunctions::OnMessage(std::string_view method, std::string_view argument) {
    if (method == "AutoPark") {
        // Anything but "false", even an empty argument, counts as automatic parking and earns no
        // parking bonus.
        AutoPark(argument != "false");
        return true;
    }
    if (method == "Continue") {
        Continue();
        return true;
    }
    if (method == "Double") {
        Double();
        return true;
    }
    if (method == "DoubleReward") {
        DoubleReward();
        return true;
    }
    if (method == "ShowParkUi") {
        ShowParkUi(argument);
        return true;
    }
    return false;
}

}  // namespace fw
