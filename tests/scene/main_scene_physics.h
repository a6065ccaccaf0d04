#pragma once
// The physical half of the main-scene fixture: bodies, colliders, joints and wheels. It lives in a
// translation unit of its own because the engine's physics and rendering headers cannot be
// included together yet (both declare a Bounds).

namespace fw::platform {
class Engine;
class GameObject;
class World;
}  // namespace fw::platform

#include "platform/base/math.h"

namespace fw::test {

void InstallFixturePhysics(platform::Engine& engine);
/// The truck's body, its traffic collider, its vehicle controller (engine off) and four wheels.
void AddTruckPhysics(platform::GameObject& root);
/// The trailer's body, kingpin joint, wheels and trailer controller (camera distance 20).
void AddTrailerPhysics(platform::GameObject& root);
/// A flat static road, top at y = 0.
void AddGround(platform::World& world);
/// A trigger box of `size` on `object`.
void AddVolume(platform::GameObject& object, platform::Vec3 size);
/// A loading volume of the map streaming: a trigger box of `size` with its LoadMap.
void AddLoadingVolume(platform::GameObject& object, platform::Vec3 size);

}  // namespace fw::test
