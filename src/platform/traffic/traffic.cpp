#include "platform/traffic/traffic.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/log.h"
#include "platform/base/mathf.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/spline.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/rendering.h"
#include "platform/traffic/traffic_models.h"

namespace fw::platform {

namespace {

constexpr float kCellSize = 50.f;       // road grid cell, m
constexpr float kSampleSpacing = 10.f;  // road points entered into the grid, m
constexpr float kMaxLookAhead = 200.f;  // how far down the road a driver looks, m
constexpr float kHardGap = 0.5f;        // never closer than this to what is ahead, m
constexpr float kMaxBraking = 9.f;      // an emergency stop, m/s²
constexpr float kLateralGrip = 2.2f;    // sideways acceleration drivers accept in bends, m/s²
constexpr float kStuckSeconds = 20.f;   // a vehicle stopped this long is taken away out of sight
constexpr float kSpawnerMoveRefresh = 25.f;  // spawn places are gathered again after this, m
constexpr int kSpawnsPerFrame = 3;
constexpr int kMaxObstacleBoxes = 8;
constexpr float kLaneHalfBand = 1.1f;  // half the width a lane's vehicles take, m
// Overtaking.
constexpr float kSlowerBy = 2.5f;        // a leader this much slower than wished for is passed, m/s
constexpr float kSignalSeconds = 1.3f;   // signalling before moving over
constexpr float kMoveSeconds = 3.f;      // a sideways move takes this long at speed (trucks 4/3 as
constexpr float kMinMoveLength = 30.f;   // long), and never less road than this, m
constexpr float kCalmSeconds = 4.f;      // after one lane change before thinking of the next
constexpr float kMaxPassSeconds = 20.f;  // a pass reckoned to take longer is not begun
constexpr float kPassClearance = 60.f;   // oncoming traffic left at the end of a pass, m
constexpr float kRoomForPass = 150.f;    // no lane change begins nearer the end of a road, m
constexpr float kPasserHeed = 3.f;  // an overtaker on its lane is braked for this long before, s
constexpr float kChainGap = 12.f;   // vehicles closer than this are passed as one, m
constexpr float kBlinkPeriod = 0.8f;
constexpr float kMaxOncomingSight = 800.f;  // no vehicle appears closer ahead of an overtaker, m

std::uint64_t CellKey(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
}
int CellOf(float v) {
    return FloorToInt(v / kCellSize);
}

Vec3 RightOf(const Vec3& tangent) {
    const Vec3 r = glm::cross(Vec3(0, 1, 0), tangent);
    const float len = glm::length(r);
    return len > 1e-6f ? r / len : Vec3(1, 0, 0);
}

struct Look {
    const char* path;
    traffic_detail::VehicleLook look;
};

const Look kBuiltIns[] = {
    {"Traffic/Car0", {false, 4.0f, 1.75f, 1.45f, {0.75f, 0.12f, 0.10f, 1}, false}},
    {"Traffic/Car1", {false, 4.6f, 1.80f, 1.45f, {0.15f, 0.30f, 0.70f, 1}, false}},
    {"Traffic/Car2", {false, 4.7f, 1.82f, 1.47f, {0.70f, 0.72f, 0.75f, 1}, false}},
    {"Traffic/Car3", {false, 4.1f, 1.75f, 1.50f, {0.90f, 0.75f, 0.20f, 1}, false}},
    {"Traffic/Car4", {false, 5.2f, 1.95f, 2.20f, {0.92f, 0.92f, 0.90f, 1}, true}},
    {"Traffic/Car5", {false, 4.8f, 1.82f, 1.50f, {0.15f, 0.35f, 0.20f, 1}, false}},
    {"Traffic/Truck0", {true, 6.0f, 2.5f, 3.7f, {0.70f, 0.10f, 0.08f, 1}, false}},
    {"Traffic/Truck1", {true, 6.0f, 2.5f, 3.7f, {0.90f, 0.90f, 0.88f, 1}, false}},
    {"Traffic/Truck2", {true, 6.0f, 2.5f, 3.7f, {0.12f, 0.25f, 0.60f, 1}, false}},
};

/// A built-in vehicle: the looks, then the parts physics and traffic need.
void BuildVehicle(GameObject& root, const traffic_detail::VehicleLook& look) {
    traffic_detail::BuildVehicleLook(root, look);
    auto& car = root.AddComponent<TrafficCar>();
    car.width = look.width;
    car.bodyLength = look.bodyLength;
    if (look.truck) {
        car.kind = TrafficVehicleKind::Truck;
        car.kingpinFromFront = traffic_detail::kTractorKingpinFromFront;
        car.trailerWheelbase = traffic_detail::kTrailerWheelbase;
        car.length =
            car.kingpinFromFront + traffic_detail::kTrailerLength - traffic_detail::kTrailerFront;
        car.acceleration = 0.8f;
        car.braking = 2.f;
        car.timeGap = 1.8f;
        car.standstillGap = 3.f;
        car.topSpeedKmh = 90;
    } else {
        car.length = look.bodyLength;
        car.topSpeedKmh = look.van ? 110.f : 130.f;
    }
    auto& body = root.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetMass(look.truck ? 8000.f : 1400.f);
    if (Transform* chassis = root.transform().Find("Chassis")) {
        auto& box = chassis->gameObject().AddComponent<BoxCollider>();
        box.SetSize({look.width, look.height, look.bodyLength});
        box.SetCenter({0, look.height / 2, 0});
    }
    // The sensor spans the whole vehicle, trailer included, so that clearing a spot by it
    // takes the whole truck away.
    GameObject& sensor = root.world().Create("Player Sensor", &root.transform());
    auto& trigger = sensor.AddComponent<BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize({look.width + 0.6f, look.height, car.length + 1.f});
    trigger.SetCenter({0, look.height / 2, look.bodyLength / 2 - car.length / 2});
    if (Transform* trailer = root.transform().Find("TrafficTrailer")) {
        auto& tb = trailer->gameObject().AddComponent<Rigidbody>();
        tb.SetKinematic(true);
        tb.SetUseGravity(false);
        tb.SetMass(12000.f);
        if (Transform* tc = trailer->Find("Chassis")) {
            auto& box = tc->gameObject().AddComponent<BoxCollider>();
            box.SetSize({traffic_detail::kTrailerWidth, traffic_detail::kTrailerHeight - 0.9f,
                         traffic_detail::kTrailerLength});
            box.SetCenter({0, 0.9f + (traffic_detail::kTrailerHeight - 0.9f) / 2,
                           traffic_detail::kTrailerFront - traffic_detail::kTrailerLength / 2});
        }
    }
    root.SetLayerRecursively(layer::Traffic);
}

void RegisterBuiltIns() {
    for (const Look& b : kBuiltIns) {
        if (Resources::HasTemplate(b.path)) continue;
        const traffic_detail::VehicleLook look = b.look;
        Resources::RegisterTemplate(b.path, [look](GameObject& root) { BuildVehicle(root, look); });
    }
}

GameObject* FindPlayer() {
    if (GameObject* p = FindWithTag("PlayerTraffic")) return p;
    return FindWithTag("Player");
}

}  // namespace

// --- the system's state ---

struct TrafficSystem::Impl {
    struct Occupant {
        float front;  // in the lane's progress, m
        float rear;
        float speed;
        const TrafficCar* car;
    };
    struct Block {
        float begin, end;     // progress range the obstacle covers
        float speed;          // its speed along the lane
        bool passer = false;  // a vehicle of the other way overtaking on this lane
    };
    struct Lane {
        int road = -1;  // -1: unused slot
        int dir = 1;
        int index = 0;
        float offset = 0;  // metres right of the spline (negative: left)
        std::vector<int> exits;
        std::vector<Occupant> occupants;  // this frame, by front
        std::vector<Block> blocks;        // this frame
        bool listed = false;
        std::vector<Occupant> passers;  // its vehicles out on the oncoming lane, by front
    };
    struct Road {
        Ref<TrafficRoad> road;
        Ref<Spline> spline;
        bool indexed = false;
        bool warned = false;
        bool closed = false;
        float length = 0;
        float speed = 25;  // m/s
        float halfWidth = 3.5f;
        float laneWidth = 3.5f;
        Vec3 start{0}, end{0};
        std::vector<int> forward, backward;  // lane slots
        std::vector<std::uint64_t> cells;
        mutable std::uint64_t checkedFrame = 0;
    };
    struct CellPoint {
        int road;
        float s;
        Vec3 position;
        int end;  // 0 inside, 1 the start, 2 the end
    };
    struct Template {
        std::string path;
        Ref<GameObject> source;
        std::vector<TrafficCar*> pool;  // hidden copies waiting to be reused
    };
    struct SpawnerState {
        Ref<TrafficSpawner> spawner;
        Vec3 refreshedAt{std::numeric_limits<float>::infinity()};
        std::uint64_t gridVersion = 0;
        std::vector<std::pair<int, float>> places;  // (road, s) between min and max distance
        std::vector<int> cars, trucks;              // template indices
        int nearby = 0;
        Vec3 position{0};
    };
    struct Obstacle {
        Vec3 centre;
        Vec3 axes[3];  // half-extent vectors
        Vec3 velocity;
    };
    struct Plan {
        float accel = 0;
        float limit = std::numeric_limits<float>::infinity();  // front may not pass this
        float leaderSpeed = 0;
    };
    /// The nearest thing ahead: its distance from the front, its speed and its length.
    struct Ahead {
        float gap = std::numeric_limits<float>::infinity();
        float speed = 0;
        float length = 0;
    };
    /// What is next to a vehicle in a lane: the nearest ahead and behind, and whether anything
    /// is alongside.
    struct Around {
        float aheadGap = std::numeric_limits<float>::infinity(), aheadSpeed = 0;
        float behindGap = std::numeric_limits<float>::infinity(), behindSpeed = 0;
        bool alongside = false;
        float alongsideSpeed = 0;
    };

    std::vector<Road> roads;
    std::vector<int> freeRoads;
    std::unordered_map<const TrafficRoad*, int> roadIds;
    std::vector<int> pending;
    std::vector<Lane> lanes;
    std::vector<int> freeLanes;
    std::unordered_map<std::uint64_t, std::vector<CellPoint>> grid;
    std::uint64_t gridVersion = 1;

    std::vector<Template> templates;
    std::unordered_map<std::string, int> templateIds;
    std::vector<SpawnerState> spawners;
    std::vector<TrafficCar*> owned;
    std::vector<TrafficCar*> driving;
    Ref<GameObject> container;

    std::vector<int> listedLanes;
    std::vector<Obstacle> obstacles;
    std::vector<Plan> plans;
    std::vector<TrafficCar*> leaving;
    std::vector<GameObject*> players;
    std::vector<int> nearIds;
    std::vector<Ahead> ownAhead;  // per driving vehicle this frame: the leader in its own lane
    struct Span {
        float rear, front, speed;
    };
    mutable std::vector<Span> scratchSpans;  // ChainAhead's, kept to spare allocations
    std::uint64_t frame = 1;
    bool physicsConfigured = false;
    int overtakes = 0;
    float blinkClock = 0;

    // --- roads ---

    const Spline* SplineOf(int road) const {
        return roads[static_cast<std::size_t>(road)].spline.get();
    }

    int NewLane() {
        if (!freeLanes.empty()) {
            const int id = freeLanes.back();
            freeLanes.pop_back();
            lanes[static_cast<std::size_t>(id)] = Lane{};
            return id;
        }
        lanes.emplace_back();
        return static_cast<int>(lanes.size() - 1);
    }

    void GridAdd(int id, Road& r, const Spline& spline) {
        const int steps = std::max(1, CeilToInt(r.length / kSampleSpacing));
        for (int i = 0; i <= steps; ++i) {
            const float s = r.length * static_cast<float>(i) / static_cast<float>(steps);
            const Vec3 p = spline.PointAtDistance(s);
            const std::uint64_t key = CellKey(CellOf(p.x), CellOf(p.z));
            const int end = r.closed ? 0 : (i == 0 ? 1 : (i == steps ? 2 : 0));
            grid[key].push_back({id, s, p, end});
            if (std::find(r.cells.begin(), r.cells.end(), key) == r.cells.end())
                r.cells.push_back(key);
        }
        ++gridVersion;
    }

    void GridRemove(int id, Road& r) {
        for (std::uint64_t key : r.cells) {
            auto it = grid.find(key);
            if (it == grid.end()) continue;
            auto& v = it->second;
            v.erase(std::remove_if(v.begin(), v.end(),
                                   [id](const CellPoint& c) { return c.road == id; }),
                    v.end());
            if (v.empty()) grid.erase(it);
        }
        r.cells.clear();
        ++gridVersion;
    }

    /// Roads whose grid points lie within `radius` (plus half the point spacing) of `point`.
    const std::vector<int>& RoadIdsNear(const Vec3& point, float radius) {
        nearIds.clear();
        const float reach = radius + kSampleSpacing * 0.5f;
        VisitCells(point, reach, [&](const CellPoint& c) {
            if (SqrDistance(c.position, point) <= reach * reach &&
                std::find(nearIds.begin(), nearIds.end(), c.road) == nearIds.end())
                nearIds.push_back(c.road);
        });
        return nearIds;
    }

    // The cell numbers saturate far from the roads (a position read back as 1e11), so the loops
    // count in 64 bits; a range of more cells than the grid holds walks the grid instead.
    template <typename Fn>
    void VisitCells(const Vec3& p, float radius, Fn fn) const {
        if (!std::isfinite(p.x) || !std::isfinite(p.z) || !std::isfinite(radius)) return;
        const std::int64_t x0 = CellOf(p.x - radius), x1 = CellOf(p.x + radius);
        const std::int64_t z0 = CellOf(p.z - radius), z1 = CellOf(p.z + radius);
        if (x1 < x0 || z1 < z0) return;
        const auto inRange = [&](std::int64_t x, std::int64_t z) {
            return x >= x0 && x <= x1 && z >= z0 && z <= z1;
        };
        if (static_cast<double>(x1 - x0 + 1) * static_cast<double>(z1 - z0 + 1) >
            static_cast<double>(grid.size())) {
            for (const auto& [key, points] : grid) {
                const auto x = static_cast<std::int32_t>(key >> 32);
                const auto z = static_cast<std::int32_t>(key & 0xffffffffu);
                if (!inRange(x, z)) continue;
                for (const CellPoint& c : points) fn(c);
            }
            return;
        }
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t z = z0; z <= z1; ++z) {
                auto it = grid.find(CellKey(static_cast<int>(x), static_cast<int>(z)));
                if (it == grid.end()) continue;
                for (const CellPoint& c : it->second) fn(c);
            }
    }

    /// Joins the lanes that end at `point` to those that leave it.
    void Relink(const Vec3& point) {
        struct End {
            int road;
            int end;
        };
        std::vector<End> ends;
        VisitCells(point, kJunctionSnap, [&](const CellPoint& c) {
            if (c.end == 0 || SqrDistance(c.position, point) > kJunctionSnap * kJunctionSnap)
                return;
            ends.push_back({c.road, c.end});
        });
        for (const End& a : ends) {
            const Road& ra = roads[static_cast<std::size_t>(a.road)];
            // Arriving here: the forward lanes at the spline's end, the backward ones at its start.
            const std::vector<int>& arriving = a.end == 2 ? ra.forward : ra.backward;
            for (int laneId : arriving) {
                Lane& lane = lanes[static_cast<std::size_t>(laneId)];
                lane.exits.clear();
                for (const End& b : ends) {
                    if (b.road == a.road && b.end == a.end) continue;  // no turning round
                    const Road& rb = roads[static_cast<std::size_t>(b.road)];
                    const std::vector<int>& leavingLanes = b.end == 1 ? rb.forward : rb.backward;
                    if (leavingLanes.empty()) continue;
                    const std::size_t k = std::min<std::size_t>(
                        static_cast<std::size_t>(lane.index), leavingLanes.size() - 1);
                    lane.exits.push_back(leavingLanes[k]);
                }
            }
        }
    }

    bool Index(int id) {
        Road& r = roads[static_cast<std::size_t>(id)];
        TrafficRoad* road = r.road.get();
        const Spline* spline = road ? road->spline() : nullptr;
        if (!spline || spline->Length() < 1.f) {
            if (!r.warned && road)
                LogWarning("traffic road '{}' has no spline of at least 1 m yet",
                           road->gameObject().name());
            r.warned = true;
            return false;
        }
        r.spline = const_cast<Spline*>(spline);
        r.closed = spline->closed;
        r.length = spline->Length();
        r.speed = std::max(1.f, road->speedLimitKmh) / 3.6f;
        const int forward = std::max(0, road->lanesForward),
                  backward = std::max(0, road->lanesBackward);
        const float width = road->laneWidth > 0.5f ? road->laneWidth : 3.5f;
        r.halfWidth = static_cast<float>(std::max(forward, backward)) * width;
        r.laneWidth = width;
        r.start = spline->PointAtDistance(0);
        r.end = spline->PointAtDistance(r.length);
        for (int i = 0; i < forward; ++i) {
            const int l = NewLane();
            lanes[static_cast<std::size_t>(l)] =
                Lane{id, 1, i, (static_cast<float>(i) + 0.5f) * width, {}, {}, {}, false};
            r.forward.push_back(l);
        }
        for (int i = 0; i < backward; ++i) {
            const int l = NewLane();
            lanes[static_cast<std::size_t>(l)] =
                Lane{id, -1, i, -(static_cast<float>(i) + 0.5f) * width, {}, {}, {}, false};
            r.backward.push_back(l);
        }
        GridAdd(id, r, *spline);
        r.indexed = true;
        if (!r.closed) {
            Relink(r.start);
            Relink(r.end);
        }
        return true;
    }

    void IndexPending() {
        for (std::size_t i = 0; i < pending.size();) {
            if (Index(pending[i]))
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }

    /// Where a lane is at `progress` metres along it: a point on the lane's centre line and the
    /// direction of travel.
    Spline::Pose LanePose(int laneId, float progress) const {
        const Lane& lane = lanes[static_cast<std::size_t>(laneId)];
        const Road& r = roads[static_cast<std::size_t>(lane.road)];
        const float s = lane.dir > 0 ? progress : r.length - progress;
        const Spline* spline = r.spline.get();
        if (!spline) return {r.start, Vec3(0, 0, 1)};
        // One check of the control points per road and frame; every lookup after it trusts the
        // table.
        if (r.checkedFrame != frame) {
            spline->Refresh();
            r.checkedFrame = frame;
        }
        Spline::Pose pose = spline->PoseAtDistanceAsBuilt(s);
        pose.point += RightOf(pose.tangent) * lane.offset;
        if (lane.dir < 0) pose.tangent = -pose.tangent;
        return pose;
    }

    float LaneLength(int laneId) const {
        return roads[static_cast<std::size_t>(lanes[static_cast<std::size_t>(laneId)].road)].length;
    }
    bool LaneClosed(int laneId) const {
        return roads[static_cast<std::size_t>(lanes[static_cast<std::size_t>(laneId)].road)].closed;
    }
    const Lane& LaneAt(int laneId) const { return lanes[static_cast<std::size_t>(laneId)]; }
    float DesiredSpeed(const TrafficCar& car, int laneId) const {
        return std::min(car.topSpeedKmh / 3.6f, RoadOf(laneId).speed) * car.r_.factor;
    }
    const Road& RoadOf(int laneId) const {
        return roads[static_cast<std::size_t>(LaneAt(laneId).road)];
    }

    /// The lane `step` to the right (negative: left) of its own way, or -1.
    int SideLane(int laneId, int step) const {
        const Lane& l = LaneAt(laneId);
        const Road& r = RoadOf(laneId);
        const std::vector<int>& same = l.dir > 0 ? r.forward : r.backward;
        const int k = l.index + step;
        return k >= 0 && k < static_cast<int>(same.size()) ? same[static_cast<std::size_t>(k)] : -1;
    }
    /// The oncoming lane a vehicle of this lane may pass on, or -1.
    int OncomingLane(int laneId) const {
        const Lane& l = LaneAt(laneId);
        const Road& r = RoadOf(laneId);
        if (l.index != 0 || r.closed || !r.road || !r.road->passOnOncoming) return -1;
        const std::vector<int>& same = l.dir > 0 ? r.forward : r.backward;
        const std::vector<int>& other = l.dir > 0 ? r.backward : r.forward;
        return same.size() == 1 && !other.empty() ? other.front() : -1;
    }
    /// Where a lane's centre lies, metres right of the centre of the car's own lane.
    float CentreOf(const TrafficCar& car, int laneId) const {
        const Lane& own = LaneAt(car.r_.lane);
        return (LaneAt(laneId).offset - own.offset) * static_cast<float>(own.dir);
    }
    /// Whether the car's body reaches into a lane.
    bool Overlaps(const TrafficCar& car, int laneId) const {
        const float w = RoadOf(laneId).laneWidth;
        return std::fabs(car.r_.lateral - CentreOf(car, laneId)) < 0.5f * (w + car.width) - 0.25f;
    }
    bool InOwnLane(const TrafficCar& car) const {
        return car.r_.passLane < 0 || Overlaps(car, car.r_.lane);
    }
    /// How far right of its lane's centre the car is `back` metres behind its front bumper,
    /// and how steeply it moves sideways there: the rear follows the path the front took.
    static float LateralAt(const TrafficCar& car, float back) {
        const auto& r = car.r_;
        if (r.moveLength <= 0) return r.lateral;
        const float t = Clamp((r.moveDone - back) / r.moveLength, 0.f, 1.f);
        return r.lateralFrom + (r.lateralTo - r.lateralFrom) * t * t * (3.f - 2.f * t);
    }
    static float LateralSlope(const TrafficCar& car, float back) {
        const auto& r = car.r_;
        if (r.moveLength <= 0) return 0;
        const float t = (r.moveDone - back) / r.moveLength;
        if (t <= 0 || t >= 1) return 0;
        return (r.lateralTo - r.lateralFrom) * 6.f * t * (1.f - t) / r.moveLength;
    }

    /// What lies next to a vehicle whose front is at `p` in a lane of its own way.
    Around Look(const Lane& lane, float p, float length, const TrafficCar* self) const {
        Around a;
        const auto visit = [&](float rear, float front, float speed) {
            if (rear >= p) {
                if (rear - p < a.aheadGap) {
                    a.aheadGap = rear - p;
                    a.aheadSpeed = speed;
                }
            } else if (front <= p - length) {
                if (p - length - front < a.behindGap) {
                    a.behindGap = p - length - front;
                    a.behindSpeed = speed;
                }
            } else {
                a.alongsideSpeed = a.alongside ? std::min(a.alongsideSpeed, speed) : speed;
                a.alongside = true;
            }
        };
        for (const Occupant& o : lane.occupants)
            if (o.car != self) visit(o.rear, o.front, o.speed);
        for (const Block& b : lane.blocks) visit(b.begin, b.end, b.speed);
        return a;
    }

    /// The vehicles and obstacles ahead in the car's lane up to the first gap wider than
    /// kChainGap: how far beyond the car's front they reach, and the slowest of them.
    bool ChainAhead(const TrafficCar& car, float& reach, float& slowest) const {
        const Lane& lane = LaneAt(car.r_.lane);
        const float p = car.r_.progress;
        std::vector<Span>& spans = scratchSpans;
        spans.clear();
        for (const Occupant& o : lane.occupants)
            if (o.car != &car && o.front > p) spans.push_back({o.rear, o.front, o.speed});
        for (const Block& b : lane.blocks)
            if (b.end > p) spans.push_back({b.begin, b.end, std::max(0.f, b.speed)});
        if (spans.empty()) return false;
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return a.rear < b.rear; });
        reach = spans.front().front - p;
        slowest = spans.front().speed;
        for (std::size_t i = 1; i < spans.size() && spans[i].rear - p < reach + kChainGap; ++i) {
            reach = std::max(reach, spans[i].front - p);
            slowest = std::min(slowest, spans[i].speed);
        }
        return true;
    }

    /// The nearest thing coming the other way on `opp` ahead of a front at `p` of the car's own
    /// lane (of length `L`): its distance, the speed it comes at, and whether anything of its
    /// own way stands or drives there (`sameWay`, distance from the car's front, negative
    /// behind). Vehicles of the car's own way out overtaking are not counted.
    void Oncoming(const Lane& opp, float L, float p, float carLength, float& gap, float& speed,
                  float& sameWayFrom, float& sameWayTo) const {
        gap = std::numeric_limits<float>::infinity();
        speed = 0;
        sameWayFrom = std::numeric_limits<float>::infinity();
        sameWayTo = -std::numeric_limits<float>::infinity();
        const auto coming = [&](float nearEnd, float v) {
            if (nearEnd < p - carLength - 2.f) return;  // gone by
            const float g = nearEnd - p;
            if (g < gap) {
                gap = g;
                speed = v;
            }
        };
        for (const Occupant& o : opp.occupants) coming(L - o.front, o.speed);
        for (const Occupant& o : opp.passers) coming(L - o.front, o.speed);
        for (const Block& b : opp.blocks) {
            if (b.passer) continue;
            const float nearEnd = L - b.end, farEnd = L - b.begin;
            if (b.speed > 0.5f) {
                coming(nearEnd, b.speed);
            } else {
                sameWayFrom = std::min(sameWayFrom, nearEnd - p);
                sameWayTo = std::max(sameWayTo, farEnd - p);
            }
        }
    }

    /// Whether the car may pass what is ahead on the oncoming lane `opp`: the pass reckoned
    /// from its wished-for speed, and the oncoming lane clear for all of it. `budget` gets the
    /// seconds it should take.
    bool PassIsClear(const TrafficCar& car, int opp, float& budget) const {
        const float p = car.r_.progress, v = car.r_.speed, want = car.r_.desired;
        const float L = LaneLength(car.r_.lane);
        float reach = 0, slowest = 0;
        if (!ChainAhead(car, reach, slowest) || want - slowest < kSlowerBy) return false;
        const float back = std::max(10.f, want * 0.6f);  // room left before cutting back in
        const float needed = reach + car.length + back;
        const float moveBack = MoveLength(car, want);
        // Signalling at the speed it has, then out, up to its speed and past.
        float t = kSignalSeconds, travel = v * kSignalSeconds, gained = 0, vel = v;
        const float h = 0.25f;
        while (gained < needed) {
            if (t > kMaxPassSeconds) return false;
            vel = std::min(want, vel + car.acceleration * h);
            gained += (vel - slowest) * h;
            travel += vel * h;
            t += h;
        }
        travel += moveBack;
        t += moveBack / std::max(want, 1.f);
        if (p + travel + kPassClearance > L) return false;
        float gap, speed, from, to;
        Oncoming(LaneAt(opp), L, p, car.length, gap, speed, from, to);
        if (gap < travel + speed * t + kPassClearance) return false;
        if (to > -car.length - 40.f && from < travel + kPassClearance) return false;
        for (const Occupant& o : LaneAt(car.r_.lane).passers)
            if (o.car != &car && o.front > p - car.length - 40.f && o.rear < p + travel + 40.f)
                return false;
        budget = t;
        return true;
    }

    /// Whether the car can come back into its own lane here: `hurry` when an oncoming vehicle
    /// leaves no time to be choosy.
    bool RoomToReturn(const TrafficCar& car, bool hurry) const {
        const float v = car.r_.speed;
        const Around a = Look(LaneAt(car.r_.lane), car.r_.progress, car.length, &car);
        if (a.alongside) return false;
        const float closingBehind = std::max(0.f, a.behindSpeed - v);
        if (hurry)
            return a.aheadGap > 4.f + std::max(0.f, v - a.aheadSpeed) * 1.2f &&
                   a.behindGap > 6.f + closingBehind * 1.2f;
        return a.aheadGap > std::max(12.f, v * 0.7f) && a.behindGap > std::max(8.f, v * 0.5f) &&
               a.behindGap > a.behindSpeed * 0.6f + closingBehind * 3.f;
    }

    /// Whether a lane of the car's own way is clear for it to move into: the gap ahead worth
    /// having, nothing alongside, nothing behind coming too fast.
    bool SideIsClear(const TrafficCar& car, int laneId, const Ahead* overtaking) const {
        const float p = car.r_.progress, v = car.r_.speed, want = car.r_.desired;
        const Around a = Look(LaneAt(laneId), p, car.length, &car);
        if (a.alongside) return false;
        const float closingBehind = std::max(0.f, a.behindSpeed - v);
        if (a.behindGap < std::max(8.f, a.behindSpeed * 0.8f + closingBehind * 3.f)) return false;
        if (overtaking)
            return a.aheadGap > std::max(10.f, v * 0.8f) &&
                   (a.aheadSpeed > overtaking->speed + 1.f || a.aheadGap > overtaking->gap + 30.f);
        return a.aheadGap > v * 4.f + 30.f ||
               (a.aheadSpeed >= want - 1.f && a.aheadGap > v * 1.5f + 10.f);
    }

    static float MoveLength(const TrafficCar& car, float speed) {
        const float seconds =
            car.kind == TrafficVehicleKind::Truck ? kMoveSeconds * 4.f / 3.f : kMoveSeconds;
        return std::max(kMinMoveLength, speed * seconds);
    }

    /// A vehicle's point at `progress` of its lane, reaching back onto the lane it came from.
    Spline::Pose CarPose(const TrafficCar& car, float progress) const {
        if (progress < 0 && !LaneClosed(car.r_.lane)) {
            if (car.r_.prevLane >= 0)
                return LanePose(car.r_.prevLane, LaneLength(car.r_.prevLane) + progress);
            progress = 0;
        }
        return LanePose(car.r_.lane, progress);
    }

    // --- templates ---

    int TemplateId(const std::string& path) {
        auto it = templateIds.find(path);
        if (it != templateIds.end()) return it->second;
        Template t;
        t.path = path;
        GameObject* source = Resources::Load(path);
        const TrafficCar* car = source ? source->GetComponent<TrafficCar>() : nullptr;
        if (!car) {
            LogWarning("traffic template '{}' {}", path,
                       source ? "has no TrafficCar" : "does not exist");
        } else {
            t.source = source;
        }
        templates.push_back(std::move(t));
        const int id = static_cast<int>(templates.size() - 1);
        templateIds.emplace(path, id);
        return id;
    }

    GameObject& Container() {
        if (GameObject* c = container.get()) return *c;
        GameObject* c = platform::Find(std::string("/") + kContainerName);
        if (!c) c = &NewObject(kContainerName);
        container = c;
        return *c;
    }
};

// --- TrafficRoad ---

Spline* TrafficRoad::spline() const {
    return gameObject().GetComponent<Spline>();
}
void TrafficRoad::OnEnable() {
    TrafficSystem::Get().AddRoad(*this);
}
void TrafficRoad::OnDisable() {
    if (TrafficSystem* ts = TrafficSystem::Find()) ts->RemoveRoad(*this);
}

// --- TrafficCar ---

TrafficRoad* TrafficCar::road() const {
    TrafficSystem* ts = TrafficSystem::Find();
    if (!ts || r_.lane < 0) return nullptr;
    const auto& impl = *ts->impl_;
    return impl.roads[static_cast<std::size_t>(impl.lanes[static_cast<std::size_t>(r_.lane)].road)]
        .road.get();
}
int TrafficCar::direction() const {
    TrafficSystem* ts = TrafficSystem::Find();
    return ts && r_.lane >= 0 ? ts->impl_->lanes[static_cast<std::size_t>(r_.lane)].dir : 0;
}
int TrafficCar::laneIndex() const {
    TrafficSystem* ts = TrafficSystem::Find();
    return ts && r_.lane >= 0 ? ts->impl_->lanes[static_cast<std::size_t>(r_.lane)].index : 0;
}
void TrafficCar::RefreshPlayer() {
    player_ = FindPlayer();
}
GameObject* TrafficCar::chassis() const {
    Transform* t = transform().Find("Chassis");
    return t ? &t->gameObject() : nullptr;
}
GameObject* TrafficCar::trailer() const {
    if (kind != TrafficVehicleKind::Truck) return nullptr;
    Transform* t = transform().Find("TrafficTrailer");
    return t ? &t->gameObject() : nullptr;
}
void TrafficCar::OnDisable() {
    if (TrafficSystem* ts = TrafficSystem::Find()) ts->Forget(*this, false);
}
void TrafficCar::OnDestroy() {
    if (TrafficSystem* ts = TrafficSystem::Find()) ts->Forget(*this, true);
}

// --- TrafficSpawner ---

void TrafficSpawner::OnEnable() {
    TrafficSystem::Get().AddSpawner(*this);
}
void TrafficSpawner::OnDisable() {
    if (TrafficSystem* ts = TrafficSystem::Find()) ts->RemoveSpawner(*this);
}

// --- TrafficSystem ---

TrafficSystem::TrafficSystem() : impl_(std::make_unique<Impl>()) {
    const Engine* e = Engine::CurrentOrNull();
    random_.Seed((e ? e->options().randomSeed : Random::kDefaultSeed) ^ 0x7aff1cu);
}
TrafficSystem::~TrafficSystem() = default;

TrafficSystem& TrafficSystem::Get() {
    Engine& e = Engine::Current();
    if (TrafficSystem* ts = e.GetSystem<TrafficSystem>()) return *ts;
    return InstallTraffic(e);
}

TrafficSystem* TrafficSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<TrafficSystem>() : nullptr;
}

TrafficSystem& InstallTraffic(Engine& engine) {
    if (TrafficSystem* ts = engine.GetSystem<TrafficSystem>()) return *ts;
    auto system = std::make_unique<TrafficSystem>();
    TrafficSystem& ref = *system;
    engine.AddSystem(std::move(system));
    return ref;
}

std::vector<TrafficCar*> TrafficSystem::Vehicles() const {
    return impl_->owned;
}
std::vector<TrafficCar*> TrafficSystem::DrivingVehicles() const {
    return impl_->driving;
}

std::vector<TrafficRoad*> TrafficSystem::RoadsNear(const Vec3& point, float radius) {
    Impl& m = *impl_;
    m.IndexPending();
    std::vector<TrafficRoad*> out;
    for (int id : m.RoadIdsNear(point, radius))
        if (TrafficRoad* r = m.roads[static_cast<std::size_t>(id)].road.get()) out.push_back(r);
    return out;
}

void TrafficSystem::AddRoad(TrafficRoad& road) {
    Impl& m = *impl_;
    if (m.roadIds.count(&road)) return;
    int id;
    if (!m.freeRoads.empty()) {
        id = m.freeRoads.back();
        m.freeRoads.pop_back();
    } else {
        m.roads.emplace_back();
        id = static_cast<int>(m.roads.size() - 1);
    }
    Impl::Road& r = m.roads[static_cast<std::size_t>(id)];
    r = Impl::Road{};
    r.road = &road;
    m.roadIds.emplace(&road, id);
    // Indexed at the next update: content adds a road's control points after its components.
    m.pending.push_back(id);
}

void TrafficSystem::RemoveRoad(TrafficRoad& road) {
    Impl& m = *impl_;
    auto it = m.roadIds.find(&road);
    if (it == m.roadIds.end()) return;
    const int id = it->second;
    m.roadIds.erase(it);
    m.pending.erase(std::remove(m.pending.begin(), m.pending.end(), id), m.pending.end());
    Impl::Road& r = m.roads[static_cast<std::size_t>(id)];
    std::vector<int> dead = r.forward;
    dead.insert(dead.end(), r.backward.begin(), r.backward.end());
    auto onDead = [&](int lane) { return std::find(dead.begin(), dead.end(), lane) != dead.end(); };
    // Vehicles on the road go; vehicles heading for it or trailing off it forget it.
    std::vector<TrafficCar*> gone;
    for (TrafficCar* car : m.driving) {
        if (onDead(car->r_.lane)) gone.push_back(car);
        if (onDead(car->r_.prevLane)) car->r_.prevLane = -1;
    }
    for (TrafficCar* car : gone) Despawn(*car);
    const bool wasIndexed = r.indexed;
    m.GridRemove(id, r);
    for (int l : dead) {
        m.lanes[static_cast<std::size_t>(l)] = Impl::Lane{};
        m.freeLanes.push_back(l);
    }
    const Vec3 start = r.start, end = r.end;
    const bool closed = r.closed;
    r = Impl::Road{};
    m.freeRoads.push_back(id);
    if (wasIndexed && !closed) {
        m.Relink(start);
        m.Relink(end);
    }
    for (TrafficCar* car : m.driving)
        if (car->r_.nextLane >= 0 && m.lanes[static_cast<std::size_t>(car->r_.nextLane)].road < 0) {
            car->r_.nextLane = PickExit(car->r_.lane);
        }
}

void TrafficSystem::AddSpawner(TrafficSpawner& spawner) {
    RegisterBuiltIns();
    Impl& m = *impl_;
    for (const auto& s : m.spawners)
        if (s.spawner.get() == &spawner) return;
    Impl::SpawnerState st;
    st.spawner = &spawner;
    for (const std::string& path : spawner.carTemplates) st.cars.push_back(m.TemplateId(path));
    for (const std::string& path : spawner.truckTemplates) st.trucks.push_back(m.TemplateId(path));
    m.spawners.push_back(std::move(st));
}

void TrafficSystem::RemoveSpawner(TrafficSpawner& spawner) {
    auto& v = impl_->spawners;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const Impl::SpawnerState& s) {
                               return !s.spawner || s.spawner.get() == &spawner;
                           }),
            v.end());
}

void TrafficSystem::Forget(TrafficCar& car, bool destroyed) {
    Impl& m = *impl_;
    if (!car.r_.owned) return;
    if (car.r_.lane >= 0) {
        m.driving.erase(std::remove(m.driving.begin(), m.driving.end(), &car), m.driving.end());
        car.r_.lane = car.r_.nextLane = car.r_.prevLane = -1;
    }
    assert(car.r_.templateIndex >= 0 && "owned vehicles come from a template");
    auto& pool = m.templates[static_cast<std::size_t>(car.r_.templateIndex)].pool;
    if (destroyed) {
        pool.erase(std::remove(pool.begin(), pool.end(), &car), pool.end());
        m.owned.erase(std::remove(m.owned.begin(), m.owned.end(), &car), m.owned.end());
        car.r_.owned = false;
        return;
    }
    // Hidden from outside (the rescue clears a spot): back to the pool, to be reused.
    if (!car.r_.pooled) {
        car.r_.pooled = true;
        pool.push_back(&car);
    }
}

void TrafficSystem::Despawn(TrafficCar& car) {
    if (!car.r_.owned || car.r_.pooled) return;
    Forget(car, false);
    car.r_.speed = 0;
    car.gameObject().SetActive(false);
}

int TrafficSystem::overtakes() const {
    return impl_->overtakes;
}

int TrafficSystem::PickExit(int lane) {
    const auto& exits = impl_->lanes[static_cast<std::size_t>(lane)].exits;
    if (exits.empty()) return -1;
    return exits[static_cast<std::size_t>(random_.Range(0, static_cast<int>(exits.size()) - 1))];
}

TrafficCar* TrafficSystem::SpawnAt(TrafficRoad& road, int direction, int lane, float progress,
                                   TrafficVehicleKind kind) {
    Impl& m = *impl_;
    RegisterBuiltIns();
    auto it = m.roadIds.find(&road);
    if (it == m.roadIds.end()) {
        LogWarning("traffic: '{}' is not a registered road", road.gameObject().name());
        return nullptr;
    }
    const int id = it->second;
    m.IndexPending();
    if (!m.roads[static_cast<std::size_t>(id)].indexed) return nullptr;
    const Impl::Road& r = m.roads[static_cast<std::size_t>(id)];
    const std::vector<int>& lanes = direction >= 0 ? r.forward : r.backward;
    if (lane < 0 || lane >= static_cast<int>(lanes.size())) {
        LogWarning("traffic: road '{}' has no lane {} in direction {}", road.gameObject().name(),
                   lane, direction);
        return nullptr;
    }
    // A template of the kind: one of the spawner's when there is a spawner, else a built-in.
    std::vector<int> candidates;
    if (!m.spawners.empty()) {
        const auto& s = m.spawners.front();
        for (int t : kind == TrafficVehicleKind::Truck ? s.trucks : s.cars)
            if (m.templates[static_cast<std::size_t>(t)].source) candidates.push_back(t);
    }
    if (candidates.empty())
        for (const Look& b : kBuiltIns)
            if (b.look.truck == (kind == TrafficVehicleKind::Truck))
                candidates.push_back(m.TemplateId(b.path));
    const int pick = candidates[static_cast<std::size_t>(
        random_.Range(0, static_cast<int>(candidates.size()) - 1))];
    return Place(pick, lanes[static_cast<std::size_t>(lane)], progress);
}

TrafficCar* TrafficSystem::Place(int templateId, int laneId, float progress) {
    Impl& m = *impl_;
    Impl::Template& t = m.templates[static_cast<std::size_t>(templateId)];
    GameObject* source = t.source.get();
    if (!source) return nullptr;
    TrafficCar* car = nullptr;
    if (!t.pool.empty()) {
        car = t.pool.back();
        t.pool.pop_back();
    }
    const Spline::Pose pose = m.LanePose(laneId, progress);
    if (!car) {
        GameObject& copy = Engine::Current().scene().Instantiate(
            *source, pose.point, LookRotation(pose.tangent), &m.Container().transform());
        car = copy.GetComponent<TrafficCar>();
        assert(car && "template checked for a TrafficCar");
        car->r_.owned = true;
        car->r_.templateIndex = templateId;
        m.owned.push_back(car);
    }
    car->r_.pooled = false;
    car->r_.Settle();
    car->r_.lane = laneId;
    car->r_.prevLane = -1;
    car->r_.progress = progress;
    car->r_.stoppedFor = 0;
    car->r_.nextLane = PickExit(laneId);
    // Drivers keep to the limit, some a little under it; trucks all near their own top speed.
    const bool truck = car->kind == TrafficVehicleKind::Truck;
    car->r_.factor = truck ? random_.Range(0.95f, 1.f) : random_.Range(0.9f, 1.f);
    car->r_.desired = m.DesiredSpeed(*car, laneId);
    car->r_.speed = car->r_.desired;
    if (!car->player_) car->RefreshPlayer();
    m.driving.push_back(car);
    PlaceCar(*car);
    if (!car->gameObject().activeSelf()) car->gameObject().SetActive(true);
    return car;
}

void TrafficSystem::PlaceCar(TrafficCar& car) {
    Impl& m = *impl_;
    // Off its lane's centre while it moves over, the rear following where the front went.
    const auto at = [&](float back) {
        Spline::Pose pose = m.CarPose(car, car.r_.progress - back);
        const Vec3 right = RightOf(pose.tangent);
        pose.point += right * Impl::LateralAt(car, back);
        const Vec3 heading = pose.tangent + right * Impl::LateralSlope(car, back);
        pose.tangent = glm::normalize(heading);
        return pose;
    };
    const Spline::Pose body = at(car.bodyLength * 0.5f);
    car.transform().SetPositionAndRotation(body.point, LookRotation(body.tangent));
    if (car.kind != TrafficVehicleKind::Truck) return;
    GameObject* trailer = car.trailer();
    if (!trailer) return;
    const Vec3 pin = at(car.kingpinFromFront).point;
    const Vec3 axle = at(car.kingpinFromFront + car.trailerWheelbase).point;
    const Vec3 along = pin - axle;
    trailer->transform().SetPositionAndRotation(
        pin, glm::dot(along, along) > 1e-6f ? LookRotation(along) : car.transform().rotation());
}

void TrafficSystem::BeforeUpdate(Engine& engine) {
    Step(engine.time().deltaTime);
}

void TrafficSystem::SceneUnloading(Engine&) {
    Impl& m = *impl_;
    for (TrafficCar* car : m.owned) car->r_.owned = false;
    *impl_ = Impl{};
}

void TrafficSystem::Step(float dt) {
    Impl& m = *impl_;
    m.IndexPending();
    if (!m.physicsConfigured) {
        if (PhysicsSystem* physics = Physics()) {
            // Traffic keeps its own distances: its vehicles need not collide with each other.
            // Nor do they meet the land, the roads, the buildings or the trigger volumes: a
            // kinematic vehicle is not pushed by them and the map's volumes watch the player, so
            // each of those pairs (every sensor on the road under it, every vehicle in a city's
            // volume) would only cost contact points every step.
            for (int other :
                 {layer::Traffic, layer::Trigger, layer::Road, layer::Ground, layer::World,
                  layer::Buildings, layer::Tree, layer::FarPlane, layer::Water})
                physics->IgnoreLayerCollision(layer::Traffic, other);
            m.physicsConfigured = true;
        }
    }
    if (!(dt > 0) || !std::isfinite(dt)) return;
    ++m.frame;
    // A road whose spline was taken away takes its traffic with it.
    for (std::size_t i = 0; i < m.driving.size();) {
        TrafficCar* car = m.driving[i];
        const Impl::Road& r =
            m.roads[static_cast<std::size_t>(m.lanes[static_cast<std::size_t>(car->r_.lane)].road)];
        if (r.spline) {
            ++i;
            continue;
        }
        if (TrafficRoad* road = r.road.get()) {
            LogWarning("traffic road '{}' lost its spline", road->gameObject().name());
            RemoveRoad(*road);
        } else {
            Despawn(*car);
        }
    }

    GatherObstacles();
    BuildOccupancy();
    m.ownAhead.resize(m.driving.size());
    m.blinkClock = std::fmod(m.blinkClock + dt, kBlinkPeriod);
    PlanMoves(dt);
    Move(dt);
    Respawn();
}

void TrafficSystem::GatherObstacles() {
    Impl& m = *impl_;
    m.obstacles.clear();
    m.players.clear();
    GameObject* found = nullptr;
    bool looked = false;
    for (TrafficCar* car : m.driving) {
        GameObject* p = car->player_.get();
        if (!p) {
            if (!looked) found = FindPlayer();
            looked = true;
            car->player_ = found;
            p = found;
        }
        if (p && std::find(m.players.begin(), m.players.end(), p) == m.players.end())
            m.players.push_back(p);
    }
    if (m.players.empty()) return;
    if (GameObject* trailer = FindWithTag("Trailer")) m.players.push_back(trailer);

    for (GameObject* o : m.players) {
        if (!o->activeInHierarchy()) continue;
        int boxes = 0;
        for (BoxCollider* box : o->GetComponentsInChildren<BoxCollider>()) {
            if (!box->enabled()) continue;
            const Transform& t = box->transform();
            const Vec3 scale = t.lossyScale();
            const Vec3 half = box->size() * 0.5f * glm::abs(scale);
            const Quat q = t.rotation();
            Impl::Obstacle ob;
            ob.centre = t.TransformPoint(box->center());
            ob.axes[0] = q * Vec3(half.x, 0, 0);
            ob.axes[1] = q * Vec3(0, half.y, 0);
            ob.axes[2] = q * Vec3(0, 0, half.z);
            const Rigidbody* body = box->attachedRigidbody();
            ob.velocity = body ? body->velocity() : Vec3(0);
            m.obstacles.push_back(ob);
            if (++boxes >= kMaxObstacleBoxes) break;
        }
        if (boxes == 0) {
            // No box to go by: a truck-sized block where the object stands.
            const Transform& t = o->transform();
            const Quat q = t.rotation();
            m.obstacles.push_back(
                {t.position() + Vec3(0, 1.5f, 0),
                 {q * Vec3(1.3f, 0, 0), q * Vec3(0, 1.5f, 0), q * Vec3(0, 0, 4.f)},
                 Vec3(0)});
        }
    }
}

void TrafficSystem::BuildOccupancy() {
    Impl& m = *impl_;
    for (int l : m.listedLanes) {
        Impl::Lane& lane = m.lanes[static_cast<std::size_t>(l)];
        lane.occupants.clear();
        lane.blocks.clear();
        lane.passers.clear();
        lane.listed = false;
    }
    m.listedLanes.clear();
    auto list = [&](int l) -> Impl::Lane& {
        Impl::Lane& lane = m.lanes[static_cast<std::size_t>(l)];
        if (!lane.listed) {
            lane.listed = true;
            m.listedLanes.push_back(l);
        }
        return lane;
    };
    for (const TrafficCar* car : m.driving) {
        const float p = car->r_.progress, L = m.LaneLength(car->r_.lane);
        // Overtaking on the oncoming lane: an obstacle coming the wrong way there from the
        // moment it signals (so that nothing appears in its way), and one of its own lane's
        // overtakers once it is out.
        const int pass = car->r_.passLane;
        if (pass >= 0) {
            list(pass).blocks.push_back({L - p, L - p + car->length, -car->r_.speed, true});
            if (m.Overlaps(*car, pass))
                list(car->r_.lane).passers.push_back({p, p - car->length, car->r_.speed, car});
        }
        if (car->r_.fromLane >= 0 && m.Overlaps(*car, car->r_.fromLane))
            list(car->r_.fromLane).occupants.push_back({p, p - car->length, car->r_.speed, car});
        if (!m.InOwnLane(*car)) continue;
        list(car->r_.lane).occupants.push_back({p, p - car->length, car->r_.speed, car});
        if (car->r_.prevLane >= 0 && p - car->length < 0) {
            const float Lp = m.LaneLength(car->r_.prevLane);
            list(car->r_.prevLane)
                .occupants.push_back({Lp + p, Lp + p - car->length, car->r_.speed, car});
        }
        // Seen from the lane it is about to enter: drivers there, and drivers merging into it
        // from other roads, take it into account before it arrives.
        if (car->r_.nextLane >= 0 && L - p < kMaxLookAhead)
            list(car->r_.nextLane)
                .occupants.push_back({p - L, p - L - car->length, car->r_.speed, car});
    }
    for (const Impl::Obstacle& ob : m.obstacles) {
        float reach = 0;
        for (const Vec3& a : ob.axes) reach += glm::length(a);
        for (int id : m.RoadIdsNear(ob.centre, reach + 12.f)) {
            const Impl::Road& r = m.roads[static_cast<std::size_t>(id)];
            if (!r.indexed) continue;
            const Spline::Nearest near = r.spline->FindNearest(ob.centre);
            const Spline::Pose pose = r.spline->PoseAtDistance(near.distance);
            const Vec3 right = RightOf(pose.tangent);
            const Vec3 d = ob.centre - pose.point;
            const float lateral = glm::dot(d, right), s = near.distance + glm::dot(d, pose.tangent);
            float halfAlong = 0, halfAcross = 0;
            for (const Vec3& a : ob.axes) {
                halfAlong += std::fabs(glm::dot(a, pose.tangent));
                halfAcross += std::fabs(glm::dot(a, right));
            }
            if (std::fabs(lateral) - halfAcross > r.halfWidth) continue;
            const float along = glm::dot(ob.velocity, pose.tangent);
            for (const auto* side : {&r.forward, &r.backward})
                for (int l : *side) {
                    const Impl::Lane& lane = m.lanes[static_cast<std::size_t>(l)];
                    if (lateral + halfAcross < lane.offset - kLaneHalfBand ||
                        lateral - halfAcross > lane.offset + kLaneHalfBand)
                        continue;
                    const float mid = lane.dir > 0 ? s : r.length - s;
                    list(l).blocks.push_back(
                        {mid - halfAlong, mid + halfAlong, lane.dir > 0 ? along : -along});
                }
        }
    }
    const auto byFront = [](const Impl::Occupant& a, const Impl::Occupant& b) {
        return a.front < b.front ||
               (a.front == b.front && a.car->InstanceId() < b.car->InstanceId());
    };
    for (int l : m.listedLanes) {
        Impl::Lane& lane = m.lanes[static_cast<std::size_t>(l)];
        std::sort(lane.occupants.begin(), lane.occupants.end(), byFront);
        std::sort(lane.passers.begin(), lane.passers.end(), byFront);
    }
}

namespace {

/// The nearest thing ahead of a front at `p`, driving at `v`, among a lane's vehicles (or its
/// overtakers) and obstacles: its distance from the front (its rear minus p), speed and length.
/// `self` is skipped. An overtaker coming the other way counts only once it is near.
template <typename Occupants, typename Blocks, typename Ahead>
void NearestAhead(const Occupants& occupants, const Blocks* blocks, float p, float v,
                  const TrafficCar* self, Ahead& out) {
    auto it = std::upper_bound(occupants.begin(), occupants.end(), p,
                               [](float x, const auto& o) { return x < o.front; });
    for (; it != occupants.end(); ++it) {
        if (it->car == self) continue;
        const float g = it->rear - p;
        if (g < out.gap) out = {g, it->speed, it->front - it->rear};
        break;
    }
    if (!blocks) return;
    for (const auto& b : *blocks) {
        if (b.end < p) continue;  // behind
        const float g = b.begin - p;
        if (b.passer && g > (v - b.speed) * kPasserHeed + 10.f) continue;
        if (g < out.gap) out = {g, std::max(0.f, b.speed), b.end - b.begin};
    }
}
template <typename Lane, typename Ahead>
void NearestAhead(const Lane& lane, float p, float v, const TrafficCar* self, Ahead& out) {
    NearestAhead(lane.occupants, &lane.blocks, p, v, self, out);
}

}  // namespace

void TrafficSystem::PlanMoves(float dt) {
    Impl& m = *impl_;
    m.plans.assign(m.driving.size(), {});
    for (std::size_t i = 0; i < m.driving.size(); ++i) {
        TrafficCar& car = *m.driving[i];
        const Impl::Lane& lane = m.lanes[static_cast<std::size_t>(car.r_.lane)];
        // A road joined on after this car chose: the stop line has become a junction.
        if (car.r_.nextLane < 0 && !lane.exits.empty()) car.r_.nextLane = PickExit(car.r_.lane);
        const float p = car.r_.progress, v = car.r_.speed;
        const float L = m.LaneLength(car.r_.lane);
        const bool closed = m.LaneClosed(car.r_.lane);
        Impl::Ahead own;
        NearestAhead(lane, p, v, &car, own);
        const float look = Clamp(v * v / (2.f * car.braking) + 40.f, 60.f, kMaxLookAhead);
        if (L - p < look) {
            if (closed) {
                NearestAhead(lane, p - L, v, &car, own);
            } else if (car.r_.nextLane >= 0) {
                NearestAhead(m.lanes[static_cast<std::size_t>(car.r_.nextLane)], p - L, v, &car,
                             own);
            } else if (L - p < own.gap) {
                own = {L - p, 0.f, 0.f};  // the lane ends here: a stop line
            }
        }
        Impl::Ahead nearest = m.InOwnLane(car) ? own : Impl::Ahead{};
        // Moving over from a lane of its own way: what is ahead there still counts.
        if (car.r_.fromLane >= 0 && m.Overlaps(car, car.r_.fromLane))
            NearestAhead(m.LaneAt(car.r_.fromLane), p, v, &car, nearest);
        // Out on the oncoming lane: the overtakers ahead of it, and anything coming the other
        // way once it is near enough that it must brake (coming back in is planned well before).
        float v0 = car.r_.desired;
        const int pass = car.r_.passLane;
        if (pass >= 0 && m.Overlaps(car, pass)) {
            NearestAhead(lane.passers, static_cast<const std::vector<Impl::Block>*>(nullptr), p, v,
                         &car, nearest);
            float gap, speed, from, to;
            m.Oncoming(m.LaneAt(pass), L, p, car.length, gap, speed, from, to);
            if (gap < (v + speed) * kPasserHeed + 10.f && gap < nearest.gap)
                nearest = {std::max(gap, 0.f), 0.f, 0.f};
            if (from < to && to > 0 && from < nearest.gap) nearest = {std::max(from, 0.f), 0, 0};
            if (car.r_.aborting) {
                // Falling back behind what it was passing, to slip in behind it.
                const Impl::Around a = m.Look(lane, p, car.length, &car);
                if (a.alongside)
                    v0 = std::max(0.f, a.alongsideSpeed - 3.f);
                else if (a.aheadGap < v * 0.4f + 4.f)
                    v0 = std::max(0.f, a.aheadSpeed - 3.f);
            }
        }
        m.ownAhead[i] = own;
        ThinkOfLanes(i, dt);
        const float gap = nearest.gap, lead = nearest.speed;

        // Slow for bends: the bend's sharpness from how the lane turns over the next stretch.
        const float span = std::max(10.f, v * 1.5f);
        const float here = p - car.bodyLength * 0.5f;
        float ahead = here + span;
        if (!closed) ahead = std::min(ahead, L);
        if (ahead - here > 1.f) {
            const Vec3 t0 = m.CarPose(car, here).tangent,
                       t1 = m.LanePose(car.r_.lane, ahead).tangent;
            const float turn = std::acos(Clamp(glm::dot(t0, t1), -1.f, 1.f));
            if (turn > 1e-3f) v0 = std::min(v0, std::sqrt(kLateralGrip * (ahead - here) / turn));
        }

        // The intelligent-driver rule.
        const float a = car.acceleration, b = car.braking;
        float accel = v0 > 0.1f ? a * (1.f - std::pow(v / v0, 4.f)) : -b;
        accel = std::max(accel, -b);
        if (std::isfinite(gap)) {
            const float wanted =
                car.standstillGap +
                std::max(0.f, v * car.timeGap + v * (v - lead) / (2.f * std::sqrt(a * b)));
            const float s = std::max(gap, 0.1f);
            accel -= a * (wanted / s) * (wanted / s);
            m.plans[i].limit = p + gap - kHardGap;
            m.plans[i].leaderSpeed = lead;
        }
        m.plans[i].accel = Clamp(accel, -kMaxBraking, a);
    }
}

void TrafficSystem::ThinkOfLanes(std::size_t index, float dt) {
    Impl& m = *impl_;
    TrafficCar& car = *m.driving[index];
    auto& r = car.r_;
    r.calmFor = std::max(0.f, r.calmFor - dt);
    if (r.passLane >= 0) r.passFor += dt;
    const Impl::Ahead& own = m.ownAhead[index];
    const float p = r.progress, v = r.speed;
    const float L = m.LaneLength(r.lane);
    const bool roomOnRoad = m.LaneClosed(r.lane) || L - p > kRoomForPass;

    if (r.signalFor > 0) {
        // Still signalling: it moves over only if the way is still clear when the time is up.
        r.signalFor -= dt;
        float budget = 0;
        const bool clear = r.toLane >= 0
                               ? m.SideIsClear(car, r.toLane, r.signal < 0 ? &own : nullptr)
                               : m.PassIsClear(car, r.passLane, budget);
        if (!clear) {
            r.toLane = r.passLane = -1;
            r.signal = 0;
            r.signalFor = 0;
            r.calmFor = kCalmSeconds;
            return;
        }
        if (r.signalFor > 0) return;
        if (r.signal < 0) ++m.overtakes;
        if (r.toLane >= 0) {
            // Now a vehicle of the lane it moves into; the old one keeps it while it overlaps.
            r.fromLane = r.lane;
            r.lane = r.toLane;
            r.toLane = -1;
            r.lateral += m.CentreOf(car, r.fromLane);
            r.lateralTo = 0;
        } else {
            r.passBudget = budget;
            r.passFor = 0;
            r.lateralTo = m.CentreOf(car, r.passLane);
        }
        r.lateralFrom = r.lateral;
        r.moveDone = 0;
        r.moveLength = Impl::MoveLength(car, std::max(v, r.desired * 0.5f));
        return;
    }
    if (r.passLane >= 0) return ThinkOfPass(car);
    if (r.fromLane >= 0 || r.calmFor > 0 || r.moveDone < r.moveLength) return;

    const bool heldUp =
        std::isfinite(own.gap) && own.speed < r.desired - kSlowerBy && own.gap < v * 3.f + 25.f;
    if (heldUp && roomOnRoad) {
        const int left = m.SideLane(r.lane, -1);
        float budget = 0;
        if (left >= 0 && m.SideIsClear(car, left, &own)) {
            r.toLane = left;
        } else if (const int opp = m.OncomingLane(r.lane);
                   opp >= 0 && m.PassIsClear(car, opp, budget)) {
            r.passLane = opp;
            r.returning = r.aborting = false;
        } else {
            return;
        }
        r.signal = -1;
        r.signalFor = kSignalSeconds;
        return;
    }
    // Keeps right when the lane to its right has room for a good while.
    if (!heldUp && roomOnRoad) {
        const int right = m.SideLane(r.lane, 1);
        if (right >= 0 && m.SideIsClear(car, right, nullptr)) {
            r.toLane = right;
            r.signal = 1;
            r.signalFor = kSignalSeconds;
        }
    }
}

void TrafficSystem::ThinkOfPass(TrafficCar& car) {
    Impl& m = *impl_;
    auto& r = car.r_;
    if (r.returning) return;
    const float p = r.progress, v = r.speed;
    const float L = m.LaneLength(r.lane);
    float gap, speed, from, to;
    m.Oncoming(m.LaneAt(r.passLane), L, p, car.length, gap, speed, from, to);
    // Time to come back in before it meets what comes the other way, with some to spare.
    const float backIn = Impl::MoveLength(car, v) / std::max(v, 1.f);
    const bool danger = gap < (v + speed) * (backIn + 2.f) + 20.f ||
                        (from < to && to > -5.f && from < v * (backIn + 1.f) + 10.f);
    if (danger || r.passFor > r.passBudget * 1.5f + 4.f) r.aborting = true;
    const bool out = r.moveDone >= r.moveLength;
    if (!out && !r.aborting) return;
    const Impl::Around a = m.Look(m.LaneAt(r.lane), p, car.length, &car);
    // Past what it overtook with room to spare, or giving up and slipping in where it can.
    const bool done = !a.alongside && a.aheadGap > std::max(30.f, v * 2.5f);
    if (!(m.RoomToReturn(car, r.aborting) && (done || r.aborting))) return;
    r.returning = true;
    r.signal = 1;
    r.lateralFrom = r.lateral;
    r.lateralTo = 0;
    r.moveDone = 0;
    r.moveLength = Impl::MoveLength(car, v) * (r.aborting ? 0.6f : 1.f);
}

void TrafficSystem::MoveSideways(TrafficCar& car, float travelled) {
    auto& r = car.r_;
    if (r.moveLength <= 0 || r.signalFor > 0) return;
    const bool moving = r.moveDone < r.moveLength;
    // The rear follows the front's path: the move's record is kept a trailer's length on.
    r.moveDone = std::min(r.moveDone + std::max(0.f, travelled), r.moveLength + car.length);
    r.lateral = Impl::LateralAt(car, 0);
    if (!moving || r.moveDone < r.moveLength) return;
    r.lateral = r.lateralTo;
    if (r.fromLane >= 0 || (r.passLane >= 0 && r.returning)) {
        r.fromLane = r.passLane = -1;
        r.returning = r.aborting = false;
        r.signal = 0;
        r.calmFor = kCalmSeconds;
    } else if (r.passLane >= 0) {
        r.signal = 0;  // out on the oncoming lane
    }
}

void TrafficSystem::Move(float dt) {
    Impl& m = *impl_;
    for (std::size_t i = 0; i < m.driving.size(); ++i) {
        TrafficCar& car = *m.driving[i];
        const Impl::Plan& plan = m.plans[i];
        const float v = car.r_.speed;
        float v1 = std::max(0.f, v + plan.accel * dt);
        float p1 = car.r_.progress + 0.5f * (v + v1) * dt;
        if (p1 > plan.limit) {
            // Never into the one ahead: it only moves forward, so its old rear is a safe bound.
            p1 = std::max(car.r_.progress, plan.limit);
            v1 = std::min(v1, std::max(0.f, plan.leaderSpeed));
        }
        const float travelled = p1 - car.r_.progress;
        car.r_.speed = v1;
        car.r_.progress = p1;
        car.r_.stoppedFor = v1 < 0.2f ? car.r_.stoppedFor + dt : 0.f;
        MoveSideways(car, travelled);

        for (int guard = 0; guard < 4; ++guard) {
            const float L = m.LaneLength(car.r_.lane);
            if (car.r_.progress < L) break;
            if (m.LaneClosed(car.r_.lane)) {
                car.r_.progress -= L;
                continue;
            }
            if (car.r_.nextLane < 0) {
                car.r_.progress = L;
                car.r_.speed = 0;
                break;
            }
            car.r_.progress -= L;
            car.r_.prevLane = car.r_.lane;
            car.r_.lane = car.r_.nextLane;
            car.r_.nextLane = PickExit(car.r_.lane);
            // A lane change is not carried over onto the next road: one signalled for is called
            // off, one under way ends in the lane of the same place, a pass goes on on the next
            // road's oncoming lane or comes back in.
            auto& rr = car.r_;
            rr.fromLane = rr.toLane = -1;
            if (rr.signalFor > 0) {
                rr.passLane = -1;
                rr.signalFor = 0;
                rr.signal = 0;
            }
            if (rr.passLane >= 0) {
                rr.passLane = m.OncomingLane(rr.lane);
                if (rr.passLane < 0 && !rr.returning) {
                    rr.lateralFrom = rr.lateral;
                    rr.lateralTo = 0;
                    rr.moveDone = 0;
                    rr.moveLength = Impl::MoveLength(car, rr.speed) * 0.6f;
                    rr.signal = 1;
                }
            }
            car.r_.desired = m.DesiredSpeed(car, car.r_.lane);
        }
        if (car.r_.prevLane >= 0 && car.r_.progress - car.length >= 0) car.r_.prevLane = -1;
        PlaceCar(car);
        SetLamps(car, plan.accel);
    }
}

void TrafficSystem::SetLamps(TrafficCar& car, float accel) {
    // From the sun a few degrees over the horizon at dusk until it is as high at dawn.
    const bool lit = RenderSettings::Current().sky.sunDirection.y < 0.08f;
    const bool braking = accel < -1.f || car.r_.speed < 0.2f;
    Transform* front = car.transform().Find("Lights");
    if (!front) return;
    Transform* rear = car.trailer() ? car.trailer()->transform().Find("Chassis/Lights") : nullptr;
    if (!rear) rear = front;
    if (car.r_.lampsLit != static_cast<int>(lit)) {
        car.r_.lampsLit = lit;
        if (Transform* t = front->Find("Head")) t->gameObject().SetActive(lit);
        if (Transform* t = rear->Find("Tail")) t->gameObject().SetActive(lit);
    }
    if (car.r_.braking != static_cast<int>(braking)) {
        car.r_.braking = braking;
        if (Transform* t = rear->Find("Brake")) t->gameObject().SetActive(braking);
    }
    const int blink = impl_->blinkClock < kBlinkPeriod * 0.5f ? car.r_.signal : 0;
    if (car.r_.blinking != blink) {
        car.r_.blinking = blink;
        for (Transform* lamps : {front, rear}) {
            if (Transform* t = lamps->Find("IndicatorLeft")) t->gameObject().SetActive(blink < 0);
            if (Transform* t = lamps->Find("IndicatorRight")) t->gameObject().SetActive(blink > 0);
            if (lamps == rear && rear == front) break;
        }
    }
}

void TrafficSystem::Respawn() {
    Impl& m = *impl_;
    m.spawners.erase(std::remove_if(m.spawners.begin(), m.spawners.end(),
                                    [](const Impl::SpawnerState& s) { return !s.spawner; }),
                     m.spawners.end());
    for (auto& s : m.spawners) {
        s.position = s.spawner->transform().position();
        s.nearby = 0;
    }
    // Take back what is far from every spawner, or stuck where nobody sees it.
    m.leaving.clear();
    if (!m.spawners.empty()) {
        for (TrafficCar* car : m.driving) {
            const Vec3 at = car->transform().position();
            float nearest = std::numeric_limits<float>::infinity();
            bool kept = false, seen = false;
            for (auto& s : m.spawners) {
                const float d2 = SqrDistance(at, s.position);
                nearest = std::min(nearest, d2);
                const TrafficSpawner& sp = *s.spawner;
                if (d2 <= sp.despawnRadius * sp.despawnRadius) {
                    kept = true;
                    ++s.nearby;
                }
                if (d2 < sp.minSpawnDistance * sp.minSpawnDistance) seen = true;
            }
            if (!kept || (car->r_.stoppedFor > kStuckSeconds && !seen)) m.leaving.push_back(car);
        }
    }
    for (TrafficCar* car : m.leaving) Despawn(*car);

    for (auto& s : m.spawners) {
        const TrafficSpawner& sp = *s.spawner;
        if (s.nearby >= sp.maxCars) continue;
        if (s.gridVersion != m.gridVersion ||
            SqrDistance(s.position, s.refreshedAt) > kSpawnerMoveRefresh * kSpawnerMoveRefresh) {
            s.places.clear();
            const float lo2 = sp.minSpawnDistance * sp.minSpawnDistance,
                        hi2 = sp.spawnRadius * sp.spawnRadius;
            m.VisitCells(s.position, sp.spawnRadius, [&](const Impl::CellPoint& c) {
                const float d2 = SqrDistance(c.position, s.position);
                if (d2 >= lo2 && d2 <= hi2) s.places.emplace_back(c.road, c.s);
            });
            s.refreshedAt = s.position;
            s.gridVersion = m.gridVersion;
        }
        if (s.places.empty()) continue;
        const int wanted = std::min(kSpawnsPerFrame, sp.maxCars - s.nearby);
        for (int attempt = 0; attempt < wanted * 2 && s.nearby < sp.maxCars; ++attempt) {
            const auto [roadId, along] = s.places[static_cast<std::size_t>(
                random_.Range(0, static_cast<int>(s.places.size()) - 1))];
            const Impl::Road& r = m.roads[static_cast<std::size_t>(roadId)];
            const int laneCount = static_cast<int>(r.forward.size() + r.backward.size());
            if (laneCount == 0) continue;
            const int pickLane = random_.Range(0, laneCount - 1);
            const int laneId =
                pickLane < static_cast<int>(r.forward.size())
                    ? r.forward[static_cast<std::size_t>(pickLane)]
                    : r.backward[static_cast<std::size_t>(pickLane) - r.forward.size()];
            const bool truck =
                !s.trucks.empty() && (s.cars.empty() || random_.Value() < sp.truckShare);
            const std::vector<int>& pool = truck ? s.trucks : s.cars;
            if (pool.empty()) continue;
            // A hidden vehicle of the kind is reused before a new copy is made, so the number of
            // copies stays at what the road needed at its busiest.
            int templateId = -1;
            int waiting = 0;
            for (int id : pool)
                if (!m.templates[static_cast<std::size_t>(id)].pool.empty() &&
                    random_.Range(0, waiting++) == 0)
                    templateId = id;
            if (templateId < 0)
                templateId = pool[static_cast<std::size_t>(
                    random_.Range(0, static_cast<int>(pool.size()) - 1))];
            const GameObject* source =
                m.templates[static_cast<std::size_t>(templateId)].source.get();
            const TrafficCar* model = source ? source->GetComponent<TrafficCar>() : nullptr;
            if (!model) continue;
            const Impl::Lane& lane = m.lanes[static_cast<std::size_t>(laneId)];
            const float q = lane.dir > 0 ? along : r.length - along;
            if (!r.closed && (q < model->length + 1.f || r.length - q < 5.f)) continue;
            if (!LaneIsFree(laneId, q - model->length - 20.f, q + 30.f)) continue;
            if (TrafficCar* car = Place(templateId, laneId, q)) {
                ++s.nearby;
                Impl::Lane& listed = m.lanes[static_cast<std::size_t>(laneId)];
                if (!listed.listed) {
                    listed.listed = true;
                    m.listedLanes.push_back(laneId);
                }
                auto& occ = listed.occupants;
                const Impl::Occupant o{car->r_.progress, car->r_.progress - car->length,
                                       car->r_.speed, car};
                occ.insert(
                    std::upper_bound(occ.begin(), occ.end(), o.front,
                                     [](float v, const Impl::Occupant& x) { return v < x.front; }),
                    o);
            }
        }
    }
}

bool TrafficSystem::LaneIsFree(int laneId, float from, float to) const {
    const Impl::Lane& lane = impl_->lanes[static_cast<std::size_t>(laneId)];
    for (const auto& o : lane.occupants)
        if (o.front > from && o.rear < to) return false;
    for (const auto& o : lane.passers)
        if (o.front > from - 30.f && o.rear < to + 30.f) return false;
    for (const auto& b : lane.blocks) {
        if (b.end > from - 10.f && b.begin < to + 10.f) return false;
        // Nothing appears in the face of an overtaker coming down the lane.
        if (b.passer && b.begin > from && b.begin < to + kMaxOncomingSight) return false;
    }
    return true;
}

}  // namespace fw::platform
