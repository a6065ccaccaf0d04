#pragma once
// Route data of a road piece of the "Navigation" template: which city-to-city routes run over it.
// Route building copies every piece whose NavigateTo names the job's start and destination.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace fw {

class NavigationPath final : public platform::ComponentOf<NavigationPath> {
  public:
    /// The routes from `From` to each city of `To` run over this piece (city names as in
    /// Custom.Cities).
    struct Navigate {
        std::string From;
        std::vector<std::string> To;
    };

    std::vector<Navigate> NavigateTo;
    /// False when the piece's spline runs against the direction of travel: it is then measured
    /// from its last control point towards its first, like a city entry road.
    bool IsArrowsStraight = true;

    /// How many copies route building makes of this piece for a job from `from` to `to`: one per
    /// entry whose From is `from` and per city `to` in its To list.
    int CopiesFor(std::string_view from, std::string_view to) const;
};

}  // namespace fw
