#pragma once
// A small main scene for the start-up tests: every scene path the main scene's controller touches,
// a flat road, one city with its spawn points and delivery area, and the templates it loads (a
// truck, a trailer, bolt-on items, paint, the tutorial and a short route), registered into each
// engine the fixture launches.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"

namespace fw {
class Init;
}

namespace fw::test {

inline constexpr float kFrame = 1.f / 60;

/// What the fixture scene leaves out, to show how the start copes.
struct SceneGaps {
    bool startButton = true;  ///< "UI/StartEngine"
    bool map = true;          ///< "Map" and its pieces
    bool fuelGauge = true;    ///< "UI/DashBoard/Fuel/Radial"
};

/// Where the fixture's places are.
namespace places {
inline const platform::Vec3 kSpawnPoint{5, 0.05f, 10};
inline constexpr float kSpawnYaw = 30;
inline const platform::Vec3 kTrailerSpawn{20, 1.2f, 60};
inline const platform::Vec3 kTruckSpawn{40, 0.05f, 0};
inline constexpr float kTruckSpawnYaw = 90;
/// Berlin's delivery area: a box around the truck spawn point.
inline const platform::Vec3 kBerlinArea{40, 0, 0};
inline const platform::Vec3 kBerlinAreaSize{30, 10, 30};
/// Bremen's parking point.
inline const platform::Vec3 kBremenPark{0, 0, 400};
/// The loading volume of the road piece "Map/A1" (around the spawn point) and of Berlin's piece.
inline const platform::Vec3 kA1Load{0, 0, 0};
inline const platform::Vec3 kA1LoadSize{200, 20, 200};
inline const platform::Vec3 kBerlinLoad{600, 0, 600};
inline const platform::Vec3 kBerlinLoadSize{100, 20, 100};
/// The route's measured road runs along +z from here, 1000 m long.
inline const platform::Vec3 kRoadStart{0, 0, 100};
inline constexpr float kRoadLength = 1000;
}  // namespace places

class MainSceneTest : public ::testing::Test {
  protected:
    MainSceneTest();
    ~MainSceneTest() override;

    /// A new engine (a device unless `editor`) on the fixture scene, from the current profile;
    /// the engine starts from fresh settings and the default random seed.
    void Launch(bool editor = false, SceneGaps gaps = {});
    /// Quits the running engine through its quit handlers.
    void Quit();
    /// The app goes to the background (true) or comes back.
    void SetPaused(bool paused);
    void Frames(int n, float seconds = kFrame);

    platform::Engine& engine() { return *engine_; }
    Init& init();
    platform::GameObject* Truck();
    platform::GameObject* Trailer();

    int LoggedWith(std::initializer_list<std::string_view> parts) const;
    std::vector<std::string> warnings;

  private:
    std::unique_ptr<platform::ProfileDatabase> profile_;
    std::unique_ptr<platform::Engine> engine_;
};

/// Writes a job into the profile.
void GiveJob(std::string_view trailer, std::string_view from, std::string_view to, bool coupled,
             int km = 250, float reward = 3000);

}  // namespace fw::test
