#pragma once
// The job's route as the navigation view draws it: one line along the control points of every
// piece of the scene's route object "NavigationPath". The line lies on the layer the world's
// cameras leave out, so only the navigation view sees it; it is shown while the route is.

#include <cstddef>

#include "platform/core/object.h"

namespace fw::platform {
class GameObject;
}

namespace fw {

class NavigationLine {
  public:
    /// The layer of the line: the world's cameras leave it out, the map cameras take it in.
    static const int kLayer;

    NavigationLine() = default;
    /// A copy draws its own line.
    NavigationLine(const NavigationLine&) {}
    NavigationLine& operator=(const NavigationLine&) = delete;

    /// Follows the scene's route: rebuilds the line when a route was laid or taken away, shows
    /// it exactly while the route is shown.
    void Refresh();
    /// The line's object; null while there is no route.
    platform::GameObject* line() const { return line_.get(); }

  private:
    void Build(platform::GameObject& route);
    void Clear();

    platform::Ref<platform::GameObject> route_;
    platform::Ref<platform::GameObject> line_;
    std::size_t pieces_ = 0;
};

}  // namespace fw
