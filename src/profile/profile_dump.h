#pragma once
// The profile as JSON, for `fifthwheel profile dump`.

#include <string>

namespace fw {

/// Everything the current profile database holds, decoded: "plain" and "obscured" map each stored
/// key to its value, named by property where the key is known ("Money", "Fuel(Volvo)",
/// "TruckBought(Renault)") and by the key itself otherwise; "unreadable" lists obscured rows that
/// cannot be unsealed. "properties" gives every profile property as a read gives it now, defaults
/// included, with the per-truck properties of the current truck. "gameServices" holds the local
/// game services' best scores ("scores") and achievement progress in percent ("achievements").
std::string DumpProfileJson();

}  // namespace fw
