#include "platform/vehicle/vehicle_settings.h"

namespace fw::platform {

VehicleSettings& VehicleSettings::Get() {
    static VehicleSettings settings;
    return settings;
}

void VehicleSettings::Reset() {
    Get() = VehicleSettings{};
}

}  // namespace fw::platform
