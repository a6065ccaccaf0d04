// The job's route: laying it from the route pieces, measuring the progress along it, saving and
// reading the progress back, and ending it.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/log.h"
#include "platform/base/number_format.h"
#include "platform/core/spline.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"

namespace fw::test {
namespace {

using platform::GameObject;
using platform::Vec3;

class RouteTest : public MainSceneTest {
  protected:
    // The measurements below are laid out on the fixture's route pieces.
    void SetUp() override { Prefs::SetFirstRun(false); }
    GameObject* Route() { return engine().scene().Find("NavigationPath"); }
    std::string KmText() { return init().KMLeft()->text; }
    /// Puts the truck (and its trailer with it) `metres` along the measured road, at rest.
    void DriveTo(float metres) {
        const Vec3 move =
            places::kRoadStart + Vec3(0, 0.05f, metres) - Truck()->transform().position();
        for (GameObject* o : {Truck(), Trailer()}) {
            if (!o) continue;
            o->transform().SetPosition(o->transform().position() + move);
            if (auto* body = o->GetComponent<platform::Rigidbody>()) {
                body->SetVelocity(Vec3(0));
                body->SetAngularVelocity(Vec3(0));
            }
        }
    }
    /// The first measurement comes one second after the route is shown and three after that.
    void WaitForMeasurement() { Frames(60 * 4 + 2); }
};

TEST_F(RouteTest, AnAcceptedJobLaysItsRouteHiddenWithTheParkingSpotAtTheDestination) {
    GiveJob("CurtainSide", "Berlin", "Bremen", false);
    Launch();
    Frames(1);
    GameObject* route = Route();
    ASSERT_NE(route, nullptr);
    EXPECT_FALSE(route->activeSelf());
    EXPECT_EQ(route->transform().position(), Vec3(0, -2, 0));
    EXPECT_NEAR(std::abs(glm::dot(route->transform().rotation(), platform::Euler(180, 0, 0))), 1,
                1e-6f);
    std::vector<std::string> names;
    for (platform::Transform* piece : route->transform().children())
        names.push_back(piece->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"BerlinExit(Clone)", "BremenEnter(Clone)",
                                               "A1(Clone)", "A1-link(Clone)"}));
    // Each copy keeps its place: the road starts where it was laid out.
    const auto* a1 =
        route->transform().Find("A1(Clone)")->gameObject().GetComponent<platform::Spline>();
    EXPECT_LT(glm::distance(a1->PointAt(0), places::kRoadStart), 1e-3f);
    GameObject& spot = engine().scene().Require("Areas/DeliverAreas/Bremen/ParkSpot(Clone)");
    EXPECT_LT(glm::distance(spot.transform().position(), places::kBremenPark), 1e-4f);
    EXPECT_NEAR(spot.transform().eulerAngles().y, 180, 1e-3f);
    EXPECT_FALSE(init()._calculatePerc());

    // Coupling shows the route and starts measuring it.
    init().SetNavigation(false, true);
    EXPECT_TRUE(route->activeSelf());
    DriveTo(479);
    Prefs::SetNavPercentage("");
    Frames(61);
    EXPECT_FLOAT_EQ(init()._navPercTotalLength(), 1200);
    EXPECT_TRUE(init().NavPercImage()->gameObject().activeSelf());
    EXPECT_EQ(KmText(), "");
}

struct Measure {
    const char* name;
    const char* saved;
    float metres;
    const char* km;
};
void PrintTo(const Measure& m, std::ostream* os) {
    *os << m.name;
}

class MeasureTest : public RouteTest, public ::testing::WithParamInterface<Measure> {};

TEST_P(MeasureTest, TheKilometresLeftFollowTheTruck) {
    GiveJob("CurtainSide", "Berlin", "Bremen", true, 250);
    Prefs::SetNavPercentage(GetParam().saved);
    Launch();
    DriveTo(GetParam().metres);
    WaitForMeasurement();
    EXPECT_EQ(KmText(), GetParam().km);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, MeasureTest,
    ::testing::Values(
        // 479 of 1200 m: 40 % of 250 km done.
        Measure{"AlongAVisitedRoad", "A1(Clone):False:1000|", 479, "150 KM"},
        // An unvisited road is credited only near its start.
        Measure{"FarIntoAnUnvisitedRoad", "", 479, "250 KM"},
        Measure{"AtTheStartOfAnUnvisitedRoad", "", 59, "237 KM"},
        Measure{"AllDriven",
                "BerlinExit(Clone):True:100|BremenEnter(Clone):True:100|A1(Clone):True:1000|", 0,
                "0 KM"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouteTest, ARoadDrivenToNinetyNinePercentStaysDriven) {
    GiveJob("CurtainSide", "Berlin", "Bremen", true, 250);
    Prefs::SetNavPercentage("A1(Clone):False:1000|");
    Launch();
    DriveTo(995);
    WaitForMeasurement();
    ASSERT_FALSE(init().navperc().empty());
    EXPECT_TRUE(init().navperc().back().Completed);
    // Back at the start of the road: the road still counts whole, and the city exit just behind
    // the truck is driven too (1100 of 1200 m).
    DriveTo(10);
    Frames(60 * 3);
    EXPECT_EQ(KmText(), "20 KM");
    // The cabin view gets the figure in its own label.
    init().SetInside(true);
    Frames(60 * 3);
    EXPECT_EQ(init().KMLeftInside()->text, "20 KM");
}

TEST_F(RouteTest, FinishingTheJobEndsTheRoute) {
    GiveJob("CurtainSide", "Berlin", "Bremen", true, 250);
    Prefs::SetNavPercentage("A1(Clone):False:1000|");
    Launch();
    DriveTo(479);
    WaitForMeasurement();
    ASSERT_EQ(KmText(), "150 KM");
    init().FinishJob();
    EXPECT_EQ(Route(), nullptr);
    EXPECT_EQ(KmText(), "");
    EXPECT_FALSE(init().NavPercImage()->gameObject().activeSelf());
    EXPECT_EQ(Prefs::NavPercentage(), "");
    EXPECT_FLOAT_EQ(init()._navYuzde(), 0);
    Frames(60 * 4);
    EXPECT_EQ(KmText(), "");
    init().SaveGame();
    EXPECT_EQ(Prefs::NavPercentage(), "");
}

TEST(NavPercentageText, WritesTheInvariantNotationAndReadsTheDevicesToo) {
    std::vector<std::string> logged;
    platform::SetLogSink(
        [&](platform::LogLevel, std::string_view text) { logged.emplace_back(text); });
    platform::NumberLocale comma = platform::CurrentNumberLocale();
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    platform::ScopedNumberLocale scoped(comma);
    const std::vector<Init::NavPercentage> records{{"A1(Clone)", true, 12.5f},
                                                   {"B7", false, 0.25f}};
    const std::string text = Init::NavPercentageText(records);
    // A device whose locale changes between runs reads the same lengths back.
    EXPECT_EQ(text, "A1(Clone):True:12.5|B7:False:0.25|");
    const auto back = Init::ParseNavPercentage(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Name, "A1(Clone)");
    EXPECT_TRUE(back[0].Completed);
    EXPECT_FLOAT_EQ(back[0].Lenght, 12.5f);
    EXPECT_FALSE(back[1].Completed);
    EXPECT_FLOAT_EQ(back[1].Lenght, 0.25f);
    // A text saved in the device's own notation by an older version still reads.
    const auto older = Init::ParseNavPercentage("A1(Clone):True:12,5|");
    ASSERT_EQ(older.size(), 1u);
    EXPECT_FLOAT_EQ(older[0].Lenght, 12.5f);
    EXPECT_EQ(Init::NavPercentageText({}), "");
    // A part without its three fields is skipped; an unreadable length reads as 0.
    const auto mixed = Init::ParseNavPercentage("A1:True|A2:true:x|");
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_FALSE(mixed[0].Completed);
    EXPECT_FLOAT_EQ(mixed[0].Lenght, 0);
    platform::SetLogSink({});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("A1:True"), std::string::npos);
}

}  // namespace
}  // namespace fw::test
