/*
 * Counts how often a piece lists a given start and destination, adding up repeated entries and
 * repeated cities.
 */
#include "jobs/navigation_path.h"

#include <algorithm>

namespace fw {

int NavigationPath::CopiesFor(std::string_view from, std::string_view to) const {
    int copies = 0;
    for (const Navigate& entry : NavigateTo)
        if (entry.From == from)
            copies += static_cast<int>(std::count(entry.To.begin(), entry.To.end(), to));
    return copies;
}

}  // namespace fw
