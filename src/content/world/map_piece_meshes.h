#pragma once
// The drawn meshes of one map piece, made only while the piece is shown: a hidden piece gives its
// roads, ground, grass and tunnels back (the renderer then frees their GPU copies and batches),
// and showing it again makes them afresh on a worker thread. They go in one frame after the
// piece was shown, at the same frame on every run, so headless runs draw alike.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/rendering.h"

namespace fw {

class MapPieceMeshes final : public platform::ComponentOf<MapPieceMeshes> {
  public:
    /// Makes the meshes of some objects of the piece, one per object, in the same order. Runs on
    /// a worker thread: it may read only data that never changes (the land, the roads).
    using Recipe = std::function<std::vector<std::shared_ptr<platform::Mesh>>()>;

    MapPieceMeshes() = default;
    /// A copy has the recipes (aimed at the copied objects) but none of the meshes.
    MapPieceMeshes(const MapPieceMeshes& other);

    /// Hands the meshes of `filters` (objects of this piece) to this streamer: they are made by
    /// `recipe` whenever the piece is shown. The filters' current meshes are let go.
    void Add(std::vector<platform::MeshFilter*> filters, Recipe recipe);

    /// Recipes handed over.
    std::size_t recipeCount() const { return entries_.size(); }
    /// Whether the piece's meshes are in place (false while hidden or still being made).
    bool ready() const { return installed_; }

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void RemapReferences(const platform::CloneMap& map) override;

  private:
    struct Entry {
        std::vector<platform::Ref<platform::MeshFilter>> filters;
        std::shared_ptr<const Recipe> recipe;
    };
    using Made = std::vector<std::vector<std::shared_ptr<platform::Mesh>>>;

    struct Job;

    void Begin();
    void Install();
    void Release();

    std::vector<Entry> entries_;
    /// The meshes being made, from the frame the piece was shown to the next.
    std::shared_ptr<Job> job_;
    bool wanted_ = false;
    bool installed_ = false;
};

/// Hands the meshes of `objects` (drawn objects of the map piece `within` belongs to) to that
/// piece's MapPieceMeshes; outside a streamed piece they stay as they are.
void StreamMeshes(platform::GameObject& within, std::vector<platform::GameObject*> objects,
                  MapPieceMeshes::Recipe recipe);

}  // namespace fw
