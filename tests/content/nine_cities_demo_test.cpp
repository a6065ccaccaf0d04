// The nine-cities demo on a fresh profile, played into the game as the executable plays it: the
// truck reaches every city (each becomes the current city in turn), the pieces around it have
// their meshes while every piece far behind holds none, and the run ends back in Berlin.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "catalogue/custom.h"
#include "content/main_scene.h"
#include "game_scene_fixture.h"
#include "platform/core/application.h"
#include "platform/input/input_script.h"
#include "platform/render/rendering.h"
#include "profile/prefs.h"

namespace fw::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(__FILE__).parent_path() / "../../scripts/demo/nine_cities.txt";

class NineCitiesDemoTest : public GameSceneTest {};

TEST_F(NineCitiesDemoTest, TheTruckReachesEveryCityAndOnlyThePiecesAroundItHoldMeshes) {
    auto parsed = platform::LoadScriptFile(kScript, &platform::ScriptVerbs::Of(engine));
    ASSERT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
    engine.AddSystem(platform::MakeScriptPlayer(std::move(parsed.script)));
    engine.scenes().LoadSceneNow(kMainScene);

    // A hidden piece whose ground, roads or grass still hold a mesh.
    const auto holdsMeshesHidden = [](const platform::GameObject& piece) {
        if (piece.activeInHierarchy()) return false;
        for (const auto* f : piece.GetComponentsInChildren<platform::MeshFilter>(true)) {
            const std::string& name = f->gameObject().name();
            if (f->sharedMesh && (name.starts_with("Tile") || name.starts_with("Section") ||
                                  name == "Grass" || name == "Streets"))
                return true;
        }
        return false;
    };
    std::set<std::string> reached;
    int hiddenWithMeshes = 0;
    for (int frame = 0; frame < 120 * 60 && !engine.app().quitRequested(); ++frame) {
        engine.Step(kFrame);
        if (!Prefs::CurrentCity().empty()) reached.insert(Prefs::CurrentCity());
        if (frame % 60 != 0) continue;
        platform::GameObject& map = engine.scene().Require("Map");
        for (platform::Transform* t : map.transform().children())
            hiddenWithMeshes += holdsMeshesHidden(t->gameObject());
        for (platform::Transform* t : map.transform().Find("Cities")->children())
            hiddenWithMeshes += holdsMeshesHidden(t->gameObject());
    }
    EXPECT_TRUE(engine.app().quitRequested()) << "the script ends with quit";
    for (int c = 0; c < Custom::kCityCount; ++c) {
        const std::string city(Custom::CityName(static_cast<Custom::Cities>(c)));
        EXPECT_TRUE(reached.count(city)) << city;
    }
    EXPECT_EQ(Prefs::CurrentCity(), "Berlin");
    EXPECT_EQ(hiddenWithMeshes, 0);
}

}  // namespace
}  // namespace fw::test
