#pragma once
// A truck name the garage builds a resource path from: it comes from the profile or a button, so
// it must be one of the catalogue's trucks before it names a template.

#include <string>
#include <string_view>

#include "catalogue/vehicle_catalogue.h"
#include "platform/core/resources.h"

namespace fw {

/// "Truck/" + `name`, the truck's template.
inline std::string TruckTemplate(std::string_view name) {
    return "Truck/" + std::string(name);
}

/// `name` is a catalogue truck whose template exists.
inline bool IsTruckName(std::string_view name) {
    return FindTruck(name) != nullptr && platform::Resources::HasTemplate(TruckTemplate(name));
}

}  // namespace fw
