// The map pieces' drawn meshes exist only while their piece is shown: hidden pieces hold none and
// give back what they had, a shown piece has them the frame after it was shown (on every run the
// same frame), and what it gets is what the world's build makes for it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/world/map_piece_meshes.h"
#include "content/world/world.h"
#include "content/world/world_physics.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"

namespace fw {
namespace {

namespace fp = platform;
using fp::GameObject;
using fp::Vec3;

constexpr float kFrame = 1.f / 60;

class MapPieceMeshesTest : public ::testing::Test {
  protected:
    MapPieceMeshesTest() {
        fp::SetLogSink([this](fp::LogLevel level, std::string_view text) {
            if (level >= fp::LogLevel::Warning) warnings.emplace_back(text);
        });
        fp::InstallPhysics(engine);
        BuildWorld(engine.scene());
        yard = engine.scene().Require("Areas/SpawnPoint").transform().position();
    }
    ~MapPieceMeshesTest() override { fp::SetLogSink({}); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    GameObject& Piece(const std::string& path) { return engine.scene().Require("Map/" + path); }
    /// The streamed objects of a piece: those of its filters its streamer fills.
    static std::vector<fp::MeshFilter*> Filters(const GameObject& piece) {
        std::vector<fp::MeshFilter*> out;
        for (fp::MeshFilter* f : piece.GetComponentsInChildren<fp::MeshFilter>(true))
            if (f->gameObject().name().starts_with("Section") ||
                f->gameObject().name().starts_with("Tile") || f->gameObject().name() == "Grass" ||
                f->gameObject().name() == "Markings" || f->gameObject().name() == "Streets" ||
                f->gameObject().name() == "Lid")
                out.push_back(f);
        return out;
    }
    static int WithMesh(const std::vector<fp::MeshFilter*>& filters) {
        int n = 0;
        for (const fp::MeshFilter* f : filters) n += f->sharedMesh != nullptr;
        return n;
    }

    std::vector<std::string> warnings;
    fp::Engine engine;
    Vec3 yard;
};

TEST_F(MapPieceMeshesTest, EveryPieceStreamsItsGroundAndRoadsAndTheLandBeyondStays) {
    for (const char* path : {"Cities/Berlin", "A9", "E45", "Verona"}) {
        const auto* streamer = Piece(path).GetComponent<MapPieceMeshes>();
        ASSERT_TRUE(streamer) << path;
        EXPECT_GT(streamer->recipeCount(), 1u) << path;
    }
    // Right after the build no piece holds its meshes yet; the land beyond is always drawn.
    EXPECT_EQ(WithMesh(Filters(Piece("A9"))), 0);
    const GameObject& land = engine.scene().Require("Landscape");
    for (const fp::MeshFilter* f : land.GetComponentsInChildren<fp::MeshFilter>(true))
        EXPECT_TRUE(f->sharedMesh) << f->gameObject().Path();
}

TEST_F(MapPieceMeshesTest, AShownPieceGetsItsMeshesTheFrameAfterAndHiddenOnesHoldNone) {
    ASSERT_GT(ShowPiecesAround(engine.scene(), yard), 0);
    GameObject& berlin = Piece("Cities/Berlin");
    ASSERT_TRUE(berlin.activeSelf());
    const auto shown = Filters(berlin);
    ASSERT_FALSE(shown.empty());

    Frames(1);  // shown this frame: made meanwhile
    EXPECT_EQ(WithMesh(shown), 0);
    EXPECT_FALSE(berlin.GetComponent<MapPieceMeshes>()->ready());
    Frames(1);
    EXPECT_EQ(WithMesh(shown), static_cast<int>(shown.size()));
    EXPECT_TRUE(berlin.GetComponent<MapPieceMeshes>()->ready());

    // Pieces far away stay hidden and empty.
    for (const char* far : {"Cities/Venice", "Cities/Milan", "E45"}) {
        EXPECT_FALSE(Piece(far).activeSelf()) << far;
        EXPECT_EQ(WithMesh(Filters(Piece(far))), 0) << far;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(MapPieceMeshesTest, HidingAPieceGivesItsMeshesBack) {
    ShowPiecesAround(engine.scene(), yard);
    Frames(2);
    GameObject& berlin = Piece("Cities/Berlin");
    std::vector<std::weak_ptr<fp::Mesh>> held;
    for (const fp::MeshFilter* f : Filters(berlin)) held.push_back(f->sharedMesh);
    ASSERT_FALSE(held.empty());

    berlin.SetActive(false);
    for (const auto& mesh : held) EXPECT_TRUE(mesh.expired());
    EXPECT_FALSE(berlin.GetComponent<MapPieceMeshes>()->ready());

    // Shown again, it makes them afresh.
    berlin.SetActive(true);
    Frames(2);
    EXPECT_EQ(WithMesh(Filters(berlin)), static_cast<int>(held.size()));
}

TEST_F(MapPieceMeshesTest, APieceHiddenWhileItsMeshesAreMadeEndsEmptyAndAShownOneComplete) {
    struct Case {
        const char* name;
        int framesShown;  ///< before it is hidden, while the worker makes its meshes
        bool showAgain;
    };
    for (const Case& c :
         {Case{"hidden the frame it is shown", 0, false}, Case{"hidden while being made", 1, false},
          Case{"hidden and shown again at once", 1, true}}) {
        SCOPED_TRACE(c.name);
        GameObject& a9 = Piece("A9");
        a9.SetActive(false);
        Frames(1);
        a9.SetActive(true);
        Frames(c.framesShown);
        a9.SetActive(false);
        if (c.showAgain) a9.SetActive(true);
        Frames(3);
        const auto filters = Filters(a9);
        EXPECT_EQ(WithMesh(filters), c.showAgain ? static_cast<int>(filters.size()) : 0);
    }
}

TEST_F(MapPieceMeshesTest, TheMeshesMadeAreTheOnesTheBuildSizedTheGroundTilesBy) {
    ShowPiecesAround(engine.scene(), yard);
    Frames(2);
    // The splat volume of a ground tile was sized by the tile's mesh at the build: the mesh made
    // later covers the very same ground.
    int tiles = 0;
    for (fp::Transform* t : Piece("Cities/Berlin").transform().Find("Ground")->children()) {
        const auto* filter = t->gameObject().GetComponent<fp::MeshFilter>();
        const auto* box = t->gameObject().GetComponent<fp::BoxCollider>();
        ASSERT_TRUE(filter && filter->sharedMesh && box) << t->gameObject().Path();
        const fp::Bounds b = filter->sharedMesh->bounds();
        EXPECT_NEAR(b.center.x, box->center().x, 1e-3f);
        EXPECT_NEAR(b.center.z, box->center().z, 1e-3f);
        EXPECT_NEAR(b.extents.x * 2, box->size().x, 1e-3f);
        EXPECT_NEAR(b.extents.z * 2, box->size().z, 1e-3f);
        ++tiles;
    }
    EXPECT_GT(tiles, 0);
}

}  // namespace
}  // namespace fw
