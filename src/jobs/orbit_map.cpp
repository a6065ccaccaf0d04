#include "jobs/orbit_map.h"

#include <glm/geometric.hpp>

#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/render/rendering.h"

namespace fw {

namespace {

// The rig's frame has its origin here in the world: a rig position (x, y) looks down on the world
// point (17000 + x, ·, 332 + y).
constexpr float kFrameX = 17000;
constexpr float kFrameZ = 332;
// The city pins, and the zoom a framed route or city is shown at.
constexpr const char* kPins = "Assets/MenuNavigation/Canvas/Pins";
constexpr float kFramedZoom = 50;
// Degrees of zoom per notch of a desktop mouse wheel.
constexpr float kWheelZoom = 5;

}  // namespace

void OrbitMap::Awake() {
    // The view starts from the fields' first values (the whole map) unless the board has framed
    // it already: the picture wakes only when its page is first shown.
    SetOrbit();
}

void OrbitMap::OnPointerDown(const platform::PointerEvent&) {
    clicked = true;
}

void OrbitMap::OnPointerUp(const platform::PointerEvent&) {
    clicked = false;
}

void OrbitMap::Pan(platform::Vec2 motion) {
    m_orbitX -= motion.x * horizontalSpeed * 0.1f;
    m_orbitY -= motion.y * verticalSpeed * 0.1f;
}

void OrbitMap::ReadInput() {
    const platform::Input& in = platform::GetInput();
    if (platform::App().isEditor) {
        if (in.GetMouseButton(0) && clicked) {
            m_orbitX -= in.GetAxis("Mouse X") * horizontalSpeed;
            m_orbitY -= in.GetAxis("Mouse Y") * verticalSpeed;
        }
        zoomFactor = in.GetAxis("Mouse ScrollWheel") * 10;
        distance -= zoomFactor * distanceSpeed;
        return;
    }
    if (!clicked) return;
    auto moved = [](const platform::Touch& t) { return t.phase == platform::TouchPhase::Moved; };
    if (in.touchCount() == 1) {
        if (moved(in.GetTouch(0))) Pan(in.GetTouch(0).deltaPosition);
    } else if (in.touchCount() == 2) {
        const platform::Touch& a = in.GetTouch(0);
        const platform::Touch& b = in.GetTouch(1);
        if (moved(a) && moved(b)) {
            const float previous =
                glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
            zoomFactor = previous - glm::length(a.position - b.position);
            distance += zoomFactor * 0.6f;
        } else if (moved(a)) {
            Pan(a.deltaPosition);
        } else if (moved(b)) {
            Pan(b.deltaPosition);
        }
    } else if (in.touchCount() == 0) {
        // A desktop mouse: dragged like a finger, its wheel zooms.
        if (in.GetMouseButton(0)) Pan({in.GetAxis("Mouse X"), in.GetAxis("Mouse Y")});
        distance -= in.GetAxis("Mouse ScrollWheel") * kWheelZoom;
    }
}

void OrbitMap::Update() {
    ReadInput();
    SetOrbit();
}

void OrbitMap::SetOrbit() {
    distance = platform::Clamp(distance, MinD, MaxD);
    // Equal limits leave no zoom range: the view counts as the widest.
    const float z = MaxD > MinD ? (MaxD - distance) / (MaxD - MinD) * 100 : 0.f;
    m_orbitX = platform::Clamp(m_orbitX, MinX - 7 * z, MaxX);
    m_orbitY = platform::Clamp(m_orbitY, MinY - 2 * z, MaxY + 8 * z);
    platform::GameObject* rig = NavCam.get();
    if (!rig) return;
    const platform::Vec3 at = rig->transform().localPosition();
    rig->transform().SetLocalPosition({m_orbitX, m_orbitY, at.z});
    if (auto* camera = platform::OptionalChildComponent<platform::Camera>(rig, "MenuNavCam"))
        camera->fieldOfView = distance;
}

void OrbitMap::FrameJob(std::string_view from, std::string_view to) {
    m_orbitX = 1039;
    m_orbitY = -1065;
    distance = 70;
    platform::GameObject* pins = platform::Find(kPins);
    platform::GameObject* a = from.empty() ? nullptr : platform::Child(pins, from);
    platform::GameObject* b = to.empty() ? a : platform::Child(pins, to);
    if (!a || !b) return;
    const platform::Vec3 pa = a->transform().position(), pb = b->transform().position();
    m_orbitX = (pa.x + pb.x) / 2 - kFrameX;
    m_orbitY = (pa.z + pb.z) / 2 - kFrameZ;
    distance = kFramedZoom;
}

void OrbitMap::RemapReferences(const platform::CloneMap& map) {
    NavCam = map.Remap(NavCam);
}

}  // namespace fw
