#include "vehicle/camera_mouse_orbit.h"

#include <cmath>

#include "catalogue/scene_paths.h"
#include "platform/base/mathf.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/lookup.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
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
    orjYlimit = minVerticalAngle;
    SetTrailer();
    m_orbitDistance = isTrailerAttached ? distance + _distance : distance;
    m_orbitX = x = 0;
    m_orbitY = y = 15;
    if (auto* vc = platform::FindComponent<platform::VehicleController>())
        wantedYawRotationAngle = vc->transform().eulerAngles().y;
    _horizontalSpeed = horizontalSpeed * Prefs::Resolution();
    _verticalSpeed = verticalSpeed * Prefs::Resolution();
}

void CameraMouseOrbit::ReadInput() {
    const platform::Input& in = platform::GetInput();
    const bool held = orbitArea && orbitArea->held();
    if (isEditor) {
        if (in.GetMouseButton(0) && held) {
            m_orbitX += GetInputForAxis("Mouse X") * _horizontalSpeed;
            m_orbitY -= GetInputForAxis("Mouse Y") * _verticalSpeed;
        }
        distance -= GetInputForAxis("Mouse ScrollWheel") * distanceSpeed;
        return;
    }
    if (!held) return;
    auto moving = [](const platform::Touch& t) { return t.phase == platform::TouchPhase::Moved; };
    auto turn = [this](const platform::Touch& t) {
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
            distance += (glm::length(prevA - prevB) - glm::length(a.position - b.position)) * 0.1f;
        } else if (moving(a)) {
            turn(a);
        } else if (moving(b)) {
            turn(b);
        }
    }
}

void CameraMouseOrbit::Update(platform::Transform& camera, platform::Transform* target,
                              const Vec3& /*targetOffset*/, float /*unused*/) {
    if (!target || !orbit) return;
    const float dt = platform::Time::deltaTime();
    ReadInput();
    m_orbitY = platform::Clamp(m_orbitY, minVerticalAngle, maxVerticalAngle);
    distance = platform::Clamp(distance, minDistance, maxDistance);
    x = platform::Lerp(x, m_orbitX, dt * 10);
    y = platform::Lerp(y, m_orbitY, dt * 10);

    if (isTrailerAttached) {
        if (platform::GameObject* t = trailer.get()) {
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
    CurrentRotation = platform::Euler(y, wantedYawRotationAngle + x, 0);
    camera.SetRotation(platform::Slerp(camera.rotation(), CurrentRotation, dt * 7));
    camera.SetPosition(target->position() + CurrentRotation * Vec3(0, 1.2f, -m_orbitDistance));
}

}  // namespace fw
