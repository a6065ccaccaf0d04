#pragma once
// The builders behind the template paths: each fills a template root (already named after the
// path's last part) with the children, components, tags and layers the scenes rely on.

#include "catalogue/vehicle_catalogue.h"

namespace fw::platform {
class GameObject;
}

namespace fw::templates {

using platform::GameObject;

/// "Truck/" + name: the tractor unit, ready to drive.
void BuildTruck(GameObject& root, const TruckType& truck);
/// "Trailer/" + name: the semi-trailer, parked (kinematic) until a truck couples it.
void BuildTrailer(GameObject& root, const TrailerType& trailer);
/// "Truck/Upgrade/" + slot + "/" + item: a bolt-on item at its default placement.
void BuildUpgrade(GameObject& root, UpgradeSlot slot, int item);
/// "ParkSpot": the parking bay's trigger volume, its forward axis the spot's heading.
void BuildParkSpot(GameObject& root);
/// "Tutorial": the first-run help panel, laid out on the UI canvas it is copied under.
void BuildTutorial(GameObject& root);

}  // namespace fw::templates
