/*
 * Draws the scene's route as one flat-coloured mesh. Refresh is meant to be called repeatedly: it
 * compares the route object and its piece count with those last built, rebuilds only on a
 * difference, and then copies the route's visibility to the line.
 */
#include "jobs/navigation_line.h"

#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/render/rendering.h"

namespace fw {

namespace {

// The route object stands at the top of the scene.
constexpr const char* kRoute = "/NavigationPath";
const platform::Color kRouteColour = platform::Color::FromBytes(255, 150, 20);
// Wide enough to read from the view's height, narrower than a carriageway.
constexpr float kWidth = 6;

}  // namespace

const int NavigationLine::kLayer = platform::layer::UI;

void NavigationLine::Refresh() {
    platform::GameObject* route = platform::Find(kRoute);
    const std::size_t pieces = route ? route->transform().childCount() : 0;
    // Comparing the count as well catches pieces added to or removed from the same route object.
    if (route != route_.get() || pieces != pieces_) {
        Clear();
        if (route) Build(*route);
    }
    if (platform::GameObject* line = line_.get())
        line->SetActive(route && route->activeInHierarchy());
}

void NavigationLine::Clear() {
    if (platform::GameObject* line = line_.get()) platform::Destroy(line);
    line_ = nullptr;
    // With no route, null and 0 match what Refresh finds next time, so it does not clear again.
    route_ = nullptr;
    pieces_ = 0;
}

void NavigationLine::Build(platform::GameObject& route) {
    route_ = &route;
    pieces_ = route.transform().childCount();
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "NavigationLine";
    for (platform::Transform* piece : route.transform().children()) {
        std::vector<platform::Vec3> points;
        for (platform::Transform* point : piece->children()) points.push_back(point->position());
        // A ribbon needs two points to have a direction. A skipped piece still counts in pieces_,
        // so it does not cause a rebuild on each refresh.
        if (points.size() < 2) continue;
        mesh->Append(*platform::Mesh::Ribbon(points, {.width = kWidth, .color = kRouteColour}));
    }
    mesh->MarkChanged();
    platform::GameObject& line = platform::NewObject("NavigationLine");
    line.AddComponent<platform::MeshFilter>(std::move(mesh));
    auto material = std::make_shared<platform::Material>(platform::Shader::Find("Unlit"));
    auto& look = line.AddComponent<platform::MeshRenderer>(std::move(material));
    look.castShadows = false;
    look.receiveShadows = false;
    line.SetLayer(kLayer);
    line_ = &line;
}

}  // namespace fw
