// What the garage sells: the fixed names and order, prices and levels a market can show, and the
// lookup by name the market and the job board use.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "catalogue/market_catalogue.h"

namespace fw {
namespace {

std::vector<std::string_view> Names(std::span<const MarketCatalogue::Entry> entries) {
    std::vector<std::string_view> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

TEST(MarketCatalogue, HoldsTheSevenTrucksAndTwelveTrailersInTheCatalogueOrder) {
    EXPECT_EQ(Names(MarketCatalogue::Trucks()),
              (std::vector<std::string_view>{"Renault", "Daf", "Iveco", "Volvo", "Ford", "Mercedes",
                                             "Scania"}));
    EXPECT_EQ(Names(MarketCatalogue::Trailers()),
              (std::vector<std::string_view>{"CurtainSide", "Container", "FoodTank", "CementTank",
                                             "Refrigerated ", "Woods", "FlatBed", "CarTransporter",
                                             "OpenTop", "Gooseneck", "Tipper", "Overweight"}));
}

TEST(MarketCatalogue, EveryEntryHasAPriceALevelAndACardOfItsOwn) {
    std::vector<std::string_view> cards;
    for (auto list : {MarketCatalogue::Trucks(), MarketCatalogue::Trailers()})
        for (const auto& e : list) {
            EXPECT_GT(e.price, 0.f) << e.name;
            EXPECT_GE(e.level, 1) << e.name;
            EXPECT_FALSE(e.card.empty()) << e.name;
            for (std::string_view other : cards) EXPECT_NE(e.card, other) << e.name;
            cards.push_back(e.card);
        }
    // What a new player has is the cheapest and is open from level 1.
    EXPECT_EQ(MarketCatalogue::Trucks()[0].level, 1);
    EXPECT_EQ(MarketCatalogue::Trailers()[0].level, 1);
}

TEST(MarketCatalogue, TrailersOpenToALevelAreTheFirstOnesOfTheList) {
    // The job board offers the first e trailers, e = how many the level reaches.
    const auto trailers = MarketCatalogue::Trailers();
    for (int level = 0; level <= 20; ++level) {
        std::size_t reached = 0;
        for (const auto& t : trailers) reached += t.level <= level ? 1 : 0;
        for (std::size_t i = 0; i < trailers.size(); ++i)
            EXPECT_EQ(trailers[i].level <= level, i < reached) << "level " << level << ", " << i;
    }
}

TEST(MarketCatalogue, FindsByTheExactNameTrucksFirst) {
    struct Case {
        std::string_view name;
        const MarketCatalogue::Entry* expected;
    };
    const Case cases[] = {
        {"Renault", &MarketCatalogue::Trucks()[0]},
        {"Scania", &MarketCatalogue::Trucks()[6]},
        {"CurtainSide", &MarketCatalogue::Trailers()[0]},
        {"Refrigerated ", &MarketCatalogue::Trailers()[4]},
        {"Refrigerated", nullptr},
        {"renault", nullptr},
        {"Truck/Renault", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(MarketCatalogue::Find(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace fw
