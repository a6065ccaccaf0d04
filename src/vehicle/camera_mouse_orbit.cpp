/*
 * Places the chase camera around the truck each frame. Update turns drags, pinches and the wheel
 * into a wanted yaw, pitch and distance, clamps and smooths them, and adds the trailer's extra
 * distance. From those it builds a wanted position behind a pivot above the truck, asks
 * ClearDistance how much of that line is free, and sets the camera at an eased share of it.
 * Initialize has to come first, since it scales the drag speeds and stores the base pitch limit;
 * SetTrailer is needed again after a coupling.
 */
#include "vehicle/camera_mouse_orbit.h"

#include <algorithm>
#include <cmath>

#include "catalogue/scene_paths.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/layers.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_controls.h"
#include "platform/vehicle/trailer_controller.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"

namespace fw {

using platform::Vec2;
using platform::Vec3;

void CameraMouseOrbit::SetTrailer() {
    platform::GameObject* tagged = platform::FindWithTag("Trailer");
    if (tagged && Prefs::IsTrailerContacted()) {
        trailer = tagged;
        isTrailerAttached = true;
        if (auto* tc = tagged->GetComponent<platform::TrailerController>())
            trailerMinDistance = static_cast<float>(tc->minCameraDistance);
        // The same value Update gives with the camera in line with the trailer: its lower clamp of
        // 20 leaves 80 percent, so 15 gives 12.
        _distance = 0.8f * trailerMinDistance;
    } else {
        isTrailerAttached = false;
        _distance = 0;
    }
}

void CameraMouseOrbit::Initialize(platform::Transform& /*camera*/) {
    isEditor = platform::App().isEditor;
    if (!orbitArea)
        orbitArea = platform::FindOptionalComponent<platform::TouchArea>(paths::kOrbitArea);
    // Taken before the first Update, which overwrites minVerticalAngle every frame and needs a
    // fixed base to work from.
    orjYlimit = minVerticalAngle;
    SetTrailer();
    m_orbitDistance = isTrailerAttached ? distance + _distance : distance;
    m_orbitX = x = 0;
    // Starts at the pitch the spring-back returns to, so an untouched view opens without tilting.
    m_orbitY = y = 15;
    if (auto* vc = platform::FindComponent<platform::VehicleController>())
        wantedYawRotationAngle = vc->transform().eulerAngles().y;
    _horizontalSpeed = horizontalSpeed * Prefs::Resolution();
    _verticalSpeed = verticalSpeed * Prefs::Resolution();
}

bool CameraMouseOrbit::ReadInput() {
    const platform::Input& in = platform::GetInput();
    const bool held = orbitArea && orbitArea->held();
    const float scroll = GetInputForAxis("Mouse ScrollWheel");
    // The wheel zooms even when the orbit area is not held. Update clamps the result, so a large
    // scroll cannot leave the range.
    distance -= scroll * distanceSpeed;
    if (!held) return scroll != 0;
    if (isEditor && in.GetMouseButton(0)) {
        m_orbitX += GetInputForAxis("Mouse X") * _horizontalSpeed;
        m_orbitY -= GetInputForAxis("Mouse Y") * _verticalSpeed;
        return true;
    }
    if (in.touchCount() == 0) {
        // A mouse held on the area: it drags as one finger does.
        const Vec2 d = orbitArea->delta();
        m_orbitX += d.x * _horizontalSpeed * 0.065f;
        m_orbitY -= d.y * _verticalSpeed * 0.065f;
        return true;
    }
    auto moving = [](const platform::Touch& t) { return t.phase == platform::TouchPhase::Moved; };
    auto turn = [this](const platform::Touch& t) {
        // With the default speed of 5 and a divisor of 1, a sideways move of 10 turns the view by
        // 3.25 degrees.
        m_orbitX += t.deltaPosition.x * _horizontalSpeed * 0.065f;
        m_orbitY -= t.deltaPosition.y * _verticalSpeed * 0.065f;
    };
    if (in.touchCount() == 1) {
        if (moving(in.GetTouch(0))) turn(in.GetTouch(0));
    } else if (in.touchCount() == 2) {
        const platform::Touch& a = in.GetTouch(0);
        const platform::Touch& b = in.GetTouch(1);
        if (moving(a) && moving(b)) {
            const Vec2 prevA = a.position - a.deltaPosition;
            const Vec2 prevB = b.position - b.deltaPosition;
            // Fingers moving apart bring the camera closer: a gap growing from 200 to 250 adds -50
            // * 0.1, which is 5 less distance.
            distance += (glm::length(prevA - prevB) - glm::length(a.position - b.position)) * 0.1f;
        } else if (moving(a)) {
            turn(a);
        } else if (moving(b)) {
            turn(b);
        }
    }
    // A finger resting on the area counts as input even without moving, so the view does not
    // spring back beneath it.
    return true;
}

float CameraMouseOrbit::ClearDistance(const platform::Transform& target, const Vec3& pivot,
                                      const Vec3& wanted) const {
    platform::PhysicsSystem* physics = platform::Physics();
    const Vec3 along = wanted - pivot;
    const float length = glm::length(along);
    if (!physics || length < 1e-3f) return length;
    // A sphere swept from the truck to the camera, probed by its centre line and four lines on its
    // rim; solid scenery only (not the truck, traffic or trigger volumes).
    const Vec3 dir = along / length;
    // When the line runs nearly straight up or down, its cross product with the vertical axis is
    // close to zero and cannot be normalised, so the X axis takes over.
    const Vec3 side =
        glm::normalize(glm::cross(std::abs(dir.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0), dir));
    const Vec3 up = glm::cross(dir, side);
    const std::uint32_t solid = platform::LayerMask(
        {"Default", "Road", "Ground", "World", "Props", "Buildings", "Tree", "FarPlane"});
    // The truck and its trailer never push the camera: a probe goes on through them.
    const auto own = [this, &target](const platform::Collider* c) {
        // Walks up the parents because the collider that was hit may sit on a child of the truck
        // or trailer.
        for (const platform::Transform* t = &c->transform(); t; t = t->parent())
            if (t == &target || t->gameObject().CompareTag("Trailer")) return true;
        return false;
    };
    float clear = length;
    for (const Vec3& offset : {Vec3(0), side, -side, up, -up}) {
        Vec3 from = pivot + offset * collisionRadius;
        float travelled = 0;
        // Each pass can step over one hit on the truck or trailer. After four such hits the line
        // ends without shortening the result.
        for (int pass = 0; pass < 4 && travelled < clear; ++pass) {
            platform::RaycastHit hit;
            if (!physics->Raycast(from, dir, length - travelled, hit, solid)) break;
            if (!own(hit.collider)) {
                clear = std::min(clear, travelled + hit.distance);
                break;
            }
            // Restarts 5 cm beyond the hit so the ray does not meet the same surface again;
            // travelled grows by the same amount and keeps measuring from the line's start.
            travelled += hit.distance + 0.05f;
            from = hit.point + dir * 0.05f;
        }
    }
    // Stops one radius short of the nearest hit but never nearer than 0.5: a hit at 6 gives 5.6,
    // and one at 0.7 gives 0.5 instead of 0.3.
    return clear < length ? std::max(clear - collisionRadius, 0.5f) : length;
}

void CameraMouseOrbit::Update(platform::Transform& camera, platform::Transform* target,
                              const Vec3& /*targetOffset*/, float /*unused*/) {
    if (!target || !orbit) return;
    const float dt = platform::Time::deltaTime();
    sinceInput_ = ReadInput() ? 0 : sinceInput_ + dt;
    if (sinceInput_ > springBackDelay) {
        m_orbitX = platform::Lerp(m_orbitX, 0, dt * 2);
        m_orbitY = platform::Lerp(m_orbitY, 15, dt * 2);
    }
    m_orbitY = platform::Clamp(m_orbitY, minVerticalAngle, maxVerticalAngle);
    distance = platform::Clamp(distance, minDistance, maxDistance);
    // Drags move the wanted offsets at once, while x and y trail after them to smooth the motion.
    x = platform::Lerp(x, m_orbitX, dt * 10);
    y = platform::Lerp(y, m_orbitY, dt * 10);

    if (isTrailerAttached) {
        if (platform::GameObject* t = trailer.get()) {
            // The angle between camera and trailer is folded to 0 to 180 and sets how much extra
            // distance to drop. With a setting of 15, 0 degrees clamps to 20 and leaves 12; 90
            // degrees gives 175, clamps to 100 and leaves none.
            float a = camera.localEulerAngles().y - t->transform().localEulerAngles().y;
            if (a < 0 || a > 360) a = std::fmod(std::fabs(a), 360.f);
            const float b = platform::Clamp((a > 180 ? 360 - a : a) / 180 * 350, 20.f, 100.f);
            _distance = trailerMinDistance - b * trailerMinDistance / 100;
        }
    }
    m_orbitDistance =
        platform::Lerp(m_orbitDistance, distance + _distance, distanceDamping * 3 * dt);
    minVerticalAngle = platform::Lerp(minVerticalAngle, orjYlimit + (distance + _distance) * 0.45f,
                                      dt * distanceSpeed * 10);

    wantedYawRotationAngle =
        platform::LerpAngle(wantedYawRotationAngle, target->eulerAngles().y, orbitDamping * dt);
    // The drag offset is added to the smoothed heading, so a held sideways view keeps its angle to
    // the truck through a bend.
    CurrentRotation = platform::Euler(y, wantedYawRotationAngle + x, 0);
    camera.SetRotation(platform::Slerp(camera.rotation(), CurrentRotation, dt * 7));
    const Vec3 pivot = target->position() + Vec3(0, height, 0);
    const Vec3 wanted = pivot + CurrentRotation * Vec3(0, 0, -m_orbitDistance);
    const float clear = ClearDistance(*target, pivot, wanted);
    const float full = glm::distance(pivot, wanted);
    // In fast, so it never goes through, and back out slowly once the way is clear.
    if (m_clearDistance <= 0 || m_clearDistance > full) m_clearDistance = full;
    m_clearDistance =
        platform::Lerp(m_clearDistance, clear, dt * (clear < m_clearDistance ? 15 : 2));
    // Easing alone could lag behind a sudden obstacle, so the distance may exceed the clear one by
    // at most the radius: with 5.6 clear, the camera stands no further out than 6.
    m_clearDistance = std::min(m_clearDistance, clear + collisionRadius);
    camera.SetPosition(full > 1e-3f ? pivot + (wanted - pivot) * (m_clearDistance / full) : wanted);
}

}  // namespace fw
