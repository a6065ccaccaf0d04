// The player's truck among the traffic on a motorway of the game's main scene: a driver on the
// gamepad holds the truck at a lorry's cruising speed in the right-hand lane for a minute, with
// a truck and a car ahead of it in its lane and a car coming up behind, and the road's own
// traffic around. The traffic pulls away or overtakes, and nothing touches the truck.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/scene_paths.h"
#include "content/game_scene_fixture.h"
#include "content/main_scene.h"
#include "content/world/road_network.h"
#include "platform/base/math.h"
#include "platform/core/input.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/core/spline.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/traffic/traffic.h"
#include "platform/vehicle/vehicle_controller.h"
#include "profile/prefs.h"

namespace fw {
namespace {

using platform::PadAxis;
using platform::PadButton;
using platform::TrafficCar;
using platform::Vec3;

/// Counts the truck's contacts with traffic vehicles.
class TrafficContacts : public platform::ComponentOf<TrafficContacts> {
  public:
    explicit TrafficContacts(int* count) : count_(count) {}
    void OnCollisionEnter(const platform::Collision& collision) override {
        if (collision.layer == platform::layer::Traffic) ++*count_;
    }

  private:
    int* count_;
};

class MotorwayTrafficTest : public test::GameSceneTest {
  protected:
    /// The truck in the right-hand lane of `name`, `from` of the way along, engine running.
    void StartOn(std::string_view name, float from) {
        for (const RoadGeometry& r : Network().roads)
            if (r.Def().name == name) road_ = &r;
        ASSERT_NE(road_, nullptr) << name;
        s_ = from * road_->length;
        const RoadSample at = road_->At(s_);
        Prefs::SetFirstRun(false);
        Prefs::SetLastPosition(at.point + RightOf(at.tangent) * kLaneOffset + Vec3(0, 0.3f, 0));
        Prefs::SetLastRotation(platform::LookRotation(at.tangent));
        ASSERT_TRUE(engine.scenes().LoadSceneNow(kMainScene));
        truck_ = engine.scene().FindComponent<platform::VehicleController>();
        ASSERT_NE(truck_, nullptr);
        platform::GameObject* lanes = engine.scene().Find("/Map/" + std::string(name) + "/Traffic");
        ASSERT_NE(lanes, nullptr);
        lanes_ = lanes->GetComponent<platform::TrafficRoad>();
        ASSERT_NE(lanes_, nullptr);
        for (auto* body : truck_->gameObject().GetComponentsInChildren<platform::Rigidbody>())
            body->gameObject().AddComponent<TrafficContacts>(&contacts_);
        engine.input().SetPadConnected(true);
        RunUntil(2);
        Button(PadButton::A);
        RunUntil(6);
        ASSERT_TRUE(truck_->engineRunning);
    }

    void Button(PadButton b) {
        engine.input().SetPadButton(b, true);
        Frame();
        engine.input().SetPadButton(b, false);
        Frame();
    }

    /// One frame, steering towards a point of the lane ahead.
    void Frame() {
        const Vec3 p = truck_->transform().position();
        for (int i = 0; i < 40; ++i) {
            if (glm::distance(road_->At(s_ + 1).point, p) >= glm::distance(road_->At(s_).point, p))
                break;
            s_ += 1;
        }
        const float look = std::max(20.f, truck_->speed() / 3.6f * 1.2f);
        const RoadSample target = road_->At(s_ + look);
        const Vec3 aim = target.point + RightOf(target.tangent) * kLaneOffset - p;
        const Vec3 forward = truck_->transform().forward();
        const float angle =
            std::atan2(glm::dot(glm::cross(forward, aim), Vec3(0, 1, 0)), glm::dot(forward, aim));
        const float steer = std::clamp(angle * 6.f, -1.f, 1.f);
        const float raw = steer == 0 ? 0 : std::copysign(0.21f + 0.79f * std::abs(steer), steer);
        engine.input().SetPadAxis(PadAxis::LeftX, raw);
        engine.Step(kFrame);
    }

    /// Where the truck's front bumper is along the traffic lanes.
    float TruckProgress() const {
        return lanes_->spline()->FindNearest(truck_->transform().position()).distance +
               kTruckHalfLength;
    }

    /// Something is close ahead of `car`: another vehicle or the truck.
    bool Blocked(const TrafficCar& car) const {
        const Vec3 at = car.transform().position(), forward = car.transform().forward();
        const auto ahead = [&](const Vec3& p) {
            const Vec3 d = p - at;
            const float along = glm::dot(d, forward);
            return along > 0 && along < 40 && glm::length(d - forward * along) < 3.f;
        };
        if (ahead(truck_->transform().position())) return true;
        for (TrafficCar* other : platform::TrafficSystem::Get().DrivingVehicles())
            if (other != &car && ahead(other->transform().position())) return true;
        return false;
    }

    static constexpr float kTruckHalfLength = 3.5f;
    const RoadGeometry* road_ = nullptr;
    float s_ = 0;
    platform::VehicleController* truck_ = nullptr;
    platform::TrafficRoad* lanes_ = nullptr;
    int contacts_ = 0;
};

TEST_F(MotorwayTrafficTest, AMinuteAtCruisingSpeedBehindTrafficLeavesTheTruckUntouched) {
    StartOn("A2", 0.3f);
    engine.input().SetPadAxis(PadAxis::RightTrigger, 1);
    for (int i = 0; i < 60 * 60 && truck_->speed() < 82; ++i) Frame();
    engine.input().SetPadAxis(PadAxis::RightTrigger, 0);
    ASSERT_GE(truck_->speed(), 82.f);
    Button(PadButton::RightStick);
    ASSERT_TRUE(truck_->cruiseControlOn);

    auto& traffic = platform::TrafficSystem::Get();
    const float at = TruckProgress();
    // Room in the truck's lane for the three watched here.
    for (TrafficCar* car : traffic.DrivingVehicles())
        if (car->road() == lanes_ && car->direction() == 1 && car->progress() > at - 160 &&
            car->progress() < at + 260)
            traffic.Despawn(*car);
    std::vector<TrafficCar*> behind;
    for (TrafficCar* car : traffic.DrivingVehicles())
        if (car->road() == lanes_ && car->direction() == 1 && car->progress() < at)
            behind.push_back(car);
    TrafficCar* truckAhead =
        traffic.SpawnAt(*lanes_, 1, 0, at + 70, platform::TrafficVehicleKind::Truck);
    TrafficCar* carAhead = traffic.SpawnAt(*lanes_, 1, 0, at + 170);
    TrafficCar* carBehind = traffic.SpawnAt(*lanes_, 1, 0, at - 90);
    ASSERT_TRUE(carAhead && truckAhead && carBehind);
    behind.push_back(carBehind);
    const float damage = Prefs::TruckDamage();
    const int overtakesBefore = traffic.overtakes();

    // How far ahead of the truck's front each watched vehicle is (negative: behind), until it
    // leaves the road around the truck (taken back far away, or gone on to the next road).
    struct Watch {
        TrafficCar* car;
        float lead;
        bool gone = false;
    };
    std::vector<Watch> watched{{truckAhead, 70}, {carAhead, 170}, {carBehind, -90}};
    float closest = 1e9f, truckLow = 1e9f, truckHigh = 0;
    int standing = 0, standingFreely = 0;
    float carSum = 0, truckSum = 0;
    int carSamples = 0, truckSamples = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        Frame();
        truckLow = std::min(truckLow, truck_->speed());
        truckHigh = std::max(truckHigh, truck_->speed());
        const float front = TruckProgress();
        for (Watch& w : watched) {
            const bool here =
                w.car->isDriving() && w.car->road() == lanes_ && w.car->direction() == 1;
            if (w.gone || (here && std::fabs(w.car->progress() - front - w.lead) < 20.f)) {
                if (!w.gone) w.lead = w.car->progress() - front;
            } else {
                w.gone = true;
            }
        }
        for (TrafficCar* car : traffic.DrivingVehicles()) {
            if (car->road() != lanes_ || car->direction() != 1) continue;
            if (i % 60 == 0 && !car->isPassing() && car->speed() > car->desiredSpeed() * 0.95f) {
                (car->kind == platform::TrafficVehicleKind::Truck ? truckSum : carSum) +=
                    car->speedKmh();
                ++(car->kind == platform::TrafficVehicleKind::Truck ? truckSamples : carSamples);
            }
            // Nothing stands in the lane without a reason close before it.
            if (i % 60 == 0 && car->speed() < 1.f) ++standing, standingFreely += !Blocked(*car);
            // Anything in the truck's lane ahead of it keeps clear of its bumper.
            const float rear = car->progress() - car->length;
            if (std::fabs(car->lateral()) < 1.5f && rear > front - 2.f)
                closest = std::min(closest, rear - front);
        }
    }
    const float end = TruckProgress();
    const int overtakes = traffic.overtakes() - overtakesBefore;
    int wentBy = 0;
    for (TrafficCar* car : behind)
        if (car->isDriving() && car->road() == lanes_ && car->progress() > end) ++wentBy;
    std::printf(
        "truck %.0f…%.0f km/h; traffic on its way: cars %.0f km/h, trucks %.0f km/h (at their "
        "own pace); %d overtakes in the minute, %d of %zu from behind went by the truck; closest "
        "ahead %.1f m; car ahead %.0f m ahead, truck ahead %.0f m, car from behind %.0f m\n",
        truckLow, truckHigh, carSamples ? carSum / static_cast<float>(carSamples) : 0.f,
        truckSamples ? truckSum / static_cast<float>(truckSamples) : 0.f, overtakes, wentBy,
        behind.size(), closest, watched[1].lead, watched[0].lead, watched[2].lead);

    EXPECT_TRUE(truck_->cruiseControlOn);
    EXPECT_EQ(contacts_, 0) << "no traffic vehicle touched the truck";
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), damage);
    EXPECT_GT(closest, 5.f);
    EXPECT_EQ(standingFreely, 0) << "of " << standing << " standing";
    // The car ahead pulled away and the truck ahead kept its distance; the car from behind went
    // by, or waits for its chance at a distance.
    EXPECT_GT(watched[1].lead, 170.f + 100.f);
    EXPECT_GT(watched[0].lead, 70.f - 10.f);
    EXPECT_TRUE(watched[2].lead - carBehind->length > 0 ||
                watched[2].lead < -2 * kTruckHalfLength - 10.f)
        << watched[2].lead;
    EXPECT_GE(overtakes, 1);
    EXPECT_GT(carSum / static_cast<float>(std::max(1, carSamples)), 110.f);
}

}  // namespace
}  // namespace fw
