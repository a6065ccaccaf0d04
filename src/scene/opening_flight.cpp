/*
 * Runs the camera and dashboard sequence that opens a drive. SetUp poses the camera and hides the
 * dashboard, and Update then moves the camera once per frame. StartEngine launches timed tasks
 * that bring the dashboard back and shake the cab; the end of the shake sets the flag that
 * switches Update from the approach to the flight. The flight sets the second flag when the lens
 * has narrowed, and from then on Update does nothing. SetUp has to come first, since the approach
 * heads for the point it computes.
 */
#include "scene/opening_flight.h"

#include <array>

#include "catalogue/scene_paths.h"
#include "platform/animation/animation.h"
#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/base/random.h"
#include "platform/core/component.h"
#include "platform/core/lookup.h"
#include "platform/core/time.h"
#include "platform/render/rendering.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "profile/prefs.h"
#include "vehicle/vehicle_camera_controller.h"

namespace fw {

using platform::Child;
using platform::FindOptional;
using platform::GameObject;
using platform::SetActive;
using platform::Vec3;

namespace {

// How an element is hidden: Lowered changes only the height and keeps the horizontal position, the
// two parked kinds overwrite both, and Shrunk scales to zero.
enum class Hide { Lowered, Parked, Shrunk, ControlsParked };

struct Element {
    const char* path;  // null: the route progress bar
    Hide hide;
    float wait;  // seconds after the start-engine button until it returns
};

// SetUp and StartEngine both walk this table, so an element added here is hidden and brought back
// without further code. It needs an animation that undoes its kind of hiding. The waits stagger
// the return from 1 to 2.3 seconds.
constexpr std::array<Element, 13> kDashboard{{
    {paths::kDashboardRpm, Hide::Lowered, 1.0f},
    {paths::kDashboardNav, Hide::Lowered, 1.0f},
    {paths::kDashboardBottomBar, Hide::Parked, 1.3f},
    {paths::kDashboardCameraButton, Hide::Shrunk, 1.6f},
    {paths::kDashboardHeadlightsButton, Hide::Shrunk, 1.6f},
    {paths::kDashboardTowButton, Hide::Shrunk, 1.6f},
    {paths::kFuel, Hide::Shrunk, 1.6f},
    {paths::kTruckDamage, Hide::Shrunk, 1.6f},
    {nullptr, Hide::Shrunk, 1.6f},
    {paths::kNavMaskMasked, Hide::Shrunk, 1.6f},
    {paths::kPause, Hide::Shrunk, 1.6f},
    {paths::kOtherButtons, Hide::Shrunk, 1.6f},
    {paths::kControls, Hide::ControlsParked, 2.3f},
}};

// Cab shake of the engine catching: one second, up to 0.26 degrees.
constexpr float kShakeSeconds = 1.f;
constexpr float kShakeDegrees = 0.26f;

// The share is clamped, so a long frame stops at the goal instead of overshooting it.
Vec3 Towards(const Vec3& from, const Vec3& to, float t) {
    return from + (to - from) * platform::Clamp01(t);
}

}  // namespace

void OpeningFlight::SetUp(GameObject& camera, GameObject& truck, platform::Image* bar) {
    // The button is checked before the camera or the dashboard is touched, because without it the
    // driver could not leave the opening.
    GameObject* button = Child(&platform::Require(paths::kUi), "StartEngine");
    if (!button) throw platform::MissingObject("UI has no StartEngine");
    button->SetActive(true);

    GameObject* t = &truck;
    const float heading = t->transform().eulerAngles().y;
    // The heading less 180 turns the offset's negative z to the front of the truck. For a heading
    // of 0, (1, 3, -13) ends up about 12.3 ahead and 5.2 up once the 10 degree pitch is included.
    const platform::Quat r = platform::Euler(10, heading - 180, 0);
    const Vec3 at = t->transform().position();
    platform::Transform& view = camera.transform();
    view.SetPosition(at + r * Vec3(1, 3, -13));

    // The approach never ends straight ahead of the truck: 3 to 5 to one side or 4 to 6 to the
    // other.
    platform::Random& random = platform::GlobalRandom();
    const int side = random.Value() <= 0.5f ? random.Range(3, 5) : random.Range(-6, -4);
    const float height = random.Range(-0.4f, 1.0f);
    // The same rotation with -4.5 in place of -13 gives a goal much nearer the truck than the
    // starting point.
    animateTo_ = at + r * Vec3(static_cast<float>(side), height, -4.5f);

    // The narrow start angle is what ApproachStep widens frame by frame.
    if (auto* lens = camera.GetComponent<platform::Camera>()) lens->fieldOfView = 20;
    GameObject* head = Child(t, paths::kChassisHead);
    view.LookAt((head ? head : t)->transform().position());

    for (const Element& e : kDashboard) {
        // The entry without a path stands for the progress bar, which the caller passes in; with a
        // null bar it is skipped, like any element the scene lacks.
        GameObject* o = e.path ? FindOptional(e.path) : (bar ? &bar->gameObject() : nullptr);
        if (!o) continue;
        auto* rect = o->GetComponent<platform::RectTransform>();
        switch (e.hide) {
            case Hide::Lowered:
                if (rect) rect->anchoredPosition.y = -350;
                break;
            case Hide::Parked:
                if (rect) rect->anchoredPosition = {0, -350};
                break;
            case Hide::ControlsParked:
                if (rect) rect->anchoredPosition = {0, -450};
                break;
            case Hide::Shrunk:
                // Scaled away rather than deactivated, so the object is still active when its
                // animation is played.
                o->transform().SetLocalScale({0, 0, 0});
                break;
        }
    }
}

void OpeningFlight::StartEngine(platform::Component& host, const platform::Ref<GameObject>& truck,
                                platform::Image* bar) {
    SetActive(platform::Find(paths::kStartEngine), false);
    for (const Element& e : kDashboard) {
        GameObject* o = e.path ? platform::Find(e.path) : (bar ? &bar->gameObject() : nullptr);
        // Each element gets its own task, so the waits run side by side and count from the same
        // moment.
        if (o) host.StartTask(StartAnim(e.wait, o), "StartAnim");
    }
    host.StartTask(ShakeMotor(truck), "ShakeMotor");
}

// The item is taken by value so that the reference lives in the task. It is read only after the
// wait, as the object may have been destroyed meanwhile.
platform::Task OpeningFlight::StartAnim(float wait, platform::Ref<GameObject> item) {
    co_await platform::WaitForSeconds{wait};
    GameObject* o = item.get();
    if (!o) co_return;
    auto* animation = o->GetComponent<platform::Animation>();
    if (!animation || !animation->Play())
        platform::LogWarning("\"{}\" has no animation to bring it back", o->Path());
}

platform::Task OpeningFlight::ShakeMotor(const platform::Ref<GameObject>& truck) {
    GameObject* cab = Child(truck.get(), paths::kChassisHead);
    // Kept because the loop adds its offsets to the current angles: they pile up into a small
    // drift that only restoring this rotation removes.
    const platform::Quat rest = cab ? cab->transform().localRotation() : platform::kIdentity;
    platform::Random& random = platform::GlobalRandom();
    for (float elapsed = 0; elapsed < kShakeSeconds;) {
        elapsed += platform::Time::deltaTime();
        const float p = elapsed / kShakeSeconds;
        // Full strength for three quarters of the shake, fading out over the last quarter.
        const float damping = 1 - platform::Clamp(4 * p - 3, 0.f, 1.f);
        const float x = (2 * random.Value() - 1) * kShakeDegrees * damping;
        const float y = (2 * random.Value() - 1) * kShakeDegrees * damping;
        // Looked up again each frame, since the truck or its cab can go away while the task is
        // suspended.
        cab = Child(truck.get(), paths::kChassisHead);
        if (cab)
            cab->transform().SetLocalEulerAngles(cab->transform().localEulerAngles() +
                                                 Vec3(x, y, 0));
        co_await platform::NextFrame{};
    }
    if ((cab = Child(truck.get(), paths::kChassisHead))) cab->transform().SetLocalRotation(rest);
    // Set even when there is no cab, otherwise the camera would stay in the approach for good.
    isEngineStarted_ = true;
}

// Two flags choose the phase: neither set means approach, engine started means flight, both set
// means finished. The approach therefore carries on during the shake.
void OpeningFlight::Update(GameObject& camera, GameObject* truck, VehicleCameraController* vcc,
                           bool trailer) {
    if (!startAnimate_) return;
    if (isEngineStarted_ && isCamActivated_) return;
    if (!isEngineStarted_)
        ApproachStep(camera, truck);
    else
        FlightStep(camera, truck, vcc, trailer);
}

void OpeningFlight::ApproachStep(GameObject& camera, GameObject* t) {
    if (!t) return;
    const float dt = platform::Time::deltaTime();
    platform::Transform& view = camera.transform();
    // Covers a share of the remaining way, 1 percent in a frame of 0.02 seconds, so the camera
    // slows down as it gets near.
    view.SetPosition(Towards(view.position(), animateTo_, dt * 0.5f));
    GameObject* head = Child(t, paths::kChassisHead);
    view.LookAt((head ? head : t)->transform().position());
    if (auto* lens = camera.GetComponent<platform::Camera>())
        lens->fieldOfView = platform::Lerp(lens->fieldOfView, 100, dt);
}

void OpeningFlight::FlightStep(GameObject& camera, GameObject* tractor,
                               VehicleCameraController* vcc, bool trailer) {
    if (!tractor) return;
    const float dt = platform::Time::deltaTime();
    platform::Transform& view = camera.transform();
    const float heading = tractor->transform().eulerAngles().y;
    view.SetLocalRotation(
        platform::Slerp(view.localRotation(), platform::Euler(15, heading, 0), dt * 4));
    // The factor grows slowly: from 10, a frame of 0.02 seconds adds 40 * 0.0002, or 0.008. The
    // camera then covers about a fifth of the remaining way in that frame.
    t_ = platform::Lerp(t_, 50, dt / 100);

    // With a coupled trailer the flight ends where the chase view will hold the camera.
    float back = 10;
    if (trailer && vcc) back = vcc->mouseOrbit.distance + vcc->mouseOrbit._distance;
    // Uses the rotation just set above, so the camera swings round the truck while it turns.
    const Vec3 target = tractor->transform().position() + view.rotation() * Vec3(0, 1.2f, -back);
    view.SetPosition(platform::Slerp(view.position(), target, dt * t_));

    if (auto* lens = camera.GetComponent<platform::Camera>()) {
        lens->fieldOfView = platform::Lerp(lens->fieldOfView, 60, dt * 1.8f);
        // The lens angle decides when the flight ends, not the position. Narrowing from 100 to
        // below 60.1 takes roughly 3.3 seconds, and without a camera component the flight ends in
        // its first frame.
        if (lens->fieldOfView >= 60.1f) return;
        lens->fieldOfView = 60;
    }
    // The controller is enabled in the same frame that the flag stops this class from moving the
    // camera, so the two do not both drive it.
    if (vcc) vcc->SetEnabled(true);
    isCamActivated_ = true;
    // The stored 1 makes the warning appear once and not at later drives.
    if (platform::PlainPrefs::GetInt(Prefs::kIeWrn) == 0) {
        SetActive(Child(platform::Find(paths::kUi), "Warn"), true);
        platform::PlainPrefs::SetInt(Prefs::kIeWrn, 1);
    }
}

}  // namespace fw
