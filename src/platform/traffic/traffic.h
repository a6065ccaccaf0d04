#pragma once
// The traffic kit (platform/traffic), above the engine: cars and trucks on the road splines; it
// knows roads, not the game.
//
// Road traffic: cars and trucks that drive the roads around the player.
//
// Roads are Splines marked with a TrafficRoad (lanes each way, lane width, speed limit). Traffic
// keeps to the right: the forward lanes lie right of the spline in its direction, the backward
// lanes left of it, driven from its end to its start. Roads whose ends meet (within
// TrafficSystem::kJunctionSnap) are joined: at the end of its lane a car carries on along one of
// the roads that leave that point, chosen at random; where none does, the lane ends in a stop line.
//
// A TrafficSpawner keeps up to `maxCars` vehicles on the roads between `minSpawnDistance` and
// `spawnRadius` of its object (which the game puts under the player's truck) and takes back those
// further than `despawnRadius`. Vehicles are copies of templates under the scene object
// "TrafficCarsContainer"; one taken back is hidden and reused for the next spawn.
//
// Vehicles are kinematic: they follow their lane and never need a driving model. Each keeps its
// distance to what is ahead in its lane (the car in front, cars merging from another road, the
// player's truck and trailer, a stop line) by the intelligent-driver rule, which brakes early and
// smoothly and never drives into a slower leader; a queue behind a stopped car never overlaps.
// Held up by something slower, a driver overtakes: on a road with more lanes its way it moves
// one lane left when that lane is clear behind and ahead, and back right when there is room; on a
// road with one lane each way that allows it (`passOnOncoming`), it passes on the oncoming lane
// when that is clear far enough ahead for the whole pass, and gives up if it no longer is. It
// signals first and moves over smoothly over a stretch of road.
// Their cost is a small constant per vehicle per frame, and the roads are found through a grid,
// so the size of the world does not matter. The vehicles do not collide with each other, nor
// meet the land, roads, buildings and trigger volumes (their layer, Traffic, is kept apart from
// those and from itself); the player's truck collides with them.
//
// Roads are taken in at the first update after their TrafficRoad is enabled, and are treated as
// standing still from then on: a road that changes shape is disabled and enabled again.
//
// A vehicle template: a root object with a TrafficCar (kind and sizes), a kinematic Rigidbody,
// a child "Chassis" carrying its renderer and solid collider, a child "Player Sensor" carrying a
// trigger box around the whole vehicle (the rescue clears the road by hiding the sensor's parent),
// and for a truck a child "TrafficTrailer" whose origin is the kingpin. The built-in templates
// "Traffic/Car0" … "Traffic/Car5" and "Traffic/Truck0" … "Traffic/Truck2" are made on first use
// unless content registered its own under those paths.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/random.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace fw::platform {

class Spline;
class TrafficCar;
class TrafficSpawner;

/// A road piece traffic drives on: the Spline on the same object.
class TrafficRoad final : public ComponentOf<TrafficRoad> {
  public:
    int lanesForward = 1;   ///< lanes in the spline's direction, right of it
    int lanesBackward = 1;  ///< lanes against it, left of it
    float laneWidth = 3.5f;
    float speedLimitKmh = 90;
    /// With one lane each way, slower vehicles are overtaken on the oncoming lane where it is
    /// clear far enough ahead.
    bool passOnOncoming = false;

    Spline* spline() const;

    void OnEnable() override;
    void OnDisable() override;
};

enum class TrafficVehicleKind { Truck, Other };

/// One traffic vehicle. The traffic system drives it; the game reads it and rebinds its player.
/// Its lamps ("Lights/Head", "Lights/Tail", "Lights/Brake", "Lights/IndicatorLeft" and
/// "Lights/IndicatorRight", the rear ones under a truck's trailer) are lit by the traffic: head
/// and tail from dusk to dawn, brake while it brakes, an indicator blinking while it signals.
class TrafficCar final : public ComponentOf<TrafficCar> {
  public:
    TrafficVehicleKind kind = TrafficVehicleKind::Other;
    /// Length of the body under the root object, whose origin is the body's centre, m.
    float bodyLength = 4.4f;
    /// Bumper to bumper, the trailer included, m.
    float length = 4.4f;
    float width = 1.8f;
    /// For trucks: the kingpin's distance behind the front bumper, and from it to the trailer's
    /// rear axles.
    float kingpinFromFront = 4.2f;
    float trailerWheelbase = 8.5f;
    /// Driving style: acceleration and comfortable braking (m/s²), time gap to the vehicle ahead
    /// (s), gap kept at a standstill (m), own top speed (km/h).
    float acceleration = 1.6f;
    float braking = 2.5f;
    float timeGap = 1.4f;
    float standstillGap = 2.5f;
    float topSpeedKmh = 120;

    /// Metres per second now.
    float speed() const { return r_.speed; }
    float speedKmh() const { return r_.speed * 3.6f; }
    /// The speed it would like on this road.
    float desiredSpeed() const { return r_.desired; }
    /// On a road (false while hidden in the pool).
    bool isDriving() const { return r_.lane >= 0; }
    /// The road it drives, its direction (1 along the spline, -1 against) and lane (0 = the
    /// innermost); null / 0 while not driving.
    TrafficRoad* road() const;
    int direction() const;
    int laneIndex() const;
    /// Metres from the start of its lane (in its direction of travel) to its front bumper.
    float progress() const { return r_.progress; }
    /// The turn signal: -1 left, 1 right, 0 off.
    int signal() const { return r_.signal; }
    /// Metres right of its lane's centre (negative: left), while it changes lane or overtakes.
    float lateral() const { return r_.lateral; }
    /// Out on the oncoming lane, or on its way there or back.
    bool isPassing() const { return r_.passLane >= 0; }
    /// Between two lanes of its own way.
    bool isChangingLane() const { return r_.fromLane >= 0; }

    /// The player's truck it watches (its "PlayerTraffic" object); null when none.
    GameObject* player() const { return player_.get(); }
    /// Looks for the player's truck again (after the truck was changed).
    void RefreshPlayer();
    /// "Chassis", the object with the vehicle's renderer.
    GameObject* chassis() const;
    /// A truck's trailer ("TrafficTrailer"); null for other vehicles.
    GameObject* trailer() const;

    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class TrafficSystem;
    /// What the traffic sets as it drives the vehicle; a copy starts afresh.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        int lane = -1;      // index into the system's lanes; -1 when not driving
        int nextLane = -1;  // where it carries on at the end of its lane; -1 = a stop line
        int prevLane = -1;  // the lane its tail may still be on
        float progress = 0;
        float speed = 0;
        float desired = 0;
        float factor = 1;  // how much faster or slower than the limit this driver likes to go
        float stoppedFor = 0;
        int templateIndex = -1;
        bool pooled = false;
        bool owned = false;
        int lampsLit = -1;  // head and tail lamps shown (1) or not (0); -1 not yet set
        int braking = -1;   // brake lamps shown, likewise
        int blinking = -1;  // which indicator lamps are lit: -1 left, 1 right, 0 none
        // Changing lane: the lane being left (same road and way) or the oncoming lane being
        // passed on; the sideways move runs over `moveLength` metres of travel, from
        // `lateralFrom` to `lateralTo` metres right of the lane's centre.
        int fromLane = -1;
        int passLane = -1;
        int toLane = -1;  // the lane of its own way it signals for, until it moves
        int signal = 0;
        bool returning = false;  // on its way back from the oncoming lane
        bool aborting = false;   // gave the pass up: falls back behind the one it was passing
        float lateral = 0;
        float lateralFrom = 0, lateralTo = 0;
        float moveDone = 0, moveLength = 1;
        float signalFor = 0;   // seconds of signalling still before the move
        float passFor = 0;     // seconds since the pass began
        float passBudget = 0;  // seconds the pass was reckoned to take
        float calmFor = 0;     // seconds before another lane change is thought of
        void Settle() {
            fromLane = passLane = toLane = -1;
            signal = 0;
            returning = aborting = false;
            lateral = lateralFrom = lateralTo = 0;
            moveDone = 0;
            moveLength = 1;
            signalFor = passFor = passBudget = calmFor = 0;
        }
    };
    Ref<GameObject> player_;
    Runtime r_;
};

/// Keeps traffic around its object. Its settings are read every frame, its template lists when
/// it is enabled.
class TrafficSpawner final : public ComponentOf<TrafficSpawner> {
  public:
    int maxCars = 24;
    float minSpawnDistance = 120;  ///< no vehicle appears nearer than this, m
    float spawnRadius = 350;
    float despawnRadius = 420;
    /// Share of spawns that are trucks with a trailer.
    float truckShare = 0.25f;
    /// Vehicle templates by resource path.
    std::vector<std::string> carTemplates{"Traffic/Car0", "Traffic/Car1", "Traffic/Car2",
                                          "Traffic/Car3", "Traffic/Car4", "Traffic/Car5"};
    std::vector<std::string> truckTemplates{"Traffic/Truck0", "Traffic/Truck1", "Traffic/Truck2"};

    void OnEnable() override;
    void OnDisable() override;
};

/// The traffic of the running engine: roads, spawners and vehicles, updated once a frame.
class TrafficSystem final : public EngineSystem {
  public:
    /// Road ends nearer than this are joined, m.
    static constexpr float kJunctionSnap = 4.f;
    /// Name of the object all vehicles live under.
    static constexpr const char* kContainerName = "TrafficCarsContainer";

    TrafficSystem();
    ~TrafficSystem() override;

    /// The running engine's traffic; installs it when there is none.
    static TrafficSystem& Get();
    /// The running engine's traffic, or null.
    static TrafficSystem* Find();

    /// Every vehicle the traffic owns: driving, and hidden in the pool.
    std::vector<TrafficCar*> Vehicles() const;
    std::vector<TrafficCar*> DrivingVehicles() const;
    /// Roads whose curve passes within `radius` of `point`.
    std::vector<TrafficRoad*> RoadsNear(const Vec3& point, float radius);

    /// Puts a vehicle on a lane now: `progress` metres from the lane's start, at its desired
    /// speed. Null (logged) when the lane does not exist or no template can be made.
    TrafficCar* SpawnAt(TrafficRoad& road, int direction, int lane, float progress,
                        TrafficVehicleKind kind = TrafficVehicleKind::Other);
    /// Takes a vehicle off the road into the pool.
    void Despawn(TrafficCar& car);

    /// One traffic update of `dt` seconds of game time (the frame loop calls it before Update).
    void Step(float dt);
    /// The traffic's own random numbers (seeded from the engine's seed).
    Random& random() { return random_; }
    /// Overtakes begun since the traffic started: lane changes to the left and passes on the
    /// oncoming lane.
    int overtakes() const;

    // --- for the components ---
    void AddRoad(TrafficRoad& road);
    void RemoveRoad(TrafficRoad& road);
    void AddSpawner(TrafficSpawner& spawner);
    void RemoveSpawner(TrafficSpawner& spawner);
    void Forget(TrafficCar& car, bool destroyed);

    // EngineSystem
    int Order() const override { return 50; }  // after physics
    void BeforeUpdate(Engine& engine) override;
    void SceneUnloading(Engine& engine) override;

  private:
    friend class TrafficCar;
    struct Impl;
    TrafficCar* Place(int templateId, int lane, float progress);
    void PlaceCar(TrafficCar& car);
    int PickExit(int lane);
    void GatherObstacles();
    void BuildOccupancy();
    void PlanMoves(float dt);
    void Move(float dt);
    /// Head and tail lamps while the sun is low, brake lamps while braking or standing,
    /// indicators while signalling.
    void SetLamps(TrafficCar& car, float accel);
    /// Whether to change lane or overtake, and when to come back.
    void ThinkOfLanes(std::size_t index, float dt);
    void ThinkOfPass(TrafficCar& car);
    /// Moves the car sideways by its travel this frame.
    void MoveSideways(TrafficCar& car, float travelled);
    void Respawn();
    bool LaneIsFree(int lane, float from, float to) const;

    std::unique_ptr<Impl> impl_;
    Random random_;
};

/// Adds the traffic system to `engine` (once).
TrafficSystem& InstallTraffic(Engine& engine);

}  // namespace fw::platform
