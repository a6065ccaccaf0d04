#pragma once
// Every city's repair shop and filling station: the service volumes of the yard get their
// behaviour and their prices here, when the main scene is built.

namespace fw {

/// Joins each city's "<city>Repair" and "<city>Gas" volume to its RepairAndGas.
void AddStationHooks();

}  // namespace fw
