// The current-job panel of a job that runs from an earlier start: its progress bar and km left,
// cargo damage and pay per kilometre, and the tractor marker on the menu map's route.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "jobs/job_board_fixture.h"
#include "platform/core/spline.h"
#include "platform/render/texture.h"
#include "scene/main_scene_fixture.h"

namespace fw::test {
namespace {

using CurrentJobTest = JobBoardTest;

// The tests store a job, load the scene and open the panel, then read the labels under this path.
// Progress is set once the scene is loaded and before the panel opens, so that the panel shows it
// on opening.
const std::string kJob = std::string(kBoard) + "/Panel/CurrentJob";

struct PanelCase {
    const char* name;
    float progress;
    // The share of the cargo still intact, from 1 for undamaged down to 0; 0.876 leaves 0.124
    // lost, shown rounded up as 13 percent.
    float cargo;
    /// The km-left label, or empty when it is hidden.
    const char* kmLeft;
    const char* damage;
};

class CurrentJobPanelTest : public JobBoardTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(CurrentJobPanelTest, ThePanelShowsTheJobAsItStands) {
    const PanelCase& c = GetParam();
    GiveJob("CurtainSide", "Berlin", "Prague", false, 500, 5432.1f);
    Prefs::SetTrailerDamage(c.cargo);
    Load();
    EXPECT_TRUE(Shown("UI/DashBoard/Nav"));
    SetRouteProgress(c.progress);
    OpenPanel();

    EXPECT_TRUE(Shown(kJob));
    EXPECT_EQ(TextOf(kJob + "/Path"), "Berlin to Prague");
    // 5432.1 over 500 km is 10.86; the fraction is dropped.
    EXPECT_EQ(TextOf(kJob + "/KMP/Value"), "$ 10");
    EXPECT_EQ(TextOf(kJob + "/Km/Value"), "500 KM");
    EXPECT_EQ(TextOf(kJob + "/CargoDamage/Value"), c.damage);
    const std::string label = kJob + "/Perc/Fill Area/Fill/Km";
    // 40 percent of 500 km leaves 300. At 10 percent the label is hidden, though 450 would be
    // left, and 130 counts as 100 and leaves 0.
    EXPECT_EQ(Get(label).activeSelf(), *c.kmLeft != '\0');
    if (*c.kmLeft) {
        EXPECT_EQ(TextOf(label), c.kmLeft);
    }
    EXPECT_FLOAT_EQ(Get(kJob + "/Perc").GetComponent<platform::Slider>()->value(),
                    std::clamp(c.progress, 0.f, 100.f));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, CurrentJobPanelTest,
    ::testing::Values(PanelCase{"Forty", 40, 0.876f, "300 KM", "% 13"},
                      PanelCase{"TenHidesTheLabel", 10, 1, "", "% 0"},
                      // A misread progress or a cargo below zero stays within the panel's range.
                      PanelCase{"PastTheEnd", 130, -0.3f, "0 KM", "% 100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrentJobTest, TheTractorMarkerStandsAtTheDrivenShareOfTheRoute) {
    GiveJob("CurtainSide", "Berlin", "Prague", false, 350, 3000);
    Load();
    SetRouteProgress(40);
    OpenPanel();
    Frames(3);

    platform::GameObject& tractor = Get("Assets/MenuNavigation/Tractor");
    auto* follower = tractor.GetComponent<platform::SplineFollower>();
    ASSERT_NE(follower->spline(), nullptr);
    const std::string route = follower->spline()->gameObject().name();
    EXPECT_NE(route.find("Prague"), std::string::npos);
    // The route may be drawn from either city, and the start of its name tells which. From Berlin
    // the marker stands at 0.4; on one drawn from Prague it stands at 1 - 0.4 = 0.6 and faces
    // backward.
    const bool forward = route.rfind("Berlin", 0) == 0;
    EXPECT_TRUE(tractor.activeSelf());
    EXPECT_NEAR(follower->relativePosition(), forward ? 0.4f : 0.6f, 0.001f);
    EXPECT_EQ(follower->orientation(), forward ? platform::SplineFollower::Orientation::Forward
                                               : platform::SplineFollower::Orientation::Backward);
}

TEST_F(CurrentJobTest, AJobNamingNoRealRouteShowsAsNone) {
    Load();
    // The number says a job is running, but the destination is a path rather than a city and the
    // distance is 0, so there is no route to show.
    Prefs::Job::SetJobID(2);
    Prefs::Job::SetFrom("Berlin");
    Prefs::Job::SetTo("Cities/Berlin");
    Prefs::Job::SetKm(0);
    OpenPanel();
    EXPECT_TRUE(Shown(std::string(kBoard) + "/Panel/NoJob"));
    EXPECT_FALSE(Shown(kJob));
}

TEST_F(CurrentJobTest, TheTrailerPictureComesFromTheCatalogueWithoutOpeningTheList) {
    GiveJob("Woods", "Berlin", "Leipzig", false, 190, 2000);
    Load();
    auto picture = std::make_shared<platform::Sprite>();
    picture->name = "Woods";
    // The wanted trailer is second and the first has no picture, so taking the wrong entry would
    // be noticed. The sprite is compared by pointer.
    Board().catalogue = Catalogue({{"CurtainSide", 1, nullptr}, {"Woods", 5, picture}});
    OpenPanel();
    const auto* image = Get(kJob + "/Trailer").GetComponent<platform::Image>();
    EXPECT_EQ(image->sprite, picture);
    EXPECT_TRUE(image->enabled());
}

}  // namespace
}  // namespace fw::test
