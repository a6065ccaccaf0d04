// Coupling: the couple button is offered only while the truck's fifth wheel meets the trailer's
// kingpin, and pressing it couples the trailer and takes the offer away.

#include <gtest/gtest.h>

#include "jobs/delivery_fixture.h"
#include "platform/vehicle/trailer_controller.h"

namespace fw::test {
namespace {

using CouplingTest = DeliveryTest;

TEST_F(CouplingTest, TheButtonIsOfferedOnlyWhileTheFifthWheelMeetsTheKingpin) {
    LoadWithJob();
    EXPECT_FALSE(Shown(kCouple));
    Warp("ConnectCollider");
    EXPECT_TRUE(Shown(kCouple));
    Warp("Areas/SpawnPoints/Berlin/TruckSpawn");
    EXPECT_FALSE(Shown(kCouple));
    Warp("ConnectCollider");
    EXPECT_TRUE(Shown(kCouple));

    Tap(kCouple);
    EXPECT_TRUE(Prefs::IsTrailerContacted());
    EXPECT_FALSE(Shown(kCouple));
    EXPECT_TRUE(Trailer().GetComponent<platform::TrailerController>()->connected);
}

TEST_F(CouplingTest, AWarpCarriesACoupledTrailerAlongStillCoupled) {
    LoadWithJob();
    Couple();
    Warp(Area("Milan"));
    Frames(60);
    const auto* hitch = Trailer().GetComponent<platform::TrailerController>();
    EXPECT_TRUE(hitch->connected);
    const platform::Vec3 kingpin = Get("ConnectCollider").transform().position();
    const platform::Vec3 fifth =
        platform::Child(TheInit().truck(), "Static/ConnectPoint")->transform().position();
    EXPECT_LT(glm::distance(kingpin, fifth), 1.5f);
    EXPECT_LT(glm::distance(TheInit().truck()->transform().position(),
                            Get(Area("Milan")).transform().position()),
              2.f);
}

}  // namespace
}  // namespace fw::test
