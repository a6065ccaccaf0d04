#pragma once
// Where things stand around a city's plaza, in the node's yard frame: u metres along the yard
// street from the plaza's centre, v metres to its right. The yard street runs from the plaza to
// the yard's gate; the yard stretches from the gate to its far end, with the filling station on
// its left, the repair shop on its right, the trailer bay on the left further in and the
// delivery bays at the far end before the warehouse.

#include "platform/base/math.h"

namespace fw {

inline constexpr float kYardGate = 110.f;
inline constexpr float kYardEnd = 234.f;
inline constexpr float kYardHalfWidth = 56.f;
/// Surfaces stand a little proud of each other so that none flickers through another: the
/// plaza over the roads that meet in it, the yard over the yard street.
inline constexpr float kStreetLift = 0.02f;
inline constexpr float kYardLift = 0.03f;
inline constexpr float kPlazaLift = 0.04f;
inline constexpr float kPlazaRadius = 16.f;

/// Trucks start facing the gate, in the lane that leaves the yard: the yard street runs straight
/// ahead through the plaza onto the avenue (or a motorway), so a first pull-away meets no wall.
inline constexpr platform::Vec2 kTruckSpawn(128, -1.75f);
/// A new driver's first start: a little deeper in the yard, the gate and its signs ahead.
inline constexpr platform::Vec2 kFirstStart(140, -1.75f);
inline constexpr platform::Vec2 kJobStation(154, -4);
/// A waiting trailer stands in the trucks' lane with its nose towards the gate, so a truck at
/// either spawn point is already lined up in front of it and backs straight under it.
inline constexpr platform::Vec2 kTrailerSpawn(192, -1.75f);
inline constexpr platform::Vec2 kParkPoint(210, 30);  ///< the delivery bay; facing into it
inline constexpr platform::Vec2 kBayFront(196, 30);   ///< where a truck reverses from
inline constexpr platform::Vec2 kDeliverArea(200, 30);
inline constexpr platform::Vec2 kRepairVolume(150, 46);
inline constexpr platform::Vec2 kWorkshop(150, 64);
inline constexpr platform::Vec2 kFillingStation(150, -42);
inline constexpr platform::Vec2 kWarehouse(246, 10);

}  // namespace fw
