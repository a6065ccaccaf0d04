#pragma once
// The dashboard's "Distance left" pill "UI/DashBoard/Nav": shown only while a job runs, so a
// drive without one shows no empty distance.

#include "platform/core/component.h"

namespace fw {

class RouteStrip final : public platform::ComponentOf<RouteStrip> {
  public:
    /// Shows the pill when a job runs, hides it otherwise.
    static void Apply();

    /// After the scene's controller has settled which job the drive starts with.
    void Start() override { Apply(); }
};

}  // namespace fw
