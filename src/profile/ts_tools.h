#pragma once
// The shared money, number and level rules: every money text, large number and level threshold
// the game shows comes from here, in the device's number conventions.

#include <string>

namespace fw {

class TsTools {
  public:
    TsTools() = delete;

    /// "€ " and the amount as a whole number, grouped ("€ 12,500"); exactly 0 is "€ 0,00".
    static std::string MoneyStr(float val);
    /// As MoneyStr(val), with the locale's decimals when `showDecimal` is true ("€ 2.50").
    static std::string MoneyStr(float val, bool showDecimal);
    /// The value as a whole number, grouped, without a unit; exactly 0 is "0,00".
    static std::string NumberStr(float val);
    /// Experience needed to rise from level `lvl` to the next: 200 per level on top of 800.
    static int XpToLevelUp(int lvl);
    /// The level the rules use for a stored `lvl`: below 1 it counts as 1, so no level needs
    /// nothing or less to rise and every trailer of level 1 stays open.
    static int PlayingLevel(int lvl) { return lvl < 1 ? 1 : lvl; }
};

}  // namespace fw
