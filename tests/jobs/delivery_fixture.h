#pragma once
// The job loop after a job is taken, on the game's own main scene: a job written into the profile
// before the scene loads (its trailer waits at the start city's trailer spawn, its parking spot
// in the destination's delivery area), the truck warped as the script verb does, and the panels'
// parts by path.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "jobs/job_board_fixture.h"
#include "jobs/job_functions.h"
#include "platform/core/lookup.h"
#include "platform/core/time.h"
#include "scene/main_scene_fixture.h"
#include "scene/truck_warp.h"

namespace fw::test {

inline constexpr const char* kCouple = "UI/Controls/ConnectTrailer";
inline constexpr const char* kAutopark = "UI/Autopark";
inline constexpr const char* kAutoparkButton = "UI/Autopark/Bg/Button";
inline constexpr const char* kAutoparkSlider = "UI/Autopark/Bg/Slider";
inline constexpr const char* kAutoparkWrong = "UI/Autopark/Bg/Wrong";
inline constexpr const char* kJobDone = "UI/JobDone";
inline constexpr const char* kTutorialClose = "UI/Tutorial(Clone)/Start/Close";

class DeliveryTest : public JobBoardTest {
  protected:
    /// A job from Berlin to `to` in the profile; the scene then loads with it, and the first
    /// run's tutorial is closed.
    void LoadWithJob(std::string_view to = "Milan", bool coupled = false, int km = 250,
                     float reward = 3000) {
        GiveJob("CurtainSide", "Berlin", to, coupled, km, reward);
        Load();
        if (Find(kTutorialClose) && Shown(kTutorialClose)) Tap(kTutorialClose);
    }
    /// Puts the truck at the object at `path` as the script's warp does.
    void Warp(const std::string& path) {
        ASSERT_EQ(TruckWarp::WarpTo(path), "") << path;
        Frames(3);
    }
    /// Backs the truck under the trailer and presses the couple button.
    void Couple() {
        Warp("ConnectCollider");
        Tap(kCouple);
        ASSERT_TRUE(Prefs::IsTrailerContacted());
    }
    std::string Area(std::string_view city) { return "Areas/DeliverAreas/" + std::string(city); }
    platform::GameObject& Trailer() { return *platform::FindWithTag("Trailer"); }
    JobFunctions& Panel() { return *Get(kJobDone).GetComponent<JobFunctions>(); }
    std::string PanelText(std::string_view relative) {
        return TextOf(std::string(kJobDone) + "/" + std::string(relative));
    }
    /// Steps `seconds` of real time, whatever the time scale.
    void RealSeconds(float seconds) { RunUntil(engine.time().realtimeSinceStartup + seconds); }
};

}  // namespace fw::test
