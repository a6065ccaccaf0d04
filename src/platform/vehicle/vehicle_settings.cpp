/*
 * Hands out the running engine's stored settings; a reset overwrites them in place, keeping
 * references valid.
 */
#include "platform/vehicle/vehicle_settings.h"

#include "platform/core/engine.h"

namespace fw::platform {

VehicleSettings& VehicleSettings::Get() {
    return Engine::Current().State<VehicleSettings>();
}

void VehicleSettings::Reset() {
    Get() = VehicleSettings{};
}

}  // namespace fw::platform
