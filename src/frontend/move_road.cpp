/*
 * Animates a looping road by moving the scenery and leaving the truck where it is. Startup first
 * makes stripped, hidden copies of the traffic cars, then starts an endless task that calls the
 * step function with the frame time. Each step scrolls three layers and then either moves the one
 * active car or draws a chance to release another. The running flag and the selected car together
 * hold that state, so at most one car is on the move.
 */
#include "frontend/move_road.h"

#include "catalogue/scene_paths.h"
#include "frontend/welcome_init.h"
#include "platform/animation/animation.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/lookup.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/traffic/traffic.h"

namespace fw {

using platform::GameObject;
using platform::Vec3;

namespace {

// Puts a piece that reached `limit` back at `restart`, then moves it back along its own axes.
void Scroll(const MoveRoad::Pieces& pieces, float limit, float restart, float distance) {
    for (const auto& ref : pieces) {
        GameObject* piece = ref.get();
        if (!piece) continue;
        platform::Transform& t = piece->transform();
        // A road piece at -166.2 jumps to exactly 83 and then takes this step's move too; its x
        // and y are reset to 0 as well.
        if (t.localPosition().z <= limit) t.SetLocalPosition({0, 0, restart});
        t.Translate({0, 0, -distance});
    }
}

}  // namespace

// The copies must exist before the loop runs, since a step picks its cars from them.
void MoveRoad::Start() {
    PrepareTraffic();
    StartTask(Loop(), "Loop");
}

void MoveRoad::PrepareTraffic() {
    GameObject* holder = platform::OptionalChild(&gameObject(), "Traffic");
    auto* welcome = platform::FindOptionalComponent<WelcomeInit>(paths::kWelcomeRenderCam);
    for (const auto& ref : traffic) {
        // Without the holder child no copies are made; a missing welcome component only costs the
        // cars their wheel spin.
        const GameObject* source = ref.get();
        if (!source || !holder) continue;
        GameObject& car = platform::Instantiate(*source, &holder->transform());
        car.transform().SetLocalPosition(kTrafficStart);
        // Scenery only: nothing drives it, nothing pushes it.
        if (auto* driven = car.GetComponent<platform::TrafficCar>()) platform::Destroy(driven);
        if (auto* body = car.GetComponent<platform::Rigidbody>()) platform::Destroy(body);
        if (welcome && welcome->spin)
            if (GameObject* wheels = platform::Child(&car, "Wheels"))
                for (platform::Transform* wheel : wheels->transform().children())
                    if (wheel->gameObject().name() == "FL" || wheel->gameObject().name() == "RL")
                        wheel->gameObject().AddComponent<platform::Animator>().SetController(
                            welcome->spin);
        // The copy stays hidden until a step selects it.
        car.SetActive(false);
        trafficSpawned.emplace_back(&car);
    }
}

platform::Task MoveRoad::Loop() {
    for (;;) {
        Step(platform::Time::deltaTime());
        co_await platform::WaitForSeconds{w};
    }
}

void MoveRoad::Step(float dt) {
    Scroll(roads, kRoadLimit, kRoadRestart, roadSpeed * dt);
    Scroll(mountains, kMountainLimit, kMountainRestart, mountainSpeed * dt);
    Scroll(trees, kTreeLimit, kTreeRestart, treeSpeed * dt);

    if (isTrafficRunning) {
        GameObject* car = selectedTraffic.get();
        // If the car was destroyed during its run, the flag is cleared so that later steps can
        // draw again.
        if (!car) {
            isTrafficRunning = false;
            return;
        }
        platform::Transform& t = car->transform();
        // The run from -60 to 20 covers 80 units, which at 15 units a second takes a little over
        // five seconds.
        if (t.localPosition().z >= kTrafficEnd) {
            t.SetLocalPosition(kTrafficStart);
            car->SetActive(false);
            isTrafficRunning = false;
        }
        t.Translate({0, 0, kTrafficSpeed * dt});
        return;
    }
    // One chance in a thousand a step; a scene without cars simply has no overtaking.
    if (platform::GlobalRandom().Range(0, 999) != 7) return;
    if (trafficSpawned.empty()) {
        if (!reportedNoTraffic_)
            platform::LogWarning("the menu road has no traffic cars: nothing overtakes");
        reportedNoTraffic_ = true;
        return;
    }
    // The upper bound is inclusive, as in the draw above, hence the minus one; with a single car
    // the range is 0 to 0.
    const int pick = platform::GlobalRandom().Range(0, static_cast<int>(trafficSpawned.size()) - 1);
    GameObject* car = trafficSpawned[static_cast<std::size_t>(pick)].get();
    // An empty slot just wastes this chance, and the flag stays off.
    if (!car) return;
    // The car is only shown and recorded here; it starts moving with the next step.
    car->SetActive(true);
    selectedTraffic = car;
    isTrafficRunning = true;
}

void MoveRoad::RemapReferences(const platform::CloneMap& map) {
    // The spawned copies are remapped along with the scenery, so a cloned road moves its own
    // pieces and not those of the source.
    for (Pieces* list : {&roads, &mountains, &trees, &traffic, &trafficSpawned})
        for (auto& ref : *list) ref = map.Remap(ref);
    selectedTraffic = map.Remap(selectedTraffic);
}

}  // namespace fw
