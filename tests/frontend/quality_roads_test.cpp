// The quality setting on the roads of the real main scene: the low tier draws the road surfaces
// the rain wets with the cheap diffuse shader, medium and high with the full specular one, both
// when the drive starts with the stored tier and when the player presses a tier on the panel.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend/pause_panel_fixture.h"
#include "platform/render/rendering.h"
#include "profile/prefs.h"
#include "vehicle/weather_ts.h"

namespace fw::test {
namespace {

struct QualityCase {
    const char* stored;       ///< Prefs.Quality before the drive
    const char* startShader;  ///< the roads' shader once the drive has started
    const char* option;       ///< the tier pressed, under "UI/SettingsPanel/Settings/Graphics/"
    const char* shader;       ///< the roads' shader after it
};
void PrintTo(const QualityCase& c, std::ostream* os) {
    *os << c.stored << " to " << c.option;
}

class QualityRoadsTest : public PausePanelTest, public ::testing::WithParamInterface<QualityCase> {
  protected:
    void ExpectRoads(const char* shader) {
        auto& weather = Object("Assets/Weather").RequireComponent<WeatherTs>();
        ASSERT_FALSE(weather.RoadMaterials.empty());
        for (const auto& m : weather.RoadMaterials)
            EXPECT_EQ(m->shader()->name(), shader) << m->name;
    }
};

TEST_P(QualityRoadsTest, TheTierSwitchesTheRoadShaders) {
    const QualityCase& c = GetParam();
    Prefs::SetQuality(c.stored);
    StartDriving();
    ExpectRoads(c.startShader);
    OpenPanel();
    OpenPage("Settings");
    Click(std::string(kPanel) + "/Settings/Graphics/" + c.option);
    ExpectRoads(c.shader);
    // The rain still wets the roads drawn either way.
    auto& weather = Object("Assets/Weather").RequireComponent<WeatherTs>();
    weather.SetRain(1);
    for (const auto& m : weather.RoadMaterials)
        EXPECT_NEAR(m->GetFloat("_GlossMapScale"), 0.9f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Tiers, QualityRoadsTest,
    ::testing::Values(QualityCase{"High", "Standard (Specular setup)", "Low", "Mobile/Diffuse"},
                      QualityCase{"Low", "Mobile/Diffuse", "High", "Standard (Specular setup)"},
                      QualityCase{"Low", "Mobile/Diffuse", "Medium", "Standard (Specular setup)"},
                      QualityCase{"Medium", "Standard (Specular setup)", "Low", "Mobile/Diffuse"}));

}  // namespace
}  // namespace fw::test
