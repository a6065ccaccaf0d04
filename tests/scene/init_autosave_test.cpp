// The drive saves itself between the pause and quit saves: every 30 s of play and at each job
// event; and a start from a saved position that cannot be used opens at the spawn point.

#include <gtest/gtest.h>

#include <limits>

#include "platform/store/prefs_store.h"
#include "profile/prefs.h"
#include "scene/drive_autosave.h"
#include "scene/init.h"
#include "scene/main_scene_fixture.h"

namespace fw::test {
namespace {

using platform::Vec3;

TEST_F(MainSceneTest, TheDriveSavesItselfEveryThirtySecondsOfPlay) {
    Launch();
    Frames(5);
    const Vec3 there{120, 0.05f, -40};
    Truck()->transform().SetPosition(there);
    Frames(1);
    const Vec3 before = Prefs::LastPosition();
    EXPECT_GT(glm::distance(before, there), 50.f) << "nothing is saved before the interval";

    Frames(static_cast<int>(DriveAutosave::kInterval / kFrame) + 2);
    EXPECT_LT(glm::distance(Prefs::LastPosition(), Truck()->transform().position()), 2.f);
    EXPECT_LT(glm::distance(Prefs::LastPosition(), there), 5.f);
}

TEST_F(MainSceneTest, AcceptingADroppingOrCouplingAJobSavesTheDriveAtOnce) {
    Launch();
    Frames(5);
    struct Event {
        const char* what;
        std::function<void()> happen;
    };
    const std::vector<Event> events{
        {"a job accepted", [] { Prefs::Job::SetJobID(7); }},
        {"the trailer coupled", [] { Prefs::SetIsTrailerContacted(true); }},
        {"the job ended",
         [] {
             Prefs::Job::SetJobID(0);
             Prefs::SetIsTrailerContacted(false);
         }},
    };
    float x = 100;
    for (const Event& e : events) {
        SCOPED_TRACE(e.what);
        const Vec3 there{x += 30, 0.05f, -40};
        Truck()->transform().SetPosition(there);
        e.happen();
        Frames(1);
        EXPECT_LT(glm::distance(Prefs::LastPosition(), there), 1.f);
    }
}

TEST_F(MainSceneTest, ASavedPositionOutsideTheWorldOrNotANumberStartsAtTheSpawnPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Vec3& stored : {Vec3(1e11f, 0, 1e11f), Vec3(nan, 0, 0)}) {
        SCOPED_TRACE(stored.x);
        Prefs::SetFirstRun(false);
        platform::ObscuredPrefs::SetVec3("ens324oner23", stored);
        platform::ObscuredPrefs::SetQuat("en3ss324123", platform::Quat(nan, 0, 0, 0));
        Launch();
        Frames(3);
        EXPECT_LT(glm::distance(Truck()->transform().position(), places::kSpawnPoint), 0.5f);
        SetPaused(true);
        // What is saved back is a usable place, so the next start is sound too.
        EXPECT_LT(glm::distance(Prefs::LastPosition(), places::kSpawnPoint), 0.5f);
        Quit();
    }
}

}  // namespace
}  // namespace fw::test
