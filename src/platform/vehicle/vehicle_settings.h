#pragma once
// Settings shared by every vehicle controller of the game: one set per engine, made with the
// defaults when first asked for.

#include "platform/core/layers.h"

namespace fw::platform {

enum class ControllerKind {
    Keyboard,  ///< the controller reads the desktop keys itself
    Mobile,    ///< the game's touch controls write the inputs every frame
    Custom,    ///< something else writes the inputs
};

enum class SpeedUnit { Kmh, Mph };

enum class DashboardType {
    Standard,  ///< the game's own driving dashboard
    None,      ///< no dashboard at all
};

struct VehicleSettings {
    ControllerKind controllerKind = ControllerKind::Mobile;
    bool steerByTilt = false;
    bool steerByWheel = false;
    SpeedUnit speedUnit = SpeedUnit::Kmh;
    DashboardType dashboardType = DashboardType::Standard;
    /// The physics step the game returns to after a pause or slow motion: 60 Hz, so the trailer
    /// joint stays stiff and headless runs take exactly one step per 1/60 s frame.
    float fixedTimeStep = 1.f / 60.f;
    /// The layer of every vehicle part (culled by the cabin camera).
    int vehicleLayer = layer::Vehicle;

    /// The settings of the running engine.
    static VehicleSettings& Get();
    /// The running engine's settings back to the defaults.
    static void Reset();
};

}  // namespace fw::platform
