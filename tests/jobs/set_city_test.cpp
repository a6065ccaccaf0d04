// City tracking: the profile's current city follows the truck into and out of the cities'
// volumes, and each volume carries its destination table.

#include <gtest/gtest.h>

#include "content/world/world.h"
#include "jobs/job_board_fixture.h"
#include "jobs/set_city.h"

namespace fw::test {
namespace {

using CityTrackingTest = JobBoardTest;

// The test never moves the truck, so the city has to come from where Load leaves it.
TEST_F(CityTrackingTest, TheFirstStartInBerlinsYardIsInBerlin) {
    Load();
    EXPECT_EQ(Prefs::CurrentCity(), "Berlin");
}

TEST_F(CityTrackingTest, TheCurrentCityFollowsTheTruckInAndOut) {
    Load();
    MoveTruck(kNowhere);
    EXPECT_EQ(Prefs::CurrentCity(), "");
    // Vienna is entered from outside every volume, with the city just seen empty, so the name
    // can't be left over from Berlin.
    MoveTruck(CityVolume("Vienna"));
    EXPECT_EQ(Prefs::CurrentCity(), "Vienna");
    MoveTruck(kNowhere);
    EXPECT_EQ(Prefs::CurrentCity(), "");
}

TEST_F(CityTrackingTest, EveryCityVolumeHoldsItsDestinations) {
    Load();
    for (Custom::Cities city : Custom::AllCities()) {
        const std::string name(Custom::CityName(city));
        const auto* table = Get("Areas/Cities/" + name).GetComponent<SetCity>();
        ASSERT_NE(table, nullptr) << name;
        const auto& rows = DestinationsOf(name);
        // The loop reads both lists with one index, so a size mismatch ends the test here before
        // it can run past the shorter one.
        ASSERT_EQ(table->jobs.size(), rows.size()) << name;
        // Two empty lists would pass the size check and skip the loop unnoticed.
        ASSERT_FALSE(rows.empty()) << name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Rows are matched by position, so the same destinations in another order fail.
            EXPECT_EQ(Custom::CityName(table->jobs[i].City), rows[i].city);
            EXPECT_EQ(table->jobs[i].Km, rows[i].km);
            EXPECT_GT(table->jobs[i].Km, 0);
            EXPECT_NE(table->jobs[i].City, city);
        }
    }
}

}  // namespace
}  // namespace fw::test
