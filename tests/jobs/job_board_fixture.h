#pragma once
// The job board on the game's own main scene: a fresh profile in English, the process-wide
// random numbers from their fixed seed, and a finger that opens the pause panel's job list the
// way a player does.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "jobs/job_list.h"
#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"
#include "profile/prefs.h"
#include "scene/init.h"

namespace fw::test {

inline constexpr const char* kBoard = "UI/SettingsPanel/Navigation";

class JobBoardTest : public GameSceneTest {
  protected:
    JobBoardTest() {
        platform::GlobalRandom().Seed(platform::Random::kDefaultSeed);
        platform::PlainPrefs::SetString(Prefs::kLang, "en");
    }

    void Load() {
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        Frames(2);
    }
    platform::GameObject& Get(std::string_view path) { return engine.scene().Require(path); }
    platform::GameObject* Find(std::string_view path) { return platform::Find(path); }
    bool Shown(std::string_view path) { return Get(path).activeInHierarchy(); }
    std::string TextOf(std::string_view path) {
        return Get(path).GetComponent<platform::Text>()->text;
    }
    JobList& Board() { return *Get(kBoard).GetComponent<JobList>(); }
    Init& TheInit() { return *Get(kMainCameraName).GetComponent<Init>(); }
    std::string Entry(int id) {
        return fmt::format("{}/Jobs/ScrollView/Viewport/Content/Job{}", kBoard, id);
    }

    /// A finger down and up on the centre of the object, a frame each.
    void Tap(std::string_view path) {
        ASSERT_TRUE(Shown(path)) << path;
        Touch(1, path, true);
        Frames(1);
        Touch(1, path, false);
        Frames(1);
    }
    /// Closes the tutorial, starts the engine and opens the pause panel on the job board.
    void OpenPanel() {
        Tap("UI/Tutorial(Clone)/Start/Close");
        Tap("UI/StartEngine");
        Seconds(4);
        Tap("UI/Pause");
    }
    /// Closes the panel so that the game runs again, as Resume does.
    void ClosePanel() {
        Tap("UI/SettingsPanel/Header/Resume");
        Seconds(1);
    }
    void ReopenPanel() { Tap("UI/Pause"); }
    void OpenList() { Tap(std::string(kBoard) + "/JobsTab"); }
    /// Accepts job `id` from the open list with the board's buttons.
    void Accept(int id) {
        Tap(Entry(id));
        Tap(std::string(kBoard) + "/Jobs/GetJob/Button");
        Tap(std::string(kBoard) + "/Jobs/Warn/Sure/Yes");
    }
    /// Makes the board read the route as driven to `percent`, as the route's measuring would.
    void SetRouteProgress(float percent) {
        JobList& board = Board();
        JobList::SceneActions actions = board.sceneActions();
        actions.navProgress = [percent] { return percent; };
        board.SetSceneActions(std::move(actions));
    }
    /// Puts the truck at `at`, at rest.
    void MoveTruck(const platform::Vec3& at) {
        platform::GameObject* truck = TheInit().truck();
        truck->transform().SetPosition(at);
        truck->GetComponent<platform::Rigidbody>()->SetVelocity(platform::Vec3(0));
        Frames(2);
    }
    platform::Vec3 CityVolume(std::string_view city) {
        return Get("Areas/Cities/" + std::string(city)).transform().position() +
               platform::Vec3(0, 2, 0);
    }
    /// High above the map, in no volume.
    static constexpr platform::Vec3 kNowhere{0, 3000, 0};
};

/// A trailer catalogue of the test's own, in place of the garage's.
inline std::function<std::vector<JobList::Trailer>()> Catalogue(
    std::vector<JobList::Trailer> trailers) {
    return [trailers] { return trailers; };
}

}  // namespace fw::test
