#include "vehicle/camera_look_at.h"

#include <glm/geometric.hpp>

#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/rendering.h"

namespace fw {

using platform::Vec3;

namespace {
// The view's field of view when the truck is 75 m off; it widens as the truck comes closer.
constexpr float kFov = 40;
// Past this distance the camera leaps ahead of the truck, to this far ahead and this high.
constexpr float kLeapDistance = 150, kAhead = 110, kHeight = 5;
}  // namespace

void CameraLookAt::Initialize(platform::Transform& camera) {
    m_camera = camera.gameObject().GetComponentInChildren<platform::Camera>(true);
}

void CameraLookAt::OnEnter(platform::Transform& /*camera*/, platform::Transform* /*target*/,
                           const Vec3& /*targetOffset*/) {
    if (platform::Camera* lens = m_camera.get()) {
        m_fov = lens->fieldOfView;
        lens->fieldOfView = kFov;
    }
    // A fresh view starts with a leap, so it never waits where the last one was left.
    dist = kLeapDistance + 1;
}

void CameraLookAt::OnLeave(platform::Transform& /*camera*/, platform::Transform* /*target*/,
                           const Vec3& /*targetOffset*/) {
    if (platform::Camera* lens = m_camera.get()) lens->fieldOfView = m_fov;
}

void CameraLookAt::Update(platform::Transform& camera, platform::Transform* target,
                          const Vec3& targetOffset, float /*unused*/) {
    if (!target) return;
    const Vec3 aim = target->position() + targetOffset;
    const Vec3 look = aim - camera.position();
    if (glm::length(look) > 1e-3f)
        camera.SetRotation(platform::Slerp(camera.rotation(), platform::LookRotation(look),
                                           damping * platform::Time::deltaTime()));
    platform::Camera* lens = m_camera.get();
    if (lens && dist < 130) lens->fieldOfView = (dist - 75) * -0.35f + kFov;
    if (dist > kLeapDistance) {
        const float r = static_cast<float>(platform::GlobalRandom().Range(-15, 14));
        const platform::Quat heading = platform::Euler(0, target->eulerAngles().y - 180, 0);
        camera.SetPosition(target->position() + heading * Vec3(r, kHeight, -kAhead));
        camera.SetRotation(platform::LookRotation(target->position() - camera.position()));
    }
    dist = glm::distance(camera.position(), target->position());
}

}  // namespace fw
