/*
 * Builds a scene with the world, a sky, a sun and one camera, then flies that camera over the
 * lane. The scene builder joins the legs of a route into one point list and stores it in the
 * flight component. Each update advances a distance, folds it into a position on that list and
 * derives an eye point and a look target from it.
 */
#include "content/world/world_preview.h"

#include <algorithm>
#include <cmath>

#include "content/world/road_network.h"
#include "content/world/world.h"
#include "content/world/world_layout.h"
#include "content/world/world_physics.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"
#include "platform/sky/sky_controller.h"

namespace fw {

using platform::Vec3;

namespace {

/// The right-hand lane of the way from one city to another, about every 8 m.
std::vector<Vec3> LanePath(int from, int to) {
    std::vector<Vec3> path;
    for (const RouteLeg& leg : RouteLegs(from, to)) {
        const RoadGeometry& road = Network().roads[static_cast<std::size_t>(leg.road)];
        for (std::size_t k = 0; k < road.samples.size(); ++k) {
            // A leg driven against its road reads the samples from last to first and negates the
            // tangent, so the offset falls to the right of travel.
            const RoadSample& p = road.samples[leg.forward ? k : road.samples.size() - 1 - k];
            const Vec3 travel = leg.forward ? p.tangent : -p.tangent;
            path.push_back(p.point + RightOf(travel) * kLaneOffset);
        }
    }
    return path;
}

Vec3 AlongPath(const std::vector<Vec3>& path, float metres) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const float len = glm::length(path[i + 1] - path[i]);
        // Segment lengths are taken off until the rest fits: with 8 m segments, 20 m leaves 12,
        // then 4, which is halfway along the third. Repeated points give a zero length, which must
        // not be divided by.
        if (metres <= len) return glm::mix(path[i], path[i + 1], len > 0 ? metres / len : 0.f);
        metres -= len;
    }
    return path.back();
}

float PathLength(const std::vector<Vec3>& path) {
    float total = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) total += glm::length(path[i + 1] - path[i]);
    return total;
}

void BuildPreview() {
    platform::World& scene = platform::Engine::Current().scene();
    BuildWorld(scene);

    platform::GameObject& sky = scene.Create("Sky Dome");
    platform::GameObject& sun = scene.Create("Light", &sky.transform());
    auto& light = sun.AddComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.shadows = platform::LightShadows::Hard;
    auto& controller = sky.AddComponent<platform::SkyController>();
    controller.SetLight(&light);
    controller.minutesPerSecond = 0;
    controller.SetHour(15.5f);

    platform::RenderSettings& rs = platform::RenderSettings::Current();
    rs.fog = true;
    rs.fogStartDistance = 120;
    // Fog is complete before the camera's far plane at 1500, so distant pieces fade out instead of
    // being cut off.
    rs.fogEndDistance = 1100;

    platform::GameObject& camera = scene.Create("Main Camera");
    camera.SetTag("MainCamera");
    auto& cam = camera.AddComponent<platform::Camera>();
    cam.fieldOfView = 58;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 1500;
    auto& flight = camera.AddComponent<PreviewFlight>();
    flight.path = LanePath(CityIndex("Bremen"), CityIndex("Venice"));
}

}  // namespace

void PreviewFlight::Update() {
    // A single point has no segment to fly along, and AlongPath needs at least one point for its
    // fallback.
    if (path.size() < 2) return;
    const float total = PathLength(path);
    distance = std::fmod(distance + speed * platform::Time::deltaTime(), 2 * total);
    // There along the path, then back along it.
    const bool back = distance > total;
    // On a 1000 m path a distance of 1200 means 800 m from the start on the way back, looking
    // towards 755 m.
    const float s = back ? 2 * total - distance : distance;
    const float ahead = back ? s - lookAhead : s + lookAhead;
    const Vec3 eye = AlongPath(path, s) + Vec3(0, height, 0);
    // The clamp holds the target on the path's end point while the camera closes in on it.
    const Vec3 target = AlongPath(path, std::clamp(ahead, 0.f, total)) + Vec3(0, height * 0.4f, 0);
    transform().SetPosition(eye);
    if (glm::length(target - eye) > 1e-3f) transform().LookAt(target);
    if (streaming) ShowPiecesAround(gameObject().world(), eye);
}

void RegisterWorldPreviewScene() {
    platform::SceneManager::Register("WorldPreview", BuildPreview);
}

}  // namespace fw
