/*
 * Turns the crossings of a trigger volume by an object tagged "Player" into the profile's current
 * city, using the volume's own object name as the city.
 */
#include "jobs/set_city.h"

#include <string>

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "profile/prefs.h"

namespace fw {

std::optional<Custom::Cities> SetCity::City() {
    const auto city = Custom::CityFromName(gameObject().name());
    // The flag limits this to one warning per volume, although the name is looked up again on each
    // player crossing.
    if (!city && !warned_) {
        warned_ = true;
        platform::LogWarning("city volume \"{}\" is not named after a city: it tracks nothing",
                             gameObject().name());
    }
    return city;
}

void SetCity::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (const auto city = City()) Prefs::SetCurrentCity(Custom::CityName(*city));
}

void SetCity::OnTriggerExit(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const auto city = City();
    // Leaving a city never clears another one the truck has meanwhile entered.
    if (city && Prefs::CurrentCity() == Custom::CityName(*city)) Prefs::SetCurrentCity("");
}

}  // namespace fw
