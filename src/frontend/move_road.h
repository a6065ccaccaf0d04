#pragma once
// The road behind the welcome screen: road pieces, mountains and trees slide backwards past the
// showroom truck and are put back in front when they pass their layer's limit, and now and then
// a traffic car overtakes. Nothing is made while it runs: the pieces and the car copies are reused.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace fw {

class MoveRoad final : public platform::ComponentOf<MoveRoad> {
  public:
    using Pieces = std::vector<platform::Ref<platform::GameObject>>;

    /// Scroll speeds, units a second.
    float roadSpeed = 1, mountainSpeed = 1, treeSpeed = 1;
    /// The recycled pieces of each layer.
    Pieces roads, mountains, trees;
    /// Car templates; each gets one prepared copy under the child "Traffic".
    Pieces traffic;
    /// The prepared copies, hidden while they wait.
    Pieces trafficSpawned;
    /// The car overtaking now.
    platform::Ref<platform::GameObject> selectedTraffic;
    bool isTrafficRunning = false;
    /// The loop's wait (in practice one frame).
    float w = 0.005f;

    /// Loop limits and restarts per layer, in the pieces' local z.
    static constexpr float kRoadLimit = -166, kRoadRestart = 83;
    static constexpr float kMountainLimit = -1800, kMountainRestart = 600;
    static constexpr float kTreeLimit = -380, kTreeRestart = 380;
    /// Where a car waits and starts from, where it ends, and its speed past the truck.
    static constexpr platform::Vec3 kTrafficStart{-4, -1.94f, -60};
    static constexpr float kTrafficEnd = 20, kTrafficSpeed = 15;

    void Start() override;
    void RemapReferences(const platform::CloneMap& map) override;

    /// One step of the loop over `dt` seconds.
    void Step(float dt);

  private:
    void PrepareTraffic();
    platform::Task Loop();
    bool reportedNoTraffic_ = false;
};

}  // namespace fw
