// Installing the game: it goes into the engine given, once however often it is asked, and a new
// engine starts without it.

#include <gtest/gtest.h>

#include <memory>

#include "content/game.h"
#include "content/main_scene.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "vehicle/mobile_buttons.h"

namespace fw {
namespace {

namespace fp = platform;

class InstallGameTest : public ::testing::Test {
  protected:
    InstallGameTest() : profile_(fp::ProfileDatabase::OpenInMemory()) {
        fp::ProfileDatabase::SetCurrent(profile_.get());
    }
    ~InstallGameTest() override { fp::ProfileDatabase::SetCurrent(nullptr); }
    /// The controls' components of "Main" as the running engine builds it.
    static std::size_t ControlsOnMain(fp::Engine& engine) {
        EXPECT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        return engine.scene().Require("UI/Controls").GetComponents<MobileButtons>().size();
    }

  private:
    std::unique_ptr<fp::ProfileDatabase> profile_;
};

TEST_F(InstallGameTest, EachEngineGetsTheGameOnceAndKeepsItToItself) {
    for (int run = 0; run < 2; ++run) {
        fp::Engine engine;
        EXPECT_FALSE(fp::SceneManager::Exists(kMainScene)) << "a new engine starts without it";
        EXPECT_FALSE(fp::Resources::HasTemplate("Truck/Renault"));
        InstallGame(engine);
        InstallGame(engine);
        EXPECT_TRUE(fp::SceneManager::Exists(kMainScene));
        EXPECT_TRUE(fp::Resources::HasTemplate("Truck/Renault"));
        EXPECT_EQ(ControlsOnMain(engine), 1u) << "its hooks run once, in run " << run;
        engine.Quit();
    }
}

}  // namespace
}  // namespace fw
