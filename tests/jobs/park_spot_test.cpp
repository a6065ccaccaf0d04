// Parking by hand: the parking spot at the destination measures the trailer standing in it by its
// heading against the spot's and its distance from the spot's centre, shows the accuracy or the
// wrong-way notice, and completes the job once the trailer stands reversed in, close enough.

#include <gtest/gtest.h>

#include <cmath>

#include "jobs/delivery_fixture.h"
#include "profile/ts_tools.h"

namespace fw::test {
namespace {

struct Parking {
    const char* name;
    /// The trailer's heading against the spot's, in degrees.
    float yaw;
    /// How far the trailer's collider stands from the spot's centre, along the spot.
    float distance;
    /// What the panel then shows: "done" (the job is complete), "slider" or "wrong".
    const char* outcome;
    /// The slider's value when it shows.
    float slider;
};

class ParkSpotTest : public DeliveryTest, public ::testing::WithParamInterface<Parking> {
  protected:
    /// Stands the trailer's collider `distance` along the spot from its centre, turned `yaw`.
    void Stand(float yaw, float distance) {
        platform::GameObject& spot = Get(Area("Milan") + "/ParkSpot(Clone)");
        platform::GameObject& trailer = Trailer();
        platform::GameObject* collider = platform::Child(&trailer, "Collider");
        ASSERT_NE(collider, nullptr);
        const platform::Quat turn = platform::Euler(0, spot.transform().eulerAngles().y + yaw, 0);
        const platform::Vec3 at =
            spot.transform().position() + spot.transform().forward() * distance;
        trailer.transform().SetPositionAndRotation(
            at - turn * collider->transform().localPosition(), turn);
        Frames(3);
    }
};

TEST_P(ParkSpotTest, TheSpotMeasuresTheTrailerAndCompletesWhenItStandsWell) {
    const Parking& c = GetParam();
    LoadWithJob("Milan", false, 250, 3000);
    const float money = Prefs::Money();
    Stand(c.yaw, c.distance);

    const std::string outcome = c.outcome;
    const float slider = Get(kAutoparkSlider).GetComponent<platform::Slider>()->value();
    if (outcome == "done") {
        EXPECT_EQ(Prefs::Job::JobID(), 0);
        EXPECT_TRUE(Shown(kJobDone));
        EXPECT_FALSE(Shown(kAutopark));
        EXPECT_EQ(PanelText("Panel/Content/Park"), TsTools::MoneyStr(100));
        EXPECT_FLOAT_EQ(Prefs::Money(), money + 3100);
        EXPECT_FLOAT_EQ(slider, 1);
        return;
    }
    EXPECT_NE(Prefs::Job::JobID(), 0);
    EXPECT_FALSE(Shown(kJobDone));
    ASSERT_TRUE(Shown(kAutopark));
    EXPECT_EQ(Shown(kAutoparkSlider), outcome == "slider");
    EXPECT_EQ(Shown(kAutoparkWrong), outcome == "wrong");
    EXPECT_FALSE(Shown(kAutoparkButton));
    if (outcome == "slider") {
        EXPECT_NEAR(slider, c.slider, 1e-3f);
    }

    // Out of the spot again, the panel offers automatic parking.
    Stand(c.yaw, 40);
    EXPECT_TRUE(Shown(kAutoparkButton));
    EXPECT_FALSE(Shown(kAutoparkSlider));
    EXPECT_FALSE(Shown(kAutoparkWrong));
}

INSTANTIATE_TEST_SUITE_P(
    Trailer, ParkSpotTest,
    ::testing::Values(Parking{"ReversedTwoUnitsOutCompletes", 180, 2, "done", 1},
                      Parking{"ReversedThreeUnitsOutIsNinetyFourPointSeven", 180, 3, "slider",
                              0.947f},
                      Parking{"DrivenInForwardsIsTheWrongWay", 0, 0, "wrong", 0},
                      Parking{"ExactlyOneHundredTwentyIsTheWrongWay", 120, 3, "wrong", 0},
                      Parking{"OneHundredTwentyOneCounts", 121, 3, "slider", 0.947f},
                      Parking{"OneHundredTwentyOneTheOtherWayCounts", -121, 3, "slider", 0.947f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::test
