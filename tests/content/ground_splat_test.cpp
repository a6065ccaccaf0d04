// The ground near the view on the real main scene: the splat volume round the main camera gives
// the ground pieces it reaches their full materials, and the pieces it leaves behind go back to
// the one grass material, as the truck drives or is warped across the map.

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/scene_paths.h"
#include "content/main_scene.h"
#include "content/world/world.h"
#include "frontend/pause_panel_fixture.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/physics/collider.h"
#include "platform/render/rendering.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"
#include "scene/truck_warp.h"
#include "vehicle/check_splat.h"
#include "vehicle/splat_change.h"

namespace fw::test {
namespace {

using platform::GameObject;

class GroundSplatTest : public PausePanelTest {
  protected:
    void Load() { StartDriving(); }
    std::vector<SplatChange*> Pieces() {
        return engine.scene().Require(paths::kMap).GetComponentsInChildren<SplatChange>(true);
    }
    static bool Full(SplatChange& piece) {
        const auto* r = piece.gameObject().GetComponent<platform::MeshRenderer>();
        return r->sharedMaterials() == piece.materials;
    }
    static bool Grass(SplatChange& piece) {
        const auto& materials =
            piece.gameObject().GetComponent<platform::MeshRenderer>()->sharedMaterials();
        return materials.size() == 1 && materials[0] == MainSceneWorld().groundMaterial;
    }
    platform::Vec3 TruckAt() {
        return platform::FindComponent<platform::VehicleController>()->transform().position();
    }
    /// The piece whose box holds the point (seen from above).
    SplatChange* PieceUnder(const platform::Vec3& p) {
        for (SplatChange* piece : Pieces()) {
            const platform::Bounds b =
                piece->gameObject().GetComponent<platform::BoxCollider>()->bounds();
            if (p.x >= b.min().x && p.x <= b.max().x && p.z >= b.min().z && p.z <= b.max().z)
                return piece;
        }
        return nullptr;
    }
    int FullCount() {
        int n = 0;
        for (SplatChange* piece : Pieces()) n += Full(*piece) ? 1 : 0;
        return n;
    }
};

TEST_F(GroundSplatTest, OnlyThePiecesNearTheViewWearTheirFullMaterials) {
    Load();
    const std::vector<SplatChange*> pieces = Pieces();
    ASSERT_GT(pieces.size(), 20u) << "the ground pieces carry their full materials";
    auto* volume = engine.scene().Require(paths::kSplatVolume).GetComponent<CheckSplat>();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->grass, MainSceneWorld().groundMaterial);
    for (SplatChange* piece : pieces) {
        EXPECT_EQ(piece->gameObject().layer(), platform::layer::Ground);
        ASSERT_EQ(piece->materials, MainSceneWorld().groundNearMaterials);
        EXPECT_TRUE(Full(*piece) || Grass(*piece)) << piece->gameObject().name();
    }
    SplatChange* under = PieceUnder(TruckAt());
    ASSERT_NE(under, nullptr) << "the truck stands on a ground piece";
    EXPECT_TRUE(Full(*under));
    // A few pieces round the view, never the whole map.
    EXPECT_GE(FullCount(), 1);
    EXPECT_LE(FullCount(), 6);
}

TEST_F(GroundSplatTest, WarpingAcrossTheMapSwapsTheGroundUnderTheTruck) {
    Load();
    SplatChange* berlin = PieceUnder(TruckAt());
    ASSERT_NE(berlin, nullptr);
    ASSERT_TRUE(Full(*berlin));
    ASSERT_EQ(TruckWarp::WarpTo("Areas/DeliverAreas/Milan"), "");
    Seconds(1);
    SplatChange* milan = PieceUnder(TruckAt());
    ASSERT_NE(milan, nullptr);
    EXPECT_NE(milan, berlin);
    EXPECT_TRUE(Full(*milan));
    EXPECT_TRUE(Grass(*berlin)) << "the piece left behind wears the grass material again";
    EXPECT_LE(FullCount(), 6);
    // And back: the pieces follow the view both ways.
    ASSERT_EQ(TruckWarp::WarpTo("Areas/SpawnPoint"), "");
    Seconds(1);
    EXPECT_TRUE(Full(*berlin));
    EXPECT_TRUE(Grass(*milan));
}

}  // namespace
}  // namespace fw::test
