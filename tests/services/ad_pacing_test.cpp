// Interstitial pacing: map loads are counted at most once every 3 seconds of game time.

#include <gtest/gtest.h>

#include "services/interstitial_ad_manager.h"
#include "services_fixture.h"

namespace fw {
namespace {

using AdPacingTest = test::ServicesTest;

TEST_F(AdPacingTest, ThreeQuickLoadsCountOnceAndALoadThreeSecondsLaterCountsAgain) {
    auto& ads = platform::NewObject("Interstitial").AddComponent<InterstitialAdManager>();
    Frames(1);
    ads.MapLoaded();
    Frames(30);
    ads.MapLoaded();
    Frames(30);
    ads.MapLoaded();
    EXPECT_EQ(ads.loadMapTime, 0);
    EXPECT_FALSE(ads.increaseLoad);

    Frames(118);  // 2.97 s after the counted load
    ads.MapLoaded();
    EXPECT_EQ(ads.loadMapTime, 0);
    Frames(3);
    ads.MapLoaded();
    EXPECT_EQ(ads.loadMapTime, 1);
}

TEST_F(AdPacingTest, TheWindowIsGameTimeAndStandsStillWhileTheGameIsPaused) {
    auto& ads = platform::NewObject("Interstitial").AddComponent<InterstitialAdManager>();
    ads.MapLoaded();
    engine.time().timeScale = 0;
    Frames(600);
    EXPECT_FALSE(ads.increaseLoad);
    engine.time().timeScale = 1;
    Frames(181);
    EXPECT_TRUE(ads.increaseLoad);
}

}  // namespace
}  // namespace fw
