#pragma once
// What stands beside a motorway between the towns: crash barriers, signs with the distances to
// the cities ahead, lamp posts where it nears a town or the junction, a lay-by, farms and
// villages set back from the road, and copses of birch, spruce and shrubs. All of it keeps off
// the lanes and their shoulders, so neither the traffic nor the autopilot meets it.
//
// Built under "Map/<road>/Roadside", so it is shown and hidden with its road's piece:
//   "Barriers"        the rails in stretches of at most a road mesh section, each solid
//   "Signs"           "Distance" signs leaving each end, the lay-by's "Parking" sign
//   "Lamps"           lamp posts on the last stretch before each town and the junction
//   "LayBy"           the lay-by's surface, driven on like the road; it stands at the lay-by's
//                     middle facing along the road, so a truck can be put there
//   "Farms", "Villages"  buildings (solid), orchards
//   "Copses"          trees and shrubs (the trees solid)

#include <string>
#include <vector>

#include "content/world/roadside_meshes.h"
#include "content/world/world_parts.h"
#include "platform/base/math.h"

namespace fw {

class Roadside {
  public:
    /// A stretch of barrier from `s0` to `s1` metres along the road on one `side` (-1 left of its
    /// direction, +1 right).
    struct BarrierRun {
        float s0 = 0, s1 = 0;
        float side = 1;
    };
    /// A distance sign for traffic leaving one end of the road.
    struct DistanceSign {
        float s = 0;          ///< along the road
        float side = 1;       ///< of the road's direction: the right of the traffic it faces
        bool forward = true;  ///< read by traffic in the road's direction
        std::vector<SignLine> lines;  ///< the cities ahead, nearest first
    };
    /// A building of a farm or a village.
    struct Building {
        enum class Kind { House, Barn, Silo } kind = Kind::House;
        int houseKind = 0;     ///< the BuildingMesh kind of a house
        platform::Vec2 place;  ///< (x, z) of its middle
        float yaw = 0;         ///< degrees
    };
    /// Ground a farm or a village takes: nothing else grows there.
    struct Lot {
        platform::Vec2 centre;
        float radius = 0;
        bool farm = false;
        std::vector<Building> buildings;
        std::vector<platform::Vec2> orchard;  ///< fruit trees of a farm
    };

    /// Plans the detail of `road` (the same every time for the same road).
    explicit Roadside(const RoadGeometry& road);

    const std::vector<BarrierRun>& barriers() const { return barriers_; }
    const std::vector<DistanceSign>& signs() const { return signs_; }
    const std::vector<Lot>& lots() const { return lots_; }
    /// Metres along the road of the lamp posts, and their sides.
    const std::vector<std::pair<float, float>>& lamps() const { return lamps_; }
    /// The lay-by at full width, on the right of the road's direction.
    float layByStart() const { return layBy0_; }
    float layByEnd() const { return layBy1_; }

    /// The spots (x, z) that lie outside every lot and the lay-by: where trees may still grow.
    std::vector<platform::Vec2> Clear(std::vector<platform::Vec2> spots) const;

    /// Builds "Roadside" under the road's piece; `grass` (the verge's tufts, may be null) is
    /// mown where the lay-by is.
    void Build(platform::World& world, const WorldPalette& palette, platform::GameObject& piece,
               platform::Mesh* grass) const;
    /// Takes the tufts off the lay-by's own patch (also when the verge is made again later).
    void Mow(platform::Mesh& grass) const;

  private:
    void PlanLamps();
    void PlanSigns();
    void PlanLayBy();
    void PlanBarriers();
    void PlanLots();
    bool OnLayBy(const platform::Vec2& spot, float margin) const;

    const RoadGeometry& road_;
    std::vector<BarrierRun> barriers_;
    std::vector<DistanceSign> signs_;
    std::vector<Lot> lots_;
    std::vector<std::pair<float, float>> lamps_;
    float layBy0_ = 0, layBy1_ = 0;
};

}  // namespace fw
