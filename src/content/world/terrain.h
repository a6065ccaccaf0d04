#pragma once
// The ground: the shape of the land as functions of (x, z), and the lattice the ground meshes
// are cut from, with the land flattened under the roads and plazas.
//
// The lattice covers the whole map every kCell metres. It is cut into blocks of kBlockCells²
// cells; blocks near a road or a node are "detail" blocks owned by one map piece and drawn at
// full resolution, the rest are far land drawn one quad per block. Heights on the edges of far
// blocks are straight between the block corners, so detail and far land meet without cracks.

#include <cstdint>
#include <vector>

#include "content/world/road_network.h"
#include "platform/base/math.h"

namespace fw {

/// 0 below a, 1 above b, an S-curve between.
float Smoothstep(float a, float b, float x);

/// Plains, hills and the coast: the land a road profile follows.
float LowlandHeight(float x, float z);
/// The Alps before the valleys are cut: high ridges in a band across the south.
float MountainHeight(float x, float z);
/// The hills of the open country, before they are kept away from the roads and the towns.
float HillHeight(float x, float z);
/// How much of the mountains stands at this distance from the nearest road (0 in the valley).
float ValleyFactor(float roadDistance);
/// The ridges the tunnels run through.
float RidgeHeight(const std::vector<Ridge>& ridges, float x, float z);

/// The nearest road point to a place.
struct RoadNear {
    int road = -1;
    float distance = 1e9f;  ///< horizontal
    float s = 0;            ///< along the road
    float height = 0;       ///< road surface height there
};

class WorldTerrain {
  public:
    static constexpr float kCell = 25.f;
    static constexpr int kBlockCells = 4;
    static constexpr float kBlock = kCell * kBlockCells;
    /// Ground lies this far below the road and plaza surfaces it is flattened under.
    static constexpr float kUnderRoad = 0.3f;
    /// Fully flat out to here from a road's centre line, back to the land at kBlendEnd.
    static constexpr float kFlatHalfWidth = 45.f;
    static constexpr float kBlendEnd = 115.f;

    explicit WorldTerrain(const RoadNetwork& network);

    int pointsX() const { return nx_; }
    int pointsZ() const { return nz_; }
    int blocksX() const { return (nx_ - 1) / kBlockCells; }
    int blocksZ() const { return (nz_ - 1) / kBlockCells; }
    platform::Vec2 origin() const { return origin_; }
    platform::Vec3 Point(int ix, int iz) const;
    /// Height of the ground mesh at a lattice point.
    float HeightAt(int ix, int iz) const { return height_[Index(ix, iz)]; }

    /// Piece owning a block (see PieceOf*), or -1 for far land.
    int BlockOwner(int bx, int bz) const {
        return owner_[static_cast<std::size_t>(bz * blocksX() + bx)];
    }
    /// Map pieces: road r is piece r, node n is piece roads + n.
    static int PieceOfRoad(int road) { return road; }
    int PieceOfNode(int node) const { return roadCount_ + node; }
    int pieceCount() const { return roadCount_ + nodeCount_; }

    /// The land before flattening, anywhere (what the tunnel lids follow).
    float Unflattened(float x, float z) const;
    /// The ground mesh's own height at (x, z): exactly what is drawn and collided with.
    float Surface(float x, float z) const;
    RoadNear NearestRoad(float x, float z) const;
    /// The land's colour for a facet: its centre and normal decide rock and snow, `patch` (the
    /// middle of its cell, shared by the cell's facets) which field it belongs to.
    platform::Color FacetColor(const platform::Vec3& centre, const platform::Vec3& normal,
                               const platform::Vec2& patch) const;
    platform::Color FacetColor(const platform::Vec3& centre, const platform::Vec3& normal) const {
        return FacetColor(centre, normal, {centre.x, centre.z});
    }

  private:
    std::size_t Index(int ix, int iz) const {
        return static_cast<std::size_t>(iz) * static_cast<std::size_t>(nx_) +
               static_cast<std::size_t>(ix);
    }
    void BuildDistanceField();
    RoadNear Refine(int seed, float x, float z) const;
    float Flattened(float x, float z, float unflattened, const RoadNear& near) const;

    const RoadNetwork& network_;
    int roadCount_ = 0, nodeCount_ = 0;
    int nx_ = 0, nz_ = 0;
    platform::Vec2 origin_;
    std::vector<float> height_;
    std::vector<std::int32_t> seed_;  // nearest road sample (index into seeds_) per lattice point
    struct Seed {
        std::int32_t road, sample;
    };
    std::vector<Seed> seeds_;
    std::vector<int> owner_;
};

/// The terrain of Network(), computed once.
const WorldTerrain& Terrain();

}  // namespace fw
