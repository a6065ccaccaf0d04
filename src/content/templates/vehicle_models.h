#pragma once
// The looks of the vehicles and props, made in code: low-poly, flat-shaded meshes and the shared
// materials they are drawn with, added to objects the template assembly has made (and, where a
// look has parts of its own, to children named as the scenes expect). Meshes and materials are
// shared by every template of one template library, so copies cost no new geometry.

#include <memory>
#include <string_view>

#include "catalogue/vehicle_catalogue.h"
#include "platform/base/math.h"

namespace fw::platform {
class GameObject;
struct Texture;
}  // namespace fw::platform

namespace fw::models {

using platform::GameObject;

/// The cab on "Chassis/Head": shell (first material: the truck's cab paint), glass, grille, lamps,
/// mirrors; made in the cab's rest frame.
void Cab(GameObject& head, const TruckType& truck);
/// "Chassis/Body": bumper and lower side panels (first material: the body paint), chassis rails,
/// tanks, mudguards, steps and the fifth-wheel plate, in the truck's frame.
void TruckBody(GameObject& body, const TruckType& truck);
/// The cab's inside under "Chassis/Head/Interior" (which stands upright): "Interior" and "Wheel"
/// renderers, the dials "Canvas/RpmNeedle" and "Canvas/KmhNeedle", the mirror glass and the
/// disabled mirror cameras "Mirror/Sag" (right) and "Mirror/Sol" (left), and "Wiper" with the
/// drops "Rain" and "Rain2" and the blades "Wiper1" and "Wiper2" (hidden).
void Interior(GameObject& interior, const TruckType& truck);
/// The lamp glows under "Chassis/Lights" (each hidden): "Brake" (child "Brake"), "IndicatorLeft",
/// "IndicatorRight", "Reverse", "HeadLight" (children "Projector" and "Head").
void TruckLights(GameObject& lights, const TruckType& truck);
/// A wheel model centred on its object, axle along x; rear wheels are twins.
void TruckWheel(GameObject& model, const TruckType& truck, bool front);
/// A soft dark blob on the road, `size` across (x) and along (z), centred on the object.
void Shadow(GameObject& shadow, platform::Vec2 size);

/// "Chassis/Body" of a trailer: frame, deck and underrun guards on the object itself (first
/// material: the trailer frame), the body or load in children with renderers of their own.
void TrailerBody(GameObject& body, const TrailerType& trailer);
/// The trailer's lamp glows under "Chassis/Lights" (each hidden).
void TrailerLights(GameObject& lights, const TrailerType& trailer);
void TrailerWheel(GameObject& model, const TrailerType& trailer);

/// A bolt-on item's model under its template root; top items get their lamps as child "Light"
/// (hidden).
void UpgradeItem(GameObject& root, UpgradeSlot slot, int item);
/// The painted bay of a parking spot, `size` across and along, its closed end towards +z.
void ParkSpotLines(GameObject& lines, platform::Vec2 size);
/// The detail texture that tints the paint in `colour` (one of kPaintColors).
std::shared_ptr<platform::Texture> PaintTexture(std::string_view colour);

}  // namespace fw::models
