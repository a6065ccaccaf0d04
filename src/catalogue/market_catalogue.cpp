/*
 * Keeps the trucks and trailers on sale, with price, required level and card path, in compile-time
 * tables. Callers get spans over them or a pointer to one entry, all valid for the whole run since
 * nothing is copied. The trailers' order by level is checked when the code is built; the trucks
 * have no such check.
 */
#include "catalogue/market_catalogue.h"

#include <array>

namespace fw {
namespace {

// A new player starts with 10 000 and earns a few thousand a job: the first trailer is in reach
// at once, the last truck after a long career.
// clang-format off
constexpr std::array<MarketCatalogue::Entry, 7> kTrucks{{
    {"Renault",   40000,  1, "Cards/Truck/Renault"},
    {"Daf",       55000,  2, "Cards/Truck/Daf"},
    {"Iveco",     70000,  4, "Cards/Truck/Iveco"},
    {"Volvo",     90000,  6, "Cards/Truck/Volvo"},
    {"Ford",     105000,  8, "Cards/Truck/Ford"},
    {"Mercedes", 125000, 10, "Cards/Truck/Mercedes"},
    {"Scania",   150000, 12, "Cards/Truck/Scania"},
}};

// "Refrigerated " ends in a space, both in its name and in its card path. Find compares exactly,
// so a lookup without that space returns null.
constexpr std::array<MarketCatalogue::Entry, 12> kTrailers{{
    {"CurtainSide",     5000,  1, "Cards/Trailer/CurtainSide"},
    {"Container",       8000,  1, "Cards/Trailer/Container"},
    {"FoodTank",       12000,  2, "Cards/Trailer/FoodTank"},
    {"CementTank",     15000,  3, "Cards/Trailer/CementTank"},
    {"Refrigerated ",  18000,  4, "Cards/Trailer/Refrigerated "},
    {"Woods",          20000,  5, "Cards/Trailer/Woods"},
    {"FlatBed",        22000,  6, "Cards/Trailer/FlatBed"},
    {"CarTransporter", 28000,  7, "Cards/Trailer/CarTransporter"},
    {"OpenTop",        30000,  8, "Cards/Trailer/OpenTop"},
    {"Gooseneck",      36000,  9, "Cards/Trailer/Gooseneck"},
    {"Tipper",         40000, 10, "Cards/Trailer/Tipper"},
    {"Overweight",     55000, 12, "Cards/Trailer/Overweight"},
}};
// clang-format on

constexpr bool AscendingLevels() {
    // Equal neighbours pass, as the two level 1 trailers do; only a drop fails, such as Tipper
    // (10) placed after Overweight (12).
    for (std::size_t i = 1; i < kTrailers.size(); ++i)
        if (kTrailers[i].level < kTrailers[i - 1].level) return false;
    return true;
}
static_assert(AscendingLevels(), "the job board takes the first trailers up to the player's level");

}  // namespace

std::span<const MarketCatalogue::Entry> MarketCatalogue::Trucks() {
    return kTrucks;
}

std::span<const MarketCatalogue::Entry> MarketCatalogue::Trailers() {
    return kTrailers;
}

// Trucks are searched first, so a name present in both tables would give the truck.
const MarketCatalogue::Entry* MarketCatalogue::Find(std::string_view name) {
    for (const Entry& e : kTrucks)
        if (e.name == name) return &e;
    for (const Entry& e : kTrailers)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace fw
