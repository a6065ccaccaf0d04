#include "profile/ts_tools.h"

#include "platform/base/number_format.h"

#include <cstdint>
#include <limits>

namespace fw {
namespace {
// The zero texts keep their decimal comma in every locale: that is how the game shows nothing.
constexpr const char* kZeroMoney = "€ 0,00";
constexpr const char* kZeroNumber = "0,00";
constexpr const char* kMoneyPrefix = "€ ";
}  // namespace

std::string TsTools::MoneyStr(float val) {
    return MoneyStr(val, false);
}

std::string TsTools::MoneyStr(float val, bool showDecimal) {
    if (val == 0) return kZeroMoney;
    return kMoneyPrefix +
           (showDecimal ? platform::FormatNumber(val) : platform::FormatGrouped(val));
}

std::string TsTools::NumberStr(float val) {
    if (val == 0) return kZeroNumber;
    return platform::FormatGrouped(val);
}

int TsTools::XpToLevelUp(int lvl) {
    // The level comes from the profile store, so an absurd one must not overflow.
    const std::int64_t xp = 200 * static_cast<std::int64_t>(lvl) + 800;
    if (xp > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (xp < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(xp);
}

}  // namespace fw
