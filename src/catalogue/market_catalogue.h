#pragma once
// What the garage sells: each truck and trailer with its price, the lowest player level that may
// buy it and where its card picture is, in the catalogue's fixed order. The market builds its
// cards from it; the job board takes its trailers, their levels and pictures from it.

#include <span>
#include <string_view>

namespace fw {

class MarketCatalogue {
  public:
    MarketCatalogue() = delete;

    struct Entry {
        /// Catalogue name: the ownership key, the template's name and, for a trailer, the
        /// dictionary key of its shown name ("Refrigerated " keeps its trailing blank).
        std::string_view name;
        /// Euros.
        float price;
        /// Lowest player level that may buy it; for a trailer, also take a job with it.
        int level;
        /// Asset path of the card picture, a sprite: `Resources::LoadAsset<Sprite>(card)`.
        std::string_view card;
    };

    /// The seven trucks, "Renault" first.
    static std::span<const Entry> Trucks();
    /// The twelve trailers, "CurtainSide" first, in ascending level (the job board offers the
    /// first ones up to the player's level).
    static std::span<const Entry> Trailers();
    /// The truck of that exact name, else the trailer; null when there is neither.
    static const Entry* Find(std::string_view name);
};

}  // namespace fw
