// Delivery areas: arriving with the coupled trailer at the job's destination offers automatic
// parking, which settles the job; anywhere else, or without the trailer, nothing is offered; and
// leaving the job's start without the trailer points the arrow back to it.

#include <gtest/gtest.h>

#include "jobs/delivery_fixture.h"
#include "platform/ui/ui_controls.h"

namespace fw::test {
namespace {

using DeliverAreaTest = DeliveryTest;

TEST_F(DeliverAreaTest, TheDestinationOffersAutomaticParkingWhichSettlesTheJob) {
    LoadWithJob("Milan", false, 250, 3000);
    const float money = Prefs::Money();
    Couple();
    Warp(Area("Milan"));
    ASSERT_TRUE(Shown(kAutopark));
    EXPECT_TRUE(Shown(kAutoparkButton));
    EXPECT_FALSE(Shown(kAutoparkSlider));
    EXPECT_FALSE(Shown(kAutoparkWrong));

    Tap(kAutoparkButton);
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FALSE(Shown(kAutopark));
    EXPECT_TRUE(Shown(kJobDone));
    EXPECT_EQ(PanelText("Panel/Content/Park"), "-");
    EXPECT_FLOAT_EQ(Prefs::Money(), money + 3000);
    EXPECT_EQ(Find(Area("Milan") + "/ParkSpot(Clone)"), nullptr);
}

struct Arrival {
    const char* name;
    const char* area;
    bool coupled;
};

class ArrivalTest : public DeliveryTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(ArrivalTest, ElsewhereOrWithoutTheTrailerNothingIsOffered) {
    LoadWithJob("Milan");
    if (GetParam().coupled) Couple();
    Warp(Area(GetParam().area));
    EXPECT_FALSE(Shown(kAutopark));
    EXPECT_NE(Prefs::Job::JobID(), 0);
}

INSTANTIATE_TEST_SUITE_P(Areas, ArrivalTest,
                         ::testing::Values(Arrival{"AnotherCity", "Vienna", true},
                                           Arrival{"WithoutTheTrailer", "Milan", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliverAreaTest, LeavingTheStartWithoutTheTrailerPointsTheArrowBackToIt) {
    LoadWithJob("Milan");
    Warp(Area("Berlin"));
    EXPECT_FALSE(Shown("Truck/Arrow"));
    Warp("Areas/SpawnPoints/Berlin/TruckSpawn");
    EXPECT_TRUE(Shown("Truck/Arrow"));
    // Entering any delivery area hides it again.
    Warp(Area("Vienna"));
    EXPECT_FALSE(Shown("Truck/Arrow"));
}

TEST_F(DeliverAreaTest, LeavingTheDestinationTakesTheOfferAway) {
    LoadWithJob("Milan");
    Couple();
    Warp(Area("Milan"));
    ASSERT_TRUE(Shown(kAutoparkButton));
    Warp("Areas/SpawnPoints/Milan/TruckSpawn");
    EXPECT_FALSE(Shown(kAutopark));
    EXPECT_EQ(Get(kAutoparkButton).GetComponent<platform::Button>()->onClick.listenerCount(), 0u);
    EXPECT_NE(Prefs::Job::JobID(), 0);
}

}  // namespace
}  // namespace fw::test
