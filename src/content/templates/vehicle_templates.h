#pragma once
// The vehicle and prop resources, built in code:
//   "Truck/" + truck name          a tractor unit (kTruckNames), ready to drive
//   "Trailer/" + trailer name      a semi-trailer (kTrailerNames), parked until coupled
//   "Truck/Upgrade/Top/" + 1..2, "Truck/Upgrade/Middle/" + 1..3, "Truck/Upgrade/Bottom/" + 1..3
//                                  bolt-on items (fitted by the placements of vehicle_catalogue.h)
//   "Truck/Colors/" + colour       the paint's detail texture (kPaintColors; "Grey" has none)
//   "Tutorial"                     the first-run help panel, copied under "UI"
//   "ParkSpot"                     a parking bay's trigger volume, forward = the spot's heading
//   "Cubemap"                      the reflection cube map (a RenderTexture asset)
// Each template is built on its first Resources::Load and copied from there.

namespace fw {

/// Registers every resource above. Idempotent.
void RegisterVehicleTemplates();

}  // namespace fw
