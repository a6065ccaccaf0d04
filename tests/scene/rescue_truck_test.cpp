// Road rescue in the game's main scene: the tow button opens the window over a frozen game, which
// names the depot the paid rescue then takes the truck to; with a trailer coupled, truck and
// trailer are set down together on the job's route, still coupled. Without a route the coupled
// truck goes to a depot; with nowhere to go nothing happens and the game runs on.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "profile/prefs.h"
#include "profile/ts_tools.h"
#include "scene/main_scene_fixture.h"
#include "scene/rescue_truck.h"

namespace fw {
namespace {

using platform::PlainPrefs;
using platform::Vec3;

// Drives the rescue window through real touches in the loaded main scene. The two pointers belong
// to that scene, so they are good until the next load, and Start fetches them anew each time.
class RescueTruckTest : public test::GameSceneTest {
  protected:
    void Start(std::string_view lang = "en") {
        // Set before the load, so that the scene opens as for a returning player, without the
        // first-run opening.
        Prefs::SetFirstRun(false);
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        PlainPrefs::SetString(Prefs::kLang, lang);
        truck_ = engine.scene().FindComponent<platform::VehicleController>();
        ASSERT_NE(truck_, nullptr);
        rescue_ = &engine.scene().Require(paths::kRescueMenu).RequireComponent<RescueTruck>();
        // The opening's engine start; the dashboard is up a few seconds later.
        Seconds(2);
        Press(paths::kStartEngine);
        Seconds(4);
    }
    // Press and release get a frame each, so the UI sees a finger go down and then up. When it
    // returns, a frame has passed since the release and the effect can be checked.
    void Press(std::string_view path) {
        Touch(9, path, true);
        Frames(1);
        Touch(9, path, false);
        Frames(1);
    }
    std::string Text(std::string_view path) {
        return engine.scene().Require(path).RequireComponent<platform::Text>().text;
    }
    // Looks at the whole chain of parents, so a window inside a hidden parent counts as hidden.
    bool Shown(std::string_view path) { return engine.scene().Require(path).activeInHierarchy(); }
    Vec3 At(std::string_view path) { return engine.scene().Require(path).transform().position(); }

    platform::VehicleController* truck_ = nullptr;
    RescueTruck* rescue_ = nullptr;
};

TEST_F(RescueTruckTest, TheTowTakesALoneTruckToTheDepotItNames) {
    // Start loads the scene again in each round, and the money is reset above it, so the second
    // language doesn't inherit the first one's debt or rescued position.
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        Prefs::SetMoney(300);
        Prefs::SetMoneySpent(0);
        Start(lang);
        Press(paths::kDashboardTowButton);
        ASSERT_TRUE(Shown(paths::kRescueMenu));
        EXPECT_EQ(platform::Time::timeScale(), 0) << "the game stands still";
        // A time scale of zero would be enough to stop the clock; the physics step has to be zero
        // as well, and closing the window has to bring both back.
        EXPECT_EQ(platform::Time::fixedDeltaTime(), 0);
        const Vec3 before = truck_->transform().position();
        Frames(30);
        EXPECT_LT(glm::distance(truck_->transform().position(), before), 0.01f)
            << "frames go on without a physics step";
        // Formatted by the game's own function, so the test depends on the price and not on how
        // money is written.
        const std::string price = TsTools::MoneyStr(500);
        if (std::string_view(lang) == "en") {
            EXPECT_EQ(Text(paths::kRescueText),
                      "Road assistance will take your vehicle to Berlin for " + price);
            EXPECT_EQ(Text(paths::kRescueYesText), "Sure");
            EXPECT_EQ(Text(paths::kRescueVideoText), "FreeAssistance");
        } else {
            // For Chinese the sentence itself isn't pinned, just that the depot and the price were
            // filled in.
            EXPECT_NE(Text(paths::kRescueText).find("Berlin"), std::string::npos);
            EXPECT_NE(Text(paths::kRescueText).find(price), std::string::npos);
            EXPECT_EQ(Text(paths::kRescueYesText), "确定");
        }
        Press(paths::kRescueYes);
        EXPECT_FALSE(Shown(paths::kRescueMenu));
        EXPECT_LT(glm::distance(truck_->transform().position(),
                                At("Areas/SpawnPoints/Berlin/TruckSpawn")),
                  0.01f);
        // The rescue isn't refused for lack of money: 300 - 500 leaves a balance of -200, while
        // the spent total goes up by the full 500.
        EXPECT_FLOAT_EQ(Prefs::Money(), -200) << "paid though there was too little";
        EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 500);
        EXPECT_EQ(platform::Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(platform::Time::fixedDeltaTime(),
                        platform::VehicleSettings::Get().fixedTimeStep);
    }
}

// Closing must restart the clock without charging, and the window must open a second time
// afterwards. The video then gives the same trip to the depot as the paid button, with the balance
// still at 10000.
TEST_F(RescueTruckTest, AWatchedVideoRescuesForNothingAndClosingCostsNothing) {
    Start();
    Press(paths::kDashboardTowButton);
    Press("UI/RescueMenu/Window/Close");
    EXPECT_FALSE(Shown(paths::kRescueMenu));
    EXPECT_EQ(platform::Time::timeScale(), 1);
    Press(paths::kDashboardTowButton);
    Press(paths::kRescueVideo);
    EXPECT_FALSE(Shown(paths::kRescueMenu));
    EXPECT_LT(
        glm::distance(truck_->transform().position(), At("Areas/SpawnPoints/Berlin/TruckSpawn")),
        0.01f);
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 0);
}

TEST_F(RescueTruckTest, ACoupledTrailerIsSetDownWithTheTruckOnTheRoute) {
    // The job is stored before the scene loads, because the trailer is created from the stored job
    // as the game starts.
    test::GiveJob("CurtainSide", "Berlin", "Leipzig", true);
    Start();
    Seconds(2);
    platform::GameObject* trailer = engine.scene().FindWithTag("Trailer");
    ASSERT_NE(trailer, nullptr);
    Press(paths::kDashboardTowButton);
    // Just the start of the sentence is compared, which tells the road from a depot; the amount is
    // checked further down through the spent total.
    EXPECT_TRUE(Text(paths::kRescueText)
                    .starts_with("Road assistance will take your vehicle to the road for "));
    // Asked while the window is still open. After the rescue the truck stands somewhere else, and
    // the same question could give another answer.
    const RescueTruck::Destination where = rescue_->Where();
    ASSERT_TRUE(where.onRoute);
    Press(paths::kRescueYes);
    const Vec3 point = where.point->position();
    // The route point hangs three units above the place where the truck is set down: a point at y
    // = 3 puts the truck at y = 0.
    EXPECT_LT(glm::distance(truck_->transform().position(), point - Vec3(0, 3, 0)), 0.01f);
    // Facing along the route (or back, on an entry piece).
    const Vec3 along = where.point->forward() * (where.turnAround ? -1.f : 1.f);
    EXPECT_GT(glm::dot(truck_->transform().forward(), along), 0.99f);
    auto* hitch = trailer->GetComponent<platform::TrailerController>();
    ASSERT_NE(hitch, nullptr);
    EXPECT_TRUE(hitch->connected);
    // The flag alone could be true with the joint holding nothing, so the joint is checked to hold
    // this truck's body.
    EXPECT_EQ(trailer->GetComponent<platform::ConfigurableJoint>()->connectedBody(),
              truck_->rigidbody());
    EXPECT_GT(glm::dot(trailer->transform().forward(), truck_->transform().forward()), 0.99f);
    EXPECT_LT(glm::distance(trailer->transform().Find("Static/ConnectPoint")->position(),
                            truck_->transform().Find("Static/ConnectPoint")->position()),
              0.3f)
        << "the kingpin on the fifth wheel";
    EXPECT_TRUE(Prefs::IsTrailerContacted());
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 500);
    // Setting both down at once can leave a strain in the joint, so the gap is measured again
    // after physics has run; the limit is wider because the vehicles may still sway.
    Seconds(3);
    EXPECT_LT(glm::distance(trailer->transform().Find("Static/ConnectPoint")->position(),
                            truck_->transform().Find("Static/ConnectPoint")->position()),
              0.5f)
        << "and still coupled once it has settled";
}

TEST_F(RescueTruckTest, WithoutARouteACoupledTruckGoesToADepotAndWithNowhereNothingHappens) {
    test::GiveJob("CurtainSide", "Berlin", "Leipzig", true);
    Start();
    Seconds(2);
    // Takes away the first choice of destination while the trailer stays coupled, so the rescue
    // has to fall back to a depot. The frame after it lets the object go before the button is
    // pressed.
    platform::Destroy(engine.scene().Find("NavigationPath"));
    Frames(1);
    Press(paths::kDashboardTowButton);
    EXPECT_EQ(Text(paths::kRescueText),
              "Road assistance will take your vehicle to Berlin for " + TsTools::MoneyStr(500));
    Press(paths::kRescueYes);
    EXPECT_LT(
        glm::distance(truck_->transform().position(), At("Areas/SpawnPoints/Berlin/TruckSpawn")),
        0.01f);
    platform::GameObject* trailer = engine.scene().FindWithTag("Trailer");
    ASSERT_NE(trailer, nullptr);
    EXPECT_LT(glm::distance(trailer->transform().Find("Static/ConnectPoint")->position(),
                            truck_->transform().Find("Static/ConnectPoint")->position()),
              0.3f)
        << "the trailer comes along";
    Seconds(2);

    // With the route gone already, removing the depots leaves no destination at all.
    platform::Destroy(engine.scene().Find("Areas/SpawnPoints"));
    Frames(1);
    const Vec3 here = truck_->transform().position();
    // The first rescue has been charged by now, so the total is compared with this value and not
    // with zero.
    const float spent = Prefs::MoneySpent();
    Press(paths::kDashboardTowButton);
    EXPECT_EQ(Text(paths::kRescueText), "Road assistance cannot reach you here.");
    // The button still has to close the window and restart the clock; otherwise the player would
    // be stuck in a frozen game.
    Press(paths::kRescueYes);
    EXPECT_FALSE(Shown(paths::kRescueMenu));
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), spent) << "nothing charged";
    // Wider than the 0.01 used after a rescue, because the clock runs again and the truck can
    // shift a little on its wheels.
    EXPECT_LT(glm::distance(truck_->transform().position(), here), 0.5f);
    // The dashboard's flung-truck rescue finds nowhere either, and its loop goes on.
    rescue_->Rescue(true);
    Seconds(5);
    EXPECT_TRUE(Shown(paths::kDashboard));
}

}  // namespace
}  // namespace fw
