// The welcome scene as the game builds it: the showroom, the first-launch values, the quality
// chosen once from the device score, the name dialog, the leaderboard rows from the game services,
// the loading bar and the links, pressed by path as a finger would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/welcome_scene.h"
#include "frontend/welcome_buttons.h"
#include "frontend/welcome_init.h"
#include "platform/animation/animation.h"
#include "platform/core/application.h"
#include "platform/core/lookup.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/device_scorer.h"
#include "platform/render/rendering.h"
#include "platform/social/game_services.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "services/gpgs_ids.h"

namespace fw {
namespace {

using platform::DeviceScorer;
using platform::GameObject;
using platform::PlainPrefs;

// Game services that answer as the test says, one frame later as a real service does.
class FakeServices final : public platform::GameServices {
  public:
    // PlayerId and PlayerName follow this flag: both are empty until SignIn succeeds or a test
    // sets it by hand before the scene opens.
    bool signedIn = false;
    // The answer SignIn will give. Set it to false before Open to play a refused sign-in.
    bool signInWorks = true;
    // Handed out whole, whichever board, view or count is asked for, so a test changes the board
    // by assigning new scores and users before the next load.
    std::vector<platform::LeaderboardScore> scores;
    std::vector<platform::GameServicesUser> users;
    int achievementScreens = 0, leaderboardScreens = 0;

    // The flag changes at once while the answer waits in the queue. Both the callback and the
    // result are copied into the lambda, so a later change of signInWorks cannot alter an answer
    // already on its way.
    void SignIn(Answer done) override {
        signedIn = signInWorks;
        Post([done, ok = signInWorks] { done(ok); });
    }
    bool IsSignedIn() const override { return signedIn; }
    std::string PlayerId() const override { return signedIn ? "me" : ""; }
    std::string PlayerName() const override { return signedIn ? "Max" : ""; }
    std::shared_ptr<platform::Texture> PlayerPicture() const override { return nullptr; }
    void ReportScore(std::string_view, std::int64_t, Answer done) override {
        Post([done] { done(true); });
    }
    void ReportProgress(std::string_view, double, Answer done) override {
        Post([done] { done(true); });
    }
    // The view and the requested count are ignored, so limiting the rows is left to the screen
    // under test. The page is a snapshot taken at the call, with the id copied out of its
    // string_view because the lambda runs after the caller has returned. The local user id "me" is
    // the same as PlayerId gives, so a score with that userId is the player's own.
    void LoadScores(std::string_view id, platform::LeaderboardView, int,
                    ScoresAnswer done) override {
        platform::LeaderboardPage page{.leaderboardId = std::string(id),
                                       .scores = scores,
                                       .localUserId = "me",
                                       .localUserScore = std::nullopt};
        Post([done, page] { done(true, page); });
    }
    // The requested ids are ignored too: a test gives its users the same ids as its scores,
    // otherwise the names have nothing to match.
    void LoadUsers(const std::vector<std::string>&, UsersAnswer done) override {
        Post([done, u = users] { done(u); });
    }
    void ShowAchievementsUI() override { ++achievementScreens; }
    void ShowLeaderboardUI() override { ++leaderboardScreens; }
};

// Tests prepare first and open second: the profile, the device score, the screen size and the fake
// services are set before Open, because the scene reads them while it starts. After that they
// press objects by path and look at the scene, the stored preferences or the counters of the fake.
class WelcomeTest : public test::GameSceneTest {
  protected:
    // A fixed score keeps the quality choice independent of the machine the tests run on. Tests
    // about the tiers set their own before Open. The fake is static state, so the destructor
    // clears it for whatever test runs next in the process.
    WelcomeTest() { DeviceScorer::SetFake(20.f); }
    ~WelcomeTest() override { DeviceScorer::ClearFake(); }

    // The engine takes ownership and the test keeps a reference to steer the fake. The downcast
    // relies on InstallGameServices returning the very object it was given.
    FakeServices& Services() {
        return static_cast<FakeServices&>(
            platform::InstallGameServices(engine, std::make_unique<FakeServices>()));
    }
    // A second call loads the scene anew while the stored preferences stay, which is how the tests
    // play a later visit. The two frames let the new scene start before it is inspected.
    void Open() {
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kWelcomeScene));
        Frames(2);
    }
    // Press and release fall in separate frames so the interface sees a finger go down and then
    // up; the last frame lets the handler's effects show.
    void Click(std::string_view path) {
        Touch(0, path, true);
        Frames(1);
        Touch(0, path, false);
        Frames(1);
    }
    GameObject* At(std::string_view path) { return engine.scene().Find(path); }
    std::string TextAt(std::string_view path) {
        GameObject* o = At(path);
        auto* text = o ? o->GetComponent<platform::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // An object that is switched on under a hidden parent counts as not shown, and so does a path
    // that is not in the scene.
    bool Shown(std::string_view path) {
        GameObject* o = At(path);
        return o && o->activeInHierarchy();
    }
    // Fills the field directly instead of key by key, then confirms with Ok. The dialog has to be
    // on screen for the click to reach the button.
    void TypeName(std::string_view name) {
        auto& field = engine.scene().Require("UI/EnterName/Bg/InputField");
        field.RequireComponent<platform::InputField>().SetText(std::string(name));
        Click("UI/EnterName/Bg/Ok");
    }
    /// A player who has a name and whose quality was chosen on an earlier visit.
    void Returning() {
        Prefs::SetPlayer("Anna");
        // Both flags are needed: with only the first one set, the start still changes the
        // precision and bloom of the profile.
        PlainPrefs::SetInt(Prefs::kIsQualitySet, 1);
        PlainPrefs::SetInt(Prefs::kIsQualitySet1, 1);
    }
    // Looked up afresh on each call, since Open replaces the scene and a reference kept from
    // before it would point into the old one.
    WelcomeInit& Welcome() {
        return engine.scene().Require(paths::kWelcomeRenderCam).RequireComponent<WelcomeInit>();
    }
};

TEST_F(WelcomeTest, AFreshInstallShowsTheYellowRenaultWithAContainerAndStoresTheFirstLaunchValues) {
    // Set before Open because the first launch stores the screen size; the render texture checked
    // further down is 800 wide, half of these 1600.
    engine.app().screenWidth = 1600;
    engine.app().screenHeight = 900;
    Open();
    GameObject* truck = Welcome().truck.get();
    GameObject* trailer = Welcome().trailer.get();
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(trailer, nullptr);
    // The "(Clone)" suffix shows that this is an instance made from the model and not the model
    // itself.
    EXPECT_EQ(truck->name(), "Renault(Clone)");
    EXPECT_EQ(trailer->name(), "Container(Clone)");
    EXPECT_EQ(truck->transform().parent(), &At("Bg")->transform());
    // Scenery: nothing of it drives, sounds or collides with the road.
    EXPECT_EQ(truck->GetComponent<platform::VehicleController>(), nullptr);
    EXPECT_EQ(truck->GetComponent<platform::Rigidbody>(), nullptr);
    for (const char* gone : {"Wheel Colliders", "PlayerTraffic", "Sounds", "All Audio Sources",
                             "Chassis/Head/Interior"})
        EXPECT_EQ(platform::Child(truck, gone), nullptr) << gone;
    // With the controller and the wheel colliders gone, the wheel models carry an Animator of
    // their own, on the truck and on the trailer.
    EXPECT_NE(platform::ChildComponent<platform::Animator>(truck, "Wheel Models/FL"), nullptr);
    EXPECT_NE(platform::ChildComponent<platform::Animator>(trailer, "Wheel Models/LM"), nullptr);
    // Hitched: the kingpin sits on the fifth wheel, straight behind the truck.
    const auto kingpin = platform::Child(trailer, paths::kConnectPoint)->transform().position();
    const auto fifth = platform::Child(truck, paths::kConnectPoint)->transform().position();
    EXPECT_NEAR(kingpin.z, fifth.z, 0.05f);
    EXPECT_NEAR(trailer->transform().localPosition().x, 0, 1e-4f);

    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kWidth), 1600);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kHeight), 900);
    const std::pair<const char*, const char*> paints[] = {
        {"Renault", "Yellow"}, {"Daf", "Orange"},    {"Iveco", "Red"},  {"Volvo", "Red"},
        {"Ford", "Green"},     {"Mercedes", "Grey"}, {"Scania", "Blue"}};
    // The paint getters answer for the current truck, so each truck is made current in turn. Top
    // and bottom start in the same colour.
    for (const auto& [name, colour] : paints) {
        Prefs::SetCurrentTruck(name);
        EXPECT_EQ(Prefs::TruckTopColor(), colour) << name;
        EXPECT_EQ(Prefs::TruckBottomColor(), colour) << name;
    }
    // Back to the Renault, so that the blue top set below belongs to the truck whose paint is read
    // after the second visit.
    Prefs::SetCurrentTruck("Renault");
    EXPECT_EQ(Welcome().rt->width, 800);
    EXPECT_EQ(Welcome().rt->height, 330);

    // Recorded once: a later visit on another screen keeps them, and a repaint stays.
    Prefs::SetTruckTopColor("Blue");
    engine.app().screenWidth = 1280;
    Open();
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kWidth), 1600);
    EXPECT_EQ(Prefs::TruckTopColor(), "Blue");
}

// The showroom truck wears the profile's paint, on a material of its own: the model keeps its.
TEST_F(WelcomeTest, TheShowroomTruckWearsThePlayersPaint) {
    Returning();
    // A stored width stands for a first launch already done, so the start leaves the paints set
    // below as they are.
    PlainPrefs::SetInt(Prefs::kWidth, 1920);
    Prefs::SetTruckTopColor("Blue");
    Prefs::SetTruckBottomColor("Green");
    Open();
    GameObject* truck = Welcome().truck.get();
    ASSERT_NE(truck, nullptr);
    // The textures are compared by identity, not by content, so the checks rely on the resource
    // cache returning the same object each time a path is loaded.
    auto paint = [&](const char* part) {
        return platform::ChildComponent<platform::MeshRenderer>(truck, part)
            ->sharedMaterial()
            ->GetTexture("_DetailAlbedoMap");
    };
    EXPECT_EQ(paint(paths::kChassisHead),
              platform::Resources::LoadAsset<platform::Texture>("Truck/Colors/Blue"));
    EXPECT_EQ(paint(paths::kChassisBody),
              platform::Resources::LoadAsset<platform::Texture>("Truck/Colors/Green"));
    // Load gives the model that the showroom truck was cloned from. Had the paint been written to
    // a material the two share, it would show up here as well.
    GameObject* model = platform::Resources::Load("Truck/Renault");
    EXPECT_NE(platform::ChildComponent<platform::MeshRenderer>(model, paths::kChassisHead)
                  ->sharedMaterial()
                  ->GetTexture("_DetailAlbedoMap"),
              paint(paths::kChassisHead));
}

// Stored names are resource path pieces: one the game does not know shows the defaults, and a
// template that does not load costs nothing else of the start.
TEST_F(WelcomeTest, AnUnknownOrBrokenShowroomLeavesTheRestOfTheStartIntact) {
    Prefs::SetCurrentTruck("../Daf");
    Prefs::Job::SetName("Trailer/../../UI");
    Prefs::SetPlayer("Anna");
    Open();
    EXPECT_EQ(Welcome().truck->name(), "Renault(Clone)");
    EXPECT_EQ(Welcome().trailer->name(), "Container(Clone)");

    // With the width back at 0 the next start counts as a first launch again, so the nonzero width
    // expected below can only come from that start, the one with the broken model.
    PlainPrefs::SetInt(Prefs::kWidth, 0);
    platform::Resources::RegisterTemplate("Truck/Renault", [](GameObject&) {
        throw std::runtime_error("the model would not build");
    });
    // The first visit has already loaded the Renault. Without clearing the caches that copy could
    // be used again and the throwing builder would never run.
    platform::Resources::ClearCaches();
    Prefs::SetCurrentTruck("Renault");
    Open();
    EXPECT_NE(PlainPrefs::GetInt(Prefs::kWidth), 0);
    EXPECT_EQ(TextAt(paths::kWelcomeName), "Anna");
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_EQ(engine.scenes().activeSceneName(), kWelcomeScene);
}

// One device score and what the first visit should store and show for it. The field effects stands
// for bloom and colour grading together, which are expected to be equal in each case.
struct QualityCase {
    float score;
    const char* quality;
    const char* shadows;
    bool effects;
    const char* marker;  // null: between the tiers, nothing chosen
};

class WelcomeQualityTest : public WelcomeTest, public ::testing::WithParamInterface<QualityCase> {};

// The name is set before Open because a guest gets no automatic choice. Both flags are expected
// even when the score falls between the tiers: the choice then counts as made, though the stored
// quality was left alone.
TEST_P(WelcomeQualityTest, TheFirstVisitWithANameSetsTheTierOfTheScore) {
    const QualityCase& c = GetParam();
    DeviceScorer::SetFake(c.score);
    Prefs::SetPlayer("Anna");
    Open();
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kIsQualitySet), 1);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kIsQualitySet1), 1);
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kQlty), 2) << "off Android the precision is always high";
    EXPECT_EQ(Prefs::Quality(), c.quality);
    EXPECT_EQ(Prefs::Shadows(), c.shadows);
    EXPECT_EQ(Prefs::Bloom(), c.effects);
    EXPECT_EQ(Prefs::ColorGrading(), c.effects);
    EXPECT_EQ(Shown("UI/Quality"), c.marker != nullptr);
    // At most one marker is lit. The paths are compared as text, and a case with a null marker
    // expects the three of them to be dark.
    for (const char* marker :
         {paths::kWelcomeQualityLow, paths::kWelcomeQualityMedium, paths::kWelcomeQualityHigh})
        EXPECT_EQ(Shown(marker), c.marker && std::string(marker) == c.marker) << marker;

    // Once only: a faster device later changes nothing.
    Prefs::SetQuality("Low");
    // A score of 30 lies above the 16 that gave High, so a second automatic choice would show as a
    // change from the Low stored by hand.
    DeviceScorer::SetFake(30.f);
    Open();
    EXPECT_EQ(Prefs::Quality(), "Low");
    EXPECT_FALSE(Shown("UI/Quality"));
}

// The last case lies between Medium at 15 and High at 16: no tier matches, so no marker is shown
// and the effects stay off, unlike in the High case.
INSTANTIATE_TEST_SUITE_P(
    Scores, WelcomeQualityTest,
    ::testing::Values(QualityCase{12, "Low", "Off", false, paths::kWelcomeQualityLow},
                      QualityCase{15, "Medium", "Off", true, paths::kWelcomeQualityMedium},
                      QualityCase{16, "High", "On", true, paths::kWelcomeQualityHigh},
                      // The stored defaults stay.
                      QualityCase{15.5f, "High", "On", false, nullptr}),
    [](const auto& info) {
        // Test names must be unique and cannot hold a dot, so the score is multiplied by ten
        // before the cast: 15.5 becomes score155 and 15 becomes score150.
        return "score" + std::to_string(static_cast<int>(info.param.score * 10));
    });

TEST_F(WelcomeTest, TheQualityMessageSaysTheTier) {
    DeviceScorer::SetFake(12.f);
    Prefs::SetPlayer("Anna");
    Open();
    EXPECT_EQ(TextAt(paths::kWelcomeQualityText), "Quality set to low by your device score.");
}

TEST_F(WelcomeTest, AGuestIsAskedForANameAndTheQualityIsChosenWhenOneIsEntered) {
    DeviceScorer::SetFake(12.f);
    Open();
    EXPECT_TRUE(Shown(paths::kWelcomeEnterName));
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kIsQualitySet), 0) << "no automatic choice for a guest";

    // Ok with nothing but blanks still closes the dialog and sets off the postponed quality
    // choice. The player simply remains Guest, and the score of 12 gives Low.
    TypeName("   ");
    EXPECT_EQ(Prefs::Player(), "Guest") << "a blank name is no name";
    EXPECT_FALSE(Shown(paths::kWelcomeEnterName));
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kIsQualitySet), 1);
    EXPECT_EQ(Prefs::Quality(), "Low");
}

// Typed names are shown as typed, on one line and not wider than the labels hold.
TEST_F(WelcomeTest, AnEnteredNameIsTrimmedCutAndNeverReadAsMarkup) {
    Open();
    // Two leading blanks and the 22 characters up to the T make up the 24 the field accepts;
    // trimming then leaves those 22.
    TypeName("  <size=300>Big</size> Trucker of the long roads  ");
    const std::string stored = Prefs::Player();
    // The field takes 24 characters, blanks included; the blanks are then trimmed.
    EXPECT_EQ(stored, "<size=300>Big</size> T");
    auto& label = engine.scene().Require(paths::kWelcomeName).RequireComponent<platform::Text>();
    EXPECT_FALSE(label.richText);
    EXPECT_EQ(label.text, stored);
}

TEST_F(WelcomeTest, AProfileFromBeforeTheSecondFlagOnlyGetsItsPrecisionAndBloom) {
    Prefs::SetPlayer("Anna");
    PlainPrefs::SetInt(Prefs::kIsQualitySet, 1);
    // A first visit with a score of 12 would store Low, so Medium surviving the start shows that
    // the tier is not chosen again.
    Prefs::SetQuality("Medium");
    Prefs::SetColorGrading(true);
    // Stored as off, so that the true expected below has to come from the start itself.
    Prefs::SetBloom(false);
    DeviceScorer::SetFake(12.f);
    Open();
    // A first visit stores 2 here off Android; a profile that already has the first flag is
    // expected to end with 0 at this score.
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kQlty), 0);
    EXPECT_TRUE(Prefs::Bloom());
    EXPECT_EQ(Prefs::Quality(), "Medium");
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kIsQualitySet1), 1);
    EXPECT_FALSE(Shown("UI/Quality"));
}

// The labels fit the progress times 100 plus 11, held at 99: 0.5 gives 61, 0.88 reaches 99
// exactly, and 0.9 and 1 stay there.
TEST_F(WelcomeTest, TheLoadingBarCountsFromElevenToNinetyNine) {
    const std::pair<float, const char*> cases[] = {
        {0.f, "% 11"}, {0.5f, "% 61"}, {0.88f, "% 99"}, {0.9f, "% 99"}, {1.f, "% 99"}};
    for (const auto& [progress, label] : cases)
        EXPECT_EQ(WelcomeButtons::LoadingLabel(progress), label) << progress;
}

TEST_F(WelcomeTest, PlayShowsTheLoadingScreenThenLoadsTheDriveWithItsBar) {
    Returning();
    Open();
    Click("UI/Buttons/Play");
    EXPECT_TRUE(Shown(paths::kWelcomeLoadScreen));
    EXPECT_FALSE(Shown(paths::kWelcomeShowroom));
    EXPECT_FALSE(Shown("UI/LoadScreen/Panel/Loading"));
    // The Loading object is still hidden right after the click and appears only after a wait,
    // which these seconds cover.
    Seconds(2.6f);
    EXPECT_TRUE(Shown("UI/LoadScreen/Panel/Loading"));
    std::vector<std::string> labels;
    // Samples the label once a frame until the scene changes. The ten second limit ends the loop
    // if the load never completes, and the scene check after it then fails.
    while (engine.scenes().activeSceneName() == kWelcomeScene &&
           engine.time().timeSinceLevelLoad < 10) {
        Frames(1);
        const std::string label = TextAt(paths::kWelcomeLoadLabel);
        if (label != "<none>" && (labels.empty() || labels.back() != label))
            labels.push_back(label);
    }
    EXPECT_EQ(engine.scenes().activeSceneName(), "Main");
    // This has to be an ASSERT: the checks below read the first two entries, which a shorter list
    // would not have.
    ASSERT_GE(labels.size(), 3u) << "the bar moves while the drive loads";
    EXPECT_EQ(labels.front(), "") << "empty until the load starts";
    EXPECT_EQ(labels[1], "% 11");
}

TEST_F(WelcomeTest, ABoardWithoutScoresSaysHowToGetOnIt) {
    Services();
    Open();
    // Sign-in works here and the board is simply empty. The fake answers through Post, so these
    // frames let the answers arrive before the board is judged.
    Frames(3);
    EXPECT_TRUE(Shown("UI/LeaderBoard/Empty"));
    EXPECT_FALSE(Shown("UI/LeaderBoard/Loading"));
    EXPECT_FALSE(Shown("UI/LeaderBoard/Error"));
}

TEST_F(WelcomeTest, WithoutSignInTheLeaderboardSaysItCannotLoad) {
    FakeServices& services = Services();
    // A refused sign-in must end in the error message, and neither the loading nor the signing
    // notice may stay behind.
    services.signInWorks = false;
    Open();
    EXPECT_TRUE(Shown("UI/LeaderBoard/Error"));
    EXPECT_FALSE(Shown("UI/LeaderBoard/Loading"));
    EXPECT_FALSE(Shown("UI/Signing"));
}

TEST_F(WelcomeTest, TheLeaderboardShowsSevenRowsOfTheScoresWithThePlayersOwnRowMarked) {
    FakeServices& services = Services();
    for (int i = 1; i <= 12; ++i) {
        const std::string id = i == 10 ? "me" : "driver" + std::to_string(i);
        // The rank runs three ahead of the row, so a screen that printed row numbers instead of
        // ranks would fail: row 1 holds rank 4 and 5000 - 100 = 4900.
        services.scores.push_back({.userId = id, .value = 5000 - 100 * i, .rank = i + 3});
        services.users.push_back(
            {.id = id,
             .name = i == 2 ? "<color=#ff0000>Red</color>" : "Driver " + std::to_string(i)});
    }
    Open();
    Frames(3);
    EXPECT_FALSE(Shown("UI/LeaderBoard/Loading"));
    EXPECT_FALSE(Shown("UI/LeaderBoard/Error"));
    const auto rows = At(paths::kWelcomeLeaderBoardUsers)->transform().children();
    int shown = 0;
    // Counts only children that are switched on, so an inactive object in the list does not add to
    // the seven.
    for (auto* r : rows) shown += r->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(TextAt("UI/LeaderBoard/Users/Row1/UserName"), "Driver 1");
    EXPECT_EQ(TextAt("UI/LeaderBoard/Users/Row1/Rank/Text"), "4");
    EXPECT_EQ(TextAt("UI/LeaderBoard/Users/Row1/Distance"),
              "Distance Driven : <color=#22D800FF>" + TsTools::NumberStr(4900) + " KM</color>");
    auto& markup = engine.scene()
                       .Require("UI/LeaderBoard/Users/Row2/UserName")
                       .RequireComponent<platform::Text>();
    EXPECT_FALSE(markup.richText) << "another player's name is never read as markup";
    // Row 7 has rank 7 + 3 = 10, the first with two digits, and gets the font size 15. Row 6 with
    // rank 9 must keep a different size.
    auto& rank = engine.scene()
                     .Require("UI/LeaderBoard/Users/Row7/Rank/Text")
                     .RequireComponent<platform::Text>();
    EXPECT_EQ(rank.text, "10");
    EXPECT_EQ(rank.fontSize, 15);
    EXPECT_NE(engine.scene()
                  .Require("UI/LeaderBoard/Users/Row6/Rank/Text")
                  .RequireComponent<platform::Text>()
                  .fontSize,
              15);
    // Twelve scores were delivered, so the list has to stop at seven by itself, without even
    // creating an eighth row.
    EXPECT_EQ(At("UI/LeaderBoard/Users/Row8"), nullptr);

    // The rows follow one another down the list, h + 10 apart.
    const float y1 = At("UI/LeaderBoard/Users/Row1")
                         ->RequireComponent<platform::RectTransform>()
                         .anchoredPosition.y;
    const float y2 = At("UI/LeaderBoard/Users/Row2")
                         ->RequireComponent<platform::RectTransform>()
                         .anchoredPosition.y;
    // Seven rows and seven gaps of 10 fill the list. With a height of 770, h is 100, the first row
    // sits at -50, half a row below the top, and the second at -160.
    const float h = (At(paths::kWelcomeLeaderBoardUsers)
                         ->RequireComponent<platform::RectTransform>()
                         .rect()
                         .height -
                     70) /
                    7;
    EXPECT_FLOAT_EQ(y1, -h / 2);
    EXPECT_FLOAT_EQ(y1 - y2, h + 10);
}

// The game's own services: the player is signed in and the board holds their best distance.
TEST_F(WelcomeTest, TheLocalServicesShowThePlayersDistance) {
    Returning();
    platform::GameServices* services = platform::CurrentGameServices();
    ASSERT_NE(services, nullptr);
    // No fake is installed here. The distance is reported before Open, and the frame after it lets
    // the report settle before the board is read.
    services->ReportScore(GPGSIds::Id(GPGSIds::leaderboard_km_driven), 4321, [](bool) {});
    Frames(1);
    Open();
    Frames(3);
    EXPECT_FALSE(Shown("UI/Signing"));
    EXPECT_EQ(TextAt("UI/LeaderBoard/Users/Row1/UserName"), "Anna");
    EXPECT_EQ(TextAt("UI/LeaderBoard/Users/Row1/Rank/Text"), "1");
    EXPECT_EQ(TextAt("UI/LeaderBoard/Users/Row1/Distance"),
              "Distance Driven : <color=#ffffff>" + TsTools::NumberStr(4321) + " KM</color>");
}

TEST_F(WelcomeTest, ThePlayersOwnRowStandsOut) {
    Returning();
    FakeServices& services = Services();
    // Signed in before the scene opens, so PlayerId answers "me" from the start and the single
    // score is recognised as the player's. Its distance is then white, not the green of other
    // drivers.
    services.signedIn = true;
    services.scores = {{.userId = "me", .value = 1234, .rank = 1}};
    services.users = {{.id = "me", .name = "Max"}};
    Open();
    Frames(3);
    EXPECT_EQ(TextAt("UI/LeaderBoard/Users/Row1/Distance"),
              "Distance Driven : <color=#ffffff>" + TsTools::NumberStr(1234) + " KM</color>");
    auto& name = engine.scene()
                     .Require("UI/LeaderBoard/Users/Row1/UserName")
                     .RequireComponent<platform::Text>();
    EXPECT_EQ(name.color, (platform::Color{1, 1, 1, 1}));

    // Switching to the best scores reloads once; switching to the same view does nothing.
    services.scores = {{.userId = "driver1", .value = 9999, .rank = 1}};
    services.users = {{.id = "driver1", .name = "Best"}};
    // The fake's new data can reach the screen only through another load, so the name Best in the
    // first row proves that the button caused one.
    Click("UI/LeaderBoard/Show/Top");
    Frames(3);
    EXPECT_EQ(Welcome().lastLeaderBoard, "Top");
    EXPECT_EQ(TextAt("UI/LeaderBoard/Users/Row1/UserName"), "Best");
}

TEST_F(WelcomeTest, TheServicesScreensOpenFromTheirButtons) {
    Returning();
    FakeServices& services = Services();
    services.signedIn = true;
    Open();
    Click("UI/Buttons/Achievements");
    Click("UI/Buttons/LeaderBoard");
    EXPECT_EQ(services.achievementScreens, 1);
    EXPECT_EQ(services.leaderboardScreens, 1);
}

TEST_F(WelcomeTest, TheSocialPageAsksForTheOneAppAndFallsBackToTheWebPage) {
    std::vector<std::string> opened, asked;
    // Links are recorded in order instead of being opened, which lets the test check both which
    // ones were used and their sequence.
    engine.app().urlHandler = [&](const std::string& url) { opened.push_back(url); };
    bool installed = false;
    engine.app().packageQuery = [&](const std::string& package) {
        asked.push_back(package);
        return installed;
    };
    const auto& links = WelcomeButtons::links();
    Returning();
    Open();
    Click("UI/Buttons/Facebook");
    // Off Android the app link is tried; it took no time, so the web page follows.
    EXPECT_EQ(opened, (std::vector<std::string>{links.socialApp, links.socialWeb}));
    EXPECT_TRUE(asked.empty());

    // The platform is changed with the scene already open, so the handler has to read it at the
    // click. On Android the package query decides and exactly one link is opened.
    engine.app().platform = platform::PlatformKind::Android;
    for (bool present : {false, true}) {
        installed = present;
        opened.clear();
        Click("UI/Buttons/Facebook");
        EXPECT_EQ(opened, (std::vector<std::string>{present ? links.socialApp : links.socialWeb}));
    }
    // One query for each of the two Android clicks; the desktop click before them made none.
    EXPECT_EQ(asked, (std::vector<std::string>{"com.facebook.katana", "com.facebook.katana"}));
    engine.app().platform = platform::PlatformKind::Desktop;
}

TEST_F(WelcomeTest, TheRatingPromptIsAnsweredOnce) {
    std::vector<std::string> opened;
    engine.app().urlHandler = [&](const std::string& url) { opened.push_back(url); };
    Returning();
    // A count of 3 is enough to bring up the prompt at the next start. It stays at 3 for the
    // second Open, so only the stored vote keeps the prompt away then.
    Prefs::SetCompetedJobs(3);
    Open();
    ASSERT_TRUE(Shown(paths::kWelcomeVote));
    Click("UI/Vote/Bg/Vote");
    EXPECT_FALSE(Shown(paths::kWelcomeVote));
    EXPECT_EQ(PlainPrefs::GetInt(Prefs::kVoted), 1);
    EXPECT_EQ(opened, (std::vector<std::string>{WelcomeButtons::links().storeOther}));
    Open();
    EXPECT_FALSE(Shown(paths::kWelcomeVote));
}

TEST_F(WelcomeTest, AWatchedVideoSaysSoOnTheScreen) {
    Returning();
    Open();
    ASSERT_TRUE(Shown("UI/Channel/Video"));
    EXPECT_FALSE(Shown(paths::kWelcomeRewardNote));
    // The video counts as watched within the frames of this click, so the note can be checked
    // straight away. Touching the note itself closes it.
    Click("UI/Channel/Video");
    EXPECT_TRUE(Shown(paths::kWelcomeRewardNote));
    Click(paths::kWelcomeRewardNote);
    EXPECT_FALSE(Shown(paths::kWelcomeRewardNote));
}

TEST_F(WelcomeTest, ExitEndsTheGameOnTheDesktop) {
    Returning();
    Open();
    // Checked before the click so that the request can only come from the button. The quit is
    // merely recorded, and the test goes on to read it.
    EXPECT_FALSE(engine.app().quitRequested());
    Click("UI/Channel/Exit");
    EXPECT_TRUE(engine.app().quitRequested());
}

}  // namespace
}  // namespace fw
