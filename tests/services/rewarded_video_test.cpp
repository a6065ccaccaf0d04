// Rewarded videos from request to reward: the bridge keeps one pending action, the host's
// "RewardSuccess" runs it once, and the dispatch hands each reward kind to its feature.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/scene_paths.h"
#include "content/health_scene.h"
#include "platform/base/strings.h"
#include "services/constant.h"
#include "services/reward_node.h"
#include "services/rewarded_ads_manager.h"
#include "services_fixture.h"

namespace fw {
namespace {

using platform::GameObject;

// Stands for a feature that grants rewards (rescue, stations, job board …): it answers the
// messages it is told to and writes down what it got.
class Feature : public platform::ComponentOf<Feature> {
  public:
    // Method names this feature accepts; OnMessage returns false for others, which the sender can
    // tell apart from a grant.
    std::vector<std::string> answers;
    // Accepted calls in order, written as "method(argument)": Rescue with "true" becomes
    // "Rescue(true)", and an empty argument leaves "DoubleReward()".
    std::vector<std::string> got;
    bool broken = false;
    bool OnMessage(std::string_view method, std::string_view argument) override {
        // The name is checked before `broken`, so a broken feature throws only for a message it
        // lists and still declines the rest.
        if (std::find(answers.begin(), answers.end(), method) == answers.end()) return false;
        if (broken) throw std::runtime_error("the feature broke");
        got.push_back(fmt::format("{}({})", method, argument));
        return true;
    }
};

// Counts its own updates, so a test can tell whether frames kept running after a reward failed.
class Counter : public platform::ComponentOf<Counter> {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

class RewardedVideoTest : public test::ServicesTest {
  protected:
    RewardedVideoTest() {
        ads = &At(paths::kRewardedAds).AddComponent<RewardedAdsManager>();
        rescue = &Answering(paths::kRescueMenu, {"Rescue"});
        VideoButton(paths::kRescueVideo);
        VideoButton(paths::kRepairGasWatch);
        dashboard = &Answering(paths::kDashboard, {"GasService", "RepairService"});
        jobs = &Answering(paths::kNavigationPage, {"GetJobFromAd"});
        VideoButton(paths::kNavigationJobFromAd);
        jobDone = &Answering("JobDone", {"DoubleReward"});
        VideoButton(paths::kJobDoneDouble);
        // Berlin is created before Munich, which puts it first in hierarchy order. The dispatch
        // cases that expect `station` rely on this order.
        station = &Answering("Map/Cities/Berlin/BerlinRepair", {"Repair", "Gas"});
        secondStation = &Answering("Map/Cities/Munich/MunichRepair", {"Repair", "Gas"});
        // The host addresses "RewardSuccess" to an object by name, so the receiver has to exist
        // before a test steps its first frame.
        RewardNode::Ensure();
    }

    // The object at a root-anchored path, made with its parents when missing.
    GameObject& At(std::string_view path) {
        GameObject* parent = nullptr;
        std::string sofar;
        for (const std::string& name : platform::Split(path, "/")) {
            // The leading slash ties each lookup to the root. "Map/Cities/Munich/MunichRepair" is
            // looked up as "/Map", then "/Map/Cities" and so on; the first two exist from the
            // Berlin path and are reused, and only the rest is created.
            sofar += "/" + name;
            GameObject* o = platform::Find(sofar);
            if (!o) o = &platform::NewObject(name, parent ? &parent->transform() : nullptr);
            parent = o;
        }
        return *parent;
    }
    Feature& Answering(std::string_view path, std::vector<std::string> methods) {
        auto& f = At(path).AddComponent<Feature>();
        f.answers = std::move(methods);
        return f;
    }
    // The label sits on a child named "Text", where the failure tests look for the changed
    // wording. "Watch" is only the starting text, so a different text later shows that the button
    // was marked.
    void VideoButton(std::string_view path) {
        At(path).AddComponent<platform::Button>();
        At(std::string(path) + "/Text").AddComponent<platform::Text>().text = "Watch";
    }
    // Joins the grants feature by feature, not in the order they happened, so use it for counts
    // and emptiness. It reads all six features; don't call it once one of them has been destroyed.
    std::vector<std::string> AllGrants() const {
        std::vector<std::string> all;
        for (Feature* f : {rescue, dashboard, jobs, jobDone, station, secondStation})
            all.insert(all.end(), f->got.begin(), f->got.end());
        return all;
    }
    // Takes the whole route through the bridge: the completion action for `kind` is handed to
    // openVideo, which keeps it until the host reports success or, in test mode and on the
    // desktop, runs it at once.
    void Request(const char* kind) {
        Constant::instance().openVideo(RewardedAdsManager::CompletionAction(kind));
    }

    RewardedAdsManager* ads = nullptr;
    Feature *rescue = nullptr, *dashboard = nullptr, *jobs = nullptr, *jobDone = nullptr;
    Feature *station = nullptr, *secondStation = nullptr;
};

// The feature is named by a label, not a pointer, because these values are built outside any
// fixture, before its features exist.
struct DispatchCase {
    const char* kind;
    const char* feature;  // which test feature must get it
    const char* grant;
};

class RewardDispatchTest : public RewardedVideoTest,
                           public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(RewardDispatchTest, AWatchedVideoGrantsTheKindsRewardToItsFeatureOnly) {
    const DispatchCase& c = GetParam();
    // A label that matches none of the first four selects jobDone, so a new feature needs its own
    // branch here.
    Feature* expected = std::string_view(c.feature) == "rescue"      ? rescue
                        : std::string_view(c.feature) == "station"   ? station
                        : std::string_view(c.feature) == "dashboard" ? dashboard
                        : std::string_view(c.feature) == "jobs"      ? jobs
                                                                     : jobDone;
    Request(c.kind);
    EXPECT_EQ(host->CallCount("openVideo"), 1);
    EXPECT_TRUE(AllGrants().empty()) << "nothing before the host says the video was watched";

    // The default video script sends its message one frame after the request, so three frames
    // leave room for delivery.
    Frames(3);

    EXPECT_EQ(expected->got, std::vector<std::string>{c.grant});
    // The total across all features, second station included, shows that nobody else was rewarded
    // too.
    EXPECT_EQ(AllGrants().size(), 1u);
    EXPECT_EQ(ads->type, c.kind);
}

// Kind and message can differ: GetJob arrives as GetJobFromAd and Double as DoubleReward with no
// argument. The kind is also the test's name suffix, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, RewardDispatchTest,
    ::testing::Values(DispatchCase{"Rescue", "rescue", "Rescue(true)"},
                      DispatchCase{"Repair", "station", "Repair(true)"},
                      DispatchCase{"Gas", "station", "Gas(true)"},
                      DispatchCase{"GasService", "dashboard", "GasService(true,0)"},
                      DispatchCase{"RepairService", "dashboard", "RepairService(true,0)"},
                      DispatchCase{"GetJob", "jobs", "GetJobFromAd(false)"},
                      DispatchCase{"Double", "jobDone", "DoubleReward()"}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST_F(RewardedVideoTest, TheTableListsTheSevenKindsInOrder) {
    std::vector<std::string> kinds;
    for (const auto& g : RewardedAdsManager::Grants()) kinds.emplace_back(g.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Rescue", "Repair", "Gas", "GasService",
                                               "RepairService", "GetJob", "Double"}));
}

TEST_F(RewardedVideoTest, StationRewardsGoToTheFirstActiveStationInHierarchyOrder) {
    // The inactive station keeps its component and its answers, so only its active state can
    // explain why it is passed over.
    station->gameObject().SetActive(false);
    Request("Repair");
    Frames(3);
    EXPECT_TRUE(station->got.empty());
    EXPECT_EQ(secondStation->got, std::vector<std::string>{"Repair(true)"});
}

TEST_F(RewardedVideoTest, TwoRequestsBeforeAnAnswerRewardOnlyTheSecond) {
    // Without the automatic reply, the one message sent by hand below is the only "RewardSuccess",
    // and it comes after both requests.
    ScriptVideo({.succeeds = false});
    Request("Rescue");
    Request("Double");
    SendRewardSuccess();
    Frames(3);
    EXPECT_TRUE(rescue->got.empty());
    EXPECT_EQ(jobDone->got, std::vector<std::string>{"DoubleReward()"});
}

TEST_F(RewardedVideoTest, ARewardSuccessWithNothingPendingDoesNothing) {
    SendRewardSuccess();
    Frames(3);
    EXPECT_TRUE(AllGrants().empty());
    EXPECT_EQ(LoggedWith({"RewardSuccess with no video pending"}), 1);
}

TEST_F(RewardedVideoTest, ARepeatedRewardSuccessRewardsOnce) {
    // Of three messages the first uses up the pending action; the other two find none, hence one
    // grant and two log lines.
    ScriptVideo({.repeats = 3});
    Request("Double");
    Frames(6);
    // An empty queue proves that all three messages were delivered within the six frames, so the
    // counts below are final.
    EXPECT_EQ(host->PendingMessages(), 0u);
    EXPECT_EQ(jobDone->got, std::vector<std::string>{"DoubleReward()"});
    EXPECT_EQ(LoggedWith({"RewardSuccess with no video pending"}), 2);
}

TEST_F(RewardedVideoTest, AVideoTheHostNeverFinishesGrantsNothing) {
    ScriptVideo({.succeeds = false});
    Request("Rescue");
    // 120 frames are two seconds of game time; the action must still be pending after them.
    Frames(120);
    EXPECT_TRUE(AllGrants().empty());
    EXPECT_TRUE(Constant::instance().HasPendingReward());
}

TEST_F(RewardedVideoTest, TheHostsMessageFindsTheReceiverAfterASceneChange) {
    platform::SceneManager::Register("RewardedVideoTest.Other", [] {});
    Request("Rescue");
    // The load comes before any frame is stepped, so the message due one frame after the request
    // is delivered in the new scene.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("RewardedVideoTest.Other"));
    EXPECT_NE(platform::Find(RewardNode::kObjectName), nullptr) << "the receiver survives the load";
    Frames(3);
    // The request belonged to the scene that is gone: it is dropped, not granted into nothing.
    EXPECT_EQ(LoggedWith({"RewardSuccess with no video pending"}), 1);
}

TEST_F(RewardedVideoTest, LoadingTheSplashAgainKeepsASingleReceiver) {
    RegisterHealthScene();
    ASSERT_TRUE(engine.scenes().LoadSceneNow("health"));
    // The fixture already made a receiver, so one left after two loads means that neither load
    // added a duplicate.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("health"));
    Frames(1);
    int receivers = 0;
    engine.scene().VisitAll([&](GameObject& o) {
        receivers += o.name() == RewardNode::kObjectName ? 1 : 0;
        return true;
    });
    EXPECT_EQ(receivers, 1);
}

struct ImmediateCase {
    const char* name;
    bool desktop;
    bool testMode;
};

class ImmediateRewardTest : public RewardedVideoTest,
                            public ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(ImmediateRewardTest, InTestModeAndOffAndroidTheRewardComesBeforeOpenVideoReturns) {
    if (GetParam().desktop) {
        UseDesktopHost({.channel = "none", .age = 8, .testMode = GetParam().testMode});
    } else {
        // The setting reaches only bridges made afterwards, so it has to come before Request.
        SetTestMode(GetParam().testMode);
    }
    // Null in the desktop cases, because UseDesktopHost clears `host`; the call count is checked
    // only where a scripted host exists.
    platform::ScriptedHostActivity* scripted = host;
    Request("Rescue");
    EXPECT_EQ(rescue->got, std::vector<std::string>{"Rescue(true)"});
    if (scripted) {
        EXPECT_EQ(scripted->CallCount("openVideo"), 0);
    }
}

// The combination left out, Android without test mode, is the one where the reward waits for the
// host, as in the dispatch tests.
INSTANTIATE_TEST_SUITE_P(Modes, ImmediateRewardTest,
                         ::testing::Values(ImmediateCase{"TestModeOnAndroid", false, true},
                                           ImmediateCase{"Desktop", true, false},
                                           ImmediateCase{"DesktopTestMode", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedVideoTest, AFailingFeatureLeavesTheGameRunningLogsAndSaysSoOnItsButton) {
    // The language is stored before the failure because the button's text is expected in it.
    platform::PlainPrefs::SetString("lang", "zh");
    rescue->broken = true;
    auto& ticker = At("Ticker").AddComponent<Counter>();
    Request("Rescue");
    Frames(10);

    // One update for each of the ten frames shows that the exception neither left the engine's
    // step nor cut a frame short.
    EXPECT_EQ(ticker.updates, 10);
    EXPECT_EQ(LoggedWith({"reward \"Rescue\" could not be granted", "the feature broke"}), 1);
    GameObject& button = *platform::Find(paths::kRescueVideo);
    EXPECT_FALSE(button.GetComponent<platform::Button>()->interactable());
    EXPECT_EQ(
        platform::Find("UI/RescueMenu/Window/Video/Text")->GetComponent<platform::Text>()->text,
        "奖励未能发放");

    // The next request of another feature still works.
    Request("Double");
    Frames(3);
    EXPECT_EQ(jobDone->got, std::vector<std::string>{"DoubleReward()"});
}

TEST_F(RewardedVideoTest, AMissingFeatureIsLoggedAndTheButtonSaysSo) {
    platform::PlainPrefs::SetString("lang", "en");
    platform::Destroy(&jobs->gameObject());
    // Makes the button again, along with any missing parents, but adds no Feature: there is a
    // label to mark and nobody to take the reward.
    VideoButton(paths::kNavigationJobFromAd);
    Request("GetJob");
    Frames(3);
    EXPECT_EQ(LoggedWith({"reward \"GetJob\" could not be granted", paths::kNavigationPage}), 1);
    EXPECT_EQ(platform::Find("UI/SettingsPanel/Navigation/Jobs/Warn/NotOk/Ad/Text")
                  ->GetComponent<platform::Text>()
                  ->text,
              "Reward not granted");
}

TEST_F(RewardedVideoTest, AFeatureThatDoesNotAnswerCountsAsNotGranted) {
    // The feature is still there but now returns false, so the dispatch has to look at the answer
    // and not just at whether the object exists.
    jobDone->answers.clear();
    Request("Double");
    Frames(3);
    EXPECT_EQ(LoggedWith({"reward \"Double\" could not be granted", "answers DoubleReward"}), 1);
}

TEST_F(RewardedVideoTest, AnUnknownKindGrantsNothing) {
    // Lower-case "rescue" shows that kinds are matched by exact case.
    for (const char* kind : {"", "Money", "rescue"}) {
        ads->type = kind;
        ads->RewardUser();
    }
    EXPECT_TRUE(AllGrants().empty());
}

TEST_F(RewardedVideoTest, ShowAdLogsAndGrants) {
    ads->type = "Gas";
    // No host message and no frame is involved: the grant is made within the call.
    ads->ShowAd();
    EXPECT_EQ(station->got, std::vector<std::string>{"Gas(true)"});
}

TEST_F(RewardedVideoTest, AVideoThatFailedToLoadMarksTheKindsButton) {
    ads->type = "Double";
    ads->OnAdFailedToLoad();
    EXPECT_EQ(platform::Find("JobDone/Panel/Double/Text")->GetComponent<platform::Text>()->text,
              "Video Error");
    EXPECT_FALSE(
        platform::Find(paths::kJobDoneDouble)->GetComponent<platform::Button>()->interactable());
    // Another kind's button stays usable, so only the failed kind's button is marked.
    EXPECT_TRUE(
        platform::Find(paths::kRescueVideo)->GetComponent<platform::Button>()->interactable());

    platform::Destroy(platform::Find(paths::kRepairGas));
    ads->type = "Repair";
    ads->OnAdFailedToLoad();  // its button is gone: nothing to mark, nothing breaks
    EXPECT_EQ(LoggedWith({"Repair video button", "missing"}), 1);
}

TEST_F(RewardedVideoTest, AMainSceneWithoutTheManagerLogsTheLostReward) {
    // Only the manager goes; the receiver stays, so the message still arrives and the loss shows
    // up when the pending action looks for the manager.
    platform::Destroy(platform::Find(paths::kRewardedAds));
    Request("Rescue");
    Frames(3);
    EXPECT_TRUE(rescue->got.empty());
    EXPECT_EQ(LoggedWith({"reward \"Rescue\" could not be granted", "no RewardedAdsManager"}), 1);
}

}  // namespace
}  // namespace fw
